#pragma once

// Echo services for the Ping and Traceroute page tests: one whose sends wait until released, one
// that answers only its first send.

#include "platform/IcmpService.h"
#include "platform/NameResolver.h"
#include "shell/waits/Wakeup.h"

#include <QObject>

#include <QString>

#include <chrono>
#include <memory>

namespace uvv::test {

// An echo service whose sends wait until the test releases them (or a 10-second safety limit
// passes, which the test then reports), answering with a fixed reply.
class GatedIcmpService : public QObject, public IcmpService {
    Q_OBJECT

public:
    std::unique_ptr<EchoHandle> open(Family = QAbstractSocket::IPv4Protocol) override {
        return std::make_unique<Handle>(*this);
    }
    QString unavailableReason() const override { return {}; }

    void release() {
        released_ = true;
        emit releasedNow();
    }
    bool sendBlocked() const { return waiting_; }
    bool timedOut() const { return timedOut_; }

    EchoReply answer;

signals:
    void releasedNow();

private:
    class Handle : public EchoHandle {
    public:
        explicit Handle(GatedIcmpService& owner) : owner_(owner) {}
        QCoro::Task<std::optional<EchoReply>> send(QHostAddress, QByteArray, EchoRequestOptions,
                                                   int, int, const StopSignal* stop) override {
            if (!owner_.released_) {
                owner_.waiting_ = true;
                Wakeup wait(stop);
                wait.on(&owner_, &GatedIcmpService::releasedNow);
                wait.setDeadline(std::chrono::seconds(10));
                const WaitEnd end = co_await wait;
                owner_.waiting_ = false;
                if (end == WaitEnd::Stopped) co_return std::nullopt;
                if (end == WaitEnd::TimedOut) owner_.timedOut_ = true;
            }
            co_return owner_.answer;
        }

    private:
        GatedIcmpService& owner_;
    };

    bool released_ = false;
    bool waiting_ = false;
    bool timedOut_ = false;
};

// Answers the first send from `firstHop`; every later send is a time-out that carries only its
// status.
class SilentAfterFirstService : public IcmpService {
public:
    std::unique_ptr<EchoHandle> open(Family = QAbstractSocket::IPv4Protocol) override {
        return std::make_unique<Handle>(*this);
    }
    QString unavailableReason() const override { return {}; }

    QHostAddress firstHop;
    std::uint32_t firstMs = 0;
    int sends = 0;

private:
    class Handle : public EchoHandle {
    public:
        explicit Handle(SilentAfterFirstService& owner) : owner_(owner) {}
        QCoro::Task<std::optional<EchoReply>> send(QHostAddress, QByteArray, EchoRequestOptions,
                                                   int, int, const StopSignal*) override {
            EchoReply reply;
            if (owner_.sends++ == 0) {
                reply.Address = owner_.firstHop;
                reply.RoundTripTime = owner_.firstMs;
                reply.RoundTripMicroseconds = std::int64_t(owner_.firstMs) * 1000;
                reply.IcmpType = 11;
                reply.Status = 11013;
            } else {
                reply.Status = 11010;
            }
            co_return reply;
        }

    private:
        SilentAfterFirstService& owner_;
    };
};

}  // namespace uvv::test

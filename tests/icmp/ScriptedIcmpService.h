#pragma once

// An echo service that answers from a script, for tests of the engine and of the pages. Each send
// takes the next scripted reply (or, when the script has run out, a time-out: status 11010 with
// address and round-trip time zero) and records what was asked.

#include "platform/IcmpService.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <deque>
#include <memory>

namespace uvv::test {

struct RecordedEcho {
    std::uint32_t destination = 0;  // network order
    QByteArray data;
    EchoRequestOptions options;
    int replyBufferSize = 0;
    int timeoutMs = 0;
};

class ScriptedIcmpService : public IcmpService {
public:
    // A reply the next send gives.
    void addReply(std::int32_t status, std::array<std::uint8_t, 4> address = {},
                  std::uint32_t roundTripMs = 0, std::uint16_t dataSize = 0) {
        EchoReply r;
        r.Status = status;
        r.Address = address;
        r.RoundTripTime = roundTripMs;
        r.DataSize = dataSize;
        QMutexLocker lock(&mutex_);
        script_.push_back(r);
    }

    std::unique_ptr<EchoHandle> open() override {
        QMutexLocker lock(&mutex_);
        if (openFails) {
            reason_ = QStringLiteral("ICMP is not allowed for this user.");
            return nullptr;
        }
        ++opened;
        return std::make_unique<Handle>(*this);
    }
    QString unavailableReason() const override {
        QMutexLocker lock(&mutex_);
        return reason_;
    }

    QList<RecordedEcho> sends() const {
        QMutexLocker lock(&mutex_);
        return sends_;
    }

    bool openFails = false;
    int opened = 0;
    int closed = 0;

private:
    class Handle : public EchoHandle {
    public:
        explicit Handle(ScriptedIcmpService& owner) : owner_(owner) {}
        ~Handle() override {
            QMutexLocker lock(&owner_.mutex_);
            ++owner_.closed;
        }
        void send(std::uint32_t destination, const QByteArray& data,
                  const EchoRequestOptions& options, EchoReply& reply, int replyBufferSize,
                  int timeoutMs) override {
            QMutexLocker lock(&owner_.mutex_);
            owner_.sends_.append({destination, data, options, replyBufferSize, timeoutMs});
            if (owner_.script_.empty()) {
                reply = EchoReply{};
                reply.Status = 11010;
                return;
            }
            reply = owner_.script_.front();
            owner_.script_.pop_front();
        }

    private:
        ScriptedIcmpService& owner_;
    };

    mutable QMutex mutex_;
    std::deque<EchoReply> script_;
    QList<RecordedEcho> sends_;
    QString reason_;
};

}  // namespace uvv::test

#pragma once

// An echo service that answers from a script, for tests of the engine and of the pages. Each send
// takes the next scripted reply (or, when the script has run out, a time-out: status 11010 with
// no address and round-trip time zero) and records what was asked.

#include "platform/IcmpService.h"
#include "shell/waits/Wakeup.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QString>

#include <deque>
#include <memory>

namespace uvv::test {

struct RecordedEcho {
    QHostAddress destination;
    QByteArray data;
    EchoRequestOptions options;
    int replyBufferSize = 0;
    int timeoutMs = 0;
};

class ScriptedIcmpService : public IcmpService {
public:
    // A reply the next send gives: from the IPv4 `address` (none when it is all zero), with the
    // round trip in whole milliseconds.
    void addReply(std::int32_t status, std::array<std::uint8_t, 4> address = {},
                  std::uint32_t roundTripMs = 0, std::uint16_t dataSize = 0,
                  std::optional<std::uint8_t> replyTtl = std::nullopt) {
        EchoReply r;
        r.Status = status;
        if (address != std::array<std::uint8_t, 4>{})
            r.Address = QHostAddress(QStringLiteral("%1.%2.%3.%4")
                                         .arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]));
        r.RoundTripTime = roundTripMs;
        r.RoundTripMicroseconds = std::int64_t(roundTripMs) * 1000;
        r.DataSize = dataSize;
        r.ReplyTtl = replyTtl;
        // Errors carry the ICMP type of their message, as the real service gives them.
        if (status == 11013 || status == 11014) r.IcmpType = 11;
        addReply(r);
    }
    // A reply the next send gives, as it stands.
    void addReply(const EchoReply& reply) {
        QMutexLocker lock(&mutex_);
        script_.push_back(reply);
    }

    std::unique_ptr<EchoHandle> open(Family family = QAbstractSocket::IPv4Protocol) override {
        QMutexLocker lock(&mutex_);
        if (openFails) {
            reason_ = QStringLiteral("ICMP is not allowed for this user.");
            return nullptr;
        }
        ++opened;
        families.append(family);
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
    // Set, a send with the script run out waits its whole time-out before it gives 11010.
    bool silentWhenEmpty = false;
    int opened = 0;
    int closed = 0;
    QList<Family> families;  // of every handle opened

private:
    class Handle : public EchoHandle {
    public:
        explicit Handle(ScriptedIcmpService& owner) : owner_(owner) {}
        ~Handle() override {
            QMutexLocker lock(&owner_.mutex_);
            ++owner_.closed;
        }
        QCoro::Task<std::optional<EchoReply>> send(QHostAddress destination, QByteArray data,
                                                   EchoRequestOptions options, int replyBufferSize,
                                                   int timeoutMs, const StopSignal* stop) override {
            EchoReply reply;
            bool silent = false;
            {
                QMutexLocker lock(&owner_.mutex_);
                owner_.sends_.append({destination, data, options, replyBufferSize, timeoutMs});
                if (owner_.script_.empty()) {
                    reply.Status = 11010;
                    silent = owner_.silentWhenEmpty;
                } else {
                    reply = owner_.script_.front();
                    owner_.script_.pop_front();
                }
            }
            if (silent) {
                // Nothing answers: the echo waits its whole time-out, unless a stop ends it.
                Wakeup wait(stop);
                wait.setDeadline(std::chrono::milliseconds(timeoutMs));
                const WaitEnd end = co_await wait;
                if (end == WaitEnd::Stopped) co_return std::nullopt;
            }
            co_return reply;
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

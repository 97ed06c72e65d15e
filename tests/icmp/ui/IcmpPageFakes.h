#pragma once

// Echo services for the Ping and Traceroute page tests: one whose sends block until released, one
// that leaves the reply record alone on a time-out.

#include "platform/IcmpService.h"
#include "platform/NameResolver.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace uvv::test {

// An echo service whose sends block until the test releases them (or a 10-second safety limit
// passes, which the test then reports), answering with a fixed reply.
class GatedIcmpService : public IcmpService {
public:
    std::unique_ptr<EchoHandle> open() override { return std::make_unique<Handle>(*this); }
    QString unavailableReason() const override { return {}; }

    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    bool sendBlocked() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    bool timedOut() {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }

    EchoReply answer;

private:
    class Handle : public EchoHandle {
    public:
        explicit Handle(GatedIcmpService& owner) : owner_(owner) {}
        void send(std::uint32_t, const QByteArray&, const EchoRequestOptions&, EchoReply& reply,
                  int, int) override {
            std::unique_lock lock(owner_.mutex_);
            owner_.waiting_ = true;
            if (!owner_.cv_.wait_for(lock, std::chrono::seconds(10),
                                     [this] { return owner_.released_; }))
                owner_.timedOut_ = true;
            owner_.waiting_ = false;
            reply = owner_.answer;
        }

    private:
        GatedIcmpService& owner_;
    };

    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    bool waiting_ = false;
    bool timedOut_ = false;
};

// Answers the first send from `firstHop`; every later send is a time-out that sets only the
// status and leaves the rest of the reply record as it found it.
class SilentAfterFirstService : public IcmpService {
public:
    std::unique_ptr<EchoHandle> open() override { return std::make_unique<Handle>(*this); }
    QString unavailableReason() const override { return {}; }

    Ipv4Bytes firstHop{};
    std::uint32_t firstMs = 0;
    int sends = 0;

private:
    class Handle : public EchoHandle {
    public:
        explicit Handle(SilentAfterFirstService& owner) : owner_(owner) {}
        void send(std::uint32_t, const QByteArray&, const EchoRequestOptions&, EchoReply& reply,
                  int, int) override {
            if (owner_.sends++ == 0) {
                reply.Address = owner_.firstHop;
                reply.RoundTripTime = owner_.firstMs;
                reply.Status = 11013;
            } else {
                reply.Status = 11010;
            }
        }

    private:
        SilentAfterFirstService& owner_;
    };
};

}  // namespace uvv::test

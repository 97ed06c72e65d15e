#pragma once

// Stand-ins for the Ping, Traceroute and IP scanner page tests: a shell that records the status
// line and message boxes, a table resolver, and echo services that block until released or that
// leave the reply record alone on a time-out.

#include "app/core/Shell.h"
#include "platform/IcmpService.h"
#include "platform/NameResolver.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace uvv::test {

// The 32-bit network-order value of an address given by its four parts.
inline std::uint32_t networkAddress(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t bytes[4] = {a, b, c, d};
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

struct PageMessage {
    QString text;
    MessageIcon icon;
    QString caption;
};

class PagePrompts : public Prompts {
public:
    void message(const QString& text, MessageIcon icon, const QString& caption) override {
        messages.append({text, icon, caption});
    }
    bool askYesNo(const QString&, MessageIcon, const QString&) override { return false; }
    QString inputText(const QString&, const QString&, QPoint) override { return {}; }
    QStringList texts() const {
        QStringList out;
        for (const PageMessage& m : messages) out << m.text;
        return out;
    }
    QList<PageMessage> messages;
};

class PageShell : public Shell {
public:
    PageShell() { platform_.prompts = &prompts; }

    void SetStatusText(const QString& text) override {
        statusTexts.append(text);
        if (onStatus) onStatus(text);
    }
    void ActivityTick() override {
        ++ticks;
        state_.Idle = false;
        if (onTick) onTick(ticks);
    }
    void EndActivity() override {
        ++endActivities;
        state_.Idle = true;
    }
    void SelectCurrentButton() override {}
    int runModal(QDialog&) override { return QDialog::Rejected; }
    ShellState& state() override { return state_; }
    Platform& platform() override { return platform_; }

    QString lastStatus() const { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }

    PagePrompts prompts;
    QStringList statusTexts;
    int ticks = 0;
    int endActivities = 0;
    std::function<void(int tick)> onTick;
    std::function<void(const QString& text)> onStatus;

private:
    ShellState state_;
    Platform platform_;
};

// Names and addresses from tables; dotted text resolves to itself. Calls arrive on worker threads.
class PageResolver : public NameResolver {
public:
    std::optional<Ipv4Bytes> hostByName(const QString& host) override {
        QMutexLocker lock(&mutex_);
        if (forward.contains(host)) return forward.value(host);
        const QStringList parts = host.split(u'.');
        if (parts.size() != 4) return std::nullopt;
        Ipv4Bytes bytes{};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const uint value = parts[i].toUInt(&ok);
            if (!ok || value > 255) return std::nullopt;
            bytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(value);
        }
        return bytes;
    }
    std::optional<QString> hostByAddr(const Ipv4Bytes& a) override {
        const QString key = QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
        std::function<void(const QString&)> hook;
        {
            QMutexLocker lock(&mutex_);
            reverseLookups << key;
            hook = whileReverse;
        }
        if (hook) hook(key);
        QMutexLocker lock(&mutex_);
        if (!reverse.contains(key)) return std::nullopt;
        return reverse.value(key);
    }
    QStringList lookups() {
        QMutexLocker lock(&mutex_);
        return reverseLookups;
    }

    QMap<QString, Ipv4Bytes> forward;
    QMap<QString, QString> reverse;  // dotted address -> name
    // Runs on the worker thread inside every reverse lookup.
    std::function<void(const QString& address)> whileReverse;

private:
    QMutex mutex_;
    QStringList reverseLookups;
};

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

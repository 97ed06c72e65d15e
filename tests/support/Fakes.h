#pragma once

// Recording and table-driven stand-ins for the platform seams, shared by the tests.

#include "QtPrinters.h"

#include "platform/Addresses.h"
#include "platform/NameResolver.h"
#include "platform/ClockSetter.h"
#include "platform/Prompts.h"
#include "shell/waits/StopSignal.h"
#include "shell/waits/Waits.h"
#include "shell/waits/Wakeup.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>

namespace uvv::test {

// The 32-bit network-order value of an address given by its four parts.
inline std::uint32_t networkAddress(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t bytes[4] = {a, b, c, d};
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

// A message box or a Yes/No question as it was shown.
struct ShownMessage {
    QString text;
    MessageIcon icon;
    QString caption;
    bool operator==(const ShownMessage&) const = default;
};

// An input box as it was shown.
struct ShownInput {
    QString title;
    QString prompt;
    QPoint offset;
};

// Records every box; answers questions and input boxes from queues (No / the empty text when the
// queue is empty).
class RecordingPrompts : public Prompts {
public:
    QCoro::Task<> message(QString text, MessageIcon icon, QString caption) override {
        messages.append({text, icon, caption});
        if (holdUntilClose) {
            // The box stays open until the window closes.
            ++boxesOpen;
            Wakeup closed(holdUntilClose, EndsOn::Close);
            co_await closed;
            --boxesOpen;
        }
    }
    QCoro::Task<bool> askYesNo(QString text, MessageIcon icon, QString caption) override {
        questions.append({text, icon, caption});
        if (answers.empty()) co_return false;
        const bool a = answers.front();
        answers.pop_front();
        co_return a;
    }
    QCoro::Task<QString> inputText(QString title, QString prompt, QPoint offsetTwips) override {
        inputs.append({title, prompt, offsetTwips});
        if (inputAnswers.empty()) co_return QString();
        const QString a = inputAnswers.front();
        inputAnswers.pop_front();
        co_return a;
    }

    // Set, every message box stays open until this signal's close; boxesOpen counts them.
    const StopSignal* holdUntilClose = nullptr;
    int boxesOpen = 0;

    // The texts of the message boxes, in order.
    QStringList texts() const {
        QStringList out;
        for (const ShownMessage& m : messages) out << m.text;
        return out;
    }
    // Every box of any kind shown so far.
    qsizetype boxesShown() const { return messages.size() + questions.size() + inputs.size(); }

    QList<ShownMessage> messages;
    QList<ShownMessage> questions;
    QList<ShownInput> inputs;
    std::deque<bool> answers;
    std::deque<QString> inputAnswers;
};

// Answers file dialogs from a queue of paths (an empty path or an empty queue: cancelled) and
// records what each dialog was asked to show. The filter the user ends with comes from
// `filterChoices` (0-based; -1 or an empty queue: the one the dialog offered).
class RecordingFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<FileDialogChoice>> choose(FileDialogRequest request) override {
        requests.append(request);
        int filter = request.filterIndex;
        if (!filterChoices.empty()) {
            if (filterChoices.front() >= 0) filter = filterChoices.front();
            filterChoices.pop_front();
        }
        if (choices.empty()) co_return std::nullopt;
        const QString path = choices.front();
        choices.pop_front();
        if (path.isEmpty()) co_return std::nullopt;
        co_return FileDialogChoice{path, filter};
    }
    QList<FileDialogRequest> requests;
    std::deque<QString> choices;
    std::deque<int> filterChoices;
};

// Records the times it is asked to set the clock and answers with `refusal` (empty: set).
class RecordingClockSetter : public ClockSetter {
public:
    QString setSystemTimeUtc(const QDateTime& utc) override {
        QMutexLocker lock(&mutex_);
        times << utc;
        return refusal;
    }
    QList<QDateTime> times;
    QString refusal;

private:
    QMutex mutex_;
};

class RecordingDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& fileOrUrl) override {
        opened << fileOrUrl;
        return result;
    }
    QStringList opened;
    bool result = true;
};

// A resolver answering from tables and recording what it was asked; unknown names and addresses
// have no entry, and an address literal (four dotted numbers, or IPv6) resolves to itself as the
// system resolver does. Lookups arrive on worker threads, so the record is guarded; fill the
// tables before the code under test runs.
class TableNameResolver : public NameResolver {
public:
    // A look-up still running on its thread finishes before the tables go.
    ~TableNameResolver() override { lookupThreads().waitForDone(30000); }

    // A name with its IPv4 addresses, in the order the resolver gives them.
    void addHost(const QString& name, const QList<Ipv4Bytes>& addresses) {
        QList<QHostAddress> list;
        for (const Ipv4Bytes& a : addresses) list << QHostAddress(dotted(a));
        addHost(name, list);
    }
    // A name with its addresses of either family, in the order the resolver gives them.
    void addHost(const QString& name, const QList<QHostAddress>& addresses) {
        QMutexLocker lock(&mutex_);
        if (!addresses.isEmpty()) all.insert(name, addresses);
    }
    // The primary name of an address (possibly empty).
    void addName(const Ipv4Bytes& address, const QString& name) {
        QMutexLocker lock(&mutex_);
        reverse.insert(dotted(address), name);
    }
    void addName(const QHostAddress& address, const QString& name) {
        QMutexLocker lock(&mutex_);
        reverse.insert(AddressText(address), name);
    }

    QList<QHostAddress> addressesOf(const QString& host) override {
        QMutexLocker lock(&mutex_);
        forwardLookups_ << host;
        if (const auto it = all.constFind(host); it != all.constEnd()) return *it;
        if (const auto it = forward.constFind(host); it != forward.constEnd())
            return {QHostAddress(dotted(*it))};
        if (host.contains(u':')) {
            if (const std::optional<QHostAddress> v6 = ParseAddress(host)) return {*v6};
            return {};
        }
        const QStringList parts = host.split(u'.');
        if (parts.size() != 4) return {};
        Ipv4Bytes bytes{};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const uint value = parts[i].toUInt(&ok);
            if (!ok || value > 255) return {};
            bytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(value);
        }
        return {QHostAddress(dotted(bytes))};
    }
    std::optional<QString> nameOf(const QHostAddress& address) override {
        const QString key = AddressText(address);
        std::function<void(const QString&)> hook;
        {
            QMutexLocker lock(&mutex_);
            reverseLookups_ << key;
            hook = whileReverse;
        }
        if (hook) hook(key);
        QMutexLocker lock(&mutex_);
        const auto it = reverse.constFind(key);
        if (it == reverse.constEnd()) return std::nullopt;
        return *it;
    }

    // The names asked for, in order.
    QStringList forwardLookups() {
        QMutexLocker lock(&mutex_);
        return forwardLookups_;
    }
    // The addresses asked for (their text), in order.
    QStringList reverseLookups() {
        QMutexLocker lock(&mutex_);
        return reverseLookups_;
    }

    // Names with one IPv4 address.
    QMap<QString, Ipv4Bytes> forward;
    // Names with their addresses of both families, in order.
    QMap<QString, QList<QHostAddress>> all;
    QMap<QString, QString> reverse;  // address text -> name
    // Runs on the worker thread inside every reverse lookup, before the answer is looked up.
    std::function<void(const QString& address)> whileReverse;

private:
    static QString dotted(const Ipv4Bytes& a) {
        return QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
    }

    QMutex mutex_;
    QStringList forwardLookups_;
    QStringList reverseLookups_;
};

}  // namespace uvv::test

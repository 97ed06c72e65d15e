#pragma once

// Fakes for the DNS page tests: a shell that records the status line, messages and modal
// dialogs; a resolver that answers from a canned response; a table name resolver.

#include "app/core/Shell.h"
#include "dns/core/DnsResolver.h"
#include "platform/NameResolver.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace uvv::test {

struct Message {
    QString text;
    MessageIcon icon;
    QString caption;
};

class RecordingPrompts : public Prompts {
public:
    void message(const QString& text, MessageIcon icon, const QString& caption) override {
        messages.append({text, icon, caption});
    }
    bool askYesNo(const QString&, MessageIcon, const QString&) override { return false; }
    QString inputText(const QString&, const QString&, QPoint) override { return {}; }

    QStringList texts() const {
        QStringList out;
        for (const Message& m : messages) out << m.text;
        return out;
    }
    QList<Message> messages;
};

class RecordingShell : public Shell {
public:
    RecordingShell() { platform_.prompts = &prompts; }

    void SetStatusText(const QString& text) override { statusTexts.append(text); }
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
    int runModal(QDialog& dialog) override {
        ++dialogsShown;
        return onModal ? onModal(dialog) : QDialog::Rejected;
    }
    ShellState& state() override { return state_; }
    Platform& platform() override { return platform_; }

    RecordingPrompts prompts;
    QStringList statusTexts;
    int ticks = 0;
    int endActivities = 0;
    int dialogsShown = 0;
    std::function<void(int tick)> onTick;
    std::function<int(QDialog&)> onModal;

private:
    ShellState state_;
    Platform platform_;
};

// Answers every query with the canned response (or the canned error) and records the questions.
// Query runs on a worker thread, so what it records is guarded.
class CannedResolver : public DnsResolver {
public:
    struct Question {
        QString name;
        int type;
        int cls;
        DnsAddress server;
        int port;
        int timeout;
    };

    std::shared_ptr<const DnsResponse> Query(const QString& name, int type, int cls) override {
        {
            QMutexLocker lock(&mutex);
            questions.append({name, type, cls, ServerAddress, ServerPort, Timeout});
        }
        if (whileQuerying) whileQuerying();
        LastError = error;
        return error == 0 ? response : nullptr;
    }
    QList<DnsAddress> SystemServers() override { return systemServers; }

    QList<Question> asked() {
        QMutexLocker lock(&mutex);
        return questions;
    }

    std::shared_ptr<const DnsResponse> response = std::make_shared<DnsResponse>();
    std::int32_t error = 0;
    QList<DnsAddress> systemServers;
    // Runs on the worker thread inside Query.
    std::function<void()> whileQuerying;

private:
    QMutex mutex;
    QList<Question> questions;
};

class TableResolver : public NameResolver {
public:
    std::optional<Ipv4Bytes> hostByName(const QString& host) override {
        QMutexLocker lock(&mutex);
        lookups.append(host);
        if (hosts.contains(host)) return hosts.value(host);
        // Dotted-decimal text resolves to itself.
        const QStringList parts = host.split(QLatin1Char('.'));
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
    std::optional<QString> hostByAddr(const Ipv4Bytes&) override { return std::nullopt; }

    QMap<QString, Ipv4Bytes> hosts;
    QStringList lookups;
    QMutex mutex;
};

}  // namespace uvv::test

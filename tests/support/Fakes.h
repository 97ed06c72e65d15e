#pragma once

// Recording and table-driven stand-ins for the platform seams, shared by the tests.

#include "platform/NameResolver.h"
#include "platform/Prompts.h"

#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace uvv::test {

struct ShownMessage {
    QString text;
    MessageIcon icon;
    QString caption;
};

// Records every box; answers questions and input boxes from queues (No / empty when empty).
class RecordingPrompts : public Prompts {
public:
    void message(const QString& text, MessageIcon icon, const QString& caption) override {
        messages.push_back({text, icon, caption});
    }
    bool askYesNo(const QString& text, MessageIcon icon, const QString& caption) override {
        questions.push_back({text, icon, caption});
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QString inputText(const QString& title, const QString& prompt, QPoint offsetTwips) override {
        inputs.push_back({prompt, MessageIcon::None, title});
        inputOffsets.push_back(offsetTwips);
        if (inputAnswers.empty()) return QString();
        const QString a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }

    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> questions;
    std::vector<ShownMessage> inputs;
    std::vector<QPoint> inputOffsets;
    std::deque<bool> answers;
    std::deque<QString> inputAnswers;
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

// A resolver answering from tables; unknown names and addresses have no entry.
class TableNameResolver : public NameResolver {
public:
    std::optional<Ipv4Bytes> hostByName(const QString& host) override {
        ++forwardCalls;
        const auto it = forward.find(host);
        if (it == forward.end()) return std::nullopt;
        return *it;
    }
    std::optional<QString> hostByAddr(const Ipv4Bytes& address) override {
        ++reverseCalls;
        const QString key = QStringLiteral("%1.%2.%3.%4")
                                .arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]);
        const auto it = reverse.find(key);
        if (it == reverse.end()) return std::nullopt;
        return *it;
    }
    QMap<QString, Ipv4Bytes> forward;
    QMap<QString, QString> reverse;  // dotted address -> name
    int forwardCalls = 0;
    int reverseCalls = 0;
};

}  // namespace uvv::test

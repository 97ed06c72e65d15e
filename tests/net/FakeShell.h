#pragma once

// A minimal shell for core tests: counts activity ticks, records the status line and the message
// boxes, and hands out a platform whose services the test fills in.

#include "app/core/Shell.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

#include <QList>
#include <QString>

namespace uvv::test {

struct RecordedMessage {
    QString text;
    MessageIcon icon;
    QString caption;
    bool operator==(const RecordedMessage&) const = default;
};

class RecordingPrompts : public Prompts {
public:
    void message(const QString& text, MessageIcon icon, const QString& caption) override {
        messages.append({text, icon, caption});
    }
    bool askYesNo(const QString& text, MessageIcon icon, const QString& caption) override {
        messages.append({text, icon, caption});
        return yesAnswer;
    }
    QString inputText(const QString&, const QString&, QPoint) override { return inputAnswer; }

    QList<RecordedMessage> messages;
    bool yesAnswer = true;
    QString inputAnswer;
};

class FakeShell : public Shell {
public:
    FakeShell() { platform_.prompts = &prompts; }

    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void ActivityTick() override { ++ticks; }
    void EndActivity() override { ++endActivities; }
    void SelectCurrentButton() override {}
    // No dialog is ever shown: every modal dialog counts as rejected.
    int runModal(QDialog&) override {
        ++modalDialogs;
        return 0;
    }
    ShellState& state() override { return state_; }
    Platform& platform() override { return platform_; }

    RecordingPrompts prompts;
    QStringList statusTexts;
    int ticks = 0;
    int endActivities = 0;
    int modalDialogs = 0;

private:
    ShellState state_;
    Platform platform_;
};

}  // namespace uvv::test

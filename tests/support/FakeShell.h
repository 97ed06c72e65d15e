#pragma once

// A shell for page and core tests: records the status line, counts activity ticks, ends and modal
// dialogs, keeps the busy state, and hands out a platform whose prompts record every box; the
// test fills in the other services.

#include "Fakes.h"
#include "shell/core/Shell.h"
#include "platform/Platform.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace uvv::test {

class FakeShell : public Shell {
public:
    FakeShell() { platform_.prompts = &prompts; }

    void SetStatusText(const QString& text) override {
        statusTexts.append(text);
        if (onStatus) onStatus(text);
    }
    void BeginActivity() override {
        ++begins;
        state_.Busy = true;
        state_.Idle = false;
    }
    void ActivityTick() override {
        ++ticks;
        state_.Busy = true;
        state_.Idle = false;
        if (onTick) onTick(ticks);
    }
    void EndActivity() override {
        ++endActivities;
        state_.Idle = true;
        state_.Busy = false;
    }
    void SelectCurrentButton() override {}
    // No dialog is ever shown: `onModal` may act on it and give the result, else it is rejected.
    int runModal(QDialog& dialog) override {
        ++dialogsShown;
        return onModal ? onModal(dialog) : int(QDialog::Rejected);
    }
    ShellState& state() override { return state_; }
    Platform& platform() override { return platform_; }

    QString lastStatus() const { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }

    RecordingPrompts prompts;
    QStringList statusTexts;
    int begins = 0;
    int ticks = 0;
    int endActivities = 0;
    int dialogsShown = 0;
    std::function<void(int tick)> onTick;
    std::function<void(const QString& text)> onStatus;
    std::function<int(QDialog&)> onModal;

private:
    ShellState state_;
    Platform platform_;
};

}  // namespace uvv::test

#pragma once

// A shell for page and core tests: records the status line, counts activity ticks, ends and modal
// dialogs, keeps the busy state, and hands out a platform whose prompts record every box; the
// test fills in the other services.

#include "Fakes.h"
#include "shell/core/Shell.h"
#include "platform/Platform.h"

#include <QDialog>
#include <QTest>
#include <QString>
#include <QStringList>

#include <functional>

namespace uvv::test {

class FakeShell : public Shell {
public:
    FakeShell() { platform_.prompts = &prompts; }
    // A look-up a run left behind finishes before the fakes it calls go.
    ~FakeShell() override { lookupThreads().waitForDone(30000); }

    void SetStatusText(const QString& text) override {
        statusTexts.append(text);
        if (onStatus) onStatus(text);
    }
    void BeginActivity() override {
        ++begins;
        state_.Busy = true;
        state_.Idle = false;
    }
    // A tick does not pause: a run on this shell goes on at once, unless a step of its own
    // waits.
    QCoro::Task<> ActivityTick() override {
        BlinkActivity();
        co_return;
    }
    QCoro::Task<> EndActivity() override {
        FinishActivity();
        co_return;
    }
    void BlinkActivity() override {
        ++ticks;
        state_.Busy = true;
        state_.Idle = false;
        if (onTick) onTick(ticks);
    }
    void FinishActivity() override {
        ++endActivities;
        state_.Idle = true;
        state_.Busy = false;
    }
    void SelectCurrentButton() override {}
    // No dialog is ever shown: `onModal` may act on it and give the result, else it is rejected.
    QCoro::Task<int> runModal(QDialog& dialog) override {
        ++dialogsShown;
        co_return onModal ? onModal(dialog) : int(QDialog::Rejected);
    }
    ShellState& state() override { return state_; }
    Platform& platform() override { return platform_; }

    QString lastStatus() const { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }
    // Waits, with the event loop running, until every operation started through launch() (a
    // click's run, say) has ended, at most `timeoutMs`; false when one still runs.
    bool settle(int timeoutMs = 60000) {
        return QTest::qWaitFor([this] { return operations().inFlight() == 0; }, timeoutMs);
    }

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

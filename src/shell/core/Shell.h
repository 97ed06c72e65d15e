#pragma once

#include "ShellState.h"
#include "platform/Prompts.h"
#include "shell/waits/StopSignal.h"
#include "shell/waits/Waits.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class QDialog;

namespace uvv {

struct Platform;

// What every tool needs of the application shell: the status line, the activity lights and busy
// state, the shared flags and the platform services. The main window implements it; core tests
// can give their own.
//
// A tool's run is a coroutine: every step that waits suspends it and hands control back to the
// one event loop of the program, so the window keeps answering and no handler runs inside another.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void SetStatusText(const QString& text) = 0;
    // Starts a tool's run: from here until EndActivity the shell is busy (the tool bar, the save
    // and host list buttons are disabled and ignore clicks). Called by a start control once its
    // inputs passed their checks, before the run's first wait.
    virtual void BeginActivity() = 0;
    // One tick of the busy state: disables the tool bar and the save and host list buttons,
    // pauses 50 ms, blinks the lights. Only the window's close cuts the pause short.
    virtual QCoro::Task<> ActivityTick() = 0;
    // End of an operation: pauses 80 ms, darkens the lights, re-enables the tool bar and the save
    // and host list buttons, returns focus to the page's start button.
    virtual QCoro::Task<> EndActivity() = 0;
    // A tick and an end without their pauses, for runs whose work goes on by itself meanwhile
    // (many ports or queries in flight): pausing them would only hold back the result.
    virtual void BlinkActivity() = 0;
    virtual void FinishActivity() = 0;
    virtual void SelectCurrentButton() = 0;
    // Shows a dialog modal over the main window and waits for its result code. Tests replace it,
    // so that no test ever waits in a real modal window.
    virtual QCoro::Task<int> runModal(QDialog& dialog) = 0;
    virtual ShellState& state() = 0;
    virtual Platform& platform() = 0;

    // True while a tool's run is under way; a start control then ignores its click.
    bool busy() { return state().Busy; }
    // What every Stop button does: sets StopRequested, and ends the current wait at once.
    void RequestStop();
    // Waits the given seconds, like PauseSeconds, but returns as soon as a stop is requested (or
    // at once when one already is).
    QCoro::Task<> PauseUnlessStopped(double seconds);
    // What ends a run's waits: Stop, and the window's close.
    StopSignal& stopSignal() {
        stop_.watch(&state().StopRequested);
        return stop_;
    }
    bool closing() const { return stop_.closing(); }
    // What a run reads once per step: a stop was asked for, or the window is closing.
    bool stopRequested() { return stopSignal().stopRequested(); }

    // Starts an operation the window waits for when it closes: a run, or a handler that waits on
    // a box. Operations are started by the handlers of clicks, never awaited by them.
    void launch(QCoro::Task<> operation) { operations_.launch(std::move(operation)); }
    OperationSet& operations() { return operations_; }

    // A message box through the platform's prompts, waited for; none once the window is closing.
    QCoro::Task<> tell(QString text, MessageIcon icon, QString caption);
    // A Yes/No question through the platform's prompts; No once the window is closing.
    QCoro::Task<bool> ask(QString text, MessageIcon icon, QString caption);

private:
    StopSignal stop_;
    OperationSet operations_;
};

}  // namespace uvv

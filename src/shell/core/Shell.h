#pragma once

#include "ShellState.h"

#include <QObject>
#include <QString>

class QDialog;

namespace uvv {

struct Platform;

// Raised when the user asks the running tool to stop; interruptible waits end on it.
class StopSignal : public QObject {
    Q_OBJECT

signals:
    void raised();
};

// What every tool needs of the application shell: the status line, the activity lights and busy
// state, the shared flags and the platform services. The main window implements it; core tests
// can give their own.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void SetStatusText(const QString& text) = 0;
    // Starts a tool's run: from here until EndActivity the shell is busy (the tool bar and save
    // button are disabled and ignore clicks). Called by a start control once its inputs passed
    // their checks, before the run's first wait.
    virtual void BeginActivity() = 0;
    // One tick of the busy state: disables the tool bar and save button, pauses 50 ms with the
    // event loop running, blinks the lights.
    virtual void ActivityTick() = 0;
    // End of an operation: pauses 80 ms, darkens the lights, re-enables the tool bar and save
    // button, returns focus to the page's start button.
    virtual void EndActivity() = 0;
    virtual void SelectCurrentButton() = 0;
    // Shows a dialog modally over the main window and returns its result code. Tests replace it,
    // so that no test ever waits in a real modal window.
    virtual int runModal(QDialog& dialog) = 0;
    virtual ShellState& state() = 0;
    virtual Platform& platform() = 0;

    // True while a tool's run is under way; a start control then ignores its click.
    bool busy() { return state().Busy; }
    // What every Stop button does: sets StopRequested, and ends an interruptible wait at once.
    void RequestStop();
    // Waits the given seconds with the event loop running, like PauseSeconds, but returns as
    // soon as a stop is requested (or at once when one already is).
    void PauseUnlessStopped(double seconds);

private:
    StopSignal stop_;
};

}  // namespace uvv

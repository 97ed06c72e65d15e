#pragma once

// The real main window on the offscreen platform with recording seams and a store file in a
// temporary folder.

#include "Fakes.h"
#include "FixedSystemFacts.h"
#include "icmp/ScriptedIcmpService.h"
#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace uvv::test {

class WindowHarness {
public:
    // How the window's own dialogs (host lists, About, NetBIOS, DNS details) are shown: recorded
    // and answered at once through `onModal`, or really opened modal to the window (they stay
    // open until the test or the window's close ends them).
    enum class Dialogs { Recorded, Opened };

    // `settingsFile` empty: a fresh store in a temporary folder.
    explicit WindowHarness(QString settingsFile = QString(),
                           std::function<std::unique_ptr<DnsResolver>()> makeDnsResolver = {},
                           Dialogs dialogs = Dialogs::Recorded);
    ~WindowHarness();

    VADIDArod& window() { return *window_; }
    template <class T>
    T* find(const QString& name) {
        return window_->findChild<T*>(name);
    }
    // Starts the application (constructs, loads, shows); called by the constructor.
    void start();
    // Closes the window as the close box would.
    void close();
    // Waits, with the event loop running, until every run and handler the window started has
    // ended (at most `timeoutMs`); false when one still runs.
    bool settle(int timeoutMs = 60000);
    // Runs the event loop as the program does until every run has ended: no polling pauses, so
    // that a benchmark times the page and not the wait.
    void runToEnd();
    // Clicks the tool-bar button of `index` and waits until what it started (the Localhost
    // page's report) has ended.
    void selectTool(int index);
    // Clicks the button and waits until what it started has ended.
    bool clickAndSettle(QAbstractButton* button, int timeoutMs = 60000);

    RecordingPrompts prompts;
    RecordingDocumentOpener documents;
    RecordingFileDialogs fileDialogs;
    RecordingClockSetter clock;
    TableNameResolver resolver;
    ScriptedIcmpService icmp;
    // The local host "ws1" resolves to 127.0.0.1 and back through `resolver`.
    FixedSystemFacts facts;
    QString settingsFile;
    // Titles of the dialogs the window showed modally; `onModal` may act on each before it
    // returns (the default answers Rejected at once).
    QStringList modalTitles;
    std::function<int(QDialog&)> onModal;
    int endProcessCalls = 0;
    int quitCalls = 0;

private:
    QTemporaryDir dir_;
    std::function<std::unique_ptr<DnsResolver>()> makeDnsResolver_;
    Dialogs dialogs_;
    std::unique_ptr<VADIDArod> window_;
};

}  // namespace uvv::test

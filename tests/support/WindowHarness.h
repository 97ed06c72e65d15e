#pragma once

// The real main window on the offscreen platform with recording seams and a store file in a
// temporary folder.

#include "Fakes.h"
#include "FixedSystemFacts.h"
#include "icmp/ScriptedIcmpService.h"
#include "app/MainWindow.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace uvv::test {

class WindowHarness {
public:
    // `settingsFile` empty: a fresh store in a temporary folder.
    explicit WindowHarness(QString settingsFile = QString(),
                           std::function<std::unique_ptr<DnsResolver>()> makeDnsResolver = {});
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

private:
    QTemporaryDir dir_;
    std::function<std::unique_ptr<DnsResolver>()> makeDnsResolver_;
    std::unique_ptr<VADIDArod> window_;
};

}  // namespace uvv::test

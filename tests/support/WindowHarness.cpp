#include "WindowHarness.h"

#include "dns/core/DnsResolver.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace uvv::test {

WindowHarness::WindowHarness(QString file,
                             std::function<std::unique_ptr<DnsResolver>()> makeDnsResolver,
                             Dialogs dialogs)
    : settingsFile(std::move(file)), makeDnsResolver_(std::move(makeDnsResolver)),
      dialogs_(dialogs) {
    if (settingsFile.isEmpty()) settingsFile = dir_.filePath(QStringLiteral("settings.ini"));
    resolver.addHost(facts.host, {Ipv4Bytes{127, 0, 0, 1}});
    resolver.addName(Ipv4Bytes{127, 0, 0, 1}, facts.host);
    start();
}

WindowHarness::~WindowHarness() {
    if (window_) window_->hide();
    // A look-up a run left behind finishes before the fakes it calls go.
    lookupThreads().waitForDone(30000);
}

void WindowHarness::start() {
    AppServices services;
    services.platform.prompts = &prompts;
    services.platform.documents = &documents;
    services.platform.fileDialogs = &fileDialogs;
    services.platform.clock = &clock;
    services.platform.resolver = &resolver;
    services.platform.icmp = &icmp;
    services.platform.facts = &facts;
    services.platform.settingsFile = settingsFile;
    // Never the machine's name servers: a resolver that reads no configuration file.
    services.makeDnsResolver = makeDnsResolver_;
    if (dialogs_ == Dialogs::Recorded)
        services.runModal = [this](QDialog& dialog) {
            modalTitles << dialog.windowTitle();
            return onModal ? onModal(dialog) : int(QDialog::Rejected);
        };
    services.endProcess = [this] { ++endProcessCalls; };
    services.quit = [this] { ++quitCalls; };
    window_ = StartApplication(std::move(services));
}

void WindowHarness::close() { window_->close(); }

bool WindowHarness::settle(int timeoutMs) {
    return QTest::qWaitFor([this] { return window_->operations().inFlight() == 0; }, timeoutMs);
}

void WindowHarness::runToEnd() { QCoro::waitFor(window_->operations().settled()); }

void WindowHarness::selectTool(int index) {
    window_->findChild<QAction*>(QStringLiteral("ToolButton_%1").arg(index))->trigger();
    settle();
}

bool WindowHarness::clickAndSettle(QAbstractButton* button, int timeoutMs) {
    button->click();
    return settle(timeoutMs);
}

}  // namespace uvv::test

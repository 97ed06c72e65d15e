#include "WindowHarness.h"

#include "dns/core/DnsResolver.h"

namespace uvv::test {

WindowHarness::WindowHarness(QString file,
                             std::function<std::unique_ptr<DnsResolver>()> makeDnsResolver)
    : settingsFile(std::move(file)), makeDnsResolver_(std::move(makeDnsResolver)) {
    if (settingsFile.isEmpty()) settingsFile = dir_.filePath(QStringLiteral("settings.ini"));
    resolver.addHost(facts.host, {Ipv4Bytes{127, 0, 0, 1}});
    resolver.addName(Ipv4Bytes{127, 0, 0, 1}, facts.host);
    start();
}

WindowHarness::~WindowHarness() {
    if (window_) window_->hide();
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
    services.runModal = [this](QDialog& dialog) {
        modalTitles << dialog.windowTitle();
        return onModal ? onModal(dialog) : int(QDialog::Rejected);
    };
    services.endProcess = [this] { ++endProcessCalls; };
    window_ = StartApplication(std::move(services));
}

void WindowHarness::close() { window_->close(); }

}  // namespace uvv::test

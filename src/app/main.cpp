// DOD Uvazeza Vuvor: a desktop network-information suite.
#include "app/core/SettingsStore.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QtPlatform.h"
#include "dns/core/DnsResolver.h"
#include "platform/LinuxIcmpService.h"
#include "platform/LinuxNameResolver.h"
#include "platform/LinuxSystemFacts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DOD Uvazeza Vuvor"));
    QApplication::setDesktopFileName(QStringLiteral("dod-uvazeza-vuvor"));

    uvv::QtPrompts prompts;
    uvv::QtFileDialogs fileDialogs;
    uvv::QtDocumentOpener documents;
    uvv::LinuxNameResolver resolver;
    uvv::LinuxIcmpService icmp;
    uvv::LinuxSystemFacts facts;

    uvv::AppServices services;
    services.platform.prompts = &prompts;
    services.platform.fileDialogs = &fileDialogs;
    services.platform.documents = &documents;
    services.platform.resolver = &resolver;
    services.platform.icmp = &icmp;
    services.platform.facts = &facts;
    services.platform.settingsFile = uvv::SettingsStore::defaultFile();
    services.makeDnsResolver = [] { return std::make_unique<uvv::DnsResolver>(); };
    services.endProcess = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };

    auto window = uvv::StartApplication(std::move(services));
    return app.exec();
}

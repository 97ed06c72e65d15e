#include "ProductionPlatform.h"

#include "dns/core/DnsResolver.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace uvv {

AppServices ProductionPlatform::services(const QString& settingsFile) {
    AppServices s;
    s.platform.prompts = &prompts;
    s.platform.fileDialogs = &fileDialogs;
    s.platform.documents = &documents;
    s.platform.resolver = &resolver;
    s.platform.icmp = &icmp;
    s.platform.facts = &facts;
    s.platform.clock = &clock;
    s.platform.settingsFile = settingsFile;
    s.makeDnsResolver = [] { return std::make_unique<DnsResolver>(); };
    s.quit = [] { QCoreApplication::quit(); };
    // A run that did not end within its time after the close: the settings are already written,
    // so end here.
    s.endProcess = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    return s;
}

}  // namespace uvv

// DOD Uvazeza Vuvor: a desktop network-information suite.
#include "app/ui/MainWindow.h"
#include "app/ui/QtPlatform.h"
#include "dns/core/DnsResolver.h"
#include "platform/LinuxNameResolver.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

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

    uvv::AppServices services;
    services.platform.prompts = &prompts;
    services.platform.fileDialogs = &fileDialogs;
    services.platform.documents = &documents;
    services.platform.resolver = &resolver;
    const QString configDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/DOD Uvazeza Vuvor");
    services.platform.settingsFile = configDir + QStringLiteral("/settings.ini");
    services.makeDnsResolver = [] { return std::make_unique<uvv::DnsResolver>(); };
    services.endProcess = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };

    auto window = uvv::StartApplication(std::move(services));
    return app.exec();
}

// DOD Uvazeza Vuvor: a desktop network-information suite.
#include "shell/core/SettingsStore.h"
#include "app/ProductionPlatform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DOD Uvazeza Vuvor"));
    QApplication::setDesktopFileName(QStringLiteral("dod-uvazeza-vuvor"));

    uvv::ProductionPlatform platform;
    auto window = uvv::StartApplication(platform.services(uvv::SettingsStore::defaultFile()));
    return app.exec();
}

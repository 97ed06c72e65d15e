// DOD Uvazeza Vuvor: a desktop network-information suite.
#include "shell/core/SettingsStore.h"
#include "app/ProductionPlatform.h"
#include "platform/RawIcmpSocket.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A program granted cap_net_raw opens its raw ICMP and ICMPv6 sockets now, while no other
    // thread exists, and gives the capability up before the window starts.
    uvv::RawIcmpSockets rawIcmp = uvv::OpenRawIcmpSocketsAndDropCapability();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DOD Uvazeza Vuvor"));
    QApplication::setDesktopFileName(QStringLiteral("dod-uvazeza-vuvor"));

    // The services live until the process ends: a name look-up still running on its thread when
    // the window closes goes on using them.
    auto* platform = new uvv::ProductionPlatform(rawIcmp);
    auto window = uvv::StartApplication(platform->services(uvv::SettingsStore::defaultFile()));
    platform->dialogParent.setMainWindow(window.get());
    return app.exec();
}

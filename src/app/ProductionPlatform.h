#pragma once

#include "MainWindow.h"
#include "QtPlatform.h"
#include "platform/LinuxClockSetter.h"
#include "platform/LinuxIcmpService.h"
#include "platform/LinuxNameResolver.h"
#include "platform/LinuxSystemFacts.h"

namespace uvv {

// The real services of the program on Linux, kept alive as long as the main window.
struct ProductionPlatform {
    // `rawIcmp`: the raw ICMP and ICMPv6 sockets the program opened at start, if any.
    explicit ProductionPlatform(RawIcmpSockets rawIcmp = {})
        : icmp(LinuxIcmpService::SocketKind::Automatic, std::move(rawIcmp)) {}

    // Boxes and file dialogs are modal to the active window, else to the main window.
    DialogParent dialogParent;
    QtPrompts prompts{dialogParent};
    QtFileDialogs fileDialogs{dialogParent};
    QtDocumentOpener documents;
    LinuxNameResolver resolver;
    LinuxIcmpService icmp;
    LinuxSystemFacts facts;
    LinuxClockSetter clock;

    // Services for the main window, with the store in `settingsFile`.
    AppServices services(const QString& settingsFile);
};

}  // namespace uvv

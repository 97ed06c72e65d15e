#pragma once

#include <QString>

#include <cstdint>

namespace uvv {

// The state the tools share, owned by the main window and handed to every page.
struct ShellState {
    // Key of the current page, or of the query in flight ("DNS", "Ping", "Whois", "Time", ...).
    QString CurrentTool = QStringLiteral("DNS");
    // Tool-bar index to reopen at the next start.
    std::int16_t LastButton = 1;
    // Set by every Stop button, cleared by the tools when they start.
    bool StopRequested = false;
    // True between the end of one operation and the first tick of the next.
    bool Idle = false;
    // True from the click that starts a tool's run until its EndActivity: the tool bar, Save and
    // every start control ignore clicks meanwhile, so no run starts inside another.
    bool Busy = false;
};

}  // namespace uvv

#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace uvv {

// One tool-bar position of the main window.
struct ToolEntry {
    int index;              // tool-bar button index 1..13 (10 and 12 are separators)
    QString toolTip;        // tool tip of the button
    QString key;            // CurrentTool value; empty: unchanged
    QString caption;        // page caption and status text
    QString enterButton;    // object name of the page's Enter-key and focus button; empty: none
    bool hostInFront;       // HostNameBoxLabel and HostNameBox in front of the frames
    std::int16_t lastButton;  // LastButton stored when selected
};

// The tool-bar entry for an index, or nothing for a separator or unknown index.
std::optional<ToolEntry> ToolCatalogue(int index);

// True for the nine page indexes.
inline bool isPageIndex(int index) { return index >= 1 && index <= 9; }

}  // namespace uvv

#pragma once

#include "shell/core/PageReport.h"
#include "shell/core/ResultColumns.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace uvv {

class SettingsStore;

// A tool page's place on the tool bar and in the main window.
struct PageEntry {
    int index;                // tool-bar position, 1 to 9
    QString toolTip;          // tool tip of its tool-bar button
    QString key;              // CurrentTool while the page is in front
    QString caption;          // page caption and status text
    bool hostInFront;         // the shared host box stands in front of the page
    std::int16_t lastButton;  // LastButton stored when the page is selected
};

// One of the five remembered server and host lists: its row in the host list dialog and its box.
struct RememberedList {
    int row;
    QComboBox* box;
};

// One tool page of the main window. The window keeps its pages in a list and asks them; it knows
// no page's controls.
class Page {
public:
    virtual ~Page() = default;

    virtual const PageEntry& entry() const = 0;
    // The button that answers the Enter key and takes the focus.
    virtual QPushButton* enterButton() const = 0;
    // The page's result table and how its columns are laid out; none for text-box pages.
    virtual QTreeWidget* resultTable() const { return nullptr; }
    virtual TableLayout tableLayout() const { return {}; }
    // The page's own settings keys, read once at start-up and written once at shut-down.
    virtual void loadSettings(SettingsStore& store) = 0;
    virtual void saveSettings(SettingsStore& store) = 0;
    // The remembered lists the page holds, for the host list dialog.
    virtual std::vector<RememberedList> rememberedLists() const { return {}; }
    // True when the report of this tool key (CurrentTool) is the page's.
    virtual bool reportsFor(const QString& key) const { return key == entry().key; }
    virtual PageReport report() const = 0;
    // Ends the page's run as soon as it can (the page's Stop) and closes its sockets.
    virtual void stopRun() {}
    // The page came to the front.
    virtual void selected() {}
};

}  // namespace uvv

#pragma once

#include "shell/ui/Page.h"

#include <QObject>

#include "ui_QuoteTimePage.h"

namespace uvv {

class Shell;

// The Quote of the Day and Time page: a quote from a quote-of-the-day server, and the time from a
// time server that can set the system clock.
class QuoteTimePage : public QObject, public Page {
    Q_OBJECT

public:
    QuoteTimePage(Shell& shell, QWidget* frame, QObject* parent = nullptr);

    const Ui::QuoteTimePage& form() const { return ui; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.GetTime; }
    // The quote server list, and the time server list (the built-in servers when none is stored).
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    std::vector<RememberedList> rememberedLists() const override;
    // The page writes the report while a quote or a time query is the current tool.
    bool reportsFor(const QString& key) const override;
    PageReport report() const override;

private:
    Ui::QuoteTimePage ui;
    Shell& shell_;
};

}  // namespace uvv

#pragma once

#include "shell/ui/Page.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include "ui_LocalInfoPage.h"

namespace uvv {

class Shell;

// The Localhost page: a two-column report of the local machine's network set-up, operating
// system and hardware in LILV, rebuilt whenever the page comes to the front.
class LocalInfoPage : public QObject, public Page {
    Q_OBJECT

public:
    LocalInfoPage(Shell& shell, QWidget* frame, QObject* parent = nullptr);

    const Ui::LocalInfoPage& form() const { return ui; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.LIRefresh; }
    QTreeWidget* resultTable() const override { return ui.LILV; }
    TableLayout tableLayout() const override;
    // The page keeps no settings.
    void loadSettings(SettingsStore&) override {}
    void saveSettings(SettingsStore&) override {}
    PageReport report() const override;
    // The report is rebuilt whenever the page comes to the front.
    void selected() override;

    // Empties LILV, lets pending events run, then appends the report's rows.
    QCoro::Task<> BuildLocalInfoReport();
    // Opens the NetBIOS dialog for the local machine.
    QCoro::Task<> NetBiosButton_Click();

private:
    void addRow(const QString& item, const QString& value);

    Ui::LocalInfoPage ui;
    Shell& shell_;
};

}  // namespace uvv

#pragma once

#include "shell/ui/Page.h"

#include "tcpquery/core/FingerClient.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include "ui_FingerPage.h"

namespace uvv {

class Shell;

// The Finger page: asks a host's finger service about one user, the reply shown in FingerText.
class FingerPage : public QObject, public Page {
    Q_OBJECT

public:
    FingerPage(Shell& shell, QWidget* frame, QObject* parent = nullptr);

    const Ui::FingerPage& form() const { return ui; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.FingerButton; }
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    PageReport report() const override;

    void stopRun() override { FingerStop_Click(); }

    // Click of FingerButton: one finger query, its reply or the reason it failed in FingerText.
    QCoro::Task<> FingerButton_Click();
    // Click of FingerStop: ends the query in flight at once.
    void FingerStop_Click();
    // The reply of the host's finger service about the user, or why there is none.
    QCoro::Task<FingerOutcome> FingerUser(QString user, QString host);
    // Bounds of the exchange (tests shorten the silence limit).
    void setLimits(const FingerLimits& limits) { limits_ = limits; }

private:
    Ui::FingerPage ui;
    Shell& shell_;
    FingerLimits limits_;
    // What the box shows, with the reply as received, for the report; and what the box showed
    // when the query ended.
    QString reportText_;
    QString shownAtEnd_;
};

}  // namespace uvv

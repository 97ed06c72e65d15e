#pragma once

#include "shell/ui/Page.h"

#include "tcpquery/core/QueryTexts.h"
#include "tcpquery/core/QueryExchange.h"
#include "tcpquery/ui/QueryFaces.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>

#include "ui_WhoisPage.h"

namespace uvv {

class Shell;

// The Whois page: one query to a whois server, its reply shown in txtWhois.
class WhoisPage : public QObject, public Page {
    Q_OBJECT

public:
    WhoisPage(Shell& shell, QWidget* frame, QObject* parent = nullptr);

    const Ui::WhoisPage& form() const { return ui; }

    // Page
    const PageEntry& entry() const override;
    QPushButton* enterButton() const override { return ui.WhoisButton; }
    // The whois server list (the built-in servers when none is stored) and the last domain.
    void loadSettings(SettingsStore& store) override;
    void saveSettings(SettingsStore& store) override;
    std::vector<RememberedList> rememberedLists() const override;
    PageReport report() const override;
    void stopRun() override;

    // Click of WhoisButton: starts the query, or cancels it while it runs.
    QCoro::Task<> WhoisButton_Click();
    bool running() const;

private:
    void setRunningFace(bool running);
    void onData(const QByteArray& piece);
    QCoro::Task<> onClosed();
    QCoro::Task<> onFailed(QString text);
    // The end of a query that a cancel (or the window's close) stopped.
    QCoro::Task<> onStopped();

    Ui::WhoisPage ui;
    Shell& shell_;
    QueryExchange exchange_{kMaxReplyBytes};
    std::unique_ptr<ReplyView> reply_;  // made once the form is set up
    // The user cancelled the query in flight (rather than the window closing).
    bool cancelled_ = false;
    // The server and domain of the query whose reply the box holds (null before the first):
    // the report names them whatever the boxes hold by then.
    QString askedServer_;
    QString askedDomain_;
};

}  // namespace uvv

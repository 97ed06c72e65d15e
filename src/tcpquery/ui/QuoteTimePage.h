#pragma once

#include "shell/ui/Page.h"

#include "tcpquery/core/QueryTexts.h"
#include "tcpquery/core/QueryExchange.h"
#include "tcpquery/ui/QueryFaces.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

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
    void stopRun() override;

    // Clicks of GetQOD and GetTime: start the query, or cancel it while it runs.
    QCoro::Task<> GetQOD_Click();
    QCoro::Task<> GetTime_Click();
    // Click of UpdateTime: asks, then sets the system clock from the time shown.
    QCoro::Task<> UpdateTime_Click();
    // Sets the system clock from TimeText and says on the status line whether it was set.
    QCoro::Task<> SetClockFromText();
    // The time text of a time-protocol reply, or the empty text after telling the user the reply
    // is not one.
    QCoro::Task<QString> DecodeTimeReply(QByteArray reply);

    bool quoteRunning() const;
    bool timeRunning() const;
    // The bytes of the last time reply and half the time its connection stayed open.
    const QByteArray& timeReply() const { return TimeReply; }
    float timeDelay() const { return TimeDelay; }
    // The monotonic clock that measures the time from a reply's arrival to the clock's setting
    // (tests give a clock of their own).
    using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
    void setMonotonicClock(MonotonicClock clock) { monotonic_ = std::move(clock); }

private:
    enum class Query { Quote, Time };
    QCoro::Task<> startOrCancel(Query query);
    void setQuoteFace(bool running, bool completed);
    void setTimeFace(bool running, bool completed);
    void onData(const QByteArray& piece);
    QCoro::Task<> onClosed();
    QCoro::Task<> onFailed(QString text);
    // The end of a query that a cancel (or the window's close) stopped.
    QCoro::Task<> onStopped();
    void setFace(bool running, bool completed);

    Ui::QuoteTimePage ui;
    Shell& shell_;
    QueryExchange exchange_{kMaxReplyBytes};
    Query query_ = Query::Quote;  // the query of the exchange
    // The user cancelled the query in flight (rather than the window closing).
    bool cancelled_ = false;
    std::unique_ptr<ReplyView> quote_;  // made once the form is set up
    QByteArray TimeReply;
    float TimeDelay = 0;
    QElapsedTimer connectedAt_;
    // The instant last decoded, when its reply arrived (monotonic) and the text it was shown as:
    // while the text is unchanged, the clock is set from the instant and the time since.
    std::optional<QDateTime> decodedTime_;
    std::chrono::steady_clock::time_point decodedAt_;
    QString decodedText_;
    MonotonicClock monotonic_ = [] { return std::chrono::steady_clock::now(); };
    // The servers of the queries whose answers the page shows, for the report.
    QString askedQuoteServer_;
    QString askedTimeServer_;
};

}  // namespace uvv

#pragma once

#include "tcpquery/core/QueryTexts.h"

#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>

class QAbstractButton;
class QPlainTextEdit;

namespace uvv {

class QueryExchange;
class StopSignal;

// Shows a reply in its box as it arrives, every control character visible, and keeps the text
// as received for the report. Pieces are gathered and shown at most ten times a second, so that
// a server sending megabytes in small pieces does not keep the window laying out text.
class ReplyView {
public:
    // Gives the box the system's fixed-pitch font, so that the columns of a reply line up.
    explicit ReplyView(QPlainTextEdit* box);
    // Empties the box for a new reply.
    void start();
    void append(const QByteArray& piece);
    // Shows what is still gathered, the reply having ended.
    void finish();
    // The box's text for a report: the reply as received (line ends CR LF, control characters
    // as they came) while the box shows what the reply made it show, else what it shows.
    QString reportText() const;

private:
    void flush();

    QPlainTextEdit* box_;
    ReplyText text_;
    QString pending_;
    QString received_;
    QString shownAtFinish_;
    QTimer timer_;
};

// Gives a text box that shows outside text the system's fixed-pitch font.
void UseFixedPitchFont(QPlainTextEdit* box);


// Pure red behind a running query's button, or the desktop's button colour again when idle.
void SetRunningColour(QAbstractButton* button, bool running);

// Appends text at the end of a reply box without moving what the user scrolled to.
void AppendReplyText(QPlainTextEdit* box, const QString& text);

// The status text of a reply that went past the limit and was cut.
QString ReplyCutText();

// What a query page does at each turn of its exchange: once connected (it asks its question),
// and at the end: the peer closed, the exchange failed (with its reason), or Stop ended the wait.
struct ExchangeSteps {
    std::function<QCoro::Task<>()> connected;
    std::function<QCoro::Task<>()> closed;
    std::function<QCoro::Task<>(QString)> failed;
    std::function<QCoro::Task<>()> stopped;
};

// Follows an exchange that is connecting to its end, running each step as it comes.
QCoro::Task<> FollowExchange(QueryExchange& exchange, const StopSignal* stop, ExchangeSteps steps);

}  // namespace uvv

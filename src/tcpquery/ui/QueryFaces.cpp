#include "tcpquery/ui/QueryFaces.h"

#include "tcpquery/core/QueryExchange.h"
#include "tcpquery/core/QueryTexts.h"

#include "shell/ui/ResultTable.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace uvv {

void SetRunningColour(QAbstractButton* button, bool running) {
    if (running) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, QColor(255, 0, 0));
        button->setPalette(palette);
    } else {
        button->setPalette(QPalette());  // an empty palette inherits the desktop's again
    }
}

void AppendReplyText(QPlainTextEdit* box, const QString& text) {
    if (text.isEmpty()) return;
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void UseFixedPitchFont(QPlainTextEdit* box) {
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

ReplyView::ReplyView(QPlainTextEdit* box) : box_(box) {
    UseFixedPitchFont(box);
    timer_.setSingleShot(true);
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, box, [this] { flush(); });
}

void ReplyView::start() {
    timer_.stop();
    pending_.clear();
    received_.clear();
    shownAtFinish_.clear();
    text_ = ReplyText();
    box_->clear();
}

void ReplyView::append(const QByteArray& piece) {
    const QString text = text_.append(piece);
    received_ += text;
    pending_ += text;
    if (!timer_.isActive()) timer_.start();
}

void ReplyView::finish() {
    timer_.stop();
    const QString rest = text_.finish();
    received_ += rest;
    pending_ += rest;
    flush();
    shownAtFinish_ = box_->toPlainText();
}

QString ReplyView::reportText() const {
    if (!received_.isEmpty() && box_->toPlainText() == shownAtFinish_) return received_;
    return ShownText(box_);
}

void ReplyView::flush() {
    AppendReplyText(box_, ShownReplyText(pending_));
    pending_.clear();
}

QString ReplyCutText() {
    return QStringLiteral("Complete. The Reply Was Cut After %1 KB.").arg(kMaxReplyBytes / 1024);
}

QCoro::Task<> FollowExchange(QueryExchange& exchange, const StopSignal* stop, ExchangeSteps steps) {
    bool connected = false;
    for (;;) {
        const ExchangeState state = exchange.state();
        if (state == ExchangeState::Connected && !connected) {
            connected = true;
            co_await steps.connected();
            continue;
        }
        if (state == ExchangeState::Closed) {
            co_await steps.closed();
            co_return;
        }
        if (state == ExchangeState::Failed) {
            co_await steps.failed(exchange.failureText());
            co_return;
        }
        const WaitEnd end = co_await exchange.nextEvent(stop, std::chrono::milliseconds(-1));
        if (end == WaitEnd::Stopped) {
            co_await steps.stopped();
            co_return;
        }
    }
}

}  // namespace uvv

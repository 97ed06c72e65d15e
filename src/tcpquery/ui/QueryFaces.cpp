#include "tcpquery/ui/QueryFaces.h"

#include "tcpquery/core/QueryTexts.h"

#include <QAbstractButton>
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

ReplyView::ReplyView(QPlainTextEdit* box) : box_(box) {
    timer_.setSingleShot(true);
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, box, [this] { flush(); });
}

void ReplyView::start() {
    timer_.stop();
    pending_.clear();
    text_ = ReplyText();
    box_->clear();
}

void ReplyView::append(const QByteArray& piece) {
    pending_ += text_.append(piece);
    if (!timer_.isActive()) timer_.start();
}

void ReplyView::finish() {
    timer_.stop();
    pending_ += text_.finish();
    flush();
}

void ReplyView::flush() {
    AppendReplyText(box_, pending_);
    pending_.clear();
}

QString ReplyCutText() {
    return QStringLiteral("Complete. The Reply Was Cut After %1 KB.").arg(kMaxReplyBytes / 1024);
}

}  // namespace uvv

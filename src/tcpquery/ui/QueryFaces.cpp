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

QString ReplyCutText() {
    return QStringLiteral("Complete. The Reply Was Cut After %1 KB.").arg(kMaxReplyBytes / 1024);
}

}  // namespace uvv

#pragma once

#include <QString>

class QAbstractButton;
class QPlainTextEdit;

namespace uvv {

class ReplyText;

// Pure red behind a running query's button, or the desktop's button colour again when idle.
void SetRunningColour(QAbstractButton* button, bool running);

// Appends text at the end of a reply box without moving what the user scrolled to.
void AppendReplyText(QPlainTextEdit* box, const QString& text);

// The status text of a reply that went past the limit and was cut.
QString ReplyCutText();

}  // namespace uvv

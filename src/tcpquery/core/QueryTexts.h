#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace uvv {

// The most of one reply a query keeps; the rest is dropped and the connection closed.
inline constexpr qsizetype kMaxReplyBytes = 1024 * 1024;

// The characters after the first occurrence of `ch` in `text`, or the empty text when it does
// not occur.
QString TextAfter(const QString& text, QChar ch);

// The host of a time server entry: the text after ")" when there is one (entries are a place
// name in brackets, a blank and the host), else the whole text; blanks around it removed.
QString TimeServerHost(const QString& entry);

// Every LF that does not directly follow a CR becomes CR LF; LFs after a CR stay as they are.
QString ConvertLineFeeds(const QString& text);

// Turns the bytes of a reply, as they arrive in pieces, into its text as received: UTF-8 (a
// character split between pieces is joined; bytes that are not UTF-8 show as U+FFFD) with line
// ends made CR LF across piece boundaries. Control characters stay as they came: what is shown
// goes through ShownReplyText, what a report keeps does not. However the reply is cut into
// pieces, the text is the same. A CR at the end of a piece is held back until the next piece
// shows whether an LF follows it.
class ReplyText {
public:
    // `oneLine`: each line end becomes the return symbol U+21B5 and a tab a blank, so that the
    // text stays on one line (a table cell, one line of a report).
    explicit ReplyText(bool oneLine = false) : oneLine_(oneLine) {}

    // The text of the next piece.
    QString append(const QByteArray& piece);
    // The text still held back at the end of the reply.
    QString finish();

private:
    QString decode(const QByteArray& piece);
    QString convert(const QString& text);

    QByteArray carry_;  // the start of a UTF-8 sequence that the next piece completes
    bool heldCr_ = false;
    bool oneLine_ = false;
};

// Received text as it is shown: every control character but tab, CR and LF made visible (C0,
// DEL, C1, bidirectional overrides and isolates), so that a NUL never ends the text and no
// character turns the rest of a line around.
QString ShownReplyText(const QString& received);

// The whole received text of bytes that came in one piece (ReplyText), on one line or not.
QString ReceivedTextOf(const QByteArray& reply, bool oneLine = false);

// The shown text of a reply received in one piece.
QString ReplyTextOf(const QByteArray& reply);

// The shown text of bytes on one line: each line end (CR LF, LF or CR) as the return symbol
// U+21B5, a tab as a blank, every other control character visible.
QString OneLineTextOf(const QByteArray& bytes);

}  // namespace uvv

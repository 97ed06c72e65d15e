#include "tcpquery/core/QueryTexts.h"

namespace uvv {

QString TextAfter(const QString& text, QChar ch) {
    const qsizetype at = text.indexOf(ch);
    return at < 0 ? QString() : text.mid(at + 1);
}

QString TimeServerHost(const QString& entry) {
    if (entry.contains(QLatin1Char(')'))) return TextAfter(entry, QLatin1Char(')')).trimmed();
    return entry.trimmed();
}

QString ConvertLineFeeds(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += c;
    }
    return out;
}

QString ReplyText::convert(QString text) {
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (heldCr_) {
            heldCr_ = false;
            out += QLatin1Char('\r');
            if (u == u'\n') {
                out += QLatin1Char('\n');
                continue;
            }
        }
        if (u == u'\r') {
            heldCr_ = true;
        } else if (u == u'\n') {
            out += QLatin1String("\r\n");
        } else if (u < 0x20 && u != u'\t') {
            out += QChar(char16_t(0x2400 + u));  // the symbol of the control character
        } else if (u == 0x7F) {
            out += QChar(char16_t(0x2421));
        } else {
            out += c;
        }
    }
    return out;
}

QString ReplyText::append(const QByteArray& piece) { return convert(decoder_.decode(piece)); }

QString ReplyText::finish() {
    QString rest = convert(decoder_.decode(QByteArray()));
    if (heldCr_) {
        heldCr_ = false;
        rest += QLatin1Char('\r');
    }
    return rest;
}

QString ReplyTextOf(const QByteArray& reply) {
    ReplyText text;
    QString whole = text.append(reply);
    return whole + text.finish();
}

}  // namespace uvv

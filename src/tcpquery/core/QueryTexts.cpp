#include "tcpquery/core/QueryTexts.h"

#include "shell/core/VisibleText.h"

#include <cstdint>
#include <utility>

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

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kReturnSymbol = 0x21B5;  // a line end in one-line text

// The bytes a UTF-8 sequence with this lead byte takes, or 0 when the byte cannot lead one.
int sequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The allowed range of the byte after the lead byte (no overlong forms, surrogates or values
// above U+10FFFF).
std::pair<std::uint8_t, std::uint8_t> secondByteRange(std::uint8_t lead) {
    switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
    }
}

}  // namespace

// UTF-8 decoding of its own, byte by byte: each byte that does not belong to a valid sequence
// becomes U+FFFD, so that where the pieces were cut never changes the text.
QString ReplyText::decode(const QByteArray& piece) {
    const QByteArray bytes = carry_ + piece;
    carry_.clear();
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            out += QChar(char16_t(lead));
            ++i;
            continue;
        }
        const int length = sequenceLength(lead);
        bool valid = length > 0;
        bool incomplete = false;
        for (int k = 1; valid && k < length; ++k) {
            if (i + k >= n) {
                incomplete = true;
                break;
            }
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            const auto [low, high] = k == 1 ? secondByteRange(lead) : std::pair<std::uint8_t, std::uint8_t>{0x80, 0xBF};
            valid = next >= low && next <= high;
        }
        if (valid && incomplete) {
            carry_ = bytes.mid(i);
            break;
        }
        if (!valid) {
            out += QChar(kReplacement);
            ++i;
            continue;
        }
        char32_t code = lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<std::uint8_t>(bytes[i + k]) & 0x3F);
        out += QString::fromUcs4(&code, 1);
        i += length;
    }
    return out;
}

QString ReplyText::convert(const QString& text) {
    // On one line a line end shows as the return symbol and a tab as a blank.
    const QString lineEnd = oneLine_ ? QString(QChar(kReturnSymbol)) : QStringLiteral("\r\n");
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (heldCr_) {
            heldCr_ = false;
            if (u == u'\n') {
                out += lineEnd;
                continue;
            }
            out += oneLine_ ? lineEnd : QStringLiteral("\r");
        }
        if (u == u'\r') {
            heldCr_ = true;
        } else if (u == u'\n') {
            out += lineEnd;
        } else if (u == u'\t') {
            out += oneLine_ ? QLatin1Char(' ') : QLatin1Char('\t');
        } else {
            out += c;
        }
    }
    return out;
}

QString ReplyText::append(const QByteArray& piece) { return convert(decode(piece)); }

QString ReplyText::finish() {
    // A sequence the reply never completed: each of its bytes is not UTF-8.
    QString rest = convert(QString(carry_.size(), QChar(kReplacement)));
    carry_.clear();
    if (heldCr_) {
        heldCr_ = false;
        rest += oneLine_ ? QChar(kReturnSymbol) : QLatin1Char('\r');
    }
    return rest;
}

QString ShownReplyText(const QString& received) {
    return ShowControls(received, u"\t\r\n");
}

QString ReceivedTextOf(const QByteArray& reply, bool oneLine) {
    ReplyText text(oneLine);
    QString whole = text.append(reply);
    return whole + text.finish();
}

QString ReplyTextOf(const QByteArray& reply) { return ShownReplyText(ReceivedTextOf(reply)); }

QString OneLineTextOf(const QByteArray& bytes) { return ShownReplyText(ReceivedTextOf(bytes, true)); }

}  // namespace uvv

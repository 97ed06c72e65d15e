#include "shell/core/VisibleText.h"

namespace uvv {

bool IsHiddenControl(char16_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString VisibleControl(char16_t c) {
    if (c < 0x20) return QString(QChar(char16_t(0x2400 + c)));
    if (c == 0x7F) return QString(QChar(char16_t(0x2421)));
    if (IsHiddenControl(c))
        return QStringLiteral("[U+") + QStringLiteral("%1").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper() +
               QLatin1Char(']');
    return QString(QChar(c));
}

QString ShowControls(const QString& text, QStringView keep) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (IsHiddenControl(c) && !keep.contains(ch))
            out += VisibleControl(c);
        else
            out += ch;
    }
    return out;
}

}  // namespace uvv

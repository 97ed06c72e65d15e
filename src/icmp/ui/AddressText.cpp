#include "icmp/ui/AddressText.h"

#include <QStringList>

namespace uvv {

namespace {

// A whole decimal number from 0 to 255, optionally signed, with blanks around it allowed.
bool isAddressPart(const QString& part) {
    const QString text = part.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (i == text.size()) return false;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < u'0' || text[j] > u'9') return false;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Very long digit strings overflow the conversion; they are far above 255 anyway.
    if (!ok) return false;
    return value >= 0 && value <= 255;
}

}  // namespace

bool IsValidIP(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return false;
    int valid = 0;
    for (const QString& part : parts)
        if (isAddressPart(part)) ++valid;
    return valid == 4;
}

QString TextBeforeLast(const QString& text, QChar delimiter) {
    const qsizetype at = text.lastIndexOf(delimiter);
    return at < 0 ? QString() : text.left(at);
}

QString TextAfterLast(const QString& text, QChar delimiter) {
    const qsizetype at = text.lastIndexOf(delimiter);
    return at < 0 ? QString() : text.mid(at + 1);
}

}  // namespace uvv

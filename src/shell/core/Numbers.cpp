#include "Numbers.h"

#include <cmath>
#include <limits>

namespace uvv {

double leadingNumber(const QString& text) {
    const QString t = text;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t[i] == u' ' || t[i] == u'\t')) ++i;
    const qsizetype start = i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    qsizetype end = i;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-')) ++j;
        qsizetype expDigits = 0;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) ++j, ++expDigits;
        if (expDigits > 0) end = j;
    }
    bool ok = false;
    const double v = t.mid(start, end - start).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return 0.0;
    return v;
}

std::int64_t roundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double lim = 9.0e18;
    if (value > lim) return std::numeric_limits<std::int64_t>::max();
    if (value < -lim) return std::numeric_limits<std::int64_t>::min();
    const double r = std::nearbyint(value);  // the default rounding mode is to nearest, ties even
    return static_cast<std::int64_t>(r);
}

}  // namespace uvv

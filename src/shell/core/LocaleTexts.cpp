#include "LocaleTexts.h"

namespace uvv {

QString ShortDateText(QDate date, const QLocale& locale) {
    return locale.toString(date, QLocale::ShortFormat).trimmed();
}

QString TimeWithSecondsFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s'))) {
        const qsizetype minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QLatin1String(":ss"));
        else
            format = locale.timeFormat(QLocale::LongFormat);
    }
    return format;
}

QString TimeWithSecondsText(QTime time, const QLocale& locale) {
    return locale.toString(time, TimeWithSecondsFormat(locale)).trimmed();
}

}  // namespace uvv

#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace uvv {

// The locale's short date form ("13/12/2026", "12/13/26").
QString ShortDateText(QDate date, const QLocale& locale = QLocale());

// The locale's short time form with its seconds ("14:05:09", "2:05:09 PM"): where the short form
// has no seconds, they follow the minutes.
QString TimeWithSecondsText(QTime time, const QLocale& locale = QLocale());

// An offset from UTC as ISO 8601 writes it: "+01:00", "-05:30", "+00:00".
QString UtcOffsetText(int offsetSeconds);

// The format TimeWithSecondsText writes with.
QString TimeWithSecondsFormat(const QLocale& locale = QLocale());

}  // namespace uvv

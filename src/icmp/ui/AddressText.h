#pragma once

#include <QChar>
#include <QString>

namespace uvv {

// True when the text is four "."-separated numbers, each from 0 to 255 (blanks around a number
// do not matter; an empty part or one that is not a number makes the text invalid).
bool IsValidIP(const QString& text);

// The text before the last occurrence of `delimiter`, or empty text when it does not occur.
QString TextBeforeLast(const QString& text, QChar delimiter);

// The text after the last occurrence of `delimiter`, or empty text when it does not occur.
QString TextAfterLast(const QString& text, QChar delimiter);

}  // namespace uvv

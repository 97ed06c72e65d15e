#pragma once

#include <QString>

#include <cstdint>

namespace uvv {

// The leading numeric part of a text as a number typed into a text box is read: leading blanks,
// an optional sign, digits with at most one decimal point, an optional exponent. A text without
// one reads as 0.
double leadingNumber(const QString& text);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t roundHalfEven(double value);

}  // namespace uvv

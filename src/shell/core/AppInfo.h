#pragma once

#include <QString>

namespace uvv {

inline const QString kAppTitle = QStringLiteral("DOD Uvazeza Vuvor");
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 6;
// The product home page, opened by a double-click on the product picture.
inline const QString kHomePage = QStringLiteral("https://uvazeza-vuvor.example.org/");

// "DOD Uvazeza Vuvor (V4.0.006)".
QString windowCaption();

}  // namespace uvv

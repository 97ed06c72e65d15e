#include "AppInfo.h"

namespace uvv {

QString windowCaption() {
    return QStringLiteral("%1 (V%2.%3.%4)")
        .arg(kAppTitle)
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRevision, 3, 10, QLatin1Char('0'));
}

}  // namespace uvv

#include "Activity.h"

#include "Shell.h"

namespace uvv {

bool IsHostMissing(Shell& shell, const QString& host) {
    if (!host.trimmed().isEmpty()) return false;
    shell.SetStatusText(QStringLiteral("Must Specify A Hostname or IP Address!"));
    return true;
}

std::int16_t ResponseTimeIcon(std::int32_t ms) {
    if (ms <= 10) return 1;
    if (ms >= 151) return 16;
    return static_cast<std::int16_t>((ms + 9) / 10);
}

}  // namespace uvv

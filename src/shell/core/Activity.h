#pragma once

#include <QString>

#include <cstdint>

namespace uvv {

class Shell;

// True when the host text is blank; then "Must Specify A Hostname or IP Address!" is on the
// status line. Otherwise the status line is left alone.
bool IsHostMissing(Shell& shell, const QString& host);

// Index 1 to 16 of the response-time icon for a round-trip time in milliseconds.
std::int16_t ResponseTimeIcon(std::int32_t ms);

}  // namespace uvv

#pragma once

#include <QIcon>

#include <cstdint>
#include <optional>

namespace uvv {

// The small icon of a ping or traceroute row: the response-time meter of the round trip
// (ResponseTimeIcon of its whole milliseconds), or the no-reply meter when nothing answered. Each
// icon is made once and shared by every row, so that a long run does not draw the same picture
// again for each row.
QIcon EchoRowIcon(std::optional<std::int64_t> roundTripMicroseconds);

}  // namespace uvv

#pragma once

#include <QString>

#include <cstdint>

namespace uvv {

// Status codes of an echo exchange.
inline constexpr std::int32_t kIcmpBadIpFormat = -1;
inline constexpr std::int32_t kIcmpSuccess = 0;
inline constexpr std::int32_t kIcmpBufferTooSmall = 11001;
inline constexpr std::int32_t kIcmpNetUnreachable = 11002;
inline constexpr std::int32_t kIcmpHostUnreachable = 11003;
inline constexpr std::int32_t kIcmpProtocolUnreachable = 11004;
inline constexpr std::int32_t kIcmpPortUnreachable = 11005;
inline constexpr std::int32_t kIcmpNoResources = 11006;
inline constexpr std::int32_t kIcmpBadOption = 11007;
inline constexpr std::int32_t kIcmpPacketTooBig = 11009;
inline constexpr std::int32_t kIcmpRequestTimedOut = 11010;
inline constexpr std::int32_t kIcmpBadRequest = 11011;
inline constexpr std::int32_t kIcmpBadRoute = 11012;
inline constexpr std::int32_t kIcmpTtlExpiredTransit = 11013;
inline constexpr std::int32_t kIcmpTtlExpiredReassembly = 11014;
inline constexpr std::int32_t kIcmpParameterProblem = 11015;
inline constexpr std::int32_t kIcmpSourceQuench = 11016;
inline constexpr std::int32_t kIcmpBadDestination = 11018;
inline constexpr std::int32_t kIcmpGeneralFailure = 11050;

// The lower-case text of a status code; "unknown  msg returned" for a code not in the table.
QString GetIcmpStatusText(std::int32_t status);

// The text in lower case, then its first character and every character after a blank in upper
// case ("unknown  msg returned" -> "Unknown  Msg Returned").
QString TitleCase(const QString& text);

}  // namespace uvv

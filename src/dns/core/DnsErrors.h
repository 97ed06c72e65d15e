#pragma once

#include <cstdint>

namespace uvv {

// Values of DnsResolver::LastError. They follow the socket error numbers the DNS page has texts
// for; a failure without a fitting socket number gets the nearest one.
namespace DnsError {
constexpr std::int32_t Success = 0;
// A stop (the window's close) ended the wait: the interrupted call's number.
constexpr std::int32_t Stopped = 10004;
// The name or the type and class codes cannot be put into a query (empty label, label over 63
// octets, name over 255 octets, code outside 0..65535).
constexpr std::int32_t InvalidArgument = 10022;
constexpr std::int32_t AddressNotAvailable = 10049;
constexpr std::int32_t NetworkDown = 10050;
constexpr std::int32_t NetworkUnreachable = 10051;
constexpr std::int32_t ConnectionAborted = 10053;
constexpr std::int32_t ConnectionReset = 10054;
constexpr std::int32_t TimedOut = 10060;
constexpr std::int32_t ConnectionRefused = 10061;
constexpr std::int32_t HostUnreachable = 10065;
// The server's reply cannot be decoded (malformed, cut short, or not a reply to the question).
constexpr std::int32_t MalformedReply = 11003;
}  // namespace DnsError

}  // namespace uvv

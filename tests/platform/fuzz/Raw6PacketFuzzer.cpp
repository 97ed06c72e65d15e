// Feeds outside bytes to the decoder of a raw ICMPv6 socket's message; what it accepts names the
// sender the socket gave.
#include "FuzzRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace uvv::fuzz;
    const auto outcome = uvv::DecodeRaw6Packet({data, size}, kSender6, kTarget6, kRequest, kPayload);
    checkOutcome(outcome);
    if (outcome && outcome->from != kSender6) std::abort();
    return 0;
}

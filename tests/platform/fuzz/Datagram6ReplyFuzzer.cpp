// Feeds outside bytes to the decoder of an ICMPv6 datagram socket's reply.
#include "FuzzRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace uvv::fuzz;
    const auto outcome = uvv::DecodeDatagram6Reply({data, size}, kTarget6, kRequest, kPayload);
    checkOutcome(outcome);
    if (outcome && outcome->from != kTarget6) std::abort();
    return 0;
}

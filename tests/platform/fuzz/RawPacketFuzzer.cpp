// Feeds outside bytes to the decoder of a raw socket's packet (IP header first); what it accepts
// names the sender of the IP header.
#include "FuzzRequest.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace uvv::fuzz;
    const auto outcome = uvv::DecodeRawPacket({data, size}, kTarget, kRequest, kPayload);
    checkOutcome(outcome);
    if (outcome) {
        std::uint32_t source = 0;
        std::memcpy(&source, data + 12, 4);
        if (outcome->from != source) std::abort();
    }
    return 0;
}

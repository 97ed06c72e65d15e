// Feeds outside bytes to the decoder of an ICMPv6 datagram socket's error-queue message. The input
// is split: one byte with the length of the control message's data, that data, one byte saying
// whether the message names the original destination (low bit) followed by it in 16 bytes, then
// the quoted request.
#include "FuzzRequest.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace uvv::fuzz;
    std::span<const std::uint8_t> rest(data, size);
    if (rest.empty()) return 0;
    const std::size_t errorSize = std::min<std::size_t>(rest[0], rest.size() - 1);
    const std::span<const std::uint8_t> errorData = rest.subspan(1, errorSize);
    rest = rest.subspan(1 + errorSize);
    std::optional<uvv::Ipv6Bytes> original;
    if (rest.size() >= 17) {
        if (rest[0] & 1) {
            original.emplace();
            std::copy(rest.begin() + 1, rest.begin() + 17, original->begin());
        }
        rest = rest.subspan(17);
    }
    checkOutcome(uvv::DecodeQueued6Error(rest, errorData, original, kTarget6, kRequest));
    return 0;
}

// Feeds outside bytes to the decoder of a ping socket's error-queue message. The input is split:
// one byte with the length of the control message's data, that data, one byte saying whether the
// message names the original destination (low bit) followed by it in 4 bytes, then the quoted
// request.
#include "FuzzRequest.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace uvv::fuzz;
    std::span<const std::uint8_t> rest(data, size);
    if (rest.empty()) return 0;
    const std::size_t errorSize = std::min<std::size_t>(rest[0], rest.size() - 1);
    const std::span<const std::uint8_t> errorData = rest.subspan(1, errorSize);
    rest = rest.subspan(1 + errorSize);
    std::optional<std::uint32_t> original;
    if (rest.size() >= 5) {
        if (rest[0] & 1) {
            std::uint32_t address = 0;
            std::memcpy(&address, rest.data() + 1, 4);
            original = address;
        }
        rest = rest.subspan(5);
    }
    checkOutcome(uvv::DecodeQueuedError(rest, errorData, original, kTarget, kRequest));
    return 0;
}

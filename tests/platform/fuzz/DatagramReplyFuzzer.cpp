// Feeds outside bytes to the decoder of a ping socket's reply.
#include "FuzzRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace uvv::fuzz;
    checkOutcome(uvv::DecodeDatagramReply({data, size}, kTarget, kRequest, kPayload));
    return 0;
}

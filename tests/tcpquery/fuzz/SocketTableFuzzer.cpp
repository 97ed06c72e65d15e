// Feeds outside bytes to the reader of the system's socket table and checks that it gives
// ports 1 to 65535, ascending, each once.

#include "tcpquery/core/PortScan.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<int> ports = uvv::ListeningPorts(bytes);
    int last = 0;
    for (const int port : ports) {
        if (port <= last || port > uvv::kHighestPort) std::abort();
        last = port;
    }
    return 0;
}

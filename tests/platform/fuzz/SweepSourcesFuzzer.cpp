// Feeds arbitrary bytes to the readers of what a parallel IP scan finds on the machine: the host
// table, the IEEE registry's CSV form and a netlink neighbour dump. The first byte picks the reader.
#include "platform/HostsFile.h"
#include "platform/NeighbourTable.h"
#include "platform/OuiRegistry.h"

#include <QHostAddress>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArrayView text(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const uvv::HostsTable table = uvv::HostsTable::parse(text);
        if (table.size() > uvv::HostsTable::kMaxEntries) std::abort();
        (void)table.nameOf(QHostAddress(QStringLiteral("198.18.0.1")));
        break;
    }
    case 1: {
        uvv::OuiRegistry registry;
        const int added = registry.addCsv(text);
        if (added < 0 || registry.size() > added) std::abort();
        (void)registry.vendorOf(QByteArray::fromHex("aabbccddeeff"));
        break;
    }
    default: {
        const uvv::NeighbourMessages decoded = uvv::DecodeNeighbourMessages({data + 1, size - 1});
        for (const uvv::Neighbour& n : decoded.neighbours)
            if (n.address.isNull() || n.hardwareAddress.isEmpty()) std::abort();
        break;
    }
    }
    return 0;
}

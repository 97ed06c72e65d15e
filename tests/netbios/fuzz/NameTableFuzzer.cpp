// Feeds outside bytes to the node status reply decoder, straight from the fuzzer's buffer so that
// any read past the datagram is caught, and checks the decoded table against the bytes.

#include "netbios/core/NetBiosModule.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView datagram(data, static_cast<qsizetype>(size));
    const auto status = uvv::DecodeNodeStatus(datagram);
    if (!status) {
        if (uvv::NameTableText(datagram)) std::abort();
        return 0;
    }
    const std::size_t names = status->names.size();
    // Names and MAC bytes lie inside the datagram and inside the data length it claims.
    if (size < 57 + 18 * names + 6) std::abort();
    const std::size_t dataLength = (std::size_t(data[54]) << 8) | data[55];
    if (1 + 18 * names + 6 > dataLength || 56 + dataLength > size) std::abort();
    if (names != data[56]) std::abort();
    for (std::size_t i = 0; i < 6; ++i)
        if (status->mac[i] != data[57 + 18 * names + i]) std::abort();

    const QString text = uvv::NameTableText(*status);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Title, empty, columns, dashes, the names, empty, MAC, empty, and the piece after the last
    // line end.
    if (std::size_t(lines.size()) != 4 + names + 4) std::abort();
    for (std::size_t i = 0; i < names; ++i) {
        const QString& line = lines[qsizetype(4 + i)];
        if (line.size() < 15 + 6 + 12 || line[15] != u'<' || line[18] != u'>') std::abort();
        for (qsizetype j = 0; j < 15; ++j)
            if (line[j].unicode() < 32) std::abort();
    }
    if (!lines[qsizetype(4 + names + 1)].startsWith(QStringLiteral("MAC Address = "))) std::abort();
    return 0;
}

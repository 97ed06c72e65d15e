#pragma once

// Node status replies as a NetBIOS name server sends them, for byte fixtures and responders.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace uvv::test {

struct ReplyName {
    QByteArray name;  // padded with spaces to 15 bytes
    std::uint8_t suffix = 0;
    std::uint16_t flags = 0x0400;
};

// A node status response (RFC 1002, 4.2.18) with the given names, MAC address and transaction
// identifier, 46 bytes of statistics and a data length that matches.
inline QByteArray NodeStatusReply(const std::vector<ReplyName>& names,
                                  std::array<std::uint8_t, 6> mac = {0x00, 0x0A, 0x0F, 0x10, 0xFF, 0x01},
                                  std::uint16_t id = 0x3039) {
    QByteArray bytes;
    auto put16 = [&bytes](std::uint16_t v) {
        bytes.append(char(v >> 8));
        bytes.append(char(v & 0xFF));
    };
    put16(id);
    put16(0x8400);  // response, authoritative
    put16(0);
    put16(1);
    put16(0);
    put16(0);
    bytes.append(char(0x20));
    bytes.append("CKAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    bytes.append(char(0));
    put16(0x0021);
    put16(1);
    bytes.append(QByteArray(4, '\0'));  // time to live
    const int dataLength = 1 + 18 * int(names.size()) + 46;
    put16(std::uint16_t(dataLength));
    bytes.append(char(names.size()));
    for (const ReplyName& n : names) {
        bytes.append(n.name.leftJustified(15, ' ', true));
        bytes.append(char(n.suffix));
        put16(n.flags);
    }
    QByteArray statistics(46, '\0');
    for (int i = 0; i < 6; ++i) statistics[i] = char(mac[std::size_t(i)]);
    bytes.append(statistics);
    return bytes;
}

}  // namespace uvv::test

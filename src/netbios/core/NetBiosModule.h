#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace uvv {

// The NetBIOS name service port, where node status requests go and replies come from.
inline constexpr quint16 kNetBiosNamePort = 137;
// The transaction identifier of every node status request.
inline constexpr quint16 kNodeStatusTransactionId = 0x3039;

// The 50-byte node status request for the wildcard name "*" (RFC 1002, 4.2.17).
QByteArray NodeStatusRequest();

// One entry of a node status reply's name table.
struct NetBiosName {
    std::array<std::uint8_t, 15> name{};  // space-padded
    std::uint8_t suffix = 0;              // the name type
    std::uint16_t flags = 0;              // name flags, high byte first on the wire
};

// A decoded node status reply: the name table in reply order and the adapter's MAC address.
struct NodeStatus {
    std::vector<NetBiosName> names;
    std::array<std::uint8_t, 6> mac{};
};

// Decodes a node status reply with an uncompressed answer name (the 50 bytes of header, name,
// type and class are skipped). Nothing when the datagram is shorter than its own layout asks:
// the fixed part, a data length that runs past the datagram, or a name count whose 18-byte entries
// and the six MAC bytes do not fit in the data. Reads only bytes it has checked are there.
std::optional<NodeStatus> DecodeNodeStatus(QByteArrayView datagram);

// The name table as shown: a title, the column line, a dashed line, one line per name (bytes
// below 32 as "."), an empty line and the MAC address line; lines end in CR LF.
QString NameTableText(const NodeStatus& status);

// The text of a reply datagram, or nothing when it cannot be decoded.
std::optional<QString> NameTableText(QByteArrayView datagram);

// True when a datagram answers the node status request sent to `queried`: it comes from that
// address, from the name service port (`servicePort`), and carries the request's transaction
// identifier.
bool IsNodeStatusReply(const QHostAddress& queried, const QHostAddress& sender, quint16 senderPort,
                       QByteArrayView datagram, quint16 servicePort = kNetBiosNamePort);

}  // namespace uvv

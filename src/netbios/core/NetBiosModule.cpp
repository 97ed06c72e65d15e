#include "netbios/core/NetBiosModule.h"

#include "netbios/core/MACAddress.h"

namespace uvv {
namespace {

// Offsets of the reply as read.
constexpr qsizetype kAnswerStart = 50;                // header, answer name, type and class
constexpr qsizetype kDataLength = kAnswerStart + 4;   // after the time to live
constexpr qsizetype kNameCount = kDataLength + 2;     // first byte of the data
constexpr qsizetype kFirstName = kNameCount + 1;
constexpr qsizetype kNameEntry = 18;
constexpr qsizetype kMacLength = 6;

std::uint16_t bigEndian16(QByteArrayView bytes, qsizetype at) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes[at]) << 8) |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

}  // namespace

QByteArray NodeStatusRequest() {
    QByteArray request;
    request.reserve(50);
    auto put16 = [&request](std::uint16_t value) {
        request.append(static_cast<char>(value >> 8));
        request.append(static_cast<char>(value & 0xFF));
    };
    put16(kNodeStatusTransactionId);
    put16(0x0010);  // flags word
    put16(1);       // one question
    put16(0);
    put16(0);
    put16(0);
    // "*" and 15 zero bytes, each byte as two letters 'A' + nibble (RFC 1001, 14.1).
    request.append(char(0x20));
    request.append("CK");
    request.append(QByteArray(30, 'A'));
    request.append(char(0));
    put16(0x0021);  // node status
    put16(1);       // Internet class
    return request;
}

std::optional<NodeStatus> DecodeNodeStatus(QByteArrayView datagram) {
    const qsizetype size = datagram.size();
    if (size < kFirstName) return std::nullopt;
    const qsizetype dataLength = bigEndian16(datagram, kDataLength);
    if (dataLength > size - kNameCount) return std::nullopt;
    const qsizetype count = static_cast<std::uint8_t>(datagram[kNameCount]);
    // The count byte, the entries and the MAC bytes all lie in the data, and so in the datagram.
    if (1 + count * kNameEntry + kMacLength > dataLength) return std::nullopt;

    NodeStatus status;
    status.names.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = kFirstName + i * kNameEntry;
        NetBiosName entry;
        for (qsizetype j = 0; j < 15; ++j)
            entry.name[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(datagram[at + j]);
        entry.suffix = static_cast<std::uint8_t>(datagram[at + 15]);
        entry.flags = bigEndian16(datagram, at + 16);
        status.names.push_back(entry);
    }
    const qsizetype mac = kFirstName + count * kNameEntry;
    for (qsizetype j = 0; j < kMacLength; ++j)
        status.mac[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(datagram[mac + j]);
    return status;
}

QString NameTableText(const NodeStatus& status) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("         NetBIOS Machine Name Table") + crlf + crlf +
                   QStringLiteral(" Name                 Type        Status") + crlf +
                   QString(45, QLatin1Char('-')) + crlf;
    for (const NetBiosName& entry : status.names) {
        for (const std::uint8_t byte : entry.name)
            text += byte < 32 ? QLatin1Char('.') : QChar(QLatin1Char(static_cast<char>(byte)));
        text += QStringLiteral("<%1>  ").arg(entry.suffix, 2, 16, QLatin1Char('0')).toUpper();
        const unsigned high = entry.flags >> 8;
        text += (high & 0x80) ? QStringLiteral("GROUP       ") : QStringLiteral("UNIQUE      ");
        if (high & 0x10) text += QStringLiteral("DeRegistering");
        if (high & 0x08) text += QStringLiteral("Name Conflict");
        if (high & 0x04) text += QStringLiteral("Registered");
        if (high & 0x02) text += QStringLiteral("Permanent Name");
        text += crlf;
    }
    text += crlf + QStringLiteral("MAC Address = ") +
            MacAddressText(QByteArrayView(reinterpret_cast<const char*>(status.mac.data()), 6)) +
            crlf + crlf;
    return text;
}

std::optional<QString> NameTableText(QByteArrayView datagram) {
    const std::optional<NodeStatus> status = DecodeNodeStatus(datagram);
    if (!status) return std::nullopt;
    return NameTableText(*status);
}

bool IsNodeStatusReply(const QHostAddress& queried, const QHostAddress& sender, quint16 senderPort,
                       QByteArrayView datagram, quint16 servicePort) {
    if (queried.isNull() || !sender.isEqual(queried, QHostAddress::ConvertV4MappedToIPv4)) return false;
    if (senderPort != servicePort) return false;
    return datagram.size() >= 2 && bigEndian16(datagram, 0) == kNodeStatusTransactionId;
}

}  // namespace uvv

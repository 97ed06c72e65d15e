#include "DnsAddressTool.h"

#include "platform/NameResolver.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <optional>

namespace uvv {

namespace {

// The numeric reading inet_addr gives the text (octal, hex and shorter forms included), or
// nothing when the text is not an address.
std::optional<DnsAddress> numericAddress(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || bytes.contains('\0') || text.size() != bytes.size()) return {};
    for (QChar c : text)
        if (c.unicode() > 0x7F) return {};
    in_addr address{};
    if (::inet_aton(bytes.constData(), &address) == 0) return {};
    return address.s_addr;
}

}  // namespace

QString DnsAddressTool::AddressToText(DnsAddress address) {
    unsigned char b[4];
    std::memcpy(b, &address, 4);
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

DnsAddress DnsAddressTool::TextToAddress(const QString& text) {
    const std::optional<DnsAddress> address = numericAddress(text);
    // The all-ones value is inet_addr's failure value; here 0 means "no address".
    if (!address || *address == INADDR_NONE) return 0;
    return *address;
}

DnsAddress DnsAddressTool::ResolveServerAddress(const QString& text) const {
    // A numeric text is taken as it stands and never handed to the host resolver.
    if (numericAddress(text)) return TextToAddress(text);
    if (!resolver_ || text.trimmed().isEmpty()) return 0;
    const std::optional<QHostAddress> found = FirstIpv4(resolver_->addressesOf(text));
    if (!found) return 0;
    const DnsAddress address = htonl(found->toIPv4Address());
    return address == INADDR_NONE ? 0 : address;
}

QString DnsAddressTool::AddressToQueryName(DnsAddress address) {
    unsigned char b[4];
    std::memcpy(b, &address, 4);
    return QStringLiteral("%1.%2.%3.%4.in-addr.arpa").arg(b[3]).arg(b[2]).arg(b[1]).arg(b[0]);
}

}  // namespace uvv

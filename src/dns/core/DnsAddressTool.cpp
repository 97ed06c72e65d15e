#include "DnsAddressTool.h"

#include "platform/Addresses.h"
#include "platform/NameResolver.h"

#include <arpa/inet.h>

namespace uvv {

namespace {

// True for a text the C library reads as an IPv4 address (255.255.255.255, inet_addr's failure
// value, included) or that is an IPv6 literal: such a text is never a host name to look up.
bool numericText(const QString& text) {
    if (ParseAddress(text)) return true;
    const QByteArray bytes = text.toLatin1();
    in_addr address{};
    return !bytes.contains('\0') && text.size() == bytes.size() &&
           ::inet_aton(bytes.constData(), &address) != 0;
}

}  // namespace

QString DnsAddressTool::AddressToText(const DnsAddress& address) { return AddressText(address); }

DnsAddress DnsAddressTool::TextToAddress(const QString& text) {
    // A C string ends at its first NUL; a text holding one is not what was meant.
    for (QChar c : text)
        if (c.unicode() > 0x7F || c.unicode() == 0) return {};
    return ParseAddress(text).value_or(QHostAddress());
}

DnsAddress DnsAddressTool::ResolveServerAddress(const QString& text) const {
    // A numeric text is taken as it stands and never handed to the host resolver.
    if (numericText(text)) return TextToAddress(text);
    if (!resolver_ || text.trimmed().isEmpty()) return {};
    const QList<QHostAddress> found = resolver_->addressesOf(text);
    return found.isEmpty() ? QHostAddress() : found.first();
}

QString DnsAddressTool::AddressToQueryName(const DnsAddress& address) {
    return ReverseName(address);
}

}  // namespace uvv

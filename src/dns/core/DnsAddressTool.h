#pragma once

#include "DnsResolver.h"

#include <QString>

namespace uvv {

class NameResolver;

// Converts between addresses, their texts and query names; IPv4 and IPv6 alike.
class DnsAddressTool {
public:
    // `resolver` is used by ResolveServerAddress for server host names; may be nullptr.
    explicit DnsAddressTool(NameResolver* resolver = nullptr) : resolver_(resolver) {}

    // Dotted decimal for IPv4, RFC 5952 for IPv6 (a zone after "%"); empty for no address.
    static QString AddressToText(const DnsAddress& address);
    // The address an address text stands for (IPv4 read as inet_addr reads it, IPv6 bare,
    // bracketed or with a zone), or no address (a null one).
    static DnsAddress TextToAddress(const QString& text);
    // The address of a server given as an address text or a host name (its first address in
    // the system's order, either family); no address when it cannot be found. Blocks while a
    // host name is looked up.
    DnsAddress ResolveServerAddress(const QString& text) const;
    // The reverse name of an address: 10.1.2.3 gives 3.2.1.10.in-addr.arpa, an IPv6 address its
    // ip6.arpa nibble name.
    static QString AddressToQueryName(const DnsAddress& address);

private:
    NameResolver* resolver_;
};

}  // namespace uvv

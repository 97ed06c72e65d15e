#pragma once

#include "DnsResolver.h"

#include <QString>

namespace uvv {

class NameResolver;

// Converts between address values, dotted text and query names.
class DnsAddressTool {
public:
    // `resolver` is used by ResolveServerAddress for server host names; may be nullptr.
    explicit DnsAddressTool(NameResolver* resolver = nullptr) : resolver_(resolver) {}

    static QString AddressToText(DnsAddress address);
    // 0 when the text is not a dotted-decimal address.
    static DnsAddress TextToAddress(const QString& text);
    // The address of a server given as dotted text or host name; 0 when it cannot be found.
    // Blocks while a host name is looked up.
    DnsAddress ResolveServerAddress(const QString& text) const;
    // The in-addr.arpa name of an address: 10.1.2.3 gives 3.2.1.10.in-addr.arpa.
    static QString AddressToQueryName(DnsAddress address);

private:
    NameResolver* resolver_;
};

}  // namespace uvv

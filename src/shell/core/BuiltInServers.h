#pragma once

#include <QStringList>

namespace uvv {

// The whois servers offered when no whois list is stored: seven general and United States
// servers (the first is the general registry, also the default current server), then the national
// registries of AU, CA, CC, CH, CK, CL, DE, FR, IT, JP, MX, NU, PL, SE, SG, TW, UK and ZA.
const QStringList& BuiltInWhoisServers();

// The time servers (time protocol, TCP port 37) offered when no time list is stored, grouped by
// place, each written "(place) host".
const QStringList& BuiltInTimeServers();

}  // namespace uvv

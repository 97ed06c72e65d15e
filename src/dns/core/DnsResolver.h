#pragma once

#include "AnswerFacts.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace uvv {

class StopSignal;

// The address type of the DNS objects: IPv4 or IPv6, with the zone of a link-local address; a
// null address is no address.
using DnsAddress = QHostAddress;

// One decoded resource record. The type-specific fields are filled for their type only.
struct DnsRecord {
    QString Name;
    std::uint16_t Type = 0;
    std::uint16_t Class = 0;
    std::int32_t TTL = 0;
    QByteArray Data;  // raw RDATA bytes

    DnsAddress addr;  // A and AAAA
    QString server;   // NS, SOA
    QString CName;    // CNAME
    QString EMail;    // SOA, RP
    std::uint32_t Serial = 0, Refresh = 0, Retry = 0, Expire = 0, MinTtl = 0;  // SOA
    QString Pointer;                                                           // PTR
    QString Cpu, Os;                                                           // HINFO
    std::uint16_t Preference = 0;                                              // MX
    QString Exchange;                                                          // MX
    QString String;                                                            // TXT
    QString TxtDomain;                                                         // RP
    std::uint8_t Version = 0, Size = 0, HorzPre = 0, VertPre = 0;              // LOC
    std::int32_t Latitude = 0, Longitude = 0, Altitude = 0;                    // LOC, raw fields
};

// A section's records in message order, indexed 1 to Count().
class DnsRecordList {
public:
    int Count() const { return static_cast<int>(records_.size()); }
    // 1-based; nullptr outside 1..Count().
    const DnsRecord* Item(int index) const {
        if (index < 1 || index > Count()) return nullptr;
        return &records_[static_cast<std::size_t>(index - 1)];
    }
    void append(DnsRecord record) { records_.push_back(std::move(record)); }

private:
    std::vector<DnsRecord> records_;
};

struct DnsResponse {
    int Rcode = 0;
    DnsRecordList Answers;
    DnsRecordList Authority;
    DnsRecordList Additional;
    // How the answer came: header flags, EDNS, server, transport, time and size.
    AnswerFacts Facts;
};

// Asks one DNS server one question. Every query carries an EDNS(0) record (UDP payload 1232); a
// truncated UDP answer is asked again over TCP, and a server that answers FORMERR to EDNS is asked
// again without it. Query and SystemServers are virtual so that page tests can hand out canned
// responses.
//
// One object asks one question at a time; callers that ask many at once use one object each.
class DnsResolver {
public:
    // `resolverConfigPath` is the resolver configuration file SystemServers reads.
    explicit DnsResolver(QString resolverConfigPath = QStringLiteral("/etc/resolv.conf"));
    virtual ~DnsResolver();
    DnsResolver(DnsResolver&&) noexcept;
    DnsResolver& operator=(DnsResolver&&) noexcept;

    DnsAddress ServerAddress;
    std::uint16_t ServerPort = 53;
    int Timeout = 5000;  // milliseconds, for the whole query including retries
    std::int32_t LastError = 0;

    // Waits, with the window answering, at most Timeout. Sets LastError (0 on success; 10060 when
    // nothing answered in time; DnsError::Stopped when `stop` ended the wait; the other socket
    // codes where they fit, see DnsErrors.h) and gives the response, or nullptr when LastError is
    // not 0.
    virtual QCoro::Task<std::shared_ptr<const DnsResponse>> Query(QString name, int type, int cls,
                                                                  const StopSignal* stop = nullptr);

    // The name servers configured on this machine, in order: the "nameserver" lines of the
    // resolver configuration file, IPv4 and IPv6 (a link-local one with its zone). Empty when
    // the file cannot be read.
    virtual QList<DnsAddress> SystemServers();

private:
    QString resolverConfigPath_;
};

}  // namespace uvv

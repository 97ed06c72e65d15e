#pragma once

#include "IcmpService.h"
#include "RawIcmpSocket.h"

#include <QString>

#include <mutex>

namespace uvv {

// ICMP and ICMPv6 echo over Linux sockets. A datagram ("ping") socket (IPPROTO_ICMP,
// IPPROTO_ICMPV6) is used where net.ipv4.ping_group_range admits the process's group (the same
// setting governs both families); otherwise a raw socket, which needs CAP_NET_RAW, or the shared
// raw socket of the family that the program opened at start. Sockets belong to the network
// namespace of the thread that calls open(). The packets are decoded by IcmpPackets.h and
// Icmpv6Packets.h; IcmpEchoSocket hands each answer to the request it answers, so sends on one
// handle or on many may be in flight at once.
//
// What one send() leaves in the reply:
// - echo reply from anyone to this request: Status 0, Address of the replier, the round trip in
//   whole milliseconds (rounded down) and in microseconds, from the send to the kernel's arrival
//   stamp, DataSize = echoed payload bytes, ReplyTtl = the time-to-live (hop limit) it arrived
//   with;
// - time exceeded (11013, or 11014 in reassembly), destination unreachable (11002 net, 11003 host,
//   11004 protocol, 11005 port, 11009 fragmentation needed, 11012 source route failed, other codes
//   to the nearest of net or host; ICMPv6 alike), packet too big (11009), parameter problem
//   (11015; 11004 for an unknown next header), source quench (11016): Address of the reporting
//   node, its round-trip time and ReplyTtl, IcmpType and IcmpCode of its message, DataSize 0;
// - no answer within the time-out: 11010 with no Address and round trip zero;
// - a reply whose data does not fit the reply buffer (its size minus the 28-byte reply record
//   minus 8 bytes kept for an error message): 11001, address and time filled, DataSize 0;
// - a destination of the other family than the handle's: 11018, nothing sent;
// - payload above 65507 bytes (IPv4) or 65527 bytes (IPv6): 11009, nothing sent;
// - time-to-live 0: 11007 (bad option), nothing sent;
// - send errors: EMSGSIZE 11009, ENETUNREACH 11002, EHOSTUNREACH 11003, ENOBUFS/ENOMEM 11006,
//   EACCES 11018, anything else 11050.
// Replies that do not answer this very request (other identifier or sequence, a different
// payload, a short or damaged packet, an error quoting another packet) are left to the requests
// they answer, or dropped.
class LinuxIcmpService : public IcmpService {
public:
    enum class SocketKind { Automatic, Datagram, Raw };

    // With `sharedRaw`, handles that need a raw socket use the one of their family (opened while
    // the process still held the capability) instead of opening their own.
    explicit LinuxIcmpService(SocketKind kind = SocketKind::Automatic, RawIcmpSockets sharedRaw = {})
        : kind_(kind), sharedRaw_(std::move(sharedRaw)) {}

    std::unique_ptr<EchoHandle> open(Family family = QAbstractSocket::IPv4Protocol) override;
    QString unavailableReason() const override;

    // Kind of socket the latest successful open() made (Datagram or Raw), Automatic before any.
    SocketKind lastOpenedKind() const;

    // The notice shown when no ICMP socket can be opened: why (`refused`) and how an administrator
    // allows it, the sysctl first, then the capability for `program`.
    static QString unavailableNotice(const QString& refused, const QString& program);

    // Largest echo payload IPv4 and IPv6 (without jumbograms) can carry.
    static constexpr int kMaxPayload = 65507;
    static constexpr int kMaxPayload6 = 65527;
    static int maxPayload(Family family) {
        return family == QAbstractSocket::IPv6Protocol ? kMaxPayload6 : kMaxPayload;
    }
    // Bytes of the reply buffer that are not echoed data: the reply record and an error message.
    static constexpr int kReplyOverhead = kEchoReplyOverhead;

private:
    SocketKind kind_;
    RawIcmpSockets sharedRaw_;
    mutable std::mutex mutex_;
    QString reason_;
    SocketKind lastKind_ = SocketKind::Automatic;
};

}  // namespace uvv

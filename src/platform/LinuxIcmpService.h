#pragma once

#include "IcmpService.h"
#include "RawIcmpSocket.h"

#include <QString>

#include <mutex>

namespace uvv {

// ICMP echo over Linux sockets. An IPPROTO_ICMP datagram ("ping") socket is used where
// net.ipv4.ping_group_range admits the process's group; otherwise a raw ICMP socket, which needs
// CAP_NET_RAW, or the shared raw socket the program opened at start. Sockets belong to the network
// namespace of the thread that calls open(). The packets are decoded by IcmpPackets.h.
//
// What one send() leaves in the reply:
// - echo reply from anyone to this request: Status 0, Address of the replier, RoundTripTime in
//   whole milliseconds (monotonic clock, rounded down), DataSize = echoed payload bytes;
// - time exceeded (11013, or 11014 in reassembly), destination unreachable (11002 net, 11003 host,
//   11004 protocol, 11005 port, 11009 fragmentation needed, 11012 source route failed, other codes
//   to the nearest of net or host), parameter problem (11015), source quench (11016): Address of
//   the reporting node and the round-trip time, DataSize 0;
// - no answer within the time-out: 11010 with Address and RoundTripTime zero;
// - a reply whose data does not fit the reply buffer (its size minus the 28-byte reply record
//   minus 8 bytes kept for an error message): 11001, address and time filled, DataSize 0;
// - payload above 65507 bytes (the most one IPv4 echo carries): 11009, nothing sent;
// - time-to-live 0: 11007 (bad option), nothing sent;
// - send errors: EMSGSIZE 11009, ENETUNREACH 11002, EHOSTUNREACH 11003, ENOBUFS/ENOMEM 11006,
//   EACCES 11018, anything else 11050.
// Replies that do not answer this very request (other identifier or sequence, a different
// payload, a short or damaged packet, an error quoting another packet) are ignored.
class LinuxIcmpService : public IcmpService {
public:
    enum class SocketKind { Automatic, Datagram, Raw };

    // With `sharedRaw`, handles that need a raw socket use that socket (opened while the process
    // still held the capability) instead of opening their own.
    explicit LinuxIcmpService(SocketKind kind = SocketKind::Automatic,
                              std::shared_ptr<SharedRawIcmpSocket> sharedRaw = nullptr)
        : kind_(kind), sharedRaw_(std::move(sharedRaw)) {}

    std::unique_ptr<EchoHandle> open() override;
    QString unavailableReason() const override;

    // Kind of socket the latest successful open() made (Datagram or Raw), Automatic before any.
    SocketKind lastOpenedKind() const;

    // The notice shown when no ICMP socket can be opened: why (`refused`) and how an administrator
    // allows it, the sysctl first, then the capability for `program`.
    static QString unavailableNotice(const QString& refused, const QString& program);

    // Largest echo payload IPv4 can carry.
    static constexpr int kMaxPayload = 65507;
    // Bytes of the reply buffer that are not echoed data: the reply record and an error message.
    static constexpr int kReplyOverhead = 28 + 8;

private:
    SocketKind kind_;
    std::shared_ptr<SharedRawIcmpSocket> sharedRaw_;
    mutable std::mutex mutex_;
    QString reason_;
    SocketKind lastKind_ = SocketKind::Automatic;
};

}  // namespace uvv

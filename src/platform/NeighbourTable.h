#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <cstdint>
#include <span>
#include <vector>

namespace uvv {

// One entry of the kernel's neighbour table (ARP for IPv4, neighbour discovery for IPv6): an
// address on a local link and the link-layer address it answers from.
struct Neighbour {
    QHostAddress address;
    QByteArray hardwareAddress;
};

// What a part of a neighbour table dump held.
struct NeighbourMessages {
    std::vector<Neighbour> neighbours;
    bool done = false;   // the dump's end (NLMSG_DONE) or an error message was among them
    bool damaged = false;  // a message did not fit its length: the rest was not read
};

// Decodes netlink messages of a neighbour dump (RTM_NEWNEIGH answers to RTM_GETNEIGH): the
// entries of either family whose link-layer address the kernel has confirmed or keeps (every
// state but incomplete and failed), with the address and the link-layer address they carry.
// Other messages are skipped.
NeighbourMessages DecodeNeighbourMessages(std::span<const std::uint8_t> bytes);

// The neighbour table of the calling thread's network namespace, both families, read over a
// netlink socket with at most one second for each part of the dump and at most kMaxNeighbours
// entries; empty when it cannot be read.
std::vector<Neighbour> ReadNeighbourTable();

inline constexpr int kMaxNeighbours = 1 << 16;

}  // namespace uvv

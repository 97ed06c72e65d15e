#pragma once

#include <memory>

namespace uvv {

// A raw ICMP socket (IPv4) that lets through only the message types that can answer an echo
// request, or -1 with errno set. Needs CAP_NET_RAW in the effective set.
int OpenRawIcmpSocket();

// A raw ICMP socket opened once for the whole process, shared by every echo handle that needs a
// raw socket. Every handle reads it; one that reads another's answer drops it, so one echo is in
// flight on it at a time (one run at a time sends echoes).
class SharedRawIcmpSocket {
public:
    explicit SharedRawIcmpSocket(int fd) : fd_(fd) {}
    ~SharedRawIcmpSocket();
    SharedRawIcmpSocket(const SharedRawIcmpSocket&) = delete;
    SharedRawIcmpSocket& operator=(const SharedRawIcmpSocket&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

// For a program granted cap_net_raw as a permitted capability only (`setcap cap_net_raw+p`):
// raises it into the effective set, opens the raw ICMP socket and drops the capability from the
// effective, permitted and inheritable sets, so that it is never held again. Gives the socket, or
// nullptr when the process does not hold the capability or the socket cannot be opened (it is
// dropped all the same). Capabilities belong to a thread: call it before any thread starts.
// Ends the process when the capability cannot be dropped.
std::shared_ptr<SharedRawIcmpSocket> OpenRawIcmpSocketAndDropCapability();

}  // namespace uvv

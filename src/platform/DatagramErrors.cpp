#include "platform/DatagramErrors.h"

#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace uvv {

bool EnableDatagramErrors(qintptr socket) {
    const int on = 1;
    return ::setsockopt(static_cast<int>(socket), IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
}

std::vector<DatagramError> TakeDatagramErrors(qintptr socket) {
    std::vector<DatagramError> errors;
    // A bound on the loop: the queue is limited by the socket's buffer, this only guards
    // against a kernel that keeps answering.
    for (int taken = 0; taken < 256; ++taken) {
        char data[64];
        alignas(cmsghdr) char control[512];
        sockaddr_in destination{};
        iovec part{data, sizeof data};
        msghdr message{};
        message.msg_name = &destination;
        message.msg_namelen = sizeof destination;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(static_cast<int>(socket), &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
            // A record shorter than the error it should carry is not read.
            if (c->cmsg_len < CMSG_LEN(sizeof(sock_extended_err))) continue;
            sock_extended_err extended{};
            std::memcpy(&extended, CMSG_DATA(c), sizeof extended);
            DatagramError error;
            error.systemError = static_cast<int>(extended.ee_errno);
            if (message.msg_namelen >= sizeof destination && destination.sin_family == AF_INET) {
                std::memcpy(error.destination.data(), &destination.sin_addr, 4);
                error.port = ntohs(destination.sin_port);
            }
            errors.push_back(error);
        }
    }
    return errors;
}

}  // namespace uvv

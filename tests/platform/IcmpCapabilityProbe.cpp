// Run by the capability test as an ordinary user from a copy with file capabilities: opens the
// raw ICMP socket the way the program does at start, then reports the capability sets of every
// thread, whether the capability can be had again, and whether the socket answers an echo to
// loopback. One "key value" line each.
#include <QCoreApplication>
#include "platform/LinuxIcmpService.h"
#include "platform/RawIcmpSocket.h"

#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/capability.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The capability set `field` (CapEff, CapPrm, ...) of every thread of the process, or-ed.
unsigned long long capabilitySet(const char* field) {
    unsigned long long all = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(QByteArray(field) + ':'))
                all |= line.mid(int(qstrlen(field)) + 1).trimmed().toULongLong(nullptr, 16);
        }
    }
    return all;
}

void report(const char* key, const char* value) { std::printf("%s %s\n", key, value); }
void report(const char* key, unsigned long long value) { std::printf("%s %llx\n", key, value); }

}  // namespace

int main() {
    report("before-permitted", capabilitySet("CapPrm"));
    report("before-effective", capabilitySet("CapEff"));

    const uvv::RawIcmpSockets raw = uvv::OpenRawIcmpSocketsAndDropCapability();
    auto kindOf = [](const std::shared_ptr<uvv::IcmpEchoSocket>& socket, int family, int protocol,
                     const char* name) {
        int type = 0;
        int opened = 0;
        int domain = 0;
        socklen_t length = sizeof type;
        if (!socket) return "none";
        ::getsockopt(socket->fd(), SOL_SOCKET, SO_TYPE, &type, &length);
        length = sizeof opened;
        ::getsockopt(socket->fd(), SOL_SOCKET, SO_PROTOCOL, &opened, &length);
        length = sizeof domain;
        ::getsockopt(socket->fd(), SOL_SOCKET, SO_DOMAIN, &domain, &length);
        return type == SOCK_RAW && opened == protocol && domain == family ? name : "other";
    };
    report("socket", kindOf(raw.ipv4, AF_INET, IPPROTO_ICMP, "raw-icmp"));
    report("socket6", kindOf(raw.ipv6, AF_INET6, IPPROTO_ICMPV6, "raw-icmpv6"));

    report("after-effective", capabilitySet("CapEff"));
    report("after-permitted", capabilitySet("CapPrm"));
    report("after-inheritable", capabilitySet("CapInh"));
    report("after-ambient", capabilitySet("CapAmb"));

    // Neither a new raw socket nor raising the capability again may succeed now.
    const int again = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    report("raw-socket-again", again >= 0 ? "opened" : "refused");
    if (again >= 0) ::close(again);
    const int again6 = ::socket(AF_INET6, SOCK_RAW, IPPROTO_ICMPV6);
    report("raw6-socket-again", again6 >= 0 ? "opened" : "refused");
    if (again6 >= 0) ::close(again6);
    cap_t caps = cap_get_proc();
    const cap_value_t netRaw[] = {CAP_NET_RAW};
    cap_set_flag(caps, CAP_EFFECTIVE, 1, netRaw, CAP_SET);
    report("raise-again", cap_set_proc(caps) == 0 ? "raised" : "refused");
    cap_free(caps);

    // The sockets still serve echoes: one to each loopback address through a raw-only service,
    // waited for in an event loop as the window waits.
    int argc = 1;
    char name[] = "icmp_capability_probe";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    uvv::LinuxIcmpService service(uvv::LinuxIcmpService::SocketKind::Raw, raw);
    const struct {
        const char* key;
        const std::shared_ptr<uvv::IcmpEchoSocket>& socket;
        QHostAddress loopback;
    } echoes[] = {{"echo", raw.ipv4, QHostAddress(QHostAddress::LocalHost)},
                  {"echo6", raw.ipv6, QHostAddress(QHostAddress::LocalHostIPv6)}};
    for (const auto& e : echoes) {
        if (!e.socket) continue;
        std::unique_ptr<uvv::EchoHandle> handle = service.open(e.loopback.protocol());
        uvv::EchoReply reply;
        reply.Status = -12345;
        uvv::EchoRequestOptions options;
        options.Ttl = 64;
        if (handle)
            reply = *QCoro::waitFor(
                handle->send(e.loopback, QByteArrayLiteral("PROBE"), options, 405, 2000, nullptr));
        std::printf("%s %d %d\n", e.key, int(reply.Status), int(reply.DataSize));
    }
    return 0;
}

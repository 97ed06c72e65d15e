#pragma once

// The system resolver as a program started with `ip netns exec` sees it: each call runs on a
// thread inside the namespace, with a mount namespace of its own in which the namespace's
// resolv.conf (and, when given, its hosts file) cover the machine's.

#include "support/NetNamespace.h"
#include "platform/LinuxNameResolver.h"

#include <QString>

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace uvv::test {

class NamespaceNameResolver : public NameResolver {
public:
    NamespaceNameResolver(const NetNamespace& ns, QString resolvConf, QString hostsFile = QString())
        : ns_(ns), resolvConf_(std::move(resolvConf)), hostsFile_(std::move(hostsFile)) {}

    QList<QHostAddress> addressesOf(const QString& host) override {
        return inNamespaceView([&] { return inner_.addressesOf(host); });
    }
    std::optional<QString> nameOf(const QHostAddress& address) override {
        return inNamespaceView([&] { return inner_.nameOf(address); });
    }

private:
    static void cover(const QString& file, const char* target) {
        const QByteArray from = file.toLocal8Bit();
        if (::mount(from.constData(), target, nullptr, MS_BIND, nullptr) != 0)
            throw std::runtime_error(std::string("bind ") + target + ": " + std::strerror(errno));
    }

    template <class F>
    auto inNamespaceView(F work) -> decltype(work()) {
        return ns_.within([&] {
            if (::unshare(CLONE_NEWNS) != 0) throw std::runtime_error("unshare mount namespace");
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) != 0)
                throw std::runtime_error("make mounts private");
            cover(resolvConf_, "/etc/resolv.conf");
            if (!hostsFile_.isEmpty()) cover(hostsFile_, "/etc/hosts");
            return work();
        });
    }

    const NetNamespace& ns_;
    QString resolvConf_;
    QString hostsFile_;
    LinuxNameResolver inner_;
};

}  // namespace uvv::test

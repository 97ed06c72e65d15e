#include "NetNamespace.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#ifndef UVV_NFQ_DELAY_PATH
#error "UVV_NFQ_DELAY_PATH must name the nfq_delay helper"
#endif

namespace uvv::test {

namespace {

std::string namespacePath(const std::string& name) { return "/var/run/netns/" + name; }

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), n);
    const int status = ::pclose(pipe);
    result.status = (status >= 0 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    return result;
}

NetNamespace::NetNamespace(const std::string& role) : role_(role) {
    static std::atomic<int> counter{0};
    name_ = "uvv-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + role;
    const CommandResult added = runCommand("ip netns add " + name_);
    if (added.status != 0) throw std::runtime_error("ip netns add " + name_ + ": " + added.output);
    exec("ip link set lo up");
}

NetNamespace::~NetNamespace() { runCommand("ip netns del " + name_); }

CommandResult NetNamespace::run(const std::string& command) const {
    return runCommand("ip netns exec " + name_ + " sh -c \"" + command + "\"");
}

void NetNamespace::exec(const std::string& command) const {
    const CommandResult result = run(command);
    if (result.status != 0)
        throw std::runtime_error("in " + name_ + ": " + command + ": " + result.output);
}

void NetNamespace::sysctl(const std::string& key, const std::string& value) const {
    exec("sysctl -q -w " + key + "='" + value + "'");
}

void NetNamespace::enterOnThisThread() const {
    const int fd = ::open(namespacePath(name_).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(errnoText("open " + namespacePath(name_)));
    const int rc = ::setns(fd, CLONE_NEWNET);
    const int error = errno;
    ::close(fd);
    errno = error;
    if (rc != 0) throw std::runtime_error(errnoText("setns " + name_));
}

pid_t NetNamespace::spawn(const std::vector<std::string>& argv, const std::string& readyLine) const {
    if (argv.empty()) throw std::invalid_argument("spawn: no program");
    const int nsFd = ::open(namespacePath(name_).c_str(), O_RDONLY | O_CLOEXEC);
    if (nsFd < 0) throw std::runtime_error(errnoText("open " + namespacePath(name_)));
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(nsFd);
        throw std::runtime_error(errnoText("pipe"));
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        if (::setns(nsFd, CLONE_NEWNET) != 0) ::_exit(126);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(nsFd);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        throw std::runtime_error(errnoText("fork"));
    }

    // Wait for the ready line; the program then runs on with its output ignored.
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ready = false;
    while (!ready) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[256];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        seen.append(chunk, static_cast<std::size_t>(n));
        ready = seen.find(readyLine + "\n") != std::string::npos;
    }
    ::close(out[0]);
    if (!ready) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        throw std::runtime_error("in " + name_ + ": " + argv[0] + " did not become ready: " + seen);
    }
    return pid;
}

std::string NetTestBed::unavailableReason() {
    if (::geteuid() != 0) return "network namespaces need root";
    if (runCommand("ip -V").status != 0) return "the ip command (iproute2) is missing";
    if (::access(UVV_NFQ_DELAY_PATH, X_OK) != 0) return "the nfq_delay helper is not built";
    return {};
}

NetTestBed::~NetTestBed() {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        ::kill(*it, SIGTERM);
        ::waitpid(*it, nullptr, 0);
    }
    while (!namespaces_.empty()) namespaces_.pop_back();
}

NetNamespace& NetTestBed::addNamespace(const std::string& role) {
    namespaces_.push_back(std::make_unique<NetNamespace>(role));
    return *namespaces_.back();
}

void NetTestBed::link(NetNamespace& a, const std::string& aAddress, NetNamespace& b,
                      const std::string& bAddress) {
    const std::string aEnd = "to-" + b.role();
    const std::string bEnd = "to-" + a.role();
    const CommandResult made = runCommand("ip link add " + aEnd + " netns " + a.name() +
                                          " type veth peer name " + bEnd + " netns " + b.name());
    if (made.status != 0) throw std::runtime_error("veth " + a.name() + "/" + b.name() + ": " + made.output);
    a.exec("ip addr add " + aAddress + " dev " + aEnd + " && ip link set " + aEnd + " up");
    b.exec("ip addr add " + bAddress + " dev " + bEnd + " && ip link set " + bEnd + " up");
}

void NetTestBed::route(NetNamespace& ns, const std::string& destination, const std::string& gateway) {
    ns.exec("ip route add " + destination + " via " + gateway);
}

void NetTestBed::makeRouter(NetNamespace& ns) {
    ns.sysctl("net.ipv4.ip_forward", "1");
    ns.sysctl("net.ipv4.icmp_ratelimit", "0");
}

void NetTestBed::setPingGroupRange(NetNamespace& ns, const std::string& range) {
    ns.sysctl("net.ipv4.ping_group_range", range);
}

pid_t NetTestBed::delayForwarded(NetNamespace& router, const std::string& inInterface, int delayMs) {
    const int queue = nextQueue_++;
    const pid_t pid = spawn(router, {UVV_NFQ_DELAY_PATH, std::to_string(queue), std::to_string(delayMs)},
                            "ready");
    router.exec("iptables-legacy -A FORWARD -i " + inInterface + " -j NFQUEUE --queue-num " +
                std::to_string(queue));
    return pid;
}

pid_t NetTestBed::spawn(NetNamespace& ns, const std::vector<std::string>& argv,
                        const std::string& readyLine) {
    const pid_t pid = ns.spawn(argv, readyLine);
    processes_.push_back(pid);
    return pid;
}

void NetTestBed::stop(pid_t pid) {
    for (auto it = processes_.begin(); it != processes_.end(); ++it) {
        if (*it != pid) continue;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        processes_.erase(it);
        return;
    }
}

RoutedChain::RoutedChain(int delayMs)
    : client(bed.addNamespace("client")),
      r1(bed.addNamespace("r1")),
      r2(bed.addNamespace("r2")),
      target(bed.addNamespace("target")) {
    bed.link(client, "198.18.1.2/24", r1, "198.18.1.1/24");
    bed.link(r1, "198.18.2.1/24", r2, "198.18.2.2/24");
    bed.link(r2, "198.18.3.1/24", target, "198.18.3.2/24");
    bed.makeRouter(r1);
    bed.makeRouter(r2);
    bed.route(client, "default", kR1Near);
    bed.route(r1, "default", kR2Near);
    bed.route(r2, "198.18.1.0/24", "198.18.2.1");
    bed.route(target, "default", "198.18.3.1");
    r2.exec("ip route add blackhole 198.18.9.0/24");
    if (delayMs > 0) bed.delayForwarded(r1, "to-client", delayMs);
}

void ThreadNamespaceVisit::enter(const NetNamespace& ns) {
    leave();
    home_ = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    ns.enterOnThisThread();
}

void ThreadNamespaceVisit::leave() {
    if (home_ < 0) return;
    ::setns(home_, CLONE_NEWNET);
    ::close(home_);
    home_ = -1;
}

}  // namespace uvv::test

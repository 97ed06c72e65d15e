// The raw ICMP socket of a program granted cap_net_raw as a permitted capability only: a copy of
// a probe with that file capability, started as the unprivileged user 65534, opens the socket and
// afterwards holds no capability in any set of any thread. Needs root (to set file capabilities
// and change user); skipped otherwise.
#include <gtest/gtest.h>

#include <sys/capability.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

struct ProbeRun {
    int exitCode = -1;
    std::map<std::string, std::string> values;  // "key" -> rest of its line
};

// Runs `program` as user and group 65534 without supplementary groups and reads its report.
ProbeRun runAsNobody(const fs::path& program) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(126);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(out[0]);
    ProbeRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos) run.values[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return run;
}

class IcmpCapability : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to set file capabilities and change user";
        for (const char* candidate : {"/usr/sbin/setcap", "/sbin/setcap"})
            if (::access(candidate, X_OK) == 0) setcap_ = candidate;
        if (setcap_.empty()) GTEST_SKIP() << "setcap (package libcap2-bin) is not installed";
        if (CAP_IS_SUPPORTED(CAP_NET_RAW) == 0 || cap_get_bound(CAP_NET_RAW) != 1)
            GTEST_SKIP() << "cap_net_raw is not in this process's bounding set";
        char pattern[] = "/tmp/uvv-capability-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
        probe_ = dir_ / "probe";
        fs::copy_file(UVV_CAPABILITY_PROBE, probe_);
        ASSERT_EQ(::chmod(probe_.c_str(), 0755), 0);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    int grant(const char* capabilities) {
        return std::system((setcap_ + " " + capabilities + " " + probe_.string()).c_str());
    }

    std::string setcap_;
    fs::path dir_;
    fs::path probe_;
};

TEST_F(IcmpCapability, PermittedOnlyCapabilityOpensTheSocketAndIsGoneFromEverySetAfterwards) {
    if (grant("cap_net_raw+p") != 0) GTEST_SKIP() << "file capabilities cannot be set in /tmp";
    const ProbeRun run = runAsNobody(probe_);
    ASSERT_EQ(run.exitCode, 0);
    if (run.values.at("before-permitted") == "0")
        GTEST_SKIP() << "file capabilities are not honoured on /tmp";
    // Started with cap_net_raw (bit 13) permitted but not effective.
    EXPECT_EQ(run.values.at("before-permitted"), "2000");
    EXPECT_EQ(run.values.at("before-effective"), "0");
    EXPECT_EQ(run.values.at("socket"), "raw-icmp");
    EXPECT_EQ(run.values.at("socket6"), "raw-icmpv6");
    EXPECT_EQ(run.values.at("after-effective"), "0");
    EXPECT_EQ(run.values.at("after-permitted"), "0");
    EXPECT_EQ(run.values.at("after-inheritable"), "0");
    EXPECT_EQ(run.values.at("after-ambient"), "0");
    EXPECT_EQ(run.values.at("raw-socket-again"), "refused");
    EXPECT_EQ(run.values.at("raw6-socket-again"), "refused");
    EXPECT_EQ(run.values.at("raise-again"), "refused");
    EXPECT_EQ(run.values.at("echo"), "0 5");  // loopback answered the 5-byte echo
    EXPECT_EQ(run.values.at("echo6"), "0 5");
}

TEST_F(IcmpCapability, WithoutTheCapabilityNoRawSocketIsOpened) {
    const ProbeRun run = runAsNobody(probe_);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.values.at("before-permitted"), "0");
    EXPECT_EQ(run.values.at("socket"), "none");
    EXPECT_EQ(run.values.at("socket6"), "none");
    EXPECT_EQ(run.values.at("after-effective"), "0");
    EXPECT_EQ(run.values.at("after-permitted"), "0");
    EXPECT_EQ(run.values.at("raw-socket-again"), "refused");
    EXPECT_EQ(run.values.at("raw6-socket-again"), "refused");
    EXPECT_EQ(run.values.count("echo"), 0u);
    EXPECT_EQ(run.values.count("echo6"), 0u);
}

}  // namespace

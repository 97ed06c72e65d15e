#include "net/errors/SocketErrors.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <cerrno>

namespace uvv {
namespace {

TEST(SocketErrors, SystemErrorsGiveTheirCodeAndText) {
    const struct {
        int error;
        std::int32_t code;
        const char* text;
    } cases[] = {
        {ECONNREFUSED, 10061, "Connection refused."},
        {ETIMEDOUT, 10060, "Connection timed out."},
        {ECONNRESET, 10054, "Connection reset by peer."},
        {EPIPE, 10054, "Connection reset by peer."},
        {ENETUNREACH, 10051, "Network is unreachable."},
        {EHOSTUNREACH, 10065, "No route to host."},
        {EADDRINUSE, 10048, "Address already in use."},
        {EACCES, 10013, "Permission Denied."},
        {EPERM, 10013, "Permission Denied."},
        {EMFILE, 10024, "Too many open files."},
        {EAGAIN, 10035, "Operation would block."},
        {EINPROGRESS, 10036, "Operation now in progress."},
        {ENOBUFS, 10055, "No buffer space available."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SocketErrorCode(c.error), c.code) << c.error;
        EXPECT_EQ(GetSocketErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
    }
}

TEST(SocketErrors, ErrorsWithoutACodeAndCodesWithoutATextGiveNothing) {
    EXPECT_EQ(SocketErrorCode(0), 0);
    EXPECT_EQ(SocketErrorCode(ENOENT), 0);
    for (std::int32_t code : {0, 10000, 10067 + 100, 11005, -1})
        EXPECT_TRUE(GetSocketErrorText(code).isEmpty()) << code;
    EXPECT_EQ(GetSocketErrorText(10101), QStringLiteral("Disconnect."));
}

TEST(SocketErrors, ResolverFailuresGiveTheHostCodes) {
    EXPECT_EQ(ResolverErrorCode(0), 0);
    EXPECT_EQ(ResolverErrorCode(EAI_NONAME), 11001);
    EXPECT_EQ(GetSocketErrorText(11001), QStringLiteral("Host not found."));
    EXPECT_EQ(ResolverErrorCode(EAI_AGAIN), 11002);
    EXPECT_EQ(ResolverErrorCode(EAI_FAIL), 11003);
    EXPECT_EQ(ResolverErrorCode(EAI_NODATA), 11004);
    EXPECT_EQ(ResolverErrorCode(EAI_SYSTEM, ECONNREFUSED), 10061);
}

}  // namespace
}  // namespace uvv

#include "dns/core/DnsTexts.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(CanonicalIPv4Text, Cases) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"10.1.2.3", "10.1.2.3"},
        {"010.1.2.3", "10.1.2.3"},
        {"a1.b2.c3.d4", "1.2.3.4"},
        {"0.0.0.0", "0.0.0.0"},
        {"000.00.0.255", "0.0.0.255"},
        {"0000000255.1.1.1", "255.1.1.1"},
        {" 192.168.1.1 ", "192.168.1.1"},
        {"255.255.255.255", "255.255.255.255"},
        {"1..2.3", ""},
        {"1.2.3", ""},
        {"1.2.3.4.5", ""},
        {"256.1.1.1", ""},
        {"1.2.3.1000", ""},
        {"99999999999999999999.1.1.1", ""},
        {"1.2.3.", ""},
        {"", ""},
        {"www.example.com", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CanonicalIPv4Text(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected));
    }
}

TEST(QueryErrorText, Cases) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "Success"},
        {10049, "Address not available"},
        {10050, "Network down"},
        {10051, "Network unreachable"},
        {10053, "Connection aborted"},
        {10054, "Connection reset"},
        {10060, "Timed out"},
        {10061, "Connection refused"},
        {10065, "Host unreachable"},
        {11001, "Host not found"},
        {11002, "Try again"},
        {11003, "No recovery"},
        {11004, "No data"},
        {10022, "Unknown error: 10022"},
        {-5, "Unknown error: -5"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryErrorText(c.code), QString::fromLatin1(c.text));
}

TEST(RcodeText, Cases) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "Success"},
        {1, "Unable to interpret query format"},
        {2, "Name server failed"},
        {3, "Queried domain does not exist"},
        {4, "Name server does not support the requested kind of query"},
        {5, "Query refused"},
        {6, "Unknown Rcode: 6"},
        {15, "Unknown Rcode: 15"},
    };
    for (const Case& c : cases) EXPECT_EQ(RcodeText(c.code), QString::fromLatin1(c.text));
}

}  // namespace
}  // namespace uvv

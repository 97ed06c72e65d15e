// The port scanner's reading of its inputs, its closing line, the system socket table and the
// one-line text of what a port said.

#include "tcpquery/core/FallbackFetch.h"
#include "tcpquery/core/PortScan.h"
#include "tcpquery/core/QueryTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace uvv {
namespace {

TEST(PortScanTest, InputsAreReadAsTheBoxesShowThem) {
    struct Case {
        const char* begin;
        const char* end;
        const char* wait;
        long long first;
        long long last;
        double seconds;
        bool refused;  // the range cannot be scanned
    };
    const std::vector<Case> cases = {
        {"1", "65530", ".5", 1, 65530, 0.5, false},
        {" 20 ", "25x", "  ", 20, 25, 0.5, false},        // an empty wait is half a second
        {"2.5", "3.5", "1.25s", 2, 4, 1.25, false},        // halves to the even neighbour
        {"80", "79", "0", 80, 79, 0.0, false},             // first above last: an empty range
        {"70000", "5", "1", 70000, 5, 1.0, false},         // empty as well, whatever the numbers
        {"abc", "10", "1", 0, 10, 1.0, true},              // no number reads as 0
        {"1", "65536", "1", 1, 65536, 1.0, true},
        {"-5", "10", "-1", -5, 10, -1.0, true},
        {"1", "1e30", "1", 1, 1000000000000LL, 1.0, true},  // far out of range, never wrapped
        {"65535", "65535", "x", 65535, 65535, 0.0, false},
    };
    for (const Case& c : cases) {
        const PortScanInputs in = ReadPortScanInputs(QString::fromLatin1(c.begin),
                                                     QString::fromLatin1(c.end),
                                                     QString::fromLatin1(c.wait));
        EXPECT_EQ(in.first, c.first) << c.begin;
        EXPECT_EQ(in.last, c.last) << c.end;
        EXPECT_DOUBLE_EQ(in.wait, c.seconds) << c.wait;
        const auto problem = PortRangeProblem(in);
        EXPECT_EQ(problem.has_value(), c.refused) << c.begin << ".." << c.end;
        if (problem) {
            EXPECT_EQ(*problem, QStringLiteral("Port Numbers Must Be From 1 To 65535"));
        }
    }
}

// A wait must be a number of seconds above zero; a text without a number reads as 0.
TEST(PortScanTest, AWaitThatIsNoNumberZeroOrNegativeIsRefused) {
    struct Case {
        const char* text;
        bool refused;
        long long ms;
    };
    const std::vector<Case> cases = {
        {".5", false, 500},   {"0.001", false, 1}, {"0.0004", false, 1}, {"2", false, 2000},
        {"0", true, 0},       {"-1", true, 0},     {"abc", true, 0},     {"0.0", true, 0},
        {"1e9", false, 2000000000},
    };
    for (const Case& c : cases) {
        const double wait = ReadPortScanInputs(QStringLiteral("1"), QStringLiteral("2"),
                                               QString::fromLatin1(c.text)).wait;
        const auto problem = PortWaitProblem(wait);
        EXPECT_EQ(problem.has_value(), c.refused) << c.text;
        if (problem) {
            EXPECT_EQ(*problem, QStringLiteral("The Time To Check Each Port Must Be A Number Of Seconds Above 0"));
        } else {
            EXPECT_EQ(WaitMilliseconds(wait).count(), c.ms) << c.text;
        }
    }
    EXPECT_EQ(FallbackLimit(0.3).count(), 1000);
    EXPECT_EQ(FallbackLimit(2.5).count(), 2500);
}

// At most 128 in flight, fewer when the descriptor limit leaves less room, never none.
TEST(PortScanTest, PortsInFlightStayWithinTheDescriptorLimit) {
    struct Case {
        long long limit;
        long long open;
        int inFlight;
    };
    const std::vector<Case> cases = {
        {1024, 10, 128}, {20000, 500, 128}, {256, 10, 128}, {200, 10, 126},
        {100, 10, 26},   {64, 10, 1},       {10, 50, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortsInFlight(c.limit, c.open), c.inFlight) << c.limit << " " << c.open;
    const int here = PortsInFlightHere();
    EXPECT_GE(here, 1);
    EXPECT_LE(here, kMaxPortsInFlight);
}

// Names from the system's services database (netbase's /etc/services); none for a port it lacks.
TEST(PortScanTest, ServiceNamesComeFromTheServicesDatabase) {
    const ServiceNames names = ServiceNames::load();
    EXPECT_EQ(names.nameOf(22), QStringLiteral("ssh"));
    EXPECT_EQ(names.nameOf(25), QStringLiteral("smtp"));
    EXPECT_EQ(names.nameOf(80), QStringLiteral("http"));
    EXPECT_EQ(names.nameOf(79), QStringLiteral("finger"));
    EXPECT_EQ(names.nameOf(5), QString());
    EXPECT_EQ(names.nameOf(65000), QString());
    EXPECT_EQ(PortStateText(PortState::Open), QStringLiteral("Open"));
    EXPECT_EQ(PortStateText(PortState::Closed), QStringLiteral("Closed"));
    EXPECT_EQ(PortStateText(PortState::Filtered), QStringLiteral("Filtered"));
}

// The fall-back fetch's address: an IPv6 host in brackets, its zone written as RFC 6874 has it.
TEST(PortScanTest, TheFallBackAddressBracketsAnIpv6Host) {
    struct Case {
        const char* address;
        int port;
        const char* url;
    };
    const std::vector<Case> cases = {
        {"198.18.0.1", 8080, "http://198.18.0.1:8080/"},
        {"fd00::2", 80, "http://[fd00::2]:80/"},
        {"fd00:0:0:0:0:0:0:2", 443, "http://[fd00::2]:443/"},
        {"fe80::1%lo", 8000, "http://[fe80::1%25lo]:8000/"},
        {"::1", 65535, "http://[::1]:65535/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FallbackUrl(QHostAddress(QString::fromLatin1(c.address)), c.port).toString(),
                  QString::fromLatin1(c.url))
            << c.address;
}

TEST(PortScanTest, SummaryCountsWithoutLeadingZeros) {
    EXPECT_EQ(ScanSummaryText(0, 0), QStringLiteral("Finshed. 0 Ports Scanned, 0 Port(s) Open"));
    EXPECT_EQ(ScanSummaryText(65535, 40000),
              QStringLiteral("Finshed. 65535 Ports Scanned, 40000 Port(s) Open"));
}

TEST(PortScanTest, ListeningPortsOfTheSocketTables) {
    const QByteArray tcp =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:0016 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1 1\n"
        "   1: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 2 1\n"
        "   2: 0100007F:0016 0100007F:C350 01 00000000:00000000 00:00000000 00000000     0        0 3 1\n"
        "   3: 0100007F:01BB 0100007F:C351 06 00000000:00000000 00:00000000 00000000     0        0 0 1\n"
        "   4: 0100007F:0016 00000000:0000 0a 00000000:00000000 00:00000000 00000000     0        0 4 1\n";
    // Listening entries only (22 twice, 8080); established (01) and time-wait (06) ones are not.
    EXPECT_EQ(ListeningPorts(tcp), (std::vector<int>{22, 8080}));

    const QByteArray tcp6 =
        "  sl  local_address                         remote_address                        st\n"
        "   0: 00000000000000000000000000000000:0050 00000000000000000000000000000000:0000 0A 0\n"
        "   1: 00000000000000000000000001000000:FFFF 00000000000000000000000000000000:0000 0A 0\n";
    EXPECT_EQ(ListeningPorts(tcp6), (std::vector<int>{80, 65535}));

    // Damaged or foreign lines are skipped, never misread.
    const QByteArray damaged =
        "garbage\n"
        "   0: 0100007F:16 00000000:0000 0A\n"           // a port of two digits
        "   1: 0100007F:00G6 00000000:0000 0A\n"         // not hexadecimal
        "   2: 0100007F:0019 00000000:0000 AZ\n"         // not a state
        "   3: 0100007F0019 00000000:0000 0A\n"          // no colon
        "   4: 0100007F:0000 00000000:0000 0A\n"         // port 0 is no port
        "   5 0100007F:0019 00000000:0000 0A\n"          // no slot
        "   6: 0100007F:0019\n"
        "\n"
        "   7: 0100007F:0019 00000000:0000 0A";          // the last line without its LF
    EXPECT_EQ(ListeningPorts(damaged), (std::vector<int>{25}));
    EXPECT_TRUE(ListeningPorts(QByteArray()).empty());
}

TEST(PortScanTest, WhatAPortSaidStaysOnOneLine) {
    EXPECT_EQ(OneLineTextOf("SSH-2.0-Test\r\n"), QString::fromUtf8("SSH-2.0-Test\u21B5"));
    EXPECT_EQ(OneLineTextOf("220-one\n220 two\r\rend\r"),
              QString::fromUtf8("220-one\u21B5220 two\u21B5\u21B5end\u21B5"));
    EXPECT_EQ(OneLineTextOf(QByteArray("a\tb\0c\x7f", 6)),
              QString::fromUtf8("a b\u2400c\u2421"));
    EXPECT_EQ(OneLineTextOf("caf\xC3\xA9 \xFF"), QString::fromUtf8("caf\u00E9 \uFFFD"));
    EXPECT_EQ(OneLineTextOf("cut \xE2\x82"), QString::fromUtf8("cut \uFFFD\uFFFD"));
    // The text of several lines keeps its CR LF line ends.
    EXPECT_EQ(ReplyTextOf("a\nb"), QStringLiteral("a\r\nb"));
}

}  // namespace
}  // namespace uvv

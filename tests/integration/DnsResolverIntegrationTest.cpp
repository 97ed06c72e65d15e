// DnsResolver against a real nsd on loopback: every record layout, every section, the response
// codes, the TCP fall-back and the time-out.
#include "dns/core/DnsAddressTool.h"
#include "dns/core/DnsErrors.h"
#include "dns/core/DnsResolver.h"
#include "dns/core/RecordTexts.h"
#include "support/NsdServer.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
#include <signal.h>
#include <unistd.h>

namespace uvv {
namespace {

using test::NsdServer;
using test::NsdZone;

const char* kZone = R"($ORIGIN example.test.
$TTL 3600
@        IN SOA  ns1.example.test. hostmaster.example.test. 2024010101 7200 0 1209600 300
@        IN NS   ns1.example.test.
@        IN NS   ns2.example.test.
@        IN MX   10 mail.example.test.
ns1      IN A    127.53.0.1
ns2      IN A    127.53.0.2
mail     IN A    192.0.2.25
www      86400 IN A 192.0.2.10
alias    IN CNAME www.example.test.
host     IN HINFO "PC-Intel-700mhz" "Linux"
txt      IN TXT  "hello world"
multi    IN TXT  "v=spf1 " "-all"
rp       IN RP   admin.example.test. info.example.test.
loc      IN LOC  42 21 43.528 N 71 05 06.128 W -24m 30m
v6       IN AAAA 2001:db8::1
xn--bcher-kva IN A 192.0.2.77
raw      IN TYPE99 \# 4 03616263
_sip._udp IN SRV 0 5 5060 www.example.test.
)";

const char* kReverseZone = R"($ORIGIN 2.0.192.in-addr.arpa.
$TTL 3600
@   IN SOA ns1.example.test. hostmaster.example.test. 1 3600 600 86400 60
@   IN NS  ns1.example.test.
10  IN PTR www.example.test.
)";

// Records of today's types, SVCB and HTTPS with each parameter the page names.
const char* kTypesZone = R"($ORIGIN types.test.
$TTL 60
@        IN SOA  ns1.example.test. hostmaster.example.test. 1 7200 0 1209600 300
@        IN NS   ns1.example.test.
@        IN CAA  0 issue "ca.example.test"
svc      IN SVCB 1 svc.example.test. mandatory=alpn alpn=h2,h3 port=8443 ipv4hint=198.18.0.1 ech=AEn+DQBFKwAgACABWIHUGj4u+PIggYXcR5JF0gYk3dCRioBW8uJq9H4mKAAIAAEAAQABAANAEnB1YmxpYy50bHMtZWNoLmRldgAA ipv6hint=fd00::1
https    IN HTTPS 0 svc.types.test.
_443._tcp IN TLSA 3 1 1 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef
ssh      IN SSHFP 4 2 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef
_http._tcp IN URI 10 1 "https://www.example.test/"
odd      IN TYPE65400 \# 3 616263
)";

// Enough TXT records that the answer does not fit 512 bytes and is sent truncated over UDP.
QString bigZone() {
    QString text = QStringLiteral(
        "$ORIGIN big.test.\n$TTL 60\n@ IN SOA ns1.example.test. h.example.test. 1 1 1 1 1\n"
        "@ IN NS ns1.example.test.\n");
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("t IN TXT \"record %1 %2\"\n").arg(i, 2, 10, QLatin1Char('0')).arg(QString(40, QLatin1Char('x')));
    return text;
}

class DnsResolverIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        NsdServer::Options options;
        options.address = QStringLiteral("127.53.1.1");
        nsd_.start({{QStringLiteral("example.test"), QString::fromLatin1(kZone)},
                    {QStringLiteral("2.0.192.in-addr.arpa"),
                     QString::fromLatin1(kReverseZone)},
                    {QStringLiteral("big.test"), bigZone()},
                    {QStringLiteral("types.test"), QString::fromLatin1(kTypesZone)}},
                   options);
    }
    static void TearDownTestSuite() {
        nsd_.stop();
    }
    void SetUp() override {
        if (const QString reason = NsdServer::unavailableReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        ASSERT_TRUE(nsd_.startError().isEmpty()) << nsd_.startError().toStdString();
        resolver_.ServerAddress = nsd_.server().serverAddress();
        resolver_.ServerPort = 53;
        resolver_.Timeout = 5000;
    }

    std::shared_ptr<const DnsResponse> query(const QString& name, int type, int cls = 1) {
        auto response = QCoro::waitFor(resolver_.Query(name, type, cls));
        EXPECT_EQ(resolver_.LastError, 0) << name.toStdString();
        return response;
    }

    static inline test::SuiteNsd nsd_;
    DnsResolver resolver_;
};

TEST_F(DnsResolverIntegrationTest, AddressRecordWithEveryCommonField) {
    auto r = query(QStringLiteral("www.example.test"), 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Rcode, 0);
    ASSERT_EQ(r->Answers.Count(), 1);
    const DnsRecord& a = *r->Answers.Item(1);
    EXPECT_EQ(a.Name, QStringLiteral("www.example.test"));
    EXPECT_EQ(a.Type, 1);
    EXPECT_EQ(a.Class, 1);
    EXPECT_EQ(a.TTL, 86400);
    EXPECT_EQ(a.Data, QByteArray("\xC0\x00\x02\x0A", 4));
    EXPECT_EQ(DnsAddressTool::AddressToText(a.addr), QStringLiteral("192.0.2.10"));
}

TEST_F(DnsResolverIntegrationTest, MxAnswerCarriesAuthorityAndAdditionalSections) {
    auto r = query(QStringLiteral("example.test"), 15);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Answers.Count(), 1);
    EXPECT_EQ(r->Answers.Item(1)->Preference, 10);
    EXPECT_EQ(r->Answers.Item(1)->Exchange, QStringLiteral("mail.example.test"));
    EXPECT_EQ(RecordDataText(*r->Answers.Item(1)),
              QStringLiteral("preference: 10\r\nexchange: mail.example.test"));
    ASSERT_EQ(r->Authority.Count(), 2);
    QStringList servers;
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(r->Authority.Item(i)->Type, 2);
        servers << r->Authority.Item(i)->server;
    }
    servers.sort();
    EXPECT_EQ(servers, (QStringList{QStringLiteral("ns1.example.test"), QStringLiteral("ns2.example.test")}));
    QStringList additional;
    for (int i = 1; i <= r->Additional.Count(); ++i)
        additional << r->Additional.Item(i)->Name + QLatin1Char(' ') +
                          DnsAddressTool::AddressToText(r->Additional.Item(i)->addr);
    EXPECT_TRUE(additional.contains(QStringLiteral("mail.example.test 192.0.2.25")))
        << additional.join(QLatin1Char(',')).toStdString();
}

TEST_F(DnsResolverIntegrationTest, NameRecordsOfEachLayout) {
    struct Case {
        const char* name;
        int type;
        QString DnsRecord::*field;
        const char* expected;
    } cases[] = {
        {"example.test", 2, &DnsRecord::server, nullptr},
        {"alias.example.test", 5, &DnsRecord::CName, "www.example.test"},
        {"txt.example.test", 16, &DnsRecord::String, "hello world"},
        {"multi.example.test", 16, &DnsRecord::String, "v=spf1 -all"},
        {"10.2.0.192.in-addr.arpa", 12, &DnsRecord::Pointer, "www.example.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = query(QString::fromLatin1(c.name), c.type);
        ASSERT_TRUE(r);
        ASSERT_GE(r->Answers.Count(), 1);
        const DnsRecord& rec = *r->Answers.Item(1);
        EXPECT_EQ(rec.Type, c.type);
        if (c.expected) EXPECT_EQ(rec.*(c.field), QString::fromLatin1(c.expected));
        else EXPECT_TRUE((rec.*(c.field)).endsWith(QStringLiteral(".example.test")));
        EXPECT_EQ(RecordDataText(rec), rec.*(c.field));
    }
}

TEST_F(DnsResolverIntegrationTest, SoaHinfoRpFields) {
    auto soa = query(QStringLiteral("example.test"), 6);
    ASSERT_TRUE(soa);
    ASSERT_EQ(soa->Answers.Count(), 1);
    EXPECT_EQ(RecordDataText(*soa->Answers.Item(1)),
              QStringLiteral("server: ns1.example.test\r\nemail: hostmaster.example.test\r\n"
                             "serial: 2024010101\r\nrefresh: 7200 (2h)\r\nretry: 0 ()\r\n"
                             "expire: 1209600 (14d)\r\nmin ttl: 300 (5m)"));

    auto hinfo = query(QStringLiteral("host.example.test"), 13);
    ASSERT_TRUE(hinfo);
    ASSERT_EQ(hinfo->Answers.Count(), 1);
    EXPECT_EQ(hinfo->Answers.Item(1)->Cpu, QStringLiteral("PC-Intel-700mhz"));
    EXPECT_EQ(hinfo->Answers.Item(1)->Os, QStringLiteral("Linux"));
    EXPECT_EQ(hinfo->Answers.Item(1)->Data, QByteArray("\x0FPC-Intel-700mhz\x05Linux"));

    auto rp = query(QStringLiteral("rp.example.test"), 17);
    ASSERT_TRUE(rp);
    ASSERT_EQ(rp->Answers.Count(), 1);
    EXPECT_EQ(rp->Answers.Item(1)->EMail, QStringLiteral("admin.example.test"));
    EXPECT_EQ(rp->Answers.Item(1)->TxtDomain, QStringLiteral("info.example.test"));
}

TEST_F(DnsResolverIntegrationTest, LocFieldsAreTheRawEncodedValues) {
    auto r = query(QStringLiteral("loc.example.test"), 29);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Answers.Count(), 1);
    const DnsRecord& loc = *r->Answers.Item(1);
    EXPECT_EQ(loc.Version, 0);
    EXPECT_EQ(loc.Size, 0x33);     // 30 m
    EXPECT_EQ(loc.HorzPre, 0x16);  // default 10000 m
    EXPECT_EQ(loc.VertPre, 0x13);  // default 10 m
    EXPECT_EQ(loc.Latitude, static_cast<std::int32_t>(2147483648u + 152503528u));
    EXPECT_EQ(loc.Longitude, static_cast<std::int32_t>(2147483648u - 255906128u));
    EXPECT_EQ(loc.Altitude, 10000000 - 2400);
    EXPECT_EQ(loc.Data.size(), 16);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(RecordDataText(loc),
              QStringLiteral("version: 0\r\nsize: 30m\r\nhorzpre: \u00B15000m\r\nvertpre: \u00B15m\r\n"
                             "latitude: 42\u00BA 21' 43.528\" N\r\n"
                             "longitude: 71\u00BA 5' 6.128\" W\r\naltitude: -24m"));
}

TEST_F(DnsResolverIntegrationTest, TypesWithoutLayoutKeepRawData) {
    auto raw = query(QStringLiteral("raw.example.test"), 99);
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->Answers.Count(), 1);
    EXPECT_EQ(raw->Answers.Item(1)->Type, 99);
    EXPECT_EQ(raw->Answers.Item(1)->Data, QByteArray("\x03" "abc", 4));

    auto v6 = query(QStringLiteral("v6.example.test"), 28);
    ASSERT_TRUE(v6);
    ASSERT_EQ(v6->Answers.Count(), 1);
    EXPECT_EQ(v6->Answers.Item(1)->Data.toHex(), QByteArray("20010db8000000000000000000000001"));

    auto srv = query(QStringLiteral("_sip._udp.example.test"), 33);
    ASSERT_TRUE(srv);
    ASSERT_EQ(srv->Answers.Count(), 1);
    EXPECT_EQ(srv->Answers.Item(1)->Data,
              QByteArray("\x00\x00\x00\x05\x13\xC4\x03www\x07" "example\x04test\x00", 24));
}

TEST_F(DnsResolverIntegrationTest, ResponseCodesForMissingAndRefusedNames) {
    auto missing = query(QStringLiteral("nothing-here.example.test"), 1);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Rcode, 3);
    EXPECT_EQ(missing->Answers.Count(), 0);
    EXPECT_GE(missing->Authority.Count(), 1);  // the zone's SOA

    auto refused = query(QStringLiteral("www.not-served.test"), 1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Rcode, 5);
}

TEST_F(DnsResolverIntegrationTest, TruncatedAnswerIsFetchedAgainOverTcp) {
    auto r = query(QStringLiteral("t.big.test"), 16);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Answers.Count(), 30);
    QStringList texts;
    for (int i = 1; i <= 30; ++i) texts << r->Answers.Item(i)->String;
    texts.sort();
    EXPECT_EQ(texts.first(), QStringLiteral("record 00 ") + QString(40, QLatin1Char('x')));
    EXPECT_EQ(texts.last(), QStringLiteral("record 29 ") + QString(40, QLatin1Char('x')));
    // The set is larger than the 1232 bytes the query offers over UDP.
    EXPECT_EQ(r->Facts.via, AnswerFacts::Via::Tcp);
    EXPECT_TRUE(r->Facts.tcpAfterTruncation);
    EXPECT_TRUE(r->Facts.edns);
    EXPECT_GT(r->Facts.size, 1232);
    EXPECT_EQ(r->Facts.server, QStringLiteral("127.53.1.1#53"));
}

TEST_F(DnsResolverIntegrationTest, TodaysTypesInTheirPresentationFormat) {
    // The table's text on one line; the details one field per line, each SVCB parameter apart.
    const QString ech = QStringLiteral("AEn+DQBFKwAgACABWIHUGj4u+PIggYXcR5JF0gYk3dCRioBW8uJq9H4mKAAIAAEAAQABAANAEnB1YmxpYy50bHMtZWNoLmRldgAA");
    const QString hash = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    const struct {
        const char* name;
        int type;
        QString text;
        QStringList detail;
    } cases[] = {
        {"svc.types.test", 64,
         QStringLiteral("1 svc.example.test. mandatory=alpn alpn=h2,h3 port=8443 "
                        "ipv4hint=198.18.0.1 ech=") + ech + QStringLiteral(" ipv6hint=fd00::1"),
         {"1", "svc.example.test.", "mandatory=alpn", "alpn=h2,h3", "port=8443",
          "ipv4hint=198.18.0.1", QStringLiteral("ech=") + ech, "ipv6hint=fd00::1"}},
        {"https.types.test", 65, QStringLiteral("0 svc.types.test."), {"0", "svc.types.test."}},
        {"_443._tcp.types.test", 52, QStringLiteral("3 1 1 ") + hash, {"3", "1", "1", hash}},
        {"ssh.types.test", 44, QStringLiteral("4 2 ") + hash, {"4", "2", hash}},
        {"types.test", 257, QStringLiteral("0 issue \"ca.example.test\""),
         {"0", "issue", "\"ca.example.test\""}},
        {"_http._tcp.types.test", 256, QStringLiteral("10 1 \"https://www.example.test/\""),
         {"10", "1", "\"https://www.example.test/\""}},
        {"odd.types.test", 65400, QStringLiteral("\\# 3 616263"), {"\\# 3 616263"}},
        {"_sip._udp.example.test", 33, QStringLiteral("0 5 5060 www.example.test."),
         {"0", "5", "5060", "www.example.test."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = query(QString::fromLatin1(c.name), c.type);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->Answers.Count(), 1);
        EXPECT_EQ(RecordDataText(*r->Answers.Item(1)), c.text);
        EXPECT_EQ(RecordDetailText(*r->Answers.Item(1)), c.detail.join(QStringLiteral("\r\n")));
    }
}

TEST_F(DnsResolverIntegrationTest, ChaosClassTxtShowsAsHexDump) {
    auto r = query(QStringLiteral("id.server"), 16, 3);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Answers.Count(), 1);
    const DnsRecord& txt = *r->Answers.Item(1);
    EXPECT_EQ(txt.Class, 3);
    EXPECT_EQ(txt.String, QStringLiteral("uvv-test-nsd"));
    EXPECT_EQ(RecordDataText(txt), HexDumpText(QByteArray("\x0Cuvv-test-nsd")));
}

TEST_F(DnsResolverIntegrationTest, InternationalNameIsSentInAceForm) {
    auto r = query(QStringLiteral("b\u00FCcher.example.test"), 1);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Answers.Count(), 1);
    EXPECT_EQ(r->Answers.Item(1)->Name, QStringLiteral("xn--bcher-kva.example.test"));
    EXPECT_EQ(DnsAddressTool::AddressToText(r->Answers.Item(1)->addr), QStringLiteral("192.0.2.77"));
}

TEST_F(DnsResolverIntegrationTest, ClosedAddressIsRefusedAtTheEndOfTheTimeout) {
    DnsResolver resolver;
    resolver.ServerAddress = DnsAddressTool::TextToAddress(QStringLiteral("127.53.1.99"));
    resolver.Timeout = 1500;
    // Nothing listens there: the refusals are not an answer, so the query waits out its time-out,
    // then reports the refusal.
    auto r = QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1));
    EXPECT_FALSE(r);
    EXPECT_EQ(resolver.LastError, DnsError::ConnectionRefused);
}

// A namespace of this test's own with its loopback up and one test address on it; removed again
// on destruction.
class ScratchNamespace {
public:
    ScratchNamespace() : name_(QStringLiteral("uvv-dns-%1").arg(::getpid())) {
        ok_ = ip({QStringLiteral("netns"), QStringLiteral("add"), name_}) &&
              ip({QStringLiteral("-n"), name_, QStringLiteral("link"), QStringLiteral("set"),
                  QStringLiteral("lo"), QStringLiteral("up")}) &&
              ip({QStringLiteral("-n"), name_, QStringLiteral("addr"), QStringLiteral("add"),
                  QStringLiteral("198.18.53.1/32"), QStringLiteral("dev"), QStringLiteral("lo")});
    }
    // Adds a unique-local IPv6 address to the loopback, usable at once (no duplicate detection).
    bool addIpv6(const QString& address) const {
        return ip({QStringLiteral("-n"), name_, QStringLiteral("addr"), QStringLiteral("add"),
                   address + QStringLiteral("/128"), QStringLiteral("dev"), QStringLiteral("lo"),
                   QStringLiteral("nodad")});
    }
    ~ScratchNamespace() { ip({QStringLiteral("netns"), QStringLiteral("delete"), name_}); }
    bool ok() const { return ok_; }
    QString name() const { return name_; }

private:
    static bool ip(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("ip"), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString name_;
    bool ok_ = false;
};

TEST(NsdServerInNamespace, AnswersInsideItsNamespaceAndStopsByPid) {
    if (const QString reason = NsdServer::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ScratchNamespace ns;
    ASSERT_TRUE(ns.ok());
    NsdServer::Options options;
    options.address = QStringLiteral("198.18.53.1");
    options.netns = ns.name();
    NsdServer server({{QStringLiteral("example.test"), QString::fromLatin1(kZone)}}, options);
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    std::shared_ptr<const DnsResponse> inside;
    ASSERT_TRUE(test::runInNetns(ns.name(), [&] {
        DnsResolver resolver;
        resolver.ServerAddress = server.serverAddress();
        inside = QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1));
    }));
    ASSERT_TRUE(inside);
    ASSERT_EQ(inside->Answers.Count(), 1);
    EXPECT_EQ(DnsAddressTool::AddressToText(inside->Answers.Item(1)->addr), QStringLiteral("192.0.2.10"));

    const qint64 pid = server.pid();
    ASSERT_GT(pid, 0);
    server.stop();
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
}

TEST(DnsResolverInNamespace, AddressWithoutRouteIsNetworkUnreachable) {
    if (const QString reason = NsdServer::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ScratchNamespace ns;
    ASSERT_TRUE(ns.ok());
    std::int32_t error = 0;
    ASSERT_TRUE(test::runInNetns(ns.name(), [&] {
        DnsResolver resolver;  // the namespace has no route beyond its loopback
        resolver.ServerAddress = DnsAddressTool::TextToAddress(QStringLiteral("198.19.0.53"));
        EXPECT_FALSE(QCoro::waitFor(resolver.Query(QStringLiteral("www.example.test"), 1, 1)));
        error = resolver.LastError;
    }));
    EXPECT_EQ(error, DnsError::NetworkUnreachable);
}

TEST(DnsResolverInNamespace, AsksOverIpv6AndReadsAaaaAndIp6ArpaAnswers) {
    if (const QString reason = NsdServer::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ScratchNamespace ns;
    ASSERT_TRUE(ns.ok());
    ASSERT_TRUE(ns.addIpv6(QStringLiteral("fd00:53::1")));
    // A dual-stack server: the IPv4 address for nsd's start-up check, the IPv6 one for the test.
    const DnsAddress host = DnsAddressTool::TextToAddress(QStringLiteral("fd00:53::10"));
    const QString reverseZone = QStringLiteral(
        "$ORIGIN 3.5.0.0.0.0.d.f.ip6.arpa.\n$TTL 60\n"
        "@ IN SOA ns1.example.test. h.example.test. 1 1 1 1 1\n@ IN NS ns1.example.test.\n%1. IN PTR "
        "www.example.test.\n").arg(DnsAddressTool::AddressToQueryName(host));
    NsdServer::Options options;
    options.address = QStringLiteral("198.18.53.1");
    options.moreAddresses = {QStringLiteral("fd00:53::1")};
    options.netns = ns.name();
    NsdServer server({{QStringLiteral("example.test"), QString::fromLatin1(kZone)},
                      {QStringLiteral("3.5.0.0.0.0.d.f.ip6.arpa"), reverseZone}},
                     options);
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    std::shared_ptr<const DnsResponse> aaaa, ptr;
    ASSERT_TRUE(test::runInNetns(ns.name(), [&] {
        DnsResolver resolver;
        resolver.ServerAddress = DnsAddressTool::TextToAddress(QStringLiteral("fd00:53:0::1"));
        aaaa = QCoro::waitFor(resolver.Query(QStringLiteral("v6.example.test"), 28, 1));
        EXPECT_EQ(resolver.LastError, 0);
        ptr = QCoro::waitFor(resolver.Query(DnsAddressTool::AddressToQueryName(host), 12, 1));
        EXPECT_EQ(resolver.LastError, 0);
    }));
    ASSERT_TRUE(aaaa && ptr);
    EXPECT_EQ(aaaa->Facts.server, QStringLiteral("fd00:53::1#53"));
    ASSERT_EQ(aaaa->Answers.Count(), 1);
    EXPECT_EQ(DnsAddressTool::AddressToText(aaaa->Answers.Item(1)->addr), QStringLiteral("2001:db8::1"));
    EXPECT_EQ(RecordDataText(*aaaa->Answers.Item(1)), QStringLiteral("2001:db8::1"));
    EXPECT_EQ(DnsAddressTool::AddressToQueryName(host),
              QStringLiteral("0.1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.3.5.0.0.0.0.d.f.ip6.arpa"));
    ASSERT_EQ(ptr->Answers.Count(), 1);
    EXPECT_EQ(ptr->Answers.Item(1)->Pointer, QStringLiteral("www.example.test"));
}

}  // namespace
}  // namespace uvv

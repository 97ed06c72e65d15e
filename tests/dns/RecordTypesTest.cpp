#include "dns/core/RecordTypes.h"

#include <gtest/gtest.h>

namespace uvv {
namespace {

TEST(RecordTypes, ListedTypesHaveMnemonicAndDescription) {
    struct Case {
        int code;
        const char* mnemonic;
        const char* description;
    } cases[] = {
        {1, "A", "Address"},           {6, "SOA", "Start of authority"},
        {23, "NSAP-PTR", "NSAP-style domain pointer"},
        {26, "PX", "X.400 mail mapping info"},
        {33, "SRV", "Location of services"},
        {102, "GID", "Group ID"},      {255, "ANY", "Any type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TypeMnemonic(c.code), QString::fromLatin1(c.mnemonic));
        EXPECT_EQ(TypeDescription(c.code), QString::fromLatin1(c.description));
    }
}

TEST(RecordTypes, UnlistedAndOutOfRangeCodesGiveEmptyTexts) {
    for (int code : {0, 31, 32, 34, 37, 99, 103, 252, 258, -1, 65535, -32768}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(TypeMnemonic(code).isEmpty());
        EXPECT_TRUE(TypeDescription(code).isEmpty());
        EXPECT_TRUE(ClassMnemonic(code).isEmpty());
        EXPECT_TRUE(ClassDescription(code).isEmpty());
    }
    // 256 and 257 are the types URI and CAA; no class has those codes.
    EXPECT_TRUE(ClassMnemonic(256).isEmpty());
}

TEST(RecordTypes, TodaysTypesFollowWithTheirCodes) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {39, "DNAME - Delegation name"},       {43, "DS - Delegation signer"},
        {44, "SSHFP - SSH key fingerprint"},   {46, "RRSIG - DNSSEC signature"},
        {47, "NSEC - Next secure record"},     {48, "DNSKEY - DNS key"},
        {50, "NSEC3 - Hashed next secure record"},
        {51, "NSEC3PARAM - NSEC3 parameters"}, {52, "TLSA - TLS certificate association"},
        {53, "SMIMEA - S/MIME certificate association"},
        {59, "CDS - Child delegation signer"}, {60, "CDNSKEY - Child DNS key"},
        {61, "OPENPGPKEY - OpenPGP public key"},
        {62, "CSYNC - Child-to-parent synchronisation"},
        {63, "ZONEMD - Zone message digest"},  {64, "SVCB - Service binding"},
        {65, "HTTPS - HTTPS service binding"}, {256, "URI - Uniform resource identifier"},
        {257, "CAA - Certification authority authorisation"},
    };
    const QList<QueryTypeEntry> entries = QueryTypeEntries();
    ASSERT_EQ(entries.size(), 39 + 19);
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(cases[i].code);
        EXPECT_EQ(entries[39 + i].Code, cases[i].code);
        EXPECT_EQ(entries[39 + i].Text, QString::fromUtf8(cases[i].text));
        EXPECT_EQ(TypeText(cases[i].code), entries[39 + i].Text.section(QStringLiteral(" - "), 0, 0));
    }
    EXPECT_EQ(TypeText(65400), QStringLiteral("TYPE65400"));
    EXPECT_EQ(TypeText(99), QStringLiteral("TYPE99"));
    EXPECT_EQ(TypeText(1), QStringLiteral("A"));
}

TEST(RecordTypes, ParseQueryTypeReadsEntriesMnemonicsAndGenericTypes) {
    struct Case {
        const char* text;
        std::optional<int> code;
    } cases[] = {
        {"A - Address", 1},      {"aaaa", 28},        {" HTTPS ", 65},     {"CAA - anything", 257},
        {"TYPE65400", 65400},    {"type0", 0},        {"TYPE65535", 65535}, {"TYPE65536", {}},
        {"TYPE", {}},            {"TYPE-1", {}},      {"TYPE+12", {}},     {"TYPE1x", {}},
        {"TYPE١", {}},      {"", {}},            {"NOSUCH", {}},      {"TYPE000028", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseQueryType(QString::fromUtf8(c.text)), c.code) << c.text;
}

TEST(RecordTypes, ClassTableHasFourEntries) {
    int filled = 0;
    for (const RecordCodeEntry& e : RecordClassTable()) filled += e.Mnemonic.isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 4);
    EXPECT_EQ(ClassMnemonic(1) + QStringLiteral(" - ") + ClassDescription(1), QStringLiteral("IN - Internet"));
    EXPECT_EQ(ClassMnemonic(3), QStringLiteral("CH"));
    EXPECT_EQ(ClassDescription(3), QStringLiteral("CHAOS"));
    EXPECT_EQ(ClassMnemonic(4), QStringLiteral("HS"));
    EXPECT_EQ(ClassDescription(255), QStringLiteral("Any class"));
    EXPECT_TRUE(ClassMnemonic(2).isEmpty());
}

TEST(RecordTypes, QueryTypeListHoldsTheListedCodesInOrder) {
    // The original 39 types in code order; today's types follow them (above).
    const QList<QueryTypeEntry> entries = QueryTypeEntries().mid(0, 39);
    ASSERT_EQ(entries.size(), 39);
    EXPECT_EQ(entries.first().Text, QStringLiteral("A - Address"));
    EXPECT_EQ(entries.first().Code, 1);
    EXPECT_EQ(entries.last().Text, QStringLiteral("ANY - Any type"));
    EXPECT_EQ(entries.last().Code, 255);
    for (int i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].Code, entries[i].Code);
    for (const QueryTypeEntry& e : entries)
        EXPECT_EQ(e.Text, TypeMnemonic(e.Code) + QStringLiteral(" - ") + TypeDescription(e.Code));
}

}  // namespace
}  // namespace uvv

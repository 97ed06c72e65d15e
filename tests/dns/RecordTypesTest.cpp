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
    for (int code : {0, 31, 32, 34, 37, 99, 103, 252, 256, -1, 65535, -32768}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(TypeMnemonic(code).isEmpty());
        EXPECT_TRUE(TypeDescription(code).isEmpty());
        EXPECT_TRUE(ClassMnemonic(code).isEmpty());
        EXPECT_TRUE(ClassDescription(code).isEmpty());
    }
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
    const QList<QueryTypeEntry> entries = QueryTypeEntries();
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

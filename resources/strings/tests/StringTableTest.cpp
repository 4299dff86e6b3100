/*
 * Checks the English table and the lookups on it: order and content of the entries, known and
 * unknown ids, the fallback from other languages, and a list of ids that must have a text.
 */
#include "resources/strings/StringTable.h"

#include <gtest/gtest.h>

using namespace Zel::Strings;

TEST(StringTable, EnglishTableIsSortedAndComplete)
{
    const auto table = Table(Language::English);
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_NE(table[i].text, nullptr);
        EXPECT_NE(std::string(table[i].text), "") << table[i].id;
        // The first entry has none before it to compare with.
        if (i > 0) {
            EXPECT_LT(table[i - 1].id, table[i].id);
        }
    }
}

TEST(StringTable, LookUpById)
{
    EXPECT_EQ(GetString(20100), "Tide Gauge");
    EXPECT_EQ(ZRES_GetString(20101), "Tide File");
    // Id 1 lies below the first id of the table, 129.
    EXPECT_EQ(GetString(1), "");
    EXPECT_FALSE(HasString(1));
    EXPECT_TRUE(HasString(20016));
    // Other languages fall back to English.
    EXPECT_EQ(GetString(20100, Language::German), "Tide Gauge");
    EXPECT_TRUE(HasString(20100, Language::French));
}

TEST(StringTable, EveryCitedIdHasAText)
{
    const std::int32_t cited[] = {
        // Tide strategies and resource codes.
        20461,
        20100,
        20464,
        20082,
        20101,
        20465,
        20115,
        20154,
        20157,
        20151,
        20466,
        20467,
        20468,
        20469,
        20470,
        20471,
        20472,
        20473,
        20474,
        20484,
        20482,
        // Filter levels and component masks.
        20066,
        20065,
        20063,
        20061,
        20060,
        20016,
    };
    // HasString is asked rather than GetString, and a failure prints the id concerned.
    for (std::int32_t id : cited)
        EXPECT_TRUE(HasString(id)) << id;
    // Masks 0 to 14 have consecutive ids; the text for all components is 20016, listed above, and
    // 20015 has no entry.
    for (std::int32_t id = 20000; id <= 20014; ++id)
        EXPECT_TRUE(HasString(id)) << id;
}

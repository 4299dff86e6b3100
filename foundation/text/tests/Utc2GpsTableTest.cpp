/*
 * Checks the table of leap seconds: how it is read from XML, how it finds the entry for a given
 * time, and how its entries are ordered. Most tests write a small file through the fixture, build
 * the table from its path and then query it, while one reads the table shipped with the sources.
 * The fixture also installs a scripted prompt and checks at the end that reading asked no
 * question, even for broken files. The order used for comparing entries is shared by all tables,
 * so the test that changes it sets it back.
 */
#include "foundation/text/Utc2GpsTable.h"

#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fills the structure by position, so the 0 between month and day is the day of the week, and the
// last 0 is the milliseconds.
SYSTEMTIME Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // Brace initialisation refuses to narrow an int to 16 bits, hence the cast for each argument.
    auto w = [](int v) { return static_cast<uint16_t>(v); };
    return SYSTEMTIME{w(year), w(month), 0, w(day), w(hour), w(minute), w(second), 0};
}

class Utc2GpsTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name make the path unique, so tests running in parallel do not
        // overwrite each other's files.
        m_file = fs::temp_directory_path() / ("utc2gps-" + std::to_string(getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml");
        m_prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(m_prompt);
    }
    // The questions are checked before the prompt is taken out again. Removing the file is
    // harmless for tests that wrote none, as fs::remove just returns false then.
    void TearDown() override
    {
        // Reading the table never asks the user anything.
        EXPECT_TRUE(m_prompt->Questions().empty());
        Zel::SetPrompt(nullptr);
        fs::remove(m_file);
    }
    std::string Write(const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(m_file, std::ios::binary) << text;
        return m_file.string();
    }

    fs::path m_file;
    std::shared_ptr<Zel::ScriptedPrompt> m_prompt;
};

}  // namespace

TEST_F(Utc2GpsTableTest, EntriesInAnyOrderAndShape)
{
    // Of five entries two remain. The one for 2017 counts although it is nested in another element
    // and has its fields swapped. Dropped are those with zero seconds, negative seconds and a date
    // that cannot be read.
    CUTC2GPSTable table(Write("<?xml version=\"1.0\"?>\n"
                              "<UTC2GPSTable><Version>3</Version>\n"
                              "  <UTC2GPS><ValidFrom>2015-07-01</ValidFrom><Seconds>36</Seconds></UTC2GPS>\n"
                              "  <Table>\n"
                              "    <UTC2GPS><Seconds>37</Seconds><ValidFrom>2017-01-01T00:00:00</ValidFrom></UTC2GPS>\n"
                              "  </Table>\n"
                              "  <UTC2GPS><ValidFrom>2012-07-01</ValidFrom><Seconds>0</Seconds></UTC2GPS>\n"
                              "  <UTC2GPS><ValidFrom>not a date</ValidFrom><Seconds>30</Seconds></UTC2GPS>\n"
                              "  <UTC2GPS><ValidFrom>2009-01-01</ValidFrom><Seconds>-4</Seconds></UTC2GPS>\n"
                              "</UTC2GPSTable>\n"));
    ASSERT_EQ(table.GetSize(), 2u);
    // The entries are sorted with the newest first, whatever their order in the file.
    EXPECT_EQ(table[0].ValidFrom.wYear, 2017);
    EXPECT_EQ(table[0].Seconds, 37.0);
    EXPECT_EQ(table[1].ValidFrom.wYear, 2015);
    EXPECT_EQ(table[1].ValidFrom.wMonth, 7);
    // The day of the week is left at 0 and not worked out; 1 July 2015 was a Wednesday.
    EXPECT_EQ(table[1].ValidFrom.wDayOfWeek, 0);

    struct Case {
        SYSTEMTIME at;
        bool found;
        double seconds;
        int fromYear;
    };
    // An entry applies from its first instant on: midnight of 1 January 2017 already gives 37, one
    // second earlier still 36. The newest entry has no end, so 2030 also gives 37. A time before
    // the oldest entry, or an all-zero time, finds nothing.
    const Case cases[] = {
        {Utc(2016, 6, 1), true, 36, 2015},
        {Utc(2017, 1, 1), true, 37, 2017},
        {Utc(2016, 12, 31, 23, 59, 59), true, 36, 2015},
        {Utc(2015, 7, 1), true, 36, 2015},
        {Utc(2030, 1, 1), true, 37, 2017},
        {Utc(2000, 1, 1), false, 0, 0},
        {SYSTEMTIME{}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.wYear << "-" << c.at.wMonth << "-" << c.at.wDay);
        // Starts at -1, a value no case expects, so a call that reports success without setting
        // the seconds is noticed.
        double seconds = -1;
        SYSTEMTIME from{};
        ASSERT_EQ(table.GetLeapSeconds(c.at, seconds, from), c.found);
        // When nothing is found, the outputs are not part of what is checked.
        if (c.found) {
            EXPECT_EQ(seconds, c.seconds);
            EXPECT_EQ(from.wYear, c.fromYear);
        }
    }
}

TEST_F(Utc2GpsTableTest, NoTableWithoutTheRootOrFile)
{
    // The root has to be called UTC2GPSTable, with the same capitals. A document that breaks off
    // or is empty also gives an empty table, and the table can still be queried.
    for (const char* text :
         {"<Other><UTC2GPS><ValidFrom>2017-01-01</ValidFrom><Seconds>18</Seconds></UTC2GPS></Other>",
          "<utc2gpstable><UTC2GPS><ValidFrom>2017-01-01</ValidFrom><Seconds>18</Seconds></UTC2GPS></utc2gpstable>",
          "<UTC2GPSTable><UTC2GPS><ValidFrom>2017-01-01</ValidFrom>", ""}) {
        SCOPED_TRACE(text);
        CUTC2GPSTable table(Write(text));
        EXPECT_EQ(table.GetSize(), 0u);
        double seconds = 0;
        SYSTEMTIME from{};
        EXPECT_FALSE(table.GetLeapSeconds(Utc(2020, 1, 1), seconds, from));
    }
    // A path in an existing folder to a file that is not there: the constructor copes and leaves
    // the table empty.
    CUTC2GPSTable missing((m_file.parent_path() / "no-such-utc2gps.xml").string());
    EXPECT_EQ(missing.GetSize(), 0u);
}

TEST_F(Utc2GpsTableTest, ShippedTable)
{
    CUTC2GPSTable table(std::string(TAMSORA_SOURCE_DIR) + "/resources/data/utc2gps.xml");
    // A lower bound, so the test still holds when an entry is added to the file.
    ASSERT_GE(table.GetSize(), 18u);
    // With the newest first, the seconds have to fall strictly from one entry to the next. A
    // duplicate or a swapped pair breaks this.
    for (std::size_t i = 1; i < table.GetSize(); ++i)
        EXPECT_LT(table[i].Seconds, table[i - 1].Seconds);
    // GPS-UTC = TAI-UTC - 19 (IERS Bulletin C values).
    double seconds = 0;
    SYSTEMTIME from{};
    // TAI-UTC was 36 s then, and 36 - 19 = 17. From 2017 on it is 37 - 19 = 18.
    ASSERT_TRUE(table.GetLeapSeconds(Utc(2016, 6, 1), seconds, from));
    EXPECT_EQ(seconds, 17.0);
    EXPECT_EQ(from.wYear, 2015);
    EXPECT_EQ(from.wMonth, 7);
    ASSERT_TRUE(table.GetLeapSeconds(Utc(2017, 1, 1), seconds, from));
    EXPECT_EQ(seconds, 18.0);
    // The first step after GPS time began, 20 - 19 = 1. The second before it lies ahead of the
    // whole table and finds nothing.
    ASSERT_TRUE(table.GetLeapSeconds(Utc(1981, 7, 1), seconds, from));
    EXPECT_EQ(seconds, 1.0);
    EXPECT_FALSE(table.GetLeapSeconds(Utc(1981, 6, 30, 23, 59, 59), seconds, from));
}

TEST(Utc2GpsCompare, KeyAndDirection)
{
    // The later entry has the smaller number of seconds, so the two sort keys give opposite
    // results and a mix-up would show.
    CUTC2GPSTable::UTC2GPSEntry older{Utc(2015, 7, 1), 36};
    CUTC2GPSTable::UTC2GPSEntry newer{Utc(2017, 1, 1), 35};
    CUTC2GPSTable::UTC2GPSEntry invalid{SYSTEMTIME{}, 1};
    struct Case {
        int32_t key;
        int32_t direction;
        // References to the three entries above, which outlive the list of cases.
        const CUTC2GPSTable::UTC2GPSEntry& a;
        const CUTC2GPSTable::UTC2GPSEntry& b;
        int expected;
    };
    // Direction -1 reverses the result of 1, and equal entries give 0 either way. An entry with an
    // all-zero date counts as older than any other here.
    const Case cases[] = {
        {CUTC2GPSTable::kSortByValidFrom, -1, older, newer, 1},
        {CUTC2GPSTable::kSortByValidFrom, -1, newer, older, -1},
        {CUTC2GPSTable::kSortByValidFrom, 1, older, newer, -1},
        {CUTC2GPSTable::kSortByValidFrom, -1, older, older, 0},
        {CUTC2GPSTable::kSortByValidFrom, 1, invalid, older, -1},
        {CUTC2GPSTable::kSortBySeconds, 1, older, newer, 1},
        {CUTC2GPSTable::kSortBySeconds, -1, older, newer, -1},
    };
    for (const auto& c : cases) {
        // Key and direction are static, so they have to be set before each comparison.
        CUTC2GPSTable::SetCompareOrder(c.key, c.direction);
        EXPECT_EQ(CUTC2GPSTable::CompareEntries(c.a, c.b), c.expected);
    }
    // Restores newest first; otherwise the last case, by seconds, would stay in force for tests
    // that run later in the same process.
    CUTC2GPSTable::SetCompareOrder(CUTC2GPSTable::kSortByValidFrom, -1);
}

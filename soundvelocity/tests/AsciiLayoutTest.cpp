/*
 * Checks a layout's field list, its column and format rules, and the XML form in which lists of
 * layouts are kept. The first three tests work on objects in memory; the LayoutFileTest cases
 * write and read through CLayoutFile, as text or on disk. CLayoutFile works on the list handed to
 * it, so a list that is used again must be cleared or known to be empty before the next read.
 * Files go to a temporary folder named by the process id, which is removed after each test.
 */
#include "soundvelocity/ascii/Layout.h"
#include "soundvelocity/ascii/LayoutFile.h"

#include "tamsora/HandledErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ascii_layout_test {

namespace {

using namespace Zel::Format::ASCII;

// The end is one past the last column: start 1 and length 4 give 5, where the next field may
// begin. An id of -1 asks the layout to assign one.
CField Field(int32_t id, int32_t start = 1, int32_t length = 0)
{
    CField f;
    f.id = id;
    f.start = start;
    f.length = length;
    f.end = start + length;
    return f;
}

std::vector<int32_t> Ids(const CLayout& layout)
{
    std::vector<int32_t> ids;
    for (const auto& f : layout.fields)
        ids.push_back(f.id);
    return ids;
}

TEST(AsciiLayout, FieldIdsAndListCommands)
{
    CLayout layout;
    layout.AddField(Field(-1));
    layout.AddField(Field(-1));
    layout.AddField(Field(-1));
    EXPECT_EQ(Ids(layout), (std::vector<int32_t>{1, 2, 3}));
    layout.AddField(Field(7));
    // A new id follows the highest one so far, not the number of fields: after 7 the fifth field
    // gets 8.
    layout.AddField(Field(-1));
    EXPECT_EQ(Ids(layout).back(), 8);
    // Ids given by the caller may repeat. The list is now 1, 2, 3, 7, 8, 7, and removing 7 takes
    // out the first match alone.
    layout.AddField(Field(7));
    layout.RemoveField(7);
    EXPECT_EQ(Ids(layout), (std::vector<int32_t>{1, 2, 3, 8, 7}));

    // The second argument is the id to insert before. With no field 42 nothing is inserted and no
    // id is used up, since the next insertion still gets 9, one past the highest id 8.
    EXPECT_EQ(layout.InsertField(Field(-1), 42), -1);
    EXPECT_EQ(layout.fields.size(), 5u);
    EXPECT_EQ(layout.InsertField(Field(-1), 1), 0);
    EXPECT_EQ(layout.fields[0].id, 9);
    // A move returns the index where the field ends up. From 9, 1, 2, 3, 8, 7 the first field
    // cannot go up nor the last one down, so both keep their index; an unknown id gives -1.
    EXPECT_EQ(layout.MoveFieldUp(9), 0);
    EXPECT_EQ(layout.MoveFieldDown(7), 5);
    EXPECT_EQ(layout.MoveFieldDown(9), 1);
    EXPECT_EQ(Ids(layout), (std::vector<int32_t>{1, 9, 2, 3, 8, 7}));
    CLayout empty;
    EXPECT_EQ(empty.MoveFieldUp(1), -1);
    EXPECT_EQ(empty.MoveFieldDown(1), -1);
    // Several fields share category 0, which Field() leaves at its default; the answer is the id
    // of the one that stands first.
    EXPECT_EQ(layout.FieldIdOfCategory(0), 1);
    EXPECT_EQ(layout.FieldIdOfCategory(5), -1);
}

TEST(AsciiLayout, ColumnCheck)
{
    CLayout separated;
    separated.separation = 44;
    // With a separator the columns play no part, so a length of 0 passes.
    separated.AddField(Field(-1, 1, 0));
    EXPECT_TRUE(separated.CheckColumns());

    CLayout fixed;
    // Separation 0 means fixed columns. No fields at all is valid, and so are fields that adjoin,
    // here columns 1 to 4 and 5 to 8.
    fixed.separation = 0;
    EXPECT_TRUE(fixed.CheckColumns());
    fixed.AddField(Field(-1, 1, 4));
    fixed.AddField(Field(-1, 5, 4));
    EXPECT_TRUE(fixed.CheckColumns());
    // Column 4 now belongs to both fields, so the check fails.
    fixed.fields[1].start = 4;
    EXPECT_FALSE(fixed.CheckColumns());
    // Nothing overlaps here, but a fixed column of length 0 could hold no text and is refused.
    fixed.fields[1] = Field(2, 9, 0);
    EXPECT_FALSE(fixed.CheckColumns());
}

TEST(AsciiLayout, FormatCodes)
{
    // A code that does not suit the value type is replaced by one that does, such as 36 by 32 for
    // Real; a fitting one, such as 57 for Date, is kept.
    EXPECT_EQ(NormalizeFormatType(Real, 36), 32);
    EXPECT_EQ(NormalizeFormatType(Latitude, 10), 156);
    EXPECT_EQ(NormalizeFormatType(Text, 101), 0);
    EXPECT_EQ(NormalizeFormatType(Date, 57), 57);
    std::map<int32_t, std::string> names;
    EXPECT_FALSE(GetFormatNames(Skip, names));
    EXPECT_TRUE(GetFormatNames(Time, names));
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(names[103], "Seconds since 1970");
    std::map<int32_t, std::string> patterns;
    EXPECT_TRUE(GetFormatPatterns(Longitude, patterns));
    EXPECT_EQ(patterns[156], "%3d;%02.2d;%08.5lf %1c");
    // Looked up with count because operator[] would insert the missing key.
    EXPECT_EQ(patterns.count(10), 0u);
    patterns.clear();
    GetFormatPatterns(Latitude, patterns);
    EXPECT_EQ(patterns[14], "%13.9lf");
    // The -5 shows that a code without a conversion leaves the output argument untouched.
    int32_t converted = -5;
    EXPECT_FALSE(ConvertLegacyFormatType(24, converted));
    EXPECT_EQ(converted, -5);
    EXPECT_TRUE(ConvertLegacyFormatType(22, converted));
    EXPECT_EQ(converted, 50);
    CLayout layout;
    // Reading through operator[] adds a missing index with type Skip, so a mere look-up changes
    // the container. Use Contains or Find where it must stay as it is.
    EXPECT_EQ(layout.categories[4].valueType, Skip);
    EXPECT_TRUE(layout.categories.Contains(4));
}

class LayoutFileTest : public ::testing::Test {
protected:
    // Only composes the path. Folders come into being when a layout file is written or a test
    // creates them.
    std::string Path(const std::string& name) const
    {
        return (std::filesystem::temp_directory_path() / ("layouts-" + std::to_string(::getpid())) / name).string();
    }
    // The name "x" serves just to reach the parent folder. remove_all does not fail when a test
    // has created nothing.
    void TearDown() override { std::filesystem::remove_all(std::filesystem::path(Path("x")).parent_path()); }
};

TEST_F(LayoutFileTest, WritesAndReadsLayouts)
{
    CLayoutList empty;
    const std::string path = Path("sub/folder/formats.xml");  // folders are created
    ASSERT_TRUE(CLayoutFile(empty).Write(path));
    CLayoutList read;
    // True means that the file was readable, not that it held layouts.
    EXPECT_TRUE(CLayoutFile(read).Read(path));
    EXPECT_TRUE(read.empty());

    CLayout layout;
    layout.description = "CTD <a&b>";
    layout.readOnly = true;
    layout.separation = 44;
    layout.alignment = 1;
    layout.categories.SetCategory(-1, {Skip, "[Skip]"});
    layout.categories.SetCategory(0, {Date, "Date"});
    layout.categories.SetCategory(1, {Real, "Depth"});
    CField f = Field(5);
    f.category = 1;
    f.valueType = Real;
    f.formatType = 33;
    f.scaleFactor = 0.1;
    layout.AddField(f);
    // The same field object is used again, so this one still carries Real, format 33 and scale 0.1
    // from the field before.
    f.id = 2;
    f.category = 7;  // not a category of the layout
    layout.AddField(f);
    f.id = 9;
    f.category = 0;
    f.valueType = Date;
    f.formatType = 57;
    f.formatString = "%Y";
    layout.AddField(f);
    CLayoutList list{layout};
    const std::string text = CLayoutFile(list).ToText();
    // The count of 3 includes the entry of index -1. That entry comes first and takes number 0 but
    // is not written, so the elements start at Category_1, which holds index 0.
    EXPECT_NE(text.find("<Number_Of_Categories>3</Number_Of_Categories>"), std::string::npos);
    EXPECT_EQ(text.find("<Category_0>"), std::string::npos);
    EXPECT_NE(text.find("<Category_1>\n                <Index>0</Index>"), std::string::npos);
    // Seventeen significant digits bring a double back unchanged, which the exact comparison with
    // 0.1 below relies on.
    EXPECT_NE(text.find("<Scale_Factor>0.10000000000000001</Scale_Factor>"), std::string::npos);
    EXPECT_NE(text.find("CTD &lt;a&amp;b&gt;"), std::string::npos);
    ASSERT_TRUE(CLayoutFile(list).Write(path));

    read.clear();
    ASSERT_TRUE(CLayoutFile(read).Read(path));
    ASSERT_EQ(read.size(), 1u);
    const CLayout& back = read[0];
    EXPECT_EQ(back.description, "CTD <a&b>");
    EXPECT_TRUE(back.readOnly);
    // Not a plain round trip: the alignment set to 1 above comes back as 3.
    EXPECT_EQ(back.alignment, 3);
    EXPECT_EQ(back.maxFieldId, 9);
    EXPECT_EQ(Ids(back), (std::vector<int32_t>{5, 2, 9}));
    EXPECT_EQ(back.fields[0].scaleFactor, 0.1);
    EXPECT_EQ(back.fields[0].formatType, 33);
    // Category 7 has no entry in the file, so the field gets type Skip, and with it format 0
    // instead of the Real and 33 it was written with.
    EXPECT_EQ(back.fields[1].valueType, Skip);
    EXPECT_EQ(back.fields[1].formatType, 0);
    EXPECT_EQ(back.fields[2].formatString, "%Y");
    EXPECT_TRUE(back.categories.Contains(7));  // added by the field's look-up
    EXPECT_FALSE(back.categories.Contains(-1));
    EXPECT_EQ(back.categories.size(), 3u);
}

TEST_F(LayoutFileTest, DefaultsAndDamagedFiles)
{
    // Wraps the body in the elements common to all cases, so that each case spells out just what
    // it is about.
    auto read = [](const std::string& body, CLayoutList& list) {
        return CLayoutFile(list).ReadText("<?xml version=\"1.0\"?><settings><ASCII_Format>" + body +
                                          "</ASCII_Format></settings>");
    };
    CLayoutList list;
    // The version is one above the 20070726 accepted below. The whole file is refused and the list
    // stays empty.
    EXPECT_FALSE(read("<General><Version>20070727</Version><Number_of_Layouts>1</Number_of_Layouts></General>"
                      "<Layout_0/>",
                      list));
    EXPECT_TRUE(list.empty());

    EXPECT_TRUE(read("<General><Version>20070726</Version><Number_of_Layouts>2</Number_of_Layouts></General>"
                     "<Layout_0><Read_Only>yes</Read_Only><Number_Of_Fields>2</Number_Of_Fields>"
                     "<Field_0><ID>-1</ID></Field_0><Field_1><Format_Type>99</Format_Type></Field_1></Layout_0>"
                     "<Layout_1><Read_Only>YES</Read_Only></Layout_1>",
                     list));
    ASSERT_EQ(list.size(), 2u);
    // Neither "yes" nor "YES" counts as true.
    EXPECT_FALSE(list[0].readOnly);
    EXPECT_FALSE(list[1].readOnly);
    // Elements absent from a file get the reader's defaults, 44 and 13. These differ from the 32
    // and 10 of a newly constructed CLayout, checked below.
    EXPECT_EQ(list[0].separation, 44);
    EXPECT_EQ(list[0].termination, 13);
    // The field with ID -1 is numbered 1, while one without an ID element gets 0.
    EXPECT_EQ(Ids(list[0]), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(CLayout().separation, 32);
    EXPECT_EQ(CLayout().termination, 10);

    list.clear();
    EXPECT_FALSE(read("<General><Version>20070726</Version><Number_of_Layouts>3</Number_of_Layouts></General>"
                      "<Layout_0/><Layout_1><Number_Of_Fields>2</Number_Of_Fields><Field_0/></Layout_1><Layout_2/>",
                      list));
    // Layout_1 claims two fields but has one, which ends the reading with false. Layout_0,
    // complete by then, stays in the list, so a caller can get layouts along with a failure.
    EXPECT_EQ(list.size(), 1u);

    // The categories present are read in their number's order whatever count the file claims:
    // a count of two thousand million costs no more than the elements there are.
    list.clear();
    EXPECT_TRUE(read("<General><Version>20070726</Version><Number_of_Layouts>1</Number_of_Layouts></General>"
                     "<Layout_0><Number_Of_Categories>000002079957139</Number_Of_Categories>"
                     "<Category_10><Index>3</Index><Description>Later</Description><Value_Type>2</Value_Type>"
                     "</Category_10>"
                     "<Category_2><Index>3</Index><Description>Earlier</Description><Value_Type>1</Value_Type>"
                     "</Category_2>"
                     "<Category_02><Index>4</Index><Value_Type>1</Value_Type></Category_02>"
                     "<Category_1><Index>5</Index><Value_Type>1</Value_Type></Category_1>"
                     "<Category_-1><Index>6</Index><Value_Type>1</Value_Type></Category_-1>"
                     "</Layout_0>",
                     list));
    ASSERT_EQ(list.size(), 1u);
    // Both Category_2 and Category_10 set index 3. Number 10 is applied last and wins, although it
    // stands first in the file.
    EXPECT_EQ(list[0].categories[3].description, "Later");
    EXPECT_EQ(list[0].categories[3].valueType, 2);
    EXPECT_TRUE(list[0].categories.Contains(5));
    // Category_02 and Category_-1 are not accepted spellings of a number, so their indices 4 and 6
    // never arrive.
    EXPECT_FALSE(list[0].categories.Contains(4));
    EXPECT_FALSE(list[0].categories.Contains(6));
    list.clear();
    EXPECT_TRUE(read("<General><Version>20070726</Version><Number_of_Layouts>1</Number_of_Layouts></General>"
                     "<Layout_0><Number_Of_Categories>2</Number_Of_Categories>"
                     "<Category_2><Index>3</Index><Value_Type>1</Value_Type></Category_2></Layout_0>",
                     list));
    ASSERT_EQ(list.size(), 1u);
    // The count is still an upper bound: with 2, number 2 is already out of range and its element
    // is ignored.
    EXPECT_FALSE(list[0].categories.Contains(3));

    // A control character in a name cannot stand in XML: it is written as '?' and the file stays readable.
    CLayout odd;
    // Split into two literals because a hex escape takes every hex digit that follows: "\x01b"
    // would be the single character 0x1b.
    odd.description = std::string("a\x01"
                                  "b");
    CLayoutList oddList{odd};
    list.clear();
    ASSERT_TRUE(CLayoutFile(list).ReadText(CLayoutFile(oddList).ToText()));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].description, "a?b");

    list.clear();
    EXPECT_FALSE(CLayoutFile(list).ReadText("<settings><ASCII_Format>"));
    EXPECT_FALSE(CLayoutFile(list).Read("/nonexistent/formats.xml"));
    // A write that cannot happen reports false.
    EXPECT_FALSE(CLayoutFile(list).Write("/proc/version/formats.xml"));
}

// A folder, or a file past the size of any layout file (sparse, never read), gives no layouts
// and a warning naming it with the cause.
TEST_F(LayoutFileTest, FoldersAndOversizedFilesAreNamedWithTheirCause)
{
    CLayoutList none;
    const std::string huge = Path("huge.xml");
    ASSERT_TRUE(CLayoutFile(none).Write(huge));
    // One byte over the limit: 4 * 1024 * 1024 + 1 = 4194305, the number expected in the warning.
    std::filesystem::resize_file(huge, kMaxLayoutFileBytes + 1);
    const std::string folder = Path("folder.xml");
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path;
        std::string warning;
    };
    // A missing file also fails to read but gives no warning, unlike the other two.
    const Case cases[] = {
        {folder, "The ASCII layouts cannot be read: " + folder + " is a folder\n"},
        {huge,
         "The ASCII layouts cannot be read: " + huge + " holds 4194305 bytes, more than the 4 MiB of a layout file\n"},
        {Path("none.xml"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Created for each case and ahead of the read, so that Joined() holds the warnings of this
        // path alone.
        const TamsoraTest::HandledErrors errors;
        CLayoutList list;
        EXPECT_FALSE(CLayoutFile(list).Read(c.path));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(errors.Joined(), c.warning);
    }
}

}  // namespace

}  // namespace ascii_layout_test

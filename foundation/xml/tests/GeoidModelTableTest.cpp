/*
 * Checks how GEOIDMODELS XML becomes rows of text columns. The first two tests load fixture files,
 * so their expected values must change together with those files. The others use paths that give
 * no rows, an in-memory stream handed straight to ReadRow, and a row filled by hand.
 */
#include "foundation/xml/GeoidModelTable.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
const std::filesystem::path kData = std::filesystem::path(TAMSORA_TEST_DATA_DIR) / "foundation";
}

TEST(GeoidModelTable, ReadsAcceptedRecordsInFileOrder)
{
    GeoidModelTable table(kData / "GEOIDMODELS.xml");
    // Stops the test here on a wrong count, before the rows are indexed.
    ASSERT_EQ(table.size(), 3u);

    const GeoidModelRow& geoid = table[0];
    EXPECT_EQ(geoid.GetId(), 5);
    EXPECT_EQ(geoid.Get(GeoidModelTable::kModelKind), "Geoid_Height_Model");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kEpsg), "3855");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kMethod), "grid");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kStatus), "1");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kGeoidName), "EGM2008 2.5'");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kFileDatum), "WGS 84");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kDatumName), "EGM2008 height");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kGeoidFile), "egm08_25.gtx");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kFileOption), "3");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kFileUnit), "m");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kCalcOption), "1");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kMask), "*.gtx");
    EXPECT_EQ(geoid.Get(GeoidModelTable::kStDev), "0.05");
    // The thirteen columns checked above and the id make 14, so an extra stored column would show
    // up here.
    EXPECT_EQ(geoid.Columns().size(), 14u);

    const GeoidModelRow& correction = table[1];
    EXPECT_EQ(correction.Get(GeoidModelTable::kId), "1500");
    EXPECT_EQ(correction.Get(GeoidModelTable::kModelKind), "Height_Correction_Model");
    // The child element wins over the attribute; an empty name stays absent.
    EXPECT_EQ(correction.Get(GeoidModelTable::kEpsg), "5710");
    EXPECT_EQ(correction.Get(GeoidModelTable::kStatus), "2");
    EXPECT_EQ(correction.Get(GeoidModelTable::kGeoidName), "");
    EXPECT_EQ(correction.GetId(), 1500);

    const GeoidModelRow& empty = table[2];
    // Ids run 5, 1500, 2: rows keep the order of the file and are not sorted by id.
    EXPECT_EQ(empty.GetId(), 2);
    EXPECT_EQ(empty.Get(GeoidModelTable::kMethod), "poly");
    EXPECT_EQ(empty.Columns().size(), 3u);
}

TEST(GeoidModelTable, MalformedFileKeepsRowsBeforeTheFault)
{
    GeoidModelTable table(kData / "GEOIDMODELS_truncated.xml");
    // The fault does not escape the constructor as an exception; rows completed before it stay.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].Get(GeoidModelTable::kGeoidName), "First");
    EXPECT_EQ(table[1].Get(GeoidModelTable::kGeoidName), "Second");
}

TEST(GeoidModelTable, MissingOrEmptyInputGivesEmptyTable)
{
    EXPECT_EQ(GeoidModelTable("").size(), 0u);
    EXPECT_EQ(GeoidModelTable(kData / "no-such-file.xml").size(), 0u);

    std::istringstream other("<OTHER><Model id=\"5\"/></OTHER>");
    Zel::xml::reader reader(other);
    // The root has another name, so the search runs to the end of the input. ReadRow must then
    // report no row and leave the row empty, although a Model element went by.
    reader.find_element("GEOIDMODELS");
    GeoidModelRow row;
    EXPECT_FALSE(GeoidModelTable::ReadRow(reader, row));
    EXPECT_TRUE(row.Columns().empty());
}

TEST(GeoidModelRow, AccessorsAndColumnNames)
{
    GeoidModelRow row;
    EXPECT_EQ(row.GetId(), 0);
    row.Set(GeoidModelTable::kId, "12");
    row.Set(GeoidModelTable::kMask, "a");
    row.Set(GeoidModelTable::kMask, "b");
    // Three calls to Set leave two columns, since the second value for kMask replaces the first.
    EXPECT_EQ(row.Columns().size(), 2u);
    EXPECT_EQ(row.Get(GeoidModelTable::kMask), "b");
    EXPECT_EQ(row.GetId(), 12);
    row.Set(GeoidModelTable::kId, "12x");
    // One trailing letter makes the whole id 0; the leading 12 is not used.
    EXPECT_EQ(row.GetId(), 0);
    row.Clear();
    EXPECT_EQ(row.Get(GeoidModelTable::kMask), "");

    EXPECT_EQ(GeoidModelTable::ColumnOf("GeoidName"), 1);
    EXPECT_EQ(GeoidModelTable::ColumnOf("StDev"), 26);
    // Names match case-sensitively, and an unknown name gives -1.
    EXPECT_EQ(GeoidModelTable::ColumnOf("geoidname"), -1);
    EXPECT_EQ(GeoidModelTable::ColumnOf(""), -1);
}

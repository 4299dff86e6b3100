#include "geodesy-lib/definitions/wkt/VerticalDatumCatalogue.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <gtest/gtest.h>

using namespace Zel::geo2;

namespace {

// Knows EPSG 5714 (MSL height, datum 5100, metres, up) and a few units.
class fake_dataset : public vertical_datum_dataset {
public:
    int find_vertical_crs(int datum_code, int unit_code, bool height_up) const override
    {
        // The result 0 means that no system matches, which sends the catalogue on to composing its
        // own.
        return datum_code == 5100 && unit_code == 9001 && height_up ? 5714 : 0;
    }
    std::string crs_wkt_by_code(int code) const override
    {
        return code == 5714 ? "VERT_CS[\"MSL height\",AUTHORITY[\"EPSG\",\"5714\"]]" : std::string();
    }
    std::string vertical_datum_wkt(int code) const override
    {
        // Any code is accepted and echoed, so the expected strings reveal which code the catalogue
        // asked for.
        return "VERT_DATUM[\"epsg datum\",2005,AUTHORITY[\"EPSG\",\"" + std::to_string(code) + "\"]]";
    }
    std::string unit_wkt(int code) const override
    {
        return "UNIT[\"u\",1,AUTHORITY[\"EPSG\",\"" + std::to_string(code) + "\"]]";
    }
    bool find_unit(int code, unit_of_measure& out) const override
    {
        // Only the fathom is known here. The suffixes ftUS and ft for codes 9003 and 9002
        // therefore do not come from this method.
        if (code != 9014)
            return false;
        out = unit_of_measure::fathom();
        return true;
    }
};

}  // namespace

TEST(VerticalDatumCatalogue, LooksUpRowsByCodeAndName)
{
    const fake_dataset dataset;
    const vertical_datum_catalogue catalogue(dataset);
    EXPECT_EQ(catalogue.entries().size(), 38u);
    ASSERT_NE(catalogue.find_by_name("LAT"), nullptr);
    EXPECT_EQ(catalogue.find_by_name("LAT")->code, 1080);
    EXPECT_EQ(catalogue.find_by_name("Lowest Astronomical Tide")->code, 1080);
    // Names are compared with case, so "lat" does not find LAT.
    EXPECT_EQ(catalogue.find_by_name("lat"), nullptr);
    for (const int unused : {1, 8, 9, 13, 16, 17, 18, 22, 24, 26, 28, 29, 30, 31, 33, 34, -1080})
        EXPECT_EQ(catalogue.find_by_code(unused), nullptr) << unused;
    EXPECT_EQ(catalogue.find_by_code(38)->abbreviation, "ST");
    // Codes below 1024 are the row's one-based position plus one.
    for (std::size_t i = 0; i < catalogue.entries().size(); ++i)
        if (catalogue.entries()[i].code < 1024) {
            // The index is zero-based, hence the 2: the row at index 36 has code 38. Rows with
            // larger codes still occupy a position, so inserting or removing a row shifts the
            // codes after it.
            EXPECT_EQ(catalogue.entries()[i].code, static_cast<std::int64_t>(i + 2));
        }
    EXPECT_EQ(catalogue.descriptions(1), catalogue.descriptions(2));
    EXPECT_EQ(catalogue.descriptions(1).size(), 16u);
    // Group 0 selects the whole catalogue, 1 and 2 give the same 16 rows, and 3 gives none.
    EXPECT_EQ(catalogue.abbreviations(0).size(), 38u);
    EXPECT_EQ(catalogue.abbreviations(0).front(), "ALAT");
    EXPECT_TRUE(catalogue.descriptions(3).empty());
}

TEST(VerticalDatumCatalogue, ComposesVerticalSystems)
{
    const fake_dataset dataset;
    const vertical_datum_catalogue catalogue(dataset);
    EXPECT_EQ(catalogue.vertical_crs_wkt("Mean Sea Level", 9001, true, false, "", 0, 0), "");
    EXPECT_EQ(catalogue.vertical_crs_wkt("MSL", 9001, true, false, "", 0, 0),
              "VERT_CS[\"MSL height\",AUTHORITY[\"EPSG\",\"5714\"]]");
    // Code 35 is below 1024 and is written under the ZEL authority, while LAT with 1080 further
    // down takes its datum text from the dataset. Metres add no suffix to the name.
    EXPECT_EQ(catalogue.vertical_crs_wkt("MTL", 9001, true, false, "Den Helder", 0, 0),
              "VERT_CS[\"Mean Tide Level height at Den Helder\",VERT_DATUM[\"Mean Tide Level\",2006,"
              "AUTHORITY[\"ZEL\",\"35\"]],UNIT[\"u\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"height\",UP]]");
    const std::string feet = catalogue.vertical_crs_wkt("MTL", 9003, false, false, "", 0, 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(feet.rfind("VERT_CS[\"Mean Tide Level depth (ftUS)\",", 0), 0u) << feet;
    EXPECT_NE(feet.find("AXIS[\"depth\",DOWN]"), std::string::npos);
    // The period of 19 years counts its first year: 1983 + 19 - 1 = 2001.
    const std::string epsg = catalogue.vertical_crs_wkt("LAT", 9002, true, false, "", 1983, 19);
    EXPECT_EQ(epsg, "VERT_CS[\"Lowest Astronomical Tide height1983-2001 (ft)\",VERT_DATUM[\"epsg datum\",2005,"
                    "AUTHORITY[\"EPSG\",\"1080\"]],UNIT[\"u\",1,AUTHORITY[\"EPSG\",\"9002\"]],AXIS[\"height\",UP]]");
    EXPECT_EQ(Zel::geo2::wkt::wkt_object::read(epsg).child_count(), 1);

    EXPECT_EQ(catalogue.vertical_crs_name("Low Water", 9014, true, false, "", 0, 0), "Low Water height (fathom)");
    // An unknown unit code drops the suffix and does not fail.
    EXPECT_EQ(catalogue.vertical_crs_name("Low Water", 1234, true, false, "", 0, 0), "Low Water height");
    // With the identifier flag set, spaces and punctuation give way to single underscores, as in
    // St_Helier.
    EXPECT_EQ(catalogue.vertical_crs_name("Low Water", 9003, false, true, "St. Helier", 0, 0),
              "Low_Water_depth_at_St_Helier_ftUS");
}

TEST(VerticalDatumCatalogue, IdentifiersKeepLettersDigitsAndPlus)
{
    std::string text = "  CH1903+ / LV95 (x)__";
    // The string is changed in place. Each run of other characters shrinks to one underscore, so "
    // / " becomes "_"; a leading one is kept, a trailing one removed.
    make_identifier(text);
    EXPECT_EQ(text, "_CH1903+_LV95_x");
}

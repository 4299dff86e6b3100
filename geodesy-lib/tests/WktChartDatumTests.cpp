// A template's chart datum through the set-up text: the height record's geoid model from the
// shipped catalogue (EGM96 on WGS 84 over an OSGB36 grid) written as WKT with the names of its
// vertical system and datum, and read back by the library's reader into the same set-up.
#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/GeodeticRecords.h"
#include "geodesy-lib/db/SetupRecords.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"

#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

using namespace Zel::geo2;

namespace {

constexpr std::int32_t kShippedEgm96 = 96;

std::string write_chart_datum_setup(coordinate_manager& m)
{
    wkt::wkt_writer writer(true);
    writer.metadata.name = "setup";
    writer.metadata.timestamp = "2026-01-02T03:04:05";
    return writer.write_coordinate_manager(m, false);
}

// OSGB36 / British National Grid with the chart datum "EGM96 (Global)" (model 96, on WGS 84).
coordinate_manager osgb36_with_egm96()
{
    const auto entries = wkt::read_geoid_catalogue({std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/Geoid"});
    EXPECT_EQ(entries.size(), 1u);
    db::geodetic_records r;
    r.datums = {db::datum_record{1, "OSGB36", "Airy 1830", 0, 0, 6377563.396, 1.0, 299.3249646}};
    r.projection = db::projection_record{3, 1.0, "British National Grid", 0, 0};
    r.transverse_mercator = db::transverse_mercator_record{49, 0.0, -2.0, -100000.0, 400000.0, 0.9996012717};
    r.height = db::height_record{};
    r.height->block.datum = 0;
    r.height->block.geoid_datum = builtin_wgs84_index;
    r.height->block.geoid_code = kShippedEgm96;
    r.height->block.geoid_file = "egm96_15.gtx";
    r.height->block.level_code = 1000;
    coordinate_manager m;
    db::init(r, m, false, {}, [&](std::int32_t code, const std::string&) {
        return code == kShippedEgm96 && !entries.empty() ? entries.front() : nullptr;
    });
    return m;
}

}  // namespace

TEST(WktChartDatum, TheVerticalSystemKeepsItsNamesAndModelThroughTheText)
{
    coordinate_manager m = osgb36_with_egm96();
    const vertical_datum* v = m.survey_vertical_datum();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->has_models()) << "the catalogue's grid is read bilinearly, as PROJ reads it";

    const std::string text = write_chart_datum_setup(m);
    EXPECT_NE(text.find(R"w(VERT_CS["EGM96 (Global)",VERT_DATUM["EGM96 (Global)",2005])w"), std::string::npos) << text;
    EXPECT_EQ(text.find(R"w(VERT_CS["")w"), std::string::npos) << text;
    EXPECT_EQ(text.find(R"w(VERT_DATUM["")w"), std::string::npos) << text;
    EXPECT_NE(text.find(R"w(TRANSFORM["WGS 84 to EGM96 (Global)",PARAM_MT["Geoid_Height_Model")w"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"w(PARAMETER["geoid_model_file","egm96_15.gtx"])w"), std::string::npos) << text;

    // Read back: the same vertical system, datum and model, and the same text again.
    coordinate_manager read;
    wkt::wkt_reader reader;
    ASSERT_TRUE(reader.read_into_copy(text, read, false)) << reader.error_text() << "\n" << text;
    const vertical_datum* back = read.survey_vertical_datum();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), v->name());
    EXPECT_EQ(back->datum.name(), v->datum.name());
    ASSERT_TRUE(back->has_models());
    EXPECT_EQ(back->models().size(), v->models().size());
    EXPECT_EQ(write_chart_datum_setup(read), text);
}

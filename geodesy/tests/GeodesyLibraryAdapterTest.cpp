#include "geodesy/GeodesyLibraryAdapter.h"

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"
#include "foundation/text/ZelTime.h"
#include "geodesy/ShiftCatalogue.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Zel::geo2::db;

namespace {

GeodeticRecordMap UtmRecords()
{
    geodetic_records r;
    // as the writer makes them: Greenwich carries its EPSG code
    r.user_unit = user_unit_record{"meter", 1.0};
    r.datums = {datum_record{1, "ED50", "International 1924", 8901, 8900, 6378388.0, 1.0, 297.0},
                datum_record{2, "WGS 84", "WGS 84", 8901, 8900, 6378137.0, 1.0, 298.257223563}};
    r.projection = projection_record{1, 1.0, "Universal Transverse Mercator (North Hemisphere)", 0, 0};
    r.transverse_mercator = transverse_mercator_record{31, 0.0, 3.0, 0.0, 500000.0, 0.9996};
    transformation_record t;
    t.source = 1;
    t.target = 2;
    t.variant = 1;
    t.translation = {-87.0, -98.0, -121.0};
    r.transformations = {t};
    r.height = height_record::without_vertical_datum(0);
    r.classic[rec_classic_139] = {record_bytes{0, 0, 0x80, 0x41}};
    return r.to_records();
}

}  // namespace

TEST(GeodesyLibraryAdapter, RecordsReadIntoTheLibraryWriteBackUnchanged)
{
    CGeodesyLibraryAdapter library;
    const GeodeticRecordMap stored = UtmRecords();
    GeodeticSetup setup;
    ASSERT_TRUE(library.InitFromRecords(stored, setup));
    ASSERT_TRUE(setup.native);
    GeodeticRecordMap written;
    ASSERT_TRUE(library.FormatRecords(setup, written));
    ASSERT_EQ(written.size(), stored.size());
    for (const auto& [id, images] : stored) {
        ASSERT_EQ(written[id].size(), images.size()) << id;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const auto at = std::mismatch(images[i].begin(), images[i].end(), written[id][i].begin());
            EXPECT_TRUE(at.first == images[i].end())
                << "record " << id << " differs at " << (at.first - images[i].begin());
        }
    }
}

TEST(GeodesyLibraryAdapter, SetupsItCannotWriteKeepTheStoredRecords)
{
    CGeodesyLibraryAdapter library;
    GeodeticSetup setup;
    EXPECT_FALSE(library.InitFromRecords(GeodeticRecordMap{}, setup));

    // A projection type without meaning is not read: the set-up has no projection to write, no
    // records come out and the report says why.
    geodetic_records unknown = geodetic_records::from_index(index_of(UtmRecords()));
    unknown.projection->type = 24;
    ASSERT_TRUE(library.InitFromRecords(unknown.to_records(), setup));
    GeodeticRecordMap kept{{13, {record_bytes(72, 1)}}};
    EXPECT_FALSE(library.FormatRecords(setup, kept));
    EXPECT_EQ(kept.at(13).front(), record_bytes(72, 1));
    EXPECT_NE(library.LastError().find("get_map_projection"), std::string::npos) << library.LastError();

    // The stereographic projection with the RDNAPTRANS grid (type 14) is read and written back.
    geodetic_records rd = geodetic_records::from_index(index_of(UtmRecords()));
    rd.projection->type = 14;
    rd.azimuthal = azimuthal_record{52.15616056, 5.38763889, 463000.0, 155000.0, 0.9999079, 0.0};
    ASSERT_TRUE(library.InitFromRecords(rd.to_records(), setup));
    GeodeticRecordMap written;
    ASSERT_TRUE(library.FormatRecords(setup, written)) << library.LastError();
    ASSERT_EQ(written.count(16), 1u);
    EXPECT_EQ(geodetic_records::from_index(index_of(written)).projection->type, 14);
    EXPECT_EQ(written.count(22), 1u);

    // A Hotine projection is written (record 20), and the next call starts without reports.
    geodetic_records swiss = geodetic_records::from_index(index_of(UtmRecords()));
    swiss.projection->type = 9;
    swiss.oblique_mercator = oblique_mercator_record{46.9524, 7.4396, 90.0, 90.0, 200000.0, 600000.0, 1.0};
    ASSERT_TRUE(library.InitFromRecords(swiss.to_records(), setup));
    EXPECT_EQ(library.LastError().find("get_map_projection"), std::string::npos) << library.LastError();
    ASSERT_TRUE(library.FormatRecords(setup, kept));
    EXPECT_EQ(kept.count(20), 1u);
}

#if defined(TAMSORA_CRS_CATALOGUES)
// A shift picked from the classic list stores its list id: the set-up's text holds it, a
// seven-parameter one with its record's values and a grid one by its file, each under the EPSG
// code of its transformation. An id the list does not know still adds nothing.
TEST(GeodesyLibraryAdapter, ShiftsPickedFromTheClassicListAreWrittenWithTheirCodes)
{
    CShiftList shifts;
    ASSERT_TRUE(shifts.Load(std::string(TAMSORA_CRS_CATALOGUES) + "/DATUMSHIFTS.DAT"));
    CGeodesyLibraryAdapter library;
    library.UseShiftCatalogue(&shifts);
    struct Case {
        std::int32_t id;
        std::vector<std::string> written;  // in the transformation node
    };
    const Case cases[] = {
        {301, {"PARAM_MT[\"geocentric_translation\"", "PARAMETER[\"dx\",-87,", "AUTHORITY[\"EPSG\",\"1133\"]]"}},
        {459, {"PARAM_MT[\"NTV2\"", "\"BETA2007.gsb\"", "AUTHORITY[\"EPSG\",\"15949\"]]"}},
        {998, {}},
    };
    for (const Case& c : cases) {
        geodetic_records records = geodetic_records::from_index(index_of(UtmRecords()));
        records.transformations[0].shift_model = c.id;
        records.transformations[0].shift_method = c.id == 459 ? 12 : 0;
        GeodeticSetup setup;
        ASSERT_TRUE(library.InitFromRecords(records.to_records(), setup));
        const std::string text = library.WriteWkt(setup, "general", CZELTime());
        const std::size_t at = text.find("TRANSFORM[");
        EXPECT_EQ(at == std::string::npos, c.written.empty()) << c.id << ": " << text;
        for (const std::string& part : c.written)
            EXPECT_NE(text.find(part, at), std::string::npos) << c.id << ": " << part << " in " << text.substr(at);
    }
}
#endif

TEST(GeodesyLibraryAdapter, StoredHeightRecordIsKeptWhileItsReferenceIsTheSame)
{
    CGeodesyLibraryAdapter library;
    geodetic_records records = geodetic_records::from_index(index_of(UtmRecords()));
    // An offset-only height reference with the classic side's accuracy and head values.
    records.height->block.geoid_code = 1;
    records.height->block.offset = 1.25;
    records.height->block.accuracy = 0.07;
    records.height->head = {0, 3, -999, 0};
    const GeodeticRecordMap stored = records.to_records();
    GeodeticSetup setup;
    ASSERT_TRUE(library.InitFromRecords(stored, setup));
    GeodeticRecordMap written;
    ASSERT_TRUE(library.FormatRecords(setup, written));
    EXPECT_EQ(written.at(rec_height), stored.at(rec_height));

    // Another height reference in the set-up: the record is written from it.
    auto* manager = static_cast<Zel::geo2::coordinate_manager*>(setup.native.get());
    manager->clear_vertical_datums();
    ASSERT_TRUE(library.FormatRecords(setup, written));
    const height_record now = height_record::read(written.at(rec_height).front());
    EXPECT_EQ(now.block.offset, 0.0);
    EXPECT_NE(written.at(rec_height), stored.at(rec_height));
}

TEST(GeodesyLibraryStart, ReadsEachModelListOnce)
{
    ASSERT_FALSE(Zel::geo2::library_initialized());
    const std::size_t geoids = Zel::geo2::wkt::default_geoid_model_list().times_loaded();
    const std::size_t shifts = Zel::geo2::wkt::default_shift_model_list().times_loaded();
    StartGeodesyLibrary();
    EXPECT_EQ(Zel::geo2::wkt::default_geoid_model_list().times_loaded(), geoids + 1);
    EXPECT_EQ(Zel::geo2::wkt::default_shift_model_list().times_loaded(), shifts + 1);
    StopGeodesyLibrary();
}

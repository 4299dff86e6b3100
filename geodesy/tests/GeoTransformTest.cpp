/*
 * Drives the geodesy library's start/stop bookkeeping and the set-up handling of
 * CGeoTransformBase, with hooks that count calls in place of real library control. Tests that
 * watch those counts declare the Library before the transforms, so the hooks are still installed
 * when a transform's destructor asks for a stop. The transform tests feed text, header records or
 * a database path to init, then look at the selected set-up, the error text and the notification
 * count. The last test builds up state step by step, so its statements depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "database/records/HdrList.h"
#include "geodesy/GeoTransform.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "RecordTestSupport.h"
#include "tamsora/TestPaths.h"

namespace {

// The installed hooks capture this, so the object must stay where it was built and outlive
// whatever may still call them.
struct Library {
    int starts = 0, stops = 0;
    bool started = false;
    std::size_t geoids = 0;
    Library()
    {
        GeodesyLibraryControl control;
        control.isStarted = [this] { return started; };
        control.start = [this] {
            ++starts;
            started = true;
        };
        control.stop = [this] {
            ++stops;
            started = false;
        };
        control.geoidModelCount = [this] { return geoids; };
        InstallGeodesyLibraryControl(control);
    }
    // Replaces the hooks with an empty control, so none is left pointing at a destroyed object
    // when the next test runs.
    ~Library() { InstallGeodesyLibraryControl({}); }
};

// Counts the notifications from init, which lets the tests show that a failed init sends one as
// well.
class Transform : public CGeoTransformBase {
public:
    void on_initialised() override { ++initialised; }
    int initialised = 0;
};

}  // namespace

TEST(GeodesyLibraryServices, StartsOnceAndStopsOnlyWhatItStarted)
{
    Library library;
    EnsureGeodesyLibraryStarted();
    EnsureGeodesyLibraryStarted();
    EXPECT_EQ(library.starts, 1);
    StopGeodesyLibraryIfStartedHere();
    EXPECT_EQ(library.stops, 1);
    // The first stop gave up ownership, so a repeated call must not reach the hook and the count
    // stays at 1.
    StopGeodesyLibraryIfStartedHere();
    EXPECT_EQ(library.stops, 1);

    // Started by someone else: neither started nor stopped here.
    library.started = true;
    EnsureGeodesyLibraryStarted();
    StopGeodesyLibraryIfStartedHere();
    EXPECT_EQ(library.starts, 1);
    EXPECT_EQ(library.stops, 1);
    // Reset by hand because the stop hook was never called; the restart below then takes the path
    // that starts the library, raising the count from 1 to 2.
    library.started = false;
    RestartOrStartGeodesyLibrary();
    EXPECT_EQ(library.starts, 2);

    EXPECT_FALSE(HasGeoidModels());
    library.geoids = 3;
    EXPECT_TRUE(HasGeoidModels());
}

TEST(GeoTransform, RejectedTextStillKeepsTheFlagAndReportsInitialised)
{
    Library library;
    {
        // The inner scope ends this object's life before the Library's, so the stop made by its
        // destructor can be counted afterwards.
        Transform t;
        EXPECT_FALSE(t.init(std::string("not a set-up"), true));
        EXPECT_EQ(t.last_error(), "init (WKT): the text is not a coordinate system the reader takes");
        EXPECT_EQ(t.initialised, 1);
        EXPECT_TRUE(t.keeps_kind_flag());
        EXPECT_EQ(t.selected(), nullptr);
        EXPECT_EQ(t.get_wkt(), "");
        EXPECT_TRUE(t.library_started());
        EXPECT_EQ(library.starts, 1);
        // Without a set-up every index comes back unchanged.
        for (int index : {0, -1, -2, 3})
            EXPECT_EQ(t.map_datum_index(index), index);
        {
            Transform copy;
            // Assignment carries the kind flag over but not the ownership of the library start;
            // otherwise the end of this scope would stop the library while t still relies on it.
            copy = t;
            EXPECT_FALSE(copy.library_started());
            EXPECT_TRUE(copy.keeps_kind_flag());
        }
        EXPECT_EQ(library.stops, 0) << "a copy does not stop the library";
    }
    EXPECT_EQ(library.stops, 1) << "the object that started it does";
}

TEST(GeoTransform, KindBit0x20IsClearedUnlessKept)
{
    Transform t;
    // 0x8232 without bit 0x20 is 0x8212; a value that lacks the bit passes through unchanged.
    EXPECT_EQ(t.mask_kind(0x8232), 0x8212);
    EXPECT_EQ(t.mask_kind(0x8212), 0x8212);
    t.enable_kind_flag();
    EXPECT_EQ(t.mask_kind(0x8232), 0x8232);
    t.disable_kind_flag();
    // Bit 16 is dropped first, giving 0x8232, and clearing 0x20 then gives 0x8212.
    EXPECT_EQ(t.mask_kind(0x18232), 0x8212) << "the low 16 bits";
}

TEST(GeoTransform, AcceptedTextBecomesTheCurrentSetupAndIsWrittenBack)
{
    std::ifstream in(std::string(TAMSORA_SOURCE_DIR) + "/fuzz/corpus/wkt_setup/towgs84.wkt");
    std::stringstream text;
    text << in.rdbuf();
    // An unreadable file would give empty text; stopping here keeps that apart from a rejection by
    // the reader.
    ASSERT_FALSE(text.str().empty());
    Library library;
    Transform t;
    EXPECT_TRUE(t.init(text.str(), false));
    EXPECT_EQ(t.last_error(), "");
    EXPECT_EQ(t.initialised, 1);
    ASSERT_NE(t.selected(), nullptr);
    EXPECT_EQ(t.map_datum_index(0), t.selected()->get_survey_datum_index());
    EXPECT_NE(t.get_wkt().find("WGS"), std::string::npos);
}

TEST(GeoTransform, HeaderRecordsAndDatabaseFilesFillTheSetup)
{
    using namespace classictest;
    Library library;
    CHdrList header;
    const Bytes datum = DatumRecord(1, "WGS 84", "WGS 84", 6378137.0, 298.257223563);
    const Bytes projection = ProjectionRecord(1);
    header.AddEntry(13, static_cast<std::int32_t>(datum.size()), datum.data());
    header.AddEntry(16, static_cast<std::int32_t>(projection.size()), projection.data());
    Transform t;
    t.init(HeaderRecordIndex(header), false);
    EXPECT_EQ(t.initialised, 1);
    ASSERT_NE(t.selected(), nullptr);
    EXPECT_GE(t.map_datum_index(0), 0);

    // A file that is not there: reported with its cause, nothing added, still initialised.
    Transform missing;
    EXPECT_FALSE(missing.init(std::filesystem::path("/nonexistent/template.zdb"), true));
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // cause that follows is left open.
    EXPECT_EQ(missing.last_error().rfind("init (database \"/nonexistent/template.zdb\"): ", 0), 0u)
        << missing.last_error();
    EXPECT_NE(missing.last_error().find("/nonexistent/template.zdb"), std::string::npos) << missing.last_error();
    EXPECT_EQ(missing.selected(), nullptr);
    EXPECT_EQ(missing.initialised, 1);
    EXPECT_TRUE(missing.keeps_kind_flag());
}

TEST(GeoTransform, NodeCarriesItsTimeIntoCopies)
{
    struct Node : CGeoTransformNode {
        void on_initialised() override {}
    };
    Node a;
    EXPECT_EQ(a.time(), CZELTime(-1.0));
    a.set_time(CZELTime(1000.0));
    Node b(a);
    EXPECT_EQ(b.time(), CZELTime(1000.0));
    // Declared first and assigned afterwards, so that operator= is exercised and not the copy
    // constructor again.
    Node c;
    c = a;
    EXPECT_EQ(c.time(), CZELTime(1000.0));
}

TEST(GeoTransform, DatumServicesOnAClassicDefinition)
{
    std::ifstream in(std::string(TAMSORA_SOURCE_DIR) + "/fuzz/corpus/wkt_setup/towgs84.wkt");
    std::stringstream text;
    text << in.rdbuf();
    Library library;
    Transform empty;
    sDatumDef survey;
    EXPECT_EQ(empty.get_horizontal_datum(survey), nullptr);
    EXPECT_EQ(empty.get_vertical_datum(survey), nullptr);
    EXPECT_EQ(empty.get_horizontal_datum_index(survey), -1);
    // Without a set-up the result is 3; with a set-up that has no vertical datum it is 4, as
    // checked further down.
    EXPECT_EQ(empty.check_vertical_datums(survey, survey), 3);
    EXPECT_EQ(empty.get_vertical_offset({1.0, 2.0, 3.0}), 0.0);

    Transform t;
    t.init(text.str(), false);
    ASSERT_NE(t.selected(), nullptr);
    const Zel::geo2::geodetic_datum* d = t.get_horizontal_datum(survey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name(), t.selected()->survey_datum_name());
    sDatumDef wgs84;
    // Here -1 picks the WGS 84 datum, while the default-constructed definition above resolves to
    // the survey datum.
    wgs84.datum = -1;
    ASSERT_NE(t.get_horizontal_datum(wgs84), nullptr);
    EXPECT_EQ(t.get_horizontal_datum_index(wgs84), 0);
    EXPECT_EQ(t.check_vertical_datums(survey, wgs84), 4) << "no vertical datum yet";

    // A fixed offset over the WGS 84 datum becomes the set-up's vertical datum.
    wgs84.offset = 12.5;
    // The trailing blanks are deliberate: the datum created from this definition is expected to be
    // named without them.
    wgs84.name = "Chart Datum  ";
    EXPECT_EQ(t.get_vertical_datum(wgs84), nullptr);
    // Adds a second set-up and selects it instead of altering the first, hence two entries and
    // selected index 1.
    t.init_coordinate_manager(wgs84);
    EXPECT_EQ(t.manager_list().size(), 2);
    EXPECT_EQ(t.selected_manager_index(), 1);
    ASSERT_NE(t.get_vertical_datum(wgs84), nullptr);
    EXPECT_EQ(t.get_vertical_datum(wgs84)->name(), "Chart Datum");
    EXPECT_EQ(t.get_vertical_datum_index(wgs84), 1) << "the first set-up has none";
    // Same datum and name but 3.0 instead of 12.5, so the lookup has to compare the offset too.
    sDatumDef other = wgs84;
    other.offset = 3.0;
    EXPECT_EQ(t.get_vertical_datum(other), nullptr) << "another offset";

    // Offsets along the path from the WGS 84 datum to the survey datum.
    t.init_coordinate_transform(wgs84);
    ASSERT_TRUE(t.has_path());
    const Zel::geo2::point3d p{4.0, 52.0, 100.0};
    const double offset = t.get_vertical_offset(p);
    // Only the size is fixed here; the checks below use the signed value, so they hold for either
    // direction of the path.
    EXPECT_NEAR(std::fabs(offset), 12.5, 1e-9);
    const Zel::geo2::point3d reduced = t.apply_vertical_offset(p);
    // Applying subtracts the offset from the height, and removing it must bring back 100.
    EXPECT_NEAR(reduced.z, 100.0 - offset, 1e-9);
    EXPECT_NEAR(t.remove_vertical_offset(reduced).z, 100.0, 1e-9);
    // The offset is the same everywhere, so two different places differ by zero.
    EXPECT_NEAR(t.get_vertical_offset_difference(p, {4.5, 52.5, 0.0}), 0.0, 1e-9);
    const Zel::geo2::point3d diff = t.get_point_difference(p, {4.0, 52.0, 110.0});
    // Same position with heights 100 and 110, so the difference is second minus first, 10.
    EXPECT_NEAR(diff.z, 10.0, 1e-3);

    // Over the survey datum the vertical datum names the set-up's item; a
    // definition without models leaves none.
    survey.offset = -2.0;
    survey.name = "MSL";
    t.init_vertical_datum(survey);
    EXPECT_EQ(t.selected()->get_item_name(Zel::geo2::setup_item_vertical_datum, false), "MSL");
    EXPECT_NE(t.get_vertical_datum(survey), nullptr);
    t.init_vertical_datum(sDatumDef{});
    EXPECT_EQ(t.selected()->vertical_datum_count(), 0u);
    EXPECT_EQ(t.selected()->get_item_name(Zel::geo2::setup_item_vertical_datum, false), "");
}

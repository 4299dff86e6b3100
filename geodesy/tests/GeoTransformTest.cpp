#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "database/records/HdrList.h"
#include "geodesy/GeoTransform.h"
#include "RecordTestSupport.h"
#include "tamsora/TestPaths.h"

namespace {

struct Library {
    int starts = 0, stops = 0;
    bool started = false;
    std::size_t geoids = 0;
    Library()
    {
        GeodesyLibraryControl control;
        control.isStarted = [this] { return started; };
        control.start = [this] { ++starts; started = true; };
        control.stop = [this] { ++stops; started = false; };
        control.geoidModelCount = [this] { return geoids; };
        InstallGeodesyLibraryControl(control);
    }
    ~Library() { InstallGeodesyLibraryControl({}); }
};

class Transform : public CGeoTransformBase {
public:
    void on_initialised() override { ++initialised; }
    int initialised = 0;
};

} // namespace

TEST(GeodesyLibraryServices, StartsOnceAndStopsOnlyWhatItStarted)
{
    Library library;
    EnsureGeodesyLibraryStarted();
    EnsureGeodesyLibraryStarted();
    EXPECT_EQ(library.starts, 1);
    StopGeodesyLibraryIfStartedHere();
    EXPECT_EQ(library.stops, 1);
    StopGeodesyLibraryIfStartedHere();
    EXPECT_EQ(library.stops, 1);

    // Started by someone else: neither started nor stopped here.
    library.started = true;
    EnsureGeodesyLibraryStarted();
    StopGeodesyLibraryIfStartedHere();
    EXPECT_EQ(library.starts, 1);
    EXPECT_EQ(library.stops, 1);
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
        Transform t;
        t.init(std::string("not a set-up"), true);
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
    EXPECT_EQ(t.mask_kind(0x8232), 0x8212);
    EXPECT_EQ(t.mask_kind(0x8212), 0x8212);
    t.enable_kind_flag();
    EXPECT_EQ(t.mask_kind(0x8232), 0x8232);
    t.disable_kind_flag();
    EXPECT_EQ(t.mask_kind(0x18232), 0x8212) << "the low 16 bits";
}

TEST(GeoTransform, AcceptedTextBecomesTheCurrentSetupAndIsWrittenBack)
{
    std::ifstream in(std::string(TAMSORA_SOURCE_DIR) + "/fuzz/corpus/wkt_setup/towgs84.wkt");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    Library library;
    Transform t;
    t.init(text.str(), false);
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
    t.init(header, false);
    EXPECT_EQ(t.initialised, 1);
    ASSERT_NE(t.selected(), nullptr);
    EXPECT_GE(t.map_datum_index(0), 0);

    // A file that is not there: reported, nothing added, still initialised.
    Transform missing;
    testing::internal::CaptureStderr();
    missing.init(std::filesystem::path("/nonexistent/template.zdb"), true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("CGeoTransformBase::init (boost::filesystem::path& database) - ", 0), 0u) << err;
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
    Node c;
    c = a;
    EXPECT_EQ(c.time(), CZELTime(1000.0));
}

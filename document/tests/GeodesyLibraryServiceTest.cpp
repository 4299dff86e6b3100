// The template's geodetic text through the geodesy library.
#include <gtest/gtest.h>

#include "document/GeodesyLibraryService.h"
#include "document/tests/DocTestSupport.h"
#include "foundation/text/ZelTime.h"

namespace {

const std::string kReadable =
    R"(GEOGCS["ED50",DATUM["European_Datum_1950",SPHEROID["International 1924",6378388,297]],PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]])";
// A projected system whose projection the library does not know.
const std::string kUnreadable =
    R"(PROJCS["x",GEOGCS["ED50",DATUM["d",SPHEROID["s",6378388,297]]],PROJECTION["Unknown Method"],PARAMETER["k",1]])";

class GeodesyLibraryServiceTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        previousLibrary = SetGeodesyLibrary(std::make_shared<Zel::Doc::CGeodesyLibraryService>());
        doc = NewDocument();
    }
    void TearDown() override
    {
        doc.reset();
        SetGeodesyLibrary(previousLibrary);
        DocTest::TearDown();
    }
    std::string Stored() const
    {
        std::string text;
        std::int32_t id = -1;
        doc->BuildGeodeticHeaderList(text, id);
        return text;
    }

    std::shared_ptr<IGeodesyLibrary> previousLibrary;
    std::unique_ptr<CTamsoraDoc> doc;
};

TEST_F(GeodesyLibraryServiceTest, ReadableTextBecomesTheLibrarySetUpAndIsWrittenBackAtSave)
{
    std::int32_t id = -1;
    doc->StoreGeodeticText(kReadable, id, false);
    ASSERT_NE(doc->geodesyState.setup.native, nullptr);
    EXPECT_TRUE(doc->geodesyState.textProblem.empty());
    const std::string library = doc->GeodeticWktText();
    EXPECT_EQ(
        library.rfind("GEOGCS[\"ED50\",DATUM[\"European_Datum_1950\",SPHEROID[\"International 1924\",6378388,297,", 0),
        0u)
        << library;
    EXPECT_EQ(Stored(), kReadable);

    // The save stores what the library writes; reading it back gives the same text.
    doc->geodesyState.settingsTextId = id;
    doc->WriteBackGeodeticText();
    EXPECT_EQ(Stored(), library);
    EXPECT_EQ(doc->GeodeticWktText(), library);
}

TEST_F(GeodesyLibraryServiceTest, UnreadableTextIsKeptAndTheReasonGiven)
{
    std::int32_t id = -1;
    doc->StoreGeodeticText(kUnreadable, id, false);
    EXPECT_EQ(doc->geodesyState.setup.native, nullptr);
    EXPECT_EQ(doc->geodesyState.textProblem,
              "Projection could not be created. Projection could not be created. Creation of Projected Survey CRS "
              "failed. ");
    EXPECT_EQ(doc->GeodeticWktText(), kUnreadable);
    doc->WriteBackGeodeticText();
    EXPECT_EQ(Stored(), kUnreadable);

    // The database's import keeps an unreadable text as the settings text too.
    Zel::Doc::CGeodesyLibraryService service;
    GeodeticSetup setup;
    EXPECT_TRUE(service.ReadWkt(kUnreadable, setup));
    EXPECT_EQ(setup.wkt, kUnreadable);
    EXPECT_FALSE(service.LastError().empty());
    EXPECT_EQ(service.WriteWkt(setup, "general", CZELTime()), kUnreadable);
    GeodeticRecordMap records;
    EXPECT_FALSE(service.FormatRecords(setup, records));
    EXPECT_FALSE(service.ReadWkt("", setup));
}

// The service takes the place of the bare text stand-in only; a library the program
// installed (derived from the stand-in) survives a new document.
TEST(GeodesyLibraryServiceInstall, ReplacesOnlyTheBareStandIn)
{
    class ProgramLibrary : public CTextGeodesyLibrary {};
    const auto previous = SetGeodesyLibrary(std::make_shared<CTextGeodesyLibrary>());
    Zel::Doc::InstallGeodesyLibraryService();
    EXPECT_NE(dynamic_cast<Zel::Doc::CGeodesyLibraryService*>(GeodesyLibrary().get()), nullptr);

    SetGeodesyLibrary(std::make_shared<ProgramLibrary>());
    Zel::Doc::InstallGeodesyLibraryService();
    EXPECT_NE(dynamic_cast<ProgramLibrary*>(GeodesyLibrary().get()), nullptr);
    SetGeodesyLibrary(previous);
}

}  // namespace

// The editors' height models over the geoid model catalogue: lists, file
// datums and deviations, the datum checks, picked files looked for by name,
// and the predefined system of the test report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "geodetic-editors/tools-core/GeoidCatalogueModels.h"
#include "geodetic-editors/tools-core/TestPointReports.h"
#include "heights/geoid/GeoidInfo.h"

namespace geoid_catalogue_models_test {

using namespace Zel::GeodeticTools;
namespace fs = std::filesystem;

namespace {

// Geoid model 5 on WGS 84 (0.05 m), 7 on GRS 80, level model 1005 on WGS 84.
class CatalogueModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGeoidModelSource([](bool) {
            GeoidModelParameters egm;
            egm.code = 5;
            egm.name = "EGM96";
            egm.wgs84Ellipsoid = true;
            egm.hasStDev = true;
            egm.stDev = 0.05;
            GeoidModelParameters egg = egm;
            egg.code = 7;
            egg.name = "EGG08";
            egg.wgs84Ellipsoid = false;
            egg.grs80Ellipsoid = true;
            egg.hasStDev = false;
            GeoidModelParameters lat = egm;
            lat.code = 1005;
            lat.name = "LAT";
            return std::vector<GeoidModelParameters>{egm, egg, lat};
        });
        folder = fs::temp_directory_path() / ("geoid-catalogue-models-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Geoid");
    }
    void TearDown() override
    {
        SetGeoidModelSource({});
        fs::remove_all(folder);
    }

    static std::vector<std::int32_t> Ids(const std::vector<HeightModelEntry>& entries)
    {
        std::vector<std::int32_t> ids;
        for (const HeightModelEntry& e : entries)
            ids.push_back(e.id);
        return ids;
    }

    fs::path folder;
};

}  // namespace

TEST_F(CatalogueModels, ListsDatumsAndDeviationsComeFromTheCatalogue)
{
    const GeoidCatalogueModels c;
    EXPECT_EQ(Ids(c.GeoidModels()), (std::vector<std::int32_t>{0, 1, 5, 7, 900}));
    EXPECT_EQ(Ids(c.LevelModels()), (std::vector<std::int32_t>{1000, 1005, 1900}));
    EXPECT_EQ(c.FileDatum(5), -2);
    EXPECT_EQ(c.FileDatum(7), -3);
    EXPECT_EQ(c.FileDatum(1), 0);
    EXPECT_DOUBLE_EQ(c.StDev(5), 0.05);
    EXPECT_DOUBLE_EQ(c.StDev(1), 0.1);
    EXPECT_TRUE(c.NeedsWgs84Datum(5));
    EXPECT_FALSE(c.NeedsContinentalDatum(5));
    EXPECT_TRUE(c.NeedsContinentalDatum(7));
    EXPECT_TRUE(c.NeedsWgs84Datum(1005));

    // The datum page asks, the pages' checks refuse; a model on a datum the template has passes.
    EXPECT_EQ(ModelDatumQuestion(c, 5, true, false), kModelAsksWgs84Datum);
    EXPECT_EQ(ModelDatumQuestion(c, 7, false, false), kModelAsksContinentalDatum);
    EXPECT_EQ(ModelDatumProblem(c, 7, false, true), kModelNeedsContinentalDatum);
    EXPECT_EQ(ModelDatumProblem(c, 1005, true, false), kModelNeedsWgs84Datum);
    EXPECT_EQ(ModelDatumProblem(c, 5, false, true), "");
    EXPECT_EQ(ModelDatumQuestion(c, 1, false, false), "");
}

TEST_F(CatalogueModels, APickedFileIsLookedForByItsName)
{
    const fs::path here = folder / "Geoid" / "harbour.zgfvom";
    std::ofstream(here) << "x";
    GeoidModelFolders folders;
    folders.projectFolder = folder.string();
    const GeoidCatalogueModels c(folders);

    // Stored on another machine: found in the project's geoid folder, captioned by its name.
    const HeightModelList list = GeoidModelList(c, 900, "C:\\Survey\\Geoid\\harbour.zgfvom");
    ASSERT_GE(list.selected, 0);
    EXPECT_EQ(list.entries[static_cast<std::size_t>(list.selected)].id, kPickedGeoidEntry);
    EXPECT_EQ(fs::path(list.pickedFile), here);
    EXPECT_TRUE(list.entries.back().caption.ends_with("harbour.zgfvom"));
    std::string file = "C:\\Survey\\Geoid\\harbour.zgfvom";
    ResolvePickedFile(c, 900, file, kPickedGeoidFile);
    EXPECT_EQ(fs::path(file), here);

    // Not found: the stored path stays; a catalogue model's file is not touched.
    std::string missing = "/elsewhere/gone.zgfvom";
    ResolvePickedFile(c, 900, missing, kPickedGeoidFile);
    EXPECT_EQ(missing, "/elsewhere/gone.zgfvom");
    std::string own = "C:\\Survey\\Geoid\\harbour.zgfvom";
    ResolvePickedFile(c, 5, own, kPickedGeoidFile);
    EXPECT_EQ(own, "C:\\Survey\\Geoid\\harbour.zgfvom");
}

// A template's model whose grid is gone, or that the catalogue no longer holds, stays in
// its list, selected and said as such, so that a wizard's Finish keeps it.
TEST_F(CatalogueModels, ATemplatesModelWithoutItsFileStaysListedAndChosen)
{
    SetGeoidModelSource([](bool) {
        GeoidModelParameters own;
        own.code = 5;
        own.name = "EGM2008";
        GeoidModelParameters lost;
        lost.code = 8;
        lost.name = "EGM96 (Global)";
        lost.modelFile = "lost-egm96-grid.gtx";
        GeoidModelParameters lat = lost;
        lat.code = 1008;
        lat.name = "LAT North Sea";
        lat.modelFile = "lost-lat-grid.gtx";
        return std::vector<GeoidModelParameters>{own, lost, lat};
    });
    const GeoidCatalogueModels c;
    const struct {
        const char* label;
        bool level;
        std::int32_t stored;
        std::vector<std::int32_t> ids;
        std::string chosen;
    } cases[] = {
        {"grid missing", false, 8, {0, 1, 5, 8, 900}, "EGM96 (Global) (file missing)"},
        {"level grid missing", true, 1008, {1000, 1008, 1900}, "LAT North Sea (file missing)"},
        {"not in the catalogue", false, 96, {0, 1, 5, 96, 900}, "Model 96 (not in the geoid model catalogue)"},
        {"listed", false, 5, {0, 1, 5, 900}, "EGM2008"},
        {"no level model", true, 1000, {1000, 1900}, "No Height Level Correction Applied"},
    };
    for (const auto& k : cases) {
        const HeightModelList list = k.level ? LevelModelList(c, k.stored, "") : GeoidModelList(c, k.stored, "");
        EXPECT_EQ(Ids(list.entries), k.ids) << k.label;
        ASSERT_GE(list.selected, 0) << k.label;
        const HeightModelEntry& chosen = list.entries[static_cast<std::size_t>(list.selected)];
        EXPECT_EQ(chosen.caption, k.chosen) << k.label;
        EXPECT_EQ(StoredModelId(chosen.id), k.stored) << k.label;
    }
    // The catalogue's own lists still leave the unusable models out.
    EXPECT_EQ(Ids(c.GeoidModels()), (std::vector<std::int32_t>{0, 1, 5, 900}));
}

TEST(TestPointReports, PredefinedSystemNamesItsZone)
{
    const std::string name = "NAD83 / Texas North";
    ReportData zoned, plain, unknown;
    SetPredefinedSystem(zoned, &name, 4201);
    EXPECT_EQ(zoned.predefinedZone, "Zone 4201");
    EXPECT_EQ(zoned.predefinedText, "NAD83 / Texas North / Zone 4201");
    EXPECT_EQ(zoned.predefinedName, name);
    SetPredefinedSystem(plain, &name, 0);
    EXPECT_EQ(plain.predefinedText, name);
    EXPECT_EQ(plain.predefinedZone, "");
    SetPredefinedSystem(unknown, nullptr, 0);
    EXPECT_EQ(unknown.predefinedText, "Unknown Predefined System");
}

}  // namespace geoid_catalogue_models_test

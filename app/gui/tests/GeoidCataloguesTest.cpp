// The program's geoid catalogues over the geoid model list: a small
// GEOIDMODELS-like list (a geoid model with its file, a level model whose file
// is missing) answers the document's lists, names, file checks and file datums
// and the geodesy's files, datums and accuracies once installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/gui/GeoidCatalogues.h"
#include "document/ComboSources.h"
#include "geodesy/ChartDatum.h"
#include "geodesy/FileLocation.h"
#include "geodesy/HeightReference.h"
#include "heights/geoid/GeoidInfo.h"
#include "platform/DataFileProblems.h"

namespace fs = std::filesystem;

namespace geoid_catalogues_test {

namespace {

class InstalledGeoidCatalogues : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("geoid-catalogues-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Geoid");
        std::ofstream(folder / "Geoid" / "egm08.gtx") << "grid";
        SetGeoidDataFolders({folder.string()});
        SetGeoidModelSource([](bool) {
            GeoidModelParameters egm;
            egm.code = 12;
            egm.name = "EGM2008";
            egm.modelFile = "egm08.gtx";
            egm.wgs84Ellipsoid = true;
            egm.hasStDev = true;
            egm.stDev = 0.08;
            GeoidModelParameters lat;
            lat.code = 1003;
            lat.name = "LAT North Sea";
            lat.modelFile = "lat-missing.gtx";
            lat.grs80Ellipsoid = true;
            lat.hasStDev = true;
            lat.stDev = 0.06;
            GeoidModelParameters cut = egm;
            cut.code = 13;
            cut.name = "EGM96";
            cut.modelFile = "cut.gtx";
            return std::vector<GeoidModelParameters>{egm, lat, cut};
        });
        Zel::App::InstallGeoidCatalogues(doc);
    }
    void TearDown() override
    {
        SetHeightModelCatalogue(nullptr);
        Zel::g_dataFileProblem = nullptr;
        Zel::ForgetSaidDataFileProblems();
        SetGeoidModelSource({});
        SetGeoidDataFolders({});
        fs::remove_all(folder);
    }

    fs::path folder;
    ComboSources doc;
};

}  // namespace

TEST_F(InstalledGeoidCatalogues, TheDocumentListsNamesAndChecksTheListedModels)
{
    const ComboFill geoids = doc.ResetAndFillGeoidModelCombo(0, true);
    const int at = geoids.FindData(12);
    ASSERT_GE(at, 0);
    EXPECT_EQ(geoids.items[static_cast<std::size_t>(at)].text, "EGM2008");
    // The level model's file is missing: not usable, so not listed.
    EXPECT_LT(doc.ResetAndFillLevelModelCombo(0, true).FindData(1003), 0);

    const IGeodeticCatalogueTexts& texts = doc.Catalogue();
    EXPECT_EQ(texts.GeoidModelName(12, true), "EGM2008");
    EXPECT_EQ(texts.GeoidModelName(12, false), "egm08");
    // A model of the template that the catalogue does not hold is named as such, not as the
    // horizontal datum; the built-in ones keep their names.
    EXPECT_EQ(texts.GeoidModelName(4711, false), "Model 4711 (not in the geoid model catalogue)");
    EXPECT_EQ(texts.GeoidModelName(4711, true), "Model 4711 (not in the geoid model catalogue)");
    EXPECT_EQ(texts.GeoidModelName(0, false), "Horizontal Datum");
    EXPECT_EQ(texts.GeoidModelFileDatum(12), 2);
    EXPECT_EQ(texts.GeoidModelFileDatum(1003), 1);
    EXPECT_EQ(texts.GeoidModelFileDatum(4711), 0);

    std::string file;  // empty: the model's own file, found in the data folder
    EXPECT_TRUE(texts.GeoidModelFileIsValid(12, file));
    EXPECT_EQ(fs::path(file), folder / "Geoid" / "egm08.gtx");
    std::string missing;
    EXPECT_FALSE(texts.GeoidModelFileIsValid(1003, missing));
}

// The pane's file rows of a template whose model file is missing name that file as not
// found, whether the catalogue holds the model or not, never "N/A"; a file the height-model
// opener found damaged is said to be damaged.
class PaneTexts : public ComboSources {
public:
    using ItemTexts::GetGeoidModelFileText;
    using ItemTexts::GetGeoidModelName;
    using ItemTexts::GetLevelModelFileText;
};

TEST_F(InstalledGeoidCatalogues, APaneSaysWhichModelFileIsMissing)
{
    PaneTexts pane;
    Zel::App::InstallGeoidCatalogues(pane);
    // A GTX grid of 21 x 11 nodes cut after its first five values.
    std::string cut;
    auto big = [&cut](const void* p, std::size_t n) {
        for (std::size_t i = n; i-- > 0;)
            cut.push_back(static_cast<const char*>(p)[i]);
    };
    for (double d : {40.0, 0.0, 1.0, 1.0})
        big(&d, 8);
    for (std::int32_t n : {21, 11})
        big(&n, 4);
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
        big(&v, 4);
    const fs::path cutFile = folder / "Geoid" / "cut.gtx";
    std::ofstream(cutFile, std::ios::binary) << cut;
    EXPECT_EQ(pane.GetGeoidModelFileText(13, nullptr), "cut.gtx (FOUND)") << "not opened yet";
    std::string said;
    Zel::g_dataFileProblem = [&said](const std::string& text) { said = text; };
    (void)OpenLibraryHeightModel(HeightModelRequest{13, 0, cutFile.string(), 1.0, 0.0});
    EXPECT_NE(said.find(cutFile.string()), std::string::npos) << said;

    const struct {
        const char* label;
        std::int32_t model;
        std::string templateFile;
        std::string shown;
    } cases[] = {
        {"held, its file there", 12, "", "egm08.gtx (FOUND)"},
        {"held, its file missing", 1003, "", "lat-missing.gtx (NOT FOUND)"},
        {"held, its file damaged", 13, "", "cut.gtx (DAMAGED)"},
        {"not held, the template's old absolute path", 96, "/home/surveyor/ZEL/Geodesy/Geoid/egm96_15.gtx",
         "egm96_15.gtx (NOT FOUND)"},
        {"not held, a name", 96, "egm96_15.gtx", "egm96_15.gtx (NOT FOUND)"},
    };
    for (const auto& c : cases) {
        const std::string text = c.model >= 1000 ? pane.GetLevelModelFileText(c.model, &c.templateFile)
                                                 : pane.GetGeoidModelFileText(c.model, &c.templateFile);
        EXPECT_EQ(text, c.shown) << c.label;
    }
    EXPECT_EQ(pane.GetGeoidModelName(96), "Model 96 (not in the geoid model catalogue)");
}

TEST_F(InstalledGeoidCatalogues, TheGeodesyGetsFilesDatumsAndAccuracies)
{
    const IHeightModelCatalogue& models = HeightModelCatalogue();
    EXPECT_EQ(fs::path(models.File(12)), folder / "Geoid" / "egm08.gtx");
    EXPECT_EQ(models.FileDatum(12), -2);
    EXPECT_EQ(models.FileDatum(1003), -3);
    EXPECT_DOUBLE_EQ(models.Accuracy(12), 0.08);
    EXPECT_EQ(models.DatumName(1003), "LAT North Sea");
    // The combined SD the fixed node page shows.
    EXPECT_NEAR(DefaultModelAccuracy(12, 1003, models), std::hypot(0.08, 0.06), 1e-12);

    std::string message;
    EXPECT_TRUE(models.FileIsValid(12, message));
    EXPECT_FALSE(models.FileIsValid(1003, message));
    EXPECT_NE(message.find("lat-missing.gtx"), std::string::npos);
}

}  // namespace geoid_catalogues_test

#include <gtest/gtest.h>

#include <memory>

#include "foundation/bytes/LittleEndian.h"
#include "database/records/ItemRecord.h"
#include "database/codecs/GeodeticRecords.h"
#include "foundation/text/TextFormats.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/core/PredefinedSystems.h"
#include "geodetic-editors/core/ShiftPageRules.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

using namespace Zel::GeodeticEditors;
using namespace Zel::geo2::codecs;
namespace le = Zel::le;

#ifdef TAMSORA_CRS_CATALOGUES

// A named namespace: test classes derive from the fixture.
namespace predefinedsystemstest {

void UseShipped(CPreDefCrdSys& catalogue)
{
    const std::string data = std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/";
    catalogue.UseCatalogues(data + "DATUM.DAT", data + "SPHEROID.DAT", data + "DATUMSHIFTS.DAT");
}

int IndexOf(const PredefinedSystemChoice& c, const std::string& start)
{
    for (std::size_t i = 0; i < c.Systems().size(); ++i)
        if (c.Systems()[i].first.rfind(start, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

// The shipped catalogues with the generated predefined systems; questions are scripted.
class PredefinedSystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = Zel::SetPrompt(prompt);
        UseShipped(predefined);
        ASSERT_TRUE(predefined.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/PREDEFINED.DAT"));
    }
    void TearDown() override { Zel::SetPrompt(previous); }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
    CPreDefined predefined;
};

}  // namespace predefinedsystemstest

using namespace predefinedsystemstest;

TEST_F(PredefinedSystems, AChosenSystemReplacesTheSetUpAndIsFoundAgain)
{
    CStatePlane statePlane;

    CItemDataArray items;
    {
        CItemData unit(typeUnitConvention);
        const auto u = UnitConventionRecord{"Metres", 1.0}.ToImage();
        unit.AddBlock(blockUnitConvention, u.data(), static_cast<std::int32_t>(u.size()));
        sItemData out;
        unit.DetachRecord(out);
        items.push_back(out);
    }
    GeodeticWizardModel sheet(items, {});
    CItemData none;
    PredefinedSystemChoice choice(predefined, false, none, none, none, sheet.projectionItem, sheet.unitItem);
    EXPECT_EQ(choice.SelectedSystem(), 0);  // nothing to match: "Not Defined"
    EXPECT_EQ(choice.Systems()[0].first, "Not Defined");
    const int utm = IndexOf(choice, "ETRS89 / UTM zone 32N (N-E)");
    ASSERT_GT(utm, 0);
    choice.SelectSystem(utm);
    ASSERT_FALSE(choice.Options().empty());
    ASSERT_TRUE(choice.Accept());
    ASSERT_NE(choice.Entry(), nullptr);
    ApplyPredefinedSystem(sheet, choice, 2);

    EXPECT_EQ(sheet.predefinedChosen, 1);
    // The system's datum becomes the survey datum; its shift to WGS 84 brings the second datum.
    ASSERT_EQ(sheet.datums.size(), 2u);
    const DatumRecord d = DatumRecord::Read(sheet.DatumRecordOf(0));
    EXPECT_EQ(d.id, 1);
    EXPECT_EQ(d.name, "ETRS89");
    EXPECT_EQ(DatumRecord::Read(sheet.DatumRecordOf(1)).id, 2);
    const auto header = ProjectionHeader::Read(sheet.GetProjectionHeader());
    EXPECT_EQ(header.type, 1);
    const auto tm = TransverseMercatorParams::Read(BlockOf(sheet.projectionItem, blockTransverseMercator, 64));
    EXPECT_EQ(tm.zone, 32);
    EXPECT_EQ(tm.falseEasting, 500000.0);
    EXPECT_EQ(HeightSettings::Read(sheet.GetHeightSettings()).predefinedKind, 2);

    // The set-up now matches the entry: the dialog preselects it, and the page names it.
    PredefinedSystemChoice again(predefined, false, *sheet.datums[0], none, none, sheet.projectionItem,
                                 sheet.unitItem);
    EXPECT_EQ(again.SelectedSystem(), utm);
    ResolvePredefinedName(sheet, predefined, statePlane);
    EXPECT_EQ(sheet.predefinedChosen, 1);
    EXPECT_EQ(sheet.predefinedName, choice.Entry()->name);

    // "Not Defined" on OK empties the items.
    again.SelectSystem(0);
    ASSERT_TRUE(again.Accept());
    EXPECT_EQ(again.Entry(), nullptr);
    EXPECT_EQ(again.projection.Record().type, 0);
}

// The shift a predefined system brings stays the system's; a shift to a datum the user
// added afterwards is the user's to type.
TEST_F(PredefinedSystems, OnlyTheShiftTheSystemBroughtIsLocked)
{
    struct Case {
        const char* system;
        std::size_t datumsOfSystem;
        bool systemShiftLocked;  // the pair of datums 1 and 2, when the system brings it
    };
    const Case cases[] = {
        {"ETRS89 / UTM zone 32N (N-E)", 2, true},
        {"WGS 84 / UTM zone 31N", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        CItemDataArray items;
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        CItemData none;
        PredefinedSystemChoice choice(predefined, false, none, none, none, sheet.projectionItem, sheet.unitItem);
        const int index = IndexOf(choice, c.system);
        ASSERT_GT(index, 0);
        choice.SelectSystem(index);
        ASSERT_TRUE(choice.Accept());
        ApplyPredefinedSystem(sheet, choice, 2);
        ASSERT_EQ(sheet.predefinedChosen, 1);
        ASSERT_EQ(sheet.datums.size(), c.datumsOfSystem);
        ASSERT_EQ(sheet.shifts.size(), c.datumsOfSystem - 1);
        if (!sheet.shifts.empty()) {
            for (const std::int32_t key : {0, 1})
                EXPECT_EQ(PredefinedShiftInForce(sheet, predefined, key), c.systemShiftLocked) << key;
        }

        // ED50 added by the user, with a shift to the survey datum.
        DatumRecord ed50;
        ed50.id = sheet.NextDatumId();
        ed50.name = "ED50";
        sheet.AppendDatum(ed50);
        sheet.AppendShift(1, ed50.id);
        const auto added = static_cast<std::int32_t>((sheet.shifts.size() - 1) * 10);
        EXPECT_FALSE(PredefinedShiftInForce(sheet, predefined, added));
        EXPECT_FALSE(PredefinedShiftInForce(sheet, predefined, added + 1));
        EXPECT_FALSE(PredefinedShiftInForce(sheet, predefined, added + 10));  // no such pair

        // Without a predefined system in force nothing is locked.
        auto h = sheet.GetHeightSettings();
        le::SetI32(h, 4, 0);
        if (!sheet.shifts.empty()) {
            EXPECT_FALSE(PredefinedShiftInForce(sheet, predefined, 0));
        }
    }
}

// Codes of systems the catalogue does not hold (an oblique Mercator, an equal-area, a transverse
// Mercator beyond its entries, a polar stereographic) say why and point to a system of one's own,
// also when other systems' codes contain the digits typed (3035 in 23035).
TEST_F(PredefinedSystems, ASearchWithoutMatchSaysWhyAndWhatToDo)
{
    CItemData none;
    PredefinedSystemChoice choice(predefined, false, none, none, none, none, none);
    std::vector<std::string> projections;
    for (const auto& [text, entry] : choice.Systems())
        if (entry)
            if (const CProjectionInfo* p = predefined.FindProjection(entry->projection))
                projections.push_back(GetProjectionTypeString(p->type));
    ASSERT_FALSE(projections.empty());
    const std::string held = "The catalogue holds " + std::to_string(choice.Systems().size() - 1) + " systems";
    const struct {
        const char* typed;
        const char* opening;
    } rows[] = {
        {"2056", "No predefined system matches \"2056\". "},
        {" EPSG:3035 ", "No predefined system has the EPSG code 3035 (the list shows those whose code contains it). "},
        {"2193", nullptr},  // either, as the codes held contain it or not
        {"32661", "No predefined system matches \"32661\". "},
        {"no such system", "No predefined system matches \"no such system\". "},
    };
    for (const auto& r : rows) {
        const std::string text = choice.NoMatchText(r.typed);
        if (r.opening) {
            EXPECT_EQ(text.rfind(r.opening, 0), 0u) << text;
        }
        EXPECT_NE(text.find(held), std::string::npos) << text;
        for (const std::string& name : projections)
            EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
        EXPECT_NE(text.find("choose \"Not Defined\""), std::string::npos) << text;
        EXPECT_NE(text.find("on the Projection page"), std::string::npos) << text;
    }
    for (const char* found : {"32631", "EPSG:32631", "utm zone 31n", "", "326"})
        EXPECT_EQ(choice.NoMatchText(found), "") << found;
}

#endif

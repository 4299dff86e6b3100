#include <gtest/gtest.h>

#include <memory>

#include "foundation/bytes/LittleEndian.h"
#include "database/records/ItemRecord.h"
#include "database/codecs/GeodeticRecords.h"
#include "foundation/text/TextFormats.h"
#include "geodetic-editors/core/DatumPageRules.h"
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
    catalogue.UseCatalogues(data + "DATUM.DAT", data + "SPHEROID.DAT",
                            std::string(TAMSORA_CRS_CATALOGUES) + "/DATUMSHIFTS.DAT");
}

int IndexOf(const PredefinedSystemChoice& c, const std::string& start)
{
    for (std::size_t i = 0; i < c.Systems().size(); ++i)
        if (c.Systems()[i].first.rfind(start, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

int IndexOfCode(const PredefinedSystemChoice& c, std::int32_t code)
{
    for (std::size_t i = 0; i < c.Systems().size(); ++i)
        if (c.Systems()[i].second && c.Systems()[i].second->epsgCode == code)
            return static_cast<int>(i);
    return -1;
}

// A template in the survey unit given: its unit item alone.
CItemDataArray UnitTemplate(const std::string& name, double metresPerUnit)
{
    CItemDataArray items;
    CItemData unit(typeUnitConvention);
    const auto u = UnitConventionRecord{name, metresPerUnit}.ToImage();
    unit.AddBlock(blockUnitConvention, u.data(), static_cast<std::int32_t>(u.size()));
    sItemData out;
    unit.DetachRecord(out);
    items.push_back(out);
    return items;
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
    PredefinedSystemChoice again(predefined, false, *sheet.datums[0], none, none, sheet.projectionItem, sheet.unitItem);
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

// The transformation picked in the list is the one the set-up gets: its published parameters in
// its own direction and convention, under its EPSG name and code; the list holds only the
// transformations between the system's two datums; "Not Used" brings no shift and no second datum.
TEST_F(PredefinedSystems, ThePickedTransformationIsTheOneApplied)
{
    struct Case {
        std::int32_t system;
        const char* option;
        std::int32_t code;
        bool coordinateFrame;
        std::array<double, 7> parameters;  // m, arc-seconds, ppm
    };
    const Case cases[] = {
        {31467, "DHDN to WGS 84 (2)", 1777, false, {598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7}},
        {3069, "NAD27 to WGS 84 (4)", 1173, false, {-8, 160, 176, 0, 0, 0, 0}},
        {2494, "Pulkovo 1942 to WGS 84 (20)", 5044, true, {23.57, -140.95, -79.8, 0, -0.35, -0.79, -0.22}},
        {23031, "ED50 to WGS 84 (1)", 1133, false, {-87, -98, -121, 0, 0, 0, 0}},
        {31370, "BD72 to WGS 84 (3)", 15929, true, {-106.8686, 52.2978, -103.7239, -0.3366, 0.457, -1.8422, -1.2747}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        CItemDataArray items = UnitTemplate("Metres", 1.0);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        CItemData none;
        PredefinedSystemChoice choice(predefined, false, none, none, none, sheet.projectionItem, sheet.unitItem);
        const int index = IndexOfCode(choice, c.system);
        ASSERT_GT(index, 0);
        choice.SelectSystem(index);
        const std::string wanted = std::string(c.option) + " (EPSG:" + std::to_string(c.code) + ")";
        std::int32_t option = -1;
        const DatumRecord first = DatumRecord::Read(predefined.FillDatumRecord(*choice.Entry(), 1));
        for (const auto& [text, id] : choice.Options()) {
            if (id == 0)
                continue;
            if (text == wanted)
                option = id;
            // Every transformation offered joins the system's datum and WGS 84.
            const CShiftInfo* info = predefined.Shifts().FindShiftInfo(id);
            ASSERT_NE(info, nullptr);
            std::string from, to;
            ASSERT_TRUE(PublishedShiftDatums(*info, from, to)) << text;
            EXPECT_TRUE((SameDatumName(from, first.name) && SameDatumName(to, "WGS 84")) ||
                        (SameDatumName(to, first.name) && SameDatumName(from, "WGS 84")))
                << text;
        }
        ASSERT_GT(option, 0) << "not offered";
        EXPECT_EQ(choice.Options()[0].first, "Not Used");
        choice.SelectOption(option);
        ASSERT_TRUE(choice.Accept());
        ASSERT_TRUE(ApplyPredefinedSystem(sheet, choice, 2));

        ASSERT_EQ(sheet.shifts.size(), 1u);
        const DatumShiftRecord r =
            DatumShiftRecord::Read(BlockOf(*sheet.shifts[0], blockDatumShift, DatumShiftRecord::kSize));
        EXPECT_EQ(r.option, option);
        EXPECT_EQ(r.source, 1);  // the published direction: the system's datum to WGS 84
        EXPECT_EQ(r.target, 2);
        EXPECT_EQ(r.convention, c.coordinateFrame ? 1 : 0);
        EXPECT_EQ(r.rotationUnit, 0);
        const double got[7] = {r.translation[0], r.translation[1], r.translation[2], r.rotation[0],
                               r.rotation[1],    r.rotation[2],    r.scalePpm};
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_NEAR(got[i], c.parameters[i], 1e-9) << i;
        EXPECT_EQ(GetShiftText(predefined.Shifts(), r.option, r.method, false), wanted);

        // Opened again, the dialog finds the system (or its twin of other axis order) with the
        // transformation picked.
        const int i1 = sheet.FindDatumIndex(1), i2 = sheet.FindDatumIndex(2);
        ASSERT_GE(i1, 0);
        ASSERT_GE(i2, 0);
        PredefinedSystemChoice again(predefined, false, *sheet.datums[static_cast<std::size_t>(i1)],
                                     *sheet.datums[static_cast<std::size_t>(i2)], *sheet.shifts[0],
                                     sheet.projectionItem, sheet.unitItem);
        ASSERT_GT(again.SelectedSystem(), 0);
        EXPECT_EQ(again.Entry()->datum1, choice.Entry()->datum1);
        EXPECT_EQ(again.Option(), option);

        // "Not Used": the system on its own datum, nothing applied.
        choice.SelectOption(0);
        ASSERT_TRUE(choice.Accept());
        EXPECT_TRUE(BlockOf(choice.shift, blockDatumShift, DatumShiftRecord::kSize).empty());
        EXPECT_TRUE(BlockOf(choice.datum2, recDatum, DatumRecord::kSize).empty());
        ASSERT_TRUE(ApplyPredefinedSystem(sheet, choice, 2));
        EXPECT_EQ(sheet.FindDatumIndex(2), -1);
        EXPECT_EQ(sheet.FindShiftIndex(1, 2), -1);
    }

    // A system on WGS 84 has no transformation to offer; nor has one picked after such a list.
    CItemData none;
    PredefinedSystemChoice choice(predefined, false, none, none, none, none, none);
    choice.SelectSystem(IndexOfCode(choice, 31467));
    ASSERT_GT(choice.Options().size(), 1u);
    choice.SelectSystem(IndexOfCode(choice, 32631));
    ASSERT_EQ(choice.Options().size(), 1u);
    EXPECT_EQ(choice.Options()[0].first, "Not Applicable");
    EXPECT_EQ(choice.Option(), 0);
}

// Another datum put in place of one (Datum page, Edit) leaves none of the old datum's shift values.
TEST_F(PredefinedSystems, AnEditedDatumStartsItsShiftsAfresh)
{
    CItemDataArray items = UnitTemplate("Metres", 1.0);
    GeodeticWizardModel sheet(items, {});
    sheet.ResetHeightSettings();
    CItemData none;
    PredefinedSystemChoice choice(predefined, false, none, none, none, sheet.projectionItem, sheet.unitItem);
    choice.SelectSystem(IndexOfCode(choice, 21037));  // Arc 1960 / UTM zone 37S
    ASSERT_GT(choice.Option(), 0);
    ASSERT_TRUE(choice.Accept());
    ASSERT_TRUE(ApplyPredefinedSystem(sheet, choice, 2));
    ASSERT_EQ(sheet.shifts.size(), 1u);
    const auto values = [&] {
        return DatumShiftRecord::Read(BlockOf(*sheet.shifts[0], blockDatumShift, DatumShiftRecord::kSize));
    };
    ASSERT_NE(values().translation[0], 0.0);

    // The same datum again keeps the shift; Amersfoort in its place clears it.
    const DatumRecord arc = DatumRecord::Read(sheet.DatumRecordOf(static_cast<std::size_t>(sheet.FindDatumIndex(1))));
    const NewDatum same{arc.name, arc.ellipsoidName, -1, -1, arc.semiMajorAxis, 1.0, arc.inverseFlattening, true};
    EditDatum(sheet, static_cast<std::size_t>(sheet.FindDatumIndex(1)), same);
    EXPECT_NE(values().translation[0], 0.0);
    const NewDatum amersfoort{"Amersfoort", "Bessel 1841", -1, -1, 6377397.155, 1.0, 299.1528128, true};
    EditDatum(sheet, static_cast<std::size_t>(sheet.FindDatumIndex(1)), amersfoort);
    const DatumShiftRecord r = values();
    EXPECT_EQ(r.option, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.translation[i], 0.0);
        EXPECT_EQ(r.rotation[i], 0.0);
    }
    EXPECT_EQ(r.scalePpm, 0.0);
}

// A system in another survey unit asks the two questions of a unit change; "No" changes nothing.
TEST_F(PredefinedSystems, ASystemInAnotherUnitAsksAsAUnitChangeDoes)
{
    const double usFoot = 1200.0 / 3937.0;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        CItemDataArray items = UnitTemplate("US Survey Feet", usFoot);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        CItemData none;
        PredefinedSystemChoice choice(predefined, false, none, none, none, sheet.projectionItem, sheet.unitItem);
        choice.SelectSystem(IndexOfCode(choice, 32631));
        ASSERT_TRUE(choice.Accept());
        prompt->Clear();
        prompt->Push(yes ? Zel::IDYES : Zel::IDNO);
        prompt->Push(Zel::IDYES);
        EXPECT_EQ(ApplyPredefinedSystem(sheet, choice, 2), yes);
        ASSERT_FALSE(prompt->Questions().empty());
        EXPECT_NE(prompt->Questions()[0].text.find("grave impact"), std::string::npos);
        EXPECT_EQ(prompt->Questions().size(), yes ? 2u : 1u);
        EXPECT_EQ(sheet.MetresPerUnit(), yes ? 1.0 : usFoot);
        EXPECT_EQ(sheet.datums.empty(), !yes);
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

    // The systems the file leaves out (its ids are all taken) are named, and a search for one says why.
    const auto& left = predefined.LeftOut();
    if (left.empty()) {
        EXPECT_EQ(choice.LeftOutText(), "");
        return;
    }
    EXPECT_EQ(choice.Systems().size() - 1, 999u);
    const std::string note = choice.LeftOutText();
    EXPECT_NE(note.find("leaves out " + std::to_string(left.size()) + " systems"), std::string::npos) << note;
    EXPECT_NE(note.find("EPSG:" + std::to_string(left.front().first)), std::string::npos) << note;
    EXPECT_NE(note.find("all 999 are taken"), std::string::npos) << note;
    for (const auto& [code, name] : left) {
        EXPECT_EQ(choice.MatchingSystems(std::to_string(code)).size(), 0u) << code;
        const std::string text = choice.NoMatchText(std::to_string(code));
        EXPECT_EQ(text.rfind("EPSG:" + std::to_string(code) + " " + name + " is left out of the catalogue", 0), 0u)
            << text;
    }
}

#endif

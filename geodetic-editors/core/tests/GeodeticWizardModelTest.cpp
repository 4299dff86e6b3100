/*
 * Builds small geodetic templates in memory and runs the wizard's model and page rules on them
 * without opening a dialog. Item factories make datum, shift and unit items, a GeodeticWizardModel
 * is constructed from the array, a rule function changes the model or a page state, and the result
 * is checked by decoding the record blocks again. Questions to the user go to a scripted prompt,
 * so answers have to be pushed before the call that asks and the texts are read after it. Tests of
 * published transformations and correction grids also load the catalogues from the source tree.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "database/codecs/HelmertParameters.h"
#include "tamsora/HelmertApply.h"
#include "database/codesets/HeaderRecordIds.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/records/ItemRecord.h"
#include "geodetic-editors/core/DatumPageRules.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/core/ProjectionFamilies.h"
#include "geodetic-editors/core/ShiftPageRules.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

using namespace Zel::GeodeticEditors;
using namespace Zel::geo2::codecs;
namespace le = Zel::le;

namespace {

// Keeps a scripted prompt installed for as long as the object lives and puts the former one back
// at the end, even when an ASSERT leaves the test early. Without that, a later test would meet
// this test's prompt and its leftover answers.
class ScopedPrompt {
public:
    // SetPrompt returns the prompt it replaces, so installing and remembering happen in one call.
    // The scripted prompt is created in the initialiser list because it has to exist before it can
    // be installed.
    ScopedPrompt() : m_prompt(std::make_shared<Zel::ScriptedPrompt>()) { m_previous = Zel::SetPrompt(m_prompt); }
    ~ScopedPrompt() { Zel::SetPrompt(m_previous); }
    Zel::ScriptedPrompt& operator*() { return *m_prompt; }
    Zel::ScriptedPrompt* operator->() { return m_prompt.get(); }
    // Gives the texts asked so far, oldest first, as a copy. The tests call back() on it for the
    // latest question, which requires that at least one was asked: back() on an empty vector is
    // undefined.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& q : m_prompt->Questions())
            t.push_back(q.text);
        return t;
    }

private:
    // Shared with the installed prompt, so the recorded questions stay readable here after the
    // code under test has run.
    std::shared_ptr<Zel::ScriptedPrompt> m_prompt;
    std::shared_ptr<Zel::IPrompt> m_previous;
};

// Makes a datum item of two blocks, the datum record and its key record, with the same id in both.
// The defaults describe the WGS 84 ellipsoid, so a datum named "A" still has that ellipsoid; tests
// that depend on the ellipsoid pass the axis, flattening and ellipsoid name themselves.
sItemData DatumItem(std::int32_t id, const std::string& name, double a = 6378137.0, double invf = 298.257223563,
                    const std::string& ellipsoid = "WGS 84")
{
    CItemData item(typeDatum);
    DatumRecord d;
    d.id = id;
    d.name = name;
    d.ellipsoidName = ellipsoid;
    d.semiMajorAxis = a;
    d.inverseFlattening = invf;
    const auto di = d.ToImage();
    item.AddBlock(recDatum, di.data(), static_cast<std::int32_t>(di.size()));
    const auto ki = DatumKeyRecord::ForNewDatum(id, name).ToImage();
    item.AddBlock(blockDatumKey, ki.data(), static_cast<std::int32_t>(ki.size()));
    sItemData out;
    item.DetachRecord(out);
    return out;
}

// Makes a complete shift item of four blocks: parameters, rotation point, rates and epoch. Each
// block repeats the source and target ids, so code that turns a pair round has to rewrite them in
// step. Only dX is set; with zero rotations and scale the reverse of the shift is its plain
// negation, 100 becoming -100.
sItemData ShiftItem(std::int32_t source, std::int32_t target, double dx)
{
    CItemData item(typeDatumShift);
    DatumShiftRecord s;
    s.source = source;
    s.target = target;
    s.translation = {dx, 0.0, 0.0};
    const auto si = s.ToImage();
    item.AddBlock(blockDatumShift, si.data(), static_cast<std::int32_t>(si.size()));
    RotationPointRecord p;
    p.source = source;
    p.target = target;
    const auto pi = p.ToImage();
    item.AddBlock(blockRotationPoint, pi.data(), static_cast<std::int32_t>(pi.size()));
    // The rates use the same record type as the parameters; the block type given to AddBlock is
    // what tells the two apart.
    DatumShiftRecord r;
    r.source = source;
    r.target = target;
    const auto ri = r.ToImage();
    item.AddBlock(blockShiftRates, ri.data(), static_cast<std::int32_t>(ri.size()));
    ShiftEpochRecord e;
    e.source = source;
    e.target = target;
    const auto ei = e.ToImage();
    item.AddBlock(blockShiftEpoch, ei.data(), static_cast<std::int32_t>(ei.size()));
    sItemData out;
    item.DetachRecord(out);
    return out;
}

// The factor is metres per survey unit and is independent of the name: UnitItem(0.3048) is a
// template in feet that still calls its unit "Metres".
sItemData UnitItem(double factor, const std::string& name = "Metres")
{
    CItemData item(typeUnitConvention);
    const auto u = UnitConventionRecord{name, factor}.ToImage();
    item.AddBlock(blockUnitConvention, u.data(), static_cast<std::int32_t>(u.size()));
    sItemData out;
    item.DetachRecord(out);
    return out;
}

// Decodes the parameter block of shift i into a record of its own. A later change of the model
// does not show in a record read earlier, so the tests call this again after each store. The index
// must be below shifts.size().
DatumShiftRecord ShiftOf(const GeodeticWizardModel& m, std::size_t i)
{
    return DatumShiftRecord::Read(BlockOf(*m.shifts[i], blockDatumShift, DatumShiftRecord::kSize));
}

// The shift and spheroid catalogues that ship with the program.
void LoadShippedCatalogues(CShiftList& shifts, CSpheroidList& spheroids)
{
    const std::string data = std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/";
    // A failing ASSERT leaves just this function, not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, so that they do not go on with empty catalogues.
    ASSERT_TRUE(shifts.Load(data + "DATUMSHIFTS.DAT"));
    ASSERT_TRUE(spheroids.Load(data + "SPHEROID.DAT"));
}

// The id of the datum at a position, not the position of an id. Position 0 is the survey datum,
// which is how the swap test sees which datum holds that role.
std::int32_t IdOf(const GeodeticWizardModel& m, std::size_t i) { return DatumRecord::Read(m.DatumRecordOf(i)).id; }

}  // namespace

TEST(GeodeticWizardModel, CopiesInAndCreatesMissingRecords)
{
    // The template has neither projection, local grid nor height records, so whatever the getters
    // return below was created by the model with its defaults.
    CItemDataArray items{UnitItem(1.0), DatumItem(1, "Survey datum")};
    GeodeticWizardModel m(items, {1.0, "Undefined", {}, {}});
    ASSERT_EQ(m.datums.size(), 1u);
    auto h = m.GetProjectionHeader();
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(ProjectionHeader::Read(h).type, 0);
    EXPECT_EQ(ProjectionHeader::Read(h).name, "Undefined");
    ASSERT_FALSE(m.GetLocalGridHeader().empty());
    EXPECT_EQ(LocalGridHeader::Read(m.GetLocalGridHeader()).name, "Local Construction Grid");
    ASSERT_FALSE(m.GetHeightSettings().empty());
    const HeightSettings s = HeightSettings::Read(m.GetHeightSettings());
    EXPECT_EQ(s.predefinedId, -999);
    // 1000 is also the level model stored by the height reference test for heights that use no
    // level model.
    EXPECT_EQ(s.output.levelModel, 1000);
    EXPECT_EQ(m.wgs84Level, 1);  // the ellipsoid only, not the name
}

// UpdatePageSequence settles the pages that follow the page it is given. A single datum needs no
// shift page. With two datums the list stops at the shift page until that page is itself passed
// in, because its second argument decides whether the epoch page comes next.
TEST(GeodeticWizardModel, PageOrderForOneTwoAndTimeDependentDatumSets)
{
    CItemDataArray one{DatumItem(1, "A")};
    GeodeticWizardModel m1(one, {});
    m1.UpdatePageSequence(pageDatum);
    EXPECT_EQ(m1.Pages(), (std::vector<int>{pageDatum, pageOutput, pageProjection, pageLocalGrid}));

    CItemDataArray two{DatumItem(1, "A"), DatumItem(2, "B"), ShiftItem(2, 1, 0.0)};
    GeodeticWizardModel m2(two, {});
    m2.UpdatePageSequence(pageDatum);
    EXPECT_EQ(m2.Pages(), (std::vector<int>{pageDatum, pageShift}));
    m2.UpdatePageSequence(pageShift, 0);
    EXPECT_EQ(m2.Pages(), (std::vector<int>{pageDatum, pageShift, pageOutput, pageProjection, pageLocalGrid}));
    // The same model is asked again with another value, so the pages appended by the call before
    // must be dropped first: the output, projection and local grid pages disappear and the epoch
    // page takes their place.
    m2.UpdatePageSequence(pageShift, 20);
    EXPECT_EQ(m2.Pages(), (std::vector<int>{pageDatum, pageShift, pageEpoch}));
    m2.UpdatePageSequence(pageEpoch, 20);
    EXPECT_EQ(m2.Pages(),
              (std::vector<int>{pageDatum, pageShift, pageEpoch, pageOutput, pageProjection, pageLocalGrid}));
    // Back at the datum page with the datums gone: nothing follows.
    CItemDataArray none;
    GeodeticWizardModel m0(none, {});
    m0.UpdatePageSequence(pageDatum);
    EXPECT_EQ(m0.Pages(), (std::vector<int>{pageDatum}));
}

TEST(GeodeticWizardModel, SurveyDatumSwapWithThreeDatums)
{
    // A (1), B (2), C (3); shifts B->A dX 100 and C->A dX 7; a positioning system on index 1.
    CItemDataArray items{DatumItem(1, "A"), DatumItem(2, "B"), DatumItem(3, "C"), ShiftItem(2, 1, 100.0),
                         ShiftItem(3, 1, 7.0)};
    {
        CItemData sys(typeObjectSystem);
        auto image = sys.Record().Image();
        le::SetI32(image, 44, 12);  // word 11: a positioning system
        sys.Record().SetImage(image);
        // A raw positioning block with three datum references, at bytes 32, 36 and 308. They hold
        // positions in the datum list, not ids: 1 stands for datum B, whose id is 2. A change of
        // order in the list therefore has to renumber them.
        std::vector<std::uint8_t> r(712, 0);
        le::SetI32(r, 32, 1);
        le::SetI32(r, 36, 0);
        le::SetI32(r, 308, 2);
        sys.AddBlock(blockPositioning, r.data(), 712);
        sItemData out;
        sys.DetachRecord(out);
        items.push_back(out);
    }
    ScopedPrompt prompt;
    GeodeticWizardModel m(items, {});
    ASSERT_EQ(m.positioningSystems.size(), 1u);

    // Declining also returns true, so the return value does not tell whether the swap took place;
    // the ids at positions 0 and 1 do.
    prompt->Push(Zel::IDNO);
    EXPECT_TRUE(m.SetSurveyDatum(true, m.DatumRecordOf(1)));
    EXPECT_EQ(IdOf(m, 0), 1);
    EXPECT_EQ(IdOf(m, 1), 2);

    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(m.SetSurveyDatum(true, m.DatumRecordOf(1)));
    EXPECT_EQ(IdOf(m, 0), 2);
    EXPECT_EQ(IdOf(m, 1), 1);
    // The key block has to travel with its datum record. Checking the record alone would miss a
    // datum whose two blocks name different ids.
    EXPECT_EQ(DatumKeyRecord::Read(BlockOf(*m.datums[0], blockDatumKey, DatumKeyRecord::kSize)).datumId, 2);
    // The shift that started at the new survey datum is reversed: A(2) -> B(1), dX -100.
    const DatumShiftRecord s0 = ShiftOf(m, 0);
    EXPECT_EQ(s0.source, 2);
    EXPECT_EQ(s0.target, 1);
    EXPECT_DOUBLE_EQ(s0.translation[0], -100.0);
    // The third datum's shift is emptied, ids (a, 1).
    const DatumShiftRecord s1 = ShiftOf(m, 1);
    EXPECT_EQ(s1.source, 2);
    EXPECT_EQ(s1.target, 1);
    EXPECT_EQ(s1.translation[0], 0.0);
    // Datum indices 0 and 1 swap; 2 stays.
    auto r = BlockOf(*m.positioningSystems[0], blockPositioning, 712);
    EXPECT_EQ(le::I32(r, 32), 0);
    EXPECT_EQ(le::I32(r, 36), 1);
    EXPECT_EQ(le::I32(r, 308), 2);
    // One question for each of the two calls: the reversal of one shift and the emptying of the
    // other do not ask again.
    EXPECT_EQ(prompt.Texts().size(), 2u);
}

TEST(GeodeticWizardModel, DeletionCascadeAndRefusals)
{
    // Datum C (id 3) is the source of two shifts, one to B and one to A, so its deletion has to
    // remove both and leave just 2 to 1.
    CItemDataArray items{DatumItem(1, "A"),    DatumItem(2, "B"),    DatumItem(3, "C"),
                         ShiftItem(2, 1, 1.0), ShiftItem(3, 2, 1.0), ShiftItem(3, 1, 1.0)};
    ScopedPrompt prompt;
    GeodeticWizardModel m(items, {});
    // No answer is pushed here: position 0 is the survey datum, and its deletion ends in a message
    // instead of a choice.
    EXPECT_FALSE(m.DeleteDatum(0));
    EXPECT_EQ(prompt.Texts().back(),
              "The survey datum cannot be deleted.\nPlease select another survey datum if you wish to delete this "
              "datum.");
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(m.DeleteDatum(2));
    EXPECT_EQ(m.datums.size(), 3u);
    EXPECT_EQ(prompt.Texts().back(), "Are you sure you want to delete datum C?");
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(m.DeleteDatum(2));
    ASSERT_EQ(m.datums.size(), 2u);
    ASSERT_EQ(m.shifts.size(), 1u);  // both shifts of C went
    EXPECT_EQ(ShiftOf(m, 0).source, 2);

    // A fixed node of the wizard's copies on datum 2 blocks the deletion.
    CItemData node(typeFixedNode);
    std::vector<std::uint8_t> r(688, 0);
    le::SetI32(r, 32, 1);  // datum index 1: datum id 2
    node.AddBlock(blockFixedNode, r.data(), 688);
    // The node is put straight into the model's list after construction, so the check for
    // connected items has to look at the model's present contents and not at the array it was
    // built from.
    m.fixedNodes.push_back(std::make_unique<CItemData>(node.Record()));
    EXPECT_FALSE(m.DeleteDatum(1));
    EXPECT_EQ(prompt.Texts().back(), "The following items have been found connected to this datum:\n\nFixed "
                                     "node(s) defined on this datum\n\nPlease correct these items before deleting "
                                     "this datum.");
}

// ExchangeParameters moves values between a projection item and the rows of the page. In these
// calls (true, false) loads the rows from the item, and (false, true) checks the rows and stores
// them. A refused store returns false, leaves the row at fault in failedRow and shows a message.
TEST(ProjectionFamilies, LoadStoreAndValidate)
{
    ScopedPrompt prompt;
    CItemData item(typeProjection);
    // UTM in feet: zone 0 loads as 31 (3 E), easting in survey units.
    {
        TransverseMercatorParams p;
        std::vector<std::uint8_t> r(TransverseMercatorParams::kSize, 0);
        p.WriteTo(r);
        item.AddBlock(blockTransverseMercator, r.data(), static_cast<std::int32_t>(r.size()));
    }
    ProjectionRows rows;
    rows.type = 1;
    rows.metresPerUnit = 0.3048;
    ASSERT_TRUE(ExchangeParameters(item, rows, true, false));
    EXPECT_EQ(rows.zone, 31);
    EXPECT_DOUBLE_EQ(DmsToDegrees(rows.angles[ProjectionRows::kOriginLongitude]), 3.0);
    // The false easting is a fixed 500000 m expressed in the survey unit: 500000 / 0.3048 is about
    // 1640419.95 ft.
    EXPECT_DOUBLE_EQ(rows.numbers[ProjectionRows::kFalseEasting], 500000.0 / 0.3048);
    // Only the zone is changed; the longitude row still holds 3 degrees from the load. The stored
    // longitude must come from the zone all the same: 32 × 6 - 183 = 9 degrees East.
    rows.zone = 32;
    ASSERT_TRUE(ExchangeParameters(item, rows, false, true));
    const auto tm = TransverseMercatorParams::Read(BlockOf(item, blockTransverseMercator, 64));
    EXPECT_EQ(tm.zone, 32);
    EXPECT_DOUBLE_EQ(DmsToDegrees(tm.longitude), 9.0);
    EXPECT_DOUBLE_EQ(tm.falseEasting, 500000.0 / 0.3048);
    EXPECT_DOUBLE_EQ(tm.scale, 0.9996);

    // Mercator: k = 0.9 on WGS 84 gives about 25.9 degrees and back.
    CItemData merc(typeProjection);
    {
        MercatorParams p;
        p.latitude = DmsOf(0, true);
        p.longitude = DmsOf(0, false);
        p.scale = 0.9;
        std::vector<std::uint8_t> r(MercatorParams::kSize, 0);
        p.WriteTo(r);
        merc.AddBlock(blockMercator, r.data(), static_cast<std::int32_t>(r.size()));
    }
    ProjectionRows m;
    m.type = 7;
    ASSERT_TRUE(ExchangeParameters(merc, m, true, false, 298.257223563));
    // The scale at the equator is cos φ / sqrt(1 - e² sin² φ). For 0.9 this gives about 25.92
    // degrees on the ellipsoid, but 25.84 on a sphere. The tolerance of 0.05 around 25.9 accepts
    // the first and rejects the second, so the inverse flattening passed in has to be used.
    EXPECT_NEAR(DmsToDegrees(m.angles[ProjectionRows::kStandardParallel]), 25.9, 0.05);
    // With this set the scale follows from the standard parallel instead of being typed. Near 26
    // degrees the scale changes by about 0.44 per radian, so the tolerance of 1e-5 leaves room for
    // some 5 arc-seconds of rounding in the parallel.
    m.standardParallel = true;
    ASSERT_TRUE(ExchangeParameters(merc, m, false, true, 298.257223563));
    EXPECT_NEAR(MercatorParams::Read(BlockOf(merc, blockMercator, 56)).scale, 0.9, 1e-5);

    // Tangent plane: height of MSL 10 ft shows 3.048 m and stores 10.
    CItemData tp(typeProjection);
    {
        TangentPlaneParams p;
        p.latitude = DmsOf(52, true);
        p.longitude = DmsOf(4, false);
        p.heightMsl = 10.0;
        p.scale = 1.0;
        std::vector<std::uint8_t> r(TangentPlaneParams::kSize, 0);
        p.WriteTo(r);
        tp.AddBlock(blockTangentPlane, r.data(), static_cast<std::int32_t>(r.size()));
    }
    ProjectionRows t;
    t.type = 12;
    t.metresPerUnit = 0.3048;
    ASSERT_TRUE(ExchangeParameters(tp, t, true, false));
    EXPECT_DOUBLE_EQ(t.numbers[ProjectionRows::kHeightMsl], 3.048);
    // The row holds metres while the record holds survey units, so the store has to divide by the
    // factor the load multiplied with: 3.048 / 0.3048 = 10. A conversion in one direction alone
    // would change the height each time the page is stored.
    ASSERT_TRUE(ExchangeParameters(tp, t, false, true));
    EXPECT_DOUBLE_EQ(TangentPlaneParams::Read(BlockOf(tp, blockTangentPlane, 72)).heightMsl, 10.0);

    // Equirectangular: radius 0 loads as 6371000; a missing record gets the defaults.
    CItemData eq(typeProjection);
    ProjectionRows e;
    e.type = 16;
    ASSERT_TRUE(ExchangeParameters(eq, e, true, false));
    // Loading adds the missing block to the item, so an item can change even when the store flag
    // is false. The validation rows below build on this: they start from empty items.
    EXPECT_FALSE(BlockOf(eq, blockEquirectangular, 104).empty());
    EXPECT_EQ(e.numbers[ProjectionRows::kRadius], 6371000.0);

    // Validation order and messages.
    const struct {
        int type;
        int row;
        bool angle;
        double value;
        const char* message;
    } failures[] = {
        {3, 0, true, 95.0, "Latitude must be between 90 degrees North and 90 degrees South"},
        {3, 1, true, 190.0, "Longitude must be between 180 degrees East and 180 degrees West"},
        {3, 4, false, 0.0, "Scale factor must be greater than 0"},
        {3, 4, false, 10.0, "Scale factor must be at most 2"},
        {10, 4, false, 1e9, "Scale factor must be at most 2"},
        {12, 6, false, 361.0, "Bearing must be between 0 degrees and 360 degrees"},
        {9, 5, true, 361.0, "Invalid azimuth"},
        {9, 6, true, -181.0, "Invalid angle from rectified to skew grid"},
        {16, 6, false, 0.0, "Radius must be greater than 0."},
    };
    // Each row starts from a new item whose load fills in defaults, then spoils a single value.
    // The message and the failed row can then come from that value alone.
    for (const auto& f : failures) {
        CItemData p(typeProjection);
        ProjectionRows r;
        r.type = f.type;
        ASSERT_TRUE(ExchangeParameters(p, r, true, false));
        // Angles and numbers live in separate arrays that share the row numbering. Row 1 is the
        // longitude, so it is the one angle built without the latitude flag.
        if (f.angle)
            r.angles[static_cast<std::size_t>(f.row)] = DmsOf(f.value, f.row != 1);
        else
            r.numbers[static_cast<std::size_t>(f.row)] = f.value;
        EXPECT_FALSE(ExchangeParameters(p, r, false, true)) << f.message;
        EXPECT_EQ(r.failedRow, f.row) << f.message;
        EXPECT_EQ(prompt.Texts().back(), f.message);
    }

    // Stereographic without the polar version: the hidden standard parallel is not checked, so
    // the latitude of origin is taken whatever that row holds.
    CItemData st(typeProjection);
    ProjectionRows sr;
    sr.type = 10;
    ASSERT_TRUE(ExchangeParameters(st, sr, true, false));
    sr.angles[0] = DmsOf(52.156, true);
    sr.angles[6] = DmsOf(95.0, true);
    sr.polar = false;
    EXPECT_TRUE(ExchangeParameters(st, sr, false, true)) << prompt.Texts().back();
    // Nothing but the flag changes, and the 95 degrees left in row 6 now stop the store. A row is
    // therefore checked according to whether the chosen variant uses it.
    sr.polar = true;
    EXPECT_FALSE(ExchangeParameters(st, sr, false, true));
    EXPECT_EQ(sr.failedRow, 6);
}

TEST(ProjectionFamilies, ZoneListsAndLayout)
{
    const auto zones = UtmZoneEntries();
    // Entry i describes zone i + 1, with its central meridian at 6 × zone - 183: zone 1 gives
    // -177, shown as 177 W, and zone 31 gives 3 E. The size is asserted because entry 30 is read
    // below.
    ASSERT_EQ(zones.size(), 60u);
    EXPECT_EQ(zones[0].zoneText, "    1   (177 W)");
    EXPECT_EQ(zones[30].zoneText, "   31   (3 E)");
    ProjectionRows r;
    r.type = 1;
    // The layout depends on the type and flags in the rows, so it has to be asked for again after
    // either changes, as is done below for Mercator. For UTM the meridian in row 1 and the zone in
    // row 5 are both lists, two ways to make the same choice.
    const ProjectionLayout utm = LayoutOf(r);
    EXPECT_EQ(utm.rows[1].field, ProjectionRowLayout::Field::MeridianList);
    EXPECT_EQ(utm.rows[5].field, ProjectionRowLayout::Field::ZoneList);
    EXPECT_FALSE(utm.rows[2].enabled);
    EXPECT_EQ(utm.rows[5].label, "UTM zone number:");
    r.type = 7;
    r.standardParallel = true;
    const ProjectionLayout merc = LayoutOf(r);
    EXPECT_TRUE(merc.standardParallelCheckShown);
    EXPECT_EQ(merc.rows[4].label, "Scale factor at standard parallel:");
    // The scale is shown but not editable, since it follows from the standard parallel in row 6.
    // Two editable rows could contradict each other.
    EXPECT_FALSE(merc.rows[4].enabled);
    EXPECT_EQ(merc.rows[6].field, ProjectionRowLayout::Field::Angle);
}

TEST(ShiftPageRules, PairKeysReversalAndStore)
{
    CItemDataArray items{DatumItem(1, "A"), DatumItem(2, "B"), ShiftItem(1, 2, 100.0)};
    GeodeticWizardModel m(items, {});
    const auto pairs = DatumPairEntries(m, false);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].text, "A to B");
    EXPECT_EQ(pairs[0].key, 0);
    EXPECT_EQ(pairs[1].text, "B to A");
    // Shift index 0 × 10 + direction 1. The first shift of a template thus has keys 0 and 1, a
    // second one would have 10 and 11.
    EXPECT_EQ(pairs[1].key, 1);
    EXPECT_EQ(DatumPairEntries(m, true).size(), 1u);

    ShiftSettings settings;
    settings.now = 2026.5;
    // A shift without rotations gives the same reverse, dX -100, for each of the three rotation
    // types. The template is built anew on each pass because the store at the end of a pass turns
    // the pair round.
    for (std::int32_t inversion : {0, 1, -1}) {
        CItemDataArray again{DatumItem(1, "A"), DatumItem(2, "B"), ShiftItem(1, 2, 100.0)};
        GeodeticWizardModel w(again, {});
        settings.rotationType = inversion;
        ShiftPageState s;
        LoadDatumPair(w, s, 1, settings);
        EXPECT_DOUBLE_EQ(s.values[0], -100.0) << inversion;
        // Storing the second direction does not convert the values back. It writes them as shown
        // and swaps the ids, so the item now runs from 2 to 1 with dX -100. From then on key 0
        // shows B to A and key 1 shows A to B; the tests below that load a pair again after a
        // store rely on this.
        ASSERT_TRUE(StoreShiftPage(w, s, settings));
        const DatumShiftRecord stored = ShiftOf(w, 0);
        EXPECT_EQ(stored.source, 2);
        EXPECT_EQ(stored.target, 1);
        EXPECT_DOUBLE_EQ(stored.translation[0], -100.0);
        // The other blocks have to name the new source as well, otherwise the epoch and the
        // rotation point would still belong to the old direction.
        const auto e = ShiftEpochRecord::Read(BlockOf(*w.shifts[0], blockShiftEpoch, 40));
        EXPECT_EQ(e.source, 2);
        const auto p = RotationPointRecord::Read(BlockOf(*w.shifts[0], blockRotationPoint, 40));
        EXPECT_EQ(p.source, 2);
    }
    // Rotation unit: 1" is 4.84813681 microradians and back.
    ShiftPageState s;
    // Index 3 is Rx, the first rotation. The state starts in unit 0, arc-seconds, so the change to
    // unit 1 multiplies by π / 648000 × 10⁶, about 4.848.
    s.values[3] = 1.0;
    ChangeRotationUnit(s, 1);
    EXPECT_NEAR(s.values[3], 4.84813681, 1e-8);
    ChangeRotationUnit(s, 0);
    EXPECT_NEAR(s.values[3], 1.0, 1e-12);
    // A three-parameter method zeroes rotations, scale and rotation point.
    s.method = 11;
    // Ten different non-zero values show slot by slot what is kept and what is zeroed. The order
    // is dX dY dZ, Rx Ry Rz, scale, Xp Yp Zp.
    s.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const ShiftEnabling on = ApplyParameterCount(s);
    EXPECT_TRUE(on.translations);
    EXPECT_FALSE(on.rotations);
    EXPECT_EQ(s.values, (std::array<double, 10>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
}

// Oracle: PROJ 9.1.1, the EPSG dataset 10.076 it carries, e.g.
//   projinfo -k operation -o PROJ EPSG:1133
// ED50 to WGS 84 (1), EPSG:1133: geocentric translations -87, -98, -121 m.
// OSGB36 to WGS 84 (6), EPSG:1314: position vector 446.448, -125.157, 542.06 m,
//   0.15, 0.247, 0.842", -20.489 ppm.
// BD72 to WGS 84 (3), EPSG:15929: coordinate frame -106.8686, 52.2978, -103.7239 m,
//   -0.3366, 0.457, -1.8422", -1.2747 ppm.
TEST(ShiftPageRules, APickedOptionBringsThePublishedValuesOfItsOwnDatumsOnly)
{
    CShiftList shifts;
    CSpheroidList spheroids;
    ASSERT_NO_FATAL_FAILURE(LoadShippedCatalogues(shifts, spheroids));
    // Makes datums that differ in name but share the ellipsoid and the id. The published
    // transformation must then be found by the datum; a match by ellipsoid would offer those of
    // the other datums too.
    const auto intl = [](std::int32_t id, const char* name) {
        return DatumItem(id, name, 6378388.0, 297.0, "International 1924");
    };
    const struct {
        const char* label;
        sItemData from;
        double metresPerUnit;
        // The key chooses the direction the page shows. For key 1 the published transformation
        // runs the other way, so its values are expected reversed: -87 becomes 87.
        std::int32_t key, rotationUnit, option;
        std::vector<std::int32_t> offered;  // after the user's own Helmert (0)
        std::int32_t convention;
        std::array<double, 7> values;  // page values: template length unit, page rotation unit
    } rows[] = {
        // BD72 and ED87 share the ellipsoid of ED50 but not its datum.
        {"ED50 to WGS 84", intl(1, "ED50"), 1.0, 0, 0, 301, {301}, 0, {-87, -98, -121, 0, 0, 0, 0}},
        {"WGS 84 to ED50", intl(1, "ED50"), 1.0, 1, 0, 301, {301}, 0, {87, 98, 121, 0, 0, 0, 0}},
        {"in feet",
         intl(1, "ED50"),
         0.3048,
         0,
         0,
         301,
         {301},
         0,
         {-87 / 0.3048, -98 / 0.3048, -121 / 0.3048, 0, 0, 0, 0}},
        {"BD72, coordinate frame",
         intl(1, "BD72"),
         1.0,
         0,
         0,
         309,
         {309},
         1,
         {-106.8686, 52.2978, -103.7239, -0.3366, 0.457, -1.8422, -1.2747}},
        {"OSGB36 in microradians",
         DatumItem(1, "OSGB36", 6377563.396, 299.3249646, "Airy 1830"),
         1.0,
         0,
         1,
         302,
         {302},
         0,
         {446.448, -125.157, 542.06, 0.15 / 0.20626480624709634, 0.247 / 0.20626480624709634,
          0.842 / 0.20626480624709634, -20.489}},
    };
    for (const auto& r : rows) {
        CItemDataArray items{r.from, DatumItem(2, "WGS 84"), UnitItem(r.metresPerUnit), ShiftItem(1, 2, 0.0)};
        GeodeticWizardModel m(items, {});
        ShiftSettings settings;
        ShiftPageState s;
        LoadDatumPair(m, s, r.key, settings);
        // The unit has to be set before the pick, because the published values are converted to
        // the unit the page has at that moment: 0.15 arc-seconds become about 0.72722
        // microradians. The shift loaded here is all zero, so the change itself alters no value.
        ChangeRotationUnit(s, r.rotationUnit);
        const auto offered = ShiftOptions(m, s, shifts, spheroids);
        std::vector<std::int32_t> ids;
        for (const ShiftOption& o : offered)
            ids.push_back(o.id);
        // The list is compared as a whole and in order, so an entry of another datum fails the row
        // just as a missing one does. The user's own Helmert transformation, id 0, comes first.
        std::vector<std::int32_t> expected{0};
        expected.insert(expected.end(), r.offered.begin(), r.offered.end());
        EXPECT_EQ(ids, expected) << r.label;

        PickShiftOption(m, s, shifts.FindShiftInfo(r.option));
        EXPECT_TRUE(s.published) << r.label;
        EXPECT_EQ(s.method, 0) << r.label;
        EXPECT_EQ(s.convention, r.convention) << r.label;
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_NEAR(s.values[i], r.values[i], 1e-9) << r.label << " value " << i;
        ASSERT_TRUE(StoreShiftPage(m, s, settings)) << r.label;
        const DatumShiftRecord stored = ShiftOf(m, 0);
        EXPECT_EQ(stored.option, r.option) << r.label;
        EXPECT_EQ(stored.convention, r.convention) << r.label;
        EXPECT_EQ(stored.rotationUnit, r.rotationUnit) << r.label;
        EXPECT_NEAR(stored.translation[0], r.values[0], 1e-9) << r.label;
        EXPECT_NEAR(stored.scalePpm, r.values[6], 1e-12) << r.label;

        // Loaded again, the option holds: it is the published one with its values.
        ShiftPageState again;
        // Key 0 is right for the row picked under key 1 too: that store wrote the pair in the
        // direction shown, which has become the item's first one.
        LoadDatumPair(m, again, 0, settings);
        // The stored values have to be recognised as the published ones, although they may have
        // been reversed or converted to feet or microradians. If they were not, the option would
        // fall back to 0 on each opening of the page.
        ResolveShiftOption(m, again, shifts, ShiftOptions(m, again, shifts, spheroids));
        EXPECT_EQ(again.option, r.option) << r.label;
        EXPECT_TRUE(again.published) << r.label;
    }

    // A published option beside other values (as saved before a pick filled them) is the user's own
    // Helmert transformation with those values; an option of other datums is dropped the same way.
    for (const auto& [name, option] : {std::pair{"ED50", 301}, std::pair{"ED50", 309}}) {
        CItemDataArray items{intl(1, name), DatumItem(2, "WGS 84"), ShiftItem(1, 2, 12.5)};
        GeodeticWizardModel m(items, {});
        // The block is a view into the model's item: writing the record back through it changes
        // what LoadDatumPair reads next. This sets the option beside a dX of 12.5, which is not
        // the published value.
        auto block = BlockOf(*m.shifts[0], blockDatumShift, DatumShiftRecord::kSize);
        DatumShiftRecord record = DatumShiftRecord::Read(block);
        record.option = option;
        record.WriteTo(block);
        ShiftPageState s;
        LoadDatumPair(m, s, 0, {});
        ResolveShiftOption(m, s, shifts, ShiftOptions(m, s, shifts, spheroids));
        EXPECT_EQ(s.option, 0) << option;
        EXPECT_FALSE(s.published) << option;
        // The option is given up, not the numbers. Filling in the published values here would
        // silently change the user's transformation.
        EXPECT_DOUBLE_EQ(s.values[0], 12.5) << option;
    }
}

// A shift of the exact rotation matrix with rotations of 5" and 30" shown the other way round
// undoes it to 1e-6 m at the earth's surface (the negated angles missed by 6.1 mm and 220 mm),
// and stored that way round and shown the first way again gives back the values typed.
TEST(ShiftPageRules, AReversedExactMatrixShiftUndoesIt)
{
    using Zel::geo2::codecs::HelmertParameters;
    // Rotations about different axes do not commute, so the inverse of the exact matrix does not
    // have the negated angles. The difference is of second order: 30 arc-seconds are about 1.45e-4
    // radians, whose square times the earth's radius is some 0.13 m. Six times the angle therefore
    // gives 36 times the error, as 6.1 mm and 220 mm show.
    for (const double angle : {5.0, 30.0}) {
        const std::array<double, 7> stored = {598.1, 73.7, 418.2, angle, -angle, angle, 6.7};
        CItemDataArray items{DatumItem(1, "A"), DatumItem(2, "B"), ShiftItem(1, 2, 0.0)};
        GeodeticWizardModel m(items, {});
        auto block = BlockOf(*m.shifts[0], blockDatumShift, DatumShiftRecord::kSize);
        DatumShiftRecord record = DatumShiftRecord::Read(block);
        record.inversion = Zel::geo2::codecs::kMatrixExact;
        for (std::size_t i = 0; i < 3; ++i) {
            record.translation[i] = stored[i];
            record.rotation[i] = stored[3 + i];
        }
        record.scalePpm = stored[6];
        record.WriteTo(block);
        ShiftPageState s;
        LoadDatumPair(m, s, 1, {});
        // Copying the record keeps its matrix type, convention and rotation unit. Only the seven
        // values come from the page, so both directions are computed with the same formula.
        DatumShiftRecord reversed = record;
        for (std::size_t i = 0; i < 3; ++i) {
            reversed.translation[i] = s.values[i];
            reversed.rotation[i] = s.values[3 + i];
        }
        reversed.scalePpm = s.values[6];
        // Three points lie on the axes, where a rotation about that axis has no effect and the
        // other two show separately. The fourth, about 6371 km from the centre, is moved by all
        // three together.
        for (const std::array<double, 3> p : {std::array<double, 3>{6378137.0, 0, 0},
                                              {0, 6378137.0, 0},
                                              {0, 0, 6356752.3},
                                              {3682000.0, 3682000.0, 3671000.0}}) {
            // The inner call applies the stored shift and the outer one the reversed values, so
            // the result should be the point started from.
            const auto back = TamsoraTest::HelmertShifted(
                HelmertParameters::From(reversed), TamsoraTest::HelmertShifted(HelmertParameters::From(record), p));
            EXPECT_LT(std::hypot(back[0] - p[0], back[1] - p[1], back[2] - p[2]), 1e-6) << angle;
        }
        ShiftSettings settings;
        ASSERT_TRUE(StoreShiftPage(m, s, settings)) << angle;
        ShiftPageState again;
        // Key 1 again, not key 0: the store has made the reversed direction the item's first one,
        // so its second direction is the way the values were typed.
        LoadDatumPair(m, again, 1, settings);
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_DOUBLE_EQ(again.values[i], stored[i]) << angle << " back, value " << i;
    }
}

// The predefined system 645 (OSGB36 / British National Grid) holds the reverse of EPSG:1314 to
// six and eight decimals: shown the other way round it is EPSG:1314 again, without the 2e-9 ppm
// of the arithmetic; and a reversal of a reversal gives back the values typed.
TEST(ShiftPageRules, AReversedShiftShowsNoDigitsBeyondThoseItWasGivenTo)
{
    // The second row is the first one turned round, so both directions are checked. The reverse is
    // more than a change of sign: with the scale alone 446.448 would become -446.457147, and the
    // rotations bring it to -446.455987. Where there are translations only, the plain negation is
    // exact.
    const struct {
        const char* label;
        std::array<double, 7> stored, reversed;
    } rows[] = {
        {"predefined 645",
         {-446.455987, 125.160993, -542.071732, -0.15, -0.247, -0.842, 20.48941981},
         {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489}},
        {"EPSG:1314",
         {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489},
         {-446.455987, 125.160993, -542.071732, -0.15, -0.247, -0.842, 20.48941981}},
        {"translations only", {-87, -98, -121, 0, 0, 0, 0}, {87, 98, 121, 0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        CItemDataArray items{DatumItem(1, "A"), DatumItem(2, "B"), ShiftItem(1, 2, 0.0)};
        GeodeticWizardModel m(items, {});
        auto block = BlockOf(*m.shifts[0], blockDatumShift, DatumShiftRecord::kSize);
        DatumShiftRecord record = DatumShiftRecord::Read(block);
        for (std::size_t i = 0; i < 3; ++i) {
            record.translation[i] = r.stored[i];
            record.rotation[i] = r.stored[3 + i];
        }
        record.scalePpm = r.stored[6];
        record.WriteTo(block);
        ShiftPageState s;
        LoadDatumPair(m, s, 1, {});
        // EXPECT_DOUBLE_EQ allows four units in the last place, far less than the 2e-9 ppm the
        // arithmetic leaves behind. The values therefore have to be rounded to the digits of the
        // input, not merely be close.
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_DOUBLE_EQ(s.values[i], r.reversed[i]) << r.label << " value " << i;
        // Stored that way round and shown the first way again: the values first stored.
        ShiftSettings settings;
        ASSERT_TRUE(StoreShiftPage(m, s, settings)) << r.label;
        ShiftPageState back;
        // The second reversal starts from values that were already rounded. Rounding too coarsely
        // the first time would show here as a difference from the values first stored.
        LoadDatumPair(m, back, 1, settings);
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_DOUBLE_EQ(back.values[i], r.stored[i]) << r.label << " back, value " << i;
    }
}

// An epoch of 0 means that none is set, and the default is the first one that is. The shift page
// tries the reference epoch, the last used one, then the present. The epoch page with the check
// set takes the transformation epoch, else the last used one; without it the shown epoch, else the
// present, passing over the last used 2020.
TEST(ShiftPageRules, EpochDefaults)
{
    const struct {
        bool epochPage;
        std::int32_t kind;
        double t0, t, shown, lastUsed, expected;
        bool checked;
    } rows[] = {
        {false, 0, 2010.0, 0, 0, 2020.0, 2010.0, true},   {false, 0, 0.0, 0, 0, 2020.0, 2020.0, true},
        {false, 0, 0.0, 0, 0, 0.0, 2026.5, true},         {true, 1, 0, 2015.0, 0, 2020.0, 2015.0, true},
        {true, 1, 0, 0.0, 0, 2020.0, 2020.0, true},       {true, 2, 0, 2015.0, 2018.0, 2020.0, 2018.0, false},
        {true, 2, 0, 2015.0, 0.0, 2020.0, 2026.5, false},
    };
    for (const auto& r : rows) {
        ShiftPageState s;
        s.epochPage = r.epochPage;
        s.epochRecord.kind = r.kind;
        s.epochRecord.referenceEpoch = r.t0;
        s.epochRecord.transformationEpoch = r.t;
        s.epochRecord.shownEpoch = r.shown;
        // On the epoch page the check is an input to the rule and has to be set before the call.
        // On the shift page it starts cleared here, with kind 0, and must come out set.
        s.epochChecked = r.kind == 1;
        ShiftSettings settings;
        settings.datumEpoch = r.lastUsed;
        settings.now = 2026.5;
        ApplyEpochDefault(s, settings);
        EXPECT_EQ(s.epochChecked, r.checked);
        EXPECT_DOUBLE_EQ(s.epoch, r.expected) << r.epochPage << " " << r.kind << " " << r.t0;
    }
}

TEST(DatumPageRules, AddDatumSurveyUnitAndHeights)
{
    CItemDataArray items{UnitItem(1.0), DatumItem(1, "A")};
    ScopedPrompt prompt;
    GeodeticWizardModel m(items, {});
    NewDatum d;
    d.name = "A very long datum name indeed";
    d.ellipsoidName = "GRS 1980";
    // The dialog works in feet, about 20925646.33 for this axis, while the template is in metres.
    // AddDatum has to convert from the dialog's unit to the template's to arrive at 6378137.
    d.semiMajorAxis = 6378137.0 / 0.3048;
    d.dialogMetresPerUnit = 0.3048;
    d.inverseFlattening = 298.257222101;
    const std::size_t i = AddDatum(m, d);
    const DatumRecord r = DatumRecord::Read(m.DatumRecordOf(i));
    EXPECT_EQ(r.id, 2);
    // The name has 29 characters and is cut to 18.
    EXPECT_EQ(r.name.size(), 18u);
    EXPECT_NEAR(r.semiMajorAxis, 6378137.0, 1e-6);
    // A new datum brings its own shift item, running from the new datum to the survey datum, so
    // that the shift page has a pair to show.
    ASSERT_EQ(m.shifts.size(), 1u);
    EXPECT_EQ(ShiftOf(m, 0).source, 2);
    EXPECT_EQ(ShiftOf(m, 0).target, 1);

    // Survey unit change: declined at the second question keeps name and factor.
    double offset = 10.0;
    prompt->Push(Zel::IDYES);
    prompt->Push(Zel::IDNO);
    // Nothing may be converted before both questions are answered with yes. The later check of the
    // offset covers this too: it expects 10 / 0.3048, about 32.81, which holds only if this
    // declined call left the 10 alone.
    EXPECT_FALSE(ChangeSurveyUnit(m, "US Survey Feet", 0.3048006096, &offset));
    EXPECT_EQ(UnitConventionRecord::Read(m.GetUnitConvention()).name, "Metres");
    EXPECT_EQ(UnitConventionRecord::Read(m.GetUnitConvention()).metresPerUnit, 1.0);
    prompt->Push(Zel::IDYES);
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(ChangeSurveyUnit(m, "Feet", 0.3048, &offset));
    EXPECT_EQ(UnitConventionRecord::Read(m.GetUnitConvention()).name, "Feet");
    EXPECT_NEAR(offset, 10.0 / 0.3048, 1e-9);
    // The axes are lengths in the survey unit and have to be converted together with the factor. A
    // new factor beside the old axis would describe an ellipsoid of about 1944 km.
    EXPECT_NEAR(DatumRecord::Read(m.DatumRecordOf(0)).semiMajorAxis, 6378137.0 / 0.3048, 1e-6);
    EXPECT_EQ(DatumRecord::Read(m.DatumRecordOf(0)).metresPerUnit, 0.3048);
    EXPECT_EQ(ProjectionHeader::Read(m.GetProjectionHeader()).metresPerUnit, 0.3048);

    // Output store: the input accuracy does not shrink when stored twice.
    GeodeticWizardEnvironment env;
    // The two deviations combine as a root of squares: sqrt(0.04² + 0.03²) = 0.05. The output
    // accuracy is that value and the input accuracy a quarter of it, 0.0125.
    env.modelStDev = [](std::int32_t model) { return model == 5 ? 0.04 : model == 1005 ? 0.03 : 0.0; };
    CItemDataArray again{UnitItem(1.0), DatumItem(1, "A")};
    GeodeticWizardModel h(again, env);
    HeightChoice c{5, "", 1005, "", 0.0};
    StoreInputHeightReference(h, c);
    StoreOutputHeightReference(h, c, 0);
    const double first = HeightSettings::Read(h.GetHeightSettings()).input.accuracy;
    // The second store has to start again from the models' deviations. Taking a quarter of the
    // stored value instead would turn 0.0125 into 0.003125.
    StoreOutputHeightReference(h, c, 1);
    const HeightSettings hs = HeightSettings::Read(h.GetHeightSettings());
    EXPECT_DOUBLE_EQ(hs.input.accuracy, first);
    EXPECT_NEAR(first, 0.25 * 0.05, 1e-12);
    EXPECT_NEAR(hs.output.accuracy, 0.05, 1e-12);
    EXPECT_EQ(hs.dtmMode, 1);
}

TEST(DatumPageRules, StoredReferencesCarryTheModelsFileDatumsAndOwnFiles)
{
    GeodeticWizardEnvironment env;
    env.modelFileDatum = [](std::int32_t model) { return model == 5 ? -2 : model == 1005 ? -3 : 0; };
    env.modelFile = [](std::int32_t model) { return model == 5 ? std::string("egm96.gtx") : std::string(); };
    CItemDataArray items{UnitItem(1.0), DatumItem(1, "A")};
    GeodeticWizardModel m(items, env);
    const struct {
        HeightChoice choice;
        std::int32_t geoidDatum, levelDatum, level;
        double offset;
        const char* geoidFile;
        const char* levelFile;
    } rows[] = {
        // A catalogue model: both file datums, its own file in place of none.
        {{5, "", 1005, "", 1.5}, -2, -3, 1005, 1.5, "egm96.gtx", ""},
        // The offset model: the level model's datum only.
        {{1, "", 1005, "", 2.0}, 0, -3, 1005, 2.0, "", ""},
        // A picked file keeps its path.
        {{900, "/data/Geoid/local.zgfvom", 1000, "", 0.5}, 0, 0, 1000, 0.5, "/data/Geoid/local.zgfvom", ""},
        // Heights on the other datum: no level model and no offset.
        {{-1, "", 1005, "", 3.0}, 1, 1, 1000, 0.0, "", ""},
    };
    // The rows are stored into the same model one after another, so each also shows that nothing
    // remains of the one before: the second has to clear the file name egm96.gtx that the first
    // one wrote.
    for (const auto& r : rows) {
        StoreOutputHeightReference(m, r.choice, 0);
        const HeightReferenceRecord out = HeightSettings::Read(m.GetHeightSettings()).output;
        EXPECT_EQ(out.geoidFileDatum, r.geoidDatum) << r.choice.geoidModel;
        EXPECT_EQ(out.levelFileDatum, r.levelDatum) << r.choice.geoidModel;
        EXPECT_EQ(out.levelModel, r.level) << r.choice.geoidModel;
        EXPECT_EQ(out.offset, r.offset) << r.choice.geoidModel;
        EXPECT_EQ(out.geoidFile, r.geoidFile) << r.choice.geoidModel;
        EXPECT_EQ(out.levelFile, r.levelFile) << r.choice.geoidModel;
    }
}

TEST(DatumPageRules, LocalGridTypeChangeAndChecks)
{
    ScopedPrompt prompt;
    CItemDataArray items{UnitItem(1.0), DatumItem(1, "A")};
    GeodeticWizardModel m(items, {});
    LocalGridState g;
    LoadLocalGrid(m, g);
    EXPECT_EQ(g.type, 0);
    // The change of type fills in a name and the scale factors 1 at indices 4 and 5. Zeros there
    // would be refused by the store, as the first row below shows.
    ChangeLocalGridType(m, g, 1001);
    EXPECT_EQ(g.description, "Local Construction Grid");
    EXPECT_EQ(g.values[4], 1.0);
    EXPECT_EQ(g.values[5], 1.0);
    const struct {
        std::size_t index;
        double value;
        int field;
        const char* message;
    } rows[] = {
        {4, 0.0, 5, "Scale factor must be greater than 0"},
        {5, -1.0, 6, "Scale factor must be greater than 0"},
        {3, 360.5, 4, "Invalid azimuth"},
        {9, -180.5, 10, "Invalid azimuth"},
    };
    // Each row spoils a copy of the valid grid, so one value at a time is wrong. The failed field
    // is numbered from 1, the values from 0: index 3 is reported as field 4.
    for (const auto& r : rows) {
        LocalGridState s = g;
        s.values[r.index] = r.value;
        EXPECT_FALSE(StoreLocalGrid(m, s, true));
        EXPECT_EQ(s.failedField, r.field);
        EXPECT_EQ(prompt.Texts().back(), r.message);
    }
    LocalGridState named = g;
    named.description.clear();
    EXPECT_FALSE(StoreLocalGrid(m, named, true));
    EXPECT_EQ(prompt.Texts().back(), "Please enter a name");
    // The upper bound itself is accepted, while 360.5 was refused above. The overlong name is no
    // error either: 70 characters are cut to 59.
    g.values[3] = 360.0;
    g.description = std::string(70, 'x');
    EXPECT_TRUE(StoreLocalGrid(m, g, true));
    EXPECT_EQ(LocalGridHeader::Read(m.GetLocalGridHeader()).name.size(), 59u);
    // Type 0 stands for no local grid. Storing it removes the header, and the getter must then
    // return an empty block instead of the former grid.
    ChangeLocalGridType(m, g, 0);
    EXPECT_TRUE(StoreLocalGrid(m, g, true));
    EXPECT_TRUE(m.GetLocalGridHeader().empty());
}

TEST(ProjectionFamilies, NumberMasksFollowTheGeographicResolution)
{
    // The expected pairs are integer places and decimals. Each step of the mask adds the
    // resolution to the decimals and takes as many integer places: 12/3, 9/6, 6/9. For resolution
    // 9 a step counts 6, so mask 3 has 18 decimals and 12 - 2 × 6 = 0 integer places, raised to 1.
    const struct {
        int resolution, maxUnit, mask;
        NumberMask expected;
    } rows[] = {
        {3, 12, 1, {12, 3}},  // lengths
        {3, 12, 2, {9, 6}},   // the orientation
        {3, 12, 3, {6, 9}},   // scale factors
        {9, 12, 3, {1, 18}},  // decimals at most 6 per step; at least one integer place
        {2, 20, 1, {18, 2}},  // at most 20 places
    };
    for (const auto& r : rows)
        EXPECT_EQ(ProjectionNumberMask(r.resolution, r.maxUnit, r.mask), r.expected) << r.resolution << " " << r.mask;
    EXPECT_FALSE(LongAngles(3));
    EXPECT_TRUE(LongAngles(4));
}

TEST(ProjectionFamilies, TransformationAndLocalGridMasks)
{
    // The decimals grow by two from one mask to the next, starting at the resolution but at no
    // less than 4. Resolution 3 gives 4, 6, 8 and 10; resolution 6 gives 6, 8, 10 and 12.
    const struct {
        int resolution;
        ShiftMasks expected;
    } shiftRows[] = {
        {3, {{4, 4}, {8, 6}, {6, 8}, {4, 10}}},  // at least 4 decimals
        {-1, {{4, 4}, {8, 6}, {6, 8}, {4, 10}}},
        {6, {{4, 6}, {8, 8}, {6, 10}, {4, 12}}},  // no upper limit
    };
    for (const auto& r : shiftRows) {
        const ShiftMasks m = ShiftNumberMasks(r.resolution);
        EXPECT_EQ(m.epoch, r.expected.epoch) << r.resolution;
        EXPECT_EQ(m.translations, r.expected.translations) << r.resolution;
        EXPECT_EQ(m.rotations, r.expected.rotations) << r.resolution;
        EXPECT_EQ(m.scale, r.expected.scale) << r.resolution;
        // dX dY dZ Rx Ry Rz scale Xp Yp Zp
        const NumberMask* perValue[] = {&m.translations, &m.translations, &m.translations, &m.rotations,
                                        &m.rotations,    &m.rotations,    &m.scale,        &m.translations,
                                        &m.translations, &m.translations};
        // Addresses are compared, not contents: ShiftValueMask has to return a reference to the
        // member of m itself, and a mask that merely has equal numbers does not pass.
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(&ShiftValueMask(m, i), perValue[i]) << i;
    }

    const struct {
        std::int32_t type;
        std::array<int, 6> rows;
    } gridRows[] = {
        {0, {1, 1, 1, 2, 3, 3}},
        {1001, {1, 1, 1, 2, 3, 3}},  // coordinates, azimuth, scales
        {1002, {1, 1, 1, 1, 1, 1}},  // two points
        {1003, {0, 0, 0, 0, 0, 0}},  // masks kept
    };
    for (const auto& r : gridRows)
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(LocalGridRowMask(r.type, row), r.rows[static_cast<std::size_t>(row)]) << r.type << " " << row;
    // The grid has rows 0 to 5; a row beyond them gets 0, the same answer as for a type whose
    // masks are kept.
    EXPECT_EQ(LocalGridRowMask(1001, 6), 0);
}

TEST(ProjectionFamilies, CorrectionGridOptions)
{
    CShiftList shifts;
    CSpheroidList spheroids;
    ASSERT_NO_FATAL_FAILURE(LoadShippedCatalogues(shifts, spheroids));
    using Options = std::vector<std::pair<std::string, std::int32_t>>;
    // Without a survey datum, or with an ellipsoid the catalogue does not know: nothing to offer.
    EXPECT_EQ(ProjectionOptions(1, 0, {}, shifts, spheroids), (Options{{"Not Applicable", 0}}));
    // An ellipsoid that differs in name, axis and flattening from real ones, so that no tolerance
    // in the catalogue search can match it.
    DatumRecord odd;
    odd.id = 1;
    odd.ellipsoidName = "Nowhere";
    odd.semiMajorAxis = 1234.0;
    odd.inverseFlattening = 5.0;
    EXPECT_EQ(ProjectionOptions(1, 0, odd.ToImage(), shifts, spheroids), (Options{{"Not Applicable", 0}}));
    // A known ellipsoid without grid files beside the program: "Not Available".
    DatumRecord wgs;
    // This ellipsoid is found, so the answer changes from "Not Applicable" to "Not Available". The
    // result depends on the test running where no grid files lie beside the program.
    wgs.id = 1;
    wgs.ellipsoidName = "WGS 84";
    wgs.semiMajorAxis = 6378137.0;
    wgs.inverseFlattening = 298.257223563;
    EXPECT_EQ(ProjectionOptions(1, 0, wgs.ToImage(), shifts, spheroids), (Options{{"Not Available", 0}}));
    // Type 14 shows only the grid chosen for it.
    const Options fourteen = ProjectionOptions(14, 158, wgs.ToImage(), shifts, spheroids);
    ASSERT_EQ(fourteen.size(), 1u);
    // The chosen grid is still listed although its file is absent, so opening the page does not
    // lose the choice.
    EXPECT_EQ(fourteen[0].second, 158);
}

/*
 * Checks the pages that follow the main dredging page: positions with hopper bays, production and
 * TDS. The rule tests work on bare blocks and confirm which grid rows a dredger type gets, which
 * record field each row edits, how bays are loaded and written, and which page comes next. The
 * sheet tests then take the same rules through the wizard by editing grid cells, and compare the
 * stored blocks byte offset by byte offset. Type and tick boxes in the main block steer
 * everything, so both levels begin by setting them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include <QComboBox>

#include "controls/core/SystemWizardPages.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/SheetHarness.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "objects/dredging/DredgeTypes.h"
#include "platform/Prompt.h"
#include "system-editors/core/DredgeMainRules.h"
#include "system-editors/core/DredgePageRules.h"
#include "system-editors/tests/PageTestSupport.h"

namespace dredge_pages_test {

using namespace Zel::SystemEditors;
using namespace pagetest::names;

namespace {

using R = PositionRow;
// Short form for the expected row lists below, where separators would otherwise crowd out the real
// rows.
constexpr int B = RowSeparator;

int Count(const sItemData& record, std::int32_t type) { return CItemData(&record).CountBlocks(type); }

// Builds the main block of system 12 with just the fields that steer the later pages: the type at
// offset 16 and the three tick boxes at 24, 28 and 32, stored as 0 or 1.
std::vector<std::uint8_t> Main(std::int32_t type, bool density, bool tds, bool pmo)
{
    std::vector<std::uint8_t> m = NewDredgeMainBlock(12);
    Zel::le::SetI32(m, 16, type);
    Zel::le::SetI32(m, 24, density);
    Zel::le::SetI32(m, 28, tds);
    Zel::le::SetI32(m, 32, pmo);
    return m;
}

TEST(DredgePageRules, PositionRowsPerTypeAndBayCounts)
{
    // The rows that occur once for types with bays, ending in the bay count. The list after it is
    // what each single bay adds: a separator and six values.
    const std::vector<int> bays = {R::RowCurrentVelocity, R::RowCurrentDirection, B, R::RowBayCount};
    const std::vector<int> bay = {
        B, R::RowBayNode, R::RowBayVolume, R::RowBayLength, R::RowBayWidth, R::RowBaySwitch, R::RowBayShape};
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<int> offsets = {R::RowRollOffset, R::RowPitchOffset, R::RowHeadingOffset};
    // One entry per dredger type, each with a single bay. Types 4 and 6 have bays but no head,
    // type 3 alone has a second head node, and type 9 has nothing but the fall pipe.
    const struct {
        std::int32_t type;
        std::vector<int> rows;
    } cases[] = {
        {1, join({{R::RowHeadNode}, offsets, {R::RowSpudPole}})},
        {2, join({{R::RowHeadNode}, offsets, bays, bay})},
        {3, join({{R::RowHeadNode, R::RowHead2Node}, offsets, bays, bay})},
        {4, join({bays, bay})},
        {5, join({{R::RowHeadNode}, offsets})},
        {6, join({bays, bay})},
        {7, join({{R::RowHeadNode}, offsets, {B, R::RowBackfillObs, R::RowBackfillArea, R::RowGrabSwitch}})},
        {8, join({{R::RowHeadNode}, offsets, {R::RowSpudPole, B, R::RowBackfillObs, R::RowBackfillArea}})},
        {9, {R::RowFallPipe}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DredgePositionRows(c.type, 1), c.rows) << c.type;
    // With no bays the count row must remain, or the user could never add one again.
    EXPECT_EQ(DredgePositionRows(6, 0), bays);
    // Type 2 has a head node, three offsets and the four common bay rows, which makes 8. Three
    // bays of 7 rows bring the list to 29.
    EXPECT_EQ(DredgePositionRows(2, 3).size(), 8u + 3 * 7);
    // The head is numbered only for type 3, which has two. The unit passed in shows up in angle
    // labels such as the current direction and is ignored by the node labels.
    EXPECT_EQ(DredgePositionLabel(R::RowHeadNode, 3, 0, "°"), "Dredge Head1 Node");
    EXPECT_EQ(DredgePositionLabel(R::RowHeadNode, 2, 0, "°"), "Dredge Head Node");
    EXPECT_EQ(DredgePositionLabel(R::RowCurrentDirection, 2, 0, "°"), "Current True Direction (°)");
    EXPECT_EQ(DredgePositionLabel(R::RowBaySwitch, 2, 3, "°"), "Bay3 Open/Close Switch");
    {
        Zel::Codecs::DredgeMainRecord main;
        Zel::Codecs::DredgeBayRecord bay;
        // The fall pipe has no field of its own: it shares the head node's, so a system of type 9
        // keeps its fall pipe node where others keep their head.
        EXPECT_EQ(DredgePositionValue(main, bay, R::RowFallPipe).integer, &main.headNode);
        EXPECT_EQ(DredgePositionValue(main, bay, R::RowHeadNode).integer, &main.headNode);
        EXPECT_EQ(DredgePositionValue(main, bay, R::RowRollOffset).single, &main.headRoll);
        EXPECT_EQ(DredgePositionValue(main, bay, R::RowBayVolume).real, &bay.volume);
        // A separator edits nothing, so all three pointers are null; for a real row, the one that
        // is set also tells the type of the value.
        const auto none = DredgePositionValue(main, bay, R::RowSeparator);
        EXPECT_TRUE(!none.integer && !none.single && !none.real);
    }

    // Bays range from 1 to 10, except that type 6 may have none. The last case guards the 64-bit
    // input: cut to 32 bits, 2 to the power of 40 would become 0 and end up as 1 instead of 10.
    for (auto [typed, type, count] : {std::tuple<std::int64_t, int, int>{0, 2, 1},
                                      {-5, 4, 1},
                                      {25, 3, 10},
                                      {0, 6, 0},
                                      {3, 6, 3},
                                      {std::int64_t{1} << 40, 2, 10}})
        EXPECT_EQ(ClampBayCount(typed, type), count) << typed << " " << type;
}

TEST(DredgePageRules, BaysOfTheSystemOnlyAndTheDefaultBay)
{
    CItemData item(typeUndefined);
    std::vector<std::uint8_t> m = Main(2, false, false, false);
    const BayRecord mine = NewBay(1, 12, true), other = NewBay(1, 99, true);
    // The foreign bay sits between two of this system's, so a loader that stopped at the first
    // mismatch would return one bay instead of two.
    for (const BayRecord* b : {&mine, &other, &mine})
        item.AddBlock(kBayBlock, b->data(), static_cast<std::int32_t>(kBaySize));
    std::vector<BayRecord> bays = LoadBays(item, m);
    ASSERT_EQ(bays.size(), 2u);  // the foreign block is skipped, the bay after it kept
    // Loading also writes the number of bays found into the main block, at offset 44.
    EXPECT_EQ(Zel::le::I32(m, 44), 2);
    bays.pop_back();
    // Writing replaces only the blocks of system 12. Its two old bays go and the remaining one is
    // added after the foreign bay, which therefore moves up to first place.
    WriteBays(item, 12, bays);
    ASSERT_EQ(item.CountBlocks(kBayBlock), 2);
    EXPECT_EQ(pagetest::I32(item.GetBlock(kBayBlock, 1), 8), 99);  // the other system's bay stays
    EXPECT_EQ(pagetest::I32(item.GetBlock(kBayBlock, 2), 8), 12);

    WriteBays(item, 12, {});
    bays = LoadBays(item, m);  // a hopper without bays starts with one default bay
    ASSERT_EQ(bays.size(), 1u);
    EXPECT_EQ(Zel::le::I32(m, 44), 1);
    EXPECT_EQ(Zel::le::I32(bays[0], 4), 1);
    EXPECT_EQ(Zel::le::I32(bays[0], 8), 12);
    EXPECT_EQ(Zel::le::F64(bays[0], 16), 1000.0);
    EXPECT_EQ(Zel::le::F64(bays[0], 24), 20.0);
    EXPECT_EQ(Zel::le::F64(bays[0], 32), 10.0);
    // Type 6 accepts a typed count of 0, yet loading it without any bay blocks still yields a bay.
    Zel::le::SetI32(m, 16, 6);
    EXPECT_TRUE(LoadBays(CItemData(typeUndefined), m).empty() == false);
    // Type 1 has no bays at all. The count left at 1 by the earlier load must be reset to 0, so
    // that the main block doesn't announce bays that aren't there.
    Zel::le::SetI32(m, 16, 1);
    EXPECT_TRUE(LoadBays(CItemData(typeUndefined), m).empty());
    EXPECT_EQ(Zel::le::I32(m, 44), 0);
}

TEST(DredgePageRules, ProductionAndTdsRowsAndTheJumps)
{
    // Density/velocity brings rows 0 to 2 and PMO row 3; type 3 repeats all four as 4 to 7 for its
    // second head. Type 9 has its own rows 8 to 15, and those only when the second argument is
    // true.
    EXPECT_EQ(DredgeProductionRows(Main(3, true, false, true), false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(DredgeProductionRows(Main(2, false, false, true), false), (std::vector<int>{3}));
    EXPECT_EQ(DredgeProductionRows(Main(1, true, false, false), false), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(DredgeProductionRows(Main(9, false, false, false), true),
              (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(DredgeProductionRows(Main(9, false, false, false), false).empty());
    {
        Zel::Codecs::DredgeProductionRecord production;
        Zel::Codecs::DredgeGaussianRecord gaussian;
        // Rows count from 0 here. Rows 8 to 14 map to the seven observations, so row 14 is
        // observations[6], and row 15 is the cell size, which belongs to a different block than
        // rows 0 to 7.
        EXPECT_EQ(DredgeProductionValue(production, gaussian, 6).real, &production.pipeDiameter2);
        EXPECT_EQ(DredgeProductionValue(production, gaussian, 7).integer, &production.pmoValve2);
        EXPECT_EQ(DredgeProductionValue(production, gaussian, 7).block, kProductionBlock);
        EXPECT_EQ(DredgeProductionValue(production, gaussian, 14).integer, &gaussian.observations[6]);
        EXPECT_EQ(DredgeProductionValue(production, gaussian, 15).block, kGaussianBlock);
        EXPECT_EQ(DredgeProductionValue(production, gaussian, 15).single, &gaussian.cellSize);
    }
    const std::vector<std::uint8_t> g = NewGaussianBlock(12);
    // New blocks start with sizes above zero, which matters because the page refuses to go on with
    // a pipe diameter or cell size of 0.
    EXPECT_EQ(pagetest::F32(g.data(), 36), 0.5f);
    EXPECT_EQ(pagetest::F64(NewProductionBlock(12).data(), 160), 1.0);

    const std::vector<std::uint8_t> on = Main(2, false, true, false);
    std::vector<std::uint8_t> t = NewTdsBlock(12);
    using T = TdsRow;
    const std::vector<int> fresh = {T::TdsMode,      T::TdsSeparator,  T::TdsVolumeMode,
                                    T::TdsVolumeObs, T::TdsSeparator2, T::TdsDisplacementMode};
    EXPECT_EQ(DredgeTdsRows(on, t), fresh);
    EXPECT_TRUE(DredgeTdsRows(Main(2, false, false, false), t).empty());
    // Offset 12 holds the calculation mode. With 1 the result comes from an observation, so the
    // volume and displacement rows disappear.
    Zel::le::SetI32(t, 12, 1);
    EXPECT_EQ(DredgeTdsRows(on, t), (std::vector<int>{T::TdsMode, T::TdsObservation}));
    Zel::le::SetI32(t, 12, 0);
    // Offsets 20 and 24 switch volume and displacement to sensors, whose counts are at 40 and 92.
    // The count of a million is taken from the block as stored, so the row builder itself has to
    // limit it, while the plausible 2 is used as it is.
    Zel::le::SetI32(t, 20, 1);
    Zel::le::SetI32(t, 40, 1000000);  // sensor rows end at the stored places
    Zel::le::SetI32(t, 24, 1);
    Zel::le::SetI32(t, 92, 2);
    const std::vector<int> rows = DredgeTdsRows(on, t);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), T::TdsLevelObs), kMaxLevelSensors);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), T::TdsDraftObs), 2);
    Zel::Codecs::DredgeTdsRecord tds;
    // Sensor numbers start at 1, so sensor 12 is element 11. Number 13 lies past the array and has
    // to give null rather than an address beyond its end.
    EXPECT_EQ(DredgeTdsValue(tds, T::TdsLevelObs, 12), &tds.levelObservations[11]);
    EXPECT_EQ(DredgeTdsValue(tds, T::TdsLevelObs, 13), nullptr);
    EXPECT_EQ(DredgeTdsValue(tds, T::TdsDraftObs, 6), &tds.draftObservations[5]);
    EXPECT_EQ(DredgeTdsValue(tds, T::TdsSeparator, 0), nullptr);
    EXPECT_EQ(DredgeTdsMessage(T::TdsMode), "Please select the TDS calculation mode");

    // Jumps over the events page.
    EXPECT_EQ(DredgePositionsNext(Main(2, false, true, false)), SystemPage::ParamDredgeTDS);
    EXPECT_EQ(DredgePositionsNext(Main(2, false, true, true)), SystemPage::ParamDredgeProduction);
    EXPECT_EQ(DredgePositionsNext(Main(9, false, false, false)), SystemPage::ParamDredgeProduction);
    EXPECT_FALSE(DredgePositionsHasNext(Main(5, false, false, false)));
    EXPECT_EQ(DredgeTdsBack(Main(2, true, true, false)), SystemPage::ParamDredgeProduction);
    EXPECT_EQ(DredgeTdsBack(Main(2, false, true, false)), SystemPage::ParamDredgePos);
}

constexpr const char* kDrivers = R"({"drivers": [
    {"id": 290071, "description": "Dredge Computer", "executable": "DrvDrg.exe", "driver_type": "serial"}]})";

class DredgePagesTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvDrg.exe"}));
        // The two nodes must directly follow their object, because the cutter test removes them by
        // position.
        doc->items.push_back(Item(typeObject, {Blk(166).W(10, 8).T(4, "Drag head"), Blk(197).W(0, 8).W(1, 12)}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(80, 8, "Head")}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(81, 8, "Head 2")}));
        // One observation of each kind, so a page can offer only one candidate per row. The ids
        // 501 to 506 then show in the stored blocks which kind ended up in which field.
        for (auto [type, id, name] : {std::tuple{82, 501, "Density"},
                                      {83, 502, "Velocity"},
                                      {85, 503, "Valve"},
                                      {86, 504, "Weight"},
                                      {87, 505, "Volume"},
                                      {61, 506, "Gen"}})
            doc->items.push_back(Item(typeObservation, {Blk(65, 104).W(0, type).W(1, id).T(8, name)}));
    }
    // Leaves the sheet on the main page with the type chosen. A fatal assertion in here returns
    // from this function only, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void ToMain(SheetHarness& h, std::int32_t type)
    {
        ASSERT_TRUE(h.selectData("type", 29));
        ASSERT_TRUE(h.selectData("driver", 290071));
        ASSERT_TRUE(h.setText("name", "Dredger"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("dredgerType", type));
        h.control<QComboBox>("dredgerType")->activated(0);
    }
    // Looks the grid up on each call, since the positions, production and TDS pages each show one
    // under this name and a kept pointer could belong to the page just left.
    static GridView* Grid(SheetHarness& h) { return h.control<GridView>("valueGrid"); }
    static QString Cell(SheetHarness& h, int row, int column = 1) { return Grid(h)->gridModel()->text(row, column); }
    // The heading row is not counted, so the result is also the index of the last row for Cell and
    // Edit.
    static int Rows(SheetHarness& h) { return Grid(h)->gridModel()->rowCount() - 1; }
    // Setting the text changes only the model. The signal makes the page parse the entry, store it
    // and rebuild the rows, as it would after typing.
    static void Edit(SheetHarness& h, int row, const QString& text)
    {
        Grid(h)->gridModel()->setText(row, 1, text);
        emit Grid(h)->cellEdited(row, 1);
    }
    static int Page(SystemPage p) { return static_cast<int>(p); }
};

TEST_F(DredgePagesTest, HopperWithTwoHeadsThroughEveryPage)
{
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(ToMain(h, 3));
        ASSERT_TRUE(h.setChecked("densityVelocity", true));
        ASSERT_TRUE(h.setChecked("pmo", true));
        ASSERT_TRUE(h.setChecked("tds", true));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), Page(SystemPage::ParamDredgePos));
        // 0, 1, offsets, current velocity and direction, separator, count, then one default bay.
        ASSERT_EQ(Rows(h), 9 + 7);
        EXPECT_EQ(Cell(h, 1, 0), "Dredge Head1 Node");
        EXPECT_EQ(Cell(h, 1), "Head");
        EXPECT_EQ(Cell(h, 3), QString("0.000[°]"));
        EXPECT_EQ(Cell(h, 6), "Not Used");
        EXPECT_EQ(Cell(h, 9), "1");
        EXPECT_EQ(Cell(h, 11, 0), "Bay1 Center Node");
        EXPECT_TRUE(Cell(h, 12).startsWith("1000[") && Cell(h, 12).endsWith(QString("³]")))
            << Cell(h, 12).toStdString();
        // Row 2 is the second head node. Row 1 needs no edit, as the page has already chosen the
        // first node, "Head".
        Edit(h, 2, "Head 2");
        Edit(h, 3, "1.5");
        EXPECT_EQ(Cell(h, 3), QString("1.500[°]"));
        Edit(h, 9, "25");  // at most 10 bays
        EXPECT_EQ(Cell(h, 9), "10");
        Edit(h, 9, "2");
        // Bay 1 fills rows 10 to 16 and bay 2 rows 17 to 23. Row 17 is the separator, so the node
        // is in 18, the volume in 19, the switch in 22 and the shape in 23.
        ASSERT_EQ(Rows(h), 9 + 14);
        EXPECT_EQ(Cell(h, 18, 0), "Bay2 Center Node");
        EXPECT_TRUE(Cell(h, 19).startsWith("1["));  // a new bay's sizes are raised to 1
        EXPECT_EQ(Cell(h, 22), "Not Used");
        EXPECT_EQ(Cell(h, 23), "Triangle");
        Edit(h, 23, "Heap");
        Edit(h, 12, "abc");  // not a number: the stored value stays and is shown again
        EXPECT_TRUE(Cell(h, 12).startsWith("1000["));
        Edit(h, 12, "800");
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), Page(SystemPage::ParamDredgeProduction));
        ASSERT_EQ(Rows(h), 8);
        EXPECT_EQ(Cell(h, 1, 0), "Density 1");
        EXPECT_EQ(Cell(h, 8, 0), "Poor Mixture Valve (PMO) 2");
        EXPECT_EQ(Cell(h, 3), "1.000");
        // Grid rows count from 1 and production rows from 0: row 7 is the second pipe diameter and
        // row 3 the first.
        Edit(h, 7, "2.5");
        EXPECT_EQ(Cell(h, 7), "2.500");
        Edit(h, 3, "0");
        EXPECT_FALSE(h.next());
        EXPECT_EQ(prompt->Questions().back().text, "Please enter a pipe diameter greater than zero");
        // The corrected value is checked again at the end in the stored block, which shows that
        // leaving by Back keeps what was entered.
        Edit(h, 3, "0.8");
        ASSERT_TRUE(h.back());  // over the events page
        EXPECT_EQ(h.activePage(), Page(SystemPage::ParamDredgePos));
        ASSERT_EQ(Rows(h), 9 + 14);  // the two bays are back from the blocks
        EXPECT_EQ(Cell(h, 23), "Heap");
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), Page(SystemPage::ParamDredgeTDS));
        ASSERT_EQ(Rows(h), 6);
        EXPECT_EQ(Cell(h, 1), "Velmo");
        EXPECT_EQ(Cell(h, 4), "Volume");
        EXPECT_EQ(Cell(h, 6), "Not Used");
        // This mode needs an observation, so a seventh row appears with the weight observation
        // already chosen.
        Edit(h, 6, "Displacement Observation");
        ASSERT_EQ(Rows(h), 7);
        EXPECT_EQ(Cell(h, 7), "Weight");
        // Switching the calculation mode hides the volume and displacement rows, but the
        // displacement mode chosen before is not reset: the stored block still has 2 at offset 24.
        Edit(h, 1, "Dredge Computer");
        ASSERT_EQ(Rows(h), 2);
        EXPECT_EQ(Cell(h, 2, 0), "TDS Observation");
        ASSERT_TRUE(h.back());
        EXPECT_EQ(h.activePage(), Page(SystemPage::ParamDredgeProduction));
        ASSERT_TRUE(h.next());
        EXPECT_TRUE(h.finish());
    });
    const sItemData* created = CreateSystem();
    ASSERT_NE(created, nullptr);
    // The id is known only once the system exists. The bay, production and TDS blocks must all
    // carry it, since it is what ties a block to its system.
    const std::int32_t id = created->sys.SystemId();
    const std::uint8_t* m = GetItemRecordBlock(*created, recDredge, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(I32(m, 8), 80);
    EXPECT_EQ(I32(m, 12), 81);
    // The edits made in the grid: 81 above is the second head node and 1.5 the roll offset.
    EXPECT_FLOAT_EQ(F32(m, 224), 1.5f);
    EXPECT_EQ(I32(m, 44), 2);
    ASSERT_EQ(Count(*created, kBayBlock), 2);
    const std::uint8_t* bay1 = GetItemRecordBlock(*created, kBayBlock, 1);
    const std::uint8_t* bay2 = GetItemRecordBlock(*created, kBayBlock, 2);
    EXPECT_EQ(I32(bay1, 4), 1);
    EXPECT_EQ(I32(bay1, 8), id);
    EXPECT_EQ(F64(bay1, 16), 800.0);
    EXPECT_EQ(I32(bay2, 4), 2);
    EXPECT_EQ(I32(bay2, 8), id);
    EXPECT_EQ(I32(bay2, 12), 70);  // the first node of the list
    // Bay 2 was added by raising the count, so its length is the minimum of 1 and not the 20 that
    // the default bay starts with.
    EXPECT_EQ(F64(bay2, 24), 1.0);
    EXPECT_EQ(I32(bay2, 48), 2);
    const std::uint8_t* p = GetItemRecordBlock(*created, kProductionBlock, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(I32(p, 4), id);
    EXPECT_EQ(I32(p, 8), 501);
    EXPECT_EQ(I32(p, 12), 502);
    EXPECT_EQ(F64(p, 16), 0.8);
    EXPECT_EQ(I32(p, 24), 503);
    // The second head has its own diameter at offset 160, while its valve falls back on the only
    // valve observation, 503.
    EXPECT_EQ(F64(p, 160), 2.5);
    EXPECT_EQ(I32(p, 168), 503);
    const std::uint8_t* t = GetItemRecordBlock(*created, kTdsBlock, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(I32(t, 4), id);
    EXPECT_EQ(I32(t, 12), 1);
    EXPECT_EQ(I32(t, 16), 504);
    EXPECT_EQ(I32(t, 24), 2);
    EXPECT_EQ(Count(*created, kGaussianBlock), 0);
}

TEST_F(DredgePagesTest, CutterNodeChecksRockDumperBaysAndGaussianCellSize)
{
    // Finds the object by the 12 in its block 197. Objects without that block return null, so the
    // pointer is tested before it is read.
    const auto tool = std::find_if(doc->items.begin(), doc->items.end(), [](const sItemData& i) {
        const std::uint8_t* kind = GetItemRecordBlock(i, 197, 1);
        return i.type == typeObject && kind && I32(kind, 4) == 12;
    });
    ASSERT_NE(tool, doc->items.end());
    // The assertion above must come first: without a match, the arithmetic would run past the end
    // of the items.
    doc->items.erase(tool + 1, tool + 3);  // no dredging-tool nodes
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(ToMain(h, 1));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), Page(SystemPage::ParamDredgePos));
        ASSERT_EQ(Rows(h), 5);
        EXPECT_EQ(Cell(h, 5, 0), "Spud Pole Node");
        EXPECT_FALSE(h.next());  // a cutter without density/velocity ends here
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid node");
        ASSERT_TRUE(h.back());
        ASSERT_TRUE(h.selectData("dredgerType", 6));  // rock dumper: no head, bays
        h.control<QComboBox>("dredgerType")->activated(0);
        ASSERT_TRUE(h.next());
        // Without a head the list begins with the two current rows and a separator, so the bay
        // count is in row 4 and a single bay adds seven more.
        ASSERT_EQ(Rows(h), 4 + 7);
        // Zero is allowed for this type alone and removes the bay's rows while the count row
        // stays.
        Edit(h, 4, "0");
        ASSERT_EQ(Rows(h), 4);
        ASSERT_TRUE(h.back());
        ASSERT_TRUE(h.selectData("dredgerType", 9));
        h.control<QComboBox>("dredgerType")->activated(0);
        ASSERT_TRUE(h.next());
        // The fall pipe row passes Next although the dredge head nodes were erased, because the
        // list still offers another node, stored below as 70.
        ASSERT_EQ(Rows(h), 1);
        EXPECT_EQ(Cell(h, 1, 0), "Fall Pipe Node");
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), Page(SystemPage::ParamDredgeProduction));
        ASSERT_EQ(Rows(h), 8);
        EXPECT_EQ(Cell(h, 8), "0.500");
        // Grid row 8 is production row 15, the cell size, as this type's rows start at 8.
        Edit(h, 8, "0");
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please enter a cell size greater than zero");
        Edit(h, 8, "0.25");
        EXPECT_TRUE(h.finish());
    });
    const sItemData* created = CreateSystem();
    ASSERT_NE(created, nullptr);
    // The sheet passed through a type with bays on the way, and none of them may be left behind in
    // a system whose type has none.
    EXPECT_EQ(Count(*created, kBayBlock), 0);
    EXPECT_EQ(I32(GetItemRecordBlock(*created, recDredge, 1), 8), 70);  // fall pipe node
    const std::uint8_t* g = GetItemRecordBlock(*created, kGaussianBlock, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(I32(g, 0), 1);
    // The first of the seven observations was filled in by the page: 506 is the only one of its
    // kind.
    EXPECT_EQ(I32(g, 8), 506);
    EXPECT_EQ(F32(g, 36), 0.25f);
    EXPECT_EQ(Count(*created, kProductionBlock), 0);  // density/velocity and PMO off
}

}  // namespace

}  // namespace dredge_pages_test

/*
 * Builds layers, points and survey lines in a fresh project and reads them back through the same
 * CTMProjectFile object, without calling SaveProject. Layers are addressed by the index that
 * FindOrCreateLayer returns and records by the number that NewPoint or NewSetFromArrays returns,
 * so those results feed the later calls. Questions put to the user go to the fixture's prompt,
 * which answers from a queue and keeps their texts for checking.
 */
#include "TerrainTestSupport.h"

#include <cmath>

using namespace Zel::terrain;

namespace {

// Stands in for a list control: rows are kept in the order they were added, so a row's position
// can be checked together with its data value.
struct Items : ITMItemList {
    std::vector<std::pair<std::string, std::int64_t>> items;
    void Clear() override { items.clear(); }
    void Add(const std::string& text, std::int64_t data) override { items.emplace_back(text, data); }
};

}  // namespace

TEST_F(TerrainTest, LayerNamesAreCutAndFoundIgnoringCase)
{
    CTMProjectFile p(File("layers.pro").c_str(), true, false, true);
    // The 20 letters are cut to 16, A to P. The lookup two lines on is cut the same way and
    // ignores case, so it returns the existing index instead of adding a second layer.
    const int a = p.FindOrCreateLayer("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(p.GetLayerName(a), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(p.FindOrCreateLayer("abcdefghijklmnopXYZ"), a);
    EXPECT_EQ(p.FindLayer("surveylines"), 1);
    EXPECT_EQ(p.currentLayer, a);

    Items items;
    // Passing true leaves out layer 0: of the three layers, two are listed, and a row's data is
    // the layer index, not the row position.
    EXPECT_EQ(p.FillLayerComboBox(items, true), 2);
    ASSERT_EQ(items.items.size(), 2u);
    EXPECT_EQ(items.items[0], (std::pair<std::string, std::int64_t>{"SURVEYLINES", 1}));
    std::int32_t slot = 0;
    TMRecordInfo info;
    info.layer = a;
    // The points (0,0), (1,1) and (2,4) do not lie on one straight line, so they span a triangle
    // for the terrain model.
    for (int i = 0; i < 3; ++i) {
        TMSetPoint sp;
        sp.x = i;
        sp.y = i * i;
        p.NewPoint(info, sp);
    }
    ASSERT_TRUE(p.LinkDtm(a, slot));
    p.FillLayerListBox(items, false);
    // Index 2 fits only if the two combo box rows were cleared first and layer 0 is now listed as
    // row 0.
    EXPECT_EQ(items.items[2].first, "ABCDEFGHIJKLMNOP (linked)");
}

TEST_F(TerrainTest, IsolationHidesEveryOtherLayer)
{
    CTMProjectFile p(File("iso.pro").c_str(), true, false, true);
    const int a = p.FindOrCreateLayer("A");
    const int b = p.FindOrCreateLayer("B");
    EXPECT_TRUE(p.IsLayerVisible(a));
    // Besides the colours, this call makes b the isolated layer. Layer a is then hidden without
    // its own on state being touched, which is why ClearIsolation alone brings it back.
    EXPECT_TRUE(p.SetLayerProperties(b, 3, 4, true, false, true, false));
    EXPECT_EQ(p.GetIsolatedLayer(), b);
    EXPECT_FALSE(p.IsLayerVisible(a));
    EXPECT_TRUE(p.IsLayerVisible(b));
    p.ClearIsolation();
    EXPECT_TRUE(p.IsLayerVisible(a));
    EXPECT_TRUE(p.SetLayerOn(a, false));
    EXPECT_FALSE(p.IsLayerVisible(a));
    EXPECT_TRUE(p.SetLayerLocked(a, true));
    EXPECT_TRUE(p.IsLayerLocked(a));
    // With -1 as the second colour, the first one is taken for both, so colour2 reads back as 5.
    EXPECT_TRUE(p.SetLayerColours(a, 5, -1));
    TMLayerInfo info;
    info.index = a;
    ASSERT_TRUE(p.GetLayerInfo(info));
    EXPECT_EQ(info.colour2, 5);
}

TEST_F(TerrainTest, DeletingLayerZeroEmptiesItAndAskedDeletionsCanBeCancelled)
{
    CTMProjectFile p(File("del.pro").c_str(), true, false, true);
    TMRecordInfo info;
    info.layer = 0;
    TMSetPoint sp;
    p.NewPoint(info, sp);
    const int a = p.FindOrCreateLayer("GONE");
    info.layer = a;
    p.NewPoint(info, sp);

    // The answer has to be queued before the call that asks. A cancelled deletion still returns
    // true, so whether the layer is gone shows only by looking it up.
    prompt->Push(Zel::IDCANCEL);
    EXPECT_TRUE(p.DeleteLayer("gone", true));
    EXPECT_EQ(p.FindLayer("GONE"), a);
    EXPECT_EQ(prompt->Questions().back().text, "Layer GONE will be deleted, inclusive all objects");

    EXPECT_TRUE(p.DeleteLayerByIndex(0, true));
    EXPECT_EQ(prompt->Questions().back().text,
              "All objects on Layer 0 will be deleted\n(The layer itself can not be deleted)");
    EXPECT_EQ(p.GetLayerName(0), "0");
    EXPECT_EQ(p.CountObjectsOnLayer("0", -1), 0);
    EXPECT_TRUE(p.DeleteLayer("GONE", false));
    EXPECT_EQ(p.FindLayer("GONE"), -1);
    EXPECT_FALSE(p.DeleteLayer("never there", false));
}

TEST_F(TerrainTest, RecordNamesAreTrimmedAndCut)
{
    CTMProjectFile p(File("names.pro").c_str(), true, false, true);
    TMRecordInfo info;
    TMSetPoint sp;
    const int r = p.NewPoint(info, sp);
    const std::string long100(100, 'n');
    // Trimming comes before cutting: cutting to 80 first would count the three leading blanks and
    // leave 77 letters.
    ASSERT_TRUE(p.SetRecordName(r, "   " + long100 + "  "));
    EXPECT_EQ(p.GetRecordName(r), std::string(80, 'n'));
    EXPECT_EQ(CTMProjectFile::GetRecordTypeName(5), "SET");
    EXPECT_EQ(CTMProjectFile::GetRecordTypeName(2), "Undefined Type (2)");
    EXPECT_EQ(CTMProjectFile::GetLineKindName(2), "Route");
    // A point without either point set reads as zeros.
    TMPointAttributes a{1, 2, 3, 4, 5, 6};
    // Record numbers start at 1, so the object count is also the number of the last record.
    const int bare = p.GetEngine().ObjectCount();
    Record* rec = p.GetEngine().FindMutable(bare);
    rec->attributes.clear();
    EXPECT_TRUE(p.ReadPointAttributes(bare, a));
    EXPECT_EQ(a.kp, 0);
    EXPECT_EQ(a.setrec, 0);
}

TEST_F(TerrainTest, LinesOfManyPointsAreMadeInChunksAndKeepTheLayerColours)
{
    CTMProjectFile p(File("chunks.pro").c_str(), true, false, true);
    std::vector<double> x(25), y(25), z(25, 1.0);
    for (int i = 0; i < 25; ++i) {
        x[i] = i * 10.0;
        y[i] = 0;
    }
    const int layer = p.FindLayer("SURVEYLINES");
    TMLayerInfo before;
    before.index = layer;
    p.GetLayerInfo(before);
    const int line = p.NewSetFromArrays(x.data(), y.data(), z.data(), 25, "L", layer, 4);
    ASSERT_GT(line, 0);
    TMRecordInfo info;
    ASSERT_TRUE(p.GetRecordInfo(line, info));
    EXPECT_EQ(info.elementCount, 25);
    TMLayerInfo after;
    after.index = layer;
    p.GetLayerInfo(after);
    EXPECT_EQ(after.colour1, before.colour1);
    // Points of a line are counted from 1: k = 1 lies at x 0 and k = 25 at x 240. Their setrec
    // field points back to the line's record.
    for (int k = 1; k <= 25; ++k) {
        TMSetPoint sp;
        ASSERT_TRUE(p.GetSetPointData(line, sp, k));
        EXPECT_EQ(sp.attributes.setrec, line);
        EXPECT_EQ(sp.x, (k - 1) * 10.0);
    }
    // Free points only for filter 0; lines of several segments for filter 2.
    TMRecordInfo free;
    free.name = "free";
    TMSetPoint sp;
    p.NewPoint(free, sp);
    std::vector<std::string> names;
    std::vector<std::int32_t> records;
    EXPECT_EQ(p.ListRecords(names, records, 0, true), 1);
    EXPECT_EQ(names[0], "free");
    EXPECT_EQ(p.ListRecords(names, records, 2, true), 1);
    EXPECT_EQ(records[0], line);
    EXPECT_EQ(p.CountPoints(nullptr, false, false), 1);
    // The second argument adds the points that belong to lines: 1 free point and 25 line points
    // give 26.
    EXPECT_EQ(p.CountPoints(nullptr, true, false), 26);
    EXPECT_EQ(p.CountMultiSegmentLines("SURVEYLINES", true), 1);
}

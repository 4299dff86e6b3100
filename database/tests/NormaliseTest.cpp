/*
 * Reads images of older record generations through CHdrList and checks which current records come
 * out. Load opens an image from memory and reads it in one of the normalising modes, and Data
 * gives the bytes of the n-th record with an id, which the tests decode at fixed offsets. The
 * images come from shared fixtures or are put together with the builder. Counting the old ids next
 * to the new ones tells a replaced record from one that was merely added to. A normalised list is
 * also written and read again, to show that a second pass leaves it unchanged.
 */
#include <array>
#include "database/codecs/TemplateRecords.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemSearch.h"
#include "database/codecs/ZelFile.h"
#include "database/records/HdrList.h"
#include "database/tests/FixtureBuilder.h"
#include "platform/units/SurveyUnits.h"

#include <gtest/gtest.h>

namespace normalise_test {

namespace {

using fixture::Builder;
using fixture::Bytes;
using fixture::Record;
namespace le = Zel::le;

// The span looks into the entry's own bytes, so the list has to outlive it. A missing record gives
// an empty span, which is why several tests assert the size before they decode.
std::span<const std::uint8_t> Data(const CHdrList& list, HeaderRecordId id, int n = 1)
{
    const sHdrEntry* e = list.FindEntry(id, n);
    return e ? std::span<const std::uint8_t>(e->data) : std::span<const std::uint8_t>();
}

CHdrList Load(const Bytes& image, int mode, Zel::SurveyUnits* units = nullptr)
{
    CZELFile f;
    f.OpenMemory(image);
    CHdrList list;
    // The function returns a value, so it can't use ASSERT_TRUE; after a failed read the test goes
    // on with whatever the list holds, and the error text is in the output.
    EXPECT_TRUE(list.Read(f, false, mode, units)) << list.GetLastError();
    return list;
}

TEST(Normalise, OlderGenerationBecomesCurrentRecords)
{
    Zel::SurveyUnits units;
    const CHdrList list = Load(fixture::OldGenerationTemplate(), hdrReadNormalise, &units);
    EXPECT_EQ(units.GetUnitConstant(), Zel::UnitUsSurveyFeet);
    EXPECT_EQ(list.GetFormatVersion(), 2);
    EXPECT_EQ(list.GetVersionText(), "6.20.0002");

    // No old ids are left.
    for (HeaderRecordId old : {1, 14, 25, 160, 125, 64, 19, 157, 257, 166})
        EXPECT_EQ(list.CountEntries(old), 0) << old;

    // Line name.
    auto line = Data(list, 176);
    // 81 bytes of name are followed by the number at 84 and 32 bytes of text at 88, which makes
    // 120.
    ASSERT_EQ(line.size(), 120u);
    EXPECT_EQ(le::RawText(line, 0, 81), "Line 1234567890");
    EXPECT_EQ(le::I32(line, 84), 77);
    EXPECT_EQ(le::RawText(line, 88, 32), "Comment");

    // Datum shift with its flags split, and exactly one record of each pair kind.
    for (HeaderRecordId pair : {206, 188, 246, 247})
        EXPECT_EQ(list.CountEntries(pair), 1) << pair;
    auto shift = Data(list, 206);
    EXPECT_EQ(le::I32(shift, 0), 4);
    EXPECT_EQ(le::I32(shift, 4), 9);
    EXPECT_EQ(le::F64(shift, 8), 1.5);
    EXPECT_EQ(le::I32(shift, 68), 1);
    EXPECT_EQ(le::I32(shift, 72), 2);
    EXPECT_EQ(le::I32(shift, 76), 3);
    EXPECT_EQ(le::F64(Data(list, 246), 8), 1.5);
    // The record stores 4 and then 9, and the lookup names 9 first.
    EXPECT_NE(list.FindDatumShiftParameters(9, 4), nullptr);

    // Object shape: header in 267, points in a blob.
    auto object = Data(list, 267);
    ASSERT_EQ(object.size(), 76u);
    EXPECT_EQ(le::RawText(object, 4, 36), "Old Vessel");
    Bytes points;
    list.ReadObjectShapePoints(5, points);
    ASSERT_EQ(points.size(), 2 * kShapePointSize);
    EXPECT_EQ(le::F64(points, 0), 1.0);
    // Points are 28 bytes apart, so this is the first coordinate of the second point.
    EXPECT_EQ(le::F64(points, 28), 2.0);

    // Chart datum.
    auto chart = Data(list, 228);
    ASSERT_EQ(chart.size(), 1192u);
    EXPECT_EQ(le::I32(chart, 0), 1);
    EXPECT_EQ(le::I32(chart, 8), -999);
    EXPECT_EQ(le::I32(chart, 16), 3);
    EXPECT_EQ(le::I32(chart, 16 + 280), 1000);

    // Fix.
    ASSERT_EQ(list.CountEntries(215), 1);
    EXPECT_EQ(le::I32(Data(list, 215), 0), 0);

    // Variable node with default standard deviations in US survey feet.
    auto node = Data(list, 201);
    ASSERT_EQ(node.size(), 56u);
    EXPECT_EQ(le::I32(node, 4), 10031);
    EXPECT_EQ(le::RawText(node, 8, 16), "Var node");
    EXPECT_EQ(le::I32(node, 28), 5);
    EXPECT_EQ(le::I32(node, 40), 6);
    // 0.01 m is expected in US survey feet: a metre is 3937/1200 feet, which gives about 0.0328.
    // The value at 48 is expected as a plain 0.1, without that factor.
    EXPECT_NEAR(le::F32(node, 44), 0.01 * 3937.0 / 1200.0, 1e-6);
    EXPECT_FLOAT_EQ(le::F32(node, 48), 0.1f);

    // Projection angles: record 19 becomes record 20 under a projection of kind 13.
    auto angles = Data(list, 20);
    ASSERT_EQ(angles.size(), 104u);
    EXPECT_DOUBLE_EQ(le::F64(angles, 0), -52.5);
    EXPECT_DOUBLE_EQ(le::F64(angles, 8), 4.25);
    EXPECT_EQ(le::I32(angles, 16), 4242);

    // GNSS height from the observation of type 60, and the observation pair.
    // The record is keyed by node and system like every record 78, so that the
    // save pass finds it again for the system that uses the node.
    auto height = Data(list, 78);
    ASSERT_EQ(height.size(), 104u);
    const auto gnss = Zel::Codecs::GnssHeightRecord::Read(height);
    EXPECT_EQ((std::array{gnss.objectId, gnss.nodeId, gnss.systemId}), (std::array{31, 10031, 2}));
    EXPECT_EQ(gnss.nodeName, "Var node");
    EXPECT_EQ(le::I32(height, 0), 0);
    // The key lookup takes the keys of a record 78 from offsets 8 and 12, so the node and the
    // system must be stored there, whatever the codec itself reads back.
    std::int32_t keyNode = 0, keySystem = 0;
    GetRecordKeys(78, height, &keyNode, &keySystem, nullptr);
    EXPECT_EQ((std::array{keyNode, keySystem}), (std::array{10031, 2}));
    // Records 65 and 68 are tied together by the same first value, 97.
    EXPECT_EQ(le::I32(Data(list, 65), 0), 97);
    auto partner = Data(list, 68);
    EXPECT_EQ(le::I32(partner, 0), 97);
    EXPECT_EQ(le::I32(partner, 24), 25);
    EXPECT_EQ(le::U8(partner, 62), 0);

    // Raw data code.
    auto raw = Data(list, 238);
    EXPECT_EQ(le::I32(raw, 0), 1);
    EXPECT_EQ(le::I32(raw, 4), 17);

    // Quality: the record with 33 becomes {4, 1} behind the other.
    EXPECT_EQ(le::I32(Data(list, 129, 1), 0), 5);
    EXPECT_EQ(le::I32(Data(list, 129, 2), 0), 4);
    EXPECT_EQ(le::I32(Data(list, 129, 2), 4), 1);

    // Every further old generation has become its current record id.
    struct Target {
        HeaderRecordId id;
        int count;
    } const targets[] = {
        {167, 1}, {168, 1}, {169, 1}, {197, 2}, {213, 1}, {214, 1}, {193, 2}, {204, 3}, {200, 1}, {202, 1},
        {195, 1}, {260, 1}, {258, 4}, {219, 3}, {226, 5}, {220, 2}, {221, 2}, {254, 1}, {228, 5},
    };
    // Exact counts catch a record that is lost as well as one that is converted twice.
    for (const auto& t : targets)
        EXPECT_EQ(list.CountEntries(t.id), t.count) << t.id;
    for (HeaderRecordId old :
         {26,  27,  28, 29,  182, 162, 163, 35,  36,  63,  142, 180, 76,  37,  38,  128, 73,  164, 181,
          199, 205, 34, 183, 190, 40,  41,  154, 196, 218, 144, 191, 170, 192, 177, 179, 184, 198, 203})
        EXPECT_EQ(list.CountEntries(old), 0) << old;
    // Converted USBL and GNSS records keep their fields behind the new leading fields.
    EXPECT_EQ(le::I32(Data(list, 260), 4), 128);
    EXPECT_EQ(le::I32(Data(list, 258), 8), 73);
    EXPECT_EQ(le::I32(Data(list, 254), 4), 177);

    // Sub-bottom profiling splits.
    EXPECT_EQ(le::I32(Data(list, 265), 8), 99);
    EXPECT_EQ(le::I32(Data(list, 266), 4), 2);
}

TEST(Normalise, NormalisedListWritesAndReadsBackUnchanged)
{
    CHdrList list = Load(fixture::OldGenerationTemplate(), hdrReadNormalise);
    list.SetCurrentVersion(true);
    CZELFile out;
    out.OpenMemory();
    // Both images get the same leading int32 ahead of the list, so that they can be compared byte
    // for byte.
    out.WriteInt32(1);
    list.Write(out);
    const Bytes first = out.MemoryContent();
    CHdrList again = Load(first, hdrReadNormalise);
    CZELFile out2;
    out2.OpenMemory();
    out2.WriteInt32(1);
    again.Write(out2);
    // Comparing the second image with the first shows any record that another normalising pass
    // would still alter.
    EXPECT_EQ(out2.MemoryContent(), first);
    // The old template reads as format version 2; after SetCurrentVersion and one write the list
    // has 18.
    EXPECT_EQ(again.GetFormatVersion(), 18);
}

TEST(Normalise, RecordsTiedToRecordedDataWaitForModeTwo)
{
    const Bytes image = fixture::RecordedDatabase();
    const CHdrList kept = Load(image, hdrReadNormalise);
    // In this mode the old records have to stay under their old ids, because recorded data refers
    // to them.
    for (HeaderRecordId id : {166, 128, 205, 125})
        EXPECT_EQ(kept.CountEntries(id), 1) << id;
    // The fix is still a record 125, so no record 215 may have been made from it.
    EXPECT_EQ(kept.CountEntries(215), 0);

    // Starts again from the same image, since the conversion takes place while reading.
    const CHdrList all = Load(image, hdrReadNormaliseAll);
    for (HeaderRecordId id : {166, 128, 205})
        EXPECT_EQ(all.CountEntries(id), 0) << id;
    EXPECT_EQ(all.CountEntries(267), 1);
    Bytes points;
    all.ReadObjectShapePoints(5, points);
    EXPECT_EQ(points.size(), kShapePointSize);
    const sHdrEntry* usbl = all.FindEntry(260, 1);
    ASSERT_NE(usbl, nullptr);
    // The link is checked along with the fields, as a converted record has to keep its tie to the
    // recorded data.
    EXPECT_EQ(usbl->link, 24);
    EXPECT_EQ(le::I32(usbl->data, 4), 1);
    EXPECT_EQ(le::I32(usbl->data, 8), 2);
    const sHdrEntry* gnss = all.FindEntry(258, 1);
    ASSERT_NE(gnss, nullptr);
    EXPECT_EQ(gnss->link, 48);
    EXPECT_EQ(le::I32(gnss->data, 8), 1);
    EXPECT_EQ(le::I32(gnss->data, 16), 3);
    // The fix record is tied to recorded data in both modes.
    EXPECT_EQ(all.CountEntries(125), 1);
}

TEST(Normalise, DatumPairsAndOldSystems)
{
    // Datums 4 and 9 form one pair. Nodes 10011 and 12 belong to objects 70 and 71, and the old
    // system 40 names 11 and 12 at offsets 8 and 12.
    Builder b;
    b.Header(13, fixture::Datum(4, "A", "B", 6378137.0, 0.001, 298.0))
        .Header(13, fixture::Datum(9, "C", "D", 6378137.0, 1.0, 298.0))
        .Header(201, Record(56).I32(0, 70).I32(4, 10011))
        .Header(201, Record(56).I32(0, 71).I32(4, 12))
        .Header(197, Record(104).I32(0, 70).I32(4, 1))
        .Header(197, Record(104).I32(0, 71).I32(4, 12))
        .Header(207, Record(552).I32(0, 40).I32(4, 0).I32(8, 11).I32(12, 12))
        .Header(208, Record(112).I32(0, 1).I32(4, 40))
        .Header(210, Record(64).I32(0, 2).I32(4, 40));
    const CHdrList list = Load(b.Build(), hdrReadNormalise);
    // The axis factor of an axis in metres is repaired.
    EXPECT_EQ(le::F64(Data(list, 13), 56), 1.0);
    for (HeaderRecordId pair : {206, 188, 246, 247})
        EXPECT_EQ(list.CountEntries(pair), 1) << pair;
    EXPECT_TRUE(list.HasDatumPair(9, 4));

    EXPECT_EQ(le::I32(Data(list, 207), 4), 1);
    EXPECT_EQ(le::I32(Data(list, 197, 1), 4), 12);
    // The single system record becomes one for object 70 and one for object 71, and the same goes
    // for record 210.
    ASSERT_EQ(list.CountEntries(208), 2);
    ASSERT_EQ(list.CountEntries(210), 2);
    EXPECT_EQ(le::I32(Data(list, 208, 1), 4), 70);
    EXPECT_EQ(le::RawText(Data(list, 208, 1), 28, 32), "Upgraded System 40");
    EXPECT_EQ(le::I32(Data(list, 208, 2), 4), 71);
    // The second system made from number 40 gets a suffix, so the two names differ.
    EXPECT_EQ(le::RawText(Data(list, 208, 2), 28, 32), "Upgraded System 40(2)");
    EXPECT_EQ(le::I32(Data(list, 210, 2), 4), 71);

    // Without record 206 the pair records go.
    Builder lone;
    lone.Header(13, fixture::Datum(1, "A", "B", 1, 1, 1)).Header(188, Record(40)).Header(247, Record(40));
    const CHdrList single = Load(lone.Build(), hdrReadNormalise);
    EXPECT_EQ(single.CountEntries(188), 0);
    EXPECT_EQ(single.CountEntries(247), 0);
}

}  // namespace

}  // namespace normalise_test

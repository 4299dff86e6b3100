/*
 * Checks how an object item is classified by the blocks it holds, and that the record layouts
 * survive writing and reading. The blocks present decide the kind, and kind plus the type inside
 * the object block decide the page titles. Some records build a block of their own with Write,
 * while others use WriteTo to update a block the caller supplies. Sizes and single byte offsets
 * are checked besides the round trip, because a reader and writer that are wrong in the same way
 * would still agree with each other.
 */
#include "objects/wizard/ObjectRecords.h"

#include "database/items/ItemData.h"

#include <gtest/gtest.h>

using namespace Zel::Objects;

namespace {

void Add(CItemData& item, std::int32_t type, std::vector<std::uint8_t> bytes)
{
    item.AddBlock(type, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// Only the type matters to the page choice, so the other fields keep their defaults.
std::vector<std::uint8_t> ObjectOfType(std::int32_t type)
{
    sObjectRecord r;
    r.type = type;
    return r.Write();
}

}  // namespace

TEST(ObjectRecords, TypeNames)
{
    EXPECT_EQ(GetObjectTypeLongName(11), "ROV, AUV, Towhead");
    EXPECT_EQ(GetObjectTypeShortName(3), "Buoy");
    EXPECT_EQ(GetObjectTypeShortName(10), "Survey");
    // A type without a name gives an empty string, not an error.
    EXPECT_EQ(GetObjectTypeLongName(4), "");
    EXPECT_EQ(GetObjectTypeShortName(21), "");
    EXPECT_TRUE(HasVesselParameters(0));
    EXPECT_TRUE(HasVesselParameters(10));
    EXPECT_FALSE(HasVesselParameters(12));
}

// Blocks are added to one item step by step to show precedence: a gun array outranks a bundle, and
// an outline outranks both, even though the earlier blocks are still there.
TEST(ObjectRecords, KindAndPages)
{
    using Pages = std::vector<std::string>;
    CItemData item(kObjectItemType);
    EXPECT_EQ(GetObjectKind(item), ObjectKind::New);
    EXPECT_TRUE(GetObjectPageTitles(item).empty());

    Add(item, BlockBundle, std::vector<std::uint8_t>(88));
    EXPECT_EQ(GetObjectKind(item), ObjectKind::Bundle);
    EXPECT_EQ(GetObjectPageTitles(item), Pages{"Bundle Parameters"});
    Add(item, BlockGunArray, std::vector<std::uint8_t>(100));
    EXPECT_EQ(GetObjectKind(item), ObjectKind::GunArray);
    EXPECT_EQ(GetObjectPageTitles(item).size(), 4u);
    Add(item, BlockOutline, std::vector<std::uint8_t>(76));
    EXPECT_EQ(GetObjectKind(item), ObjectKind::Vessel);
    EXPECT_EQ(GetObjectPageTitles(item), Pages{"Object Shape"});  // no block 197

    CItemData vessel(kObjectItemType);
    // The older outline block makes the item a vessel just as the newer one does.
    Add(vessel, BlockOutlineOld, std::vector<std::uint8_t>(sOutlineHeader::kOldBlockSize));
    Add(vessel, BlockObject, ObjectOfType(otVessel));
    EXPECT_EQ(GetObjectPageTitles(vessel), (Pages{"Vessel Parameters", "Object Shape"}));
    // The squat page goes to the front although its block was added last, so page order does not
    // follow block order.
    Add(vessel, BlockSquatParameters, std::vector<std::uint8_t>(32));
    EXPECT_EQ(GetObjectPageTitles(vessel), (Pages{"Squat Definition", "Vessel Parameters", "Object Shape"}));

    CItemData tool(kObjectItemType);
    Add(tool, BlockOutline, std::vector<std::uint8_t>(76));
    Add(tool, BlockObject, ObjectOfType(otDredgingTool));
    EXPECT_EQ(GetObjectPageTitles(tool), (Pages{"Object - Dredge Head Model", "Object Shape"}));
    CItemData rov(kObjectItemType);
    Add(rov, BlockOutline, std::vector<std::uint8_t>(76));
    // This type has neither vessel parameters nor a head model, which leaves the shape page alone.
    Add(rov, BlockObject, ObjectOfType(otRovAuvTowhead));
    EXPECT_EQ(GetObjectPageTitles(rov), Pages{"Object Shape"});
}

// Repeated blocks of one type form a list, whose length is found by counting; an absent type
// counts as 0.
TEST(ObjectRecords, ConsecutiveBlocks)
{
    CItemData item(kObjectItemType);
    EXPECT_EQ(CountConsecutiveBlocks(item, BlockGunDefinition), 0);
    sGunDefinition g;
    g.gunNumber = 1;
    Add(item, BlockGunDefinition, g.Write());
    g.gunNumber = 2;
    Add(item, BlockGunDefinition, g.Write());
    EXPECT_EQ(CountConsecutiveBlocks(item, BlockGunDefinition), 2);
    EXPECT_EQ(CountConsecutiveBlocks(item, BlockDepthSensor), 0);
}

TEST(ObjectRecords, LayoutsRoundTrip)
{
    sObjectRecord o;
    o.objectId = 7;
    o.type = 10;
    o.sdTide = 0.25f;
    o.description = std::string(80, 'x');  // cut to 71 bytes
    auto ob = o.Write();
    ASSERT_EQ(ob.size(), 104u);
    EXPECT_EQ(ob[4], 10);
    // The last byte stays zero, so the text is terminated even when it fills its field: 71
    // characters plus the zero.
    EXPECT_EQ(ob[103], 0);
    const auto o2 = sObjectRecord::Read(ob);
    EXPECT_EQ(o2.description.size(), 71u);
    EXPECT_EQ(o2.sdTide, 0.25f);

    sObjectText t{3, "Steered point"};
    EXPECT_EQ(sObjectText::Read(t.Write()).text, "Steered point");

    sObjectTimeCorrection c{3, -2.0f, 0.125};
    const auto cb = c.Write();
    ASSERT_EQ(cb.size(), 16u);
    EXPECT_EQ(sObjectTimeCorrection::Read(cb).secondsToMaster, 0.125);

    // The non-zero filler makes an overwritten reserved byte visible.
    std::vector<std::uint8_t> header(sOutlineHeader::kSize, 0xEE);
    sOutlineHeader{9, "Vessel 1", 9}.WriteTo(header);
    EXPECT_EQ(header[44], 0xEE);  // reserved kept
    EXPECT_EQ(sOutlineHeader::Read(header).name, "Vessel 1");
    EXPECT_EQ(sOutlineHeader::Read(header).objectId2, 9);

    const auto settings = NewOutlineSettings(5);
    ASSERT_EQ(settings.size(), 400u);
    EXPECT_EQ(settings[0], 5);
    EXPECT_EQ(settings[4], 1);
    EXPECT_EQ(settings[288], 63);
    // 0x3F is the top byte of a little-endian double 1.0, found at 344 + 7 = 351.
    EXPECT_EQ(settings[351], 0x3F);  // 1.0 at 344
    EXPECT_EQ(settings[367], 0x3F);

    std::vector<std::uint8_t> gun(sGunArray::kSize, 0);
    sGunArray{4, "Array", 300}.WriteTo(gun);
    // An id of 300 does not fit in one byte, so reading it back also proves that the higher byte
    // is stored.
    EXPECT_EQ(gun[44], 4);
    EXPECT_EQ(sGunArray::Read(gun).arrayId, 300);

    // The first character is the highest bit. "101" reads the same both ways, so the longer mask
    // below settles the order: 11001011 is 128 + 64 + 8 + 2 + 1 = 203, or 0xCB, while reversed it
    // would be 0xD3.
    EXPECT_EQ(sGunMask::MaskValue("101"), 5);
    EXPECT_EQ(sGunMask::MaskValue(""), 0);
    std::vector<std::uint8_t> mask(sGunMask::kSize, 0);
    sGunMask m;
    m.mask = "1100101111";  // cut to 8 characters
    m.WriteTo(mask);
    const auto m2 = sGunMask::Read(mask);
    EXPECT_EQ(m2.mask, "11001011");
    EXPECT_EQ(m2.value, 0xCB);

    sGunArrayParameters p;
    p.towPointSea[2] = -3;
    p.depthUnit = 1;
    const auto pb = p.Write();
    ASSERT_EQ(pb.size(), 56u);
    EXPECT_EQ(sGunArrayParameters::Read(pb).towPointSea[2], -3);
    EXPECT_EQ(pb[52], 1);

    sDepthSensorDefinition d;
    d.serialNumber = "SN1234";
    d.depthCorrection = 0.5f;
    const auto db = d.Write();
    ASSERT_EQ(db.size(), 36u);
    EXPECT_EQ(sDepthSensorDefinition::Read(db).serialNumber, "SN1234");
    EXPECT_EQ(sDepthSensorDefinition::Read(db).depthCorrection, 0.5f);

    std::vector<std::uint8_t> bundle(sBundleRecord::kSize, 0);
    sBundleRecord b;
    b.radius = 0.6;
    b.colourIndex = 12;
    b.name = "Bundle";
    b.WriteTo(bundle);
    EXPECT_EQ(bundle[84], 12);
    // 0.6 has no exact binary form, so equality holds only if the radius is stored in double
    // precision. Values such as 0.5 or 0.125 would pass in single precision too.
    EXPECT_EQ(sBundleRecord::Read(bundle).radius, 0.6);
}

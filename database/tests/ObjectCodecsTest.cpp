// Object, squat and dredge record codecs: a fixture record read and written
// back gives the same bytes (reserved bytes included), and a change of one
// field changes that field's bytes only.
#include "database/codecs/BlobRecords.h"
#include "database/codecs/DredgeRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/lists/ObjDefList.h"
#include "database/records/HdrList.h"

#include <gtest/gtest.h>

#include "database/tests/RawFields.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Zel::Codecs;
using rawfields::Get;
using rawfields::Put;

// Bytes that differ from their neighbours, so a field written at a wrong
// place or a reserved byte overwritten shows.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    // Gives 7, 36, 65, 94 and so on, modulo 256; as 29 is odd, the sequence repeats only after 256
    // bytes. The first zero byte comes at index 141, so a text field that ends before it has no
    // terminator until PutText sets one.
    std::vector<std::uint8_t> b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 29 + 7);
    return b;
}

// Clears the whole field before copying, because the codecs zero-fill behind a text when they
// write it: pattern bytes left there would make the round trip differ. The text has to fit the
// capacity with its terminator, as no length is checked here.
void PutText(std::vector<std::uint8_t>& b, std::size_t offset, std::size_t capacity, const char* text)
{
    std::memset(b.data() + offset, 0, capacity);
    std::memcpy(b.data() + offset, text, std::strlen(text));
}

// One row of a codec's field table: an edit of the decoded struct, and the byte range which that
// edit alone may touch. The name serves only to label a failure.
template <typename Codec>
struct FieldChange {
    const char* field;
    std::function<void(Codec&)> change;
    std::size_t offset;
    std::size_t width;
};

// Decodes the fixture, writes the struct over a copy of it and expects the same bytes. The copy is
// deliberately full of pattern bytes and not blank, so that a codec which clears bytes it has no
// field for is caught. Each change then starts again from the struct as read and from a new copy
// of the fixture, so that the rows don't influence one another and their order is free.
template <typename Codec>
void CheckCodec(const std::vector<std::uint8_t>& fixture, const std::vector<FieldChange<Codec>>& changes)
{
    const Codec read = Codec::Read(fixture);
    std::vector<std::uint8_t> back = fixture;
    read.WriteTo(back);
    EXPECT_EQ(back, fixture) << "round trip";
    for (const FieldChange<Codec>& c : changes) {
        Codec changed = read;
        c.change(changed);
        std::vector<std::uint8_t> out = fixture;
        changed.WriteTo(out);
        // One differing byte inside the range is enough, as a new value may share some bytes with
        // the old one. A row still needs a value unlike the one in the fixture, or it fails here.
        bool any = false;
        for (std::size_t i = 0; i < fixture.size(); ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.width;
            if (!inside) {
                EXPECT_EQ(out[i], fixture[i]) << c.field << ": byte " << i << " outside the field changed";
            }
            any = any || out[i] != fixture[i];
        }
        EXPECT_TRUE(any) << c.field << ": no byte changed";
        std::vector<std::uint8_t> again = fixture;
        // Writes the reread struct over the original fixture, not over the changed bytes. The two
        // buffers agree only if the struct itself carried the change through both the read and the
        // write.
        Codec::Read(out).WriteTo(again);
        EXPECT_EQ(again, out) << c.field << ": the change does not read back";
    }
}

}  // namespace

TEST(ObjectCodecs, ObjectRecord)
{
    auto b = Pattern(ObjectRecord::kSize);
    Put<float>(b, 8, 0.25f);
    PutText(b, 32, 72, "Reference point");
    CheckCodec<ObjectRecord>(b, {{"objectId", [](auto& r) { r.objectId = 77; }, 0, 4},
                                 {"type", [](auto& r) { r.type = 12; }, 4, 4},
                                 {"latency", [](auto& r) { r.latency = 1.5f; }, 8, 4},
                                 {"heightAboveDraftReference", [](auto& r) { r.heightAboveDraftReference = 2; }, 12, 4},
                                 {"sdDraft", [](auto& r) { r.sdDraft = 0.1f; }, 16, 4},
                                 {"sdSquat", [](auto& r) { r.sdSquat = 0.2f; }, 20, 4},
                                 {"sdLoad", [](auto& r) { r.sdLoad = 0.3f; }, 24, 4},
                                 {"sdTide", [](auto& r) { r.sdTide = 0.5f; }, 28, 4},
                                 {"description", [](auto& r) { r.description = "Mast"; }, 32, 72}});
    // The table can't notice a reader and a writer that share the same mistake, so a text and a
    // float put in as raw bytes are also compared with what Read returns. ReadType is a shortcut
    // to one field and has to agree with the full read.
    EXPECT_EQ(ObjectRecord::Read(b).description, "Reference point");
    EXPECT_EQ(ObjectRecord::Read(b).latency, 0.25f);
    EXPECT_EQ(ObjectRecord::ReadType(b), ObjectRecord::Read(b).type);
}

TEST(ObjectCodecs, TextsAndTimeCorrection)
{
    auto t = Pattern(ObjectText::kSize);
    PutText(t, 4, 76, "Steered point");
    CheckCodec<ObjectText>(
        t, {{"objectId", [](auto& r) { r.objectId = 3; }, 0, 4}, {"text", [](auto& r) { r.text = "GPS"; }, 4, 76}});
    // The text starts at 8 while the id ends at 4, so the word between them belongs to no row and
    // has to come through as it was.
    auto q = Pattern(ObjectQualityTypes::kSize);
    PutText(q, 8, ObjectQualityTypes::kTextCapacity, "1 DGPS, 2 RTK");
    CheckCodec<ObjectQualityTypes>(q, {{"objectId", [](auto& r) { r.objectId = 3; }, 0, 4},
                                       {"text", [](auto& r) { r.text = "3"; }, 8, ObjectQualityTypes::kTextCapacity}});
    auto c = Pattern(ObjectTimeCorrection::kSize);
    Put<double>(c, 8, 0.125);
    CheckCodec<ObjectTimeCorrection>(c, {{"objectId", [](auto& r) { r.objectId = 3; }, 0, 4},
                                         {"hoursToUtc", [](auto& r) { r.hoursToUtc = -2; }, 4, 4},
                                         {"secondsToMaster", [](auto& r) { r.secondsToMaster = 3.5; }, 8, 8}});
}

TEST(ObjectCodecs, OutlineHeaderAndSettings)
{
    // The buffer has the old size, because the old point count read further down lies at an offset
    // of that layout. The fields in front have to decode in the same way.
    auto h = Pattern(OutlineHeader::kOldSize);
    PutText(h, 4, 36, "Vessel");
    CheckCodec<OutlineHeader>(h, {{"objectId", [](auto& r) { r.objectId = 9; }, 0, 4},
                                  {"name", [](auto& r) { r.name = "Ship"; }, 4, 36},
                                  {"objectId2", [](auto& r) { r.objectId2 = 9; }, 40, 4}});
    {
        // The counts are read from 44 on, and written alone: a header written
        // from a new struct keeps them, the counts leave the name's bytes
        // behind its terminator.
        Put<std::int32_t>(h, 44, 11);
        // The eight counts are int32 values from 44 on, so contents[7] is at 44 + 7 * 4 = 72 and
        // the block ends at 76. These are the limits of the two ranges compared below.
        Put<std::int32_t>(h, 72, 18);
        const OutlineHeader read = OutlineHeader::Read(h);
        EXPECT_EQ(read.contents[0], 11);
        EXPECT_EQ(read.contents[7], 18);
        auto rewritten = h;
        // This struct was never read from a record and so has no counts of its own; writing it
        // must leave those in the buffer alone. Only WriteContents changes them.
        OutlineHeader{9, "Ship", 9}.WriteTo(rewritten);
        EXPECT_EQ(OutlineHeader::Read(rewritten).contents, read.contents);
        auto counted = h;
        OutlineHeader::WriteContents(counted, {1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_TRUE(std::equal(h.begin(), h.begin() + 44, counted.begin()));
        EXPECT_TRUE(std::equal(h.begin() + 76, h.end(), counted.begin() + 76));
        EXPECT_EQ(OutlineHeader::Read(counted).contents, (std::array<std::int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
    // A stored count above the limit is read as kOldMaxPoints, while 12 comes back as stored, so a
    // caller that loops over the old points has an upper bound.
    Put<std::int32_t>(h, OutlineHeader::kOldPointCountOffset, 5000);
    EXPECT_EQ(OutlineHeader::ReadOldPointCount(h), OutlineHeader::kOldMaxPoints);
    Put<std::int32_t>(h, OutlineHeader::kOldPointCountOffset, 12);
    EXPECT_EQ(OutlineHeader::ReadOldPointCount(h), 12);

    auto s = Pattern(OutlineSettings::kSize);
    // The scales become 1, 2 and 3, and the rows change them to 5, 4 and 6, so that no row repeats
    // a stored value.
    for (std::size_t i = 0; i < 3; ++i)
        Put<double>(s, 344 + 8 * i, 1.0 + static_cast<double>(i));
    CheckCodec<OutlineSettings>(s, {{"objectId", [](auto& r) { r.objectId = 6; }, 0, 4},
                                    {"slot", [](auto& r) { r.slot = 1; }, 4, 4},
                                    {"blobObjectId", [](auto& r) { r.blobObjectId = 41; }, 8, 4},
                                    {"viewFlags", [](auto& r) { r.viewFlags = 63; }, 288, 4},
                                    {"scale", [](auto& r) { r.scale[1] = 4; }, 352, 8},
                                    {"scale[0]", [](auto& r) { r.scale[0] = 5; }, 344, 8},
                                    {"scale[2]", [](auto& r) { r.scale[2] = 6; }, 360, 8}});
}

TEST(ObjectCodecs, OutlinePoint)
{
    auto p = Pattern(OutlinePoint::kSize);
    Put<float>(p, 0, 1.5f);
    // Seven four-byte fields lie end to end from 0 to 27, so a field written with another width
    // would run into its neighbour and be reported.
    CheckCodec<OutlinePoint>(p, {{"x", [](auto& r) { r.x = 3; }, 0, 4},
                                 {"y", [](auto& r) { r.y = 2; }, 4, 4},
                                 {"z", [](auto& r) { r.z = -3; }, 8, 4},
                                 {"first", [](auto& r) { r.first = 1; }, 12, 4},
                                 {"filled", [](auto& r) { r.filled = 1; }, 16, 4},
                                 {"penStyle", [](auto& r) { r.penStyle = 2; }, 20, 4},
                                 {"colour", [](auto& r) { r.colour = 0xFF; }, 24, 4}});
}

TEST(ObjectCodecs, GunArrayRecords)
{
    auto a = Pattern(GunArray::kSize);
    PutText(a, 4, 36, "Array");
    // The id of the towing object is stored at 0 and again at 44, and a write sets both. With
    // pattern bytes left at 44 the round trip would already differ.
    Put<std::int32_t>(a, 0, 4);
    Put<std::int32_t>(a, 44, 4);  // the towing object again
    // The towing object has no row here, because changing it touches two places and a row allows a
    // single range. It is tested on its own further down.
    CheckCodec<GunArray>(
        a, {{"name", [](auto& r) { r.name = "Port"; }, 4, 36}, {"arrayId", [](auto& r) { r.arrayId = 301; }, 40, 4}});
    {
        // The counts are read from 48 on and written alone, leaving the name
        // and the towing object's copy as stored.
        Put<std::int32_t>(a, 52, 2);
        // Four counts start at 48: contents[1] is at 52, contents[3] at 60, and the block ends at
        // 64.
        Put<std::int32_t>(a, 60, 5);
        EXPECT_EQ(GunArray::Read(a).contents[1], 2);
        EXPECT_EQ(GunArray::Read(a).contents[3], 5);
        auto rewritten = a;
        GunArray{4, "Port", 301}.WriteTo(rewritten);
        EXPECT_EQ(GunArray::Read(rewritten).contents, GunArray::Read(a).contents);
        auto counted = a;
        // Makes the copy at 44 differ from the 4 at the start of the record. If WriteContents
        // rewrote the copy from the towing object, the comparison of the first 48 bytes would show
        // it.
        Put<std::int32_t>(counted, 44, 7);
        const auto before = counted;
        GunArray::WriteContents(counted, {0, 1, 2, 3});
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + 48, counted.begin()));
        EXPECT_TRUE(std::equal(before.begin() + 64, before.end(), counted.begin() + 64));
        EXPECT_EQ(GunArray::Read(counted).contents, (std::array<std::int32_t, 4>{0, 1, 2, 3}));
    }
    {
        // The towing object goes to 0 and to its copy at 44.
        GunArray towed = GunArray::Read(a);
        towed.towingObjectId = 9;
        auto out = a;
        towed.WriteTo(out);
        EXPECT_EQ(GunArray::Read(out).towingObjectId, 9);
        EXPECT_EQ(GunArray::ReadTowingObjectCopy(out), 9);
    }

    auto t = Pattern(TowedObjectRecord::kSize);
    PutText(t, 4, 36, "Buoy");
    CheckCodec<TowedObjectRecord>(t, {{"shapeId", [](auto& r) { r.shapeId = 2; }, 0, 4},
                                      {"name", [](auto& r) { r.name = "Tail"; }, 4, 36},
                                      {"objectId", [](auto& r) { r.objectId = 401; }, 40, 4},
                                      {"towingObjectId", [](auto& r) { r.towingObjectId = 1; }, 44, 4}});

    auto m = Pattern(GunMask::kSize);
    PutText(m, 79, 16, "101");
    // The value is put in to match the mask: 101 in binary is 5. The range of the mask row below
    // takes in 16 text bytes from 79, the byte at 95 and the four bytes of the value at 96, so 79
    // + 21 = 100.
    Put<std::int32_t>(m, 96, 5);
    // A new mask rewrites its text and the value behind it.
    CheckCodec<GunMask>(m, {{"towingObjectId", [](auto& r) { r.towingObjectId = 8; }, 0, 4},
                            {"arrayId", [](auto& r) { r.arrayId = 300; }, 4, 4},
                            {"mask", [](auto& r) { r.mask = "11"; }, 79, 21}});
    EXPECT_EQ(GunMask::Read(m).mask, "101");
    EXPECT_EQ(GunMask::Read(m).value, 5);
    // The mask is kept to eight places: ten ones come back as eight, and the value is 2^8 - 1 =
    // 255. The struct still held 5 when it was written, so the value is worked out from the mask
    // and not taken from the member.
    GunMask longMask = GunMask::Read(m);
    longMask.mask = "1111111111";
    longMask.WriteTo(m);
    EXPECT_EQ(GunMask::Read(m).mask, "11111111");
    EXPECT_EQ(GunMask::Read(m).value, 255);

    // The array members have a row for each element, such as 8, 12 and 16 for the first tow point.
    // A codec that swapped two elements both when reading and when writing would pass the round
    // trip, and only the offsets in these rows give it away.
    auto p = Pattern(GunArrayParameters::kSize);
    CheckCodec<GunArrayParameters>(p, {{"towingObjectId", [](auto& r) { r.towingObjectId = 4; }, 0, 4},
                                       {"arrayId", [](auto& r) { r.arrayId = 300; }, 4, 4},
                                       {"towPointVessel[0]", [](auto& r) { r.towPointVessel[0] = 1; }, 8, 4},
                                       {"towPointVessel[1]", [](auto& r) { r.towPointVessel[1] = 2; }, 12, 4},
                                       {"towPointVessel[2]", [](auto& r) { r.towPointVessel[2] = 3; }, 16, 4},
                                       {"towPointSea[0]", [](auto& r) { r.towPointSea[0] = 7; }, 20, 4},
                                       {"towPointSea[1]", [](auto& r) { r.towPointSea[1] = 8; }, 24, 4},
                                       {"towPointSea", [](auto& r) { r.towPointSea[2] = 9; }, 28, 4},
                                       {"centreOffset[0]", [](auto& r) { r.centreOffset[0] = 0.5f; }, 32, 4},
                                       {"centreOffset[1]", [](auto& r) { r.centreOffset[1] = -0.5f; }, 36, 4},
                                       {"pressureUnit", [](auto& r) { r.pressureUnit = 2; }, 44, 4},
                                       {"volumeUnit", [](auto& r) { r.volumeUnit = 1; }, 48, 4},
                                       {"pressure", [](auto& r) { r.pressure = 2000; }, 40, 4},
                                       {"depthUnit", [](auto& r) { r.depthUnit = 1; }, 52, 4}});

    auto g = Pattern(GunDefinition::kSize);
    CheckCodec<GunDefinition>(g, {{"towingObjectId", [](auto& r) { r.towingObjectId = 4; }, 0, 4},
                                  {"arrayId", [](auto& r) { r.arrayId = 300; }, 4, 4},
                                  {"gunNumber", [](auto& r) { r.gunNumber = 2; }, 8, 4},
                                  {"x", [](auto& r) { r.x = 1; }, 12, 4},
                                  {"y", [](auto& r) { r.y = 2; }, 16, 4},
                                  {"z", [](auto& r) { r.z = 3; }, 20, 4},
                                  {"volume", [](auto& r) { r.volume = 150; }, 24, 4}});

    // The serial number sits between the numbers and fills 12 to 23. Its zero fill has to stop
    // there, because x follows at 24 without a gap.
    auto d = Pattern(DepthSensorDefinition::kSize);
    PutText(d, 12, 12, "SN123");
    CheckCodec<DepthSensorDefinition>(d, {{"towingObjectId", [](auto& r) { r.towingObjectId = 4; }, 0, 4},
                                          {"arrayId", [](auto& r) { r.arrayId = 300; }, 4, 4},
                                          {"sensorNumber", [](auto& r) { r.sensorNumber = 2; }, 8, 4},
                                          {"serialNumber", [](auto& r) { r.serialNumber = "A1"; }, 12, 12},
                                          {"x", [](auto& r) { r.x = 1; }, 24, 4},
                                          {"y", [](auto& r) { r.y = 2; }, 28, 4},
                                          {"depthCorrection", [](auto& r) { r.depthCorrection = 0.5f; }, 32, 4}});
}

TEST(ObjectCodecs, BundleRecord)
{
    // Bytes 72 to 83, between the node distance and the colour index, belong to no row, so the
    // pattern in them must outlast every change made below.
    auto b = Pattern(BundleRecord::kSize);
    PutText(b, 4, 36, "Bundle");
    CheckCodec<BundleRecord>(b, {{"objectId", [](auto& r) { r.objectId = 2; }, 0, 4},
                                 {"name", [](auto& r) { r.name = "Cable"; }, 4, 36},
                                 {"radius", [](auto& r) { r.radius = 0.3; }, 40, 8},
                                 {"lengthBeforeCrp", [](auto& r) { r.lengthBeforeCrp = 10; }, 48, 8},
                                 {"lengthAfterCrp", [](auto& r) { r.lengthAfterCrp = 20; }, 56, 8},
                                 {"pairedNodeDistance", [](auto& r) { r.pairedNodeDistance = 2; }, 64, 8},
                                 {"colourIndex", [](auto& r) { r.colourIndex = 3; }, 84, 4}});
}

TEST(ObjectCodecs, SquatRecords)
{
    // The rows cover only some of the fields of the squat records. What lies outside them is held
    // by the round trip, and by the check that a change leaves the other bytes alone.
    auto p = Pattern(SquatParameters::kSize);
    CheckCodec<SquatParameters>(p, {{"T", [](auto& r) { r.T = 4; }, 12, 4},
                                    {"conversionFactor", [](auto& r) { r.conversionFactor = 0.01f; }, 24, 4},
                                    {"method", [](auto& r) { r.method = 101; }, 28, 4}});
    auto q = Pattern(SquatTableEntry::kSize);
    CheckCodec<SquatTableEntry>(q, {{"speed", [](auto& r) { r.speed = 3; }, 16, 8},
                                    {"squat", [](auto& r) { r.squat = 0.2; }, 24, 8},
                                    {"kind", [](auto& r) { r.kind = 2; }, 40, 4}});
}

TEST(ObjectCodecs, DredgeRecords)
{
    auto h = Pattern(HeadModelHeader::kSize);
    PutText(h, 28, 32, "Cutter");
    CheckCodec<HeadModelHeader>(h, {{"objectId", [](auto& r) { r.objectId = 5; }, 4, 4},
                                    {"columns", [](auto& r) { r.columns = 7; }, 12, 4},
                                    {"cellLengthStarboard", [](auto& r) { r.cellLengthStarboard = 0.5f; }, 20, 4},
                                    {"heightOffset", [](auto& r) { r.heightOffset = 1; }, 24, 4},
                                    {"description", [](auto& r) { r.description = "Drag head"; }, 28, 32}});
    auto c = Pattern(HeadModelCell::kSize);
    CheckCodec<HeadModelCell>(c, {{"row", [](auto& r) { r.row = 2; }, 8, 4},
                                  {"z", [](auto& r) { r.z = 0.75f; }, 16, 4},
                                  {"status", [](auto& r) { r.status = 1; }, 20, 4}});
    auto t = Pattern(DredgeTrigger::kSize);
    // The spare word is a member of the struct like the others: it is read and written back, and a
    // caller can set it, so its place at 20 is tested as well.
    CheckCodec<DredgeTrigger>(t, {{"ownerId", [](auto& r) { r.ownerId = 10; }, 4, 4},
                                  {"eventCode", [](auto& r) { r.eventCode = 1024; }, 8, 4},
                                  {"spare", [](auto& r) { r.spare = -1; }, 20, 4},
                                  {"referenceValue", [](auto& r) { r.referenceValue = 2.5; }, 24, 8}});
}

TEST(ObjectCodecs, BlobRecords)
{
    auto d = Pattern(BlobDirectory::kSize);
    CheckCodec<BlobDirectory>(d, {{"objectId", [](auto& r) { r.objectId = 5; }, 0, 4},
                                  {"pieceCount", [](auto& r) { r.pieceCount = 2; }, 4, 4},
                                  {"byteCount", [](auto& r) { r.byteCount = 4000; }, 8, 4}});
    // ReadObjectId takes a single field without decoding the rest. The pattern has different bytes
    // at neighbouring offsets, so a shortcut that looks in the wrong place doesn't agree with the
    // full read.
    EXPECT_EQ(BlobDirectory::ReadObjectId(d), BlobDirectory::Read(d).objectId);
    auto p = Pattern(BlobPiece::kSize);
    CheckCodec<BlobPiece>(p, {{"objectId", [](auto& r) { r.objectId = 5; }, 0, 4},
                              {"index", [](auto& r) { r.index = 1; }, 4, 4},
                              {"usedBytes", [](auto& r) { r.usedBytes = 12; }, 8, 4}});
    auto c = Pattern(HeadModelCell::kSize);
    EXPECT_EQ(HeadModelCell::ReadObjectId(c), HeadModelCell::Read(c).objectId);
}

// Word 3 of the object record is the float height above the draft reference,
// as the object wizard writes it; the object definitions take it from there
// (a reading as int32 would give 1075838976 for 2.5).
TEST(ObjectCodecs, ObjectRecordHeightIsAFloatForEveryReader)
{
    ObjectRecord object;
    object.objectId = 5;
    object.type = 10;
    object.heightAboveDraftReference = 2.5f;
    // Both records carry object id 5, and a single collected record is expected from the two.
    OutlineHeader outline{5, "Vessel", 5};
    CHdrList list;
    list.AddEntry(ObjectRecord::kId, ObjectRecord::kSize, object.Write().data());
    list.AddEntry(OutlineHeader::kId, OutlineHeader::kSize, NewRecord(outline).data());

    std::vector<std::vector<std::uint8_t>> collected;
    list.CollectObjectRecords(collected);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(ObjDefFields::Read(collected[0]).heightAboveDraftReference, 2.5);
    EXPECT_EQ(ObjDefFields::Read(collected[0]).type, 10);

    // The lookup returns a bare pointer without a length, so the record size has to be supplied
    // when a span is made from it. The null check must come first, since the lines below read
    // through the pointer.
    const std::uint8_t* stored = list.FindRecord197ById(5);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(ObjectRecord::Read({stored, ObjectRecord::kSize}).heightAboveDraftReference, 2.5f);
    // Rules out a height stored as a whole number: 2.5 cut to an int32 would be 2, whereas the
    // bytes of the float give a very different integer.
    EXPECT_NE(Zel::le::I32(std::span<const std::uint8_t>(stored, ObjectRecord::kSize), 12), 2);
}

// WriteNumbersTo writes every field but the text, whose bytes stay as they are,
// those behind its terminator included (WriteTo zero-fills them).
template <typename Codec>
void ExpectTextBytesKept(const char* what, std::size_t textAt, std::size_t numberAt, std::size_t width,
                         const std::function<void(Codec&)>& change)
{
    SCOPED_TRACE(what);
    // The text becomes "ab" with its terminator, and the pattern bytes behind it are left in place
    // on purpose. WriteNumbersTo has to keep them, while WriteTo clears them, which the byte at
    // textAt + 3 shows at the end.
    auto b = Pattern(Codec::kSize);
    b[textAt] = 'a';
    b[textAt + 1] = 'b';
    b[textAt + 2] = 0;
    Codec r = Codec::Read(b);
    change(r);
    auto numbers = b;
    r.WriteNumbersTo(numbers);
    // Stricter than CheckCodec: every byte of the number has to change and no other may. The new
    // value must therefore differ from the pattern over its whole width. For 2.5f at offset 12,
    // the bytes 0, 0, 32, 64 replace 99, 128, 157, 186.
    for (std::size_t i = 0; i < b.size(); ++i)
        EXPECT_EQ(numbers[i] != b[i], i >= numberAt && i < numberAt + width) << "byte " << i;
    auto whole = b;
    r.WriteTo(whole);
    EXPECT_EQ(whole[textAt + 3], 0) << "WriteTo fills the text";
}

TEST(ObjectCodecs, WriteNumbersKeepsTheTextBytes)
{
    // The offsets given are those of the text, then of the number that changes. In the depth
    // sensor and the bundle the number follows the text directly (12 + 12 = 24, 4 + 36 = 40), so a
    // write that runs over the end of either field is noticed.
    ExpectTextBytesKept<ObjectRecord>("object", 32, 12, 4, [](auto& r) { r.heightAboveDraftReference = 2.5f; });
    ExpectTextBytesKept<DepthSensorDefinition>("depth sensor", 12, 24, 4, [](auto& r) { r.x = 2.5f; });
    ExpectTextBytesKept<BundleRecord>("bundle", 4, 40, 8, [](auto& r) { r.radius = 2.5; });
    ExpectTextBytesKept<VariableNode>("variable node", 8, 32, 4, [](auto& r) { r.offset[0] = 2.5f; });
}

// ReadNumbers reads every field Read does but the texts, which stay empty.
TEST(ObjectCodecs, ReadNumbersIsReadWithoutTheTexts)
{
    auto b = Pattern(VariableNode::kSize);
    const char name[] = "Node 7";
    // The size of the array includes the terminator, so the name ends there although pattern bytes
    // follow it.
    std::memcpy(b.data() + VariableNode::kNameOffset, name, sizeof name);
    VariableNode whole = VariableNode::Read(b);
    ASSERT_EQ(whole.name, "Node 7");
    // With the name emptied, the full read and the read of the numbers should hold the same
    // values. Both are written into zeroed buffers and compared as bytes, which covers whatever
    // WriteTo writes without naming the members.
    whole.name.clear();
    const VariableNode numbers = VariableNode::ReadNumbers(b);
    EXPECT_TRUE(numbers.name.empty());
    std::vector<std::uint8_t> a(VariableNode::kSize), c(VariableNode::kSize);
    whole.WriteTo(a);
    numbers.WriteTo(c);
    EXPECT_EQ(a, c);
    EXPECT_EQ(numbers.objectId2, whole.objectId2);
    EXPECT_EQ(numbers.sd[2], whole.sd[2]);
}

TEST(ObjectCodecs, TemplateHeaderRecords)
{
    auto v = Pattern(VersionRecord::kSize);
    CheckCodec<VersionRecord>(
        v, {{"first", [](auto& r) { r.first = 620; }, 0, 4}, {"second", [](auto& r) { r.second = 14; }, 4, 4}});

    // The name takes 81 bytes and the number starts at 84, so bytes 81 to 83 are a gap that a
    // write has to leave alone.
    auto l = Pattern(LineName::kSize);
    PutText(l, 0, 81, "Line 1");
    PutText(l, 88, 32, "Block A");
    CheckCodec<LineName>(l, {{"name", [](auto& r) { r.name = "Line 2"; }, 0, 81},
                             {"number", [](auto& r) { r.number = 7; }, 84, 4},
                             {"text", [](auto& r) { r.text = "B"; }, 88, 32}});

    auto n = Pattern(VariableNode::kSize);
    PutText(n, 8, 20, "Antenna");
    CheckCodec<VariableNode>(n, {{"objectId", [](auto& r) { r.objectId = 3; }, 0, 4},
                                 {"nodeId", [](auto& r) { r.nodeId = 12; }, 4, 4},
                                 {"name", [](auto& r) { r.name = "GPS"; }, 8, 20},
                                 {"objectId2", [](auto& r) { r.objectId2 = 3; }, 28, 4},
                                 {"offset[0]", [](auto& r) { r.offset[0] = 1.5f; }, 32, 4},
                                 {"offset[1]", [](auto& r) { r.offset[1] = 2.5f; }, 36, 4},
                                 {"offset", [](auto& r) { r.offset[2] = -1.5f; }, 40, 4},
                                 {"sd", [](auto& r) { r.sd[0] = 0.1f; }, 44, 4},
                                 {"sd[1]", [](auto& r) { r.sd[1] = 0.2f; }, 48, 4},
                                 {"sd[2]", [](auto& r) { r.sd[2] = 0.3f; }, 52, 4}});
    // The spans are cut to just what is needed: offset[2] ends at 40 + 4 = 44, and the node id at
    // 4 + 4 = 8. A reader that asked for the whole record, or looked further on, would not manage
    // with them.
    float offset[3];
    VariableNode::ReadOffsets(std::span(n).first(44), offset);
    EXPECT_EQ(offset[1], VariableNode::Read(n).offset[1]);
    EXPECT_EQ(VariableNode::ReadNodeId(std::span(n).first(8)), VariableNode::Read(n).nodeId);

    CheckCodec<NodeLinkRecord>(Pattern(NodeLinkRecord::kSize),
                               {{"node1", [](auto& r) { r.node1 = 4; }, 0, 4},
                                {"node2", [](auto& r) { r.node2 = 9; }, 4, 4},
                                {"unused[0]", [](auto& r) { r.unused[0] = 0; }, 20, 4},
                                {"unused[2]", [](auto& r) { r.unused[2] = 0; }, 28, 4}});

    // The two texts and the dates join up without padding: 9 + 27 = 36. A date is three int32
    // values, so the start takes 36 to 47 and the end 48 to 59; the rows test the first and the
    // last value of each.
    auto p = Pattern(ProjectRecord::kSize);
    PutText(p, 0, 9, "P-17");
    PutText(p, 9, 27, "Harbour approaches");
    CheckCodec<ProjectRecord>(p, {{"identifier", [](auto& r) { r.identifier = "Q"; }, 0, 9},
                                  {"name", [](auto& r) { r.name = "Outer"; }, 9, 27},
                                  {"start year", [](auto& r) { r.start[0] = 2024; }, 36, 4},
                                  {"start day", [](auto& r) { r.start[2] = 5; }, 44, 4},
                                  {"end year", [](auto& r) { r.end[0] = 2025; }, 48, 4},
                                  {"end day", [](auto& r) { r.end[2] = 9; }, 56, 4}});

    // The record is one text from end to end, so no reserved bytes remain to watch, and the row
    // may touch the whole record.
    auto survey = Pattern(SurveyTextRecord::kSize);
    PutText(survey, 0, SurveyTextRecord::kSize, "Port authority");
    CheckCodec<SurveyTextRecord>(survey,
                                 {{"text", [](auto& r) { r.text = "Contractor"; }, 0, SurveyTextRecord::kSize}});

    // Three texts are packed one behind the other: 12 + 11 = 23, 23 + 17 = 40 and 40 + 12 = 52. A
    // zero fill that is one byte too long would wipe the first letter of the next text, or the
    // first byte of the revision.
    auto m = Pattern(MediaRecord::kSize);
    PutText(m, 12, 11, "Disk 1");
    PutText(m, 23, 17, "J. Smith");
    PutText(m, 40, 12, "P2/94");
    CheckCodec<MediaRecord>(m, {{"issued year", [](auto& r) { r.issued[0] = 2020; }, 0, 4},
                                {"issued day", [](auto& r) { r.issued[2] = 30; }, 8, 4},
                                {"label", [](auto& r) { r.label = "Disk 2"; }, 12, 11},
                                {"preparedBy", [](auto& r) { r.preparedBy = "K"; }, 23, 17},
                                {"formatName", [](auto& r) { r.formatName = "UKOOA"; }, 40, 12},
                                {"formatRevision", [](auto& r) { r.formatRevision = 1.5f; }, 52, 4}});

    auto o = Pattern(LineNameOld::kSize);
    PutText(o, 0, 16, "Line 3");
    Put<std::int32_t>(o, 20, 9);
    PutText(o, 24, 32, "Block C");
    // The old line name is only read here, so its fields are compared with the values put in and
    // there is no round trip.
    const LineNameOld old = LineNameOld::Read(o);
    EXPECT_EQ(old.name, "Line 3");
    EXPECT_EQ(old.number, 9);
    EXPECT_EQ(old.text, "Block C");

    // The day ends at 4 and the seconds start at 8, as a double. The four bytes between them
    // belong to neither and have to keep their pattern.
    auto t = Pattern(DayTime::kSize);
    CheckCodec<DayTime>(
        t, {{"day", [](auto& r) { r.day = 20000; }, 0, 4}, {"seconds", [](auto& r) { r.seconds = 3600.5; }, 8, 8}});
}

// The recorded records are read only; their fields come from their places.
TEST(ObjectCodecs, MetaDataProgram)
{
    auto m = Pattern(MetaDataProgram::kSize);
    // The product text runs from 608 to 867 and osBlock follows at 868. Its 156 bytes end at 1023,
    // so the rows test the first and the last of them.
    PutText(m, 608, MetaDataProgram::kProductTextCapacity, "7.00 (7.0.0.1)");
    CheckCodec<MetaDataProgram>(m, {{"productText", [](auto& r) { r.productText = "7.01"; }, 608, 260},
                                    {"osBlock[0]", [](auto& r) { r.osBlock[0] = 0x9c; }, 868, 1},
                                    {"osBlock[155]", [](auto& r) { r.osBlock[155] = 7; }, 1023, 1}});
}

TEST(ObjectCodecs, RecordedRecords)
{
    std::vector<std::uint8_t> fix(RecordedFix::kSize, 0);
    Put<std::int32_t>(fix, 0, 512);
    Put<std::int32_t>(fix, 4, 17);
    // The time stamp inside the record has the layout of DayTime: the day at its start and the
    // seconds as a double 8 bytes further on.
    Put<std::int32_t>(fix, RecordedFix::kTimeOffset, 20100);
    Put<double>(fix, RecordedFix::kTimeOffset + 8, 61.25);
    EXPECT_EQ(ReadNextRecordOffset(fix), 512);
    const RecordedFix f = RecordedFix::Read(fix);
    EXPECT_EQ(f.number, 17);
    EXPECT_EQ(f.time.day, 20100);
    EXPECT_EQ(f.time.seconds, 61.25);
    // A fix too short for its time stamp is refused, not read past its end.
    EXPECT_THROW(RecordedFix::Read(std::span(fix).first(20)), std::out_of_range);

    std::vector<std::uint8_t> version(RecordedVersionEvent::kSize, 0);
    Put<std::int32_t>(version, RecordedVersionEvent::kTimeOffset, 20101);
    Put<double>(version, RecordedVersionEvent::kTimeOffset + 8, 3.5);
    Put<std::int32_t>(version, 24, 5);
    const RecordedVersionEvent e = RecordedVersionEvent::Read(version);
    EXPECT_EQ(e.time.day, 20101);
    EXPECT_EQ(e.time.seconds, 3.5);
    EXPECT_EQ(e.kind, 5);

    std::vector<std::uint8_t> meta(MetaDataTimes::kSize, 0);
    // Two time stamps of the same layout: the first at 16 with its seconds at 24, the last at 56
    // with its seconds at 64.
    Put<std::int32_t>(meta, 16, 10);
    Put<double>(meta, 24, 5.0);
    Put<std::int32_t>(meta, 56, 11);
    Put<double>(meta, 64, 7.0);
    const MetaDataTimes m = MetaDataTimes::Read(meta);
    EXPECT_EQ(m.first.day, 10);
    EXPECT_EQ(m.last.seconds, 7.0);
    // The last seconds end at 64 + 8 = 72, so 71 bytes are one too few and the read has to throw.
    EXPECT_THROW(MetaDataTimes::Read(std::span(meta).first(71)), std::out_of_range);

    std::vector<std::uint8_t> link(NodeLink::kSize, 0);
    Put<std::int32_t>(link, 0, 4);
    Put<std::int32_t>(link, 4, 10005);
    EXPECT_EQ(NodeLink::Read(link).firstNodeId, 4);
    EXPECT_EQ(NodeLink::Read(link).secondNodeId, 10005);
    NodeLink{7, 8}.WriteTo(link);
    EXPECT_EQ(Get<std::int32_t>(link, 4), 8);

    // A new link names no node; only the words at 0, 4, 20, 24 and 28 are set.
    const std::vector<std::uint8_t> fresh = NodeLink::New();
    ASSERT_EQ(fresh.size(), NodeLink::kRecordSize);
    for (std::size_t at = 0; at < fresh.size(); at += 4)
        EXPECT_EQ(Get<std::int32_t>(fresh, at), at < 8 || (at >= 20 && at <= 28) ? -1 : 0) << at;
}

// The object's texts are written whole on every write: zero-filled behind the
// text even when it is unchanged, and a text filling its field is cut to leave
// room for the terminator.
TEST(ObjectCodecs, ObjectTextsAreWrittenWhole)
{
    auto b = Pattern(ObjectText::kSize);
    PutText(b, 4, 76, "GPS");
    // The text starts at 4, so "GPS" takes 4 to 6, its terminator is at 7, and this byte lies in
    // the part that the write has to clear.
    b[10] = 'x';  // behind the terminator
    ObjectText::Read(b).WriteTo(b);
    EXPECT_EQ(b[10], 0);

    std::vector<std::uint8_t> full(ObjectText::kSize, 'a');
    // The field holds no terminator, so the read is bounded by the field and returns all 76
    // characters. Writing them back leaves 75 and a zero in the last byte, so such a record
    // doesn't come back byte for byte.
    const ObjectText read = ObjectText::Read(full);
    EXPECT_EQ(read.text, std::string(76, 'a'));
    read.WriteTo(full);
    EXPECT_EQ(ObjectText::Read(full).text, std::string(75, 'a'));
    EXPECT_EQ(full.back(), 0);
}

/*
 * Checks the byte layout of the stored geodetic records in memory, without any file. Random images
 * go through each record type's Read and WriteTo to show that a second pass changes nothing, while
 * hand-filled records are read back with raw little-endian calls at fixed offsets. The remaining
 * tests cover rules that sit on top of the layout: text cut to its field, which height fields
 * count as the same reference, what clearing a shift leaves behind, and the tables that lead from
 * a projection type or record number to a layout.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "database/file/LittleEndian.h"
#include "geodesy/GeodeticItemRecords.h"

using namespace GeodeticItems;
namespace le = Zel::le;

namespace {

// The generator is seeded by the caller, and std::mt19937 gives the same sequence for the same
// seed on every platform, so a failing seed can be run again with identical bytes.
Image RandomImage(std::size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    Image image(size);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(rng());
    return image;
}

// Reading and writing back over the same image changes nothing, padding and
// reserved bytes included, and a short image is refused.
template <typename Record>
void ExpectByteExact(const char* label)
{
    SCOPED_TRACE(label);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Image image = RandomImage(Record::kSize, seed);
        // Texts are terminated in a real record; keep random ones valid for the code page.
        const Image original = image;
        Record record = Record::Read(image);
        // Writing goes over a copy of the original image, not a blank one, so bytes that WriteTo
        // does not touch keep their random values.
        Image again = original;
        record.WriteTo(again);
        // Text fields may be normalised (cut at the first zero), so compare the second round.
        Record second = Record::Read(again);
        Image third = again;
        second.WriteTo(third);
        // Images are compared, not records: random bytes can form a NaN in a floating-point field,
        // and a NaN is unequal to itself even when its bytes were kept.
        EXPECT_EQ(third, again);
    }
    // One byte under kSize is the closest length that must be refused, by reading and by writing
    // alike.
    Image shortImage(Record::kSize - 1, 0);
    EXPECT_THROW((void)Record::Read(shortImage), std::out_of_range);
    EXPECT_THROW(Record{}.WriteTo(shortImage), std::out_of_range);
}

}  // namespace

// The labels are the record numbers and appear in the trace of a failure. A type added here needs
// kSize, a static Read, WriteTo and a default constructor, since the template uses all four.
TEST(GeodeticItemRecords, EveryRecordRoundTripsByteForByte)
{
    ExpectByteExact<DatumRecord>("13");
    ExpectByteExact<DatumKeyRecord>("71");
    ExpectByteExact<UnitConventionRecord>("153");
    ExpectByteExact<HeightSettings>("228");
    ExpectByteExact<ProjectionHeader>("16");
    ExpectByteExact<TransverseMercatorParams>("17");
    ExpectByteExact<MercatorParams>("18");
    ExpectByteExact<ConicParams>("19");
    ExpectByteExact<ObliqueMercatorParams>("20");
    ExpectByteExact<TangentPlaneParams>("21");
    ExpectByteExact<StereographicParams>("22");
    ExpectByteExact<EquirectangularParams>("237");
    ExpectByteExact<LocalGridHeader>("236");
    ExpectByteExact<DatumShiftRecord>("206");
    ExpectByteExact<RotationPointRecord>("188");
    ExpectByteExact<ShiftEpochRecord>("247");
}

// Offsets are checked on the raw bytes because Read and WriteTo could agree on a wrong position
// and still pass the round trip.
TEST(GeodeticItemRecords, FieldsLieAtTheirOffsets)
{
    DatumRecord d;
    d.id = 2;
    d.name = "ETRS89";
    d.ellipsoidName = "GRS 1980";
    d.shiftId = 7;
    d.shiftMethod = -1;
    d.semiMajorAxis = 6378137.0;
    d.metresPerUnit = 0.3048;
    d.inverseFlattening = 298.257222101;
    const Image di = d.ToImage();
    ASSERT_EQ(di.size(), 72u);
    EXPECT_EQ(le::I32(di, 0), 2);
    EXPECT_EQ(le::RawText(di, 4, 19), "ETRS89");
    EXPECT_EQ(le::RawText(di, 23, 20), "GRS 1980");
    EXPECT_EQ(le::I16(di, 44), 7);
    EXPECT_EQ(le::I16(di, 46), -1);
    EXPECT_EQ(le::F64(di, 48), 6378137.0);
    EXPECT_EQ(le::F64(di, 56), 0.3048);
    EXPECT_EQ(le::F64(di, 64), 298.257222101);

    TransverseMercatorParams tm;
    tm.zone = 32;
    tm.latitude = DmsOf(0.0, true);
    tm.longitude = DmsOf(9.0, false);
    tm.falseNorthing = 1.0;
    tm.falseEasting = 500000.0;
    tm.scale = 0.9996;
    Image ti(TransverseMercatorParams::kSize, 0);
    tm.WriteTo(ti);
    EXPECT_EQ(le::I32(ti, 0), 32);
    EXPECT_EQ(le::I32(ti, 20), 9);
    EXPECT_EQ(static_cast<char>(le::U8(ti, 32)), 'E');
    EXPECT_EQ(le::F64(ti, 40), 1.0);
    EXPECT_EQ(le::F64(ti, 48), 500000.0);
    EXPECT_EQ(le::F64(ti, 56), 0.9996);

    ObliqueMercatorParams om;
    om.azimuth = 45.0;
    om.skewAngle = -3.0;
    om.scale = 0.99;
    Image oi(ObliqueMercatorParams::kSize, 0);
    om.WriteTo(oi);
    EXPECT_EQ(le::F64(oi, 64), 45.0);
    EXPECT_EQ(le::F64(oi, 72), -3.0);
    EXPECT_EQ(le::F64(oi, 96), 0.99);

    HeightSettings h;
    // The record holds two reference blocks of 576 bytes, output at 16 and input at 592, so the
    // next field lies at 592 + 576 = 1168. Within a block the same inner offsets apply to both.
    h.predefinedId = 12;
    h.output.levelModel = 1900;
    h.output.levelFile = "/data/lat.bin";
    h.input.geoidModel = 900;
    h.input.offset = 1.5;
    h.dtmMode = 2;
    const Image hi = h.ToImage();
    EXPECT_EQ(le::I32(hi, 8), 12);
    EXPECT_EQ(le::I32(hi, 16 + 280), 1900);
    EXPECT_EQ(le::RawText(hi, 16 + 284, 261), "/data/lat.bin");
    EXPECT_EQ(le::I32(hi, 592 + 8), 900);
    EXPECT_EQ(le::F64(hi, 592 + 552), 1.5);
    EXPECT_EQ(le::I32(hi, 1168), 2);

    ShiftEpochRecord e;
    e.source = 2;
    e.target = 1;
    e.kind = 1;
    e.referenceEpoch = 2010.0;
    e.transformationEpoch = 2024.5;
    const Image ei = e.ToImage();
    EXPECT_EQ(le::F64(ei, 16), 2010.0);
    EXPECT_EQ(le::F64(ei, 24), 2024.5);
}

TEST(GeodeticItemRecords, NamesAreCutToTheirFields)
{
    DatumRecord d;
    // Both texts are longer than their fields of 19 and 20 bytes. The last byte is kept for the
    // terminating zero, which leaves 18 and 19 characters.
    d.name = std::string(25, 'D');
    d.ellipsoidName = std::string(25, 'E');
    const DatumRecord dr = DatumRecord::Read(d.ToImage());
    EXPECT_EQ(dr.name.size(), 18u);
    EXPECT_EQ(dr.ellipsoidName.size(), 19u);

    UnitConventionRecord u{std::string(40, 'u'), 0.0};
    const UnitConventionRecord ur = UnitConventionRecord::Read(u.ToImage());
    EXPECT_EQ(ur.name.size(), 35u);
    EXPECT_EQ(ur.metresPerUnit, 1.0);  // a factor of 0 is stored as 1

    ProjectionHeader p;
    p.name = std::string(70, 'p');
    EXPECT_EQ(ProjectionHeader::Read(p.ToImage()).name.size(), 59u);

    LocalGridHeader g;
    g.name = std::string(70, 'g');
    Image gi(LocalGridHeader::kSize, 0);
    g.WriteTo(gi);
    EXPECT_EQ(LocalGridHeader::Read(gi).name.size(), 59u);

    HeightSettings h;
    h.input.geoidFile = std::string(300, 'f');
    EXPECT_EQ(HeightSettings::Read(h.ToImage()).input.geoidFile.size(), 260u);

    const DatumKeyRecord k = DatumKeyRecord::ForNewDatum(3, "Amersfoort 1888");
    EXPECT_EQ(k.key, 6);
    EXPECT_EQ(k.shortName, "Amersfoo");
    EXPECT_EQ(k.datumId, 3);
}

TEST(GeodeticItemRecords, HeightReferencesCompareByModelsFilesAndOffset)
{
    HeightReferenceRecord a;
    a.geoidModel = 900;
    a.geoidFile = "g.bin";
    a.offset = 2.0;
    HeightReferenceRecord b = a;
    b.datum = 3;  // not part of the comparison
    b.accuracy = 0.1;
    EXPECT_TRUE(a.SameModels(b));
    b.levelModel = 1001;
    EXPECT_FALSE(a.SameModels(b));
    // Starting again from a before each change means that the one field altered next is alone
    // responsible for the inequality.
    b = a;
    b.offset = 2.5;
    EXPECT_FALSE(a.SameModels(b));
    b = a;
    b.geoidFile = "h.bin";
    EXPECT_FALSE(a.SameModels(b));
}

TEST(GeodeticItemRecords, ClearingAShiftKeepsItsDatums)
{
    DatumShiftRecord s;
    s.source = 3;
    s.target = 1;
    s.translation = {1, 2, 3};
    s.scalePpm = 4;
    Image si = s.ToImage();
    ClearShiftBlock(si);
    const DatumShiftRecord c = DatumShiftRecord::Read(si);
    EXPECT_EQ(c.source, 3);
    EXPECT_EQ(c.target, 1);
    EXPECT_EQ(c.translation[0], 0.0);
    EXPECT_EQ(c.scalePpm, 0.0);
    // Random bytes make sure that there is something to clear: the two datum numbers fill the
    // first 8 bytes, and the other 32 of this 40-byte record must become zero.
    Image ei = RandomImage(ShiftEpochRecord::kSize, 5);
    SetShiftDatums(ei, 2, 1);
    ClearShiftBlock(ei);
    EXPECT_EQ(ShiftSource(ei), 2);
    EXPECT_EQ(ShiftTarget(ei), 1);
    EXPECT_EQ(Image(ei.begin() + 8, ei.end()), Image(32, 0));
}

TEST(GeodeticItemRecords, ParameterBlocksOfTheProjectionTypes)
{
    const struct {
        std::int32_t type, block;
        std::size_t size;
    } rows[] = {{1, 17, 64}, {23, 17, 64}, {7, 18, 56}, {11, 18, 56}, {17, 18, 56}, {5, 19, 88}, {8, 19, 88},
                {22, 19, 88}, {9, 20, 104}, {13, 20, 104}, {12, 21, 72}, {10, 22, 72}, {18, 22, 72},
                {15, 237, 104}, {16, 237, 104}, {0, 0, 0}, {24, 0, 0}, {1000, 0, 0}};
    // Several types share one block, such as 1 and 23 with block 17. Types without parameters give
    // block 0, whose size is 0, so the second check holds for them too.
    for (const auto& r : rows) {
        EXPECT_EQ(ParameterBlockOfType(r.type), r.block) << r.type;
        EXPECT_EQ(ParameterBlockSize(r.block), r.size) << r.type;
    }
    // The result is a pointer that is null for a record number without a layout, hence the
    // assertion before it is used.
    const DatumReferenceLayout* l = DatumReferenceLayoutOf(258);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->keyAt, 8u);
    EXPECT_EQ(l->indexOffsets, (std::vector<std::size_t>{32, 36, 308}));
    EXPECT_EQ(DatumReferenceLayoutOf(205)->indexOffsets, (std::vector<std::size_t>{16, 20, 292}));
    EXPECT_EQ(DatumReferenceLayoutOf(204)->indexOffsets, (std::vector<std::size_t>{32, 36, 308}));
    EXPECT_EQ(DatumReferenceLayoutOf(999), nullptr);
}

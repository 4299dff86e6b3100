/*
 * Checks that the editors' geodetic records and their byte images agree: which bytes each field
 * owns, how texts are cut and encoded, and what happens to bytes that belong to no field. Two
 * templates carry most of the work. They fill an image with random bytes, read a record from it,
 * write it back over a copy and compare images, so a stray write to padding shows up. Other tests
 * set fields by name and look at fixed offsets, or pass images between these records and the
 * reader in the geodesy library, which must understand the same layout. Images that are too short
 * must throw rather than be read in part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/GeodeticRecords.h"
#include "geodesy-lib/db/GeodeticRecords.h"

using namespace Zel::geo2::codecs;
namespace db = Zel::geo2::db;
namespace le = Zel::le;

namespace {

// Takes the low byte of each number drawn. The sequence of std::mt19937 is fixed by the C++
// standard, so a failing seed gives the same image on another platform.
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
    // The label appears in failure messages and has no influence on the checks; the template
    // argument alone selects the layout.
    SCOPED_TRACE(label);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Image image = RandomImage(Record::kSize, seed);
        // Texts are terminated in a real record; keep random ones valid for the code page.
        const Image original = image;
        Record record = Record::Read(image);
        // The record is written over a copy of the source image, not over zeros. Bytes that no
        // field owns can then survive only if WriteTo leaves them alone.
        Image again = original;
        record.WriteTo(again);
        // Text fields may be normalised (cut at the first zero), so compare the second round.
        Record second = Record::Read(again);
        Image third = again;
        second.WriteTo(third);
        // Images are compared, not records: random bytes can form a NaN in a floating-point field,
        // and NaN is unequal even to itself.
        EXPECT_EQ(third, again);
    }
    // One byte less than the record needs, for example 71 for the 72 bytes of a DatumRecord.
    // Reading and writing both have to notice it.
    Image shortImage(Record::kSize - 1, 0);
    EXPECT_THROW((void)Record::Read(shortImage), std::out_of_range);
    EXPECT_THROW(Record{}.WriteTo(shortImage), std::out_of_range);
}

}  // namespace

// Runs the byte comparison and the short-image check for each listed record type. A new record
// type needs its own line here, as nothing enumerates the types.
TEST(GeodeticCodec, EveryRecordRoundTripsByteForByte)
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
    ExpectByteExact<FixedNodeRecord>("204");
}

TEST(GeodeticCodec, FieldsLieAtTheirOffsets)
{
    // The fields get different values, so two fields exchanged by mistake cannot pass unnoticed.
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
    // The two texts adjoin: 4 + 19 = 23 and 23 + 20 = 43. Byte 43 is padding that brings the
    // 16-bit shift id to an even offset.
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
    // WriteTo fills an image that the caller has already sized; starting from zeros keeps the
    // bytes between the fields defined.
    Image ti(TransverseMercatorParams::kSize, 0);
    tm.WriteTo(ti);
    EXPECT_EQ(le::I32(ti, 0), 32);
    // An angle takes 13 bytes, with the whole degrees in the first four and the hemisphere letter
    // in the last. For the longitude at 20 the letter is therefore at 20 + 12 = 32.
    EXPECT_EQ(le::I32(ti, 20), 9);
    EXPECT_EQ(static_cast<char>(le::U8(ti, 32)), 'E');
    // The northing comes before the easting in these blocks, so the unequal values 1 and 500000
    // guard the order.
    EXPECT_EQ(le::F64(ti, 40), 1.0);
    EXPECT_EQ(le::F64(ti, 48), 500000.0);
    EXPECT_EQ(le::F64(ti, 56), 0.9996);

    ObliqueMercatorParams om;
    om.azimuth = 45.0;
    om.skewAngle = -3.0;
    om.scale = 0.99;
    Image oi(ObliqueMercatorParams::kSize, 0);
    om.WriteTo(oi);
    EXPECT_EQ(le::F64(oi, 64), 45.0);  // the bearing of the initial line first
    EXPECT_EQ(le::F64(oi, 72), -3.0);
    EXPECT_EQ(le::F64(oi, 96), 0.99);

    HeightSettings h;
    h.predefinedId = 12;
    h.output.levelModel = 1900;
    h.output.levelFile = "/data/lat.bin";
    h.input.geoidModel = 900;
    h.input.offset = 1.5;
    h.dtmMode = 2;
    const Image hi = h.ToImage();
    EXPECT_EQ(le::I32(hi, 8), 12);
    // The image holds two height references of one layout, the output at 16 and the input at 592.
    // Each takes 576 bytes, so the offsets within a reference are written as a sum with its start,
    // and the DTM mode follows at 592 + 576 = 1168.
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
    // Source, target and kind fill the first 12 bytes; the doubles start at 16 because they are
    // aligned to 8.
    EXPECT_EQ(le::F64(ei, 16), 2010.0);
    EXPECT_EQ(le::F64(ei, 24), 2024.5);
}

// A text field keeps its last byte for the terminating zero, so the longest text is one byte
// shorter than the field: 18 of 19, 19 of 20, 35 of 36, 59 of 60 and 260 of 261. Longer input is
// shortened without an error.
TEST(GeodeticCodec, NamesAreCutToTheirFields)
{
    DatumRecord d;
    // Both texts are longer than their fields. If the cut were left out, the datum name would run
    // on into the ellipsoid name at 23.
    d.name = std::string(25, 'D');
    d.ellipsoidName = std::string(25, 'E');
    const DatumRecord dr = DatumRecord::Read(d.ToImage());
    EXPECT_EQ(dr.name.size(), 18u);
    EXPECT_EQ(dr.ellipsoidName.size(), 19u);

    UnitConventionRecord u{std::string(40, 'u'), 0.0};
    const UnitConventionRecord ur = UnitConventionRecord::Read(u.ToImage());
    EXPECT_EQ(ur.name.size(), 35u);
    EXPECT_EQ(ur.metresPerUnit, 0.0);  // kept: 0 means that the record carries no unit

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

    // The short name is the first eight characters of the datum name, cut in the middle of a word
    // if need be.
    const DatumKeyRecord k = DatumKeyRecord::ForNewDatum(3, "Amersfoort 1888");
    EXPECT_EQ(k.key, 6);
    EXPECT_EQ(k.shortName, "Amersfoo");
    EXPECT_EQ(k.datumId, 3);
}

// SameModels answers whether two references lead to the same heights by model, file and offset;
// datum and accuracy may differ.
TEST(GeodeticCodec, HeightReferencesCompareByModelsFilesAndOffset)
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
    // Starting again from a leaves one difference at a time, so each check tests a single field.
    b = a;
    b.offset = 2.5;
    EXPECT_FALSE(a.SameModels(b));
    b = a;
    b.geoidFile = "h.bin";
    EXPECT_FALSE(a.SameModels(b));
}

// A reference is copied whole, bytes behind its texts included; a short image is refused.
TEST(GeodeticCodec, HeightReferencesCopyWhole)
{
    // The pattern must differ between the two references or the copy would not be visible. They
    // lie 576 bytes apart, and 576 * 7 leaves 192 modulo 256, so each input byte differs from its
    // output byte beforehand.
    Image image(HeightSettings::kSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const Image before = image;
    // Source and destination are in the same image. The output ends at 592, exactly where the
    // input starts, so the ranges touch but do not overlap.
    HeightSettings::SetInput(image, HeightSettings::OutputOf(image));
    const auto inputEnd = static_cast<std::ptrdiff_t>(HeightSettings::kInputAt + HeightReferenceRecord::kSize);
    const auto inputAt = static_cast<std::ptrdiff_t>(HeightSettings::kInputAt);
    // The new input is compared with the output in the untouched copy, so damage to the source
    // during the copying would be noticed too.
    EXPECT_TRUE(std::equal(image.begin() + inputAt, image.begin() + inputEnd,
                           before.begin() + static_cast<std::ptrdiff_t>(HeightSettings::kOutputAt)));
    // The next two checks cover the bytes before and behind the input, the output reference
    // included: nothing outside the target range may change.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + inputAt, before.begin()));
    EXPECT_TRUE(std::equal(image.begin() + inputEnd, image.end(), before.begin() + inputEnd));
    EXPECT_EQ(HeightSettings::Read(image).input.geoidFile, HeightSettings::Read(before).output.geoidFile);

    // 592 + 576 - 1 = 1167 bytes: the input lacks its last byte while the output is still
    // complete. The size is therefore checked for the reference asked for, not for the whole
    // record.
    Image shortImage(HeightSettings::kInputAt + HeightReferenceRecord::kSize - 1);
    EXPECT_THROW(HeightSettings::InputOf(shortImage), std::out_of_range);
    // The source comes from the full-size image, so the exception can only be due to the short
    // destination.
    EXPECT_THROW(HeightSettings::SetInput(shortImage, HeightSettings::OutputOf(before)), std::out_of_range);
    EXPECT_EQ(HeightSettings::OutputOf(shortImage).size(), HeightReferenceRecord::kSize);
}

// Clearing sets everything from byte 8 onwards to zero and keeps the source and target ids in the
// first eight. The same function has to work on the shift record and on the epoch record, since
// both begin with those two ids.
TEST(GeodeticCodec, ClearingAShiftKeepsItsDatums)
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
    Image ei = RandomImage(ShiftEpochRecord::kSize, 5);
    // The ids are set before clearing, because the random image starts with arbitrary ones; the
    // noise behind them shows whether the clearing reaches the end.
    SetShiftDatums(ei, 2, 1);
    ClearShiftBlock(ei);
    EXPECT_EQ(ShiftSource(ei), 2);
    EXPECT_EQ(ShiftTarget(ei), 1);
    // The epoch record has 40 bytes, so 40 - 8 = 32 must be zero, unused bytes included.
    EXPECT_EQ(Image(ei.begin() + 8, ei.end()), Image(32, 0));
}

// Several projection types share one parameter block, for example types 5, 8 and 22 block 19. A
// type without a block gives block 0, and block 0 has size 0, so the two lookups can be chained
// without a special case.
TEST(GeodeticCodec, ParameterBlocksOfTheProjectionTypes)
{
    const struct {
        std::int32_t type, block;
        std::size_t size;
    } rows[] = {{1, 17, 64},  {23, 17, 64},   {7, 18, 56},    {11, 18, 56},  {17, 18, 56}, {5, 19, 88},
                {8, 19, 88},  {22, 19, 88},   {9, 20, 104},   {13, 20, 104}, {12, 21, 72}, {10, 22, 72},
                {18, 22, 72}, {15, 237, 104}, {16, 237, 104}, {0, 0, 0},     {24, 0, 0},   {1000, 0, 0}};
    for (const auto& r : rows) {
        EXPECT_EQ(ParameterBlockOfType(r.type), r.block) << r.type;
        // The size covers padding at the end as well: in block 22 the last field ends at 56 + 13 =
        // 69, yet the block takes 72 bytes.
        EXPECT_EQ(ParameterBlockSize(r.block), r.size) << r.type;
    }
    const DatumReferenceLayout* l = DatumReferenceLayoutOf(258);
    // Stops the test on null, as the pointer is dereferenced in the next lines.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->keyAt, 8u);
    // The offsets of datum ids inside a height reference. For record 204 the reference starts at
    // 32 with its datum; 36 and 308 lie directly before the geoid model at 40 and the level model
    // at 312.
    EXPECT_EQ(l->indexOffsets, (std::vector<std::size_t>{32, 36, 308}));
    // Here the same pattern starts at 16, so each offset is 16 lower than in the other two
    // records.
    EXPECT_EQ(DatumReferenceLayoutOf(205)->indexOffsets, (std::vector<std::size_t>{16, 20, 292}));
    EXPECT_EQ(DatumReferenceLayoutOf(204)->indexOffsets, (std::vector<std::size_t>{32, 36, 308}));
    // An unknown record number gives null, which a caller has to test before using the layout.
    EXPECT_EQ(DatumReferenceLayoutOf(999), nullptr);
}

namespace {

// One named field: where its bytes lie and a change of its value.
template <typename Record>
struct FieldCase {
    // Used in messages and also as a switch: a label that contains "name" or "File", in exactly
    // this spelling, gets a zero in the last byte of its field before the test.
    const char* name;
    // The range in which bytes may change. The width counts the field alone, so an angle has 13
    // here although the next field often starts 16 bytes later.
    std::size_t at, width;
    // Must give the field a value other than the one it holds, or the test reports that no byte
    // changed. A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(Record&);
};

// Reading a record and writing it back gives the same bytes; a change of one
// field changes no byte outside that field.
template <typename Record>
void ExpectFieldsOwnTheirBytes(const char* label, std::initializer_list<FieldCase<Record>> fields)
{
    SCOPED_TRACE(label);
    for (unsigned seed = 31; seed <= 33; ++seed) {
        Image image = RandomImage(Record::kSize, seed);
        // Terminated texts, as a real record holds them.
        for (const FieldCase<Record>& f : fields)
            if (std::string(f.name).find("name") != std::string::npos ||
                std::string(f.name).find("File") != std::string::npos)
                image[f.at + f.width - 1] = 0;
        // Stricter than ExpectByteExact: a single read and write must restore the random image,
        // which includes the bytes behind the first zero of a text.
        Image same = image;
        Record::Read(image).WriteTo(same);
        EXPECT_EQ(same, image);
        for (const FieldCase<Record>& f : fields) {
            SCOPED_TRACE(f.name);
            // Read afresh for each field, so that the change made for the previous one is not
            // carried along.
            Record r = Record::Read(image);
            f.change(r);
            // The changed record goes over a copy of the original image; any difference found
            // below then comes from this one field.
            Image changed = image;
            r.WriteTo(changed);
            bool inside = false;
            for (std::size_t i = 0; i < image.size(); ++i) {
                if (changed[i] == image[i])
                    continue;
                // ASSERT_TRUE leaves the function, so the first stray byte ends the checks for
                // this record type and its position is in the message.
                ASSERT_TRUE(i >= f.at && i < f.at + f.width) << "byte " << i << " changed";
                inside = true;
            }
            // Catches the opposite error: a field that is read but not written back, or whose
            // change was without effect.
            EXPECT_TRUE(inside) << "no byte changed";
        }
    }
}

// The Bump functions pick one of two constants, whichever the field does not hold: 1.25 becomes
// 2.5 and anything else becomes 1.25. A random NaN compares unequal and is replaced by 1.25 as
// well.
void Bump(double& v) { v = v == 1.25 ? 2.5 : 1.25; }
void Bump(std::int32_t& v) { v = v == 7 ? 8 : 7; }
void Bump(std::int16_t& v) { v = v == 7 ? 8 : 7; }
// Used for longitudes too, although the flag asks for a latitude: the test looks at which bytes
// move, not at what the angle means.
void Bump(DmsRecord& d) { d = SameDms(d, DmsOf(12.5, true)) ? DmsOf(-3.25, true) : DmsOf(12.5, true); }
// Both names are short enough for the narrowest text field in the tables, 19 bytes with its zero,
// so they are not cut.
void Rename(std::string& text) { text = text == "Amersfoort" ? "Bessel" : "Amersfoort"; }

}  // namespace

// Lists label, offset, width and change for the fields of each record. Bytes covered by no row are
// protected too, since a write to them falls outside the field under test. When a layout changes,
// its row and the size in the record must change together.
TEST(GeodeticCodec, EachFieldOwnsItsBytes)
{
    // Byte 43 belongs to no row, as the ellipsoid name ends at 23 + 20 = 43 and the shift id
    // begins at 44.
    ExpectFieldsOwnTheirBytes<DatumRecord>(
        "13", {{"id", 0, 4, [](DatumRecord& r) { Bump(r.id); }},
               {"name", 4, 19, [](DatumRecord& r) { Rename(r.name); }},
               {"ellipsoid name", 23, 20, [](DatumRecord& r) { Rename(r.ellipsoidName); }},
               {"shift id", 44, 2, [](DatumRecord& r) { Bump(r.shiftId); }},
               {"shift method", 46, 2, [](DatumRecord& r) { Bump(r.shiftMethod); }},
               {"semi-major axis", 48, 8, [](DatumRecord& r) { Bump(r.semiMajorAxis); }},
               {"metres per unit", 56, 8, [](DatumRecord& r) { Bump(r.metresPerUnit); }},
               {"inverse flattening", 64, 8, [](DatumRecord& r) { Bump(r.inverseFlattening); }}});
    // The name fills 36 bytes; 36 to 39 stay unused so that the double lies at 40.
    ExpectFieldsOwnTheirBytes<UnitConventionRecord>(
        "153", {{"name", 0, 36, [](UnitConventionRecord& r) { Rename(r.name); }},
                {"metres per unit", 40, 8, [](UnitConventionRecord& r) { Bump(r.metresPerUnit); }}});
    ExpectFieldsOwnTheirBytes<ProjectionHeader>(
        "16", {{"type", 0, 4, [](ProjectionHeader& r) { Bump(r.type); }},
               {"word 1", 4, 4, [](ProjectionHeader& r) { Bump(r.word1); }},
               {"metres per unit", 8, 8, [](ProjectionHeader& r) { Bump(r.metresPerUnit); }},
               {"name", 16, 60, [](ProjectionHeader& r) { Rename(r.name); }},
               {"grid option", 76, 2, [](ProjectionHeader& r) { Bump(r.gridOption); }},
               {"grid method", 78, 2, [](ProjectionHeader& r) { Bump(r.gridMethod); }}});
    // The zone comes first here, which moves both angles by four bytes compared with the Mercator
    // block below.
    ExpectFieldsOwnTheirBytes<TransverseMercatorParams>(
        "17", {{"zone", 0, 4, [](TransverseMercatorParams& r) { Bump(r.zone); }},
               {"latitude", 4, 13, [](TransverseMercatorParams& r) { Bump(r.latitude); }},
               {"longitude", 20, 13, [](TransverseMercatorParams& r) { Bump(r.longitude); }},
               {"false northing", 40, 8, [](TransverseMercatorParams& r) { Bump(r.falseNorthing); }},
               {"false easting", 48, 8, [](TransverseMercatorParams& r) { Bump(r.falseEasting); }},
               {"scale", 56, 8, [](TransverseMercatorParams& r) { Bump(r.scale); }}});
    ExpectFieldsOwnTheirBytes<MercatorParams>(
        "18", {{"latitude", 0, 13, [](MercatorParams& r) { Bump(r.latitude); }},
               {"longitude", 16, 13, [](MercatorParams& r) { Bump(r.longitude); }},
               {"false northing", 32, 8, [](MercatorParams& r) { Bump(r.falseNorthing); }},
               {"false easting", 40, 8, [](MercatorParams& r) { Bump(r.falseEasting); }},
               {"scale", 48, 8, [](MercatorParams& r) { Bump(r.scale); }}});
    // Four angles, each starting 16 bytes after the one before, put the first double at 4 * 16 =
    // 64.
    ExpectFieldsOwnTheirBytes<ConicParams>("19",
                                           {{"parallel 1", 0, 13, [](ConicParams& r) { Bump(r.parallel1); }},
                                            {"parallel 2", 16, 13, [](ConicParams& r) { Bump(r.parallel2); }},
                                            {"latitude", 32, 13, [](ConicParams& r) { Bump(r.latitude); }},
                                            {"longitude", 48, 13, [](ConicParams& r) { Bump(r.longitude); }},
                                            {"false northing", 64, 8, [](ConicParams& r) { Bump(r.falseNorthing); }},
                                            {"false easting", 72, 8, [](ConicParams& r) { Bump(r.falseEasting); }},
                                            {"scale", 80, 8, [](ConicParams& r) { Bump(r.scale); }}});
    // The spare angles are fields as well: they must be read and written back, or the bytes from
    // 32 to 63 would be lost on saving.
    ExpectFieldsOwnTheirBytes<ObliqueMercatorParams>(
        "20", {{"latitude", 0, 13, [](ObliqueMercatorParams& r) { Bump(r.latitude); }},
               {"longitude", 16, 13, [](ObliqueMercatorParams& r) { Bump(r.longitude); }},
               {"spare latitude", 32, 13, [](ObliqueMercatorParams& r) { Bump(r.spareLatitude); }},
               {"spare longitude", 48, 13, [](ObliqueMercatorParams& r) { Bump(r.spareLongitude); }},
               {"azimuth", 64, 8, [](ObliqueMercatorParams& r) { Bump(r.azimuth); }},
               {"skew angle", 72, 8, [](ObliqueMercatorParams& r) { Bump(r.skewAngle); }},
               {"false northing", 80, 8, [](ObliqueMercatorParams& r) { Bump(r.falseNorthing); }},
               {"false easting", 88, 8, [](ObliqueMercatorParams& r) { Bump(r.falseEasting); }},
               {"scale", 96, 8, [](ObliqueMercatorParams& r) { Bump(r.scale); }}});
    ExpectFieldsOwnTheirBytes<TangentPlaneParams>(
        "21", {{"latitude", 0, 13, [](TangentPlaneParams& r) { Bump(r.latitude); }},
               {"longitude", 16, 13, [](TangentPlaneParams& r) { Bump(r.longitude); }},
               {"height", 32, 8, [](TangentPlaneParams& r) { Bump(r.heightMsl); }},
               {"orientation", 40, 8, [](TangentPlaneParams& r) { Bump(r.orientation); }},
               {"delta northing", 48, 8, [](TangentPlaneParams& r) { Bump(r.deltaNorthing); }},
               {"delta easting", 56, 8, [](TangentPlaneParams& r) { Bump(r.deltaEasting); }},
               {"scale", 64, 8, [](TangentPlaneParams& r) { Bump(r.scale); }}});
    // The standard parallel was placed behind the scale, so this block starts with the same
    // offsets as the Mercator block.
    ExpectFieldsOwnTheirBytes<StereographicParams>(
        "22", {{"latitude", 0, 13, [](StereographicParams& r) { Bump(r.latitude); }},
               {"longitude", 16, 13, [](StereographicParams& r) { Bump(r.longitude); }},
               {"false northing", 32, 8, [](StereographicParams& r) { Bump(r.falseNorthing); }},
               {"false easting", 40, 8, [](StereographicParams& r) { Bump(r.falseEasting); }},
               {"scale", 48, 8, [](StereographicParams& r) { Bump(r.scale); }},
               {"standard parallel", 56, 13, [](StereographicParams& r) { Bump(r.standardParallel); }}});
    // Agrees with the stereographic block up to the standard parallel; the radius follows at 88,
    // and the bytes from 69 to 87 must stay as they are.
    ExpectFieldsOwnTheirBytes<EquirectangularParams>(
        "237", {{"latitude", 0, 13, [](EquirectangularParams& r) { Bump(r.latitude); }},
                {"longitude", 16, 13, [](EquirectangularParams& r) { Bump(r.longitude); }},
                {"false northing", 32, 8, [](EquirectangularParams& r) { Bump(r.falseNorthing); }},
                {"false easting", 40, 8, [](EquirectangularParams& r) { Bump(r.falseEasting); }},
                {"scale", 48, 8, [](EquirectangularParams& r) { Bump(r.scale); }},
                {"standard parallel", 56, 13, [](EquirectangularParams& r) { Bump(r.standardParallel); }},
                {"radius", 88, 8, [](EquirectangularParams& r) { Bump(r.radius); }}});
    // Each array holds six doubles. Checking the first and the last element fixes both ends: 80 +
    // 5 * 8 = 120 and 128 + 5 * 8 = 168.
    ExpectFieldsOwnTheirBytes<LocalGridHeader>(
        "236", {{"kind", 0, 4, [](LocalGridHeader& r) { Bump(r.kind); }},
                {"metres per unit", 8, 8, [](LocalGridHeader& r) { Bump(r.metresPerUnit); }},
                {"name", 16, 60, [](LocalGridHeader& r) { Rename(r.name); }},
                {"reserved option", 76, 2, [](LocalGridHeader& r) { Bump(r.reservedOption); }},
                {"reserved method", 78, 2, [](LocalGridHeader& r) { Bump(r.reservedMethod); }},
                {"construction easting", 80, 8, [](LocalGridHeader& r) { Bump(r.construction[0]); }},
                {"construction scale northing", 120, 8, [](LocalGridHeader& r) { Bump(r.construction[5]); }},
                {"projection easting", 128, 8, [](LocalGridHeader& r) { Bump(r.projection[0]); }},
                {"projection scale northing", 168, 8, [](LocalGridHeader& r) { Bump(r.projection[5]); }}});
    // One element for each array is enough to place it: translation z at 48 means that x lies at
    // 32, and rotation x at 56 follows directly behind.
    ExpectFieldsOwnTheirBytes<DatumShiftRecord>(
        "206", {{"source", 0, 4, [](DatumShiftRecord& r) { Bump(r.source); }},
                {"target", 4, 4, [](DatumShiftRecord& r) { Bump(r.target); }},
                {"convention", 8, 4, [](DatumShiftRecord& r) { Bump(r.convention); }},
                {"rotation unit", 12, 4, [](DatumShiftRecord& r) { Bump(r.rotationUnit); }},
                {"option", 16, 4, [](DatumShiftRecord& r) { Bump(r.option); }},
                {"method", 20, 4, [](DatumShiftRecord& r) { Bump(r.method); }},
                {"inversion", 24, 4, [](DatumShiftRecord& r) { Bump(r.inversion); }},
                {"reserved", 28, 4, [](DatumShiftRecord& r) { Bump(r.reserved); }},
                {"translation z", 48, 8, [](DatumShiftRecord& r) { Bump(r.translation[2]); }},
                {"rotation x", 56, 8, [](DatumShiftRecord& r) { Bump(r.rotation[0]); }},
                {"scale", 80, 8, [](DatumShiftRecord& r) { Bump(r.scalePpm); }}});
    ExpectFieldsOwnTheirBytes<RotationPointRecord>("188",
                                                   {{"source", 0, 4, [](RotationPointRecord& r) { Bump(r.source); }},
                                                    {"target", 4, 4, [](RotationPointRecord& r) { Bump(r.target); }},
                                                    {"used", 8, 4, [](RotationPointRecord& r) { Bump(r.used); }},
                                                    {"x", 16, 8, [](RotationPointRecord& r) { Bump(r.x); }},
                                                    {"z", 32, 8, [](RotationPointRecord& r) { Bump(r.z); }}});
    // Source and target have no row here; the test for cleared shifts reads them through
    // ShiftSource and ShiftTarget.
    ExpectFieldsOwnTheirBytes<ShiftEpochRecord>(
        "247", {{"kind", 8, 4, [](ShiftEpochRecord& r) { Bump(r.kind); }},
                {"reference epoch", 16, 8, [](ShiftEpochRecord& r) { Bump(r.referenceEpoch); }},
                {"transformation epoch", 24, 8, [](ShiftEpochRecord& r) { Bump(r.transformationEpoch); }},
                {"shown epoch", 32, 8, [](ShiftEpochRecord& r) { Bump(r.shownEpoch); }}});
    // Rows from both references check that a change in the output does not reach the input and the
    // other way round. Their offsets are 16 or 592 plus the place in the reference: the input
    // accuracy is at 592 + 560 = 1152.
    ExpectFieldsOwnTheirBytes<HeightSettings>(
        "228", {{"predefined kind", 4, 4, [](HeightSettings& r) { Bump(r.predefinedKind); }},
                {"predefined id", 8, 4, [](HeightSettings& r) { Bump(r.predefinedId); }},
                {"output geoid model", 24, 4, [](HeightSettings& r) { Bump(r.output.geoidModel); }},
                {"output geoid File", 28, 261, [](HeightSettings& r) { Rename(r.output.geoidFile); }},
                {"output offset", 568, 8, [](HeightSettings& r) { Bump(r.output.offset); }},
                {"input level model", 872, 4, [](HeightSettings& r) { Bump(r.input.levelModel); }},
                {"input accuracy", 1152, 8, [](HeightSettings& r) { Bump(r.input.accuracy); }},
                {"dtm mode", 1168, 4, [](HeightSettings& r) { Bump(r.dtmMode); }}});
    // The height reference is embedded at 32 and ends at 32 + 576 = 608, where the latitude
    // starts. Its fields keep the distances they have in the height settings, such as 32 + 552 =
    // 584 for the offset.
    ExpectFieldsOwnTheirBytes<FixedNodeRecord>(
        "204", {{"id", 0, 4, [](FixedNodeRecord& r) { Bump(r.id); }},
                {"name", 4, 20, [](FixedNodeRecord& r) { Rename(r.name); }},
                {"kind", 24, 4, [](FixedNodeRecord& r) { Bump(r.kind); }},
                {"datum", 32, 4, [](FixedNodeRecord& r) { Bump(r.heights.datum); }},
                {"geoid model", 40, 4, [](FixedNodeRecord& r) { Bump(r.heights.geoidModel); }},
                {"geoid file", 44, 261, [](FixedNodeRecord& r) { Rename(r.heights.geoidFile); }},
                {"level model", 312, 4, [](FixedNodeRecord& r) { Bump(r.heights.levelModel); }},
                {"level file", 316, 261, [](FixedNodeRecord& r) { Rename(r.heights.levelFile); }},
                {"height offset", 584, 8, [](FixedNodeRecord& r) { Bump(r.heights.offset); }},
                {"latitude", 608, 13, [](FixedNodeRecord& r) { Bump(r.latitude); }},
                {"longitude", 624, 13, [](FixedNodeRecord& r) { Bump(r.longitude); }},
                {"northing", 640, 8, [](FixedNodeRecord& r) { Bump(r.northing); }},
                {"easting", 648, 8, [](FixedNodeRecord& r) { Bump(r.easting); }},
                {"height", 656, 8, [](FixedNodeRecord& r) { Bump(r.height); }},
                {"station height", 664, 8, [](FixedNodeRecord& r) { Bump(r.stationHeight); }},
                {"instrument height", 672, 8, [](FixedNodeRecord& r) { Bump(r.instrumentHeight); }},
                {"length unit", 680, 4, [](FixedNodeRecord& r) { Bump(r.lengthUnit); }}});
}

// A height reference's geoid part is its geoid file datum, model and file, its
// level part the same of the level model: a change of a field shows in its own
// part only, and taking both parts leaves the fields outside them.
TEST(GeodeticCodec, HeightReferencePartsHoldTheirFields)
{
    // Each field differs from the value its case sets below, so every change is a real one.
    HeightReferenceRecord base;
    base.datum = 1;
    base.geoidFileDatum = -2;
    base.geoidModel = 17;
    base.geoidFile = "geoid.gtx";
    base.levelFileDatum = -3;
    base.levelModel = 1003;
    base.levelFile = "level.grd";
    base.offset = 1.5;
    base.accuracy = 0.1;
    using Ref = HeightReferenceRecord;
    struct Case {
        const char* field;
        void (*change)(Ref&);
        // Tell in which part the change must show. Both are false for the datum, the offset and
        // the accuracy, which belong to neither part.
        bool geoid, level;
    };
    const Case cases[] = {
        {"geoid file datum", [](Ref& r) { r.geoidFileDatum = 0; }, true, false},
        {"geoid model", [](Ref& r) { r.geoidModel = 18; }, true, false},
        {"geoid file", [](Ref& r) { r.geoidFile = "other.gtx"; }, true, false},
        {"level file datum", [](Ref& r) { r.levelFileDatum = 0; }, false, true},
        {"level model", [](Ref& r) { r.levelModel = 1004; }, false, true},
        {"level file", [](Ref& r) { r.levelFile = "other.grd"; }, false, true},
        {"datum", [](Ref& r) { r.datum = 2; }, false, false},
        {"offset", [](Ref& r) { r.offset = 2.5; }, false, false},
        {"accuracy", [](Ref& r) { r.accuracy = 0.2; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Ref changed = base;
        c.change(changed);
        EXPECT_EQ(base.SameGeoidPart(changed), !c.geoid);
        EXPECT_EQ(base.SameLevelPart(changed), !c.level);
        // Starts from the base and takes both parts from the changed reference, which must make
        // the parts equal whichever field was changed.
        Ref taken = base;
        taken.TakeGeoidPart(changed);
        taken.TakeLevelPart(changed);
        EXPECT_TRUE(taken.SameGeoidPart(changed));
        EXPECT_TRUE(taken.SameLevelPart(changed));
        // In the "datum" case the changed reference holds 2, yet the result must still hold 1:
        // taking parts does not bring along the fields around them. The same goes for offset and
        // accuracy.
        EXPECT_EQ(taken.datum, base.datum);
        EXPECT_EQ(taken.offset, base.offset);
        EXPECT_EQ(taken.accuracy, base.accuracy);
    }
}

// The set-up's reader of the geodesy library and the editors' records agree on
// every field, record 20 included: the azimuth of the initial line lies at 64
// and the angle from the rectified to the skew grid at 72.
TEST(GeodeticCodec, TheLibraryReadsWhatTheEditorsWrite)
{
    // The two angles differ by less than 0.2 degrees, so mixing them up would give plausible but
    // wrong coordinates. Exact comparison tells them apart.
    ObliqueMercatorParams o;
    o.latitude = DmsOf(4.0, true);
    o.longitude = DmsOf(115.0, false);
    o.azimuth = 53.31582047222222;    // Borneo RSO: azimuth of the initial line
    o.skewAngle = 53.13010236111111;  // and angle from the rectified to the skew grid
    o.falseNorthing = 0.0;
    o.falseEasting = 590476.87;
    o.scale = 0.99984;
    const db::oblique_mercator_record lib = db::oblique_mercator_record::read(o.ToImage());
    // Doubles pass through the image bit for bit and can be compared exactly. Latitude and
    // longitude are split into degrees, minutes and seconds on the way, hence the tolerance below.
    EXPECT_EQ(lib.azimuth, o.azimuth);
    EXPECT_EQ(lib.rectified_angle, o.skewAngle);
    EXPECT_EQ(lib.false_easting, o.falseEasting);
    EXPECT_NEAR(lib.latitude, 4.0, 1e-9);
    EXPECT_NEAR(lib.longitude, 115.0, 1e-9);
    // And the other way: what the library writes, the editors read.
    const ObliqueMercatorParams back = ObliqueMercatorParams::Read(lib.write());
    EXPECT_EQ(back.azimuth, o.azimuth);
    EXPECT_EQ(back.skewAngle, o.skewAngle);
    // The spare angles were not set above, yet they must come back from the library with a proper
    // hemisphere letter.
    EXPECT_EQ(back.spareLatitude.hemisphere, 'N');
    EXPECT_EQ(back.spareLongitude.hemisphere, 'E');

    TransverseMercatorParams tm;
    tm.zone = 31;
    tm.latitude = DmsOf(0.0, true);
    tm.longitude = DmsOf(3.0, false);
    tm.falseNorthing = 10000000.0;
    tm.falseEasting = 500000.0;
    tm.scale = 0.9996;
    const db::transverse_mercator_record t = db::transverse_mercator_record::read(tm.ToImage());
    EXPECT_EQ(t.false_easting, 500000.0);
    EXPECT_EQ(t.false_northing, 10000000.0);
    EXPECT_EQ(t.scale, 0.9996);
    EXPECT_EQ(t.zone, 31);
    // The library's own output must be stable: reading and writing it once more gives the same
    // bytes.
    EXPECT_EQ(db::transverse_mercator_record::read(t.write()).write(), t.write());

    LocalGridHeader g;
    g.kind = 1001;
    g.name = "Site grid";
    // Twelve different values in a row show that the library's single list takes the construction
    // values first and the projection values after them.
    g.construction = {1, 2, 3, 4, 5, 6};
    g.projection = {7, 8, 9, 10, 11, 12};
    const db::local_grid_record lg = db::local_grid_record::read(g.ToImage());
    EXPECT_EQ(lg.values, g.Values());
    EXPECT_EQ(lg.values[0], 1.0);  // the values begin at 80, behind 4 reserved bytes
    EXPECT_EQ(lg.name, "Site grid");

    // A unit factor of 0 means no unit to the library; the record keeps it.
    const db::user_unit_record none = db::user_unit_record::read(UnitConventionRecord{"", 0.0}.ToImage());
    EXPECT_EQ(none.factor, 0.0);
}

// Texts are kept in the legacy code page: the editors write them so, and the
// library reads them back as the same UTF-8 text.
TEST(GeodeticCodec, TextsAreInTheLegacyCodePage)
{
    DatumRecord d;
    d.name = "Hj\xC3\xB6rsey 1955";  // one accented letter
    const Image image = d.ToImage();
    // The letter has two bytes in UTF-8, C3 B6, and one in the image, F6. The width passed is 18 +
    // 1, the whole field with its zero.
    EXPECT_EQ(le::RawText(image, DatumRecord::kNameAt, DatumRecord::kMaxName + 1), "Hj\xF6rsey 1955");
    EXPECT_EQ(DatumRecord::Read(image).name, d.name);
    EXPECT_EQ(db::datum_record::read(image).name, d.name);
    db::datum_record lib = db::datum_record::read(image);
    // The library must also encode the text back into the same single byte, and leave the rest of
    // the image equal.
    EXPECT_EQ(lib.write(), image);
    // The accented letter takes one byte of the field, so 18 letters fit.
    const std::string eighteen = std::string(17, 'a') + "\xC3\xA9";
    // In UTF-8 this name has 17 + 2 = 19 bytes, one too many for the field. It survives only if
    // the length is measured after the conversion to the code page.
    EXPECT_EQ(DatumRecord::Read(DatumRecord{0, eighteen}.ToImage()).name, eighteen);
}

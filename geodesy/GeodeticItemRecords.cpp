/*
 * Translates fixed-layout record images of the geodetic header into plain structs and back. Each
 * Read checks the image length and then picks the fields from their byte offsets; the matching
 * WriteTo puts them at the same offsets, so the two must be changed together. WriteTo touches only
 * the fields it knows, which lets it update a stored image in place, while the ToImage methods
 * start from zeros. Names are UTF-8 in the structs and in the ANSI code page in the images. Small
 * tables at the end link projection types to parameter blocks and blocks to the places of their
 * datum numbers.
 */
#include "geodesy/GeodeticItemRecords.h"

#include "database/file/LittleEndian.h"
#include "foundation/charset/Charset.h"
#include "geodesy/ClassicRecords.h"

namespace le = Zel::le;

namespace GeodeticItems {

namespace {

// Every Read and WriteTo calls this first, so the length is checked once for the whole record
// before any field is touched.
void Check(ConstBytes image, std::size_t size) { le::CheckRange(image.size(), 0, size); }

// The offset and the capacity count stored bytes, so the raw text is cut out first and converted
// to UTF-8 afterwards.
std::string Text(ConstBytes image, std::size_t offset, std::size_t capacity)
{
    return AnsiToUtf8(le::RawText(image, offset, capacity));
}

// The text is converted before it is fitted in, because the capacity applies to code page bytes
// and not to the longer UTF-8 form.
void SetText(Bytes image, std::size_t offset, std::size_t capacity, const std::string& text)
{
    le::SetRawText(image, offset, capacity, Utf8ToAnsi(text));
}

// Works for any record with a kSize and a WriteTo. The zero fill matters: WriteTo skips the gaps
// between fields, and these would otherwise hold undefined bytes in the file.
template <typename Record>
Image MakeImage(const Record& record)
{
    Image image(Record::kSize, 0);
    record.WriteTo(image);
    return image;
}

// The five values most parameter records share: latitude, longitude, false
// northing, false easting and scale at consecutive places.
struct OriginOffsets {
    // Only the northing's place is given; the easting follows 8 bytes later and the scale 16 bytes
    // later.
    std::size_t latitude, longitude, northing;
};

// Params needs the five members by these names. With the northing at 40, as in the transverse
// Mercator block, the easting is read at 48 and the scale at 56.
template <typename Params>
void ReadOrigin(ConstBytes image, const OriginOffsets& at, Params& p)
{
    p.latitude = ReadDms(image, at.latitude);
    p.longitude = ReadDms(image, at.longitude);
    p.falseNorthing = le::F64(image, at.northing);
    p.falseEasting = le::F64(image, at.northing + 8);
    p.scale = le::F64(image, at.northing + 16);
}

template <typename Params>
void WriteOrigin(Bytes image, const OriginOffsets& at, const Params& p)
{
    WriteDms(image, at.latitude, p.latitude);
    WriteDms(image, at.longitude, p.longitude);
    le::SetF64(image, at.northing, p.falseNorthing);
    le::SetF64(image, at.northing + 8, p.falseEasting);
    le::SetF64(image, at.northing + 16, p.scale);
}

// Angles are 16 bytes apart here, so the northing is at 32, the easting at 40 and the scale at 48.
// The five values end at byte 56, where the stereographic and equirectangular blocks go on with
// their standard parallel.
constexpr OriginOffsets kAtZeroOrigin{0, 16, 32};

}  // namespace

// The fields take 13 bytes: two integers, a float and the hemisphere letter at offset 12. Values
// come back as stored, without carrying 60 seconds into the minutes or checking the letter.
DmsRecord ReadDms(ConstBytes image, std::size_t offset)
{
    le::CheckRange(image.size(), offset, kDmsSize);
    DmsRecord d;
    d.degrees = le::I32(image, offset);
    d.minutes = le::I32(image, offset + 4);
    d.seconds = le::F32(image, offset + 8);
    d.hemisphere = static_cast<char>(le::U8(image, offset + 12));
    return d;
}

// Bytes after the hemisphere letter are not written, so an existing image keeps whatever it has
// there.
void WriteDms(Bytes image, std::size_t offset, const DmsRecord& angle)
{
    le::CheckRange(image.size(), offset, kDmsSize);
    le::SetI32(image, offset, angle.degrees);
    le::SetI32(image, offset + 4, angle.minutes);
    le::SetF32(image, offset + 8, angle.seconds);
    le::SetU8(image, offset + 12, static_cast<std::uint8_t>(angle.hemisphere));
}

DmsRecord DmsOf(double degrees, bool latitude)
{
    DmsRecord d;
    DegreesToDms(degrees, latitude, d, 59.9999f);
    return d;
}

// Compares the stored parts exactly, not the angle they stand for: 10 degrees 0 minutes 0 seconds
// and 9 degrees 59 minutes 60 seconds count as different. Use it to detect a changed field, not to
// compare positions.
bool SameDms(const DmsRecord& a, const DmsRecord& b)
{
    return a.degrees == b.degrees && a.minutes == b.minutes && a.seconds == b.seconds && a.hemisphere == b.hemisphere;
}

// 13
DatumRecord DatumRecord::Read(ConstBytes image)
{
    using namespace ClassicRecord;
    Check(image, kSize);
    DatumRecord r;
    r.id = le::I32(image, Datum::kNumber);
    r.name = Text(image, Datum::kName, Datum::kNameCapacity);
    r.ellipsoidName = Text(image, Datum::kEllipsoidName, Datum::kEllipsoidNameCapacity);
    // The shift code and method are 16-bit fields here, while DatumShiftRecord stores its option
    // and method in 32 bits. A larger number would not survive in this record.
    r.shiftId = le::I16(image, Datum::kShiftCode);
    r.shiftMethod = le::I16(image, Datum::kShiftMethod);
    r.semiMajorAxis = le::F64(image, Datum::kAxis);
    r.metresPerUnit = le::F64(image, Datum::kAxisFactor);
    r.inverseFlattening = le::F64(image, Datum::kInverseFlattening);
    return r;
}

void DatumRecord::WriteTo(Bytes image) const
{
    using namespace ClassicRecord;
    Check(image, kSize);
    le::SetI32(image, Datum::kNumber, id);
    SetText(image, Datum::kName, Datum::kNameCapacity, name);
    SetText(image, Datum::kEllipsoidName, Datum::kEllipsoidNameCapacity, ellipsoidName);
    le::SetI16(image, Datum::kShiftCode, shiftId);
    le::SetI16(image, Datum::kShiftMethod, shiftMethod);
    le::SetF64(image, Datum::kAxis, semiMajorAxis);
    le::SetF64(image, Datum::kAxisFactor, metresPerUnit);
    le::SetF64(image, Datum::kInverseFlattening, inverseFlattening);
}

Image DatumRecord::ToImage() const { return MakeImage(*this); }

// 71
DatumKeyRecord DatumKeyRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    DatumKeyRecord r;
    r.key = le::I32(image, 0);
    // The extra byte in the capacity leaves room for a terminator after the longest short name.
    r.shortName = Text(image, 4, kMaxShortName + 1);
    r.datumId = le::I32(image, 16);
    return r;
}

void DatumKeyRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, 0, key);
    SetText(image, 4, kMaxShortName + 1, shortName);
    le::SetI32(image, 16, datumId);
}

Image DatumKeyRecord::ToImage() const { return MakeImage(*this); }

DatumKeyRecord DatumKeyRecord::ForNewDatum(std::int32_t datumId, const std::string& datumName)
{
    DatumKeyRecord r;
    // The key is derived from the datum number, so datum 5 gets key 8. The datum number is stored
    // as well, and a reader need not undo the sum.
    r.key = datumId + 3;
    // The first 8 characters in the stored code page.
    const std::string ansi = Utf8ToAnsi(datumName);
    // Cutting the UTF-8 text instead would count a letter such as é as two bytes and could split
    // it. A shorter name is taken whole.
    r.shortName = AnsiToUtf8(ansi.substr(0, kMaxShortName));
    r.datumId = datumId;
    return r;
}

// 153
UnitConventionRecord UnitConventionRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    UnitConventionRecord r;
    r.name = Text(image, 0, kMaxName + 1);
    r.metresPerUnit = le::F64(image, 40);
    return r;
}

void UnitConventionRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    SetText(image, 0, kMaxName + 1, name);
    // A factor of 0 is written as 1, so that lengths in this unit cannot collapse to zero. Read
    // has no such rule: a 0 already in an image comes back as 0.
    le::SetF64(image, 40, metresPerUnit == 0.0 ? 1.0 : metresPerUnit);
}

Image UnitConventionRecord::ToImage() const { return MakeImage(*this); }

// 228 parts
HeightReferenceRecord HeightReferenceRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    HeightReferenceRecord r;
    // The geoid and level parts have the same shape, 272 bytes apart: file datum at 4 and 276,
    // model at 8 and 280, file name at 12 and 284.
    r.datum = le::I32(image, 0);
    r.geoidFileDatum = le::I32(image, 4);
    r.geoidModel = le::I32(image, 8);
    r.geoidFile = Text(image, 12, kMaxFile + 1);
    r.levelFileDatum = le::I32(image, 276);
    r.levelModel = le::I32(image, 280);
    r.levelFile = Text(image, 284, kMaxFile + 1);
    r.offset = le::F64(image, 552);
    r.accuracy = le::F64(image, 560);
    return r;
}

void HeightReferenceRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, 0, datum);
    le::SetI32(image, 4, geoidFileDatum);
    le::SetI32(image, 8, geoidModel);
    SetText(image, 12, kMaxFile + 1, geoidFile);
    le::SetI32(image, 276, levelFileDatum);
    le::SetI32(image, 280, levelModel);
    SetText(image, 284, kMaxFile + 1, levelFile);
    le::SetF64(image, 552, offset);
    le::SetF64(image, 560, accuracy);
}

// The datum, the two file datums and the accuracy are left out on purpose of the comparison, so
// references over different datums can match. File names are compared letter by letter, so a
// different case counts as a different file, and the offset must be exactly equal.
bool HeightReferenceRecord::SameModels(const HeightReferenceRecord& o) const
{
    return geoidModel == o.geoidModel && geoidFile == o.geoidFile && levelModel == o.levelModel &&
           levelFile == o.levelFile && offset == o.offset;
}

// 228
HeightSettings HeightSettings::Read(ConstBytes image)
{
    Check(image, kSize);
    HeightSettings r;
    r.word0 = le::I32(image, 0);
    r.predefinedKind = le::I32(image, 4);
    r.predefinedId = le::I32(image, 8);
    r.predefinedCode = le::I32(image, 12);
    // Each part is handed on as its own view starting at byte 0, which is why
    // HeightReferenceRecord can use the same offsets for the output and the input reference.
    r.output = HeightReferenceRecord::Read(image.subspan(kOutputAt, HeightReferenceRecord::kSize));
    r.input = HeightReferenceRecord::Read(image.subspan(kInputAt, HeightReferenceRecord::kSize));
    r.dtmMode = le::I32(image, 1168);
    return r;
}

void HeightSettings::WriteTo(Bytes image) const
{
    Check(image, kSize);
    // The first word is carried through unchanged, so reading and writing an image does not lose
    // it.
    le::SetI32(image, 0, word0);
    le::SetI32(image, 4, predefinedKind);
    le::SetI32(image, 8, predefinedId);
    le::SetI32(image, 12, predefinedCode);
    output.WriteTo(image.subspan(kOutputAt, HeightReferenceRecord::kSize));
    input.WriteTo(image.subspan(kInputAt, HeightReferenceRecord::kSize));
    le::SetI32(image, 1168, dtmMode);
}

Image HeightSettings::ToImage() const { return MakeImage(*this); }

// 16
ProjectionHeader ProjectionHeader::Read(ConstBytes image)
{
    using namespace ClassicRecord;
    Check(image, kSize);
    ProjectionHeader r;
    r.type = le::I32(image, Projection::kType);
    // This word is kept as it was read and written back by WriteTo; nothing here interprets it.
    r.word1 = le::I32(image, 4);
    r.metresPerUnit = le::F64(image, 8);
    r.name = Text(image, Projection::kName, Projection::kNameCapacity);
    r.gridOption = le::I16(image, Projection::kGridCode);
    r.gridMethod = le::I16(image, Projection::kGridMethod);
    return r;
}

void ProjectionHeader::WriteTo(Bytes image) const
{
    using namespace ClassicRecord;
    Check(image, kSize);
    le::SetI32(image, Projection::kType, type);
    le::SetI32(image, 4, word1);
    le::SetF64(image, 8, metresPerUnit);
    SetText(image, Projection::kName, Projection::kNameCapacity, name);
    // The grid option and method have 16 bits each in the image, so values must lie between -32768
    // and 32767.
    le::SetI16(image, Projection::kGridCode, gridOption);
    le::SetI16(image, Projection::kGridMethod, gridMethod);
}

Image ProjectionHeader::ToImage() const { return MakeImage(*this); }

// 17
TransverseMercatorParams TransverseMercatorParams::Read(ConstBytes image)
{
    Check(image, kSize);
    TransverseMercatorParams r;
    r.zone = le::I32(image, 0);
    // The zone moves the angles to 4 and 20. The longitude ends at byte 36, and the four bytes
    // left free after it put the northing at 40, a multiple of 8.
    ReadOrigin(image, {4, 20, 40}, r);
    return r;
}

void TransverseMercatorParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, 0, zone);
    WriteOrigin(image, {4, 20, 40}, *this);
}

// 18
MercatorParams MercatorParams::Read(ConstBytes image)
{
    Check(image, kSize);
    MercatorParams r;
    ReadOrigin(image, kAtZeroOrigin, r);
    return r;
}

void MercatorParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteOrigin(image, kAtZeroOrigin, *this);
}

// 19
ConicParams ConicParams::Read(ConstBytes image)
{
    Check(image, kSize);
    ConicParams r;
    r.parallel1 = ReadDms(image, 0);
    r.parallel2 = ReadDms(image, 16);
    // The two parallels take the first 32 bytes, so each origin value lies 32 bytes further on
    // than in the Mercator block: the easting is at 72 and the scale at 80.
    ReadOrigin(image, {32, 48, 64}, r);
    return r;
}

void ConicParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteDms(image, 0, parallel1);
    WriteDms(image, 16, parallel2);
    WriteOrigin(image, {32, 48, 64}, *this);
}

// 20
ObliqueMercatorParams ObliqueMercatorParams::Read(ConstBytes image)
{
    Check(image, kSize);
    ObliqueMercatorParams r;
    r.azimuth = le::F64(image, 64);
    r.skewAngle = le::F64(image, 72);
    // The angles come first, but the northing is at 80, after the azimuth and the skew angle.
    // Bytes 32 to 63 are neither read nor written here, so WriteTo keeps them in an existing
    // image.
    ReadOrigin(image, {0, 16, 80}, r);
    return r;
}

void ObliqueMercatorParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetF64(image, 64, azimuth);
    le::SetF64(image, 72, skewAngle);
    WriteOrigin(image, {0, 16, 80}, *this);
}

// 21
TangentPlaneParams TangentPlaneParams::Read(ConstBytes image)
{
    Check(image, kSize);
    TangentPlaneParams r;
    r.latitude = ReadDms(image, 0);
    r.longitude = ReadDms(image, 16);
    // The height and the orientation come before the northing, and the offsets have their own
    // member names, so the shared origin reader is not used here.
    r.heightMsl = le::F64(image, 32);
    r.orientation = le::F64(image, 40);
    r.deltaNorthing = le::F64(image, 48);
    r.deltaEasting = le::F64(image, 56);
    r.scale = le::F64(image, 64);
    return r;
}

void TangentPlaneParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteDms(image, 0, latitude);
    WriteDms(image, 16, longitude);
    le::SetF64(image, 32, heightMsl);
    le::SetF64(image, 40, orientation);
    le::SetF64(image, 48, deltaNorthing);
    le::SetF64(image, 56, deltaEasting);
    le::SetF64(image, 64, scale);
}

// 22
StereographicParams StereographicParams::Read(ConstBytes image)
{
    Check(image, kSize);
    StereographicParams r;
    ReadOrigin(image, kAtZeroOrigin, r);
    // The parallel directly follows the scale, which fills bytes 48 to 55.
    r.standardParallel = ReadDms(image, 56);
    return r;
}

void StereographicParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteOrigin(image, kAtZeroOrigin, *this);
    WriteDms(image, 56, standardParallel);
}

// 237
EquirectangularParams EquirectangularParams::Read(ConstBytes image)
{
    Check(image, kSize);
    EquirectangularParams r;
    ReadOrigin(image, kAtZeroOrigin, r);
    r.standardParallel = ReadDms(image, 56);
    // The radius is at 88 although the parallel begins at 56 and its fields end before byte 69;
    // the bytes between them are not read.
    r.radius = le::F64(image, 88);
    return r;
}

void EquirectangularParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteOrigin(image, kAtZeroOrigin, *this);
    WriteDms(image, 56, standardParallel);
    le::SetF64(image, 88, radius);
}

// Types 1 to 23 each have one block, and several types share one: 1 to 4 and 23 all use the
// transverse Mercator layout. Any other type gives 0, meaning no parameter block.
std::int32_t ParameterBlockOfType(std::int32_t type)
{
    switch (type) {
    case 1: case 2: case 3: case 4: case 23: return blockTransverseMercator;
    case 7: case 11: case 17: return blockMercator;
    case 5: case 6: case 8: case 19: case 20: case 21: case 22: return blockConic;
    case 9: case 13: return blockObliqueMercator;
    case 12: return blockTangentPlane;
    case 10: case 14: case 18: return blockStereographic;
    case 15: case 16: return blockEquirectangular;
    default: return 0;
    }
}

// An unknown block gives 0, so the two lookups can be chained: type 24 gives block 0 and then size
// 0. A new block needs a case in both switches.
std::size_t ParameterBlockSize(std::int32_t block)
{
    switch (block) {
    case blockTransverseMercator: return TransverseMercatorParams::kSize;
    case blockMercator: return MercatorParams::kSize;
    case blockConic: return ConicParams::kSize;
    case blockObliqueMercator: return ObliqueMercatorParams::kSize;
    case blockTangentPlane: return TangentPlaneParams::kSize;
    case blockStereographic: return StereographicParams::kSize;
    case blockEquirectangular: return EquirectangularParams::kSize;
    default: return 0;
    }
}

// 236
LocalGridHeader LocalGridHeader::Read(ConstBytes image)
{
    Check(image, kSize);
    LocalGridHeader r;
    // Bytes 4 to 7, between the kind and the factor, are not read, and WriteTo leaves them alone.
    r.kind = le::I32(image, 0);
    r.metresPerUnit = le::F64(image, 8);
    r.name = Text(image, 16, kMaxName + 1);
    return r;
}

void LocalGridHeader::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, 0, kind);
    le::SetF64(image, 8, metresPerUnit);
    SetText(image, 16, kMaxName + 1, name);
}

// 206, 246
DatumShiftRecord DatumShiftRecord::Read(ConstBytes image)
{
    using namespace ClassicRecord;
    Check(image, kSize);
    DatumShiftRecord r;
    r.source = le::I32(image, Shift::kFirstDatum);
    r.target = le::I32(image, Shift::kSecondDatum);
    r.convention = le::I32(image, Shift::kFlags);
    r.rotationUnit = le::I32(image, Shift::kRotationUnit);
    r.option = le::I32(image, Shift::kCode);
    r.method = le::I32(image, Shift::kMethod);
    r.inversion = le::I32(image, Shift::kVariant);
    // Kept only so that a record that is read and written again has the same word at byte 28.
    r.reserved = le::I32(image, 28);
    // The seven parameters are consecutive doubles: translations at 0, 8 and 16 from the start of
    // the parameters, rotations at 24, 32 and 40, the scale at 48. For i = 2 the loop reads 16 and
    // 40. Rotations are not converted; they stay in the unit that rotationUnit tells.
    for (std::size_t i = 0; i < 3; ++i) {
        r.translation[i] = le::F64(image, Shift::kParameters + 8 * i);
        r.rotation[i] = le::F64(image, Shift::kParameters + 24 + 8 * i);
    }
    r.scalePpm = le::F64(image, Shift::kParameters + 48);
    return r;
}

void DatumShiftRecord::WriteTo(Bytes image) const
{
    using namespace ClassicRecord;
    Check(image, kSize);
    le::SetI32(image, Shift::kFirstDatum, source);
    le::SetI32(image, Shift::kSecondDatum, target);
    le::SetI32(image, Shift::kFlags, convention);
    le::SetI32(image, Shift::kRotationUnit, rotationUnit);
    le::SetI32(image, Shift::kCode, option);
    le::SetI32(image, Shift::kMethod, method);
    le::SetI32(image, Shift::kVariant, inversion);
    le::SetI32(image, 28, reserved);
    for (std::size_t i = 0; i < 3; ++i) {
        le::SetF64(image, Shift::kParameters + 8 * i, translation[i]);
        le::SetF64(image, Shift::kParameters + 24 + 8 * i, rotation[i]);
    }
    le::SetF64(image, Shift::kParameters + 48, scalePpm);
}

Image DatumShiftRecord::ToImage() const { return MakeImage(*this); }

// 188
RotationPointRecord RotationPointRecord::Read(ConstBytes image)
{
    using namespace ClassicRecord;
    Check(image, kSize);
    RotationPointRecord r;
    r.source = le::I32(image, 0);
    r.target = le::I32(image, 4);
    // The coordinates are read whatever this value is, so a caller has to look at it before using
    // the point.
    r.used = le::I32(image, Auxiliary::kPointDefined);
    r.x = le::F64(image, Auxiliary::kPointX);
    r.y = le::F64(image, Auxiliary::kPointX + 8);
    r.z = le::F64(image, Auxiliary::kPointX + 16);
    return r;
}

void RotationPointRecord::WriteTo(Bytes image) const
{
    using namespace ClassicRecord;
    Check(image, kSize);
    le::SetI32(image, 0, source);
    le::SetI32(image, 4, target);
    le::SetI32(image, Auxiliary::kPointDefined, used);
    le::SetF64(image, Auxiliary::kPointX, x);
    le::SetF64(image, Auxiliary::kPointX + 8, y);
    le::SetF64(image, Auxiliary::kPointX + 16, z);
}

Image RotationPointRecord::ToImage() const { return MakeImage(*this); }

// 247
ShiftEpochRecord ShiftEpochRecord::Read(ConstBytes image)
{
    using namespace ClassicRecord;
    Check(image, kSize);
    ShiftEpochRecord r;
    // The datum pair is at bytes 0 and 4, as in the rotation point record, so ShiftSource,
    // ShiftTarget and SetShiftDatums work on both images.
    r.source = le::I32(image, 0);
    r.target = le::I32(image, 4);
    r.kind = le::I32(image, Auxiliary::kEpochKind);
    r.referenceEpoch = le::F64(image, Auxiliary::kReferenceEpoch);
    r.transformationEpoch = le::F64(image, Auxiliary::kEpoch);
    r.shownEpoch = le::F64(image, Auxiliary::kDynamicEpoch);
    return r;
}

void ShiftEpochRecord::WriteTo(Bytes image) const
{
    using namespace ClassicRecord;
    Check(image, kSize);
    le::SetI32(image, 0, source);
    le::SetI32(image, 4, target);
    le::SetI32(image, Auxiliary::kEpochKind, kind);
    le::SetF64(image, Auxiliary::kReferenceEpoch, referenceEpoch);
    le::SetF64(image, Auxiliary::kEpoch, transformationEpoch);
    le::SetF64(image, Auxiliary::kDynamicEpoch, shownEpoch);
}

Image ShiftEpochRecord::ToImage() const { return MakeImage(*this); }

// Keeps the datum pair in the first 8 bytes and overwrites the rest: an 80-byte image has 72 bytes
// filled from offset 8. The size test also stops the unsigned subtraction from wrapping round on a
// shorter image, which is left unchanged.
void ClearShiftBlock(Bytes image)
{
    if (image.size() > 8)
        le::Fill(image, 8, image.size() - 8);
}

std::int32_t ShiftSource(ConstBytes image) { return le::I32(image, 0); }
std::int32_t ShiftTarget(ConstBytes image) { return le::I32(image, 4); }

// Changes the pair only. Swapping source and target here does not invert the parameters that
// follow.
void SetShiftDatums(Bytes image, std::int32_t source, std::int32_t target)
{
    le::SetI32(image, 0, source);
    le::SetI32(image, 4, target);
}

// The result points into a static table: it stays valid for the whole run and must not be deleted.
// It is null for a block without an entry, so test it before use.
const DatumReferenceLayout* DatumReferenceLayoutOf(std::int32_t block)
{
    // The places in the inner braces are spaced like the datum, geoid file datum and level file
    // datum of a HeightReferenceRecord, at 0, 4 and 276. Starting at 32 this gives 32, 36 and 308,
    // and starting at 16 it gives 16, 20 and 292. The oldest positioning block lists no places.
    static const DatumReferenceLayout kLayouts[] = {
        {blockPositioning, 712, 8, {32, 36, 308}},
        {blockPositioningOld, 664, 0, {16, 20, 292}},
        {blockPositioningOldest, 72, 0, {}},
        {blockFixedNode, ClassicRecord::FixedNode::kSize, ClassicRecord::FixedNode::kId,
         {ClassicRecord::FixedNode::kDatumSlot, 36, 308}},
    };
    for (const auto& l : kLayouts)
        if (l.block == block)
            return &l;
    return nullptr;
}

}  // namespace GeodeticItems

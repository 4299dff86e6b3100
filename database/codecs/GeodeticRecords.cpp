#include "database/codecs/GeodeticRecords.h"

#include "database/file/LittleEndian.h"
#include "foundation/charset/Charset.h"

namespace Zel::geo2::codecs {

namespace le = Zel::le;

namespace {

void Check(ConstBytes image, std::size_t size) { le::CheckRange(image.size(), 0, size); }

std::string Text(ConstBytes image, std::size_t offset, std::size_t capacity)
{
    return AnsiToUtf8(le::RawText(image, offset, capacity));
}

void SetText(Bytes image, std::size_t offset, std::size_t capacity, const std::string& text)
{
    if (Text(image, offset, capacity) == text)
        return;  // the bytes behind the terminator stay as read
    le::SetRawText(image, offset, capacity, Utf8ToAnsi(text));
}

template <typename Record>
Image MakeImage(const Record& record)
{
    Image image(Record::kSize, 0);
    record.WriteTo(image);
    return image;
}

// Where the five values most parameter records share lie: latitude and
// longitude blocks, then false northing, false easting and scale.
struct OriginLayout {
    std::size_t latitude, longitude, northing;
};

template <typename Params>
void ReadOrigin(ConstBytes image, const OriginLayout& at, Params& p)
{
    p.latitude = ReadDms(image, at.latitude);
    p.longitude = ReadDms(image, at.longitude);
    p.falseNorthing = le::F64(image, at.northing);
    p.falseEasting = le::F64(image, at.northing + sizeof(double));
    p.scale = le::F64(image, at.northing + 2 * sizeof(double));
}

template <typename Params>
void WriteOrigin(Bytes image, const OriginLayout& at, const Params& p)
{
    WriteDms(image, at.latitude, p.latitude);
    WriteDms(image, at.longitude, p.longitude);
    le::SetF64(image, at.northing, p.falseNorthing);
    le::SetF64(image, at.northing + sizeof(double), p.falseEasting);
    le::SetF64(image, at.northing + 2 * sizeof(double), p.scale);
}

template <std::size_t N>
void ReadDoubles(ConstBytes image, std::size_t offset, std::array<double, N>& values)
{
    for (std::size_t i = 0; i < N; ++i)
        values[i] = le::F64(image, offset + i * sizeof(double));
}

template <std::size_t N>
void WriteDoubles(Bytes image, std::size_t offset, const std::array<double, N>& values)
{
    for (std::size_t i = 0; i < N; ++i)
        le::SetF64(image, offset + i * sizeof(double), values[i]);
}

// The angle block.
namespace Dms {
constexpr std::size_t kDegrees = 0, kMinutes = 4, kSeconds = 8, kHemisphere = 12;
}

// 153
namespace Unit {
constexpr std::size_t kName = 0, kMetresPerUnit = 40;
}

// 71
namespace DatumKey {
constexpr std::size_t kKey = 0, kShortName = 4, kDatumId = 16;
}

// One height reference of 228.
namespace Height {
constexpr std::size_t kDatum = 0, kGeoidFileDatum = 4, kGeoidFile = 12, kLevelFileDatum = 276, kLevelFile = 284,
                      kAccuracy = 560;
}

// 228
namespace HeightHead {
constexpr std::size_t kWord0 = 0, kPredefinedKind = 4, kPredefinedId = 8, kPredefinedCode = 12, kDtmMode = 1168;
}

// 16
namespace ProjectionHead {
constexpr std::size_t kWord1 = 4, kMetresPerUnit = 8;
}

// 17
namespace TransverseMercator {
constexpr std::size_t kZone = 0;
constexpr OriginLayout kOrigin{4, 20, 40};
}  // namespace TransverseMercator

// 18, 22 and 237 begin with the origin.
constexpr OriginLayout kOriginFirst{0, 16, 32};
constexpr std::size_t kStandardParallel = 56;  // 22, 237
constexpr std::size_t kRadius = 88;            // 237

// 19
namespace Conic {
constexpr std::size_t kParallel1 = 0, kParallel2 = 16;
constexpr OriginLayout kOrigin{32, 48, 64};
}  // namespace Conic

// 20
namespace Oblique {
constexpr std::size_t kSpareLatitude = 32, kSpareLongitude = 48, kSkewAngle = 64, kAzimuth = 72;
constexpr OriginLayout kOrigin{0, 16, 80};
}  // namespace Oblique

// 21
namespace Tangent {
constexpr std::size_t kLatitude = 0, kLongitude = 16, kHeight = 32, kOrientation = 40, kDeltaNorthing = 48,
                      kDeltaEasting = 56, kScale = 64;
}

// 236
namespace LocalGrid {
constexpr std::size_t kKind = 0, kMetresPerUnit = 8, kName = 16, kConstruction = 80, kProjection = 128;
}

// 206, 246
namespace Shift {
constexpr std::size_t kConvention = DatumShiftRecord::kConventionAt, kRotationUnit = DatumShiftRecord::kRotationUnitAt,
                      kInversion = DatumShiftRecord::kInversionAt, kReserved = 28, kRotation = 56, kScale = 80;
}

// 188, 247
namespace Auxiliary {
using L = AuxiliaryShiftLayout;
constexpr std::size_t kSource = L::kSourceAt, kTarget = L::kTargetAt, kFlag = L::kFlagAt, kFirst = L::kFirstAt,
                      kSecond = L::kSecondAt, kThird = L::kThirdAt;
}  // namespace Auxiliary

}  // namespace

DmsRecord ReadDms(ConstBytes image, std::size_t offset)
{
    le::CheckRange(image.size(), offset, kDmsSize);
    DmsRecord d;
    d.degrees = le::I32(image, offset + Dms::kDegrees);
    d.minutes = le::I32(image, offset + Dms::kMinutes);
    d.seconds = le::F32(image, offset + Dms::kSeconds);
    d.hemisphere = static_cast<char>(le::U8(image, offset + Dms::kHemisphere));
    return d;
}

void WriteDms(Bytes image, std::size_t offset, const DmsRecord& angle)
{
    le::CheckRange(image.size(), offset, kDmsSize);
    le::SetI32(image, offset + Dms::kDegrees, angle.degrees);
    le::SetI32(image, offset + Dms::kMinutes, angle.minutes);
    le::SetF32(image, offset + Dms::kSeconds, angle.seconds);
    le::SetU8(image, offset + Dms::kHemisphere, static_cast<std::uint8_t>(angle.hemisphere));
}

DmsRecord DmsOf(double degrees, bool latitude)
{
    DmsRecord d;
    DegreesToDms(degrees, latitude, d, 59.9999f);
    return d;
}

bool SameDms(const DmsRecord& a, const DmsRecord& b)
{
    return a.degrees == b.degrees && a.minutes == b.minutes && a.seconds == b.seconds && a.hemisphere == b.hemisphere;
}

std::string FittedText(const std::string& text, std::size_t capacity)
{
    if (capacity == 0)
        return {};
    std::string ansi = Utf8ToAnsi(text);
    ansi = ansi.substr(0, std::min(ansi.find('\0'), capacity - 1));
    return AnsiToUtf8(ansi);
}

// 13
DatumRecord DatumRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    DatumRecord r;
    r.id = le::I32(image, kIdAt);
    r.name = Text(image, kNameAt, kMaxName + 1);
    r.ellipsoidName = Text(image, kEllipsoidNameAt, kMaxEllipsoidName + 1);
    r.shiftId = le::I16(image, kShiftIdAt);
    r.shiftMethod = le::I16(image, kShiftMethodAt);
    r.semiMajorAxis = le::F64(image, kAxisAt);
    r.metresPerUnit = le::F64(image, kMetresPerUnitAt);
    r.inverseFlattening = le::F64(image, kInverseFlatteningAt);
    return r;
}

void DatumRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, kIdAt, id);
    SetText(image, kNameAt, kMaxName + 1, name);
    SetText(image, kEllipsoidNameAt, kMaxEllipsoidName + 1, ellipsoidName);
    le::SetI16(image, kShiftIdAt, shiftId);
    le::SetI16(image, kShiftMethodAt, shiftMethod);
    le::SetF64(image, kAxisAt, semiMajorAxis);
    le::SetF64(image, kMetresPerUnitAt, metresPerUnit);
    le::SetF64(image, kInverseFlatteningAt, inverseFlattening);
}

Image DatumRecord::ToImage() const { return MakeImage(*this); }

// 71
DatumKeyRecord DatumKeyRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    DatumKeyRecord r;
    r.key = le::I32(image, DatumKey::kKey);
    r.shortName = Text(image, DatumKey::kShortName, kMaxShortName + 1);
    r.datumId = le::I32(image, DatumKey::kDatumId);
    return r;
}

void DatumKeyRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, DatumKey::kKey, key);
    SetText(image, DatumKey::kShortName, kMaxShortName + 1, shortName);
    le::SetI32(image, DatumKey::kDatumId, datumId);
}

Image DatumKeyRecord::ToImage() const { return MakeImage(*this); }

DatumKeyRecord DatumKeyRecord::ForNewDatum(std::int32_t datumId, const std::string& datumName)
{
    DatumKeyRecord r;
    r.key = datumId + 3;
    r.shortName = FittedText(datumName, kMaxShortName + 1);
    r.datumId = datumId;
    return r;
}

// 153
UnitConventionRecord UnitConventionRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    UnitConventionRecord r;
    r.name = Text(image, Unit::kName, kMaxName + 1);
    r.metresPerUnit = le::F64(image, Unit::kMetresPerUnit);
    return r;
}

void UnitConventionRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    SetText(image, Unit::kName, kMaxName + 1, name);
    le::SetF64(image, Unit::kMetresPerUnit, metresPerUnit);
}

Image UnitConventionRecord::ToImage() const { return MakeImage(*this); }

// 228 parts
HeightReferenceRecord HeightReferenceRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    HeightReferenceRecord r;
    r.datum = le::I32(image, Height::kDatum);
    r.geoidFileDatum = le::I32(image, Height::kGeoidFileDatum);
    r.geoidModel = le::I32(image, kGeoidModelAt);
    r.geoidFile = Text(image, Height::kGeoidFile, kMaxFile + 1);
    r.levelFileDatum = le::I32(image, Height::kLevelFileDatum);
    r.levelModel = le::I32(image, kLevelModelAt);
    r.levelFile = Text(image, Height::kLevelFile, kMaxFile + 1);
    r.offset = le::F64(image, kOffsetAt);
    r.accuracy = le::F64(image, Height::kAccuracy);
    return r;
}

void HeightReferenceRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, Height::kDatum, datum);
    le::SetI32(image, Height::kGeoidFileDatum, geoidFileDatum);
    le::SetI32(image, kGeoidModelAt, geoidModel);
    SetText(image, Height::kGeoidFile, kMaxFile + 1, geoidFile);
    le::SetI32(image, Height::kLevelFileDatum, levelFileDatum);
    le::SetI32(image, kLevelModelAt, levelModel);
    SetText(image, Height::kLevelFile, kMaxFile + 1, levelFile);
    le::SetF64(image, kOffsetAt, offset);
    le::SetF64(image, Height::kAccuracy, accuracy);
}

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
    r.word0 = le::I32(image, HeightHead::kWord0);
    r.predefinedKind = le::I32(image, HeightHead::kPredefinedKind);
    r.predefinedId = le::I32(image, HeightHead::kPredefinedId);
    r.predefinedCode = le::I32(image, HeightHead::kPredefinedCode);
    r.output = HeightReferenceRecord::Read(image.subspan(kOutputAt, HeightReferenceRecord::kSize));
    r.input = HeightReferenceRecord::Read(image.subspan(kInputAt, HeightReferenceRecord::kSize));
    r.dtmMode = le::I32(image, HeightHead::kDtmMode);
    return r;
}

void HeightSettings::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, HeightHead::kWord0, word0);
    le::SetI32(image, HeightHead::kPredefinedKind, predefinedKind);
    le::SetI32(image, HeightHead::kPredefinedId, predefinedId);
    le::SetI32(image, HeightHead::kPredefinedCode, predefinedCode);
    output.WriteTo(image.subspan(kOutputAt, HeightReferenceRecord::kSize));
    input.WriteTo(image.subspan(kInputAt, HeightReferenceRecord::kSize));
    le::SetI32(image, HeightHead::kDtmMode, dtmMode);
}

Image HeightSettings::ToImage() const { return MakeImage(*this); }

// 16
ProjectionHeader ProjectionHeader::Read(ConstBytes image)
{
    Check(image, kSize);
    ProjectionHeader r;
    r.type = le::I32(image, kTypeAt);
    r.word1 = le::I32(image, ProjectionHead::kWord1);
    r.metresPerUnit = le::F64(image, ProjectionHead::kMetresPerUnit);
    r.name = Text(image, kNameAt, kMaxName + 1);
    r.gridOption = le::I16(image, kGridOptionAt);
    r.gridMethod = le::I16(image, kGridMethodAt);
    return r;
}

void ProjectionHeader::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, kTypeAt, type);
    le::SetI32(image, ProjectionHead::kWord1, word1);
    le::SetF64(image, ProjectionHead::kMetresPerUnit, metresPerUnit);
    SetText(image, kNameAt, kMaxName + 1, name);
    le::SetI16(image, kGridOptionAt, gridOption);
    le::SetI16(image, kGridMethodAt, gridMethod);
}

Image ProjectionHeader::ToImage() const { return MakeImage(*this); }

// 17
TransverseMercatorParams TransverseMercatorParams::Read(ConstBytes image)
{
    Check(image, kSize);
    TransverseMercatorParams r;
    r.zone = le::I32(image, TransverseMercator::kZone);
    ReadOrigin(image, TransverseMercator::kOrigin, r);
    return r;
}

void TransverseMercatorParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, TransverseMercator::kZone, zone);
    WriteOrigin(image, TransverseMercator::kOrigin, *this);
}

Image TransverseMercatorParams::ToImage() const { return MakeImage(*this); }

// 18
MercatorParams MercatorParams::Read(ConstBytes image)
{
    Check(image, kSize);
    MercatorParams r;
    ReadOrigin(image, kOriginFirst, r);
    return r;
}

void MercatorParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteOrigin(image, kOriginFirst, *this);
}

Image MercatorParams::ToImage() const { return MakeImage(*this); }

// 19
ConicParams ConicParams::Read(ConstBytes image)
{
    Check(image, kSize);
    ConicParams r;
    r.parallel1 = ReadDms(image, Conic::kParallel1);
    r.parallel2 = ReadDms(image, Conic::kParallel2);
    ReadOrigin(image, Conic::kOrigin, r);
    return r;
}

void ConicParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteDms(image, Conic::kParallel1, parallel1);
    WriteDms(image, Conic::kParallel2, parallel2);
    WriteOrigin(image, Conic::kOrigin, *this);
}

Image ConicParams::ToImage() const { return MakeImage(*this); }

// 20
ObliqueMercatorParams ObliqueMercatorParams::Read(ConstBytes image)
{
    Check(image, kSize);
    ObliqueMercatorParams r;
    ReadOrigin(image, Oblique::kOrigin, r);
    r.spareLatitude = ReadDms(image, Oblique::kSpareLatitude);
    r.spareLongitude = ReadDms(image, Oblique::kSpareLongitude);
    r.skewAngle = le::F64(image, Oblique::kSkewAngle);
    r.azimuth = le::F64(image, Oblique::kAzimuth);
    return r;
}

void ObliqueMercatorParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteOrigin(image, Oblique::kOrigin, *this);
    WriteDms(image, Oblique::kSpareLatitude, spareLatitude);
    WriteDms(image, Oblique::kSpareLongitude, spareLongitude);
    le::SetF64(image, Oblique::kSkewAngle, skewAngle);
    le::SetF64(image, Oblique::kAzimuth, azimuth);
}

Image ObliqueMercatorParams::ToImage() const { return MakeImage(*this); }

// 21
TangentPlaneParams TangentPlaneParams::Read(ConstBytes image)
{
    Check(image, kSize);
    TangentPlaneParams r;
    r.latitude = ReadDms(image, Tangent::kLatitude);
    r.longitude = ReadDms(image, Tangent::kLongitude);
    r.heightMsl = le::F64(image, Tangent::kHeight);
    r.orientation = le::F64(image, Tangent::kOrientation);
    r.deltaNorthing = le::F64(image, Tangent::kDeltaNorthing);
    r.deltaEasting = le::F64(image, Tangent::kDeltaEasting);
    r.scale = le::F64(image, Tangent::kScale);
    return r;
}

void TangentPlaneParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteDms(image, Tangent::kLatitude, latitude);
    WriteDms(image, Tangent::kLongitude, longitude);
    le::SetF64(image, Tangent::kHeight, heightMsl);
    le::SetF64(image, Tangent::kOrientation, orientation);
    le::SetF64(image, Tangent::kDeltaNorthing, deltaNorthing);
    le::SetF64(image, Tangent::kDeltaEasting, deltaEasting);
    le::SetF64(image, Tangent::kScale, scale);
}

Image TangentPlaneParams::ToImage() const { return MakeImage(*this); }

// 22
StereographicParams StereographicParams::Read(ConstBytes image)
{
    Check(image, kSize);
    StereographicParams r;
    ReadOrigin(image, kOriginFirst, r);
    r.standardParallel = ReadDms(image, kStandardParallel);
    return r;
}

void StereographicParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteOrigin(image, kOriginFirst, *this);
    WriteDms(image, kStandardParallel, standardParallel);
}

Image StereographicParams::ToImage() const { return MakeImage(*this); }

// 237
EquirectangularParams EquirectangularParams::Read(ConstBytes image)
{
    Check(image, kSize);
    EquirectangularParams r;
    ReadOrigin(image, kOriginFirst, r);
    r.standardParallel = ReadDms(image, kStandardParallel);
    r.radius = le::F64(image, kRadius);
    return r;
}

void EquirectangularParams::WriteTo(Bytes image) const
{
    Check(image, kSize);
    WriteOrigin(image, kOriginFirst, *this);
    WriteDms(image, kStandardParallel, standardParallel);
    le::SetF64(image, kRadius, radius);
}

Image EquirectangularParams::ToImage() const { return MakeImage(*this); }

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
    r.kind = le::I32(image, LocalGrid::kKind);
    r.metresPerUnit = le::F64(image, LocalGrid::kMetresPerUnit);
    r.name = Text(image, LocalGrid::kName, kMaxName + 1);
    ReadDoubles(image, LocalGrid::kConstruction, r.construction);
    ReadDoubles(image, LocalGrid::kProjection, r.projection);
    return r;
}

void LocalGridHeader::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, LocalGrid::kKind, kind);
    le::SetF64(image, LocalGrid::kMetresPerUnit, metresPerUnit);
    SetText(image, LocalGrid::kName, kMaxName + 1, name);
    WriteDoubles(image, LocalGrid::kConstruction, construction);
    WriteDoubles(image, LocalGrid::kProjection, projection);
}

Image LocalGridHeader::ToImage() const { return MakeImage(*this); }

std::array<double, 12> LocalGridHeader::Values() const
{
    std::array<double, 12> v{};
    std::copy(construction.begin(), construction.end(), v.begin());
    std::copy(projection.begin(), projection.end(), v.begin() + 6);
    return v;
}

void LocalGridHeader::SetValues(const std::array<double, 12>& v)
{
    std::copy(v.begin(), v.begin() + 6, construction.begin());
    std::copy(v.begin() + 6, v.end(), projection.begin());
}

// 206, 246
DatumShiftRecord DatumShiftRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    DatumShiftRecord r;
    r.source = le::I32(image, kSourceAt);
    r.target = le::I32(image, kTargetAt);
    r.convention = le::I32(image, Shift::kConvention);
    r.rotationUnit = le::I32(image, Shift::kRotationUnit);
    r.option = le::I32(image, kOptionAt);
    r.method = le::I32(image, kMethodAt);
    r.inversion = le::I32(image, Shift::kInversion);
    r.reserved = le::I32(image, Shift::kReserved);
    ReadDoubles(image, kTranslationAt, r.translation);
    ReadDoubles(image, Shift::kRotation, r.rotation);
    r.scalePpm = le::F64(image, Shift::kScale);
    return r;
}

void DatumShiftRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, kSourceAt, source);
    le::SetI32(image, kTargetAt, target);
    le::SetI32(image, Shift::kConvention, convention);
    le::SetI32(image, Shift::kRotationUnit, rotationUnit);
    le::SetI32(image, kOptionAt, option);
    le::SetI32(image, kMethodAt, method);
    le::SetI32(image, Shift::kInversion, inversion);
    le::SetI32(image, Shift::kReserved, reserved);
    WriteDoubles(image, kTranslationAt, translation);
    WriteDoubles(image, Shift::kRotation, rotation);
    le::SetF64(image, Shift::kScale, scalePpm);
}

Image DatumShiftRecord::ToImage() const { return MakeImage(*this); }

// 188
RotationPointRecord RotationPointRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    RotationPointRecord r;
    r.source = le::I32(image, Auxiliary::kSource);
    r.target = le::I32(image, Auxiliary::kTarget);
    r.used = le::I32(image, Auxiliary::kFlag);
    r.x = le::F64(image, Auxiliary::kFirst);
    r.y = le::F64(image, Auxiliary::kSecond);
    r.z = le::F64(image, Auxiliary::kThird);
    return r;
}

void RotationPointRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, Auxiliary::kSource, source);
    le::SetI32(image, Auxiliary::kTarget, target);
    le::SetI32(image, Auxiliary::kFlag, used);
    le::SetF64(image, Auxiliary::kFirst, x);
    le::SetF64(image, Auxiliary::kSecond, y);
    le::SetF64(image, Auxiliary::kThird, z);
}

Image RotationPointRecord::ToImage() const { return MakeImage(*this); }

// 247
ShiftEpochRecord ShiftEpochRecord::Read(ConstBytes image)
{
    Check(image, kSize);
    ShiftEpochRecord r;
    r.source = le::I32(image, Auxiliary::kSource);
    r.target = le::I32(image, Auxiliary::kTarget);
    r.kind = le::I32(image, Auxiliary::kFlag);
    r.referenceEpoch = le::F64(image, Auxiliary::kFirst);
    r.transformationEpoch = le::F64(image, Auxiliary::kSecond);
    r.shownEpoch = le::F64(image, Auxiliary::kThird);
    return r;
}

void ShiftEpochRecord::WriteTo(Bytes image) const
{
    Check(image, kSize);
    le::SetI32(image, Auxiliary::kSource, source);
    le::SetI32(image, Auxiliary::kTarget, target);
    le::SetI32(image, Auxiliary::kFlag, kind);
    le::SetF64(image, Auxiliary::kFirst, referenceEpoch);
    le::SetF64(image, Auxiliary::kSecond, transformationEpoch);
    le::SetF64(image, Auxiliary::kThird, shownEpoch);
}

Image ShiftEpochRecord::ToImage() const { return MakeImage(*this); }

void ClearShiftBlock(Bytes image)
{
    if (image.size() > kShiftHeadSize)
        le::Fill(image, kShiftHeadSize, image.size() - kShiftHeadSize);
}

std::int32_t ShiftSource(ConstBytes image) { return le::I32(image, Auxiliary::kSource); }
std::int32_t ShiftTarget(ConstBytes image) { return le::I32(image, Auxiliary::kTarget); }

void SetShiftDatums(Bytes image, std::int32_t source, std::int32_t target)
{
    le::SetI32(image, Auxiliary::kSource, source);
    le::SetI32(image, Auxiliary::kTarget, target);
}

const DatumReferenceLayout* DatumReferenceLayoutOf(std::int32_t block)
{
    // Block, size, key, then the datum indices.
    static const DatumReferenceLayout kLayouts[] = {
        {blockPositioning, 712, 8, {32, 36, 308}},
        {blockPositioningOld, 664, 0, {16, 20, 292}},
        {blockPositioningOldest, 72, 0, {}},
        {blockFixedNode, FixedNodeRef::kSize, FixedNodeRef::kKeyAt, {FixedNodeRef::kDatumSlotAt, 36, 308}},
    };
    for (const auto& l : kLayouts)
        if (l.block == block)
            return &l;
    return nullptr;
}

}  // namespace Zel::geo2::codecs

#include "database/codecs/GeodeticRecords.h"

#include "foundation/bytes/FieldTable.h"
#include "foundation/bytes/LittleEndian.h"
#include "foundation/charset/Charset.h"

namespace Zel::geo2::codecs {

namespace le = Zel::le;

namespace {

namespace Fields = Zel::Codecs::Fields;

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

// The field kinds of these records beside the numbers, arrays and angles of
// FieldTable.h: a text in the legacy code page (UTF-8 in memory) and a height
// reference of record 228.
template <typename Record>
struct LegacyText {
    std::size_t offset;
    std::size_t capacity;  // the terminator included
    std::string Record::*member;
};
template <typename Record>
LegacyText(std::size_t, std::size_t, std::string Record::*) -> LegacyText<Record>;

using Fields::Angle;

template <typename Record>
struct Reference {
    std::size_t offset;
    HeightReferenceRecord Record::*member;
};
template <typename Record>
Reference(std::size_t, HeightReferenceRecord Record::*) -> Reference<Record>;

template <typename Record>
void ReadField(const LegacyText<Record>& f, Record& r, ConstBytes b)
{
    r.*f.member = Text(b, f.offset, f.capacity);
}
template <typename Record>
void WriteField(const LegacyText<Record>& f, const Record& r, Bytes b)
{
    SetText(b, f.offset, f.capacity, r.*f.member);
}

template <typename Record>
void ReadField(const Reference<Record>& f, Record& r, ConstBytes b)
{
    le::CheckRange(b.size(), f.offset, HeightReferenceRecord::kSize);
    r.*f.member = HeightReferenceRecord::Read(b.subspan(f.offset, HeightReferenceRecord::kSize));
}
template <typename Record>
void WriteField(const Reference<Record>& f, const Record& r, Bytes b)
{
    le::CheckRange(b.size(), f.offset, HeightReferenceRecord::kSize);
    (r.*f.member).WriteTo(b.subspan(f.offset, HeightReferenceRecord::kSize));
}

// A record of the whole size, then the fields of its table.
template <typename Record, typename Table>
Record ReadRecord(ConstBytes image, const Table& table)
{
    Check(image, Record::kSize);
    return Fields::Read<Record>(image, table);
}

template <typename Record, typename Table>
void WriteRecord(const Record& record, Bytes image, const Table& table)
{
    Check(image, Record::kSize);
    Fields::Write(record, image, table);
}

template <typename Record>
Image MakeImage(const Record& record)
{
    Image image(Record::kSize, 0);
    record.WriteTo(image);
    return image;
}

// One angle block, for ReadDms and WriteDms.
struct AngleHolder {
    DmsRecord angle{};
};
const auto kDmsFields = std::tuple{Angle{0, &AngleHolder::angle}};

// Where the five values most parameter records share lie: latitude and
// longitude blocks, then false northing, false easting and scale.
template <typename Params>
auto OriginFields(std::size_t latitude, std::size_t longitude, std::size_t northing)
{
    return std::tuple{
        Angle{latitude, &Params::latitude},
        Angle{longitude, &Params::longitude},
        Fields::Number{northing, &Params::falseNorthing},
        Fields::Number{northing + sizeof(double), &Params::falseEasting},
        Fields::Number{northing + 2 * sizeof(double), &Params::scale},
    };
}

using Datum = DatumRecord;
const auto kDatumFields = std::tuple{
    Fields::Number{Datum::kIdAt, &Datum::id},
    LegacyText{Datum::kNameAt, Datum::kMaxName + 1, &Datum::name},
    LegacyText{Datum::kEllipsoidNameAt, Datum::kMaxEllipsoidName + 1, &Datum::ellipsoidName},
    Fields::Number{Datum::kShiftIdAt, &Datum::shiftId},
    Fields::Number{Datum::kShiftMethodAt, &Datum::shiftMethod},
    Fields::Number{Datum::kAxisAt, &Datum::semiMajorAxis},
    Fields::Number{Datum::kMetresPerUnitAt, &Datum::metresPerUnit},
    Fields::Number{Datum::kInverseFlatteningAt, &Datum::inverseFlattening},
};

using Key = DatumKeyRecord;
const auto kDatumKeyFields = std::tuple{
    Fields::Number{0, &Key::key},
    LegacyText{Key::kShortNameAt, Key::kMaxShortName + 1, &Key::shortName},
    Fields::Number{Key::kDatumIdAt, &Key::datumId},
    LegacyText{20, Key::kOperatorSize, &Key::differentialOperator},
    LegacyText{39, Key::kDifferentialNameSize, &Key::differentialName},
    LegacyText{50, Key::kSoftwareSize, &Key::software},
};

using Unit = UnitConventionRecord;
const auto kUnitFields = std::tuple{
    LegacyText{0, Unit::kMaxName + 1, &Unit::name},
    Fields::Number{40, &Unit::metresPerUnit},
};

using Height = HeightReferenceRecord;
const auto kHeightReferenceFields = std::tuple{
    Fields::Number{0, &Height::datum},
    Fields::Number{4, &Height::geoidFileDatum},
    Fields::Number{Height::kGeoidModelAt, &Height::geoidModel},
    LegacyText{12, Height::kMaxFile + 1, &Height::geoidFile},
    Fields::Number{276, &Height::levelFileDatum},
    Fields::Number{Height::kLevelModelAt, &Height::levelModel},
    LegacyText{284, Height::kMaxFile + 1, &Height::levelFile},
    Fields::Number{Height::kOffsetAt, &Height::offset},
    Fields::Number{560, &Height::accuracy},
};

using Heights = HeightSettings;
const auto kHeightSettingsFields = std::tuple{
    Fields::Number{0, &Heights::word0},
    Fields::Number{4, &Heights::predefinedKind},
    Fields::Number{8, &Heights::predefinedId},
    Fields::Number{12, &Heights::predefinedCode},
    Reference{Heights::kOutputAt, &Heights::output},
    Reference{Heights::kInputAt, &Heights::input},
    Fields::Number{1168, &Heights::dtmMode},
};

using Projection = ProjectionHeader;
const auto kProjectionFields = std::tuple{
    Fields::Number{Projection::kTypeAt, &Projection::type},
    Fields::Number{4, &Projection::word1},
    Fields::Number{8, &Projection::metresPerUnit},
    LegacyText{Projection::kNameAt, Projection::kMaxName + 1, &Projection::name},
    Fields::Number{Projection::kGridOptionAt, &Projection::gridOption},
    Fields::Number{Projection::kGridMethodAt, &Projection::gridMethod},
};

using TM = TransverseMercatorParams;
const auto kTransverseMercatorFields =
    std::tuple_cat(std::tuple{Fields::Number{0, &TM::zone}}, OriginFields<TM>(4, 20, 40));

// 18, 22 and 237 begin with the origin; 22 and 237 have the standard parallel behind it.
using Merc = MercatorParams;
const auto kMercatorFields = OriginFields<Merc>(0, 16, 32);
constexpr std::size_t kStandardParallel = 56;

using Con = ConicParams;
const auto kConicFields =
    std::tuple_cat(std::tuple{Angle{0, &Con::parallel1}, Angle{16, &Con::parallel2}}, OriginFields<Con>(32, 48, 64));

using Obl = ObliqueMercatorParams;
const auto kObliqueFields = std::tuple_cat(OriginFields<Obl>(0, 16, 80), std::tuple{
                                                                             Angle{32, &Obl::spareLatitude},
                                                                             Angle{48, &Obl::spareLongitude},
                                                                             Fields::Number{64, &Obl::azimuth},
                                                                             Fields::Number{72, &Obl::skewAngle},
                                                                         });

using Tan = TangentPlaneParams;
const auto kTangentFields = std::tuple{
    Angle{0, &Tan::latitude},
    Angle{16, &Tan::longitude},
    Fields::Number{32, &Tan::heightMsl},
    Fields::Number{40, &Tan::orientation},
    Fields::Number{48, &Tan::deltaNorthing},
    Fields::Number{56, &Tan::deltaEasting},
    Fields::Number{64, &Tan::scale},
};

using Stereo = StereographicParams;
const auto kStereographicFields =
    std::tuple_cat(OriginFields<Stereo>(0, 16, 32), std::tuple{Angle{kStandardParallel, &Stereo::standardParallel}});

using Equi = EquirectangularParams;
const auto kEquirectangularFields =
    std::tuple_cat(OriginFields<Equi>(0, 16, 32), std::tuple{
                                                      Angle{kStandardParallel, &Equi::standardParallel},
                                                      Fields::Number{88, &Equi::radius},
                                                  });

using Grid = LocalGridHeader;
const auto kLocalGridFields = std::tuple{
    Fields::Number{0, &Grid::kind},
    Fields::Number{8, &Grid::metresPerUnit},
    LegacyText{16, Grid::kMaxName + 1, &Grid::name},
    Fields::Number{76, &Grid::reservedOption},
    Fields::Number{78, &Grid::reservedMethod},
    Fields::Array{80, &Grid::construction},
    Fields::Array{128, &Grid::projection},
};

using Shift = DatumShiftRecord;
const auto kShiftFields = std::tuple{
    Fields::Number{Shift::kSourceAt, &Shift::source},
    Fields::Number{Shift::kTargetAt, &Shift::target},
    Fields::Number{Shift::kConventionAt, &Shift::convention},
    Fields::Number{Shift::kRotationUnitAt, &Shift::rotationUnit},
    Fields::Number{Shift::kOptionAt, &Shift::option},
    Fields::Number{Shift::kMethodAt, &Shift::method},
    Fields::Number{Shift::kInversionAt, &Shift::inversion},
    Fields::Number{28, &Shift::reserved},
    Fields::Array{Shift::kTranslationAt, &Shift::translation},
    Fields::Array{56, &Shift::rotation},
    Fields::Number{80, &Shift::scalePpm},
};

// 188 and 247 share their layout.
using Aux = AuxiliaryShiftLayout;
template <typename Record, typename Flag, typename Value>
auto AuxiliaryFields(Flag flag, Value first, Value second, Value third)
{
    return std::tuple{
        Fields::Number{Aux::kSourceAt, &Record::source},
        Fields::Number{Aux::kTargetAt, &Record::target},
        Fields::Number{Aux::kFlagAt, flag},
        Fields::Number{Aux::kFirstAt, first},
        Fields::Number{Aux::kSecondAt, second},
        Fields::Number{Aux::kThirdAt, third},
    };
}

using Rotation = RotationPointRecord;
const auto kRotationPointFields = AuxiliaryFields<Rotation>(&Rotation::used, &Rotation::x, &Rotation::y, &Rotation::z);

using Epoch = ShiftEpochRecord;
const auto kShiftEpochFields =
    AuxiliaryFields<Epoch>(&Epoch::kind, &Epoch::referenceEpoch, &Epoch::transformationEpoch, &Epoch::shownEpoch);

using Fixed = FixedNodeRecord;
const auto kFixedNodeFields = std::tuple{
    Fields::Number{FixedNodeRef::kKeyAt, &Fixed::id},
    LegacyText{4, Fixed::kMaxName + 1, &Fixed::name},
    Fields::Number{FixedNodeRef::kKindAt, &Fixed::kind},
    Reference{FixedNodeRef::kDatumSlotAt, &Fixed::heights},
    Angle{608, &Fixed::latitude},
    Angle{624, &Fixed::longitude},
    Fields::Number{640, &Fixed::northing},
    Fields::Number{648, &Fixed::easting},
    Fields::Number{656, &Fixed::height},
    Fields::Number{664, &Fixed::stationHeight},
    Fields::Number{672, &Fixed::instrumentHeight},
    Fields::Number{680, &Fixed::lengthUnit},
};

}  // namespace

DmsRecord ReadDms(ConstBytes image, std::size_t offset)
{
    le::CheckRange(image.size(), offset, kDmsSize);
    return Fields::Read<AngleHolder>(image.subspan(offset, kDmsSize), kDmsFields).angle;
}

void WriteDms(Bytes image, std::size_t offset, const DmsRecord& angle)
{
    le::CheckRange(image.size(), offset, kDmsSize);
    Fields::Write(AngleHolder{angle}, image.subspan(offset, kDmsSize), kDmsFields);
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
DatumRecord DatumRecord::Read(ConstBytes image) { return ReadRecord<DatumRecord>(image, kDatumFields); }
void DatumRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kDatumFields); }
Image DatumRecord::ToImage() const { return MakeImage(*this); }

// 71
DatumKeyRecord DatumKeyRecord::Read(ConstBytes image) { return ReadRecord<DatumKeyRecord>(image, kDatumKeyFields); }
void DatumKeyRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kDatumKeyFields); }
Image DatumKeyRecord::ToImage() const { return MakeImage(*this); }

DatumKeyRecord DatumKeyRecord::ForNewDatum(std::int32_t datumId, const std::string& datumName)
{
    DatumKeyRecord r;
    r.key = datumId + 3;
    r.shortName = FittedText(datumName, kMaxShortName + 1);
    r.datumId = datumId;
    return r;
}

void DatumKeyRecord::CopyShortName(Bytes keyImage, ConstBytes datumImage)
{
    if (datumImage.size() >= DatumRecord::kNameAt + kMaxShortName)
        le::Copy(keyImage, kShortNameAt, datumImage, DatumRecord::kNameAt, kMaxShortName);
}

// 153
UnitConventionRecord UnitConventionRecord::Read(ConstBytes image)
{
    return ReadRecord<UnitConventionRecord>(image, kUnitFields);
}
void UnitConventionRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kUnitFields); }
Image UnitConventionRecord::ToImage() const { return MakeImage(*this); }

// 228 parts
HeightReferenceRecord HeightReferenceRecord::Read(ConstBytes image)
{
    return ReadRecord<HeightReferenceRecord>(image, kHeightReferenceFields);
}
void HeightReferenceRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kHeightReferenceFields); }

bool HeightReferenceRecord::SameModels(const HeightReferenceRecord& o) const
{
    return geoidModel == o.geoidModel && geoidFile == o.geoidFile && levelModel == o.levelModel &&
           levelFile == o.levelFile && offset == o.offset;
}

bool HeightReferenceRecord::SameGeoidPart(const HeightReferenceRecord& o) const
{
    return geoidFileDatum == o.geoidFileDatum && geoidModel == o.geoidModel && geoidFile == o.geoidFile;
}

bool HeightReferenceRecord::SameLevelPart(const HeightReferenceRecord& o) const
{
    return levelFileDatum == o.levelFileDatum && levelModel == o.levelModel && levelFile == o.levelFile;
}

void HeightReferenceRecord::TakeGeoidPart(const HeightReferenceRecord& o)
{
    geoidFileDatum = o.geoidFileDatum;
    geoidModel = o.geoidModel;
    geoidFile = o.geoidFile;
}

void HeightReferenceRecord::TakeLevelPart(const HeightReferenceRecord& o)
{
    levelFileDatum = o.levelFileDatum;
    levelModel = o.levelModel;
    levelFile = o.levelFile;
}

// 228
HeightSettings HeightSettings::Read(ConstBytes image)
{
    return ReadRecord<HeightSettings>(image, kHeightSettingsFields);
}
void HeightSettings::WriteTo(Bytes image) const { WriteRecord(*this, image, kHeightSettingsFields); }
Image HeightSettings::ToImage() const { return MakeImage(*this); }

namespace {
void SetReference(Bytes image, std::size_t at, ConstBytes reference)
{
    le::Copy(image, at, reference, 0, HeightReferenceRecord::kSize);
}
}  // namespace

ConstBytes HeightSettings::OutputOf(ConstBytes image)
{
    le::CheckRange(image.size(), kOutputAt, HeightReferenceRecord::kSize);
    return image.subspan(kOutputAt, HeightReferenceRecord::kSize);
}
ConstBytes HeightSettings::InputOf(ConstBytes image)
{
    le::CheckRange(image.size(), kInputAt, HeightReferenceRecord::kSize);
    return image.subspan(kInputAt, HeightReferenceRecord::kSize);
}
void HeightSettings::SetOutput(Bytes image, ConstBytes reference) { SetReference(image, kOutputAt, reference); }
void HeightSettings::SetInput(Bytes image, ConstBytes reference) { SetReference(image, kInputAt, reference); }

// 16
ProjectionHeader ProjectionHeader::Read(ConstBytes image)
{
    return ReadRecord<ProjectionHeader>(image, kProjectionFields);
}
void ProjectionHeader::WriteTo(Bytes image) const { WriteRecord(*this, image, kProjectionFields); }
Image ProjectionHeader::ToImage() const { return MakeImage(*this); }

// 17
TransverseMercatorParams TransverseMercatorParams::Read(ConstBytes image)
{
    return ReadRecord<TransverseMercatorParams>(image, kTransverseMercatorFields);
}
void TransverseMercatorParams::WriteTo(Bytes image) const { WriteRecord(*this, image, kTransverseMercatorFields); }
Image TransverseMercatorParams::ToImage() const { return MakeImage(*this); }

// 18
MercatorParams MercatorParams::Read(ConstBytes image) { return ReadRecord<MercatorParams>(image, kMercatorFields); }
void MercatorParams::WriteTo(Bytes image) const { WriteRecord(*this, image, kMercatorFields); }
Image MercatorParams::ToImage() const { return MakeImage(*this); }

// 19
ConicParams ConicParams::Read(ConstBytes image) { return ReadRecord<ConicParams>(image, kConicFields); }
void ConicParams::WriteTo(Bytes image) const { WriteRecord(*this, image, kConicFields); }
Image ConicParams::ToImage() const { return MakeImage(*this); }

// 20
ObliqueMercatorParams ObliqueMercatorParams::Read(ConstBytes image)
{
    return ReadRecord<ObliqueMercatorParams>(image, kObliqueFields);
}
void ObliqueMercatorParams::WriteTo(Bytes image) const { WriteRecord(*this, image, kObliqueFields); }
Image ObliqueMercatorParams::ToImage() const { return MakeImage(*this); }

// 21
TangentPlaneParams TangentPlaneParams::Read(ConstBytes image)
{
    return ReadRecord<TangentPlaneParams>(image, kTangentFields);
}
void TangentPlaneParams::WriteTo(Bytes image) const { WriteRecord(*this, image, kTangentFields); }
Image TangentPlaneParams::ToImage() const { return MakeImage(*this); }

// 22
StereographicParams StereographicParams::Read(ConstBytes image)
{
    return ReadRecord<StereographicParams>(image, kStereographicFields);
}
void StereographicParams::WriteTo(Bytes image) const { WriteRecord(*this, image, kStereographicFields); }
Image StereographicParams::ToImage() const { return MakeImage(*this); }

// 237
EquirectangularParams EquirectangularParams::Read(ConstBytes image)
{
    return ReadRecord<EquirectangularParams>(image, kEquirectangularFields);
}
void EquirectangularParams::WriteTo(Bytes image) const { WriteRecord(*this, image, kEquirectangularFields); }
Image EquirectangularParams::ToImage() const { return MakeImage(*this); }

std::int32_t ParameterBlockOfType(std::int32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 23: return blockTransverseMercator;
    case 7:
    case 11:
    case 17: return blockMercator;
    case 5:
    case 6:
    case 8:
    case 19:
    case 20:
    case 21:
    case 22: return blockConic;
    case 9:
    case 13: return blockObliqueMercator;
    case 12: return blockTangentPlane;
    case 10:
    case 14:
    case 18: return blockStereographic;
    case 15:
    case 16: return blockEquirectangular;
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
LocalGridHeader LocalGridHeader::Read(ConstBytes image) { return ReadRecord<LocalGridHeader>(image, kLocalGridFields); }
void LocalGridHeader::WriteTo(Bytes image) const { WriteRecord(*this, image, kLocalGridFields); }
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
DatumShiftRecord DatumShiftRecord::Read(ConstBytes image) { return ReadRecord<DatumShiftRecord>(image, kShiftFields); }
void DatumShiftRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kShiftFields); }
Image DatumShiftRecord::ToImage() const { return MakeImage(*this); }

// 188
RotationPointRecord RotationPointRecord::Read(ConstBytes image)
{
    return ReadRecord<RotationPointRecord>(image, kRotationPointFields);
}
void RotationPointRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kRotationPointFields); }
Image RotationPointRecord::ToImage() const { return MakeImage(*this); }

// 247
ShiftEpochRecord ShiftEpochRecord::Read(ConstBytes image)
{
    return ReadRecord<ShiftEpochRecord>(image, kShiftEpochFields);
}
void ShiftEpochRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kShiftEpochFields); }
Image ShiftEpochRecord::ToImage() const { return MakeImage(*this); }

void ClearShiftBlock(Bytes image)
{
    if (image.size() > kShiftHeadSize)
        le::Fill(image, kShiftHeadSize, image.size() - kShiftHeadSize);
}

std::int32_t ShiftSource(ConstBytes image) { return le::I32(image, AuxiliaryShiftLayout::kSourceAt); }
std::int32_t ShiftTarget(ConstBytes image) { return le::I32(image, AuxiliaryShiftLayout::kTargetAt); }

void SetShiftDatums(Bytes image, std::int32_t source, std::int32_t target)
{
    le::SetI32(image, AuxiliaryShiftLayout::kSourceAt, source);
    le::SetI32(image, AuxiliaryShiftLayout::kTargetAt, target);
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

std::int32_t DatumReferenceKey(ConstBytes image, const DatumReferenceLayout& layout)
{
    return le::I32(image, layout.keyAt);
}

void SwapDatumIndices(Bytes image, const DatumReferenceLayout& layout, std::int32_t other)
{
    for (std::size_t at : layout.indexOffsets) {
        const std::int32_t v = le::I32(image, at);
        if (v == 0)
            le::SetI32(image, at, other);
        else if (v == other)
            le::SetI32(image, at, 0);
    }
}

std::int32_t FixedNodeKind(ConstBytes image) { return le::I32(image, FixedNodeRef::kKindAt); }

void SetFixedNodeKind(Bytes image, std::int32_t kind) { le::SetI32(image, FixedNodeRef::kKindAt, kind); }

// 204
FixedNodeRecord FixedNodeRecord::Read(ConstBytes image) { return ReadRecord<FixedNodeRecord>(image, kFixedNodeFields); }
void FixedNodeRecord::WriteTo(Bytes image) const { WriteRecord(*this, image, kFixedNodeFields); }
Image FixedNodeRecord::ToImage() const { return MakeImage(*this); }

}  // namespace Zel::geo2::codecs

/*
 * Converts the object item's blocks between raw bytes and structs, mostly by handing an offset
 * table to the shared field reader and writer. Fields that need other treatment stay out of the
 * tables: the counts in the outline header and gun array are read with the record but written only
 * by WriteContents, and the towing object's second copy is only written with it. The old outline
 * block is handled by direct byte access, with its count and its points written by separate calls.
 * The short aliases name the record types both in the tables and in the method definitions.
 */
#include "database/codecs/ObjectRecords.h"

#include <algorithm>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using OR = ObjectRecord;
// Kept as a named entry because ReadType uses its offset without going through the table.
const Fields::Number kObjectType{4, &OR::type};
const auto kObjectFields = std::tuple{
    Fields::Number{0, &OR::objectId},
    kObjectType,
    Fields::Number{8, &OR::latency},
    Fields::Number{12, &OR::heightAboveDraftReference},
    Fields::Number{16, &OR::sdDraft},
    Fields::Number{20, &OR::sdSquat},
    Fields::Number{24, &OR::sdLoad},
    Fields::Number{28, &OR::sdTide},
    Fields::PaddedText{32, OR::kDescriptionCapacity, &OR::description},
};

using OT = ObjectText;
const auto kTextFields = std::tuple{
    Fields::Number{0, &OT::objectId},
    Fields::PaddedText{4, 76, &OT::text},
};

using QT = ObjectQualityTypes;
const auto kQualityTypesFields = std::tuple{
    Fields::Number{0, &QT::objectId},
    Fields::Text{8, QT::kTextCapacity, &QT::text},
};

using TC = ObjectTimeCorrection;
const auto kTimeCorrectionFields = std::tuple{
    Fields::Number{0, &TC::objectId},
    Fields::Number{4, &TC::hoursToUtc},
    Fields::Number{8, &TC::secondsToMaster},
};

using OH = OutlineHeader;
// The table stops at 44, where the counts begin. Adding them to it would make WriteTo replace the
// stored counts with those in the record, which are zeros in a freshly made header.
const auto kOutlineHeaderFields = std::tuple{
    Fields::Number{0, &OH::objectId},
    Fields::PaddedText{OH::kNameOffset, OH::kNameCapacity, &OH::name},
    Fields::Number{40, &OH::objectId2},
};
// Eight 4-byte counts from 44 end at 76, which is kSize and also the place of the point count in
// the old block.
const Fields::Array kOutlineContents{44, &OH::contents};

using OS = OutlineSettings;
const auto kOutlineSettingsFields = std::tuple{
    Fields::Number{0, &OS::objectId},    Fields::Number{4, &OS::slot},   Fields::Number{8, &OS::blobObjectId},
    Fields::Number{288, &OS::viewFlags}, Fields::Array{344, &OS::scale},
};

using OP = OutlinePoint;
const auto kOutlinePointFields = std::tuple{
    Fields::Number{0, &OP::x},       Fields::Number{4, &OP::y},       Fields::Number{8, &OP::z},
    Fields::Number{12, &OP::first},  Fields::Number{16, &OP::filled}, Fields::Number{20, &OP::penStyle},
    Fields::Number{24, &OP::colour},
};

using GA = GunArray;
// A second entry for the same member as offset 0. It is outside the table so that Read takes the
// id from offset 0 alone, and a differing copy cannot replace it.
const Fields::Number kTowingObjectCopy{44, &GA::towingObjectId};
const auto kGunArrayFields = std::tuple{
    Fields::Number{0, &GA::towingObjectId},
    Fields::PaddedText{4, 36, &GA::name},
    Fields::Number{40, &GA::arrayId},
};
const Fields::Array kGunArrayContents{48, &GA::contents};

using TO = TowedObjectRecord;
const auto kTowedObjectFields = std::tuple{
    Fields::Number{0, &TO::shapeId},
    Fields::Text{4, TO::kNameCapacity, &TO::name},
    Fields::Number{40, &TO::objectId},
    Fields::Number{44, &TO::towingObjectId},
};

using GM = GunMask;
// The mask's field has room for 16 bytes, from 79 to 94, but no more than 8 characters are written
// to it.
constexpr std::size_t kMaskLength = 8;
const auto kGunMaskFields = std::tuple{
    Fields::Number{0, &GM::towingObjectId},
    Fields::Number{4, &GM::arrayId},
    Fields::PaddedText{79, 16, &GM::mask},
    Fields::Number{96, &GM::value},
};

using GP = GunArrayParameters;
const auto kGunArrayParameterFields = std::tuple{
    Fields::Number{0, &GP::towingObjectId}, Fields::Number{4, &GP::arrayId},      Fields::Array{8, &GP::towPointVessel},
    Fields::Array{20, &GP::towPointSea},    Fields::Array{32, &GP::centreOffset}, Fields::Number{40, &GP::pressure},
    Fields::Number{44, &GP::pressureUnit},  Fields::Number{48, &GP::volumeUnit},  Fields::Number{52, &GP::depthUnit},
};

using GD = GunDefinition;
const auto kGunDefinitionFields = std::tuple{
    Fields::Number{0, &GD::towingObjectId},
    Fields::Number{4, &GD::arrayId},
    Fields::Number{8, &GD::gunNumber},
    Fields::Number{12, &GD::x},
    Fields::Number{16, &GD::y},
    Fields::Number{20, &GD::z},
    Fields::Number{24, &GD::volume},
};

using DS = DepthSensorDefinition;
const auto kDepthSensorFields = std::tuple{
    Fields::Number{0, &DS::towingObjectId},
    Fields::Number{4, &DS::arrayId},
    Fields::Number{8, &DS::sensorNumber},
    Fields::PaddedText{12, 12, &DS::serialNumber},
    Fields::Number{24, &DS::x},
    Fields::Number{28, &DS::y},
    Fields::Number{32, &DS::depthCorrection},
};

using BR = BundleRecord;
// Bytes 72 to 83, between pairedNodeDistance and colourIndex, have no entry and survive a write.
const auto kBundleFields = std::tuple{
    Fields::Number{0, &BR::objectId},        Fields::PaddedText{BR::kNameOffset, BR::kNameCapacity, &BR::name},
    Fields::Number{40, &BR::radius},         Fields::Number{48, &BR::lengthBeforeCrp},
    Fields::Number{56, &BR::lengthAfterCrp}, Fields::Number{64, &BR::pairedNodeDistance},
    Fields::Number{84, &BR::colourIndex},
};

}  // namespace

OR OR::Read(ConstBytes b) { return Fields::Read<OR>(b, kObjectFields); }
void OR::WriteTo(Bytes b) const { Fields::Write(*this, b, kObjectFields); }
// Walks the same table as WriteTo but passes over the text entry, so the record's description need
// not be filled in.
void OR::WriteNumbersTo(Bytes b) const { Fields::WriteNumbers(*this, b, kObjectFields); }
std::int32_t OR::ReadType(ConstBytes b)
{
    // A short block gives 0 instead of an error, so a result of 0 does not tell a stored type 0
    // from a block cut off before byte 8.
    return b.size() < kObjectType.offset + sizeof(std::int32_t) ? 0 : le::I32(b, kObjectType.offset);
}

OT OT::Read(ConstBytes b) { return Fields::Read<OT>(b, kTextFields); }
void OT::WriteTo(Bytes b) const { Fields::Write(*this, b, kTextFields); }

TC TC::Read(ConstBytes b) { return Fields::Read<TC>(b, kTimeCorrectionFields); }
void TC::WriteTo(Bytes b) const { Fields::Write(*this, b, kTimeCorrectionFields); }

OH OH::Read(ConstBytes b)
{
    OH r = Fields::Read<OH>(b, kOutlineHeaderFields);
    Fields::ReadField(kOutlineContents, r, b);
    return r;
}
void OH::WriteTo(Bytes b) const { Fields::Write(*this, b, kOutlineHeaderFields); }
void OH::WriteContents(Bytes b, const std::array<std::int32_t, 8>& contents)
{
    // The temporary record only carries the counts to the field writer; its other members are not
    // written, so the ids and the name in the block stay.
    OH r;
    r.contents = contents;
    Fields::WriteField(kOutlineContents, r, b);
}

std::int32_t OH::ReadOldPointCount(ConstBytes b)
{
    // The stored count is clamped so that a caller can use it as a loop limit: -5 gives 0 and 1200
    // gives 1000. At 28 bytes a point, 1000 points from offset 80 end at 28080, the size of the
    // old block.
    return std::clamp(le::I32(b, kOldPointCountOffset), 0, kOldMaxPoints);
}

// The count is stored as given; the clamp applies only on reading.
void OH::WriteOldPointCount(Bytes b, std::int32_t count) { le::SetI32(b, kOldPointCountOffset, count); }

void OH::WriteOldPoints(Bytes b, ConstBytes points)
{
    // The check must come first: it refuses points that do not fit before anything is cleared, and
    // it makes sure the block reaches offset 80, without which the unsigned subtraction below
    // would wrap.
    le::CheckRange(b.size(), kOldPointsOffset, points.size());
    // Clearing before copying leaves no old vertices behind a shorter outline: two points fill
    // bytes 80 to 135 and the rest is zero. For the same reason, points must not be a view into
    // this block, as it would be cleared before it is copied.
    le::Fill(b, kOldPointsOffset, b.size() - kOldPointsOffset);
    le::Copy(b, kOldPointsOffset, points, 0, points.size());
}

// The last byte of the 36-byte field is left out, as it is the terminator's place.
std::string OH::ReadName(ConstBytes b) { return le::RawText(b, kNameOffset, kNameCapacity - 1); }

OS OS::Read(ConstBytes b) { return Fields::Read<OS>(b, kOutlineSettingsFields); }
void OS::WriteTo(Bytes b) const { Fields::Write(*this, b, kOutlineSettingsFields); }

// Builds the descriptor in memory only; blobObjectId stays 0. The scale has to be set here because
// a default record holds 0 for each axis.
OS OS::New(std::int32_t objectId)
{
    OS s;
    s.objectId = objectId;
    s.slot = kShapePointsSlot;
    s.viewFlags = 63;
    s.scale[0] = s.scale[1] = s.scale[2] = 1.0;
    return s;
}

int OP::ViewOfFirstFlag(std::int32_t first)
{
    // The flags have no arithmetic relation to the view codes, hence the explicit cases. An
    // ordinary polygon start, 1, takes the default and gives 10, as does 0.
    switch (first) {
    case 2: return 4;
    case 3: return 3;
    case 4: return 0;
    default: return 10;
    }
}

OP OP::Read(ConstBytes b) { return Fields::Read<OP>(b, kOutlinePointFields); }
// The first flag is stored as the record holds it, so a point read with 3 goes back as 3 unless
// the caller sets it to 1.
void OP::WriteTo(Bytes b) const { Fields::Write(*this, b, kOutlinePointFields); }

GA GA::Read(ConstBytes b)
{
    GA r = Fields::Read<GA>(b, kGunArrayFields);
    Fields::ReadField(kGunArrayContents, r, b);
    return r;
}
std::int32_t GA::ReadTowingObjectCopy(ConstBytes b) { return le::I32(b, kTowingObjectCopy.offset); }
void GA::WriteTo(Bytes b) const
{
    Fields::Write(*this, b, kGunArrayFields);
    // Writing the copy from the same member keeps offsets 0 and 44 equal after each write. The
    // counts from 48 are not touched.
    Fields::WriteField(kTowingObjectCopy, *this, b);
}
void GA::WriteContents(Bytes b, const std::array<std::int32_t, 4>& contents)
{
    GA r;
    r.contents = contents;
    Fields::WriteField(kGunArrayContents, r, b);
}

TO TO::Read(ConstBytes b) { return Fields::Read<TO>(b, kTowedObjectFields); }
void TO::WriteTo(Bytes b) const { Fields::Write(*this, b, kTowedObjectFields); }

std::int32_t GM::MaskValue(const std::string& mask)
{
    std::uint32_t v = 0;
    // Each character shifts the earlier ones up by one bit, so "101" gives 1, 2, 5 and an empty
    // mask gives 0. The sum is unsigned so that a shift into the top bit is well defined.
    for (char c : mask)
        v = (v << 1) | (c == '1' ? 1u : 0u);
    return static_cast<std::int32_t>(v);
}

GM GM::Read(ConstBytes b) { return Fields::Read<GM>(b, kGunMaskFields); }
void GM::WriteTo(Bytes b) const
{
    // The mask is written cut to kMaskLength and its value computed from what is written.
    GM written = *this;
    // Cutting before computing keeps text and number in step: "1111000011" is stored as "11110000"
    // with 240, where the uncut text would give 963. A mask shorter than 8 is kept whole. The work
    // is done on a copy, so the caller's record keeps its own mask and value.
    written.mask = mask.substr(0, kMaskLength);
    written.value = MaskValue(written.mask);
    Fields::Write(written, b, kGunMaskFields);
}

GP GP::Read(ConstBytes b) { return Fields::Read<GP>(b, kGunArrayParameterFields); }
void GP::WriteTo(Bytes b) const { Fields::Write(*this, b, kGunArrayParameterFields); }

GD GD::Read(ConstBytes b) { return Fields::Read<GD>(b, kGunDefinitionFields); }
void GD::WriteTo(Bytes b) const { Fields::Write(*this, b, kGunDefinitionFields); }

DS DS::Read(ConstBytes b) { return Fields::Read<DS>(b, kDepthSensorFields); }
void DS::WriteTo(Bytes b) const { Fields::Write(*this, b, kDepthSensorFields); }
// Leaves the 12 bytes of the serial number from offset 12 alone, while the ids before it and the
// position and correction behind it are written.
void DS::WriteNumbersTo(Bytes b) const { Fields::WriteNumbers(*this, b, kDepthSensorFields); }

QT QT::Read(ConstBytes b) { return Fields::Read<QT>(b, kQualityTypesFields); }
void QT::WriteTo(Bytes b) const { Fields::Write(*this, b, kQualityTypesFields); }

BR BR::Read(ConstBytes b) { return Fields::Read<BR>(b, kBundleFields); }
void BR::WriteTo(Bytes b) const { Fields::Write(*this, b, kBundleFields); }
void BR::WriteNumbersTo(Bytes b) const { Fields::WriteNumbers(*this, b, kBundleFields); }

}  // namespace Zel::Codecs

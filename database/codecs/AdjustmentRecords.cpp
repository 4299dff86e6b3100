#include "database/codecs/AdjustmentRecords.h"

#include <algorithm>
#include <bit>

#include "database/codecs/DefinitionRecords.h"
#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace Fields {
// An int32 member stored in one byte.
template <typename Record>
struct Byte {
    std::size_t offset;
    std::int32_t Record::*member;
};
template <typename Record>
Byte(std::size_t, std::int32_t Record::*) -> Byte<Record>;
template <typename Record>
void ReadField(const Byte<Record>& f, Record& r, le::ConstBytes b)
{
    r.*f.member = le::Get<std::uint8_t>(b, f.offset);
}
}  // namespace Fields

namespace {

using AdjSettings = AdjustmentSettingsRecord;
const auto kAdjustmentSettingsFields = std::tuple{
    Fields::Text{0, AdjSettings::kNameCapacity, &AdjSettings::name},
    Fields::Number{52, &AdjSettings::id},
    Fields::Number{56, &AdjSettings::referenceId},
    Fields::Number{60, &AdjSettings::mode},
    Fields::Number{64, &AdjSettings::contentFlags},
    Fields::Number{68, &AdjSettings::flags},
    Fields::Number{72, &AdjSettings::count72},
    Fields::Number{76, &AdjSettings::value76},
    Fields::Number{80, &AdjSettings::value80},
    Fields::Number{84, &AdjSettings::value84},
    Fields::Number{88, &AdjSettings::minimumLimit},
    Fields::Number{92, &AdjSettings::value92},
    Fields::Number{96, &AdjSettings::count96},
    Fields::Number{129, &AdjSettings::unitsFlag},
    Fields::Number{130, &AdjSettings::unit},
    Fields::Number{131, &AdjSettings::kind},
    Fields::Number{136, &AdjSettings::value136},
    Fields::Array{144, &AdjSettings::position},
    Fields::Number{168, &AdjSettings::referenceNode},
};

using AdjEntry = AdjustmentEntryRecord;
const auto kAdjustmentEntryOldFields = std::tuple{
    Fields::Number{0, &AdjEntry::mode},       Fields::Number{4, &AdjEntry::flags},
    Fields::Number{8, &AdjEntry::factor8},    Fields::Number{12, &AdjEntry::factor12},
    Fields::Array{16, &AdjEntry::bytes16},    Fields::Number{24, &AdjEntry::weighting},
    Fields::Number{28, &AdjEntry::aprioriSd}, Fields::Number{32, &AdjEntry::observation},
    Fields::Number{44, &AdjEntry::limit},
};
const auto kAdjustmentEntryFields =
    std::tuple_cat(kAdjustmentEntryOldFields, std::tuple{
                                                  Fields::Array{36, &AdjEntry::nodes},
                                                  Fields::Number{48, &AdjEntry::limit2},
                                                  Fields::Number{76, &AdjEntry::value76},
                                              });

}  // namespace

AdjSettings AdjSettings::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<AdjSettings>(b, kAdjustmentSettingsFields);
}
void AdjSettings::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdjustmentSettingsFields); }

AdjEntry AdjEntry::Read(std::span<const std::uint8_t> b) { return Fields::Read<AdjEntry>(b, kAdjustmentEntryFields); }
void AdjEntry::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdjustmentEntryFields); }
void AdjEntry::ReadOld(std::span<const std::uint8_t> b, AdjEntry& into)
{
    Fields::ReadInto(b, into, kAdjustmentEntryOldFields);
}

namespace {

using ObjPart = ObjectDefRecord;
// Version 5 of the object part.
const auto kObjectPartFields = std::tuple{
    Fields::Array{0, &ObjPart::bytes52},        Fields::Array{40, &ObjPart::scannedIds},
    Fields::Array{80, &ObjPart::associatedIds}, Fields::Number{120, &ObjPart::tideStrategy},
    Fields::Array{124, &ObjPart::bytes176},     Fields::Array{160, &ObjPart::values212},
    Fields::Array{184, &ObjPart::bytes240},     Fields::Number{192, &ObjPart::index},
    Fields::Number{196, &ObjPart::value252},    Fields::Number{200, &ObjPart::value256},
    Fields::Number{204, &ObjPart::value260},    Fields::Number{208, &ObjPart::value264},
    Fields::Array{212, &ObjPart::bytes268},     Fields::Number{260, &ObjPart::value316},
    Fields::Number{264, &ObjPart::pressure},    Fields::Number{268, &ObjPart::value324},
    Fields::Number{272, &ObjPart::density},     Fields::Array{296, &ObjPart::bytes352},
};
// Versions 1 to 4: the height definition sits at 120 to 1196 (and in version 4 its
// last 12 bytes at 1329).
const auto kObjectPartFields1 = std::tuple{
    Fields::Array{0, &ObjPart::bytes52},        Fields::Array{40, &ObjPart::scannedIds},
    Fields::Array{80, &ObjPart::associatedIds}, Fields::Array{1196, &ObjPart::values212},
    Fields::Array{1220, &ObjPart::bytes240},
};
const auto kObjectPartFields2 = std::tuple{
    Fields::Number{1228, &ObjPart::index},
    Fields::Number{1232, &ObjPart::value252},
};
const auto kObjectPartFields3 = std::tuple{
    Fields::Number{1236, &ObjPart::value256}, Fields::Number{1240, &ObjPart::value260},
    Fields::Number{1244, &ObjPart::value264}, Fields::Array{1248, &ObjPart::bytes268},
    Fields::Number{1296, &ObjPart::value316}, Fields::Number{1300, &ObjPart::pressure},
    Fields::Byte{1304, &ObjPart::value324},   Fields::Number{1305, &ObjPart::density},
};

using ObjHeight = OldObjectHeightRecord;
constexpr std::size_t kHeightAt = 120;
const auto kObjectHeightFields = std::tuple{
    Fields::Number{kHeightAt, &ObjHeight::type},
    Fields::Number{kHeightAt + 4, &ObjHeight::sourceId},
    Fields::Number{kHeightAt + 8, &ObjHeight::value},
    Fields::Number{kHeightAt + 12, &ObjHeight::closestOption},
    Fields::Array{kHeightAt + 16, &ObjHeight::stationIds},
    Fields::Text{kHeightAt + 32, ObjHeight::kStationNameCapacity, &ObjHeight::stationName0},
    Fields::Text{kHeightAt + 32 + ObjHeight::kStationNameCapacity, ObjHeight::kStationNameCapacity,
                 &ObjHeight::stationName1},
    Fields::Text{kHeightAt + 32 + 2 * ObjHeight::kStationNameCapacity, ObjHeight::kStationNameCapacity,
                 &ObjHeight::stationName2},
    Fields::Text{kHeightAt + 32 + 3 * ObjHeight::kStationNameCapacity, ObjHeight::kStationNameCapacity,
                 &ObjHeight::stationName3},
};
const auto kObjectHeightFields4 = std::tuple{
    Fields::Number{1329, &ObjHeight::computedValue},
    Fields::Number{1333, &ObjHeight::computedMode},
    Fields::Number{1337, &ObjHeight::computedId},
};

constexpr std::size_t kObjectPartSizes[] = {12, 1228, 1236, 1368, 1368, ObjectAdjustmentEntry::kSize};

}  // namespace

const std::string& ObjHeight::StationName(std::size_t i) const
{
    const std::string* names[] = {&stationName0, &stationName1, &stationName2, &stationName3};
    return *names[std::min<std::size_t>(i, 3)];
}
float ObjHeight::ValueAsSingle() const { return std::bit_cast<float>(value); }
bool ObjHeight::operator==(const ObjHeight& o) const
{
    return type == o.type && sourceId == o.sourceId && value == o.value && closestOption == o.closestOption &&
           stationIds == o.stationIds && stationName0 == o.stationName0 && stationName1 == o.stationName1 &&
           stationName2 == o.stationName2 && stationName3 == o.stationName3 &&
           std::bit_cast<std::int32_t>(computedValue) == std::bit_cast<std::int32_t>(o.computedValue) &&
           computedMode == o.computedMode && computedId == o.computedId;
}

std::size_t ObjectAdjustmentEntry::SizeOfVersion(int version)
{
    return version >= 0 && version <= kVersion ? kObjectPartSizes[version] : 0;
}

void ObjectAdjustmentEntry::ReadInto(std::span<const std::uint8_t> entry, int version, ObjPart& object)
{
    if (version == kVersion) {
        Fields::ReadInto(entry, object, kObjectPartFields);
        return;
    }
    if (version < 1 || version > kVersion)
        return;
    Fields::ReadInto(entry, object, kObjectPartFields1);
    if (version >= 2)
        Fields::ReadInto(entry, object, kObjectPartFields2);
    if (version >= 3)
        Fields::ReadInto(entry, object, kObjectPartFields3);
}

void ObjectAdjustmentEntry::Write(const ObjPart& object, std::span<std::uint8_t> entry)
{
    Fields::Write(object, entry, kObjectPartFields);
}

ObjHeight ObjectAdjustmentEntry::ReadHeight(std::span<const std::uint8_t> entry, int version)
{
    ObjHeight h = Fields::Read<ObjHeight>(entry, kObjectHeightFields);
    if (version == 4)
        Fields::ReadInto(entry, h, kObjectHeightFields4);
    return h;
}

}  // namespace Zel::Codecs

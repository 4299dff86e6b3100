#include "objects/dredging/DredgeTypes.h"

#include "foundation/bytes/LittleEndian.h"

#include <algorithm>
#include <cmath>

namespace Zel::Dredging {

namespace {

struct TypeRow {
    const char* name;
    const char* bitmap;
};

const TypeRow* TypeOf(std::int32_t type)
{
    static const TypeRow rows[9] = {
        {"Cutter", "Cutter.bmp"},
        {"Hopper, one dredge head", "Hopper1.bmp"},
        {"Hopper, two dredge heads", "Hopper2.bmp"},
        {"Split Barge", "SplitBarge.bmp"},
        {"Spreader Pontoon", "Spreader.bmp"},
        {"Rock Dumper", "RockDumper.bmp"},
        {"Grab", "Tamsora_Obj_Drg.bmp"},
        {"Backhoe", "Backhoe.bmp"},
        {"FPROV Gaussian", "FPROV_Gaussian.bmp"},
    };
    return type >= 1 && type <= 9 ? &rows[type - 1] : nullptr;
}

} // namespace

std::string GetDredgeTypeName(std::int32_t type)
{
    const TypeRow* row = TypeOf(type);
    return row ? row->name : "Undefined";
}

std::string GetDredgeTypeBitmapName(std::int32_t type)
{
    const TypeRow* row = TypeOf(type);
    return row ? row->bitmap : "";
}

std::string GetDredgingStatusName(std::int32_t status)
{
    switch (status) {
    case StatusSailingEmpty: return "Sailing Empty";
    case StatusDredging: return "Dredging";
    case StatusSailingLoaded: return "Sailing Loaded";
    case StatusDumping: return "Dumping";
    case StatusPumpingAshore: return "Pumping Ashore";
    default: return "Unknown";
    }
}

bool IsSplitBargeOrGrabDredge(std::int32_t t) { return t == 4 || t == 7; }
bool IsHopperBargeOrDumper(std::int32_t t) { return t == 2 || t == 3 || t == 4 || t == 6; }

int GetDredgeDensityVelocitySensorCount(std::int32_t t)
{
    if (t == 1 || t == 2 || t == 5 || t == 9)
        return 1;
    return t == 3 ? 2 : 0;
}

bool IsHopperOrSplitBarge(std::int32_t t) { return t == 2 || t == 3 || t == 4; }
bool IsHopperDredge(std::int32_t t) { return t == 2 || t == 3; }
bool IsGrabOrBackhoe(std::int32_t t) { return t == 7 || t == 8; }
bool IsFallPipeRovDredge(std::int32_t t) { return t == 9; }

int GetDredgeHeadCount(std::int32_t t)
{
    if (t == 1 || t == 2 || t == 5 || t == 7 || t == 8 || t == 9)
        return 1;
    return t == 3 ? 2 : 0;
}

bool HasDredgeHeadNode(std::int32_t t) { return t == 1 || t == 2 || t == 3 || t == 5 || t == 7 || t == 8; }
bool IsTwoHeadHopper(std::int32_t t) { return t == 3; }
bool IsCutterOrBackhoe(std::int32_t t) { return t == 1 || t == 8; }

int GetStatusTranslationCount(std::span<const std::uint8_t> record)
{
    return std::clamp(le::I32(record, kStatusCountOffset), 0, kMaxStatusEntries);
}

void SetDefaultStatusTranslation(std::span<std::uint8_t> record)
{
    le::SetI32(record, kStatusCountOffset, 5);
    for (int i = 0; i < kMaxStatusEntries; ++i) {
        const std::int32_t v = i < 5 ? i + 1 : 0;
        le::SetI32(record, kStatusExternalOffset + 4 * static_cast<std::size_t>(i), v);
        le::SetI32(record, kStatusInternalOffset + 4 * static_cast<std::size_t>(i), v);
    }
}

bool IsStatusTranslated(std::int32_t code, std::span<const std::uint8_t> record)
{
    const int n = GetStatusTranslationCount(record);
    for (int i = 0; i < n; ++i)
        if (le::I32(record, kStatusInternalOffset + 4 * static_cast<std::size_t>(i)) == code)
            return true;
    return false;
}

std::int32_t TranslateStatus(std::int32_t code, std::span<const std::uint8_t> record)
{
    const int n = GetStatusTranslationCount(record);
    if (n == 0)
        return code;
    for (int i = 0; i < n; ++i)
        if (le::I32(record, kStatusInternalOffset + 4 * static_cast<std::size_t>(i)) == code)
            return le::I32(record, kStatusExternalOffset + 4 * static_cast<std::size_t>(i));
    return 0;
}

std::int32_t GetUpdateRateClass(float interval)
{
    if (interval == 0)
        return 3;
    const double k = std::trunc(1.0 / static_cast<double>(interval) + 0.5);
    if (k == 3 || k == 5 || k == 7)
        return static_cast<std::int32_t>(k);
    return 3;
}

} // namespace Zel::Dredging

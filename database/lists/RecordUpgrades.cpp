/*
 * Brings driver ids and system types of older system records to their current values and builds
 * the ASCII logger record. UpgradeSystemTypeCode handles version 0 records through a table and
 * then a digit rule, while ReplaceRetiredTypeCodes swaps single retired ids whatever the version.
 * Records are changed in place, and neither of the two steps calls the other.
 */
#include "database/lists/RecordUpgrades.h"

#include <cstring>
#include <limits>

#include "database/codesets/TypeCodes.h"
#include "foundation/bytes/LittleEndian.h"

namespace {

struct TypeMap {
    std::int32_t oldId;
    std::int32_t newId;
    std::int32_t systemType;
};
constexpr std::int32_t kUnchanged = -1;

constexpr TypeMap kTypeMap[] = {
    {1010, 310001, stUnderwaterSensor}, {1054, 310002, stUnderwaterSensor},   {1055, 300001, stSpeedLog},
    {1056, 300002, stSpeedLog},         {1057, 300003, stSpeedLog},           {1058, 300004, stSpeedLog},
    {1064, 310003, stUnderwaterSensor}, {1066, 310004, stUnderwaterSensor},   {1069, 310005, stUnderwaterSensor},
    {1070, 310006, stUnderwaterSensor}, {100083, 310006, stUnderwaterSensor}, {1071, 310007, stUnderwaterSensor},
    {100072, 312001, kUnchanged},       {1073, 310008, stUnderwaterSensor},   {1081, 310009, stUnderwaterSensor},
    {1082, 310010, stUnderwaterSensor}, {1084, 310011, stUnderwaterSensor},   {1085, 310012, stUnderwaterSensor},
    {1086, 310013, stUnderwaterSensor}, {1087, 310014, stUnderwaterSensor},   {1088, 310015, stUnderwaterSensor},
    {1089, 300005, stSpeedLog},         {1090, 310016, stUnderwaterSensor},   {1091, 310017, stUnderwaterSensor},
    {1092, 310018, stUnderwaterSensor}, {1093, 310019, stUnderwaterSensor},   {1094, 310020, stUnderwaterSensor},
    {1096, 300007, stSpeedLog},         {1097, 310022, stUnderwaterSensor},
};

constexpr std::pair<std::int32_t, std::int32_t> kRetired[] = {
    {30181, 30169}, {50203, 50185}, {120245, 120231}, {180083, 180076}, {200188, 200057},
};

bool ReplaceRetired(sSysEntry& s)
{
    // No target is itself in the first column, so one replacement settles an id and a second pass
    // reports no change.
    for (const auto& [from, to] : kRetired) {
        if (s.DriverId() == from) {
            s.SetDriverId(to);
            return true;
        }
    }
    return false;
}

}  // namespace

// The version is left as it was, so a record passed in twice is mapped twice: 1072 becomes 100072,
// and that becomes 312001.
bool UpgradeSystemTypeCode(sSysEntry& system)
{
    if (static_cast<std::uint8_t>(system.Version()) >= 1)  // the low byte of the version
        return true;
    const std::int32_t driver = system.DriverId();
    // Adding 99000 to 1055 gives 100055, its AB00CD form, so both spellings lead to 300001.
    for (const TypeMap& m : kTypeMap) {
        // 1xxx codes also appear with 100000 added.
        if (driver == m.oldId || (m.oldId < 10000 && driver == m.oldId + 99000)) {
            system.SetDriverId(m.newId);
            if (m.systemType != kUnchanged)
                system.SetSystemType(m.systemType);
            break;
        }
    }
    // Four-digit codes ABCD become AB00CD. A (damaged) code whose mapping does not fit
    // an int32 stays as it is.
    const std::int32_t code = system.DriverId();
    // Table results are six digits long and pass by this step. 1234 gives 12 * 10000 + 34 =
    // 120034; the 64-bit product matters only for large negative codes, as the code has no lower
    // bound here.
    if (code < kDriverIdsPerSystemType) {
        const std::int64_t mapped = std::int64_t{code / 100} * kDriverIdsPerSystemType + code % 100;
        if (mapped >= std::numeric_limits<std::int32_t>::min())
            system.SetDriverId(static_cast<std::int32_t>(mapped));
    }
    return false;
}

bool ReplaceRetiredTypeCodes(std::span<sSysEntry> systems)
{
    bool changed = false;
    for (sSysEntry& s : systems)
        changed |= ReplaceRetired(s);
    return changed;
}

bool ReplaceRetiredTypeCodes(std::vector<sSysEntry*>& systems)
{
    bool changed = false;
    // Null pointers are skipped; the rest are visited even after a change is found.
    for (sSysEntry* s : systems)
        changed |= s && ReplaceRetired(*s);
    return changed;
}

sSysEntry MakeAsciiLoggerSystem(std::int32_t systemId)
{
    sSysEntry s;
    s.SetInt32(sSysEntry::OffSize, static_cast<std::int32_t>(sSysEntry::kSize));
    s.SetVersion(sSysEntry::kVersion);
    s.SetSystemType(stOutput);
    s.SetDriverId(kAsciiLoggerDriverId);
    s.SetUpdateRate(1.0f);
    s.SetSystemId(systemId);
    s.SetRawName("ASCII Logger");
    s.SetInt32(sSysEntry::OffValue692, 1);
    return s;
}

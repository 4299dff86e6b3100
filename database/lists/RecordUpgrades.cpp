#include "database/lists/RecordUpgrades.h"

#include <cstring>

#include "database/codesets/TypeCodes.h"
#include "database/file/LittleEndian.h"

namespace le = Zel::le;

namespace {

struct TypeMap {
    std::int32_t oldId;
    std::int32_t newId;
    std::int32_t systemType;
};
constexpr std::int32_t kUnchanged = -1;

constexpr TypeMap kTypeMap[] = {
    {1010, 310001, stUnderwaterSensor}, {1054, 310002, stUnderwaterSensor}, {1055, 300001, stSpeedLog},
    {1056, 300002, stSpeedLog}, {1057, 300003, stSpeedLog}, {1058, 300004, stSpeedLog},
    {1064, 310003, stUnderwaterSensor}, {1066, 310004, stUnderwaterSensor}, {1069, 310005, stUnderwaterSensor},
    {1070, 310006, stUnderwaterSensor}, {100083, 310006, stUnderwaterSensor}, {1071, 310007, stUnderwaterSensor},
    {100072, 312001, kUnchanged}, {1073, 310008, stUnderwaterSensor}, {1081, 310009, stUnderwaterSensor},
    {1082, 310010, stUnderwaterSensor}, {1084, 310011, stUnderwaterSensor}, {1085, 310012, stUnderwaterSensor},
    {1086, 310013, stUnderwaterSensor}, {1087, 310014, stUnderwaterSensor}, {1088, 310015, stUnderwaterSensor},
    {1089, 300005, stSpeedLog}, {1090, 310016, stUnderwaterSensor}, {1091, 310017, stUnderwaterSensor},
    {1092, 310018, stUnderwaterSensor}, {1093, 310019, stUnderwaterSensor}, {1094, 310020, stUnderwaterSensor},
    {1096, 300007, stSpeedLog}, {1097, 310022, stUnderwaterSensor},
};

constexpr std::pair<std::int32_t, std::int32_t> kRetired[] = {
    {30181, 30169}, {50203, 50185}, {120245, 120231}, {180083, 180076}, {200188, 200057},
};

bool ReplaceRetired(sSysEntry& s)
{
    for (const auto& [from, to] : kRetired) {
        if (s.DriverId() == from) {
            s.SetDriverId(to);
            return true;
        }
    }
    return false;
}

}  // namespace

bool UpgradeSystemTypeCode(sSysEntry& system)
{
    if (system.bytes[sSysEntry::OffVersion] >= 1)
        return true;
    const std::int32_t driver = system.DriverId();
    for (const TypeMap& m : kTypeMap) {
        // 1xxx codes also appear with 100000 added.
        if (driver == m.oldId || (m.oldId < 10000 && driver == m.oldId + 99000)) {
            system.SetDriverId(m.newId);
            if (m.systemType != kUnchanged)
                system.SetSystemType(m.systemType);
            break;
        }
    }
    // Old four-digit codes gain the 9900-wide step of their hundreds; a
    // negative code is no old code and stays as it is.
    const std::int32_t code = system.DriverId();
    if (code >= 0 && code < 10000)
        system.SetDriverId(code + (code / 100) * 9900);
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
    le::SetF32(s.bytes, sSysEntry::OffUpdateRate, 1.0f);
    s.SetSystemId(systemId);
    s.SetRawName("ASCII Logger");
    s.SetInt32(sSysEntry::OffValue692, 1);
    return s;
}

EchosounderRecord InitEchosounderRecord()
{
    EchosounderRecord r{};
    le::SetI32(r, 0, static_cast<std::int32_t>(kEchosounderSize));
    le::SetI16(r, 4, 1);
    return r;
}

EchosounderRecord ConvertEchosounderRecord(std::span<const std::uint8_t, kEchosounderOldSize> old)
{
    EchosounderRecord r = InitEchosounderRecord();
    // {old offset, new offset, bytes}
    static constexpr std::size_t kMoves[][3] = {
        {4, 8, 4},     {20, 16, 4},   {24, 424, 8},  {32, 432, 8},  {44, 504, 17}, {61, 20, 227},
        {288, 248, 8}, {304, 12, 4},  {312, 264, 8}, {320, 272, 8}, {333, 465, 3}, {336, 280, 8},
        {344, 288, 8}, {360, 296, 8}, {368, 304, 8}, {384, 312, 8}, {396, 320, 31}, {427, 464, 1},
        {428, 352, 4}, {432, 360, 24}, {456, 384, 4}, {464, 388, 4}, {472, 392, 16}, {488, 408, 12},
        {504, 440, 8}, {512, 468, 20}, {536, 448, 8}, {544, 488, 4}, {552, 496, 8}, {560, 456, 8},
    };
    for (const auto& m : kMoves)
        le::Copy(r, m[1], old, m[0], m[2]);

    std::uint32_t flags = le::U32(old, 12) & 0x30003u;
    auto set = [&](bool condition, std::uint32_t bit) {
        if (condition)
            flags |= bit;
    };
    set(le::I32(old, 8) > 0, 0x1000);
    set(le::I32(old, 16) >= 1, 0x2000);
    set(le::I32(old, 40) >= 1, 0x4000);
    set(le::I32(old, 308) >= 1, 0x4);
    set(le::I32(old, 328) >= 1, 0x8);
    set(le::I32(old, 352) >= 1, 0x10);
    set(le::I32(old, 376) >= 1, 0x20);
    set(le::I32(old, 392) >= 1, 0x40);
    set(le::I32(old, 460) >= 1, 0x8000);
    set(le::I32(old, 500) >= 1, 0x80);
    set(le::I32(old, 532) >= 1, 0x100);
    set(le::U8(old, 332) != 0, 0x40000);
    le::SetU32(r, 760, flags);
    return r;
}

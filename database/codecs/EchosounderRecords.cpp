#include "database/codecs/EchosounderRecords.h"

#include <cstring>

#include "foundation/bytes/FieldTable.h"
#include "foundation/bytes/LittleEndian.h"

namespace Zel::Codecs {

namespace {

using E = EchosounderDefinition;

// {old offset, current offset, bytes}: the values both layouts hold.
struct Move {
    std::size_t old;
    std::size_t current;
    std::size_t bytes;
};
constexpr Move kMoves[] = {
    {4, 8, 4},      {20, 16, 4},    {24, 424, 16},  {44, 504, 17},  {61, 20, 227},  {288, 248, 8},  {304, 12, 4},
    {312, 264, 16}, {333, 465, 3},  {336, 280, 16}, {360, 296, 16}, {384, 312, 8},  {396, 320, 31}, {427, 464, 1},
    {428, 352, 4},  {432, 360, 24}, {456, 384, 4},  {464, 388, 4},  {472, 392, 16}, {488, 408, 12}, {504, 440, 8},
    {512, 468, 20}, {536, 448, 8},  {544, 488, 4},  {552, 496, 8},  {560, 456, 8},
};

// Old int32 switches (on at 1 or more) and their bits in the current flag word.
struct Switch {
    std::size_t old;
    int bit;
};
constexpr Switch kSwitches[] = {{8, 12},  {16, 13}, {40, 14},  {308, 2}, {328, 3}, {352, 4},
                                {376, 5}, {392, 6}, {460, 15}, {500, 7}, {532, 8}};
// Bits 0, 1, 16 and 17 of the old flag word stay where they are; the old byte
// at 332 (on when not 0) becomes bit 18.
constexpr std::uint32_t kKeptOldFlags = 0x30003u;
constexpr std::size_t kOldByteSwitch = 332;
constexpr int kOldByteSwitchBit = 18;

}  // namespace

EchosounderRecord InitEchosounderRecord()
{
    EchosounderRecord r{};
    le::SetI32(r, E::kSizeOffset, static_cast<std::int32_t>(E::kSize));
    le::SetI16(r, E::kVersionOffset, E::kVersion);
    return r;
}

EchosounderRecord ConvertEchosounderRecord(std::span<const std::uint8_t, E::kOldSize> old)
{
    EchosounderRecord r = InitEchosounderRecord();
    for (const Move& m : kMoves)
        le::Copy(r, m.current, old, m.old, m.bytes);
    std::uint32_t flags = le::U32(old, E::kOldFlagsOffset) & kKeptOldFlags;
    for (const Switch& s : kSwitches)
        if (le::I32(old, s.old) >= 1)
            flags |= 1u << s.bit;
    if (le::U8(old, kOldByteSwitch) != 0)
        flags |= 1u << kOldByteSwitchBit;
    le::SetU32(r, E::kFlagsOffset, flags);
    return r;
}

void ConvertEchosounderToOld(std::span<const std::uint8_t, E::kSize> rec, std::span<std::uint8_t, E::kOldSize> old)
{
    if (le::I16(rec, E::kVersionOffset) != E::kVersion)
        return;
    const std::uint32_t flags = le::U32(rec, E::kFlagsOffset);
    const auto bit = [flags](int n) { return static_cast<std::int32_t>((flags >> n) & 1u); };
    std::memset(old.data(), 0, old.size());
    for (const Move& m : kMoves)
        std::memcpy(old.data() + m.old, rec.data() + m.current, m.bytes);
    le::SetI32(old, E::kSizeOffset, static_cast<std::int32_t>(E::kOldSize));
    le::SetI32(old, E::kOldFlagsOffset, static_cast<std::int32_t>(flags & kKeptOldFlags));
    for (const Switch& s : kSwitches)
        le::SetI32(old, s.old, bit(s.bit));
    le::SetU8(old, kOldByteSwitch, static_cast<std::uint8_t>(bit(kOldByteSwitchBit)));
}

void RepairOldEchosounderRecord(std::span<std::uint8_t, E::kOldSize> old)
{
    for (std::size_t end : E::kOldTextEnds)
        old[end] = 0;
    if (le::I32(old, E::kOldFlagsOffset) > 1000000)
        le::SetI32(old, E::kOldFlagsOffset, 0);
    const std::int32_t mode = le::I32(old, E::kOldModeOffset);
    if (mode != 0 && mode != 1)
        le::SetI32(old, E::kOldModeOffset, 1);
}

namespace {
using L = EchosounderListFields;
const Fields::Number kListKey{8, &L::key};
const auto kListFields = std::tuple{
    Fields::Number{E::kSizeOffset, &L::size},   kListKey,
    Fields::Array{E::kRgbOffset, &L::rgb},      Fields::Number{E::kFactorOffset, &L::factor},
    Fields::Number{E::kValueOffset, &L::value}, Fields::Number{E::kFlagsOffset, &L::flags},
};
}  // namespace

L L::Read(std::span<const std::uint8_t> b) { return Fields::Read<L>(b, kListFields); }
void L::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kListFields); }
std::int32_t L::ReadKey(std::span<const std::uint8_t> b) { return le::Get<std::int32_t>(b, kListKey.offset); }

}  // namespace Zel::Codecs

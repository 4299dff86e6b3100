#pragma once
// Codecs of the filter definitions: the position filter (block 32, 264 bytes, version 3.1),
// the older position filter layouts it is converted from, and the observation filter
// (block 19, 72 bytes). Read takes the named fields; WriteTo writes them into an existing
// record and leaves every other byte as it is (FieldTable.h). Of the position filter's
// numbers only their kinds, defaults and limits are known, not which filter setting each
// one holds: those fields are named by their kind and offset (length24: the length at 24).
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

struct PositionFilterRecord {
    static constexpr std::int32_t kId = 32;
    static constexpr std::size_t kSize = 264;

    std::int32_t size = 0;              // 264
    std::uint8_t major = 0, minor = 0;  // 3.1
    std::int32_t key1 = 0, key2 = 0;
    std::uint32_t mask = 0;   // the filtered components
    std::uint32_t flags = 0;  // bits 0 to 4 switch the values at 48 to 80; bits 8 to 15 two settings
    double length24 = 0, value32 = 0;
    std::int32_t count44 = 0;
    double value48 = 0, value56 = 0, length64 = 0, length72 = 0, length80 = 0;
    double factor88 = 0, length96 = 0, factor104 = 0, length112 = 0;
    std::int32_t ref1 = 0, ref2 = 0, ref3 = 0;  // the references of flag bits 1 to 3; -2: none
    std::uint32_t mask2 = 0;                    // the components of the second stage
    double length136 = 0, length144 = 0, length152 = 0;
    // What flag bits 1 to 3 take beside their references: an angle in degrees (0 to below
    // 360) and two values not negative, then a whole number each.
    double bit1Angle = 0, bit2Value = 0, bit3Value = 0;
    std::int32_t bit1Number = 0, bit2Number = 0, bit3Number = 0;
    std::int32_t count196 = 0;
    double length200 = 0, value208 = 0;
    std::int32_t count216 = 0;
    std::uint32_t flags2 = 0;  // bits 8 to 15 two settings
    double value224 = 0, value232 = 0, value240 = 0;
    std::int32_t value252 = 0, value256 = 0;
    std::int32_t marker = 0;  // 10 once the values at 80 and 136 are in their current form

    static PositionFilterRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The version bytes alone, from at least 6 bytes.
    static void ReadVersion(std::span<const std::uint8_t> b, int& major, int& minor);
};

// Version 0 of the position filter (136 bytes), named after the fields it fills.
struct PositionFilterV0Record {
    static constexpr std::size_t kSize = 136;

    std::int32_t key1 = 0, key2 = 0;
    std::uint32_t mask = 0;
    double length24 = 0;
    std::int32_t flag0 = 0;
    std::int32_t flags123 = 0;  // 1: the three references and their values are on
    double length64 = 0, value48 = 0;
    std::int32_t ref1 = 0, ref1Used = 0, ref2 = 0, ref2Used = 0;
    double length200 = 0;
    std::int32_t count196 = 0;
    double value224 = 0, value232 = 0, value240 = 0;
    std::int32_t ref3 = 0;

    static PositionFilterV0Record Read(std::span<const std::uint8_t> b);
};

// Versions 1.0 and 2.0 of the position filter (152 bytes); where 1.0 differs, the fields
// say so.
struct PositionFilterV12Record {
    static constexpr std::size_t kSize = 152;

    std::int32_t key1 = 0, key2 = 0;
    std::uint32_t mask = 0;
    double length24 = 0;
    std::int32_t flag0 = 0;
    double value48 = 0;
    std::int32_t flag2 = 0;  // version 1.0: flag 1
    double length64 = 0;
    std::int32_t flag1 = 0;
    double value56 = 0;  // version 1.0: value 48
    std::int32_t ref1 = 0, ref2 = 0;
    double length144 = 0;
    std::int32_t bit1Number = 0, bit2Number = 0;
    double length200 = 0;
    std::int32_t count196 = 0, flags2On = 0;
    double value224 = 0, value232 = 0, value240 = 0;

    static PositionFilterV12Record Read(std::span<const std::uint8_t> b);
};

// The 120-byte head of version 3.0 of the position filter, whose flags were words.
struct PositionFilterV30Head {
    static constexpr std::size_t kSize = 120;

    std::int32_t flag0 = 0;
    double value48 = 0;
    std::int32_t flag2 = 0;
    double length64 = 0;
    std::int32_t flag1 = 0;
    double value56 = 0;
    std::int32_t flag3 = 0;
    double length72 = 0;
    std::int32_t flag4 = 0;
    double length80 = 0;

    static PositionFilterV30Head Read(std::span<const std::uint8_t> b);
};

struct ObservationFilterRecord {
    static constexpr std::int32_t kId = 19;
    static constexpr std::size_t kSize = 72;

    std::int32_t key1 = 0;
    std::int32_t observationId = 0;
    std::uint32_t flags = 0;  // bit 0: on

    static ObservationFilterRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs

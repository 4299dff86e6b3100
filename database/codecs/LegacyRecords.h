#pragma once
// Codecs of records of older template generations that the load converts: the
// datum shift of old templates (14), record 19 in the form older templates kept
// oblique and tangent-plane angles in, and the 512-byte system record of old
// system lists. Read takes the named fields; WriteTo writes them into an
// existing record and leaves every other byte as it is (FieldTable.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

// Record 14: the bytes the conversion carries over, then a packed flag word.
struct DatumShiftOldRecord {
    static constexpr std::int32_t kId = 14;
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kCarriedSize = 68;  // copied unchanged into record 206

    std::uint32_t flags = 0;  // bit 0 a flag, bits 1 to 7 and 8 to 15 two values

    static DatumShiftOldRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// The split flags as the conversion of record 14 stores them in the new record
// 206, behind the carried bytes. They overlap the second and third rotation of
// the current record 206 (Zel::geo2::codecs::DatumShiftRecord).
struct DatumShiftSplitFlags {
    static constexpr std::size_t kSize = 80;

    std::int32_t flag = 0;  // bit 0
    std::int32_t low = 0;   // bits 1 to 7
    std::int32_t high = 0;  // bits 8 to 15

    static DatumShiftSplitFlags Split(std::uint32_t flags);
    static DatumShiftSplitFlags Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// An angle of the old record 19: int32 degrees, minutes and whole seconds, then
// the hemisphere letter.
struct WholeSecondsAngle {
    std::int32_t degrees = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::uint8_t hemisphere = 0;
    // Decimal degrees, negative for "S" or "s".
    double Degrees() const;
};

// Record 19 as older templates hold the angles of an oblique Mercator or
// tangent-plane projection: two angles, then the parameters from kDataAt.
struct ProjectionAnglesOldRecord {
    static constexpr std::int32_t kId = 19;
    static constexpr std::size_t kSize = 88;
    static constexpr std::size_t kDataAt = 32;

    WholeSecondsAngle first, second;

    static ProjectionAnglesOldRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// The two angles as decimal degrees at the head of the record 20 or 21 that the
// conversion of ProjectionAnglesOldRecord makes, followed by its data.
struct ConvertedProjectionAngles {
    static constexpr std::size_t kSize = 16;
    static constexpr std::size_t kDataAt = 16;

    double first = 0;
    double second = 0;

    static ConvertedProjectionAngles Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// The system record of old system lists: the body of the current record's
// bytes 8 to 155, its first text, then a marker word, four values and the
// filter source byte.
struct SystemRecord512 {
    static constexpr std::size_t kSize = 512;
    static constexpr std::size_t kBodySize = 148;
    static constexpr std::size_t kTextSize = 261;
    static constexpr std::int32_t kMarker = 1;

    std::array<std::uint8_t, kBodySize> body{};  // the last byte is a terminator
    std::array<std::uint8_t, kTextSize> text{};  // the last byte is a terminator
    std::int32_t marker = 0;                     // kMarker when written
    std::array<std::int32_t, 4> values{};
    std::uint8_t filterSource = 0;

    static SystemRecord512 Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs

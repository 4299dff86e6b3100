#pragma once
// The geodetic set-up block: a set-up's records in one fixed image of 3080
// bytes, and its codec. The block holds the projection, copies of the datum
// records (five slots), of the shift records of each datum pair (four
// entries: parameters, rates, rotation point, epochs) and of the two height
// references, and the set-up's state words. Read takes a block of kSize
// bytes at least (std::out_of_range for a shorter one); WriteTo writes the
// named fields and leaves every other byte as it is.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Field places of the block.
namespace SetupBlock {
inline constexpr std::size_t kSize = 3080;
inline constexpr std::size_t kProjectionType = 0;
inline constexpr std::size_t kLocalGridKind = 4;
inline constexpr std::size_t kParameters = 8;        // 7 doubles
inline constexpr std::size_t kLocalParameters = 72;  // 12 doubles
inline constexpr std::size_t kName = 168;
inline constexpr std::size_t kNameSize = 60;
inline constexpr std::size_t kGridCode = 228;           // int16
inline constexpr std::size_t kGridMethod = 230;         // int16
inline constexpr std::size_t kDatums = 232;             // 5 x 72
inline constexpr std::size_t kShifts = 880;             // 4 x 88
inline constexpr std::size_t kRates = 1232;             // 4 x 88
inline constexpr std::size_t kRotationPoints = 1584;    // 4 x 40
inline constexpr std::size_t kEpochs = 1744;            // 4 x 40
inline constexpr std::size_t kHeightReferences = 1904;  // 2 x 576
inline constexpr std::size_t kWgs84Slot = 3056;
inline constexpr std::size_t kOptions = 3060;
inline constexpr std::size_t kRequiredFiles = 3064;
inline constexpr std::size_t kRecord139 = 3068;
inline constexpr std::size_t kLengthFactor = 3072;
inline constexpr int kShiftEntries = 4;
}  // namespace SetupBlock
using SetupBlockImage = std::array<std::uint8_t, SetupBlock::kSize>;

namespace ClassicCodecs {

struct SetupBlockRecord {
    static constexpr std::size_t kSize = SetupBlock::kSize;
    static constexpr std::size_t kSlots = 5;
    static constexpr std::size_t kShiftEntries = SetupBlock::kShiftEntries;
    // The projection fields lie in the first kProjectionSize bytes.
    static constexpr std::size_t kProjectionSize = SetupBlock::kDatums;

    using DatumImage = std::array<std::uint8_t, 72>;
    using ShiftImage = std::array<std::uint8_t, 88>;      // parameters or rates
    using AuxiliaryImage = std::array<std::uint8_t, 40>;  // rotation point or epochs
    using HeightImage = std::array<std::uint8_t, 576>;

    std::int32_t projectionType = 0;
    std::int32_t localGridKind = 0;
    std::array<double, 7> parameters{};
    std::array<double, 12> localParameters{};
    // Legacy code page; at most 59 bytes (the last byte of the field stays zero).
    std::string projectionName;
    std::int16_t gridCode = 0;
    std::int16_t gridMethod = 0;
    // Record copies; an absent record is all zeros.
    std::array<DatumImage, kSlots> datums{};
    std::array<ShiftImage, kShiftEntries> shifts{};
    std::array<ShiftImage, kShiftEntries> rates{};
    std::array<AuxiliaryImage, kShiftEntries> rotationPoints{};
    std::array<AuxiliaryImage, kShiftEntries> epochs{};
    std::array<HeightImage, 2> heightReferences{};  // chart datum, mean water level
    std::int32_t wgs84Slot = 0;
    std::uint32_t options = 0;
    std::uint32_t requiredFiles = 0;
    std::uint32_t record139 = 0;  // word 0 of record 139
    double lengthFactor = 0.0;    // metres per survey unit

    static SetupBlockRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The projection fields alone, from at least kProjectionSize bytes.
    static SetupBlockRecord ReadProjection(std::span<const std::uint8_t> b);
};

}  // namespace ClassicCodecs

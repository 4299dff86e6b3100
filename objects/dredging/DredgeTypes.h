#pragma once
// Dredge types and dredging status codes, and the status translation table
// inside the dredging system's main record (sub-block 207, 552 bytes).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Dredging {

enum DredgeType : std::int32_t {
    DredgeCutter = 1,
    DredgeHopperOneHead = 2,
    DredgeHopperTwoHeads = 3,
    DredgeSplitBarge = 4,
    DredgeSpreaderPontoon = 5,
    DredgeRockDumper = 6,
    DredgeGrab = 7,
    DredgeBackhoe = 8,
    DredgeFallPipeRov = 9,
};

enum DredgingStatus : std::int32_t {
    StatusSailingEmpty = 1,
    StatusDredging = 2,
    StatusSailingLoaded = 3,
    StatusDumping = 4,
    StatusPumpingAshore = 5,
};

std::string GetDredgeTypeName(std::int32_t type);        // "Undefined" for unknown codes
std::string GetDredgeTypeBitmapName(std::int32_t type);  // empty for unknown codes
std::string GetDredgingStatusName(std::int32_t status);  // "Unknown" for unknown codes

bool IsSplitBargeOrGrabDredge(std::int32_t type);
bool IsHopperBargeOrDumper(std::int32_t type);
int GetDredgeDensityVelocitySensorCount(std::int32_t type);
bool IsHopperOrSplitBarge(std::int32_t type);
bool IsHopperDredge(std::int32_t type);
bool IsGrabOrBackhoe(std::int32_t type);
bool IsFallPipeRovDredge(std::int32_t type);
int GetDredgeHeadCount(std::int32_t type);
bool HasDredgeHeadNode(std::int32_t type);
bool IsTwoHeadHopper(std::int32_t type);
bool IsCutterOrBackhoe(std::int32_t type);

// The translation table of a main record.
inline constexpr std::size_t kDredgingMainRecordSize = 552;
inline constexpr std::size_t kStatusCountOffset = 232;
inline constexpr std::size_t kStatusExternalOffset = 236;
inline constexpr std::size_t kStatusInternalOffset = 272;
inline constexpr int kMaxStatusEntries = 9;

// The entries that count: the stored count, kept within 0 to 9.
int GetStatusTranslationCount(std::span<const std::uint8_t> record);
void SetDefaultStatusTranslation(std::span<std::uint8_t> record);
bool IsStatusTranslated(std::int32_t code, std::span<const std::uint8_t> record);
std::int32_t TranslateStatus(std::int32_t code, std::span<const std::uint8_t> record);

// Rate class of an update interval: 3, 5 or 7.
std::int32_t GetUpdateRateClass(float interval);

}  // namespace Zel::Dredging

#pragma once
// Byte layouts of the template's geodetic records that the classic geodesy
// reads and writes (little-endian, fixed sizes).
#include <cstddef>

namespace ClassicRecord {

// 13: datum (72 bytes).
namespace Datum {
inline constexpr std::size_t kSize = 72;
inline constexpr std::size_t kNumber = 0;
inline constexpr std::size_t kName = 4;
inline constexpr std::size_t kNameCapacity = 19;
inline constexpr std::size_t kEllipsoidName = 23;
inline constexpr std::size_t kEllipsoidNameCapacity = 20;
inline constexpr std::size_t kShiftCode = 44;    // int16
inline constexpr std::size_t kShiftMethod = 46;  // int16
inline constexpr std::size_t kAxis = 48;
inline constexpr std::size_t kAxisFactor = 56;
inline constexpr std::size_t kInverseFlattening = 64;
} // namespace Datum

// 16: projection (80 bytes).
namespace Projection {
inline constexpr std::size_t kSize = 80;
inline constexpr std::size_t kType = 0;
inline constexpr std::size_t kName = 16;
inline constexpr std::size_t kNameCapacity = 60;
inline constexpr std::size_t kGridCode = 76;    // int16
inline constexpr std::size_t kGridMethod = 78;  // int16
} // namespace Projection

// 206: datum shift and 246: its rates (88 bytes each).
namespace Shift {
inline constexpr std::size_t kSize = 88;
inline constexpr std::size_t kFirstDatum = 0;
inline constexpr std::size_t kSecondDatum = 4;
inline constexpr std::size_t kFlags = 8;         // bit 0: coordinate frame rotation
inline constexpr std::size_t kRotationUnit = 12;  // 0 arc-seconds, 1 microradians
inline constexpr std::size_t kCode = 16;
inline constexpr std::size_t kMethod = 20;
inline constexpr std::size_t kVariant = 24;
inline constexpr std::size_t kParameters = 32;  // seven doubles: tX tY tZ rX rY rZ scale (ppm)
} // namespace Shift

// 188: rotation point, 247: epochs (40 bytes each).
namespace Auxiliary {
inline constexpr std::size_t kSize = 40;
inline constexpr std::size_t kPointDefined = 8;  // 188: 1 when the point is given
inline constexpr std::size_t kPointX = 16;       // 188: X, Y, Z
inline constexpr std::size_t kEpochKind = 8;
inline constexpr std::size_t kReferenceEpoch = 16;
inline constexpr std::size_t kEpoch = 24;
inline constexpr std::size_t kDynamicEpoch = 32;
} // namespace Auxiliary

// 228: height references (1192 bytes), two 576-byte parts.
namespace HeightReference {
inline constexpr std::size_t kSize = 1192;
inline constexpr std::size_t kFirst = 16;
inline constexpr std::size_t kPartSize = 576;
inline constexpr std::size_t kGeoidId = 8;
inline constexpr std::size_t kLevelId = 280;
inline constexpr std::size_t kOffset = 552;
} // namespace HeightReference

// 204: fixed node (688 bytes).
namespace FixedNode {
inline constexpr std::size_t kSize = 688;
inline constexpr std::size_t kId = 0;
inline constexpr std::size_t kName = 4;
inline constexpr std::size_t kNameCapacity = 20;
inline constexpr std::size_t kKind = 24;        // 0 geographic, 1 or 9 grid
inline constexpr std::size_t kDatumSlot = 32;   // 0-based datum
inline constexpr std::size_t kLatitude = 608;   // degree, minute, second, hemisphere record
inline constexpr std::size_t kLongitude = 624;
inline constexpr std::size_t kNorthing = 640;
inline constexpr std::size_t kEasting = 648;
inline constexpr std::size_t kHeight = 656;           // node height
inline constexpr std::size_t kStationHeight = 664;
inline constexpr std::size_t kInstrumentHeight = 672;
} // namespace FixedNode

// The 128-byte point record.
namespace Point {
inline constexpr std::size_t kSize = 128;
inline constexpr std::size_t kId = 4;
inline constexpr std::size_t kName = 12;
inline constexpr std::size_t kNameCapacity = 61;
inline constexpr std::size_t kMarker = 73;  // 1
inline constexpr std::size_t kOrigin = 74;  // 25: written by a conversion
inline constexpr std::size_t kKind = 75;    // 2: cartesian
inline constexpr std::size_t kClass = 76;   // 2: from a node or test point
inline constexpr std::size_t kReference = 80;  // -2
inline constexpr std::size_t kDatum = 84;
inline constexpr std::size_t kFirst = 88;
inline constexpr std::size_t kSecond = 96;
inline constexpr std::size_t kThird = 104;
} // namespace Point

} // namespace ClassicRecord

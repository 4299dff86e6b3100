#pragma once
// Byte layouts of the template records that the classic geodesy reads and
// writes (little-endian, fixed sizes); the geodetic records' places are those
// of their codec.
#include <cstddef>

#include "database/codecs/GeodeticRecords.h"

namespace ClassicRecord {

// 13: datum (72 bytes).
namespace Datum {
using R = Zel::geo2::codecs::DatumRecord;
inline constexpr std::size_t kSize = R::kSize;
inline constexpr std::size_t kNumber = R::kIdAt;
inline constexpr std::size_t kName = R::kNameAt;
inline constexpr std::size_t kNameCapacity = R::kMaxName + 1;
inline constexpr std::size_t kEllipsoidName = R::kEllipsoidNameAt;
inline constexpr std::size_t kEllipsoidNameCapacity = R::kMaxEllipsoidName + 1;
inline constexpr std::size_t kShiftCode = R::kShiftIdAt;        // int16
inline constexpr std::size_t kShiftMethod = R::kShiftMethodAt;  // int16
inline constexpr std::size_t kAxis = R::kAxisAt;
inline constexpr std::size_t kAxisFactor = R::kMetresPerUnitAt;
inline constexpr std::size_t kInverseFlattening = R::kInverseFlatteningAt;
}  // namespace Datum

// 16: projection (80 bytes).
namespace Projection {
using R = Zel::geo2::codecs::ProjectionHeader;
inline constexpr std::size_t kSize = R::kSize;
inline constexpr std::size_t kType = R::kTypeAt;
inline constexpr std::size_t kName = R::kNameAt;
inline constexpr std::size_t kNameCapacity = R::kMaxName + 1;
inline constexpr std::size_t kGridCode = R::kGridOptionAt;    // int16
inline constexpr std::size_t kGridMethod = R::kGridMethodAt;  // int16
}  // namespace Projection

// 188: rotation point, 247: epochs (40 bytes each).
namespace Auxiliary {
using L = Zel::geo2::codecs::AuxiliaryShiftLayout;
inline constexpr std::size_t kSize = L::kSize;
inline constexpr std::size_t kPointDefined = L::kFlagAt;  // 188: 1 when the point is given
inline constexpr std::size_t kPointX = L::kFirstAt;       // 188: X, Y, Z
inline constexpr std::size_t kEpochKind = L::kFlagAt;
inline constexpr std::size_t kReferenceEpoch = L::kFirstAt;
inline constexpr std::size_t kEpoch = L::kSecondAt;
inline constexpr std::size_t kDynamicEpoch = L::kThirdAt;
}  // namespace Auxiliary

// 228: height references (1192 bytes), two 576-byte parts.
namespace HeightReference {
using R = Zel::geo2::codecs::HeightReferenceRecord;
inline constexpr std::size_t kSize = Zel::geo2::codecs::HeightSettings::kSize;
inline constexpr std::size_t kFirst = Zel::geo2::codecs::HeightSettings::kOutputAt;
inline constexpr std::size_t kPartSize = R::kSize;
}  // namespace HeightReference

// 204: fixed node (688 bytes).
namespace FixedNode {
inline constexpr std::size_t kSize = Zel::geo2::codecs::FixedNodeRef::kSize;
inline constexpr std::size_t kId = Zel::geo2::codecs::FixedNodeRef::kKeyAt;
inline constexpr std::size_t kName = 4;
inline constexpr std::size_t kNameCapacity = 20;
inline constexpr std::size_t kKind = Zel::geo2::codecs::FixedNodeRef::kKindAt;            // 0 geographic, 1 or 9 grid
inline constexpr std::size_t kDatumSlot = Zel::geo2::codecs::FixedNodeRef::kDatumSlotAt;  // 0-based datum
inline constexpr std::size_t kLatitude = 608;  // degree, minute, second, hemisphere record
inline constexpr std::size_t kLongitude = 624;
inline constexpr std::size_t kNorthing = 640;
inline constexpr std::size_t kEasting = 648;
inline constexpr std::size_t kHeight = 656;  // node height
inline constexpr std::size_t kStationHeight = 664;
inline constexpr std::size_t kInstrumentHeight = 672;
}  // namespace FixedNode

// The 128-byte point record (its codec: ClassicCodecs::PointRecord).
namespace Point {
inline constexpr std::size_t kSize = 128;
inline constexpr std::size_t kFirstWord = 0;  // becomes the id of a position made from the point
inline constexpr std::size_t kId = 4;
inline constexpr std::size_t kName = 12;
inline constexpr std::size_t kNameCapacity = 61;
inline constexpr std::size_t kMarker = 73;     // 1
inline constexpr std::size_t kOrigin = 74;     // 25: written by a conversion
inline constexpr std::size_t kKind = 75;       // 2: cartesian
inline constexpr std::size_t kClass = 76;      // 2: from a node or test point
inline constexpr std::size_t kReference = 80;  // -2
inline constexpr std::size_t kDatum = 84;
inline constexpr std::size_t kFirst = 88;
inline constexpr std::size_t kSecond = 96;
inline constexpr std::size_t kThird = 104;
inline constexpr std::size_t kFirstSd = 112;          // float, polar observations
inline constexpr std::size_t kSecondSd = 116;         // float
inline constexpr std::size_t kObservationWord = 120;  // copied from the polar observation
}  // namespace Point

}  // namespace ClassicRecord

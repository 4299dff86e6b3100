#pragma once
// The field places of the control point (60 bytes), polar observation (56
// bytes) and position (496 bytes) records of the geodetic dialogs, and the
// classes of a point record; read and written by their codecs (PointCodecs.h).
#include <cstddef>
#include <cstdint>

namespace PointRecordClass {
inline constexpr std::int32_t kControlPoint = 1;
inline constexpr std::int32_t kTestPoint = 2;
inline constexpr std::int32_t kPolarObservation = 4;
}  // namespace PointRecordClass

namespace ControlPointField {
inline constexpr std::size_t kSize = 60;
inline constexpr std::size_t kId = 4;
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kNameCapacity = 12;  // up to the datum number
inline constexpr std::size_t kDatumNumber = 20;   // 1-based
inline constexpr std::size_t kLatitude = 24;      // angle records
inline constexpr std::size_t kLongitude = 40;
inline constexpr std::size_t kHeight = 56;  // float
}  // namespace ControlPointField

namespace PolarObservationField {
inline constexpr std::size_t kSize = 56;
inline constexpr std::size_t kId = 4;
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kNameCapacity = 20;
inline constexpr std::size_t kReference = 28;
inline constexpr std::size_t kRange = 32;    // floats from here on
inline constexpr std::size_t kBearing = 36;  // degrees
inline constexpr std::size_t kHeight = 40;
inline constexpr std::size_t kRangeSd = 44;
inline constexpr std::size_t kBearingSd = 48;  // degrees
inline constexpr std::size_t kWord = 52;
}  // namespace PolarObservationField

namespace PositionField {
inline constexpr std::size_t kSize = 496;
inline constexpr std::int16_t kTag = 258;
inline constexpr std::size_t kRecordSize = 0;
inline constexpr std::size_t kRecordTag = 4;
inline constexpr std::size_t kId = 8;
inline constexpr std::size_t kSourceWords = 12;  // 3 x int32
inline constexpr std::size_t kConvergence = 24;  // float, degrees
inline constexpr std::size_t kFlag = 32;         // int16
inline constexpr std::size_t kLatitudeCopy = 48;
inline constexpr std::size_t kLongitudeCopy = 56;
inline constexpr std::size_t kEastingCopy = 64;
inline constexpr std::size_t kNorthingCopy = 72;
inline constexpr std::size_t kLocalLevelMatrix = 80;    // 3 x 3 doubles
inline constexpr std::size_t kOrientationMatrix = 192;  // 3 x 3 doubles (before 264)
inline constexpr std::size_t kLatitude = 160;
inline constexpr std::size_t kLongitude = 168;
inline constexpr std::size_t kEasting = 176;
inline constexpr std::size_t kNorthing = 184;
inline constexpr std::size_t kReducedHeight = 264;
inline constexpr std::size_t kWgs84Latitude = 272;
inline constexpr std::size_t kWgs84Longitude = 280;
inline constexpr std::size_t kWgs84Height = 288;
inline constexpr std::size_t kChartHeight = 296;
inline constexpr std::size_t kEllipsoidalHeight = 304;
inline constexpr std::size_t kGridHeight = 312;
inline constexpr std::size_t kScaleEast = 344;
inline constexpr std::size_t kScaleNorth = 352;
inline constexpr std::size_t kOffsetDistance = 364;  // float
inline constexpr std::size_t kOffsetBearing = 368;   // float, degrees
inline constexpr std::size_t kSourceWords2 = 376;    // 3 x int32
inline constexpr std::size_t kSourceWords3 = 472;    // 16 bytes
}  // namespace PositionField

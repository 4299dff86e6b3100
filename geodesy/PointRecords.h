#pragma once
// Point records (128 bytes), control point records and position records (496
// bytes) of the geodetic dialogs, and the helpers that read and write their
// parts. Test-point records are fixed node records (204). Angles in the
// records are decimal degrees unless they are angle records. The field places
// below are those of the records' codecs (PointCodecs.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct ClassicPoint;

namespace PointRecordClass {
inline constexpr std::int32_t kControlPoint = 1;
inline constexpr std::int32_t kTestPoint = 2;
inline constexpr std::int32_t kPolarObservation = 4;
} // namespace PointRecordClass

namespace ControlPointField {
inline constexpr std::size_t kSize = 60;
inline constexpr std::size_t kId = 4;
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kNameCapacity = 12;  // up to the datum number
inline constexpr std::size_t kDatumNumber = 20;   // 1-based
inline constexpr std::size_t kLatitude = 24;      // angle records
inline constexpr std::size_t kLongitude = 40;
inline constexpr std::size_t kHeight = 56;        // float
} // namespace ControlPointField

namespace PolarObservationField {
inline constexpr std::size_t kSize = 56;
inline constexpr std::size_t kId = 4;
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kNameCapacity = 20;
inline constexpr std::size_t kReference = 28;
inline constexpr std::size_t kRange = 32;      // floats from here on
inline constexpr std::size_t kBearing = 36;    // degrees
inline constexpr std::size_t kHeight = 40;
inline constexpr std::size_t kRangeSd = 44;
inline constexpr std::size_t kBearingSd = 48;  // degrees
inline constexpr std::size_t kWord = 52;
} // namespace PolarObservationField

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
inline constexpr std::size_t kLocalLevelMatrix = 80;   // 3 x 3 doubles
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
} // namespace PositionField

// A source of a position record: its words and, with three points or more, a
// position with an orientation matrix (earth-centred axes, 4 x 4 row by row).
struct SourcePosition {
    std::int32_t id = 0;
    std::array<std::int32_t, 3> words{};
    int pointCount = 0;
    double x = 0.0, y = 0.0, z = 0.0;  // earth-centred, metres
    std::array<double, 16> orientation{};
};

// Point records; false when a record is too short.
bool FillPointRecordFromTestPoint(std::span<std::uint8_t> point, std::span<const std::uint8_t> testPoint);
bool FillPointRecordFromPolarObservation(std::span<std::uint8_t> point, std::span<const std::uint8_t> observation,
                                         bool polar);
bool FillPointRecordFromControlPoint(std::span<std::uint8_t> point, std::span<const std::uint8_t> control);
// Kind 0: the angle records (from radians with `radians`) and the height; kinds 1 and 9 easting, northing, height.
bool WritePointToTestPointRecord(std::span<std::uint8_t> testPoint, const ClassicPoint& value, int kind,
                                 bool radians);
bool ReadControlPoint(std::span<const std::uint8_t> control, double& latitude, double& longitude, double& height,
                      bool radians);
bool WriteControlPoint(std::span<std::uint8_t> control, double latitude, double longitude, double height,
                       bool radians);

// Position records: part 0 is latitude, longitude and ellipsoidal height, part
// 1 easting, northing and grid height (clearing it resets the convergence and
// sets both scale factors to 1).
void ClearPositionPart(std::span<std::uint8_t> position, int part);
bool ReadPositionPart(std::span<const std::uint8_t> position, int part, ClassicPoint& value);
bool WritePositionPart(std::span<std::uint8_t> position, int part, const ClassicPoint& value);
// The flag is set and latitude, longitude, easting or northing is not 0.
bool IsPositionValid(std::span<const std::uint8_t> position);

#pragma once
// Point records (128 bytes), control point records and position records (496
// bytes) of the geodetic dialogs, and the helpers that read and write their
// parts. Test-point records are fixed node records (204). Angles in the
// records are decimal degrees unless they are angle records. The field places
// (PointLayouts.h) are those of the records' codecs (PointCodecs.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "geodesy/PointLayouts.h"

struct ClassicPoint;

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
bool WritePointToTestPointRecord(std::span<std::uint8_t> testPoint, const ClassicPoint& value, int kind, bool radians);
bool ReadControlPoint(std::span<const std::uint8_t> control, double& latitude, double& longitude, double& height,
                      bool radians);
bool WriteControlPoint(std::span<std::uint8_t> control, double latitude, double longitude, double height, bool radians);

// Position records: part 0 is latitude, longitude and ellipsoidal height, part
// 1 easting, northing and grid height (clearing it resets the convergence and
// sets both scale factors to 1).
void ClearPositionPart(std::span<std::uint8_t> position, int part);
bool ReadPositionPart(std::span<const std::uint8_t> position, int part, ClassicPoint& value);
bool WritePositionPart(std::span<std::uint8_t> position, int part, const ClassicPoint& value);
// The flag is set and latitude, longitude, easting or northing is not 0.
bool IsPositionValid(std::span<const std::uint8_t> position);

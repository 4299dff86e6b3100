#pragma once
// Observation type codes: names, default standard deviations, limits and unit
// kinds, icon offsets, fixed groupings, and the functions that complete,
// rescale and convert an observation definition record (240 bytes).
#include <cstdint>
#include <span>
#include <string>

#include "database/codesets/TreeControl.h"
#include "database/codesets/TypeCodes.h"
#include "platform/units/SurveyUnits.h"

using ObservationType = std::int32_t;

// The observation id of a derived observation of type `type` from the first three
// int32 (a, b, c) of its definition record; -1 for types without one and when the id
// does not fit an int32. Type 33 also sets b to 0.
std::int32_t ComputeObservationId(std::int32_t type, std::int32_t a, std::int32_t& b, std::int32_t c);

// --- Per-type tables --------------------------------------------------------------
// The name; with `grouped` the members of a component group give the group
// name; 52 is "Hopper Level" when the owning system type is 36.
std::string GetObservationTypeName(std::int32_t type, bool grouped = false, std::int32_t systemType = 0);
float GetDefaultObservationSd(std::int32_t type);
// The default SD converted to a unit kind; `soundVelocity` (survey units,
// 0 = 1485 m/s) turns a range SD into time.
float GetDefaultObservationSdInUnits(std::int32_t type, std::int32_t targetKind, double soundVelocity,
                                     const Zel::SurveyUnits& units);
float GetDefaultObservationLimit(std::int32_t type);
std::int32_t GetObservationUnitKind(std::int32_t type);
int GetObservationIconOffset(std::int32_t type);

// --- Record functions (record = 240-byte observation definition) ------------------------
// A record shorter than 240 bytes, or none, is no record: predicates give false,
// counts and signs 0, the type -1, the scale factor 0, and nothing is written.
// The type, identifier and system of an observation definition record.
struct ObservationKeys {
    std::int32_t type = 0, id = 0, systemId = 0;
};
ObservationKeys GetObservationKeys(std::span<const std::uint8_t> record);
int GetObservationComponentCount(std::span<const std::uint8_t> record);
int GetObservationSign(std::span<const std::uint8_t> record);

bool IsAngleObservation(std::span<const std::uint8_t> record);
bool IsVerticalAngleOrRotation(std::span<const std::uint8_t> record);
bool IsBearingObservation(std::span<const std::uint8_t> record);
bool IsGridBearingOrCourse(std::span<const std::uint8_t> record);
bool IsScalarObservation(std::span<const std::uint8_t> record);
bool IsGpsObservation(std::span<const std::uint8_t> record);
bool IsDifferentialCorrection(std::span<const std::uint8_t> record);
bool IsUsblObservation(std::span<const std::uint8_t> record);
bool IsPositionComponent(std::span<const std::uint8_t> record);
bool IsRotationObservation(std::span<const std::uint8_t> record);
bool IsPitchRollHeave(std::span<const std::uint8_t> record);
bool IsHeaveObservation(std::span<const std::uint8_t> record);
bool IsRangeObservation(std::span<const std::uint8_t> record);
bool IsAngularObservation(std::span<const std::uint8_t> record);
bool IsTargetBearing(std::span<const std::uint8_t> record);
bool IsHeadingBearing(std::span<const std::uint8_t> record);
bool IsStationAngle(std::span<const std::uint8_t> record);
bool IsStationSpeed(std::span<const std::uint8_t> record);
bool IsStationVerticalSpeed(std::span<const std::uint8_t> record);
bool IsHeadingObservation(std::span<const std::uint8_t> record);
bool IsPitchOrRollObservation(std::span<const std::uint8_t> record);
bool IsHeaveOrDepthObservation(std::span<const std::uint8_t> record);
bool IsHeightAidingObservation(std::span<const std::uint8_t> record);
bool IsUsblDepthOrVerticalObservation(std::span<const std::uint8_t> record);
bool IsHeightObservation(std::span<const std::uint8_t> record);
bool IsOffsetObservation(std::span<const std::uint8_t> record);
bool IsGenericObservation(std::span<const std::uint8_t> record);
bool IsTargetObservation(std::span<const std::uint8_t> record);
bool IsBathymetryObservation(std::span<const std::uint8_t> record);
bool IsSidescanObservation(std::span<const std::uint8_t> record);
bool IsSoundingDataObservation(std::span<const std::uint8_t> record);
bool IsPpsObservation(std::span<const std::uint8_t> record);
bool IsAdcpObservation(std::span<const std::uint8_t> record);
bool IsTideObservation(std::span<const std::uint8_t> record);
bool IsAttitudeObservation(std::span<const std::uint8_t> record);
bool IsAttitudeWithNegativeId(std::span<const std::uint8_t> record);
bool IsTideOrDraftObservation(std::span<const std::uint8_t> record);
bool IsPositionObservation(std::span<const std::uint8_t> record);
bool IsStationObservation(std::span<const std::uint8_t> record);
bool IsAdjustableObservation(std::span<const std::uint8_t> record);
bool HasNegativeObservationId(std::span<const std::uint8_t> record);
bool IsRovDepthObservationType(std::int32_t type);

// Fills an unset a-priori SD (when `applySd`), an unset scale factor and an
// unset reference node. False without a whole record.
bool CompleteObservationDefaults(std::span<std::uint8_t> record, bool applySd, const Zel::SurveyUnits& units);
double GetObservationScaleFactor(std::span<const std::uint8_t> record, bool toMeters, bool toRadians,
                                 const Zel::SurveyUnits& units);
// Copies the record into `result`, rescaled to the target unit kind; nothing
// without a whole source and result.
void ConvertObservationUnits(std::span<std::uint8_t> result, std::span<const std::uint8_t> source,
                             std::int32_t targetKind, const Zel::SurveyUnits& units);

ITreeControl::Handle InsertObservationTreeItem(ITreeControl& tree, ITreeControl::Handle parent,
                                               std::span<const std::uint8_t> record, int base);

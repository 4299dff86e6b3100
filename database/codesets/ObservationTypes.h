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
std::int32_t GetObservationRecordType(const std::uint8_t* record);
// The type, identifier and system of an observation definition record.
struct ObservationKeys {
    std::int32_t type = 0, id = 0, systemId = 0;
};
ObservationKeys GetObservationKeys(std::span<const std::uint8_t> record);
int GetObservationComponentCount(const std::uint8_t* record);
int GetObservationSign(const std::uint8_t* record);

bool IsAngleObservation(const std::uint8_t* record);
bool IsVerticalAngleOrRotation(const std::uint8_t* record);
bool IsBearingObservation(const std::uint8_t* record);
bool IsGridBearingOrCourse(const std::uint8_t* record);
bool IsScalarObservation(const std::uint8_t* record);
bool IsGpsObservation(const std::uint8_t* record);
bool IsDifferentialCorrection(const std::uint8_t* record);
bool IsUsblObservation(const std::uint8_t* record);
bool IsPositionComponent(const std::uint8_t* record);
bool IsRotationObservation(const std::uint8_t* record);
bool IsPitchRollHeave(const std::uint8_t* record);
bool IsHeaveObservation(const std::uint8_t* record);
bool IsRangeObservation(const std::uint8_t* record);
bool IsAngularObservation(const std::uint8_t* record);
bool IsTargetBearing(const std::uint8_t* record);
bool IsHeadingBearing(const std::uint8_t* record);
bool IsStationAngle(const std::uint8_t* record);
bool IsStationSpeed(const std::uint8_t* record);
bool IsStationVerticalSpeed(const std::uint8_t* record);
bool IsHeadingObservation(const std::uint8_t* record);
bool IsPitchOrRollObservation(const std::uint8_t* record);
bool IsHeaveOrDepthObservation(const std::uint8_t* record);
bool IsHeightAidingObservation(const std::uint8_t* record);
bool IsUsblDepthOrVerticalObservation(const std::uint8_t* record);
bool IsHeightObservation(const std::uint8_t* record);
bool IsOffsetObservation(const std::uint8_t* record);
bool IsGenericObservation(const std::uint8_t* record);
bool IsTargetObservation(const std::uint8_t* record);
bool IsBathymetryObservation(const std::uint8_t* record);
bool IsSidescanObservation(const std::uint8_t* record);
bool IsSoundingDataObservation(const std::uint8_t* record);
bool IsPpsObservation(const std::uint8_t* record);
bool IsAdcpObservation(const std::uint8_t* record);
bool IsTideObservation(const std::uint8_t* record);
bool IsAttitudeObservation(const std::uint8_t* record);
bool IsAttitudeWithNegativeId(const std::uint8_t* record);
bool IsTideOrDraftObservation(const std::uint8_t* record);
bool IsPositionObservation(const std::uint8_t* record);
bool IsStationObservation(const std::uint8_t* record);
bool IsAdjustableObservation(const std::uint8_t* record);
bool HasNegativeObservationId(const std::uint8_t* record);
bool IsRovDepthObservationType(std::int32_t type);

// Fills an unset a-priori SD (when `applySd`), an unset scale factor and an
// unset reference node. False for null.
bool CompleteObservationDefaults(std::uint8_t* record, bool applySd, const Zel::SurveyUnits& units);
double GetObservationScaleFactor(const std::uint8_t* record, bool toMeters, bool toRadians,
                                 const Zel::SurveyUnits& units);
// Copies the record into `result`, rescaled to the target unit kind.
void ConvertObservationUnits(std::uint8_t* result, const std::uint8_t* source, std::int32_t targetKind,
                             const Zel::SurveyUnits& units);

ITreeControl::Handle InsertObservationTreeItem(ITreeControl& tree, ITreeControl::Handle parent,
                                               const std::uint8_t* record, int base);

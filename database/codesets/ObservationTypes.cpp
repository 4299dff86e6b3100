/*
 * Answers questions about survey observations from a numeric type code: display name, icon,
 * default standard deviation, default limit, unit kind and category membership. The tables and
 * category tests share the code range 0 to 113. The record functions decode a definition record
 * and apply the same codes, sometimes adding its second node or its id. Two functions change
 * records, filling in missing defaults or re-expressing values in another unit kind. The last
 * function packs type, node, system and ordinal into one integer id. Nothing is kept between
 * calls, so call order does not matter.
 */
#include "database/codesets/ObservationTypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "database/codecs/DefinitionRecords.h"
#include "database/codesets/RecordNames.h"
#include "database/codesets/Units.h"

namespace {

// Highest valid type code. The name and icon tables are indexed directly by type and the range
// checks compare against this value, so a new type needs all of them extended together.
constexpr std::int32_t kLastType = 113;

bool In(std::int32_t v, std::initializer_list<std::int32_t> set)
{
    for (std::int32_t s : set)
        if (s == v)
            return true;
    return false;
}

// Both ends are inclusive: Between(t, 10, 13) accepts 10, 11, 12 and 13.
bool Between(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

using Zel::Codecs::ObservationDefRecord;
using RecordBytes = std::span<const std::uint8_t>;

// A record long enough for the definition layout; a shorter one (or none) reads
// as no record.
bool Holds(RecordBytes r) { return r.size() >= ObservationDefRecord::kSize; }
// This helper and the three below decode the whole record on every call and do no length check.
// Callers test Holds first and rely on && to stop before the read.
ObservationDefRecord ObservationDefinitionOf(RecordBytes r) { return ObservationDefRecord::Read(r); }
std::int32_t TypeOf(RecordBytes r) { return ObservationDefinitionOf(r).type; }
std::int32_t Node2Of(RecordBytes r) { return ObservationDefinitionOf(r).node2; }
std::int32_t IdOf(RecordBytes r) { return ObservationDefinitionOf(r).id; }

// A predicate on the record's type; false without a whole record.
template <typename F>
bool TypeTest(RecordBytes record, F test)
{
    // The length test must come first, because the type can only be read from a whole record.
    return Holds(record) && test(TypeOf(record));
}

// A bearing type, or course (57), counts as a heading only without a second node, that is when
// node2 is 0 or negative. Type 11 with node2 0 is a heading; with node2 7 it is a bearing to a
// target, see IsTargetBearing.
bool IsHeadingBearingType(std::int32_t t, std::int32_t node2) { return (Between(t, 10, 13) || t == 57) && node2 < 1; }

// Indexed by type code. The "Undefined" entries hold the places of unused codes, so removing one
// would shift every later name.
const char* const kNames[] = {
    "Undefined",                            // 0
    "Range",                                // 1
    "Hyperbolic (Phase Difference)",        // 2
    "Hyperbolic (Time Difference)",         // 3
    "Pseudo-Range (Common Clock Bias)",     // 4
    "Pseudo-Range (Clock Bias per Range)",  // 5
    "Differential Observation",             // 6
    "Composite Observation",                // 7
    "Angle",                                // 8
    "Direction",                            // 9
    "Bearing (Magnetic)",                   // 10
    "Bearing (True)",                       // 11
    "Differential Bearing (True)",          // 12
    "Bearing (Grid)",                       // 13
    "Undefined",                            // 14
    "Undefined",                            // 15
    "Undefined",                            // 16
    "Undefined",                            // 17
    "Undefined",                            // 18
    "Undefined",                            // 19
    "GPS Pseudo-Range",                     // 20
    "GPS Code Phase",                       // 21
    "GPS Carrier Phase",                    // 22
    "GPS Doppler Frequency",                // 23
    "Undefined",                            // 24
    "Undefined",                            // 25
    "Undefined",                            // 26
    "Undefined",                            // 27
    "Undefined",                            // 28
    "Undefined",                            // 29
    "Latitude",                             // 30
    "Longitude",                            // 31
    "Height",                               // 32
    "Differential Correction",              // 33
    "Fix Number",                           // 34
    "Ephemerides",                          // 35
    "Cycle Time",                           // 36
    "Offset (X)",                           // 37
    "Offset (Y)",                           // 38
    "Offset (Z)",                           // 39
    "Height Aiding",                        // 40
    "Ionospheric Data",                     // 41
    "Meteo Data",                           // 42
    "USBL (dX)",                            // 43
    "USBL (dY)",                            // 44
    "USBL (dZ)",                            // 45
    "Pitch",                                // 46
    "Roll",                                 // 47
    "Heave",                                // 48
    "Vertical Angle",                       // 49
    "Singlebeam",                           // 50
    "ROV Depth",                            // 51
    "ROV Altitude",                         // 52
    "P5/94 Code",                           // 53
    "Multibeam",                            // 54
    "Gun Control",                          // 55
    "Speed",                                // 56
    "Course",                               // 57
    "Heartbeat Time",                       // 58
    "Tide",                                 // 59
    "Layback Old",                          // 60
    "Generic",                              // 61
    "Sidescan Old",                         // 62
    "Raw Data",                             // 63
    "Multibeam (dX)",                       // 64
    "Multibeam (dZ)",                       // 65
    "Delta Position",                       // 66
    "Position Speed",                       // 67
    "Easting",                              // 68
    "Northing",                             // 69
    "Revolution",                           // 70
    "Squat",                                // 71
    "Froude",                               // 72
    "Multi-Transducer",                     // 73
    "Sidescan",                             // 74
    "Generic Event",                        // 75
    "Dredging",                             // 76
    "Vertical Speed",                       // 77
    "AIS Target",                           // 78
    "ARPA Target",                          // 79
    "Magnetic Field",                       // 80
    "Sound Velocity",                       // 81
    "Density",                              // 82
    "Mixture Velocity",                     // 83
    "Status",                               // 84
    "Flag",                                 // 85
    "Weight",                               // 86
    "Volume",                               // 87
    "Draft",                                // 88
    "Device Control",                       // 89
    "Echosounder Raw Samples",              // 90
    "Pressure",                             // 91
    "Rotation (X)",                         // 92
    "Rotation (Y)",                         // 93
    "Rotation (Z)",                         // 94
    "Rate-of-Turn",                         // 95
    "Water Column Data",                    // 96
    "Layback",                              // 97
    "Multibeam Snippets",                   // 98
    "Acceleration (X)",                     // 99
    "Acceleration (Y)",                     // 100
    "Acceleration (Z)",                     // 101
    "Velocity (X)",                         // 102
    "Velocity (Y)",                         // 103
    "Velocity (Z)",                         // 104
    "Rate-of-Turn (X)",                     // 105
    "Rate-of-Turn (Y)",                     // 106
    "Rate-of-Turn (Z)",                     // 107
    "Easting Speed",                        // 108
    "Northing Speed",                       // 109
    "PPS Timetag",                          // 110
    "PPS Pulse",                            // 111
    "SBP Data",                             // 112
    "ADCP Speed",                           // 113
};
// The array takes its length from its entries, so a missing or extra name stops the build here
// instead of shifting the lookup.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kLastType + 1);

// Icon offset per type code, 0 for types without an icon of their own. Several types share one,
// for example 46 and 92 both give 19. The bound is explicit, so too many entries fail to compile,
// but too few would be filled with 0 unnoticed.
constexpr int kIcons[kLastType + 1] = {
    0,  1,  2,  2,  3,  3,  4,  5,  6,  7,  8,  8,  8,  8,  0,  0,  0,  0,  0,  0,  9,  9,  9,  9,  0,  0,  0,  0,  0,
    0,  12, 13, 14, 11, 29, 0,  52, 15, 16, 17, 18, 0,  0,  22, 23, 24, 19, 20, 18, 10, 25, 27, 26, 28, 36, 30, 33, 8,
    32, 31, 34, 35, 37, 63, 38, 39, 40, 40, 41, 42, 44, 45, 46, 47, 48, 28, 59, 49, 50, 51, 53, 54, 55, 56, 57, 58, 60,
    61, 62, 0,  63, 64, 19, 20, 21, 43, 65, 66, 48, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81,
};

// Steps 2 to 4 of the default conversion: by the factor of the kind's base
// unit; false when the kind has none of these bases.
bool ScaleToKind(float& d, std::int32_t kind, const Zel::SurveyUnits& units)
{
    // -1 means no base found. In that case d is left untouched, so the caller can go on with the
    // original value.
    std::int32_t base = -1;
    if (kind == 1 || Between(kind, 19, 25) || kind == 31)
        base = ukMeters;
    else if (In(kind, {4, 5, 6, 7, 12, 17, 18}))
        base = ukDegrees;
    else if (Between(kind, 28, 30))
        base = ukBar;
    if (base < 0)
        return false;
    // The value goes through the base unit: multiply by the base's factor, then divide by the
    // target's. Each step is rounded to float, so merging the two could change the last digits. If
    // the kind is the base itself, the factors cancel apart from rounding.
    d = static_cast<float>(d * GetDisplayUnitFactor(base, units));
    d = static_cast<float>(d / GetDisplayUnitFactor(kind, units));
    return true;
}

// Steps 5 and 6: a range SD in time units.
float RangeSdInTime(float d, std::int32_t type, std::int32_t kind, double velocityMeters)
{
    // Only a range (type 1) can be turned into a travel time; other types keep their value
    // whatever the kind.
    if (type != 1)
        return d;
    // Distance over velocity gives seconds. The default range deviation of 0.1 m at 1485 m/s
    // becomes about 0.0000673 s, or 0.0673 in the milliseconds branch. The velocity is a divisor,
    // so it must not be 0.
    if (kind == ukSeconds)
        return static_cast<float>(d / velocityMeters);
    if (kind == ukMilliseconds) {
        d = static_cast<float>(d / velocityMeters);
        return static_cast<float>(d * 1000.0);
    }
    return d;
}

// Metres per second, used when the caller gives a velocity of 0 and when defaults are filled into
// a record.
constexpr double kDefaultSoundVelocity = 1485.0;

}  // namespace

// --- Per-type tables --------------------------------------------------------------

std::string GetObservationTypeName(std::int32_t type, bool grouped, std::int32_t systemType)
{
    // This check also protects the table lookup at the end, which uses the type as an index.
    if (type < 0 || type > kLastType)
        return "Undefined";
    // With grouping, the components of one measurement share a name: 30, 31 and 32 all give
    // "Position", as do 68 and 69. Types outside these groups fall through to their own name.
    if (grouped) {
        if (In(type, {30, 31, 32, 68, 69}))
            return "Position";
        if (Between(type, 37, 39))
            return "Offset (X, Y, Z)";
        if (Between(type, 43, 45))
            return "USBL (dX, dY, dZ)";
        if (Between(type, 46, 48))
            return "Pitch, Roll and Heave";
        if (Between(type, 92, 94))
            return "Rotation (X, Y, Z)";
    }
    // The same type code is shown under another name for a dredging sensor system. Type 52 is in
    // none of the groups above, so this applies with or without grouping.
    if (type == 52 && systemType == stDredgingSensor)
        return "Hopper Level";
    return kNames[type];
}

float GetDefaultObservationSd(std::int32_t t)
{
    // -1 has to be tested before the range check, which would otherwise give it 1.0 like other
    // codes outside the table.
    if (t == -1)
        return 999.0f;
    if (t < 0 || t > kLastType)
        return 1.0f;
    // Types with a default of 0. CompleteObservationDefaults treats a deviation of 0 or less as
    // missing, so for these types it writes 0 back.
    if (In(t, {0, 34, 35, 36, 41, 42, 53, 55, 72, 75, 76, 78, 79, 84, 85, 89, 90, 96, 98, 112}))
        return 0.0f;
    if (Between(t, 2, 7) || Between(t, 14, 19) || Between(t, 22, 29) ||
        In(t, {32, 43, 44, 45, 57, 61, 63, 70, 86, 87, 97}))
        return 1.0f;
    if (In(t, {10, 11, 12, 13, 30, 31, 68, 69, 95}))
        return 0.5f;
    if (In(t, {20, 21, 33}))
        return 0.7f;
    if (In(t, {37, 38, 39, 58, 91}))
        return 0.01f;
    if (In(t, {46, 47, 48, 49, 54, 64, 65, 71, 81, 83}))
        return 0.05f;
    if (t == 60)
        return 2.0f;
    if (In(t, {80, 99, 100, 101, 105, 106, 107, 110, 111}))
        return 0.001f;
    if (t == 82)
        return 0.02f;
    // Types not listed above end here, among them range (1), angle (8), singlebeam (50) and tide
    // (59).
    return 0.1f;
}

float GetDefaultObservationSdInUnits(std::int32_t type, std::int32_t targetKind, double soundVelocity,
                                     const Zel::SurveyUnits& units)
{
    float d = GetDefaultObservationSd(type);
    // A kind with a metre, degree or bar base is finished here, and the sound velocity plays no
    // part.
    if (ScaleToKind(d, targetKind, units))
        return d;
    // A velocity of 0 means not given and selects the default, which is already in metres. Any
    // other value is in the survey's units and is converted first, because RangeSdInTime divides
    // metres by it.
    const double v = soundVelocity == 0.0 ? kDefaultSoundVelocity : units.UnitsToMeters(soundVelocity);
    return RangeSdInTime(d, type, targetKind, v);
}

float GetDefaultObservationLimit(std::int32_t t)
{
    // Codes outside the table get 10, including -1, which has no special value here as it has in
    // the deviation table.
    if (t < 0 || t > kLastType || Between(t, 2, 7) || Between(t, 14, 19) || Between(t, 24, 29) ||
        In(t, {33, 43, 44, 45, 60, 61, 97}))
        return 10.0f;
    if (t == 1 || Between(t, 8, 13) || Between(t, 20, 23) || In(t, {30, 31, 32, 40, 49, 51, 52, 56}) ||
        Between(t, 66, 72) || In(t, {77, 81, 88}) || Between(t, 91, 95))
        return 5.0f;
    if (In(t, {46, 47, 48}) || Between(t, 99, 109))
        return 1.0f;
    if (In(t, {59, 78, 79}))
        return 60.0f;
    // Types without a default limit, such as 0, 50 and 54, give 0.
    return 0.0f;
}

// Gives the unit kind a type is naturally expressed in. Types 61 and 80 give ukOther, while types
// with no entry, such as 35 or 72, give -1; callers have to tell these two results apart.
std::int32_t GetObservationUnitKind(std::int32_t t)
{
    if (In(t, {1,  6,  7,  20, 21, 32, 33, 37, 38, 39, 40, 43, 44, 45, 48, 50,
               51, 52, 54, 59, 60, 62, 64, 65, 66, 68, 69, 71, 73, 74, 88, 97}))
        return ukMeters;
    if (Between(t, 8, 13) || In(t, {30, 31, 46, 47, 49, 57, 92, 93, 94}))
        return ukDegrees;
    if (In(t, {3, 4, 5, 34, 36, 58}))
        return ukSeconds;
    if (In(t, {2, 22}))
        return ukCycles;
    switch (t) {
    case 23: return ukHertz;
    case 70: return ukRpm;
    case 82: return ukTonsPerCubicMeter;
    case 86: return ukTons;
    case 87: return ukCubicMeters;
    case 91: return ukBar;
    default: break;
    }
    if (In(t, {95, 105, 106, 107}))
        return ukDegreesPerSecond;
    if (In(t, {56, 67, 77, 81, 83, 102, 103, 104, 108, 109, 113}))
        return ukMetersPerSecond;
    if (In(t, {61, 80}))
        return ukOther;
    if (Between(t, 99, 101))
        return ukMetersPerSecondSquared;
    return -1;
}

// Offset 0 is returned for codes outside the table as well as for types without an icon of their
// own.
int GetObservationIconOffset(std::int32_t t) { return t >= 0 && t <= kLastType ? kIcons[t] : 0; }

// --- Record functions ----------------------------------------------------------------

ObservationKeys GetObservationKeys(RecordBytes record)
{
    const ObservationDefRecord d = ObservationDefRecord::Read(record);
    return {d.type, d.id, d.systemId};
}

// Only the first type of a group reports the size: 30 and 68 give 2, and 37, 43 and 46 give 3.
// Later members such as 31 or 47 give 0, so adding up over a list counts each group once.
int GetObservationComponentCount(RecordBytes record)
{
    if (!Holds(record))
        return 0;
    const std::int32_t t = TypeOf(record);
    if (t == 30 || t == 68)
        return 2;
    if (t == 37 || t == 43 || t == 46)
        return 3;
    return 0;
}

// 1 and -1 give the direction of the value. 0 means that the type has no sign here or that the
// record is too short, so it should not be used blindly as a multiplier.
int GetObservationSign(RecordBytes record)
{
    if (!Holds(record))
        return 0;
    const std::int32_t t = TypeOf(record);
    if (In(t, {32, 40, 46, 47, 48, 52, 59}))
        return 1;
    if (In(t, {50, 51, 73}))
        return -1;
    return 0;
}

bool IsAngleObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 8, 13) || t == 57; });
}
bool IsVerticalAngleOrRotation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 49 || Between(t, 92, 94); });
}
// Leaves out the grid bearing (13), which IsGridBearingOrCourse covers together with course (57).
bool IsBearingObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 10, 12); });
}
bool IsGridBearingOrCourse(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 13 || t == 57; });
}
bool IsScalarObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) {
        return Between(t, 1, 13) || In(t, {49, 51, 52, 56, 59, 61, 70, 77, 97}) || Between(t, 81, 88) ||
               Between(t, 91, 95) || Between(t, 99, 109);
    });
}
bool IsGpsObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 20, 23); });
}
bool IsDifferentialCorrection(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 33; });
}
bool IsUsblObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 43, 45); });
}
bool IsPositionComponent(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return In(t, {30, 31, 32, 68, 69}); });
}
bool IsRotationObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 92, 94); });
}
bool IsPitchRollHeave(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 46, 48); });
}
bool IsHeaveObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 48; });
}
bool IsRangeObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 1 || t == 97; });
}
// The union of IsAngleObservation and IsVerticalAngleOrRotation; a type added to one of those has
// to be added here too.
bool IsAngularObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 8, 13) || t == 49 || t == 57 || Between(t, 92, 94); });
}
// The counterpart of the heading test for types 10 to 13: here the second node must be set. Course
// (57) is never a target bearing.
bool IsTargetBearing(RecordBytes r) { return Holds(r) && Between(TypeOf(r), 10, 13) && Node2Of(r) > 0; }
bool IsHeadingBearing(RecordBytes r) { return Holds(r) && IsHeadingBearingType(TypeOf(r), Node2Of(r)); }
// Needs no second node and a positive id. A type 11 record with node2 0 and id 5 is therefore a
// station angle and also a heading bearing, so the categories are not exclusive.
bool IsStationAngle(RecordBytes r) { return Holds(r) && In(TypeOf(r), {8, 11, 13}) && Node2Of(r) < 1 && IdOf(r) > 0; }
bool IsStationSpeed(RecordBytes r) { return Holds(r) && In(TypeOf(r), {56, 67}) && Node2Of(r) < 1 && IdOf(r) > 0; }
bool IsStationVerticalSpeed(RecordBytes r) { return Holds(r) && TypeOf(r) == 77 && Node2Of(r) < 1 && IdOf(r) > 0; }
// Adds the rotation about Z (94) to the heading bearings; for that type the second node is not
// looked at.
bool IsHeadingObservation(RecordBytes r)
{
    return Holds(r) && (IsHeadingBearingType(TypeOf(r), Node2Of(r)) || TypeOf(r) == 94);
}
bool IsPitchOrRollObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return In(t, {46, 92, 93}); });
}
bool IsHeaveOrDepthObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 48 || t == 51; });
}
bool IsHeightAidingObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return In(t, {40, 71, 72}); });
}
bool IsUsblDepthOrVerticalObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return In(t, {45, 49, 60}); });
}
bool IsHeightObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return In(t, {20, 32, 40}); });
}
bool IsOffsetObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return Between(t, 37, 39); });
}
bool IsGenericObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 61; });
}
bool IsTargetObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 78 || t == 79; });
}
bool IsBathymetryObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return In(t, {50, 54, 73, 76, 80, 113}); });
}
bool IsSidescanObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 62 || t == 74; });
}
bool IsSoundingDataObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return In(t, {50, 54, 62, 73, 74, 113}); });
}
bool IsPpsObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 110 || t == 111; });
}
bool IsAdcpObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 113; });
}
bool IsTideObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 59; });
}
bool IsAttitudeObservation(RecordBytes r)
{
    return Holds(r) && (IsHeadingBearingType(TypeOf(r), Node2Of(r)) || In(TypeOf(r), {46, 47, 48, 51, 92, 93, 94}));
}
// Accepts more types than IsAttitudeObservation, adding draft (88) and pressure (91), and ignores
// the second node. The negative id is what narrows the result.
bool IsAttitudeWithNegativeId(RecordBytes r)
{
    if (!Holds(r))
        return false;
    const std::int32_t t = TypeOf(r);
    return (Between(t, 10, 13) || Between(t, 46, 48) || In(t, {51, 57, 88}) || Between(t, 91, 94)) && IdOf(r) < 0;
}
bool IsTideOrDraftObservation(RecordBytes r)
{
    return TypeTest(r, [](std::int32_t t) { return t == 59 || t == 88; });
}
bool IsPositionObservation(RecordBytes r)
{
    if (!Holds(r))
        return false;
    const std::int32_t t = TypeOf(r);
    // These types count as position observations whatever nodes they refer to.
    if (In(t, {1, 20, 60, 68, 69, 97}) || Between(t, 30, 33) || Between(t, 37, 40) || Between(t, 43, 45))
        return true;
    // Angles and bearings contribute to a position only when they point at a second node. A type
    // 11 record with node2 0 is a heading and gives false here.
    return (t == 8 || Between(t, 10, 13) || t == 49) && Node2Of(r) > 0;
}
bool IsStationObservation(RecordBytes r) { return IsStationAngle(r) || IsStationSpeed(r) || IsStationVerticalSpeed(r); }
// Union of four categories. Tide (59), speed (56) and generic (61) belong to none of them and give
// false, as does course (57) with a second node set.
bool IsAdjustableObservation(RecordBytes r)
{
    return IsPositionObservation(r) || IsAttitudeObservation(r) || IsBathymetryObservation(r) ||
           IsSidescanObservation(r);
}
bool HasNegativeObservationId(RecordBytes r) { return Holds(r) && IdOf(r) < 0; }
bool IsRovDepthObservationType(std::int32_t type) { return type == 51; }

// Fills in only what is missing and keeps values already set. Returns false, with the record
// unchanged, when it is too short; otherwise the record is written back even if nothing was
// missing.
bool CompleteObservationDefaults(std::span<std::uint8_t> record, bool applySd, const Zel::SurveyUnits& units)
{
    if (!Holds(record))
        return false;
    ObservationDefRecord d = ObservationDefRecord::Read(record);
    const std::int32_t type = d.type;
    const std::int32_t kind = d.unitKind;
    if (applySd && d.aprioriSd <= 0.0f) {
        float sd = GetDefaultObservationSd(type);
        // The table value is converted only for kinds 1 to 31; with any other kind it is stored as
        // it stands. The time conversion is tried when ScaleToKind finds no base.
        if (Between(kind, 1, 31) && !ScaleToKind(sd, kind, units))
            sd = RangeSdInTime(sd, type, kind, kDefaultSoundVelocity);
        d.aprioriSd = sd;
    }
    if (d.scale == 0.0) {
        double scale = GetDisplayUnitFactor(kind, units);
        // A range recorded as time also needs the velocity to become a distance, so the record's
        // own soundVelocity2 goes into the scale. GetObservationScaleFactor applies the same rule.
        if (type == 1 && (kind == ukSeconds || kind == ukMilliseconds))
            scale *= d.soundVelocity2;
        d.scale = scale;
    }
    // Node 0 means no reference was given, so the observation refers to its own node.
    if (d.referenceNode == 0)
        d.referenceNode = d.node;
    d.WriteTo(record);
    return true;
}

// Builds one multiplier from the display unit factor, the sound velocity for ranges in time, and
// the optional steps to metres and radians. A result of 0 means the record was too short.
double GetObservationScaleFactor(RecordBytes record, bool toMeters, bool toRadians, const Zel::SurveyUnits& units)
{
    if (!Holds(record))
        return 0.0;
    const ObservationDefRecord d = ObservationDefinitionOf(record);
    const std::int32_t type = d.type;
    const std::int32_t kind = d.unitKind;
    double f = GetDisplayUnitFactor(kind, units);
    if (type == 1 && (kind == ukSeconds || kind == ukMilliseconds))
        f *= d.soundVelocity2;
    // The length kinds are the metre-based ones of ScaleToKind plus kind 0, which is treated as a
    // length here.
    if (toMeters && (kind == 0 || kind == 1 || Between(kind, 19, 25) || kind == 31))
        f *= units.UnitsToMeters(1.0);
    if (toRadians && Between(kind, 3, 7))
        f *= kDegreesToRadians;
    return f;
}

void ConvertObservationUnits(std::span<std::uint8_t> result, RecordBytes source, std::int32_t targetKind,
                             const Zel::SurveyUnits& units)
{
    // If either buffer is too short, the result is left as it was.
    if (!Holds(result) || !Holds(source))
        return;
    // The work is done on a local copy, so result and source may be the same buffer. Only the
    // definition layout's bytes are copied; anything beyond them in the result stays.
    std::array<std::uint8_t, ObservationDefRecord::kSize> copy{};
    std::copy_n(source.begin(), copy.size(), copy.begin());
    ObservationDefRecord d = ObservationDefRecord::Read(copy);
    const std::int32_t kind = d.unitKind;
    // Types 89 and 110 keep their unit kind and values, and an equal kind needs no work. In these
    // cases the result still receives a plain copy of the source.
    if (d.type != 89 && d.type != 110 && kind != targetKind) {
        d.unitKind = targetKind;
        // Converting 1.0 yields the multiplier between the two kinds. With a factor of 2, a scale
        // of 1 becomes 2, a constant of 3 becomes 6 and a quadratic term of 0.5 becomes 2, since
        // that term takes the factor twice.
        const double f = ConvertBetweenUnitKinds(1.0, kind, targetKind, units);
        d.scale *= f;
        d.quadratic = d.quadratic * f * f;
        d.constant1 *= f;
        d.constant2 *= f;
        d.aprioriSd = static_cast<float>(d.aprioriSd * f);
        d.WriteTo(copy);
    }
    std::copy(copy.begin(), copy.end(), result.begin());
}

ITreeControl::Handle InsertObservationTreeItem(ITreeControl& tree, ITreeControl::Handle parent, RecordBytes record,
                                               int base)
{
    if (!Holds(record))
        return 0;
    const int image = base + GetObservationIconOffset(TypeOf(record));
    // The tree is handed a pointer into the caller's record, so those bytes must stay in place for
    // as long as the item's data is used. The same image index is passed for both image arguments.
    return tree.InsertItem(GetRecordName(record), image, image, parent, record.data());
}

// Packs the type and some of the three numbers into decimal fields; which numbers count depends on
// the type. A result of -1 means that the type has no id rule or that the id does not fit in 32
// bits.
std::int32_t ComputeObservationId(std::int32_t t, std::int32_t a32, std::int32_t& b32, std::int32_t c32)
{
    auto in = [t](std::initializer_list<std::int32_t> set) {
        return std::find(set.begin(), set.end(), t) != set.end();
    };
    auto range = [t](std::int32_t lo, std::int32_t hi) { return t >= lo && t <= hi; };
    // Node, system and ordinal come from the file: the id is computed in 64 bits and
    // refused (-1) when it does not fit.
    auto fit = [](std::int64_t id) {
        return id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max()
                   ? static_cast<std::int32_t>(id)
                   : -1;
    };
    // Widened before any arithmetic, so the products cannot overflow before fit checks them. Type
    // 72 with c 300000 gives 3072000000, which is above the 32-bit limit and is refused.
    const std::int64_t a = a32, b = b32, c = c32, type = t;
    if (t == 0)
        return 0;
    // One observation per ordinal: type 1 with b 15 gives 1000015.
    if (range(1, 13) || in({49, 51, 52, 56, 57, 59, 60, 61, 70, 77, 97}) || range(81, 88) || range(91, 95) ||
        range(99, 109))
        return fit(type * 1000000 + b);
    // The last three digits hold a, so ids stay distinct only while a is below 1000. Type 20 with
    // c 4 and a 12 gives 20004012.
    if (range(20, 23))
        return fit(type * 1000000 + c * 1000 + a);
    // Geographic and grid components share ids: 30 and 68 end in 0, 31 and 69 in 1, and height in
    // 2. With c 5 these are 30000050, 30000051 and 30000052, so a system's latitude and easting
    // have the same id.
    if (in({30, 68}))
        return fit(30000000 + c * 10 + 0);
    if (in({31, 69}))
        return fit(30000000 + c * 10 + 1);
    if (t == 32)
        return fit(30000000 + c * 10 + 2);
    if (t == 33) {
        // The caller's ordinal is cleared, but the id still uses the value copied into b
        // beforehand: a 7 and b 12 give 33012007. The clearing happens even when the id is then
        // refused.
        b32 = 0;
        return fit(type * 1000000 + b * 1000 + a);
    }
    if (range(37, 39))
        return fit(37000000 + a * 10 + (type - 37));
    if (in({40, 71, 72}))
        return fit(type * 1000000 + c * 10000 + a);
    // The last digit is the component within the group, counted from type 43. Type 44 with c 3 and
    // a 7 gives 43030071.
    if (range(43, 45))
        return fit(43000000 + (c * 1000 + a) * 10 + (type - 43));
    if (range(46, 48))
        return fit(46000000 + c * 10 + (type - 46));
    // Only the system tells these apart, so a system has one id for each of these types.
    if (in({50, 53, 54, 55, 62, 63, 78, 79, 89, 90, 96, 98}) || range(73, 76) || range(110, 113))
        return fit(type * 1000000 + c);
    // Types with no rule, such as 14, 58 or 80, give the same -1 as an id that does not fit.
    return -1;
}

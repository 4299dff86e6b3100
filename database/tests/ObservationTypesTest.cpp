/*
 * Checks the lookups by observation type (names, default deviations, limits, units, icons) and the
 * functions that classify, complete and convert a raw 240-byte observation record. Most record
 * cases start from the Observation helper, which yields a zeroed record with a few fields set; a
 * case then puts further values at the ObservationField offsets and reads results back with Get.
 * Functions taking a record are also given empty or 239-byte spans, which they must reject without
 * writing. Bundle detection additionally needs node, object and system lists, linked to the record
 * by ids.
 */
#include "database/codesets/ObservationTypes.h"

#include <gtest/gtest.h>

#include "database/tests/RawFields.h"

#include <cstring>
#include <span>
#include <vector>

#include "database/codesets/Units.h"
#include "database/lists/CrossListQueries.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/SysDefList.h"

namespace observation_types_test {

namespace {

using rawfields::Get;
using rawfields::Put;

// Where the observation definition (240 bytes) keeps the fields these cases set.
namespace ObservationField {
// This layout differs from that of ObservationDefinitionRecord, which has its node at 28 instead
// of 76, so offsets can't be carried over from one to the other.
constexpr std::size_t kSize = 240;
constexpr std::size_t OffId = 4, OffSystemId = 8, OffNode = 76, OffNode2 = 80, OffType = 84, OffUnitKind = 88,
                      OffReferenceNode = 96, OffSoundVelocity = 120, OffConstant1 = 128, OffConstant2 = 136,
                      OffScale = 144, OffQuadratic = 152, OffAprioriSd = 160;
}  // namespace ObservationField

// Fields not named here stay zero, and the cases rely on that: zero in the scale, deviation or
// reference node is what CompleteObservationDefaults takes as unset. The node is fixed at 8, which
// the bundle case needs to find its node record.
std::vector<std::uint8_t> Observation(std::int32_t type, std::int32_t unitKind = -1, std::int32_t node2 = 0,
                                      std::int32_t id = 1)
{
    using namespace ObservationField;
    std::vector<std::uint8_t> r(kSize, 0);
    Put(r, OffId, id);
    Put(r, OffNode, 8);
    Put(r, OffNode2, node2);
    Put(r, OffType, type);
    Put(r, OffUnitKind, unitKind);
    return r;
}

}  // namespace

TEST(ObservationTypes, Names)
{
    // The second argument asks for the group's name, so 30 and 69 both become "Position", while 99
    // keeps its axis even then. The third only matters for some types: 52 reads "Hopper Level"
    // with 36 but "ROV Altitude" with 35. Both a gap in the numbering (15) and a number past the
    // end (114) give "Undefined".
    EXPECT_EQ(GetObservationTypeName(30), "Latitude");
    EXPECT_EQ(GetObservationTypeName(30, true), "Position");
    EXPECT_EQ(GetObservationTypeName(69, true), "Position");
    EXPECT_EQ(GetObservationTypeName(47, true), "Pitch, Roll and Heave");
    EXPECT_EQ(GetObservationTypeName(99, true), "Acceleration (X)");
    EXPECT_EQ(GetObservationTypeName(52, false, 36), "Hopper Level");
    EXPECT_EQ(GetObservationTypeName(52, false, 35), "ROV Altitude");
    EXPECT_EQ(GetObservationTypeName(15), "Undefined");
    EXPECT_EQ(GetObservationTypeName(114), "Undefined");
    EXPECT_EQ(GetObservationTypeName(113), "ADCP Speed");
}

TEST(ObservationTypes, DefaultsAndLimits)
{
    // Out-of-range types get different fallbacks on each side: 999 below the range, 1 above it.
    // Type 0 is a real entry whose default is 0.
    EXPECT_EQ(GetDefaultObservationSd(-1), 999.0f);
    EXPECT_EQ(GetDefaultObservationSd(114), 1.0f);
    EXPECT_EQ(GetDefaultObservationSd(0), 0.0f);
    EXPECT_EQ(GetDefaultObservationSd(1), 0.1f);
    EXPECT_EQ(GetDefaultObservationSd(60), 2.0f);
    EXPECT_EQ(GetDefaultObservationSd(82), 0.02f);
    EXPECT_EQ(GetDefaultObservationSd(25), 1.0f);

    EXPECT_EQ(GetDefaultObservationLimit(14), 10.0f);
    EXPECT_EQ(GetDefaultObservationLimit(0), 0.0f);
    EXPECT_EQ(GetDefaultObservationLimit(59), 60.0f);
    EXPECT_EQ(GetDefaultObservationLimit(-1), 10.0f);
    EXPECT_EQ(GetDefaultObservationLimit(70), 5.0f);
    EXPECT_EQ(GetDefaultObservationLimit(105), 1.0f);

    EXPECT_EQ(GetObservationUnitKind(1), ukMeters);
    EXPECT_EQ(GetObservationUnitKind(57), ukDegrees);
    EXPECT_EQ(GetObservationUnitKind(91), ukBar);
    EXPECT_EQ(GetObservationUnitKind(100), ukMetersPerSecondSquared);
    // Here -1 means that the type has no unit kind, the same value the Observation helper uses by
    // default.
    EXPECT_EQ(GetObservationUnitKind(89), -1);

    // An icon offset is usually not computed from the type: 63 maps to itself but 36 to 52, and
    // types without an icon fall back to 0.
    EXPECT_EQ(GetObservationIconOffset(63), 63);
    EXPECT_EQ(GetObservationIconOffset(36), 52);
    EXPECT_EQ(GetObservationIconOffset(89), 0);
    EXPECT_EQ(GetObservationIconOffset(200), 0);
}

TEST(ObservationTypes, DefaultSdInUnits)
{
    SurveyUnits m;
    // A sound velocity of 0 selects 1485 m/s, so 0.1 m becomes about 0.0000673 s. The comparison
    // is exact, so the expected value must repeat the same steps: divide as double, then round to
    // float.
    EXPECT_EQ(GetDefaultObservationSdInUnits(1, ukSeconds, 0.0, m), static_cast<float>(0.1f / 1485.0));
    // Milliseconds are derived from the already rounded seconds, hence the inner cast; scaling in
    // double and rounding once could differ in the last bit.
    EXPECT_EQ(GetDefaultObservationSdInUnits(1, ukMilliseconds, 0.0, m),
              static_cast<float>(static_cast<float>(0.1f / 1485.0) * 1000.0));
    EXPECT_EQ(GetDefaultObservationSdInUnits(1, ukSeconds, 1500.0, m), static_cast<float>(0.1f / 1500.0));
    // The default for type 8 is 0.1 degree, and 0.1 * 60 gives 6 arc minutes.
    EXPECT_FLOAT_EQ(GetDefaultObservationSdInUnits(8, ukArcMinutes, 0.0, m), 6.0f);
    EXPECT_FLOAT_EQ(GetDefaultObservationSdInUnits(91, ukPsi, 0.0, m), static_cast<float>(0.01 / 0.06894757));
    EXPECT_EQ(GetDefaultObservationSdInUnits(1, ukMeters, 0.0, m), 0.1f);

    SurveyUnits feet;
    ASSERT_TRUE(feet.SetUnit("ft", 0.3048));
    // SetUnit takes the length of one unit in metres, so 0.1 m / 0.3048 is about 0.328 ft.
    EXPECT_FLOAT_EQ(GetDefaultObservationSdInUnits(1, ukSurveyUnit, 0.0, feet), static_cast<float>(0.1 / 0.3048));
    // The sound velocity is given in survey units.
    EXPECT_EQ(GetDefaultObservationSdInUnits(1, ukSeconds, 1500.0 / 0.3048, feet),
              static_cast<float>(0.1f / (1500.0 / 0.3048 * 0.3048)));
}

TEST(ObservationTypes, Predicates)
{
    // Rows pair a type with the second node and id, since the type alone does not always decide.
    // Type 8 counts as a position only with a second node, type 13 with one is a target bearing
    // but not a heading bearing, and type 11 stops being a station angle once its id is negative.
    struct Case {
        std::int32_t type, node2, id;
        bool (*test)(std::span<const std::uint8_t>);
        bool expected;
    } cases[] = {
        {57, 0, 1, IsAngleObservation, true},
        {94, 0, 1, IsVerticalAngleOrRotation, true},
        {13, 0, 1, IsBearingObservation, false},
        {13, 5, 1, IsTargetBearing, true},
        {13, 5, 1, IsHeadingBearing, false},
        {57, 0, 1, IsHeadingBearing, true},
        {11, 0, 1, IsStationAngle, true},
        {11, 0, -1, IsStationAngle, false},
        {67, 0, 1, IsStationSpeed, true},
        {77, 3, 1, IsStationVerticalSpeed, false},
        {94, 4, 1, IsHeadingObservation, true},
        {10, 4, 1, IsHeadingObservation, false},
        {51, 0, 1, IsAttitudeObservation, true},
        {10, 4, 1, IsAttitudeObservation, false},
        {88, 0, -3, IsAttitudeWithNegativeId, true},
        {88, 0, 3, IsAttitudeWithNegativeId, false},
        {8, 2, 1, IsPositionObservation, true},
        {8, 0, 1, IsPositionObservation, false},
        {40, 0, 1, IsPositionObservation, true},
        {74, 0, 1, IsAdjustableObservation, true},
        {75, 0, 1, IsAdjustableObservation, false},
        {95, 0, 1, IsScalarObservation, true},
        {96, 0, 1, IsScalarObservation, false},
        {77, 0, 1, IsStationObservation, true},
        {113, 0, 1, IsSoundingDataObservation, true},
        {80, 0, 1, IsBathymetryObservation, true},
        {60, 0, 1, IsUsblDepthOrVerticalObservation, true},
        {72, 0, 1, IsHeightAidingObservation, true},
        {20, 0, 1, IsHeightObservation, true},
        {97, 0, 1, IsRangeObservation, true},
        {0, 0, -1, HasNegativeObservationId, true},
    };
    for (const Case& c : cases) {
        const auto r = Observation(c.type, -1, c.node2, c.id);
        EXPECT_EQ(c.test(r), c.expected) << "type " << c.type << " node2 " << c.node2 << " id " << c.id;
        // An empty span must yield false even for rows that expect true, so each predicate has to
        // check the size before it reads a field.
        EXPECT_FALSE(c.test({}));
        // A record one byte short of the definition is no record.
        EXPECT_FALSE(c.test(std::span(r).first(r.size() - 1))) << "type " << c.type;
    }
    EXPECT_EQ(GetObservationComponentCount(Observation(68)), 2);
    EXPECT_EQ(GetObservationComponentCount(Observation(46)), 3);
    EXPECT_EQ(GetObservationComponentCount(Observation(31)), 0);
    EXPECT_EQ(GetObservationSign(Observation(59)), 1);
    EXPECT_EQ(GetObservationSign(Observation(73)), -1);
    // Zero is reserved for a missing record; the valid records above give 1 or -1.
    EXPECT_EQ(GetObservationSign({}), 0);
    EXPECT_TRUE(IsRovDepthObservationType(51));
    EXPECT_FALSE(IsRovDepthObservationType(52));
}

TEST(ObservationTypes, CompleteDefaults)
{
    using namespace ObservationField;
    SurveyUnits m;
    EXPECT_FALSE(CompleteObservationDefaults({}, true, m));

    auto r = Observation(8, ukArcMinutes);
    ASSERT_TRUE(CompleteObservationDefaults(r, true, m));
    // The default of 0.1 degree is stored in the record's own unit, 0.1 * 60 = 6, while the scale
    // goes the other way and turns arc minutes into degrees.
    EXPECT_FLOAT_EQ(Get<float>(r, OffAprioriSd), 6.0f);
    EXPECT_DOUBLE_EQ(Get<double>(r, OffScale), 1.0 / 60.0);
    EXPECT_EQ(Get<std::int32_t>(r, OffReferenceNode), 8);

    // A range in seconds: the SD always divides by 1485, the scale takes the sound velocity.
    auto range = Observation(1, ukSeconds);
    Put(range, OffSoundVelocity, 1500.0);
    CompleteObservationDefaults(range, true, m);
    // The record says 1500, yet the expected deviation uses 1485; a change that made both fields
    // use the record's velocity would fail here.
    EXPECT_EQ(Get<float>(range, OffAprioriSd), static_cast<float>(0.1f / 1485.0));
    EXPECT_DOUBLE_EQ(Get<double>(range, OffScale), 1500.0);

    // Set values stay; only the reference node is filled.
    auto set = Observation(8, ukArcMinutes);
    // The literal picks the type Put writes: 2.5f goes in as the float that Get<float> reads back,
    // 3.0 as a double.
    Put(set, OffAprioriSd, 2.5f);
    Put(set, OffScale, 3.0);
    CompleteObservationDefaults(set, true, m);
    EXPECT_EQ(Get<float>(set, OffAprioriSd), 2.5f);
    EXPECT_EQ(Get<double>(set, OffScale), 3.0);
    EXPECT_EQ(Get<std::int32_t>(set, OffReferenceNode), 8);

    // Without the flag the SD is left unset.
    auto noSd = Observation(8, ukDegrees);
    CompleteObservationDefaults(noSd, false, m);
    EXPECT_EQ(Get<float>(noSd, OffAprioriSd), 0.0f);
}

TEST(ObservationTypes, ScaleFactorAndUnitConversion)
{
    using namespace ObservationField;
    SurveyUnits feet;
    ASSERT_TRUE(feet.SetUnit("ft", 0.3048));
    auto r = Observation(1, ukMeters);
    // One metre is 1 / 0.3048, about 3.28 ft. With the second argument true the result stays in
    // metres, so the factor is 1 whatever the survey unit.
    EXPECT_DOUBLE_EQ(GetObservationScaleFactor(r, false, false, feet), 1.0 / 0.3048);
    EXPECT_DOUBLE_EQ(GetObservationScaleFactor(r, true, false, feet), 1.0);
    auto angle = Observation(8, ukGrads);
    // The third argument asks for radians: a grad is 0.9 degree, which is then multiplied by
    // kDegreesToRadians.
    EXPECT_DOUBLE_EQ(GetObservationScaleFactor(angle, false, true, feet), 0.9 * kDegreesToRadians);

    SurveyUnits m;
    auto obs = Observation(8, ukDegrees);
    Put(obs, OffScale, 2.0);
    Put(obs, OffQuadratic, 3.0);
    Put(obs, OffConstant1, 1.0);
    Put(obs, OffConstant2, -1.0);
    Put(obs, OffAprioriSd, 0.5f);
    std::vector<std::uint8_t> out(kSize);
    ConvertObservationUnits(out, obs, ukArcMinutes, m);
    EXPECT_EQ(Get<std::int32_t>(out, OffUnitKind), ukArcMinutes);
    // Degrees to arc minutes is a factor of 60. Scale, constant and deviation take it once (2
    // becomes 120, -1 becomes -60, 0.5 becomes 30), the quadratic term twice: 3 * 60 * 60 = 10800.
    EXPECT_DOUBLE_EQ(Get<double>(out, OffScale), 120.0);
    EXPECT_DOUBLE_EQ(Get<double>(out, OffQuadratic), 3.0 * 3600.0);
    EXPECT_DOUBLE_EQ(Get<double>(out, OffConstant2), -60.0);
    EXPECT_FLOAT_EQ(Get<float>(out, OffAprioriSd), 30.0f);

    // Device control and PPS timetags keep their units.
    auto pps = Observation(110, ukSeconds);
    ConvertObservationUnits(out, pps, ukMilliseconds, m);
    // The result buffer still held the converted type 8 record, so equality shows that the whole
    // source is copied even when no unit changes.
    EXPECT_EQ(out, pps);

    // A short source or result: nothing is written.
    const auto kept = out;
    ConvertObservationUnits(out, std::span(obs).first(kSize - 1), ukArcMinutes, m);
    ConvertObservationUnits(std::span(out).first(kSize - 1), obs, ukArcMinutes, m);
    EXPECT_EQ(out, kept);
    EXPECT_FALSE(CompleteObservationDefaults(std::span(obs).first(kSize - 1), true, m));
}

TEST(ObservationTypes, BundleObservations)
{
    CNodeDefList nodes;
    CObjDefList objects;
    CSysDefList systems;
    NodeRecord node;
    // These records form a chain: node 8 names object 3 at offset 80, and object 3 carries the
    // value 13 at offset 308. System 6 with type 38 is a second, independent way to qualify.
    Put<std::int32_t>(node.data(), 0, 8);
    Put<std::int32_t>(node.data(), 80, 3);
    nodes.Add(node);
    ObjRecord object;
    Put<std::int32_t>(object.data(), 8, 3);
    Put<std::int32_t>(object.data(), 308, 13);
    objects.Add(object);
    sSysEntry system;
    system.SetSystemId(6);
    system.SetSystemType(38);
    systems.Add(system);

    auto obs = Observation(46);  // node 8
    EXPECT_TRUE(IsBundleObservation(obs, &nodes, &objects, nullptr));
    // Without nodes the chain can't be followed, and the record's system id is still 0, which
    // matches no entry in the list.
    EXPECT_FALSE(IsBundleObservation(obs, nullptr, &objects, &systems));
    Put<std::int32_t>(obs, ObservationField::OffSystemId, 6);
    EXPECT_TRUE(IsBundleObservation(obs, nullptr, nullptr, &systems));
    // Both routes have to be closed before the answer turns false: the object loses its 13, and
    // system 7 is not in the list.
    Put<std::int32_t>(objects[0].data(), 308, 0);
    Put<std::int32_t>(obs, ObservationField::OffSystemId, 7);
    EXPECT_FALSE(IsBundleObservation(obs, &nodes, &objects, &systems));
    EXPECT_FALSE(IsBundleObservation({}, &nodes, &objects, &systems));
}

}  // namespace observation_types_test

#include "database/codesets/TypeCodes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "database/codecs/DefinitionRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codesets/RecordNames.h"
#include "database/codesets/Units.h"
#include "database/codecs/SystemRecord.h"
#include "foundation/text/StringFunctions.h"

namespace {

bool InSet(std::int32_t v, std::initializer_list<std::int32_t> set)
{
    for (std::int32_t s : set)
        if (s == v)
            return true;
    return false;
}

using Zel::Codecs::NodeDefRecord;
using Zel::Codecs::ObjectDefRecord;
using RecordBytes = std::span<const std::uint8_t>;

// The units flag, unit and kind of a node's coordinates (NodeDefRecord::bytes73).
constexpr std::size_t kNodeUnitsSet = 0, kNodeUnit = 1, kNodeKind = 2;

// Records long enough for their layouts; a shorter one (or none) reads as no record.
bool HoldsObject(RecordBytes object) { return object.size() >= ObjectDefRecord::kSize; }
bool HoldsNode(RecordBytes node) { return node.size() >= NodeDefRecord::kSize; }

ObjectDefRecord ObjectDefinitionOf(RecordBytes object) { return ObjectDefRecord::Read(object); }
NodeDefRecord NodeDefinitionOf(RecordBytes node) { return NodeDefRecord::Read(node); }

std::int32_t NodeTypeOf(RecordBytes node) { return NodeDefinitionOf(node).type; }

bool SystemIn(const sSysEntry* system, std::initializer_list<std::int32_t> set)
{
    return system && InSet(system->SystemType(), set);
}

bool ObjectIn(RecordBytes object, bool (*test)(std::int32_t))
{
    return HoldsObject(object) && test(GetObjectRecordType(object));
}

void ReadXyz(RecordBytes node, double point[3])
{
    const auto xyz = NodeDefinitionOf(node).position;
    std::copy(xyz.begin(), xyz.end(), point);
}

}  // namespace

// --- Names ------------------------------------------------------------------------

std::string GetSystemTypeName(std::int32_t systemType)
{
    static const char* const names[] = {
        "Undefined",
        "Singlebeam Echosounder",
        "USBL System",
        "Pitch Roll Heave Sensor",
        "Streamer Compass",
        "Gyro Compass",
        "Auxiliary Seismic Channel",
        "Streamer Depth Sensor",
        "Gun Array Depth Sensor",
        "Gun Array Pressure Sensor",
        "Surface Navigation System",
        "Satellite Navigation System",
        "Position Navigation System",
        "Differential Corrections System",
        "External Header System",
        "Output System",
        "Offset System",
        "Closure Output System",
        "Time Synchronization System",
        "P5/94 Generator",
        "Multibeam Echosounder",
        "Gun Controller",
        "Tide Gauge",
        "Miscellaneous System",
        "Layback System",
        "Sidescan Sonar (old)",
        "Multi-Transducer Echosounder",
        "Sidescan Sonar",
        "Eventing System",
        "Dredging System",
        "Speed Log",
        "Underwater Sensor",
        "AIS System",
        "ARPA System",
        "Sound Velocity Profile System",
        "Magnetometer",
        "Dredging Sensor",
        "Bundle Gyro Compass",
        "Bundle Depth Sensor",
        "Bundle Auxiliary Sensor",
        "Rotation Angle Sensor",
        "Computed Attitude",
        "Acceleration Velocity Sensor",
        "PPS Pulse System",
        "Sub Bottom Profiling",
        "Acoustic Doppler Current Profiler",
        "Computed Height",
    };
    constexpr std::int32_t count = static_cast<std::int32_t>(sizeof(names) / sizeof(names[0]));
    if (systemType < 0 || systemType >= count)
        return "Undefined";
    return names[systemType];
}

std::string GetObjectTypeName(std::int32_t objectType)
{
    switch (objectType) {
    case otVessel: return "Vessel";
    case otStreamer: return "Streamer";
    case otGunArray: return "Gun Array";
    case otTowedObject: return "Towed Object";
    case otSurveyVessel: return "Survey Vessel";
    case otRovAuvTowhead: return "ROV, AUV, Towhead";
    case otDredgingTool: return "Dredging Tool";
    case otPipeBundle: return "Pipe Bundle";
    case otTowedFish: return "Towed Fish";
    case otLinkTool: return "Link Tool";
    case otBenchmark: return "Benchmark";
    case otAnchor: return "Anchor";
    case otEarth: return "Earth";
    case otSpace: return "Space";
    default: return "Undefined";
    }
}

std::string GetNodeTypeName(std::int32_t nodeType)
{
    switch (nodeType) {
    case ntDcsStation: return "DCS Station";
    case ntFixed: return "Fixed Node";
    case ntConstrained: return "Constrained Node";
    case ntVariable: return "Variable Node";
    case ntSatelliteVehicle: return "Satellite Vehicle";
    default: return "Undefined";
    }
}

std::string GetVesselObjectRefName(std::int32_t ref)
{
    switch (ref) {
    case vorOwnVessel: return "Own Vessel Object";
    case vorVesselObjectId: return "Vessel Object Id";
    case vorMasterVessel: return "Master Vessel Object";
    case vorMeanOfAllObjects: return "Mean of All Objects";
    default: return "Undefined";
    }
}

std::string GetVesselObjectName(std::int32_t ref, RecordBytes vesselRecord)
{
    if (!HoldsObject(vesselRecord))
        return "???";
    if (ref == 0 || ref == ObjectDefinitionOf(vesselRecord).id)
        return GetRecordName(vesselRecord);
    if (ref >= 1)
        return FormatString("Vessel Object %d", ref);
    return GetVesselObjectRefName(ref);
}

// --- System records ---------------------------------------------------------------------

bool IsComputedSystemRecord(const sSysEntry* s)
{
    return SystemIn(s, {stUndefined, stOffset, stComputedAttitude, stComputedHeight});
}
bool IsGenericSensorSystem(const sSysEntry* s)
{
    return SystemIn(s, {stGyroCompass, stSurfaceNavigation, stTideGauge, stMiscellaneous, stLayback, stSpeedLog,
                        stUnderwaterSensor, stDredgingSensor, stBundleGyroCompass, stBundleDepthSensor,
                        stBundleAuxiliarySensor, stRotationAngleSensor, stComputedAttitude, stAccelerationVelocity,
                        stComputedHeight});
}
bool IsPositioningSystem(const sSysEntry* s)
{
    return SystemIn(s, {stUsbl, stSurfaceNavigation, stSatelliteNavigation, stPositionNavigation, stLayback});
}
bool IsAbsolutePositionSystem(const sSysEntry* s)
{
    return SystemIn(s, {stSurfaceNavigation, stSatelliteNavigation, stPositionNavigation, stUnderwaterSensor});
}
bool IsRelativePositionSystem(const sSysEntry* s) { return SystemIn(s, {stUsbl, stLayback}); }
bool IsPositionSourceSystem(const sSysEntry* s)
{
    return SystemIn(s, {stSurfaceNavigation, stSatelliteNavigation, stPositionNavigation, stLayback, stUnderwaterSensor,
                        stBundleDepthSensor});
}
bool IsAttitudeSensorSystem(const sSysEntry* s)
{
    return SystemIn(s, {stPitchRollHeave, stGyroCompass, stRotationAngleSensor});
}
bool IsBundleSystem(const sSysEntry* s)
{
    return SystemIn(s, {stBundleGyroCompass, stBundleDepthSensor, stBundleAuxiliarySensor});
}
bool IsSoundingSystem(const sSysEntry* s)
{
    return SystemIn(
        s, {stSinglebeamEchosounder, stMultibeamEchosounder, stSidescanSonarOld, stMultiTransducer, stSidescanSonar});
}
bool IsRawDataSystem(const sSysEntry* s)
{
    return SystemIn(
        s, {stSinglebeamEchosounder, stMultibeamEchosounder, stMultiTransducer, stDredging, stMagnetometer, stAdcp});
}
bool IsSinglebeamSystem(const sSysEntry* s) { return SystemIn(s, {stSinglebeamEchosounder}); }
bool IsMultibeamSystem(const sSysEntry* s) { return SystemIn(s, {stMultibeamEchosounder}); }
bool IsSidescanSystem(const sSysEntry* s) { return SystemIn(s, {stSidescanSonarOld, stSidescanSonar}); }
bool IsMagnetometerSystem(const sSysEntry* s) { return SystemIn(s, {stMagnetometer}); }
bool IsDredgingSystem(const sSysEntry* s) { return SystemIn(s, {stDredging}); }
bool IsAdcpSystem(const sSysEntry* s) { return SystemIn(s, {stAdcp}); }
bool IsTimingSystem(const sSysEntry* s) { return SystemIn(s, {stTimeSynchronization, stPpsPulse}); }
bool IsOutputSystem(const sSysEntry* s) { return SystemIn(s, {stOutput}); }
bool IsComputedAttitudeSystem(const sSysEntry* s) { return SystemIn(s, {stComputedAttitude}); }
bool IsComputedHeightSystem(const sSysEntry* s) { return SystemIn(s, {stComputedHeight}); }

// --- Objects -------------------------------------------------------------------------------

std::int32_t GetObjectRecordType(RecordBytes object)
{
    return HoldsObject(object) ? ObjectDefinitionOf(object).type : -1;
}

bool IsEarthOrSpaceObjectType(std::int32_t t) { return t == otEarth || t == otSpace; }
bool IsVesselOrTowedObjectType(std::int32_t t) { return InSet(t, {otVessel, otTowedObject, otSurveyVessel}); }
bool IsVesselObjectType(std::int32_t t) { return t == otVessel || t == otSurveyVessel; }
bool IsGunTowedOrAnchorObjectType(std::int32_t t) { return t == otGunArray || t == otTowedObject || t == otAnchor; }
bool IsRovDredgeOrFishObjectType(std::int32_t t)
{
    return t == otRovAuvTowhead || t == otDredgingTool || t == otTowedFish;
}
bool IsAttachedObjectType(std::int32_t t)
{
    return InSet(t, {otStreamer, otGunArray, otRovAuvTowhead, otPipeBundle, otTowedFish, otBenchmark, otAnchor});
}
bool IsPipeBundleObjectType(std::int32_t t) { return t == otPipeBundle; }
bool IsLineObjectType(std::int32_t t) { return t == otStreamer || t == otPipeBundle; }
bool IsPointObjectType(std::int32_t t) { return !IsLineObjectType(t); }
bool IsMobileObjectType(std::int32_t t)
{
    return InSet(t, {otVessel, otStreamer, otGunArray, otTowedObject, otSurveyVessel, otRovAuvTowhead, otDredgingTool,
                     otPipeBundle, otTowedFish, otLinkTool});
}
bool IsMovingBodyObjectType(std::int32_t t)
{
    return InSet(t, {otVessel, otStreamer, otGunArray, otTowedObject, otSurveyVessel, otRovAuvTowhead, otDredgingTool,
                     otPipeBundle, otTowedFish});
}
bool IsShapeObjectType(std::int32_t t)
{
    return InSet(t, {otVessel, otGunArray, otTowedObject, otSurveyVessel, otRovAuvTowhead, otDredgingTool, otTowedFish,
                     otLinkTool, otBenchmark});
}

bool IsEarthOrSpaceObject(RecordBytes o) { return ObjectIn(o, IsEarthOrSpaceObjectType); }
bool IsRealObject(RecordBytes o) { return HoldsObject(o) && !IsEarthOrSpaceObjectType(GetObjectRecordType(o)); }
bool IsVesselObject(RecordBytes o) { return ObjectIn(o, IsVesselObjectType); }
bool IsVesselOrTowedObject(RecordBytes o) { return ObjectIn(o, IsVesselOrTowedObjectType); }
bool IsAttachedObject(RecordBytes o) { return ObjectIn(o, IsAttachedObjectType); }
bool IsPipeBundleObject(RecordBytes o) { return ObjectIn(o, IsPipeBundleObjectType); }
bool IsLineObject(RecordBytes o) { return ObjectIn(o, IsLineObjectType); }
bool IsPointObject(RecordBytes o) { return ObjectIn(o, IsPointObjectType); }
bool IsMobileObject(RecordBytes o) { return ObjectIn(o, IsMobileObjectType); }
bool IsMovingBodyObject(RecordBytes o) { return ObjectIn(o, IsMovingBodyObjectType); }
bool IsShapeObject(RecordBytes o) { return ObjectIn(o, IsShapeObjectType); }

// --- Nodes -------------------------------------------------------------------------------

bool IsKnownPositionNode(RecordBytes n)
{
    return HoldsNode(n) && InSet(NodeTypeOf(n), {ntDcsStation, ntFixed, ntSatelliteVehicle});
}
bool IsAdjustedNode(RecordBytes n) { return HoldsNode(n) && InSet(NodeTypeOf(n), {ntConstrained, ntVariable}); }
bool IsNetworkNode(RecordBytes n) { return HoldsNode(n) && InSet(NodeTypeOf(n), {ntFixed, ntConstrained, ntVariable}); }

bool HasZeroOffsets(RecordBytes v)
{
    using Zel::Codecs::VariableNode;
    if (!VariableNode::HoldsOffsets(v))
        return false;
    float offset[3];
    VariableNode::ReadOffsets(v, offset);
    return offset[0] == 0.0f && offset[1] == 0.0f && offset[2] == 0.0f;
}

bool HasNonZeroOffsets(RecordBytes v) { return Zel::Codecs::VariableNode::HoldsOffsets(v) && !HasZeroOffsets(v); }

bool HasZeroPosition(RecordBytes n)
{
    if (!HoldsNode(n))
        return false;
    double p[3];
    ReadXyz(n, p);
    return p[0] == 0.0 && p[1] == 0.0 && p[2] == 0.0;
}

bool HasNonZeroPosition(RecordBytes n) { return HoldsNode(n) && !HasZeroPosition(n); }

bool InitNodeUnits(std::span<std::uint8_t> node)
{
    if (!HoldsNode(node))
        return false;
    NodeDefRecord n = NodeDefRecord::Read(node);
    if (n.bytes73[kNodeUnitsSet] == 0) {
        n.bytes73[kNodeUnitsSet] = 1;
        n.bytes73[kNodeUnit] = static_cast<std::uint8_t>(ukSurveyUnit);
        n.bytes73[kNodeKind] = 2;
        n.WriteTo(node);
    }
    return true;
}

void ConvertNodeUnits(std::span<std::uint8_t> result, RecordBytes source, std::int32_t targetKind,
                      const Zel::SurveyUnits& units)
{
    if (!HoldsNode(result) || !HoldsNode(source))
        return;
    std::array<std::uint8_t, NodeDefRecord::kSize> copy{};
    std::copy_n(source.begin(), copy.size(), copy.begin());
    NodeDefRecord n = NodeDefRecord::Read(copy);
    const std::int32_t unit = n.bytes73[kNodeUnit];
    if (unit != targetKind) {
        n.bytes73[kNodeUnit] = static_cast<std::uint8_t>(targetKind);
        const double f = ConvertBetweenUnitKinds(1.0, unit, targetKind, units);
        const bool linear = n.bytes73[kNodeKind] != 0;
        for (std::size_t i = 0; i < 3; ++i) {
            if (i == 2 || linear)
                n.position[i] *= f;
            n.sd[i] = static_cast<float>(n.sd[i] * f);
        }
        n.WriteTo(copy);
    }
    std::copy(copy.begin(), copy.end(), result.begin());
}

void GetNodePositionInSurveyUnits(double point[3], RecordBytes node, const Zel::SurveyUnits& units)
{
    if (!HoldsNode(node)) {
        point[0] = point[1] = point[2] = 0.0;
        return;
    }
    ReadXyz(node, point);
    const std::int32_t unit = NodeDefinitionOf(node).bytes73[kNodeUnit];
    if (unit != ukSurveyUnit)
        ConvertPointUnit(point, unit, ukSurveyUnit, -1, units);
}

void GetNodePositionInUnits(double point[3], RecordBytes node, std::int32_t targetKind, std::int32_t angleKind,
                            const Zel::SurveyUnits& units)
{
    if (!HoldsNode(node)) {
        point[0] = point[1] = point[2] = 0.0;
        return;
    }
    ReadXyz(node, point);
    const NodeDefRecord n = NodeDefinitionOf(node);
    ConvertCoordinateUnit(point, n.bytes73[kNodeKind], n.bytes73[kNodeUnit], targetKind, angleKind, -1, units);
}

// --- Icons and tree ---------------------------------------------------------------------------

int GetObjectIconOffset(std::int32_t objectType, std::int32_t variant)
{
    switch (objectType) {
    case otVessel:
    case otSurveyVessel: return variant == 1 ? 7 : 3;
    case otStreamer: return 4;
    case otGunArray: return 5;
    case otTowedObject: return 6;
    case otRovAuvTowhead: return 10;
    case otDredgingTool: return 8;
    case otPipeBundle: return 11;
    case otTowedFish: return 9;
    case otLinkTool: return 14;
    case otBenchmark: return 12;
    case otAnchor: return 13;
    case otEarth: return 1;
    case otSpace: return 2;
    default: return 0;
    }
}

int GetNodeIconOffset(std::int32_t nodeType, bool fixed, bool constrained)
{
    switch (nodeType) {
    case ntDcsStation: return 3;
    case ntFixed: return constrained ? 6 : 1;
    case ntConstrained:
    case ntVariable: return fixed ? 5 : 2;
    case ntSatelliteVehicle: return 4;
    default: return 0;
    }
}

ITreeControl::Handle InsertObjectTreeItem(ITreeControl& tree, ITreeControl::Handle parent, RecordBytes object, int base)
{
    if (!HoldsObject(object))
        return 0;
    const int image = base + GetObjectIconOffset(GetObjectRecordType(object), ObjectDefinitionOf(object).id);
    return tree.InsertItem(GetRecordName(object), image, image, parent, object.data());
}

ITreeControl::Handle InsertNodeTreeItem(ITreeControl& tree, ITreeControl::Handle parent, RecordBytes node, int base)
{
    if (!HoldsNode(node))
        return 0;
    const int image = base + GetNodeIconOffset(NodeTypeOf(node), false, false);
    return tree.InsertItem(GetRecordName(node), image, image, parent, node.data());
}

ITreeControl::Handle InsertSystemTreeItem(ITreeControl& tree, ITreeControl::Handle parent, const sSysEntry* system,
                                          int base)
{
    if (!system)
        return 0;
    const int image = base + system->SystemType();
    return tree.InsertItem(system->Name(), image, image, parent, system);
}

#pragma once
// System, object and node type codes: names, fixed groupings, icon offsets,
// node position units and the tree functions for systems, objects and nodes.
//
// Records are read at fixed offsets: object definition (384 bytes: id at 8,
// name at 12, type at 308), node definition (128 bytes: name at 12, unit
// bytes at 73 to 75, type at 76, X Y Z doubles at 88, standard deviations
// at 112), variable-node sub-block 201 (offsets as singles at 32 to 40).
#include <cstdint>
#include <span>
#include <string>

#include "database/codesets/RecordNames.h"
#include "database/codesets/TreeControl.h"
#include "platform/units/SurveyUnits.h"

struct sSysEntry;

enum SystemType : std::int32_t {
    stUndefined = 0,
    stSinglebeamEchosounder = 1,
    stUsbl = 2,
    stPitchRollHeave = 3,
    stStreamerCompass = 4,
    stGyroCompass = 5,
    stAuxiliarySeismic = 6,
    stStreamerDepth = 7,
    stGunArrayDepth = 8,
    stGunArrayPressure = 9,
    stSurfaceNavigation = 10,
    stSatelliteNavigation = 11,
    stPositionNavigation = 12,
    stDifferentialCorrections = 13,
    stExternalHeader = 14,
    stOutput = 15,
    stOffset = 16,
    stClosureOutput = 17,
    stTimeSynchronization = 18,
    stP594Generator = 19,
    stMultibeamEchosounder = 20,
    stGunController = 21,
    stTideGauge = 22,
    stMiscellaneous = 23,
    stLayback = 24,
    stSidescanSonarOld = 25,
    stMultiTransducer = 26,
    stSidescanSonar = 27,
    stEventing = 28,
    stDredging = 29,
    stSpeedLog = 30,
    stUnderwaterSensor = 31,
    stAis = 32,
    stArpa = 33,
    stSoundVelocityProfile = 34,
    stMagnetometer = 35,
    stDredgingSensor = 36,
    stBundleGyroCompass = 37,
    stBundleDepthSensor = 38,
    stBundleAuxiliarySensor = 39,
    stRotationAngleSensor = 40,
    stComputedAttitude = 41,
    stAccelerationVelocity = 42,
    stPpsPulse = 43,
    stSubBottomProfiling = 44,
    stAdcp = 45,
    stComputedHeight = 46,
};

// A driver id is its system type times 10000 plus its number within that type.
inline constexpr std::int32_t kDriverIdsPerSystemType = 10000;

constexpr std::int32_t SystemTypeOfDriver(std::int32_t driverId) { return driverId / kDriverIdsPerSystemType; }

enum ObjectType : std::int32_t {
    otVessel = 0,
    otStreamer = 1,
    otGunArray = 2,
    otTowedObject = 3,
    otSurveyVessel = 10,
    otRovAuvTowhead = 11,
    otDredgingTool = 12,
    otPipeBundle = 13,
    otTowedFish = 14,
    otLinkTool = 15,
    otBenchmark = 20,
    otAnchor = 21,
    otEarth = 101,
    otSpace = 102,
};

enum NodeType : std::int32_t {
    ntUndefined = 0,
    ntDcsStation = 1,
    ntFixed = 2,
    ntConstrained = 3,
    ntVariable = 4,
    ntSatelliteVehicle = 5,
};

// References to a vessel object: 1 or more is an object id.
enum VesselObjectRef : std::int32_t {
    vorMeanOfAllObjects = -2,
    vorMasterVessel = -1,
    vorOwnVessel = 0,
    vorVesselObjectId = 1,
};

// --- Names ------------------------------------------------------------------------
std::string GetSystemTypeName(std::int32_t systemType);
std::string GetObjectTypeName(std::int32_t objectType);
std::string GetNodeTypeName(std::int32_t nodeType);
std::string GetVesselObjectRefName(std::int32_t ref);
// "???" without a whole object record; the vessel's name for reference 0 or its own id;
// "Vessel Object <n>" for another id; else the keyword name.
std::string GetVesselObjectName(std::int32_t ref, std::span<const std::uint8_t> vesselRecord);

// --- System records (false for null) ---------------------------------------------------------
bool IsComputedSystemRecord(const sSysEntry* system);
bool IsGenericSensorSystem(const sSysEntry* system);
bool IsPositioningSystem(const sSysEntry* system);
bool IsAbsolutePositionSystem(const sSysEntry* system);
bool IsRelativePositionSystem(const sSysEntry* system);
bool IsPositionSourceSystem(const sSysEntry* system);
bool IsAttitudeSensorSystem(const sSysEntry* system);
bool IsBundleSystem(const sSysEntry* system);
bool IsSoundingSystem(const sSysEntry* system);
bool IsRawDataSystem(const sSysEntry* system);
bool IsSinglebeamSystem(const sSysEntry* system);
bool IsMultibeamSystem(const sSysEntry* system);
bool IsSidescanSystem(const sSysEntry* system);
bool IsMagnetometerSystem(const sSysEntry* system);
bool IsDredgingSystem(const sSysEntry* system);
bool IsAdcpSystem(const sSysEntry* system);
bool IsTimingSystem(const sSysEntry* system);
bool IsOutputSystem(const sSysEntry* system);
bool IsComputedAttitudeSystem(const sSysEntry* system);
bool IsComputedHeightSystem(const sSysEntry* system);

// --- Objects: record forms and code forms --------------------------------------------------
// The record forms take a 384-byte object or 128-byte node definition; a shorter
// record, or none, gives false (type -1, a zero position, no tree item).
std::int32_t GetObjectRecordType(std::span<const std::uint8_t> object);
bool IsEarthOrSpaceObject(std::span<const std::uint8_t> object);
bool IsEarthOrSpaceObjectType(std::int32_t objectType);
bool IsRealObject(std::span<const std::uint8_t> object);
bool IsVesselObject(std::span<const std::uint8_t> object);
bool IsVesselOrTowedObject(std::span<const std::uint8_t> object);
bool IsVesselOrTowedObjectType(std::int32_t objectType);
// Object types 0 (Vessel) and 10 (Survey Vessel).
bool IsVesselObjectType(std::int32_t objectType);
// Object types 2 (Gun Array), 3 (Towed Object), 21 (Anchor).
bool IsGunTowedOrAnchorObjectType(std::int32_t objectType);
// Object types 11 (ROV, AUV, Towhead), 12 (Dredging Tool), 14 (Towed Fish).
bool IsRovDredgeOrFishObjectType(std::int32_t objectType);
bool IsAttachedObject(std::span<const std::uint8_t> object);
bool IsAttachedObjectType(std::int32_t objectType);
bool IsPipeBundleObject(std::span<const std::uint8_t> object);
bool IsPipeBundleObjectType(std::int32_t objectType);
bool IsLineObject(std::span<const std::uint8_t> object);
bool IsLineObjectType(std::int32_t objectType);
bool IsPointObject(std::span<const std::uint8_t> object);
bool IsPointObjectType(std::int32_t objectType);
bool IsMobileObject(std::span<const std::uint8_t> object);
bool IsMobileObjectType(std::int32_t objectType);
bool IsMovingBodyObject(std::span<const std::uint8_t> object);
bool IsMovingBodyObjectType(std::int32_t objectType);
bool IsShapeObject(std::span<const std::uint8_t> object);
bool IsShapeObjectType(std::int32_t objectType);

// --- Nodes -------------------------------------------------------------------------------
bool IsKnownPositionNode(std::span<const std::uint8_t> node);
bool IsAdjustedNode(std::span<const std::uint8_t> node);
bool IsNetworkNode(std::span<const std::uint8_t> node);
bool HasZeroOffsets(std::span<const std::uint8_t> variableNode);
bool HasNonZeroOffsets(std::span<const std::uint8_t> variableNode);
bool HasZeroPosition(std::span<const std::uint8_t> node);
bool HasNonZeroPosition(std::span<const std::uint8_t> node);

// Marks a node's units as set up: survey unit, coordinate kind 2. False without a whole node.
bool InitNodeUnits(std::span<std::uint8_t> node);
// Copies the 128-byte node into `result` converted to the target unit kind.
void ConvertNodeUnits(std::span<std::uint8_t> result, std::span<const std::uint8_t> source, std::int32_t targetKind,
                      const Zel::SurveyUnits& units);
void GetNodePositionInSurveyUnits(double point[3], std::span<const std::uint8_t> node, const Zel::SurveyUnits& units);
// The position in a chosen unit kind; `angleKind` applies to geographic nodes.
void GetNodePositionInUnits(double point[3], std::span<const std::uint8_t> node, std::int32_t targetKind,
                            std::int32_t angleKind, const Zel::SurveyUnits& units);

// --- Icons and tree ---------------------------------------------------------------------------
int GetObjectIconOffset(std::int32_t objectType, std::int32_t variant);
int GetNodeIconOffset(std::int32_t nodeType, bool fixed, bool constrained);

ITreeControl::Handle InsertObjectTreeItem(ITreeControl& tree, ITreeControl::Handle parent,
                                          std::span<const std::uint8_t> object, int base);
ITreeControl::Handle InsertNodeTreeItem(ITreeControl& tree, ITreeControl::Handle parent,
                                        std::span<const std::uint8_t> node, int base);
ITreeControl::Handle InsertSystemTreeItem(ITreeControl& tree, ITreeControl::Handle parent, const sSysEntry* system,
                                          int base);

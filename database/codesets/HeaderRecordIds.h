#pragma once
// The record ids of a template, one name each (GetHeaderRecordName gives the
// display names of all of them).
#include <cstdint>

// The id space shared by header records and recorded data records (0 to 272).
using HeaderRecordId = std::int32_t;

// Record ids the code refers to by name. Item sub-blocks share the code
// space: a sub-block's type is the id of the header record it holds.
enum : HeaderRecordId {
    recLineNameOld = 1,       // line name of old templates, converted to 176
    recProject = 2,           // project identifier, name and dates
    recSurveyType = 3,        // survey type and location text
    recMedia = 4,             // media label and format
    recClient = 5,
    recGeophysicalContractor = 6,
    recPositioningContractor = 7,
    recProcessingContractor = 8,
    recLineData = 9,
    recWaypointData = 10,
    recMagneticVariation = 11,
    recMagneticVariationRates = 12,
    recDatum = 13,            // datum and ellipsoid, one per datum
    recDatumShiftOld = 14,    // datum shift of old templates, converted to 206
    recProjection = 16,       // projection
    recTransverseMercator = 17,
    recMercator = 18,
    recLambert = 19,
    recObliqueMercator = 20,
    recTangentPlane = 21,
    recStereographic = 22,
    recSummary = 24,          // sound velocity summary
    recObject100Old = 25,     // object with room for 100 outline points, converted to 166
    recStreamer100Old = 26,   // converted to 167
    recGunArray100Old = 27,   // converted to 168
    recTowedBuoy100Old = 28,  // converted to 169
    recSteeredPoint = 30,
    recNavigation = 31,
    recNavigationQuality = 32,
    recObjectTimeCorrection = 33,
    recUsblQuality = 39,
    recGunArrayGeometry = 54,
    recGunArrayDepthSensor = 57,
    recObservation = 65,      // observation definition (240 bytes)
    recCompositeObservation = 66,
    recObservationParameters = 68,
    recDatumKey = 71,         // a positioning system's datum reference
    recDgpsStation = 72,
    recPositioningOldest = 73,  // positioning settings, oldest form
    recReferenceStationAdmin = 77,
    recUsblOld = 128,         // USBL target, older form of 260
    recClosure = 138,
    recUtcToGps = 139,        // GPS minus UTC, float32 at 0
    recVersion = 151,         // release and format
    recSurveyUnit = 153,      // SurveyUnitRecord
    recIdCounters = 159,      // the last object, node and station ids handed out
    recNumberCounters = 161,  // the last numbers handed out per object type
    recObjectOld = 166,       // object definition: int32 reference at 0, record key at 40
    recStreamer = 167,
    recGunArray = 168,
    recTowedBuoy = 169,
    recTransducerNode = 171,  // multi-transducer channel node
    recSideScan = 173,
    recSideScanChannel = 174,
    recLineName = 176,
    recArpa = 185,            // ARPA target system
    recDatumShiftParameters = 188,  // datum pair at 0 and 4, rotation point
    recSoundVelocity = 193,   // sound velocity profile header
    recSoundVelocityEntry = 194,
    recUsblPositioning = 195,
    recObjectParameters = 197,  // object id at 0, object type at 4 (Codecs::ObjectRecord)
    recReferenceStation = 200,
    recVariableNode = 201,    // object reference at 0, node id at 4
    recUsblSystem = 202,
    recFixedNode = 204,       // node id at 0
    recPositioningOld = 205,  // positioning settings, older form of 258
    recDatumShift = 206,      // datum shift between two datums
    recDredge = 207,
    recHeadModelHeader = 208,  // dredge head model
    recDredgeProduction = 209,
    recHeadModelCell = 210,
    recDredgeTrigger = 212,
    recSquatParameters = 213,
    recSquatTable = 214,
    recDredgeBay = 217,
    recSingleBeam = 219,
    recMultibeam = 220,
    recMultiTransducer = 221,
    recDredgeTds = 225,
    recMotionSensor = 226,
    recHeightLevel = 228,     // height references, merged into rather than replaced
    recBundle = 229,          // pipe bundle
    recNodeLink = 230,        // links two nodes by their ids at 0 and 4
    recControl = 231,
    recMetaData = 233,        // database meta information
    recLocalGrid = 236,       // local grid
    recRectangular = 237,     // rectangular grid projection
    recSimplifiedAtt = 244,   // tide station, simplified
    recFullHarmonicsAtt = 245,  // tide station, full harmonics
    recDatumEpoch = 246,      // datum pair at 0 and 4, epoch parameters
    recDatumEpochPair = 247,  // datum pair at 0 and 4, kind at 8, epoch at 32
    recMultibeamRange = 248,
    recPpsTimeTag = 249,
    recDriverSetting = 256,   // key at 0, key text at 8 (60 bytes), value text at 68 (84 bytes)
    recPositioning = 258,     // positioning settings
    recUsbl = 260,            // USBL target
    recAdcp = 262,
    recDumping = 264,
    recSubBottom = 265,
    recSubBottomChannel = 266,
    recObject = 267,          // as 166
    recShape = 268,           // outline settings of an object (Codecs::OutlineSettings)
    recBlobDirectory = 269,   // stored objects: directory
    recBlobPiece = 270,       // stored objects: one piece
    recWkt = 272,             // coordinate system as WKT text
};

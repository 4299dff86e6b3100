#pragma once
// Object items (item type 24) and the records of their sub-blocks: object
// record (197), texts (30, 31), time correction (33), outline headers (166,
// 267) and outline settings (268), gun array records (168, 59, 54, 55, 57)
// and the bundle record (229). Lengths are in the survey unit.
#include "database/codesets/TypeCodes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CItemData;

namespace Zel::Objects {


// Sub-block types of an object item.
enum ObjectBlock : std::int32_t {
    BlockSteeredPoint = 30,
    BlockOnboardSystems = 31,
    BlockTimeCorrection = 33,
    BlockGunArrayParameters = 54,
    BlockGunDefinition = 55,
    BlockDepthSensor = 57,
    BlockGunMask = 59,
    BlockOutlineOld = 166,
    BlockGunArray = 168,
    BlockObject = 197,
    BlockHeadModelHeader = 208,
    BlockHeadModelCell = 210,
    BlockSquatParameters = 213,
    BlockSquatTable = 214,
    BlockBundle = 229,
    BlockOutline = 267,
    BlockOutlineSettings = 268,
};

inline constexpr std::int32_t kObjectItemType = 24;

// Names of the object types the wizard offers (ObjectType of the template's
// type codes); empty for other codes.
std::string GetObjectTypeLongName(std::int32_t type);
std::string GetObjectTypeShortName(std::int32_t type);  // empty for unknown codes
// Only vessels and survey vessels have a squat model and the vessel parameter page.
bool HasVesselParameters(std::int32_t type);

// What the blocks of an item make of it: 166 or 267 vessel kind, else 168 gun
// array, else 229 bundle, else a new object.
enum class ObjectKind { New, Vessel, GunArray, Bundle };
ObjectKind GetObjectKind(const ::CItemData& item);

// The wizard pages an object gets after the definition page, by their titles.
std::vector<std::string> GetObjectPageTitles(const ::CItemData& item);

// Consecutive blocks of a type from index 1 up to the first missing one.
int CountConsecutiveBlocks(const ::CItemData& item, std::int32_t blockType);

// ---- Records --------------------------------------------------------------------
// Read from at least kSize bytes; Write gives kSize bytes. Texts are the raw
// 8-bit bytes of the record, cut to the field.

struct sObjectRecord {
    static constexpr std::size_t kSize = 104;
    std::int32_t objectId = 0;
    std::int32_t type = 0;
    float latency = 0;
    float heightAboveDraftReference = 0;
    float sdDraft = 0, sdSquat = 0, sdLoad = 0, sdTide = 0;
    std::string description;  // at most 71 bytes
    static sObjectRecord Read(std::span<const std::uint8_t> b);
    std::vector<std::uint8_t> Write() const;
};

struct sObjectText {
    static constexpr std::size_t kSize = 80;
    std::int32_t objectId = 0;
    std::string text;  // at most 75 bytes
    static sObjectText Read(std::span<const std::uint8_t> b);
    std::vector<std::uint8_t> Write() const;
};

struct sObjectTimeCorrection {
    static constexpr std::size_t kSize = 16;
    std::int32_t objectId = 0;
    float hoursToUtc = 0;
    double secondsToMaster = 0;
    static sObjectTimeCorrection Read(std::span<const std::uint8_t> b);
    std::vector<std::uint8_t> Write() const;
};

// Head of blocks 166 (80 bytes, with the point count) and 267 (76 bytes).
struct sOutlineHeader {
    static constexpr std::size_t kSize = 76;
    static constexpr std::size_t kOldSize = 80;
    static constexpr std::size_t kOldBlockSize = 28080;
    std::int32_t objectId = 0;
    std::string name;  // at most 35 bytes
    std::int32_t objectId2 = 0;
    static sOutlineHeader Read(std::span<const std::uint8_t> b);
    // Writes offsets 0 to 43 into `b`; the reserved bytes stay as they are.
    void WriteInto(std::span<std::uint8_t> b) const;
};

// Block 268 as the definition page creates it.
std::vector<std::uint8_t> NewOutlineSettings(std::int32_t objectId);

struct sGunArray {
    static constexpr std::size_t kSize = 28068;
    std::int32_t towingObjectId = 0;
    std::string name;  // at most 35 bytes
    std::int32_t arrayId = 0;
    static sGunArray Read(std::span<const std::uint8_t> b);
    // Writes the head into `b` (the towing object at 0 and 44).
    void WriteInto(std::span<std::uint8_t> b) const;
};

struct sGunMask {
    static constexpr std::size_t kSize = 100;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    std::string mask;  // '0' and '1', at most 8
    std::int32_t value = 0;
    static sGunMask Read(std::span<const std::uint8_t> b);
    void WriteInto(std::span<std::uint8_t> b) const;
    // The mask text as a base-2 number, its last character bit 0; other characters count as 0.
    static std::int32_t MaskValue(const std::string& mask);
};

struct sGunArrayParameters {
    static constexpr std::size_t kSize = 56;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    float towPointVessel[3] = {0, 0, 0};
    float towPointSea[3] = {0, 0, 0};
    float centreOffset[2] = {0, 0};
    float pressure = 0;
    std::int32_t pressureUnit = 0;  // 0 "kgf/cm2", 1 "lbs/in2", 2 "bar"
    std::int32_t volumeUnit = 0;    // 0 "cm3", 1 "in3"
    std::int32_t depthUnit = 0;     // 0 "Meters", 1 "Feet"
    static sGunArrayParameters Read(std::span<const std::uint8_t> b);
    std::vector<std::uint8_t> Write() const;
};

struct sGunDefinition {
    static constexpr std::size_t kSize = 28;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    std::int32_t gunNumber = 0;
    float x = 0, y = 0, z = 0;
    std::int32_t volume = 0;
    static sGunDefinition Read(std::span<const std::uint8_t> b);
    std::vector<std::uint8_t> Write() const;
};

struct sDepthSensorDefinition {
    static constexpr std::size_t kSize = 36;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    std::int32_t sensorNumber = 0;
    std::string serialNumber;  // at most 8 characters (12-byte field)
    float x = 0, y = 0;
    float depthCorrection = 0;
    static sDepthSensorDefinition Read(std::span<const std::uint8_t> b);
    std::vector<std::uint8_t> Write() const;
};

struct sBundleRecord {
    static constexpr std::size_t kSize = 88;
    std::int32_t objectId = 0;
    std::string name;  // at most 35 bytes
    double radius = 0;
    double lengthBeforeCrp = 0;
    double lengthAfterCrp = 0;
    double pairedNodeDistance = 0;
    std::int32_t colourIndex = 0;
    static sBundleRecord Read(std::span<const std::uint8_t> b);
    // Writes every field into `b`; the reserved bytes stay as they are.
    void WriteInto(std::span<std::uint8_t> b) const;
};

} // namespace Zel::Objects

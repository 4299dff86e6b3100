#pragma once
// Object items (item type 24) and the records of their sub-blocks: object
// record (197), texts (30, 31), time correction (33), outline headers (166,
// 267) and outline settings (268), gun array records (168, 59, 54, 55, 57)
// and the bundle record (229). Lengths are in the survey unit.
#include "database/codecs/ObjectRecords.h"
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

// ---- Records (their codecs) ------------------------------------------------------

using sObjectRecord = Codecs::ObjectRecord;
using sObjectText = Codecs::ObjectText;
using sObjectTimeCorrection = Codecs::ObjectTimeCorrection;
using sOutlineHeader = Codecs::OutlineHeader;
using sGunArray = Codecs::GunArray;
using sGunMask = Codecs::GunMask;
using sGunArrayParameters = Codecs::GunArrayParameters;
using sGunDefinition = Codecs::GunDefinition;
using sDepthSensorDefinition = Codecs::DepthSensorDefinition;
using sBundleRecord = Codecs::BundleRecord;

// Block 268 as the definition page creates it.
std::vector<std::uint8_t> NewOutlineSettings(std::int32_t objectId);

}  // namespace Zel::Objects

/*
 * Tells from the sub-blocks of an object item what kind of object it is and which wizard pages it
 * gets, and gives the names of object types. GetObjectKind tests for blocks in a fixed order, and
 * GetObjectPageTitles builds on its answer and, for the vessel kind, on the type in the object
 * record. Items are only read here.
 */
#include "objects/wizard/ObjectRecords.h"

#include "database/items/ItemData.h"

namespace Zel::Objects {

namespace {

struct TypeNames {
    std::int32_t code;
    const char* shortName;
};

// Both name functions look codes up here first, so a code without an entry has neither a long nor
// a short name.
const TypeNames kTypes[] = {
    {otVessel, "Vessel"},       {otStreamer, "Streamer"}, {otGunArray, "Array"},      {otTowedObject, "Buoy"},
    {otSurveyVessel, "Survey"}, {otRovAuvTowhead, "ROV"}, {otDredgingTool, "Tool"},   {otPipeBundle, "Bundle"},
    {otTowedFish, "Fish"},      {otLinkTool, "Link"},     {otBenchmark, "Benchmark"},
};

const TypeNames* Find(std::int32_t code)
{
    for (const TypeNames& t : kTypes)
        if (t.code == code)
            return &t;
    return nullptr;
}

// Presence is judged by index 1, the first index; a block found only under a higher index does not
// count.
bool Has(const CItemData& item, std::int32_t type) { return item.GetBlock(type, 1) != nullptr; }

}  // namespace

std::string GetObjectTypeLongName(std::int32_t type) { return Find(type) ? GetObjectTypeName(type) : std::string(); }

std::string GetObjectTypeShortName(std::int32_t type)
{
    const TypeNames* t = Find(type);
    return t ? t->shortName : "";
}

bool HasVesselParameters(std::int32_t type) { return type == otVessel || type == otSurveyVessel; }

ObjectKind GetObjectKind(const CItemData& item)
{
    // The first match wins: an item with both an outline and a gun array is a vessel.
    if (Has(item, BlockOutlineOld) || Has(item, BlockOutline))
        return ObjectKind::Vessel;
    if (Has(item, BlockGunArray))
        return ObjectKind::GunArray;
    if (Has(item, BlockBundle))
        return ObjectKind::Bundle;
    return ObjectKind::New;
}

std::vector<std::string> GetObjectPageTitles(const CItemData& item)
{
    std::vector<std::string> pages;
    switch (GetObjectKind(item)) {
    case ObjectKind::Vessel: {
        if (Has(item, BlockSquatParameters))
            pages.emplace_back("Squat Definition");
        if (const std::uint8_t* rec = item.GetBlock(BlockObject, 1)) {
            const std::int32_t type = sObjectRecord::ReadType(std::span<const std::uint8_t>(rec, 8));
            if (HasVesselParameters(type))
                pages.emplace_back("Vessel Parameters");
            else if (type == otDredgingTool)
                pages.emplace_back("Object - Dredge Head Model");
        }
        // Added for every item of vessel kind, even when it has no object record to read a type
        // from.
        pages.emplace_back("Object Shape");
        break;
    }
    case ObjectKind::GunArray:
        pages = {"Geometry Administration", "Gun Parameters Administration", "Gun Definitions Administration",
                 "Depth Sensor Definitions Administration"};
        break;
    case ObjectKind::Bundle: pages = {"Bundle Parameters"}; break;
    case ObjectKind::New: break;
    }
    return pages;
}

int CountConsecutiveBlocks(const CItemData& item, std::int32_t blockType)
{
    // With blocks 1, 2 and 4 the loop stops at the missing 3 and returns 2.
    int n = 0;
    while (item.GetBlock(blockType, n + 1))
        ++n;
    return n;
}

std::vector<std::uint8_t> NewOutlineSettings(std::int32_t objectId)
{
    return Codecs::NewRecord(Codecs::OutlineSettings::New(objectId));
}

}  // namespace Zel::Objects

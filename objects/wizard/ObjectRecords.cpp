#include "objects/wizard/ObjectRecords.h"

#include "database/file/LittleEndian.h"
#include "database/items/ItemData.h"

namespace Zel::Objects {

namespace {

struct TypeNames {
    std::int32_t code;
    const char* shortName;
};

const TypeNames kTypes[] = {
    {otVessel, "Vessel"},        {otStreamer, "Streamer"},  {otGunArray, "Array"},     {otTowedObject, "Buoy"},
    {otSurveyVessel, "Survey"},  {otRovAuvTowhead, "ROV"},  {otDredgingTool, "Tool"},  {otPipeBundle, "Bundle"},
    {otTowedFish, "Fish"},       {otLinkTool, "Link"},      {otBenchmark, "Benchmark"},
};

const TypeNames* Find(std::int32_t code)
{
    for (const TypeNames& t : kTypes)
        if (t.code == code)
            return &t;
    return nullptr;
}

bool Has(const CItemData& item, std::int32_t type) { return item.GetBlock(type, 1) != nullptr; }

} // namespace

std::string GetObjectTypeLongName(std::int32_t type)
{
    return Find(type) ? GetObjectTypeName(type) : std::string();
}

std::string GetObjectTypeShortName(std::int32_t type)
{
    const TypeNames* t = Find(type);
    return t ? t->shortName : "";
}

bool HasVesselParameters(std::int32_t type) { return type == otVessel || type == otSurveyVessel; }

ObjectKind GetObjectKind(const CItemData& item)
{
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
            const std::int32_t type = le::I32(std::span<const std::uint8_t>(rec, 8), 4);
            if (HasVesselParameters(type))
                pages.emplace_back("Vessel Parameters");
            else if (type == otDredgingTool)
                pages.emplace_back("Object - Dredge Head Model");
        }
        pages.emplace_back("Object Shape");
        break;
    }
    case ObjectKind::GunArray:
        pages = {"Geometry Administration", "Gun Parameters Administration", "Gun Definitions Administration",
                 "Depth Sensor Definitions Administration"};
        break;
    case ObjectKind::Bundle:
        pages = {"Bundle Parameters"};
        break;
    case ObjectKind::New:
        break;
    }
    return pages;
}

int CountConsecutiveBlocks(const CItemData& item, std::int32_t blockType)
{
    int n = 0;
    while (item.GetBlock(blockType, n + 1))
        ++n;
    return n;
}

// ---- Records ----------------------------------------------------------------------

sObjectRecord sObjectRecord::Read(std::span<const std::uint8_t> b)
{
    sObjectRecord r;
    r.objectId = le::I32(b, 0);
    r.type = le::I32(b, 4);
    r.latency = le::F32(b, 8);
    r.heightAboveDraftReference = le::F32(b, 12);
    r.sdDraft = le::F32(b, 16);
    r.sdSquat = le::F32(b, 20);
    r.sdLoad = le::F32(b, 24);
    r.sdTide = le::F32(b, 28);
    r.description = le::RawText(b, 32, 72);
    return r;
}

std::vector<std::uint8_t> sObjectRecord::Write() const
{
    std::vector<std::uint8_t> b(kSize, 0);
    le::SetI32(b, 0, objectId);
    le::SetI32(b, 4, type);
    le::SetF32(b, 8, latency);
    le::SetF32(b, 12, heightAboveDraftReference);
    le::SetF32(b, 16, sdDraft);
    le::SetF32(b, 20, sdSquat);
    le::SetF32(b, 24, sdLoad);
    le::SetF32(b, 28, sdTide);
    le::SetRawText(b, 32, 72, description);
    return b;
}

sObjectText sObjectText::Read(std::span<const std::uint8_t> b)
{
    return {le::I32(b, 0), le::RawText(b, 4, 76)};
}

std::vector<std::uint8_t> sObjectText::Write() const
{
    std::vector<std::uint8_t> b(kSize, 0);
    le::SetI32(b, 0, objectId);
    le::SetRawText(b, 4, 76, text);
    return b;
}

sObjectTimeCorrection sObjectTimeCorrection::Read(std::span<const std::uint8_t> b)
{
    return {le::I32(b, 0), le::F32(b, 4), le::F64(b, 8)};
}

std::vector<std::uint8_t> sObjectTimeCorrection::Write() const
{
    std::vector<std::uint8_t> b(kSize, 0);
    le::SetI32(b, 0, objectId);
    le::SetF32(b, 4, hoursToUtc);
    le::SetF64(b, 8, secondsToMaster);
    return b;
}

sOutlineHeader sOutlineHeader::Read(std::span<const std::uint8_t> b)
{
    return {le::I32(b, 0), le::RawText(b, 4, 36), le::I32(b, 40)};
}

void sOutlineHeader::WriteInto(std::span<std::uint8_t> b) const
{
    le::SetI32(b, 0, objectId);
    le::SetRawText(b, 4, 36, name);
    le::SetI32(b, 40, objectId2);
}

std::vector<std::uint8_t> NewOutlineSettings(std::int32_t objectId)
{
    std::vector<std::uint8_t> b(400, 0);
    le::SetI32(b, 0, objectId);
    le::SetI32(b, 4, 1);
    le::SetI32(b, 288, 63);
    for (std::size_t i = 0; i < 3; ++i)
        le::SetF64(b, 344 + 8 * i, 1.0);
    return b;
}

sGunArray sGunArray::Read(std::span<const std::uint8_t> b)
{
    return {le::I32(b, 0), le::RawText(b, 4, 36), le::I32(b, 40)};
}

void sGunArray::WriteInto(std::span<std::uint8_t> b) const
{
    le::SetI32(b, 0, towingObjectId);
    le::SetRawText(b, 4, 36, name);
    le::SetI32(b, 40, arrayId);
    le::SetI32(b, 44, towingObjectId);
}

std::int32_t sGunMask::MaskValue(const std::string& mask)
{
    std::uint32_t v = 0;
    for (char c : mask)
        v = (v << 1) | (c == '1' ? 1u : 0u);
    return static_cast<std::int32_t>(v);
}

sGunMask sGunMask::Read(std::span<const std::uint8_t> b)
{
    sGunMask m;
    m.towingObjectId = le::I32(b, 0);
    m.arrayId = le::I32(b, 4);
    m.mask = le::RawText(b, 79, 16);
    m.value = le::I32(b, 96);
    return m;
}

void sGunMask::WriteInto(std::span<std::uint8_t> b) const
{
    le::SetI32(b, 0, towingObjectId);
    le::SetI32(b, 4, arrayId);
    le::SetRawText(b, 79, 16, mask.substr(0, 8));
    le::SetI32(b, 96, MaskValue(mask.substr(0, 8)));
}

sGunArrayParameters sGunArrayParameters::Read(std::span<const std::uint8_t> b)
{
    sGunArrayParameters p;
    p.towingObjectId = le::I32(b, 0);
    p.arrayId = le::I32(b, 4);
    for (std::size_t i = 0; i < 3; ++i) {
        p.towPointVessel[i] = le::F32(b, 8 + 4 * i);
        p.towPointSea[i] = le::F32(b, 20 + 4 * i);
    }
    p.centreOffset[0] = le::F32(b, 32);
    p.centreOffset[1] = le::F32(b, 36);
    p.pressure = le::F32(b, 40);
    p.pressureUnit = le::I32(b, 44);
    p.volumeUnit = le::I32(b, 48);
    p.depthUnit = le::I32(b, 52);
    return p;
}

std::vector<std::uint8_t> sGunArrayParameters::Write() const
{
    std::vector<std::uint8_t> b(kSize, 0);
    le::SetI32(b, 0, towingObjectId);
    le::SetI32(b, 4, arrayId);
    for (std::size_t i = 0; i < 3; ++i) {
        le::SetF32(b, 8 + 4 * i, towPointVessel[i]);
        le::SetF32(b, 20 + 4 * i, towPointSea[i]);
    }
    le::SetF32(b, 32, centreOffset[0]);
    le::SetF32(b, 36, centreOffset[1]);
    le::SetF32(b, 40, pressure);
    le::SetI32(b, 44, pressureUnit);
    le::SetI32(b, 48, volumeUnit);
    le::SetI32(b, 52, depthUnit);
    return b;
}

sGunDefinition sGunDefinition::Read(std::span<const std::uint8_t> b)
{
    return {le::I32(b, 0), le::I32(b, 4), le::I32(b, 8), le::F32(b, 12), le::F32(b, 16), le::F32(b, 20),
            le::I32(b, 24)};
}

std::vector<std::uint8_t> sGunDefinition::Write() const
{
    std::vector<std::uint8_t> b(kSize, 0);
    le::SetI32(b, 0, towingObjectId);
    le::SetI32(b, 4, arrayId);
    le::SetI32(b, 8, gunNumber);
    le::SetF32(b, 12, x);
    le::SetF32(b, 16, y);
    le::SetF32(b, 20, z);
    le::SetI32(b, 24, volume);
    return b;
}

sDepthSensorDefinition sDepthSensorDefinition::Read(std::span<const std::uint8_t> b)
{
    return {le::I32(b, 0), le::I32(b, 4), le::I32(b, 8), le::RawText(b, 12, 12), le::F32(b, 24), le::F32(b, 28),
            le::F32(b, 32)};
}

std::vector<std::uint8_t> sDepthSensorDefinition::Write() const
{
    std::vector<std::uint8_t> b(kSize, 0);
    le::SetI32(b, 0, towingObjectId);
    le::SetI32(b, 4, arrayId);
    le::SetI32(b, 8, sensorNumber);
    le::SetRawText(b, 12, 12, serialNumber);
    le::SetF32(b, 24, x);
    le::SetF32(b, 28, y);
    le::SetF32(b, 32, depthCorrection);
    return b;
}

sBundleRecord sBundleRecord::Read(std::span<const std::uint8_t> b)
{
    sBundleRecord r;
    r.objectId = le::I32(b, 0);
    r.name = le::RawText(b, 4, 36);
    r.radius = le::F64(b, 40);
    r.lengthBeforeCrp = le::F64(b, 48);
    r.lengthAfterCrp = le::F64(b, 56);
    r.pairedNodeDistance = le::F64(b, 64);
    r.colourIndex = le::I32(b, 84);
    return r;
}

void sBundleRecord::WriteInto(std::span<std::uint8_t> b) const
{
    le::SetI32(b, 0, objectId);
    le::SetRawText(b, 4, 36, name);
    le::SetF64(b, 40, radius);
    le::SetF64(b, 48, lengthBeforeCrp);
    le::SetF64(b, 56, lengthAfterCrp);
    le::SetF64(b, 64, pairedNodeDistance);
    le::SetI32(b, 84, colourIndex);
}

} // namespace Zel::Objects

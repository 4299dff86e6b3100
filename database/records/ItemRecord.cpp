#include "database/records/ItemRecord.h"

#include <algorithm>

#include "database/codecs/SingleFields.h"
#include "database/codecs/KeyWords.h"

const char* const ItemTypeNames[kItemTypeCount] = {
    "typeUndefined",
    "typeMiscellaneous",
    "typeLastIdentifiers",
    "typeROOT",
    "typeSurveyParent",
    "typeGeneral",
    "typeGeodeticParent",
    "typePredefined",
    "typeDatumParent",
    "typeDatum",
    "typeDatumShiftParent",
    "typeDatumShift",
    "typeHeightParent",
    "typeHeightDatum",
    "typeMslModel",
    "typeDtmMode",
    "typeProjectionParent",
    "typeProjection",
    "typeLocalGrid",
    "typeUnitConvention",
    "typeOffsetConvention",
    "typeUTCtoGPSCorrection",
    "typeVelocityProfile",
    "typeObjectParent",
    "typeObject",
    "typeObjectSystemParent",
    "typeObjectSystem",
    "typeObservation",
    "typeUSBLTarget",
    "typeMTXNode",
    "typeSSSChannel",
    "typeSBPChannel",
    "typeObjectNodeParent",
    "typeVariableNode",
    "typeObjectLinkParent",
    "typeObjectLink",
    "typeSystemParent",
    "typeSystem",
    "typeDCS",
    "typeTideObservation",
    "typeFixedNodeParent",
    "typeFixedNode",
    "typeAttNode",
    "typeDoNotUse",
};

std::string GetItemTypeName(std::int32_t type)
{
    if (type < 0 || type >= kItemTypeCount)
        return {};
    return ItemTypeNames[type];
}

// --- sItemData ---------------------------------------------------------------

sItemData::sItemData() { ResetItemRecord(*this); }

namespace {

const auto kItemImageFields = std::tuple{
    Zel::Codecs::Fields::Number{0, &sItemImage::type},
    Zel::Codecs::Fields::Number{4, &sItemImage::treeItem},
    Zel::Codecs::Fields::Number{8, &sItemImage::parent},
    Zel::Codecs::Fields::Number{12, &sItemImage::blockArraySlot},
    Zel::Codecs::Fields::SubRecord{16, &sItemImage::sys},
    Zel::Codecs::Fields::Number{792, &sItemImage::sysArraySlot},
    Zel::Codecs::Fields::Number{796, &sItemImage::word199},
};

}  // namespace

std::array<std::uint8_t, sItemImage::kSize> sItemData::Image() const
{
    sItemImage image = *this;
    image.blockArraySlot = 0;
    image.sysArraySlot = 0;
    std::array<std::uint8_t, kSize> out{};
    Zel::Codecs::Fields::Write(image, out, kItemImageFields);
    return out;
}

void sItemData::SetImage(std::span<const std::uint8_t, kSize> image)
{
    sItemImage read = Zel::Codecs::Fields::Read<sItemImage>(image, kItemImageFields);
    read.blockArraySlot = 0;
    read.sysArraySlot = 0;
    static_cast<sItemImage&>(*this) = read;
}

std::int32_t GetItemWord(const sItemImage& record, int index)
{
    if (index < 0 || index >= static_cast<int>(sItemImage::kWords))
        return 0;
    switch (index) {
    case 0: return record.type;
    case 1: return record.treeItem;
    case 2: return record.parent;
    case 3: return 0;
    case 198: return 0;
    case 199: return record.word199;
    default: return record.sys.GetInt32(static_cast<std::size_t>(index - 4) * 4);
    }
}

void ResetItemRecord(sItemData& record)
{
    record.type = typeUndefined;
    record.treeItem = 0;
    record.parent = -1;
    record.blockArraySlot = 0;
    record.sys.bytes.fill(0);
    for (std::size_t off = 8; off < 28; off += 4)
        record.sys.SetInt32(off, -1);
    record.sysArraySlot = 0;
    record.word199 = 0;
    record.blocks.reset();
    record.sysEntries.reset();
}

void FreeItemRecord(sItemData& record)
{
    record.blocks.reset();
    record.sysEntries.reset();
    ResetItemRecord(record);
}

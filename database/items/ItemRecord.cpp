#include "database/items/ItemRecord.h"

#include <cstring>

#include "database/file/LittleEndian.h"
#include "foundation/charset/Charset.h"

const char* const ItemTypeNames[kItemTypeCount] = {
    "typeUndefined",        "typeMiscellaneous",     "typeLastIdentifiers",    "typeROOT",
    "typeSurveyParent",     "typeGeneral",           "typeGeodeticParent",     "typePredefined",
    "typeDatumParent",      "typeDatum",             "typeDatumShiftParent",   "typeDatumShift",
    "typeHeightParent",     "typeHeightDatum",       "typeMslModel",           "typeDtmMode",
    "typeProjectionParent", "typeProjection",        "typeLocalGrid",          "typeUnitConvention",
    "typeOffsetConvention", "typeUTCtoGPSCorrection", "typeVelocityProfile",   "typeObjectParent",
    "typeObject",           "typeObjectSystemParent", "typeObjectSystem",      "typeObservation",
    "typeUSBLTarget",       "typeMTXNode",           "typeSSSChannel",         "typeSBPChannel",
    "typeObjectNodeParent", "typeVariableNode",      "typeObjectLinkParent",   "typeObjectLink",
    "typeSystemParent",     "typeSystem",            "typeDCS",                "typeTideObservation",
    "typeFixedNodeParent",  "typeFixedNode",         "typeAttNode",            "typeDoNotUse",
};

std::string GetItemTypeName(std::int32_t type)
{
    if (type < 0 || type >= kItemTypeCount)
        return {};
    return ItemTypeNames[type];
}

// --- sSysEntry ---------------------------------------------------------------

std::int32_t sSysEntry::GetInt32(std::size_t offset) const { return Zel::le::I32(bytes, offset); }
void sSysEntry::SetInt32(std::size_t offset, std::int32_t value) { Zel::le::SetI32(bytes, offset, value); }
std::int16_t sSysEntry::Version() const { return Zel::le::I16(bytes, OffVersion); }
void sSysEntry::SetVersion(std::int16_t version) { Zel::le::SetI16(bytes, OffVersion, version); }

void sSysEntry::StampHeader()
{
    SetInt32(OffSize, static_cast<std::int32_t>(kSize));
    SetVersion(kVersion);
}

float sSysEntry::UpdateRate() const { return Zel::le::F32(bytes, OffUpdateRate); }
float sSysEntry::Latency() const { return Zel::le::F32(bytes, OffLatency); }

std::string sSysEntry::RawName() const { return Zel::le::RawText(bytes, OffName, kNameCapacity); }
void sSysEntry::SetRawName(std::string_view legacyText) { Zel::le::SetRawText(bytes, OffName, kNameCapacity, legacyText); }
std::string sSysEntry::Name() const { return AnsiToUtf8(RawName()); }
void sSysEntry::SetName(const std::string& utf8) { SetRawName(Utf8ToAnsi(utf8)); }
std::string sSysEntry::Text1() const { return AnsiToUtf8(Zel::le::RawText(bytes, OffText1, kTextCapacity)); }
void sSysEntry::SetText1(const std::string& utf8) { Zel::le::SetRawText(bytes, OffText1, kTextCapacity, Utf8ToAnsi(utf8)); }
std::string sSysEntry::Text2() const { return AnsiToUtf8(Zel::le::RawText(bytes, OffText2, kTextCapacity)); }
void sSysEntry::SetText2(const std::string& utf8) { Zel::le::SetRawText(bytes, OffText2, kTextCapacity, Utf8ToAnsi(utf8)); }

// --- sItemData ---------------------------------------------------------------

sItemData::sItemData() { ResetItemRecord(*this); }

namespace {
// Byte offsets of the words of an item image (word n at 4 n).
constexpr std::size_t kTypeOffset = 0, kTreeItemOffset = 4, kParentOffset = 8, kBlockArrayOffset = 12,
                      kSystemOffset = 16, kSystemArrayOffset = 792, kWord199Offset = 796;
}  // namespace

std::array<std::uint8_t, sItemImage::kSize> sItemData::Image() const
{
    std::array<std::uint8_t, kSize> out{};
    Zel::le::SetI32(out, kTypeOffset, type);
    Zel::le::SetI32(out, kTreeItemOffset, treeItem);
    Zel::le::SetI32(out, kParentOffset, parent);
    Zel::le::SetU32(out, kBlockArrayOffset, 0);
    std::memcpy(out.data() + kSystemOffset, sys.bytes.data(), sSysEntry::kSize);
    Zel::le::SetU32(out, kSystemArrayOffset, 0);
    Zel::le::SetI32(out, kWord199Offset, word199);
    return out;
}

void sItemData::SetImage(std::span<const std::uint8_t, kSize> image)
{
    type = Zel::le::I32(image, kTypeOffset);
    treeItem = Zel::le::I32(image, kTreeItemOffset);
    parent = Zel::le::I32(image, kParentOffset);
    blockArraySlot = 0;
    std::memcpy(sys.bytes.data(), image.data() + kSystemOffset, sSysEntry::kSize);
    sysArraySlot = 0;
    word199 = Zel::le::I32(image, kWord199Offset);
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
    record.sys = sSysEntry{};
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

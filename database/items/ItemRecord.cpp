#include "database/items/ItemRecord.h"

#include <algorithm>

#include "foundation/bytes/FieldTable.h"
#include "database/codecs/KeyWords.h"
#include "database/items/ItemData.h"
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

namespace {

namespace Fields = Zel::Codecs::Fields;

// The fields of the system record read and written here; each is written alone.
struct SystemFields {
    std::int32_t size = 0;
    std::int16_t version = 0;
    float updateRate = 0, latency = 0, carried = 0;
    std::string name, shortName, text1, text2;  // legacy code page
};
const Fields::Number kSizeField{sSysEntry::OffSize, &SystemFields::size};
const Fields::Number kVersionField{sSysEntry::OffVersion, &SystemFields::version};
const Fields::Number kUpdateRateField{sSysEntry::OffUpdateRate, &SystemFields::updateRate};
const Fields::Number kLatencyField{sSysEntry::OffLatency, &SystemFields::latency};
const Fields::Number kCarriedField{sSysEntry::OffCarried, &SystemFields::carried};
const Fields::PaddedText kNameField{sSysEntry::OffName, sSysEntry::kNameCapacity, &SystemFields::name};
// The name's first bytes alone, for the records whose readers stop there.
const Fields::PaddedText kShortNameField{sSysEntry::OffName, sSysEntry::kShortNameCapacity, &SystemFields::shortName};
const Fields::PaddedText kText1Field{sSysEntry::OffText1, sSysEntry::kTextCapacity, &SystemFields::text1};
const Fields::PaddedText kText2Field{sSysEntry::OffText2, sSysEntry::kTextCapacity, &SystemFields::text2};

template <typename Field>
auto SystemField(const Field& f, std::span<const std::uint8_t> b)
{
    SystemFields r;
    Fields::ReadField(f, r, b);
    return r.*f.member;
}

template <typename Field, typename Value>
void SetSystemField(const Field& f, std::span<std::uint8_t> b, Value value)
{
    SystemFields r;
    r.*f.member = std::move(value);
    Fields::WriteField(f, r, b);
}

}  // namespace

std::int32_t sSysEntry::GetInt32(std::size_t offset) const { return Zel::Codecs::ReadKeyWord(bytes, offset); }
void sSysEntry::SetInt32(std::size_t offset, std::int32_t value) { Zel::Codecs::SetKeyWord(bytes, offset, value); }
std::int16_t sSysEntry::Version() const { return SystemField(kVersionField, bytes); }
void sSysEntry::SetVersion(std::int16_t version) { SetSystemField(kVersionField, bytes, version); }

void sSysEntry::StampHeader()
{
    SetSystemField(kSizeField, bytes, static_cast<std::int32_t>(kSize));
    SetVersion(kVersion);
}

float sSysEntry::UpdateRate() const { return SystemField(kUpdateRateField, bytes); }
void sSysEntry::SetUpdateRate(float v) { SetSystemField(kUpdateRateField, bytes, v); }
float sSysEntry::Latency() const { return SystemField(kLatencyField, bytes); }
void sSysEntry::SetLatency(float v) { SetSystemField(kLatencyField, bytes, v); }
float sSysEntry::Carried() const { return SystemField(kCarriedField, bytes); }
void sSysEntry::SetCarried(float v) { SetSystemField(kCarriedField, bytes, v); }

std::string sSysEntry::RawName() const { return SystemField(kNameField, bytes); }
void sSysEntry::SetRawName(std::string_view legacyText) { SetSystemField(kNameField, bytes, std::string(legacyText)); }
void sSysEntry::SetShortRawName(std::string_view legacyText)
{
    SetSystemField(kShortNameField, bytes, std::string(legacyText));
}
std::string sSysEntry::Name() const { return AnsiToUtf8(RawName()); }
void sSysEntry::SetName(const std::string& utf8) { SetRawName(Utf8ToAnsi(utf8)); }
std::string sSysEntry::Text1() const { return AnsiToUtf8(SystemField(kText1Field, bytes)); }
void sSysEntry::SetText1(const std::string& utf8) { SetSystemField(kText1Field, bytes, Utf8ToAnsi(utf8)); }
std::string sSysEntry::Text2() const { return AnsiToUtf8(SystemField(kText2Field, bytes)); }
void sSysEntry::SetText2(const std::string& utf8) { SetSystemField(kText2Field, bytes, Utf8ToAnsi(utf8)); }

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

sSysEntry sSysEntry::Read(std::span<const std::uint8_t> b)
{
    sSysEntry e;
    std::copy_n(b.begin(), kSize, e.bytes.begin());
    return e;
}

void sSysEntry::WriteTo(std::span<std::uint8_t> b) const { std::copy(bytes.begin(), bytes.end(), b.begin()); }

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
    FreeBlockList(record.blocks);
    record.sysEntries.reset();
    ResetItemRecord(record);
}

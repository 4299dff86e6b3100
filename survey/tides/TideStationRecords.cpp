#include "survey/tides/TideStationRecords.h"

#include <array>
#include <span>
#include <vector>

#include "database/codecs/GeodeticRecords.h"
#include "foundation/bytes/LittleEndian.h"
#include "foundation/charset/Charset.h"

namespace Zel::Tides {

namespace {

constexpr std::size_t kFormatFlag = 0;
constexpr std::size_t kReferenceLevel = 4;
constexpr std::size_t kFixedNodeId = 12;
constexpr std::size_t kStationRecordId = 16;
constexpr std::size_t kName = 20;
constexpr std::size_t kNameSize = 17;
constexpr std::size_t kComment = 37;
constexpr std::size_t kCommentSize = 63;
constexpr std::size_t kLatitude = 100;
constexpr std::size_t kLongitude = 116;
constexpr std::size_t kDate = 132;
constexpr std::size_t kTimeZone = 144;
constexpr std::size_t kUnit = 148;
constexpr std::size_t kNumber = 152;
constexpr std::size_t kLetter = 156;
constexpr std::size_t kMeanLevel = 160;
constexpr float kSecondsCarry = 59.999996f;

constexpr std::array<const char*, 57> kConstituentNames = {
    "M0S0 (Z0)", "Sa",   "Ssa",    "Sta",    "MSm",    "Mm",    "MSf",    "Mf",  "MStm", "Mtm",
    "MSqm",      "Mqm",  "alpha1", "2Q1",    "sigma1", "Q1",    "rho1",   "O1",  "tau1", "beta1",
    "M1",        "chi1", "pi1",    "P1",     "S1",     "K1",    "psi1",   "phi1", "theta1", "J1",
    "SO1",       "OO1",  "nu1",    "3N2",    "epsilon2", "2N2", "mu2",    "N2",  "nu2",  "gamma2",
    "alpha2",    "M2",   "beta2",  "delta2", "lambda2", "L2",   "2T2",    "T2",  "S2",   "R2",
    "K2",        "zeta2", "eta2",  "MN3",    "M3",     "M4",    "M6"};

constexpr std::array<const char*, 26> kShallowWaterNames = {
    "MKS2", "MSN2", "MO3", "SO3", "MK3", "SK3", "N4", "MN4", "M4", "SN4", "MS4", "MK4", "S4",
    "SK4", "2MK5", "2SK5", "2MN6", "M6", "MSN6", "2MS6", "2MK6", "2SM6", "MSK6", "S6", "3MK7", "M8"};

const TideStationRecordKeeper::Layout kSimplifiedLayout{168, 200, 232, 248, 264, kSimplifiedAttRecordSize};
const TideStationRecordKeeper::Layout kFullLayout{168, 624, 1080, 1288, 1496, kFullHarmonicsRecordSize};

std::string NameOrEmpty(const std::string& name)
{
    return name == "N/A" ? std::string() : name;
}

}  // namespace

DmsRecord StationDms(double degrees, bool latitude)
{
    DmsRecord record;
    DegreesToDms(degrees, latitude, record, kSecondsCarry);
    return record;
}

std::string ConstituentNames(int code)
{
    return code >= 0 && code < static_cast<int>(kConstituentNames.size()) ? kConstituentNames[code] : "N/A";
}

std::string ShallowWaterNames(int code)
{
    return code >= 0 && code < static_cast<int>(kShallowWaterNames.size()) ? kShallowWaterNames[code] : "N/A";
}

// The header and the arrays are read and written at fixed offsets of a record
// whose size the layout gives.
#define TSR_BYTES std::span<std::uint8_t>(m_record, m_layout.size)

std::int32_t TideStationRecordKeeper::GetFixedNodeId() const { return le::I32(TSR_BYTES, kFixedNodeId); }
void TideStationRecordKeeper::SetFixedNodeId(std::int32_t id) { le::SetI32(TSR_BYTES, kFixedNodeId, id); }
std::int32_t TideStationRecordKeeper::GetStationRecordId() const { return le::I32(TSR_BYTES, kStationRecordId); }
void TideStationRecordKeeper::SetStationRecordId(std::int32_t id) { le::SetI32(TSR_BYTES, kStationRecordId, id); }
std::int32_t TideStationRecordKeeper::GetStationNumber() const { return le::I32(TSR_BYTES, kNumber); }
void TideStationRecordKeeper::SetStationNumber(std::int32_t n) { le::SetI32(TSR_BYTES, kNumber, n); }
char TideStationRecordKeeper::GetLetter() const { return static_cast<char>(m_record[kLetter]); }
void TideStationRecordKeeper::SetLetter(char letter) { m_record[kLetter] = static_cast<std::uint8_t>(letter); }
std::int32_t TideStationRecordKeeper::GetUnit() const { return le::I32(TSR_BYTES, kUnit); }
void TideStationRecordKeeper::SetUnit(std::int32_t unit) { le::SetI32(TSR_BYTES, kUnit, unit); }
std::int32_t TideStationRecordKeeper::GetReferenceLevel() const { return le::I32(TSR_BYTES, kReferenceLevel); }
void TideStationRecordKeeper::SetReferenceLevel(std::int32_t v) { le::SetI32(TSR_BYTES, kReferenceLevel, v); }
std::int32_t TideStationRecordKeeper::GetTimeZone() const { return le::I32(TSR_BYTES, kTimeZone); }
void TideStationRecordKeeper::SetTimeZone(std::int32_t hours) { le::SetI32(TSR_BYTES, kTimeZone, hours); }
double TideStationRecordKeeper::GetMeanLevel() const { return le::F64(TSR_BYTES, kMeanLevel); }
void TideStationRecordKeeper::SetMeanLevel(double z0) { le::SetF64(TSR_BYTES, kMeanLevel, z0); }
std::int32_t TideStationRecordKeeper::GetFormatFlag() const { return le::I32(TSR_BYTES, kFormatFlag); }
void TideStationRecordKeeper::SetFormatFlag(std::int32_t flag) { le::SetI32(TSR_BYTES, kFormatFlag, flag); }

std::string TideStationRecordKeeper::GetName() const
{
    return AnsiToUtf8(le::RawText(TSR_BYTES, kName, kNameSize));
}

void TideStationRecordKeeper::SetName(const std::string& name)
{
    le::SetRawText(TSR_BYTES, kName, kNameSize, Utf8ToAnsi(name));
}

std::string TideStationRecordKeeper::GetComment() const
{
    return AnsiToUtf8(le::RawText(TSR_BYTES, kComment, kCommentSize));
}

void TideStationRecordKeeper::SetComment(const std::string& comment)
{
    le::SetRawText(TSR_BYTES, kComment, kCommentSize, Utf8ToAnsi(comment));
}

void TideStationRecordKeeper::SetPosition(const DmsRecord& latitude, const DmsRecord& longitude)
{
    Zel::geo2::codecs::WriteDms(TSR_BYTES, kLatitude, latitude);
    Zel::geo2::codecs::WriteDms(TSR_BYTES, kLongitude, longitude);
}

DmsRecord TideStationRecordKeeper::GetLatitude() const { return Zel::geo2::codecs::ReadDms(TSR_BYTES, kLatitude); }
DmsRecord TideStationRecordKeeper::GetLongitude() const { return Zel::geo2::codecs::ReadDms(TSR_BYTES, kLongitude); }

StationDate TideStationRecordKeeper::GetDate() const
{
    return {le::I32(TSR_BYTES, kDate), le::I32(TSR_BYTES, kDate + 4), le::I32(TSR_BYTES, kDate + 8)};
}

void TideStationRecordKeeper::SetDate(const CZELTime& time)
{
    int year = 0, month = 0, day = 0;
    if (time.IsValid())
        time.GetDate(year, month, day);
    le::SetI32(TSR_BYTES, kDate, year);
    le::SetI32(TSR_BYTES, kDate + 4, month);
    le::SetI32(TSR_BYTES, kDate + 8, day);
}

double TideStationRecordKeeper::GetConstituentPhase(int i) const
{
    return le::F64(TSR_BYTES, m_layout.phase + 8 * static_cast<std::size_t>(i));
}
double TideStationRecordKeeper::GetConstituentAmplitude(int i) const
{
    return le::F64(TSR_BYTES, m_layout.amplitude + 8 * static_cast<std::size_t>(i));
}
int TideStationRecordKeeper::SetConstituent(int i, double g, double h)
{
    le::SetF64(TSR_BYTES, m_layout.phase + 8 * static_cast<std::size_t>(i), g);
    le::SetF64(TSR_BYTES, m_layout.amplitude + 8 * static_cast<std::size_t>(i), h);
    return i;
}
double TideStationRecordKeeper::GetShallowWaterFirst(int i) const
{
    return le::F64(TSR_BYTES, m_layout.shallowFirst + 8 * static_cast<std::size_t>(i));
}
double TideStationRecordKeeper::GetShallowWaterSecond(int i) const
{
    return le::F64(TSR_BYTES, m_layout.shallowSecond + 8 * static_cast<std::size_t>(i));
}
int TideStationRecordKeeper::SetShallowWater(int i, double first, double second)
{
    le::SetF64(TSR_BYTES, m_layout.shallowFirst + 8 * static_cast<std::size_t>(i), first);
    le::SetF64(TSR_BYTES, m_layout.shallowSecond + 8 * static_cast<std::size_t>(i), second);
    return i;
}
double TideStationRecordKeeper::GetSeasonalCorrection(int i) const
{
    return le::F64(TSR_BYTES, m_layout.seasonal + 8 * static_cast<std::size_t>(i));
}
int TideStationRecordKeeper::SetSeasonalCorrection(int i, double value)
{
    le::SetF64(TSR_BYTES, m_layout.seasonal + 8 * static_cast<std::size_t>(i), value);
    return i;
}

#undef TSR_BYTES

SimplifiedAttRecordKeeper::SimplifiedAttRecordKeeper(std::uint8_t* record)
    : TideStationRecordKeeper(kSimplifiedAtt, record, kSimplifiedLayout)
{
}

void SimplifiedAttRecordKeeper::AddToItem(CItemData& item) const
{
    item.AddBlock(kSimplifiedAttBlock, Record(), kSimplifiedAttRecordSize);
}

std::string SimplifiedAttRecordKeeper::GetConstituentName(int index) const
{
    static constexpr std::array<const char*, 4> kNames = {"M2", "S2", "K1", "O1"};
    return index >= 0 && index < 4 ? kNames[static_cast<std::size_t>(index)] : "";
}

std::string SimplifiedAttRecordKeeper::GetShallowWaterName(int index) const
{
    return index == 0 ? "1/4" : index == 1 ? "1/6" : "";
}

FullHarmonicsRecordKeeper::FullHarmonicsRecordKeeper(std::uint8_t* record)
    : TideStationRecordKeeper(kFullHarmonics, record, kFullLayout)
{
}

void FullHarmonicsRecordKeeper::AddToItem(CItemData& item) const
{
    item.AddBlock(kFullHarmonicsBlock, Record(), kFullHarmonicsRecordSize);
}

std::string FullHarmonicsRecordKeeper::GetConstituentName(int index) const
{
    return index >= 0 && index <= 53 ? NameOrEmpty(ConstituentNames(index + 1)) : "";
}

std::string FullHarmonicsRecordKeeper::GetShallowWaterName(int index) const
{
    return NameOrEmpty(ShallowWaterNames(index));
}

KeeperPtr MakeTideStationKeeperForKind(ItemBlockType blockType, std::uint8_t* record)
{
    if (!record)
        return nullptr;
    if (blockType == kSimplifiedAttBlock)
        return std::make_unique<SimplifiedAttRecordKeeper>(record);
    if (blockType == kFullHarmonicsBlock)
        return std::make_unique<FullHarmonicsRecordKeeper>(record);
    return nullptr;
}

KeeperPtr MakeSimplifiedAttKeeperFromItem(CItemData& item)
{
    return MakeTideStationKeeperForKind(kSimplifiedAttBlock, item.GetBlock(kSimplifiedAttBlock, 1));
}
KeeperPtr MakeFullHarmonicsKeeperFromItem(CItemData& item)
{
    return MakeTideStationKeeperForKind(kFullHarmonicsBlock, item.GetBlock(kFullHarmonicsBlock, 1));
}
KeeperPtr MakeSimplifiedAttKeeperFromRecord(const sItemData& record)
{
    return MakeTideStationKeeperForKind(kSimplifiedAttBlock, GetItemRecordBlock(record, kSimplifiedAttBlock, 1));
}
KeeperPtr MakeFullHarmonicsKeeperFromRecord(const sItemData& record)
{
    return MakeTideStationKeeperForKind(kFullHarmonicsBlock, GetItemRecordBlock(record, kFullHarmonicsBlock, 1));
}
KeeperPtr MakeSimplifiedAttKeeperById(CItemDataArray& items, std::int32_t id)
{
    return MakeTideStationKeeperForKind(kSimplifiedAttBlock, items.FindBlockByKeys(kSimplifiedAttBlock, id, -1, -1));
}
KeeperPtr MakeFullHarmonicsKeeperById(CItemDataArray& items, std::int32_t id)
{
    return MakeTideStationKeeperForKind(kFullHarmonicsBlock, items.FindBlockByKeys(kFullHarmonicsBlock, id, -1, -1));
}
KeeperPtr MakeSimplifiedAttKeeperByIndex(CItemDataArray& items, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    return MakeTideStationKeeperForKind(kSimplifiedAttBlock,
                                        items.FindBlockInItemByKeys(index, kSimplifiedAttBlock, -1, -1, -1));
}
KeeperPtr MakeFullHarmonicsKeeperByIndex(CItemDataArray& items, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    return MakeTideStationKeeperForKind(kFullHarmonicsBlock,
                                        items.FindBlockInItemByKeys(index, kFullHarmonicsBlock, -1, -1, -1));
}

KeeperPtr MakeTideStationKeeperFromItem(CItemData& item)
{
    auto keeper = MakeSimplifiedAttKeeperFromItem(item);
    return keeper ? std::move(keeper) : MakeFullHarmonicsKeeperFromItem(item);
}
KeeperPtr MakeTideStationKeeperFromRecord(const sItemData& record)
{
    auto keeper = MakeSimplifiedAttKeeperFromRecord(record);
    return keeper ? std::move(keeper) : MakeFullHarmonicsKeeperFromRecord(record);
}
KeeperPtr MakeTideStationKeeperById(CItemDataArray& items, std::int32_t id)
{
    auto keeper = MakeSimplifiedAttKeeperById(items, id);
    return keeper ? std::move(keeper) : MakeFullHarmonicsKeeperById(items, id);
}
KeeperPtr MakeTideStationKeeperByIndex(CItemDataArray& items, int index)
{
    auto keeper = MakeSimplifiedAttKeeperByIndex(items, index);
    return keeper ? std::move(keeper) : MakeFullHarmonicsKeeperByIndex(items, index);
}

KeeperPtr CreateStationRecord(CItemData& item, ItemBlockType blockType, std::int32_t fixedNodeId)
{
    std::int32_t size = 0;
    if (blockType == kSimplifiedAttBlock)
        size = kSimplifiedAttRecordSize;
    else if (blockType == kFullHarmonicsBlock)
        size = kFullHarmonicsRecordSize;
    else
        return nullptr;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(size), 0);
    le::SetI32(record, kReferenceLevel, 1);
    if (fixedNodeId != -1)
        le::SetI32(record, kFixedNodeId, fixedNodeId);
    item.AddBlock(blockType, record.data(), size);
    return MakeTideStationKeeperForKind(blockType, item.GetBlock(blockType, item.CountBlocks(blockType)));
}

}  // namespace Zel::Tides

/*
 * Reads and writes the fields of tide-station records in place, over sub-block bytes that belong
 * to an item, and holds the name tables for their tidal constants. Header getters decode the
 * shared header afresh, and header setters decode it, change a field and encode it again, so a
 * keeper caches nothing. Array values go through GetValue and SetValue, which the two keeper kinds
 * route to the templates for their own record layout. The factories find a sub-block in an item, a
 * plain record or an item array and pass its bytes to MakeTideStationKeeperForKind, which checks
 * the length before it builds a keeper.
 */
#include "survey/tides/TideStationRecords.h"

#include <array>
#include <span>
#include <stdexcept>
#include <vector>

#include "foundation/charset/Charset.h"

namespace Zel::Tides {

namespace {

// The carry limit handed to DegreesToDms, so that an angle a rounding error below a full minute is
// not stored with practically 60 seconds.
constexpr float kSecondsCarry = 59.999996f;

// The position is the code. Entry 0 is the mean level, so the constituent arrays of a
// full-harmonics record, which start at "Sa", sit one place lower: M2 is entry 41 here and array
// index 40.
constexpr std::array<const char*, 57> kConstituentNames = {
    "M0S0 (Z0)", "Sa",  "Ssa",    "Sta",    "MSm",    "Mm",  "MSf",   "Mf",     "MStm",    "Mtm",  "MSqm",     "Mqm",
    "alpha1",    "2Q1", "sigma1", "Q1",     "rho1",   "O1",  "tau1",  "beta1",  "M1",      "chi1", "pi1",      "P1",
    "S1",        "K1",  "psi1",   "phi1",   "theta1", "J1",  "SO1",   "OO1",    "nu1",     "3N2",  "epsilon2", "2N2",
    "mu2",       "N2",  "nu2",    "gamma2", "alpha2", "M2",  "beta2", "delta2", "lambda2", "L2",   "2T2",      "T2",
    "S2",        "R2",  "K2",     "zeta2",  "eta2",   "MN3", "M3",    "M4",     "M6"};

// Indexed like the shallow-water arrays of a full-harmonics record, with no offset: "M4" is entry
// 8 in both.
constexpr std::array<const char*, 26> kShallowWaterNames = {
    "MKS2", "MSN2", "MO3",  "SO3",  "MK3", "SK3",  "N4",   "MN4",  "M4",   "SN4",  "MS4", "MK4",  "S4",
    "SK4",  "2MK5", "2SK5", "2MN6", "M6",  "MSN6", "2MS6", "2MK6", "2SM6", "MSK6", "S6",  "3MK7", "M8"};

using Header = Codecs::TideStationHeader;
using Values = TideStationRecordKeeper::Values;

Header HeaderOf(const TideStationRecordKeeper& keeper) { return Header::Read(keeper.Bytes()); }

// Changes header fields by decoding the whole header, running edit on the copy and encoding it
// back. The keeper can be const because Bytes() hands out a writable span even then; constness of
// a keeper does not protect its record.
template <typename Edit>
void EditHeader(const TideStationRecordKeeper& keeper, Edit edit)
{
    Header h = Header::Read(keeper.Bytes());
    edit(h);
    h.WriteTo(keeper.Bytes());
}

// Returns a reference into r, so r must outlive its use. The limit is the length of the chosen
// array in this record type: phase index 4 throws for a simplified record, which has 0 to 3, and
// is valid for full harmonics.
template <typename Record>
double& ValueOf(Record& r, Values values, int index)
{
    const auto at = [index](auto& array) -> double& {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size())
            throw std::out_of_range("Tide station value " + std::to_string(index) + " outside a record of " +
                                    std::to_string(array.size()));
        return array[static_cast<std::size_t>(index)];
    };
    switch (values) {
    case Values::phase: return at(r.phase);
    case Values::amplitude: return at(r.amplitude);
    case Values::shallowFirst: return at(r.shallowFirst);
    case Values::shallowSecond: return at(r.shallowSecond);
    case Values::seasonal: break;
    }
    // The seasonal case leaves the switch and ends here, which gives the function a return on its
    // last path.
    return at(r.seasonal);
}

template <typename Record>
double GetRecordValue(std::span<std::uint8_t> bytes, Values values, int index)
{
    Record r = Record::Read(bytes);
    return ValueOf(r, values, index);
}

// The bytes are written only after ValueOf has accepted the index, so an index that throws leaves
// the record as it was.
template <typename Record>
void SetRecordValue(std::span<std::uint8_t> bytes, Values values, int index, double value)
{
    Record r = Record::Read(bytes);
    ValueOf(r, values, index) = value;
    r.WriteTo(bytes);
}

// The name tables answer "N/A" for an unknown code, while the keepers' name methods promise an
// empty string.
std::string NameOrEmpty(const std::string& name) { return name == "N/A" ? std::string() : name; }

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

std::int32_t TideStationRecordKeeper::GetFixedNodeId() const { return HeaderOf(*this).fixedNodeId; }
void TideStationRecordKeeper::SetFixedNodeId(std::int32_t id)
{
    EditHeader(*this, [&](Header& h) { h.fixedNodeId = id; });
}
std::int32_t TideStationRecordKeeper::GetStationRecordId() const { return HeaderOf(*this).stationRecordId; }
void TideStationRecordKeeper::SetStationRecordId(std::int32_t id)
{
    EditHeader(*this, [&](Header& h) { h.stationRecordId = id; });
}
std::int32_t TideStationRecordKeeper::GetStationNumber() const { return HeaderOf(*this).number; }
void TideStationRecordKeeper::SetStationNumber(std::int32_t n)
{
    EditHeader(*this, [&](Header& h) { h.number = n; });
}
char TideStationRecordKeeper::GetLetter() const { return HeaderOf(*this).letter; }
void TideStationRecordKeeper::SetLetter(char letter)
{
    EditHeader(*this, [&](Header& h) { h.letter = letter; });
}
std::int32_t TideStationRecordKeeper::GetUnit() const { return HeaderOf(*this).unit; }
void TideStationRecordKeeper::SetUnit(std::int32_t unit)
{
    EditHeader(*this, [&](Header& h) { h.unit = unit; });
}
std::int32_t TideStationRecordKeeper::GetReferenceLevel() const { return HeaderOf(*this).referenceLevel; }
void TideStationRecordKeeper::SetReferenceLevel(std::int32_t v)
{
    EditHeader(*this, [&](Header& h) { h.referenceLevel = v; });
}
std::int32_t TideStationRecordKeeper::GetTimeZone() const { return HeaderOf(*this).timeZone; }
void TideStationRecordKeeper::SetTimeZone(std::int32_t hours)
{
    EditHeader(*this, [&](Header& h) { h.timeZone = hours; });
}
double TideStationRecordKeeper::GetMeanLevel() const { return HeaderOf(*this).meanLevel; }
void TideStationRecordKeeper::SetMeanLevel(double z0)
{
    EditHeader(*this, [&](Header& h) { h.meanLevel = z0; });
}
std::int32_t TideStationRecordKeeper::GetFormatFlag() const { return HeaderOf(*this).formatFlag; }
void TideStationRecordKeeper::SetFormatFlag(std::int32_t flag)
{
    EditHeader(*this, [&](Header& h) { h.formatFlag = flag; });
}

// The header holds the name in the legacy code page, so it is converted on the way out and, in
// SetName, on the way in. The stored length limit therefore counts converted bytes, not UTF-8
// bytes.
std::string TideStationRecordKeeper::GetName() const { return AnsiToUtf8(HeaderOf(*this).name); }
void TideStationRecordKeeper::SetName(const std::string& name)
{
    EditHeader(*this, [&](Header& h) { h.name = Utf8ToAnsi(name); });
}

std::string TideStationRecordKeeper::GetComment() const { return AnsiToUtf8(HeaderOf(*this).comment); }
void TideStationRecordKeeper::SetComment(const std::string& comment)
{
    EditHeader(*this, [&](Header& h) { h.comment = Utf8ToAnsi(comment); });
}

// Both angles go in with one edit, so the header is decoded and encoded once and never holds the
// new latitude beside the old longitude.
void TideStationRecordKeeper::SetPosition(const DmsRecord& latitude, const DmsRecord& longitude)
{
    EditHeader(*this, [&](Header& h) {
        h.latitude = latitude;
        h.longitude = longitude;
    });
}
DmsRecord TideStationRecordKeeper::GetLatitude() const { return HeaderOf(*this).latitude; }
DmsRecord TideStationRecordKeeper::GetLongitude() const { return HeaderOf(*this).longitude; }

StationDate TideStationRecordKeeper::GetDate() const
{
    const Header h = HeaderOf(*this);
    return {h.year, h.month, h.day};
}

// An invalid time does not keep the earlier date: the three zeros are written over it.
void TideStationRecordKeeper::SetDate(const CZELTime& time)
{
    int year = 0, month = 0, day = 0;
    if (time.IsValid())
        time.GetDate(year, month, day);
    EditHeader(*this, [&](Header& h) {
        h.year = year;
        h.month = month;
        h.day = day;
    });
}

double TideStationRecordKeeper::GetConstituentPhase(int i) const { return GetValue(Values::phase, i); }
double TideStationRecordKeeper::GetConstituentAmplitude(int i) const { return GetValue(Values::amplitude, i); }
// The phase goes first. A bad index throws in that call, before the amplitude is touched, so no
// half-set pair is left behind.
int TideStationRecordKeeper::SetConstituent(int i, double g, double h)
{
    SetValue(Values::phase, i, g);
    SetValue(Values::amplitude, i, h);
    return i;
}
double TideStationRecordKeeper::GetShallowWaterFirst(int i) const { return GetValue(Values::shallowFirst, i); }
double TideStationRecordKeeper::GetShallowWaterSecond(int i) const { return GetValue(Values::shallowSecond, i); }
int TideStationRecordKeeper::SetShallowWater(int i, double first, double second)
{
    SetValue(Values::shallowFirst, i, first);
    SetValue(Values::shallowSecond, i, second);
    return i;
}
double TideStationRecordKeeper::GetSeasonalCorrection(int i) const { return GetValue(Values::seasonal, i); }
int TideStationRecordKeeper::SetSeasonalCorrection(int i, double value)
{
    SetValue(Values::seasonal, i, value);
    return i;
}

// The length of the span is not checked here. MakeTideStationKeeperForKind does that, so other
// callers must bring at least a full record.
SimplifiedAttRecordKeeper::SimplifiedAttRecordKeeper(std::span<std::uint8_t> record)
    : TideStationRecordKeeper(kSimplifiedAtt, record)
{
}

double SimplifiedAttRecordKeeper::GetValue(Values values, int index) const
{
    return GetRecordValue<Codecs::SimplifiedAttStationRecord>(Bytes(), values, index);
}

void SimplifiedAttRecordKeeper::SetValue(Values values, int index, double value)
{
    SetRecordValue<Codecs::SimplifiedAttStationRecord>(Bytes(), values, index, value);
}

void SimplifiedAttRecordKeeper::AddToItem(CItemData& item) const
{
    // The size is that of the record kind, not of the span, so bytes behind the record in a longer
    // sub-block are not taken along.
    item.AddBlock(kSimplifiedAttBlock, Record(), kSimplifiedAttRecordSize);
}

std::string SimplifiedAttRecordKeeper::GetConstituentName(int index) const
{
    static constexpr std::array<const char*, 4> kNames = {"M2", "S2", "K1", "O1"};
    return index >= 0 && index < 4 ? kNames[static_cast<std::size_t>(index)] : "";
}

// Row 0 is the quarter-diurnal correction and row 1 the sixth-diurnal one; the f6 and F6 values of
// a station file belong in row 1.
std::string SimplifiedAttRecordKeeper::GetShallowWaterName(int index) const
{
    return index == 0 ? "1/4" : index == 1 ? "1/6" : "";
}

FullHarmonicsRecordKeeper::FullHarmonicsRecordKeeper(std::span<std::uint8_t> record)
    : TideStationRecordKeeper(kFullHarmonics, record)
{
}

double FullHarmonicsRecordKeeper::GetValue(Values values, int index) const
{
    return GetRecordValue<Codecs::FullHarmonicsStationRecord>(Bytes(), values, index);
}

void FullHarmonicsRecordKeeper::SetValue(Values values, int index, double value)
{
    SetRecordValue<Codecs::FullHarmonicsStationRecord>(Bytes(), values, index, value);
}

void FullHarmonicsRecordKeeper::AddToItem(CItemData& item) const
{
    item.AddBlock(kFullHarmonicsBlock, Record(), kFullHarmonicsRecordSize);
}

std::string FullHarmonicsRecordKeeper::GetConstituentName(int index) const
{
    // The added 1 skips the mean-level entry of the table: index 0 gives "Sa", 40 gives "M2" and
    // 53 gives "M3". The table's last two entries, M4 and M6, are out of reach here because they
    // are kept as shallow-water rows 8 and 17.
    return index >= 0 && index <= 53 ? NameOrEmpty(ConstituentNames(index + 1)) : "";
}

std::string FullHarmonicsRecordKeeper::GetShallowWaterName(int index) const
{
    return NameOrEmpty(ShallowWaterNames(index));
}

// The one place where block type and length are matched. A look-up that found nothing arrives as
// an empty span with null data and ends as a null keeper; a sub-block longer than its kind is
// accepted.
KeeperPtr MakeTideStationKeeperForKind(ItemBlockType blockType, std::span<std::uint8_t> record)
{
    if (!record.data())
        return nullptr;
    if (blockType == kSimplifiedAttBlock && record.size() >= Codecs::SimplifiedAttStationRecord::kSize)
        return std::make_unique<SimplifiedAttRecordKeeper>(record);
    if (blockType == kFullHarmonicsBlock && record.size() >= Codecs::FullHarmonicsStationRecord::kSize)
        return std::make_unique<FullHarmonicsRecordKeeper>(record);
    return nullptr;
}

namespace {

std::span<std::uint8_t> EntryBytes(const sP2Block* entry) { return entry ? entry->Bytes() : std::span<std::uint8_t>(); }

// The bytes of the item's sub-block whose data `data` is.
std::span<std::uint8_t> BytesOf(const sItemData& item, const std::uint8_t* data)
{
    // The item search yields only a data pointer, but the factory needs the length too, so the
    // sub-block with that same pointer is looked up again. A null pointer or an item without a
    // block list gives an empty span.
    if (data && item.blocks)
        for (const sP2Block& block : *item.blocks)
            if (block.Data() == data)
                return block.Bytes();
    return {};
}

// Searches twice with the same type and id: first for the item, then for the sub-block within it.
// The keeper points into that sub-block, so it must not be used after the sub-block is gone.
KeeperPtr KeeperById(CItemDataArray& items, ItemBlockType type, std::int32_t id)
{
    const int index = items.FindItemIndexByKeys(type, id, -1, -1);
    if (index < 0)
        return nullptr;
    const sItemData& item = items[static_cast<std::size_t>(index)];
    return MakeTideStationKeeperForKind(type, BytesOf(item, items.FindBlockInItemByKeys(index, type, id, -1, -1)));
}

// The index is checked before items is subscripted, so a selection of -1 simply gives null. No id
// is known here, so -1 stands in its place in the block search.
KeeperPtr KeeperByIndex(CItemDataArray& items, ItemBlockType type, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    const sItemData& item = items[static_cast<std::size_t>(index)];
    return MakeTideStationKeeperForKind(type, BytesOf(item, items.FindBlockInItemByKeys(index, type, -1, -1, -1)));
}

}  // namespace

KeeperPtr MakeSimplifiedAttKeeperFromItem(CItemData& item) { return MakeSimplifiedAttKeeperFromRecord(item.Record()); }
KeeperPtr MakeFullHarmonicsKeeperFromItem(CItemData& item) { return MakeFullHarmonicsKeeperFromRecord(item.Record()); }
KeeperPtr MakeSimplifiedAttKeeperFromRecord(const sItemData& record)
{
    return MakeTideStationKeeperForKind(kSimplifiedAttBlock,
                                        EntryBytes(GetItemRecordBlockEntry(record, kSimplifiedAttBlock, 1)));
}
KeeperPtr MakeFullHarmonicsKeeperFromRecord(const sItemData& record)
{
    return MakeTideStationKeeperForKind(kFullHarmonicsBlock,
                                        EntryBytes(GetItemRecordBlockEntry(record, kFullHarmonicsBlock, 1)));
}
KeeperPtr MakeSimplifiedAttKeeperById(CItemDataArray& items, std::int32_t id)
{
    return KeeperById(items, kSimplifiedAttBlock, id);
}
KeeperPtr MakeFullHarmonicsKeeperById(CItemDataArray& items, std::int32_t id)
{
    return KeeperById(items, kFullHarmonicsBlock, id);
}
KeeperPtr MakeSimplifiedAttKeeperByIndex(CItemDataArray& items, int index)
{
    return KeeperByIndex(items, kSimplifiedAttBlock, index);
}
KeeperPtr MakeFullHarmonicsKeeperByIndex(CItemDataArray& items, int index)
{
    return KeeperByIndex(items, kFullHarmonicsBlock, index);
}

// An item that holds both kinds yields the simplified record; the full-harmonics one is looked for
// only when there is no usable simplified one.
KeeperPtr MakeTideStationKeeperFromItem(CItemData& item)
{
    auto keeper = MakeSimplifiedAttKeeperFromItem(item);
    // The move is required: KeeperPtr is a unique_ptr, and the conditional would otherwise try to
    // copy it.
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

// Builds the record in a local buffer, appends it to the item and returns a keeper over the item's
// own bytes. The unknown block type is turned away before the item is changed.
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
    Header h = Header::Read(record);
    h.referenceLevel = 1;
    // With -1 the field keeps the zero of the blank record; -1 itself is not stored.
    if (fixedNodeId != -1)
        h.fixedNodeId = fixedNodeId;
    // The header must be in the buffer before AddBlock, since the item receives a copy of the
    // bytes.
    h.WriteTo(record);
    item.AddBlock(blockType, record.data(), size);
    // Block places count from 1, so the count after appending is the place of the new sub-block.
    // If the item already had one of this type, the count becomes 2 and the keeper is over the
    // second. A keeper over the local buffer would dangle on return.
    return MakeTideStationKeeperForKind(
        blockType, EntryBytes(GetItemRecordBlockEntry(item.Record(), blockType, item.CountBlocks(blockType))));
}

}  // namespace Zel::Tides

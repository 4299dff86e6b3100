/*
 * Keeps two lists of filter definitions as raw fixed-size byte records; a field struct is decoded
 * from the bytes when needed and written back after a change. ReadBlock starts each position
 * filter from the defaults, lays the stored version over them, repairs the ranges and then adds
 * the result to the list. Length limits are written in metres and converted to the survey unit, so
 * one record must be handled with the same units object throughout. Observation filters have a
 * single layout and are read and written without conversion.
 */
#include "database/lists/FiltDefList.h"

#include <algorithm>
#include <cstring>

#include "database/codecs/FilterRecords.h"
#include "database/lists/NodeDefList.h"
#include "foundation/text/StringFunctions.h"
#include "platform/units/SurveyUnits.h"
#include "resources/strings/StringTable.h"

using Filter = Zel::Codecs::PositionFilterRecord;
using ObservationFilter = Zel::Codecs::ObservationFilterRecord;

namespace {

// A null units object means metres, so the value passes through unchanged; ToMetres is the inverse
// and follows the same rule.
double Su(const Zel::SurveyUnits* units, double metres) { return units ? units->MetersToUnits(metres) : metres; }
double ToMetres(const Zel::SurveyUnits* units, double value) { return units ? units->UnitsToMeters(value) : value; }

// Returns a decoded copy. Changes to it reach the record only through Put.
Filter Get(const PosFilterRecord& r) { return Filter::Read(r.bytes); }
void Put(PosFilterRecord& r, const Filter& f) { f.WriteTo(r.bytes); }
std::uint32_t Mask(const PosFilterRecord* r) { return Get(*r).mask; }
std::uint32_t Mask2(const PosFilterRecord* r) { return Get(*r).mask2; }

// The bit argument may combine several bits, as in 2 | 4 | 8, which are then set or cleared
// together.
void SetFlag(std::uint32_t& flags, std::uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

// The two-nibble setting at bits 8 to 15: cleared to 0x11 when the byte or its upper nibble is 0.
void NormaliseNibbles(std::uint32_t& f)
{
    // Only the upper nibble decides: 0x0300 becomes 0x1100 and loses its 3, while 0x2000 stays as
    // it is. Bits outside 8 to 15 are untouched.
    const std::uint32_t byte = (f >> 8) & 0xFF;
    if (byte == 0 || (byte & 0xF0) == 0)
        f = (f & ~0xFF00u) | 0x1100u;
}
// Changes the four bits at the shift only when they equal the from value. The new value isn't
// masked, so it must fit in four bits. With shift 8, from 1 and to 2, 0x1100 becomes 0x1200.
void ReplaceNibble(std::uint32_t& f, int shift, std::uint32_t from, std::uint32_t to)
{
    if (((f >> shift) & 0xF) == from)
        f = (f & ~(0xFu << shift)) | (to << shift);
}

void AtLeast(double& value, double minimum)
{
    if (value < minimum)
        value = minimum;
}

// Five level values with the four bounds between them. Each bound is the midpoint of its
// neighbours, for example (0.075 + 0.2) / 2 = 0.1375, so changing a value means recomputing the
// bounds on both sides.
struct LevelScale {
    double value[5];
    double upper[4];
};
constexpr LevelScale kScaleA{{0.025, 0.075, 0.2, 0.5, 1.5}, {0.05, 0.1375, 0.35, 1.0}};
constexpr LevelScale kScaleB{{0.005, 0.02, 0.1, 0.5, 2.5}, {0.0125, 0.06, 0.3, 1.5}};

// Bounds are inclusive: on scale A 0.05 gives level 0 and 0.06 gives level 1. The result always
// lies in 0 to 4, which lets callers index a five-entry table without a check.
int LevelOf(const LevelScale& s, double metres)
{
    // Zero or a negative distance selects the middle level instead of the finest one.
    if (metres <= 0.0)
        return 2;
    for (int i = 0; i < 4; ++i)
        if (metres <= s.upper[i])
            return i;
    return 4;
}

// Version 0 into a record holding the defaults.
void FromVersion0(Filter& r, const Zel::Codecs::PositionFilterV0Record& o)
{
    // Fields not assigned in this function keep the values that InitPositionFilter gave them.
    r.key1 = o.key1;
    r.key2 = o.key2;
    r.mask = o.mask;
    r.length24 = o.length24;
    SetFlag(r.flags, 1, o.flag0 == 1);
    r.value48 = o.value48;
    // The old layout has one switch for what are now three flag bits, so its values are spread
    // over the separate newer fields.
    if (o.flags123 == 1) {
        SetFlag(r.flags, 2 | 4 | 8, true);
        r.value56 = o.value48;
        r.length64 = o.length64;
        r.length72 = o.length64;
    }
    // References are taken for any nonzero switch, though the flag bits above need exactly 1. Only
    // positive numbers and -2 are copied; a source of 0 or -1 leaves the default -2 in place.
    if (o.flags123 != 0) {
        std::int32_t* refs[3] = {&r.ref1, &r.ref2, &r.ref3};
        const std::int32_t sources[3] = {o.ref1, o.ref2, o.ref3};
        for (int i = 0; i < 3; ++i)
            if (sources[i] > 0 || sources[i] == -2)
                *refs[i] = sources[i];
    }
    if (o.ref1Used != 0)
        r.bit1Number = o.ref1;
    if (o.ref2Used != 0)
        r.bit2Number = o.ref2;
    // The third number has no separate "used" field, so a positive value alone decides.
    if (o.ref3 > 0)
        r.bit3Number = o.ref3;
    r.count196 = o.count196;
    r.length200 = o.length200;
    // Integer halving can give values that NormalizePositionFilter adjusts later: 10 gives 5, but
    // 3 gives 1, which becomes 2, and 1 gives 0, which becomes 5.
    r.count216 = o.count196 / 2;
    // A plain assignment, so the nibbles from the defaults are dropped. NormalizePositionFilter
    // then puts 0x11 back, giving 0x1101 before its mask-dependent changes.
    r.flags2 = 1;
    r.value224 = o.value224;
    r.value232 = o.value232;
    r.value240 = o.value240;
}

// Versions 1.0 and 2.0.
void FromVersion1Or2(Filter& r, const Zel::Codecs::PositionFilterV12Record& o, bool version1)
{
    r.key1 = o.key1;
    r.key2 = o.key2;
    // Mask 2 of version 1.0 is stored as 4 from here on; other masks, and all masks of version
    // 2.0, are copied unchanged.
    r.mask = version1 && o.mask == 2 ? 4 : o.mask;
    r.length24 = o.length24;
    SetFlag(r.flags, 1, o.flag0 == 1);
    // Version 1.0 feeds both value48 and value56 from value56, and flag bits 2 and 4 both from
    // flag2. Version 2.0 uses value48 and flag1 for the first of each pair.
    r.value48 = version1 ? o.value56 : o.value48;
    SetFlag(r.flags, 2, (version1 ? o.flag2 : o.flag1) == 1);
    r.value56 = o.value56;
    SetFlag(r.flags, 4, o.flag2 == 1);
    r.length64 = o.length64;
    r.ref1 = o.ref1;
    r.ref2 = o.ref2;
    r.length144 = o.length144;
    // One old length fills both newer lengths.
    r.length152 = o.length144;
    r.bit1Number = o.bit1Number;
    r.bit2Number = o.bit2Number;
    r.count196 = o.count196;
    r.length200 = o.length200;
    r.count216 = o.count196 / 2;
    if (o.flags2On == 1)
        r.flags2 = 1;
    r.value224 = o.value224;
    r.value232 = o.value232;
    r.value240 = o.value240;
}

// Version 3.0: the whole record is there; its head is rebuilt from the old head.
void FromVersion30(Filter& r, const Zel::Codecs::PositionFilterV30Head& o, const Zel::SurveyUnits* units)
{
    // Clears the five low bits, each of which is set again from the old head below. Higher bits
    // stay as they were read with the full record.
    r.flags &= ~0x1Fu;
    SetFlag(r.flags, 1, o.flag0 == 1);
    r.value48 = o.value48;
    SetFlag(r.flags, 2, o.flag1 == 1);
    r.value56 = o.value56;
    SetFlag(r.flags, 4, o.flag2 == 1);
    r.length64 = o.length64;
    SetFlag(r.flags, 8, o.flag3 == 1);
    r.length72 = o.length72;
    SetFlag(r.flags, 16, o.flag4 == 1);
    r.length80 = o.length80;
    // These four fields are overwritten with neutral defaults, whatever the bytes at their places
    // held; the lengths are one metre in the survey unit.
    r.factor88 = 1.0;
    r.factor104 = 1.0;
    r.length96 = Su(units, 1.0);
    r.length112 = Su(units, 1.0);
}

// ReadBlock picks the layout from these leading fields, so they are stamped wherever a record is
// created, repaired or saved in the current layout.
void SetVersion(Filter& f)
{
    f.size = static_cast<std::int32_t>(Filter::kSize);
    f.major = 3;
    f.minor = 1;
}

// True for masks 13 to 15, or when the second mask is 2 to 15. A second mask of 1 doesn't count.
bool UsesLevels(const Filter& f)
{
    return f.mask == 13 || f.mask == 14 || f.mask == 15 || (f.mask2 >= 2 && f.mask2 <= 15);
}

// Mask 14 is 2 | 4 | 8 and clears all three numbers. Other combinations, such as 6, clear nothing.
// It works on the decoded copy so that both public clear functions can use it before their Put.
void ClearValues(Filter& f, std::uint32_t mask)
{
    switch (mask) {
    case 14:
        f.bit1Number = 0;
        f.bit2Number = 0;
        f.bit3Number = 0;
        break;
    case 2: f.bit1Number = 0; break;
    case 4: f.bit2Number = 0; break;
    case 8: f.bit3Number = 0; break;
    default: break;
    }
}

}  // namespace

void InitPositionFilter(PosFilterRecord& r, const Zel::SurveyUnits* u)
{
    r = PosFilterRecord{};
    Filter f;
    SetVersion(f);
    // The same 0x11 setting that NormaliseNibbles falls back to.
    f.flags = 0x1100;
    f.length24 = Su(u, 0.2);
    f.value32 = -1.0;
    f.count44 = 3;
    f.value48 = 0.5;
    f.value56 = 0.05;
    f.length64 = Su(u, 0.05);
    f.length72 = Su(u, 0.05);
    f.length80 = Su(u, 0.5);
    f.factor88 = 1.0;
    f.length96 = Su(u, 1.0);
    f.factor104 = 1.0;
    f.length112 = Su(u, 1.0);
    // The value -2 is the default reference; ClearFilterReferences goes back to it as well.
    f.ref1 = f.ref2 = f.ref3 = -2;
    f.length136 = Su(u, 0.1);
    f.length144 = Su(u, 5.0);
    f.length152 = Su(u, 5.0);
    f.count196 = 10;
    f.length200 = Su(u, 0.05);
    f.value208 = 0.1;
    f.count216 = 5;
    f.value224 = 5.0;
    f.value232 = 30.0;
    f.value240 = 1.0;
    // A nonzero marker keeps NormalizePositionFilter from applying its one-time length conversion
    // to a new record.
    f.marker = 10;
    Put(r, f);
    // Also fills in the flags2 nibbles, which aren't assigned above.
    NormalizePositionFilter(r, u);
}

void NormalizePositionFilter(PosFilterRecord& r, const Zel::SurveyUnits* u)
{
    Filter f = Get(r);
    SetVersion(f);
    const std::uint32_t mask = f.mask;
    // Must come before the marker step, which fills length136 and would make this test for 0.0
    // fail.
    if ((f.flags & 16) && f.mask2 == 0 && f.length136 == 0.0 && mask > 1)
        f.mask2 = 11;
    // Runs once per record, since the marker is set at the end; a repeat would scale the length
    // again. In metres, a length80 of 0.2 moves to length136 and becomes 2.0 itself, while 0.3 is
    // above the 0.25 limit and keeps its size.
    if (f.marker == 0) {
        f.length136 = f.length80 > 0.0 ? f.length80 : Su(u, 0.1);
        if (f.length80 <= Su(u, 0.5) / 2.0)
            f.length80 *= 10.0;
        f.marker = 10;
    }
    if (f.length24 <= 0.0)
        f.length24 = Su(u, 0.2);
    if (f.length136 <= 0.0)
        f.length136 = Su(u, 0.1);
    if (f.count44 < 1)
        f.count44 = 3;
    // With a mask above 1, flag bits 1 and 2 exclude each other and bit 2 wins.
    if ((f.flags & 2) && mask > 1)
        SetFlag(f.flags, 1, false);
    // Zero or less counts as unset and gets the default, while a small positive value is only
    // raised to the minimum: 0 becomes 0.5 and 0.01 becomes 0.05. The lengths below follow the
    // same pattern.
    if (f.value48 <= 0.0)
        f.value48 = 0.5;
    else if (f.value48 < 0.05)
        f.value48 = 0.05;
    if (f.value56 < 0.05)
        f.value56 = 0.05;
    for (double* length : {&f.length64, &f.length72}) {
        if (*length <= 0.0)
            *length = Su(u, 0.05);
        else if (*length < Su(u, 0.005))
            *length = Su(u, 0.005);
    }
    if (f.length80 <= 0.0)
        f.length80 = Su(u, 0.5);
    else if (f.length80 < Su(u, 0.05))
        f.length80 = Su(u, 0.05);
    // The range test is negated so that NaN, which fails both comparisons, is reset too. 360
    // becomes 0.
    if (!(f.bit1Angle >= 0.0 && f.bit1Angle < 360.0))
        f.bit1Angle = 0.0;
    if (f.bit2Value < 0.0)
        f.bit2Value = 0.0;
    if (f.bit3Value < 0.0)
        f.bit3Value = 0.0;
    // The minimum is a tenth of the default, 0.5 metres.
    AtLeast(f.length144, Su(u, 5.0) * 0.1);
    AtLeast(f.length152, Su(u, 5.0) * 0.1);
    AtLeast(f.factor88, 1.0);
    AtLeast(f.factor104, 1.0);
    AtLeast(f.length96, Su(u, 0.1));
    AtLeast(f.length112, Su(u, 0.05));
    // Has to run before the ReplaceNibble calls, which look for a 1. With mask 1 and no levels in
    // use, flags2 goes from 0 to 0x1100, then 0x1200, then 0x2200.
    NormaliseNibbles(f.flags);
    NormaliseNibbles(f.flags2);
    // For masks outside 2 to 15 a stored -1 is replaced by 0. For count216 that 0 then turns into
    // 5 further down; with a mask of 2 to 15 its -1 is kept.
    if (mask < 2 || mask > 15) {
        for (std::int32_t* value : {&f.bit1Number, &f.bit2Number, &f.count216})
            if (*value == -1)
                *value = 0;
        ReplaceNibble(f.flags2, 8, 1, 2);
    }
    if (!UsesLevels(f)) {
        if (f.bit3Number == -1)
            f.bit3Number = 0;
        ReplaceNibble(f.flags2, 12, 1, 2);
    }
    f.length200 = std::clamp(f.length200, Su(u, 0.0), Su(u, 10.0));
    f.count196 = std::clamp(f.count196, 2, 3600);
    AtLeast(f.value208, 0.1);
    // 1 is raised to 2, while 0 means unset and gets the default of 5.
    if (f.count216 == 1)
        f.count216 = 2;
    else if (f.count216 == 0)
        f.count216 = 5;
    AtLeast(f.value224, 1.0);
    AtLeast(f.value232, 1.0);
    // Comes after both minimums. A value232 below value224 is replaced using the 30 to 5 ratio of
    // the defaults: 10 and 4 give 60.
    if (f.value232 < f.value224)
        f.value232 = f.value224 * 30.0 / 5.0;
    AtLeast(f.value240, 0.1);
    // A positive value256 overrides value252; otherwise value252 is left alone.
    if (f.value256 > 0)
        f.value252 = f.value256;
    Put(r, f);
}

// The minor version isn't looked at. Both keys must be positive, the same condition FindByKeys
// puts on its arguments.
bool IsValidPositionFilter(const PosFilterRecord* r)
{
    if (!r)
        return false;
    const Filter f = Get(*r);
    return f.size == 264 && f.major == 3 && f.key1 > 0 && f.key2 > 0;
}

void ClearFilterValues(PosFilterRecord& r, std::uint32_t mask)
{
    Filter f = Get(r);
    ClearValues(f, mask);
    Put(r, f);
}

// Mask 14 also clears the numbers through ClearValues. The single-bit masks leave them, so a
// caller that wants both must call ClearFilterValues too. Unlisted masks change nothing.
void ClearFilterReferences(PosFilterRecord& r, std::uint32_t mask)
{
    Filter f = Get(r);
    switch (mask) {
    case 14:
        SetFlag(f.flags, 2 | 4 | 8, false);
        f.ref1 = f.ref2 = f.ref3 = -2;
        f.bit1Angle = f.bit2Value = f.bit3Value = 0.0;
        ClearValues(f, 14);
        break;
    case 2:
        f.ref1 = -2;
        f.bit1Angle = 0.0;
        break;
    case 4:
        f.ref2 = -2;
        f.bit2Value = 0.0;
        break;
    case 8:
        SetFlag(f.flags, 8, false);
        f.ref3 = -2;
        f.bit3Value = 0.0;
        break;
    default: break;
    }
    Put(r, f);
}

// These tests accept a null record and answer false; a mask above 15 is false as well.
bool HasAnyComponent(const PosFilterRecord* r) { return r && Mask(r) >= 1 && Mask(r) <= 15; }
bool HasHigherComponents(const PosFilterRecord* r) { return r && Mask(r) >= 2 && Mask(r) <= 15; }
bool HasComponent2(const PosFilterRecord* r)
{
    if (!r)
        return false;
    const auto m = Mask(r);
    // These ranges are the masks up to 15 that contain bit 4.
    return (m >= 4 && m <= 7) || (m >= 12 && m <= 15);
}
bool HasComponent1Or3Only(const PosFilterRecord* r)
{
    if (!r)
        return false;
    const auto m = Mask(r);
    // These are the masks up to 15 that contain bit 2 or bit 8 but not bit 4.
    return m == 2 || m == 3 || (m >= 8 && m <= 11);
}
bool HasSecondComponents(const PosFilterRecord* r) { return r && Mask2(r) >= 1 && Mask2(r) <= 15; }
bool UsesLevelSettings(const PosFilterRecord* r) { return r && UsesLevels(Get(*r)); }

// The mask and the count together limit the index. Mask 1 allows index 0 whatever the count; mask
// 6 with count 2 allows 0 to 2, but with count 1 it allows none.
bool IsComponentAllowed(std::uint32_t mask, int index, int count)
{
    if (mask == 1)
        return index == 0;
    if (mask == 2 || mask == 3 || (mask >= 8 && mask <= 11))
        return count != 0 && index >= 0 && index <= 1;
    if ((mask >= 4 && mask <= 7) || mask == 12)
        return count >= 2 && index >= 0 && index <= 2;
    if (mask >= 13 && mask <= 15)
        return count >= 3 && index >= 0 && index <= 3;
    return false;
}

// A level outside 0 to 4 gives 0.0, which the level lookup would map to level 2.
double GetFilterLevelValueA(int level, const Zel::SurveyUnits* u)
{
    return level >= 0 && level < 5 ? Su(u, kScaleA.value[level]) : 0.0;
}
double GetFilterLevelValueB(int level, const Zel::SurveyUnits* u)
{
    return level >= 0 && level < 5 ? Su(u, kScaleB.value[level]) : 0.0;
}
// The scale bounds are in metres, so the distance is converted first. Passing in the value of a
// level returns that level: 0.5 metres gives 3 on either scale.
int GetFilterLevelA(double distance, const Zel::SurveyUnits* u) { return LevelOf(kScaleA, ToMetres(u, distance)); }
int GetFilterLevelB(double distance, const Zel::SurveyUnits* u) { return LevelOf(kScaleB, ToMetres(u, distance)); }

std::string GetComponentMaskName(std::uint32_t mask)
{
    // The names for masks 0 to 14 have consecutive string numbers; mask 15 breaks the sequence and
    // needs its own case.
    if (mask <= 14)
        return ZRES_GetString(20000 + static_cast<std::int32_t>(mask));
    if (mask == 15)
        return ZRES_GetString(20016);
    return {};
}

std::string GetFilterLevelName(double distance, const Zel::SurveyUnits* u)
{
    // Indexed by level from 0 to 4. The numbers run downwards with gaps, so they can't be computed
    // from the level.
    static constexpr std::int32_t kIds[5] = {20066, 20065, 20063, 20061, 20060};
    return ZRES_GetString(kIds[GetFilterLevelA(distance, u)]);
}

std::string GetFilterLevelText(std::uint32_t mask, double distance, const Zel::SurveyUnits* u)
{
    return FormatString("%s - %s", GetComponentMaskName(mask).c_str(), GetFilterLevelName(distance, u).c_str());
}

// ---- CFiltDefList ---------------------------------------------------------------

CFiltDefList& CFiltDefList::operator=(const CFiltDefList& o)
{
    // Clearing comes first, so assigning a list to itself would destroy its own source. Records
    // are copied one by one, because each list owns its own.
    if (this != &o) {
        m_records.clear();
        for (const auto& r : o.m_records)
            Add(*r);
    }
    return *this;
}

// Stores a copy without checking for duplicate keys. Each record has its own allocation, so the
// returned pointer stays valid while others are added, until this record is removed or the list is
// cleared or assigned to.
PosFilterRecord* CFiltDefList::Add(const PosFilterRecord& r)
{
    m_records.push_back(std::make_unique<PosFilterRecord>(r));
    return m_records.back().get();
}

// Matches by address, not by content: pass a pointer obtained from this list. A copy or a null
// pointer removes nothing and gives false.
bool CFiltDefList::Remove(const PosFilterRecord* r)
{
    return std::erase_if(m_records, [r](const auto& p) { return p.get() == r; }) > 0;
}

// Returns the first match when keys are duplicated. The pointer allows changes to the record even
// though the list is const.
PosFilterRecord* CFiltDefList::FindByKeys(std::int32_t key1, std::int32_t key2) const
{
    if (key1 <= 0 || key2 <= 0)
        return nullptr;
    for (const auto& r : m_records)
        if (const Filter f = Get(*r); f.key1 == key1 && f.key2 == key2)
            return r.get();
    return nullptr;
}

PosFilterRecord* CFiltDefList::FindForNode(std::int32_t key1, std::int32_t nodeId, const CNodeDefList& nodes) const
{
    if (key1 <= 0 || nodeId <= 0)
        return nullptr;
    const NodeRecord* node = nodes.FindById(nodeId);
    if (!node)
        return nullptr;
    // Filters are keyed by the object of the node, not by the node id, so nodes with the same
    // object share a filter.
    return FindByKeys(key1, ReadFields(*node).objectId);
}

// Returns the difference in counts, 999 when a key pair has no match, or -1 or 1 for differing
// bytes. Record order doesn't matter. The whole record is compared, including bytes that belong to
// no decoded field.
std::int32_t CFiltDefList::Compare(const CFiltDefList& other) const
{
    if (GetCount() != other.GetCount())
        return static_cast<std::int32_t>(GetCount()) - static_cast<std::int32_t>(other.GetCount());
    for (const auto& r : m_records) {
        const Filter f = Get(*r);
        const PosFilterRecord* o = other.FindByKeys(f.key1, f.key2);
        if (!o)
            return 999;
        const int c = std::memcmp(r->bytes.data(), o->bytes.data(), PosFilterRecord::kSize);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

bool CFiltDefList::WriteBlock(CZELFile& file)
{
    const std::uint64_t start = file.BeginBlock();
    for (auto& r : m_records) {
        Filter f = Get(*r);
        // The version stamp is also stored in the records in memory, which is why this method
        // isn't const.
        SetVersion(f);
        Put(*r, f);
        file.Write(r->bytes.data(), PosFilterRecord::kSize);
    }
    file.EndBlock(start, file.GetPosition() - start, kBlockId);
    return true;
}

bool CFiltDefList::ReadBlock(CZELFile& file, bool peek, const Zel::SurveyUnits* units)
{
    sBlockHeader header;
    if (!file.ReadBlockHeader(header))
        return false;
    // A stored size larger than the rest of the file is cut down to what is left. Each read is
    // then checked against this end, so a record can't run into the next block.
    const std::uint64_t end = file.GetPosition() + std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
    auto fits = [&](std::size_t n) { return file.GetPosition() + n <= end; };
    auto readExact = [&](void* p, std::size_t n) { return fits(n) && file.Read(p, n) == n; };
    while (file.GetPosition() < end) {
        PosFilterRecord r;
        // Older layouts fill only some of the fields; the rest must already hold defaults.
        InitPositionFilter(r, units);
        int major = 0, minor = 0;
        if (peek) {
            std::uint8_t head[8];  // the size and the version
            if (!readExact(head, sizeof head))
                return false;
            // Steps back because these eight bytes are part of the record that is read in full
            // below.
            file.Seek(-static_cast<std::int64_t>(sizeof head), Zel::File::current);
            Filter::ReadVersion(head, major, minor);
        }
        // Minor versions count only for major 3, so 2.5 is read as 2.0. A 3.x above 3.1 is handled
        // as 3.0.
        if (major < 3)
            minor = 0;
        else if (major == 3 && minor > 1)
            minor = 0;
        // Major in the high byte, minor in the low one: 3.1 gives 3 * 256 + 1 = 0x301.
        const int version = major * 256 + minor;
        if (version == 0) {
            std::uint8_t old[Zel::Codecs::PositionFilterV0Record::kSize];
            if (!readExact(old, sizeof old))
                return false;
            Filter f = Get(r);
            FromVersion0(f, Zel::Codecs::PositionFilterV0Record::Read(old));
            Put(r, f);
        } else if (version == 0x100 || version == 0x200) {
            std::uint8_t old[Zel::Codecs::PositionFilterV12Record::kSize];
            if (!readExact(old, sizeof old))
                return false;
            Filter f = Get(r);
            FromVersion1Or2(f, Zel::Codecs::PositionFilterV12Record::Read(old), version == 0x100);
            Put(r, f);
        } else if (version == 0x300) {
            std::uint8_t head[Zel::Codecs::PositionFilterV30Head::kSize];
            if (!readExact(head, sizeof head))
                return false;
            // The same bytes are read twice: once as the old head, then as part of the full
            // record, whose head fields are rebuilt from the first copy.
            file.Seek(-static_cast<std::int64_t>(sizeof head), Zel::File::current);
            if (!readExact(r.bytes.data(), PosFilterRecord::kSize))
                return false;
            Filter f = Get(r);
            FromVersion30(f, Zel::Codecs::PositionFilterV30Head::Read(head), units);
            Put(r, f);
        } else if (version == 0x301) {
            if (!readExact(r.bytes.data(), PosFilterRecord::kSize))
                return false;
        } else {
            // The length of an unknown version isn't known, so reading can't continue. Records
            // added before a failure stay in the list, and the list isn't emptied at the start
            // either.
            return false;
        }
        NormalizePositionFilter(r, units);
        Add(r);
    }
    return true;
}

// ---- CObsFiltDefList --------------------------------------------------------------

namespace {
ObservationFilter GetObservation(const ObsFilterRecord& r) { return ObservationFilter::Read(r.bytes); }
}  // namespace

CObsFiltDefList& CObsFiltDefList::operator=(const CObsFiltDefList& o)
{
    if (this != &o) {
        m_records.clear();
        for (const auto& r : o.m_records)
            Add(*r);
    }
    return *this;
}

ObsFilterRecord* CObsFiltDefList::Add(const ObsFilterRecord& r)
{
    m_records.push_back(std::make_unique<ObsFilterRecord>(r));
    return m_records.back().get();
}

bool CObsFiltDefList::Remove(const ObsFilterRecord* r)
{
    return std::erase_if(m_records, [r](const auto& p) { return p.get() == r; }) > 0;
}

ObsFilterRecord* CObsFiltDefList::FindByObservation(std::int32_t id) const
{
    if (id <= 0)
        return nullptr;
    // Looks at the observation id alone, so with several key1 values for one id the first record
    // in the list is returned.
    for (const auto& r : m_records)
        if (GetObservation(*r).observationId == id)
            return r.get();
    return nullptr;
}

ObsFilterRecord* CObsFiltDefList::FindByKeys(std::int32_t key1, std::int32_t id) const
{
    if (key1 <= 0 || id <= 0)
        return nullptr;
    for (const auto& r : m_records)
        if (const ObservationFilter f = GetObservation(*r); f.key1 == key1 && f.observationId == id)
            return r.get();
    return nullptr;
}

void CObsFiltDefList::SetEnabled(std::int32_t id, bool on)
{
    // Goes through the whole list, since records with different key1 values may share an
    // observation id. The changed copy is written back into each record's bytes.
    for (auto& r : m_records) {
        ObservationFilter f = GetObservation(*r);
        if (f.observationId != id)
            continue;
        SetFlag(f.flags, 1u, on);
        f.WriteTo(r->bytes);
    }
}

// Uses the same result codes as the position filter list, with key1 and the observation id as the
// key pair.
std::int32_t CObsFiltDefList::Compare(const CObsFiltDefList& other) const
{
    if (GetCount() != other.GetCount())
        return static_cast<std::int32_t>(GetCount()) - static_cast<std::int32_t>(other.GetCount());
    for (const auto& r : m_records) {
        const ObservationFilter f = GetObservation(*r);
        const ObsFilterRecord* o = other.FindByKeys(f.key1, f.observationId);
        if (!o)
            return 999;
        const int c = std::memcmp(r->bytes.data(), o->bytes.data(), ObsFilterRecord::kSize);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

bool CObsFiltDefList::WriteBlock(CZELFile& file)
{
    const std::uint64_t start = file.BeginBlock();
    for (const auto& r : m_records)
        file.Write(r->bytes.data(), ObsFilterRecord::kSize);
    file.EndBlock(start, file.GetPosition() - start, kBlockId);
    return true;
}

bool CObsFiltDefList::ReadBlock(CZELFile& file)
{
    sBlockHeader header;
    if (!file.ReadBlockHeader(header))
        return false;
    const std::uint64_t end = file.GetPosition() + std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
    while (file.GetPosition() < end) {
        ObsFilterRecord r;
        // The block must hold whole records: 150 bytes give two records of 72, then the 6 left
        // over return false with those two already added.
        if (file.GetPosition() + ObsFilterRecord::kSize > end ||
            file.Read(r.bytes.data(), ObsFilterRecord::kSize) != ObsFilterRecord::kSize)
            return false;
        Add(r);
    }
    return true;
}

/*
 * Answers questions about a dredge from its integer type code, and names and translates dredging
 * status codes. Names and bitmaps come from one table reached through TypeOf, while the yes/no
 * tests and the counts compare the code directly, so a new type has to be entered in both places.
 * The status functions each read the main record afresh and keep nothing between calls. They share
 * StatusEntryCount and StatusEntryOf, which decide how many entries of the table count and which
 * one matches.
 */
#include "objects/dredging/DredgeTypes.h"

#include "database/codecs/DredgeSystemRecords.h"

#include <algorithm>
#include <cmath>

namespace Zel::Dredging {

namespace {

struct TypeRow {
    const char* name;
    const char* bitmap;
};

// The row position is the code less one, so the rows must stay in code order: code 4 reads
// rows[3], "Split Barge". Codes outside 1 to 9 give null, which both callers turn into their
// fallback text.
const TypeRow* TypeOf(std::int32_t type)
{
    static const TypeRow rows[9] = {
        {"Cutter", "Cutter.bmp"},
        {"Hopper, one dredge head", "Hopper1.bmp"},
        {"Hopper, two dredge heads", "Hopper2.bmp"},
        {"Split Barge", "SplitBarge.bmp"},
        {"Spreader Pontoon", "Spreader.bmp"},
        {"Rock Dumper", "RockDumper.bmp"},
        {"Grab", "Tamsora_Obj_Drg.bmp"},
        {"Backhoe", "Backhoe.bmp"},
        {"FPROV Gaussian", "FPROV_Gaussian.bmp"},
    };
    return type >= 1 && type <= 9 ? &rows[type - 1] : nullptr;
}

}  // namespace

std::string GetDredgeTypeName(std::int32_t type)
{
    const TypeRow* row = TypeOf(type);
    return row ? row->name : "Undefined";
}

std::string GetDredgeTypeBitmapName(std::int32_t type)
{
    const TypeRow* row = TypeOf(type);
    return row ? row->bitmap : "";
}

std::string GetDredgingStatusName(std::int32_t status)
{
    switch (status) {
    case StatusSailingEmpty: return "Sailing Empty";
    case StatusDredging: return "Dredging";
    case StatusSailingLoaded: return "Sailing Loaded";
    case StatusDumping: return "Dumping";
    case StatusPumpingAshore: return "Pumping Ashore";
    default: return "Unknown";
    }
}

bool IsSplitBargeOrGrabDredge(std::int32_t t) { return t == 4 || t == 7; }
bool IsHopperBargeOrDumper(std::int32_t t) { return t == 2 || t == 3 || t == 4 || t == 6; }

int GetDredgeDensityVelocitySensorCount(std::int32_t t)
{
    if (t == 1 || t == 2 || t == 5 || t == 9)
        return 1;
    return t == 3 ? 2 : 0;
}

bool IsHopperOrSplitBarge(std::int32_t t) { return t == 2 || t == 3 || t == 4; }
bool IsHopperDredge(std::int32_t t) { return t == 2 || t == 3; }
bool IsGrabOrBackhoe(std::int32_t t) { return t == 7 || t == 8; }
bool IsFallPipeRovDredge(std::int32_t t) { return t == 9; }

int GetDredgeHeadCount(std::int32_t t)
{
    if (t == 1 || t == 2 || t == 5 || t == 7 || t == 8 || t == 9)
        return 1;
    return t == 3 ? 2 : 0;
}

bool HasDredgeHeadNode(std::int32_t t) { return t == 1 || t == 2 || t == 3 || t == 5 || t == 7 || t == 8; }
bool IsTwoHeadHopper(std::int32_t t) { return t == 3; }
bool IsCutterOrBackhoe(std::int32_t t) { return t == 1 || t == 8; }

namespace {

using Codecs::DredgeMainRecord;

// Bounds every loop over the table, whatever count the record holds: 12 is taken as 9 and -3 as 0.
int StatusEntryCount(const DredgeMainRecord& r) { return std::clamp(r.statusPairs, 0, kMaxStatusEntries); }

// The entry whose dredge cycle state is `code`; -1 when none of the entries that count has it.
int StatusEntryOf(const DredgeMainRecord& r, std::int32_t code)
{
    const int n = StatusEntryCount(r);
    // The first match wins when two entries hold the same state.
    for (int i = 0; i < n; ++i)
        if (r.statusStates[static_cast<std::size_t>(i)] == code)
            return i;
    return -1;
}

}  // namespace

int GetStatusTranslationCount(std::span<const std::uint8_t> record)
{
    return StatusEntryCount(DredgeMainRecord::Read(record));
}

void SetDefaultStatusTranslation(std::span<std::uint8_t> record)
{
    // The record is read before it is written, so that the fields outside the table go back with
    // the values they had.
    DredgeMainRecord r = DredgeMainRecord::Read(record);
    r.statusPairs = 5;
    for (std::size_t i = 0; i < DredgeMainRecord::kMaxStatusPairs; ++i) {
        // Entries 0 to 4 map the codes 1 to 5 to themselves; the rest are zeroed so that no old
        // pairs remain behind the count.
        const std::int32_t v = i < 5 ? static_cast<std::int32_t>(i) + 1 : 0;
        r.statusValues[i] = v;
        r.statusStates[i] = v;
    }
    r.WriteTo(record);
}

bool IsStatusTranslated(std::int32_t code, std::span<const std::uint8_t> record)
{
    return StatusEntryOf(DredgeMainRecord::Read(record), code) >= 0;
}

std::int32_t TranslateStatus(std::int32_t code, std::span<const std::uint8_t> record)
{
    const DredgeMainRecord r = DredgeMainRecord::Read(record);
    // An empty table means no translation, and the code passes unchanged. Once there is an entry,
    // a code without a match gives 0 instead.
    if (StatusEntryCount(r) == 0)
        return code;
    const int i = StatusEntryOf(r, code);
    return i >= 0 ? r.statusValues[static_cast<std::size_t>(i)] : 0;
}

std::int32_t GetUpdateRateClass(float interval)
{
    // Zero is answered first because the next step divides by the interval.
    if (interval == 0)
        return 3;
    // Rounds the rate to a whole number: 0.2 gives 5.5, cut to 5, and 0.15 gives about 7.17, cut
    // to 7. An interval of 0.25 gives 4, which is no class, and so falls back to 3.
    const double k = std::trunc(1.0 / static_cast<double>(interval) + 0.5);
    if (k == 3 || k == 5 || k == 7)
        return static_cast<std::int32_t>(k);
    return 3;
}

}  // namespace Zel::Dredging

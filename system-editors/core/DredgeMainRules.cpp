#include "system-editors/core/DredgeMainRules.h"

#include <algorithm>
#include <span>

#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "objects/dredging/DredgeTypes.h"

namespace Zel::SystemEditors {

namespace {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;
using Zel::Codecs::DredgeMainRecord;
using Zel::Codecs::ObservationDefinitionRecord;
constexpr std::size_t kSize = DredgeMainRecord::kSize;
static_assert(kSize == Zel::Dredging::kDredgingMainRecordSize);
constexpr std::int32_t kEventTriggers = 212;
constexpr std::int32_t kProduction = Zel::Codecs::DredgeProductionRecord::kId;
constexpr std::int32_t kTds = Zel::Codecs::DredgeTdsRecord::kId;
constexpr float kDefaultBackfillArea = 2.0f;
constexpr std::int32_t kStatusObservation = 84;
constexpr std::int32_t kEventingSystem = 28;

}  // namespace

std::vector<std::uint8_t> NewDredgeMainBlock(std::int32_t systemId)
{
    DredgeMainRecord r;
    r.systemId = systemId;
    r.created = 1;
    r.type = Zel::Dredging::DredgeCutter;
    std::vector<std::uint8_t> b = subblockfields::NewRecord(r, kSize);
    return b;
}

void PrepareDredgeMain(std::span<std::uint8_t> b)
{
    if (DredgeMainRecord::Read(b).statusPairs == 0)
        Zel::Dredging::SetDefaultStatusTranslation(b);
    auto r = DredgeMainRecord::Read(b);
    if (r.backfillArea == 0.0f) {
        r.backfillArea = kDefaultBackfillArea;
        subblockfields::Put(b, r);
    }
}

ComboList DredgeTypeChoices()
{
    ComboList list;
    for (std::int32_t code = 1; code <= 9; ++code)
        list.push_back({Zel::Dredging::GetDredgeTypeName(code), code});
    std::sort(list.begin(), list.end(), [](const ComboItem& a, const ComboItem& b) { return a.text < b.text; });
    return list;
}

bool DredgeTdsAllowed(std::int32_t type) { return type >= 2 && type <= 4; }
bool DredgePmoAllowed(std::int32_t type) { return type == 2 || type == 3; }

ComboList DredgeStatusSources(const CItemDataArray& items, std::int32_t type)
{
    ComboList list;
    if (!Zel::Dredging::IsSplitBargeOrGrabDredge(type))
        list.push_back({"Not Used", 0});
    for (const sItemData& item : items) {
        const sP2Block* def = GetItemRecordBlockEntry(item, ObservationDefinitionRecord::kId, 1);
        if (!def || def->length < static_cast<std::int32_t>(ObservationDefinitionRecord::kSize))
            continue;
        const auto d = ObservationDefinitionRecord::Read(ConstBytes(def->Data(), ObservationDefinitionRecord::kSize));
        if (d.type == kStatusObservation && d.id > 0)
            list.push_back({AnsiToUtf8(d.name), d.id});
    }
    for (const sItemData& item : items)
        if (item.IsSystemItem() && item.sys.SystemType() == kEventingSystem)
            list.push_back({item.sys.Name(), -item.sys.SystemId()});
    return list;
}

ComboList DredgeUpdateRates() { return {{"Normal (default)", 3}, {"High", 5}, {"Very High", 7}}; }

std::array<std::int32_t, 5> StatusTranslationValues(std::span<const std::uint8_t> b)
{
    std::array<std::int32_t, 5> values{1, 2, 3, 4, 5};
    const int count = Zel::Dredging::GetStatusTranslationCount(b);
    if (count == 0)
        return values;
    const auto r = DredgeMainRecord::Read(b);
    values.fill(0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const std::int32_t state = r.statusStates[i];
        if (state >= 1 && state <= 5 && values[static_cast<std::size_t>(state - 1)] == 0)
            values[static_cast<std::size_t>(state - 1)] = r.statusValues[i];
    }
    return values;
}

void SetStatusTranslation(std::span<std::uint8_t> b, const std::array<std::int32_t, 5>& values)
{
    auto r = DredgeMainRecord::Read(b);
    r.statusValues.fill(0);
    r.statusStates.fill(0);
    std::size_t n = 0;
    for (int state = 1; state <= 5; ++state) {
        const std::int32_t value = values[static_cast<std::size_t>(state - 1)];
        if (value == 0)
            continue;
        r.statusValues[n] = value;
        r.statusStates[n] = state;
        ++n;
    }
    r.statusPairs = static_cast<std::int32_t>(n);
    subblockfields::Put(b, r);
}

DredgeMainValues ReadDredgeMain(std::span<const std::uint8_t> block, float interval)
{
    const auto r = DredgeMainRecord::Read(block);
    DredgeMainValues v;
    v.type = r.type;
    v.statusSource = r.statusSource;
    v.densityVelocity = r.densityVelocity != 0;
    v.tds = r.tds != 0;
    v.pmo = r.pmo != 0;
    v.rate = Zel::Dredging::GetUpdateRateClass(interval);
    return v;
}

void StoreDredgeMain(CItemData& item, const DredgeMainValues& v, std::span<const std::uint8_t> copy)
{
    const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), recDredge, 1);
    if (!entry || entry->length < static_cast<std::int32_t>(kSize))
        return;
    const Bytes b = entry->Bytes();
    const DredgeMainValues old = ReadDredgeMain(b, 0);
    auto r = DredgeMainRecord::Read(b);
    r.type = v.type;
    r.statusSource = v.type == Zel::Dredging::DredgeGrab ? 0 : v.statusSource;
    r.densityVelocity = v.densityVelocity ? 1 : 0;
    r.tds = v.tds ? 1 : 0;
    r.pmo = v.pmo ? 1 : 0;
    r.cleared = 0;
    // The status translation table as the dialog left it in the working copy.
    const auto edited = DredgeMainRecord::Read(copy);
    r.statusPairs = edited.statusPairs;
    r.statusValues = edited.statusValues;
    r.statusStates = edited.statusStates;
    subblockfields::Put(b, r);
    if (old.statusSource != r.statusSource || old.type != v.type)
        item.DeleteBlocksOfType(kEventTriggers);
    if (old.densityVelocity != v.densityVelocity || old.pmo != v.pmo)
        item.DeleteBlocksOfType(kProduction);
    if (old.tds != v.tds)
        item.DeleteBlocksOfType(kTds);
    sSysEntry& record = item.Record().sys;
    record.SetUpdateRate(1.0f / static_cast<float>(std::max(1, v.rate)));
    record.SetSystemKey(0, v.type);
    record.SetSystemKey(1, Zel::Dredging::GetDredgeHeadCount(v.type));
    record.SetSystemKey(2, 0);
    item.Record().type = typeObjectSystem;
}

}  // namespace Zel::SystemEditors

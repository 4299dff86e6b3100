/*
 * Builds observation items out of fixed-size byte records and edits those records in place. A
 * preset function fills an ObservationValues, MakeObservationItem turns it into an item with its
 * blocks, and the setters later read one record out of a block, change a field and write the
 * record back. The observation type is held in both the definition and the parameter record, so a
 * change of definition has to reach both. For list pages the items are flattened into rows whose
 * index points back into the item vector, and the list check works on the rows alone. Rows go
 * stale once emptied items are dropped, because the positions shift.
 */
#include "system-editors/core/ObservationItems.h"

#include <algorithm>
#include <array>
#include <span>

#include "database/codecs/ObservationRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordText.h"

namespace Zel::SystemEditors {

using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::ObservationParametersRecord;

namespace {

// The span views the memory GetBlock returns, so writing through it edits the item's existing
// block. An empty span stands for a missing block, which callers test instead of a null pointer.
std::span<std::uint8_t> Definition(CItemData& item)
{
    std::uint8_t* d = item.GetBlock(kObsDefinitionBlock, 1);
    return d ? std::span<std::uint8_t>(d, ObservationDefinitionRecord::kSize) : std::span<std::uint8_t>();
}

// Takes a const item yet gives a writable span, so the readers (ObservationRows, ObservationSd)
// and the setters can share it.
std::span<std::uint8_t> Parameters(const CItemData& item)
{
    std::uint8_t* p = item.GetBlock(kObsParametersBlock, 1);
    return p ? std::span<std::uint8_t>(p, ObservationParametersRecord::kSize) : std::span<std::uint8_t>();
}

// Reads the record in `b`, lets `change` edit it and writes it back; nothing without a record.
template <typename Record, typename F>
void Edit(std::span<std::uint8_t> b, F&& change)
{
    if (b.empty())
        return;
    subblockfields::Rewrite<Record>(b, [&](Record& r) { change(r); });
}

}  // namespace

// The SD is not among the values: it is derived from type and unit, so both must be set before the
// call, and another SD needs SetObservationSd afterwards.
std::unique_ptr<CItemData> MakeObservationItem(const ObservationValues& v, const Zel::SurveyUnits& units)
{
    ObservationDefinitionRecord d;
    d.type = v.type;
    d.id = v.id;
    // The name may fill its whole field, while the system name and the slots stop one short of
    // their capacity.
    d.name = LegacyText(v.name, ObservationDefinitionRecord::kNameSize);
    d.node = v.atNode;
    d.toNode = v.toNode;
    // The third node travels in the record's `link` field; DefinedObservation reads it back from
    // there.
    d.link = v.toNode2;
    d.unit = v.unit;
    d.systemId = v.systemId;
    d.systemName = LegacyText(v.systemName, ObservationDefinitionRecord::kSystemNameCapacity - 1);
    d.slot1 = LegacyText(v.slot1, kObsSlotMax);
    d.slot2 = LegacyText(v.slot2, kObsSlotMax);
    // Zero-filled first, so bytes that Put does not write have a defined value.
    std::array<std::uint8_t, ObservationDefinitionRecord::kSize> def{};
    subblockfields::Put(def, d);

    ObservationParametersRecord p;
    p.type = v.type;
    p.id = v.id;
    p.speed = v.speed;
    p.extra = v.extra;
    p.speedUnit = v.speedUnit;
    p.extraKind = v.extraKind;
    p.scale = v.scale;
    p.sd = GetDefaultObservationSdInUnits(v.type, v.unit, 0.0, units);
    std::array<std::uint8_t, ObservationParametersRecord::kSize> param{};
    subblockfields::Put(param, p);

    auto item = std::make_unique<CItemData>(typeObservation);
    item->AddBlock(kObsDefinitionBlock, def.data(), static_cast<std::int32_t>(def.size()));
    item->AddBlock(kObsParametersBlock, param.data(), static_cast<std::int32_t>(param.size()));
    if (v.channels) {
        // Channels count from 1, and each block repeats the observation's id. With the definition
        // and the parameters such an item ends up with 34 blocks.
        for (std::int32_t channel = 1; channel <= 32; ++channel) {
            std::array<std::uint8_t, Zel::Codecs::ObservationChannelRecord::kSize> c{};
            Zel::Codecs::ObservationChannelRecord r;
            r.id = v.id;
            r.channel = channel;
            subblockfields::Put(c, r);
            item->AddBlock(kObsChannelBlock, c.data(), static_cast<std::int32_t>(c.size()));
        }
    }
    return item;
}

// The nodes stay at -1, which CheckObservationList accepts for this type only.
ObservationValues GenericObservation(std::int32_t id, const std::string& name, const std::string& slot1,
                                     const std::string& slot2, double scale)
{
    ObservationValues v;
    v.type = kGenericObservation;
    v.id = id;
    v.name = name;
    v.unit = kOtherUnit;
    v.slot1 = slot1;
    v.slot2 = slot2;
    v.scale = scale;
    return v;
}

ObservationValues TideObservation(std::int32_t id, std::int32_t node, const std::string& nodeName, std::int32_t unit)
{
    ObservationValues v;
    v.type = kTideObservation;
    v.id = id;
    v.name = nodeName;
    v.atNode = node;
    // Only a negative unit falls back to the type's default; 0 is a unit code like others and is
    // kept.
    v.unit = unit >= 0 ? unit : GetObservationUnitKind(kTideObservation);
    return v;
}

// The id stored in `record` is ignored in favour of `id`. Speed, extra and scale are not part of
// the definition and keep their defaults of 0, 0 and 1.
ObservationValues DefinedObservation(const ObsRecordBytes& record, std::int32_t id, std::int32_t lengthUnit)
{
    ObservationValues v;
    const ObservationDefinitionRecord d = ObservationDefinitionRecord::Read(record);
    v.type = d.type;
    v.id = id;
    v.name = AnsiToUtf8(d.name);
    v.atNode = d.node;
    v.toNode = d.toNode;
    v.toNode2 = d.link;
    v.unit = d.unit;
    v.systemId = d.systemId;
    v.systemName = AnsiToUtf8(d.systemName);
    v.slot1 = AnsiToUtf8(d.slot1);
    v.slot2 = AnsiToUtf8(d.slot2);
    v.speedUnit = lengthUnit;
    v.extraKind = 2;
    return v;
}

ObservationValues PseudoRangeObservation(std::int32_t id)
{
    ObservationValues v;
    v.type = kPseudoRangeObservation;
    v.id = id;
    v.name = GetObservationTypeName(kPseudoRangeObservation);
    v.unit = GetObservationUnitKind(kPseudoRangeObservation);
    v.speed = 299792458.0;
    v.extra = 1.57542e9;
    v.extraKind = 1;
    v.channels = true;
    return v;
}

// Gives a copy, so changes to the bytes reach the item only through ReplaceDefinition.
ObsRecordBytes DefinitionOf(const CItemData& item)
{
    const std::uint8_t* d = item.GetBlock(kObsDefinitionBlock, 1);
    return d ? ObsRecordBytes(d, d + ObservationDefinitionRecord::kSize) : ObsRecordBytes();
}

std::vector<ObservationRow> ObservationRows(const std::vector<std::unique_ptr<CItemData>>& items)
{
    std::vector<ObservationRow> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        const ObsRecordBytes bytes = DefinitionOf(*items[i]);
        if (bytes.empty())
            continue;
        const ObservationDefinitionRecord d = ObservationDefinitionRecord::Read(bytes);
        ObservationRow row;
        // The index counts skipped items too: for a filled, a null and another filled item the
        // rows carry 0 and 2, not 0 and 1.
        row.index = static_cast<int>(i);
        row.type = d.type;
        row.id = d.id;
        row.name = AnsiToUtf8(d.name);
        row.atNode = d.node;
        row.unit = d.unit;
        row.slot1 = AnsiToUtf8(d.slot1);
        row.slot2 = AnsiToUtf8(d.slot2);
        const auto p = Parameters(*items[i]);
        if (!p.empty())
            row.scale = ObservationParametersRecord::Read(p).scale;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Overwrites the whole definition, id and texts included. A record that is too short, or an item
// without a definition, leaves both records untouched; surplus bytes are ignored.
void ReplaceDefinition(CItemData& item, const ObsRecordBytes& record)
{
    auto d = Definition(item);
    if (d.empty() || record.size() < ObservationDefinitionRecord::kSize)
        return;
    std::copy_n(record.begin(), ObservationDefinitionRecord::kSize, d.begin());
    // Only the type is carried over; the parameter record keeps its own id, SD and scale.
    Edit<ObservationParametersRecord>(Parameters(item), [&](auto& p) { p.type = ObsType(record); });
}

void SetObservationName(CItemData& item, const std::string& name)
{
    Edit<ObservationDefinitionRecord>(
        Definition(item), [&](auto& d) { d.name = LegacyText(name, ObservationDefinitionRecord::kNameSize); });
}

// Both slots are written at once, so a caller changing one must pass the other's present text.
void SetObservationSlots(CItemData& item, const std::string& slot1, const std::string& slot2)
{
    Edit<ObservationDefinitionRecord>(Definition(item), [&](auto& d) {
        d.slot1 = LegacyText(slot1, kObsSlotMax);
        d.slot2 = LegacyText(slot2, kObsSlotMax);
    });
}

void SetObservationAtNode(CItemData& item, std::int32_t node)
{
    Edit<ObservationDefinitionRecord>(Definition(item), [&](auto& d) { d.node = node; });
}

void SetObservationScale(CItemData& item, double scale)
{
    Edit<ObservationParametersRecord>(Parameters(item), [&](auto& p) { p.scale = scale; });
}

float ObservationSd(const CItemData& item)
{
    const auto p = Parameters(item);
    return p.empty() ? 0.0f : ObservationParametersRecord::Read(p).sd;
}

void SetObservationSd(CItemData& item, float sd)
{
    Edit<ObservationParametersRecord>(Parameters(item), [&](auto& p) { p.sd = sd; });
}

// The pointer stays in its vector, so row indexes remain valid until DropEmptiedItems runs.
void EmptyItem(CItemData& item) { FreeItemRecord(item.Record()); }

void DropEmptiedItems(std::vector<std::unique_ptr<CItemData>>& items)
{
    std::erase_if(items,
                  [](const std::unique_ptr<CItemData>& item) { return !item || item->Record().type == typeUndefined; });
}

// The first finding ends the check, and the answer of `ask` becomes the result, so a true answer
// lets the list pass without looking at later rows.
bool CheckObservationList(const std::vector<ObservationRow>& rows, std::int32_t slotCount,
                          const std::function<bool(int)>& ask)
{
    if (rows.empty())
        return ask(1);
    std::vector<std::string> keys;
    for (const ObservationRow& row : rows) {
        if (row.type != kGenericObservation && row.atNode == -1)
            return ask(6);
        // Without slots no keys are collected, and the duplicate test below finds nothing.
        if (slotCount < 1)
            continue;
        if (row.slot1.empty())
            return ask(2);
        if (slotCount >= 2 && row.slot2.empty())
            return ask(2);
        keys.push_back(row.slot1 + row.slot2);
    }
    // Sorting makes equal keys neighbours, which is all adjacent_find can detect; the keys are
    // copies, so the rows keep their order.
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
        return ask(4);
    return true;
}

}  // namespace Zel::SystemEditors

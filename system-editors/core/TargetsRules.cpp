#include "system-editors/core/TargetsRules.h"

#include <array>
#include <set>
#include <span>
#include <utility>

#include "controls/core/SheetFields.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordText.h"
#include "system-editors/core/ObsGyroPageRules.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::ReferenceStationRecord;
using Zel::Codecs::TransducerNodeRecord;
using Zel::Codecs::UsblTargetOldRecord;
using Zel::Codecs::UsblTargetRecord;

constexpr std::int32_t kTarget = UsblTargetRecord::kId, kTargetOld = UsblTargetOldRecord::kId,
                       kStation = ReferenceStationRecord::kId, kMtxNode = TransducerNodeRecord::kId;
constexpr std::size_t kTargetSize = UsblTargetRecord::kSize, kMtxNodeSize = TransducerNodeRecord::kSize;
constexpr std::size_t kTargetSlotChars = UsblTargetRecord::kSlotCapacity - 1;

template <typename Record>
Record ReadBlock(const std::uint8_t* b)
{
    return Record::Read(std::span<const std::uint8_t>(b, Record::kSize));
}

template <typename Record, typename Change>
void ChangeBlock(std::uint8_t* b, Change change)
{
    const std::span<std::uint8_t> bytes(b, Record::kSize);
    subblockfields::Rewrite<Record>(bytes, [&](Record& r) { change(r); });
}

}  // namespace

TargetListKind TargetListKindFor(std::int32_t systemType)
{
    switch (systemType) {
    case 2: return {typeUSBLTarget, "USBL Targets"};
    case 13: return {typeDCS, "Reference Stations"};
    case 26: return {typeMTXNode, "Transducer Nodes"};
    default: return {};
    }
}

std::vector<TargetEntry> CollectTargets(const std::vector<std::unique_ptr<CItemData>>& items, std::int32_t itemType)
{
    std::vector<TargetEntry> entries;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CItemData* item = items[i].get();
        if (!item)
            continue;
        TargetEntry e;
        e.index = static_cast<int>(i);
        if (itemType == typeUSBLTarget) {
            if (const std::uint8_t* b = item->GetBlock(kTarget, 1)) {
                const auto r = ReadBlock<UsblTargetRecord>(b);
                e.nodeId = r.node;
                e.slot1 = AnsiToUtf8(r.slot1);
                e.slot2 = AnsiToUtf8(r.slot2);
            } else if (const std::uint8_t* old = item->GetBlock(kTargetOld, 1)) {
                const auto r = ReadBlock<UsblTargetOldRecord>(old);
                e.nodeId = r.node;
                e.slot1 = AnsiToUtf8(r.slot1);
                e.slot2 = AnsiToUtf8(r.slot2);
                e.olderForm = true;
            } else {
                continue;
            }
        } else if (itemType == typeMTXNode) {
            const std::uint8_t* b = item->GetBlock(kMtxNode, 1);
            if (!b)
                continue;
            const auto r = ReadBlock<TransducerNodeRecord>(b);
            e.nodeId = r.node;
            e.slot1 = AnsiToUtf8(r.slot);
        } else if (itemType == typeDCS) {
            const std::uint8_t* b = item->GetBlock(kStation, 1);
            if (!b)
                continue;
            const auto r = ReadBlock<ReferenceStationRecord>(b);
            e.slot1 = AnsiToUtf8(r.slot1);
            e.slot2 = AnsiToUtf8(r.slot2);
        } else {
            continue;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::unique_ptr<CItemData> NewUsblTarget(std::int32_t objectId, std::int32_t number, std::int32_t nodeId)
{
    std::array<std::uint8_t, kTargetSize> b{};
    UsblTargetRecord r;
    r.created = 1;
    r.objectId = objectId;
    r.number = number;
    r.node = nodeId;
    subblockfields::Put(b, r);
    auto item = std::make_unique<CItemData>(typeUSBLTarget);
    item->AddBlock(kTarget, b.data(), static_cast<std::int32_t>(b.size()));
    return item;
}

std::unique_ptr<CItemData> NewTransducerNode(std::int32_t mtxSystemId, std::int32_t nodeId)
{
    std::array<std::uint8_t, kMtxNodeSize> b{};
    TransducerNodeRecord r;
    r.systemId = mtxSystemId;
    r.node = nodeId;
    subblockfields::Put(b, r);
    auto item = std::make_unique<CItemData>(typeMTXNode);
    item->AddBlock(kMtxNode, b.data(), static_cast<std::int32_t>(b.size()));
    return item;
}

void SetTargetSlots(CItemData& entry, std::int32_t itemType, std::int32_t slotCount, const std::string& slot1,
                    const std::string& slot2)
{
    const auto setSlots = [&](auto& r) {
        r.slot1 = LegacyText(slot1, kTargetSlotChars);
        if (slotCount >= 2)
            r.slot2 = LegacyText(slot2, kTargetSlotChars);
    };
    if (itemType == typeUSBLTarget) {
        if (std::uint8_t* b = entry.GetBlock(kTarget, 1))
            ChangeBlock<UsblTargetRecord>(b, setSlots);
        else if (std::uint8_t* old = entry.GetBlock(kTargetOld, 1))
            ChangeBlock<UsblTargetOldRecord>(old, setSlots);
    } else if (itemType == typeMTXNode) {
        if (std::uint8_t* b = entry.GetBlock(kMtxNode, 1))
            ChangeBlock<TransducerNodeRecord>(
                b, [&](TransducerNodeRecord& r) { r.slot = LegacyText(slot1, kTargetSlotChars); });
    } else if (itemType == typeDCS) {
        if (std::uint8_t* b = entry.GetBlock(kStation, 1))
            ChangeBlock<ReferenceStationRecord>(b, setSlots);
    }
}

bool CheckTargetList(const std::vector<TargetEntry>& entries, std::int32_t itemType, std::int32_t slotCount,
                     const std::function<bool(const std::string&)>& ask,
                     const std::function<void(const std::string&)>& warn)
{
    if (entries.empty()) {
        if (itemType == typeUSBLTarget)
            return ask("A valid node is required.\nAre you sure you want to continue?");
        if (itemType == typeDCS)
            return ask("A valid observation is required.\nAre you sure you want to continue?");
        warn("Please select a valid transducer.");
        return false;
    }
    // USBL targets are checked in two runs, the current form first.
    for (const bool older : {false, true}) {
        if (older && itemType != typeUSBLTarget)
            break;
        std::set<std::pair<std::string, std::string>> keys;
        bool repeated = false, missingAsked = false;
        for (const TargetEntry& e : entries) {
            if (e.olderForm != older)
                continue;
            const bool missing = (slotCount >= 1 && e.slot1.empty()) || (slotCount >= 2 && e.slot2.empty());
            if (missing) {
                if (!missingAsked) {
                    missingAsked = true;
                    if (!ask(kNoSlotQuestion))
                        return false;
                }
                continue;
            }
            if (slotCount >= 1 && !keys.insert({e.slot1, slotCount >= 2 ? e.slot2 : std::string()}).second)
                repeated = true;
        }
        if (repeated && !ask(kSameSlotQuestion))
            return false;
    }
    return true;
}

}  // namespace Zel::SystemEditors

#include "system-editors/core/SbpRules.h"

#include <algorithm>
#include <span>

#include "database/codecs/SubBottomRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordText.h"
#include "system-editors/core/SensorPageRules.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::ProfilerChannelRecord;
using Zel::Codecs::ProfilerRecord;

std::uint8_t* ChannelBlock(const CItemData& item) { return item.GetBlock(kSbpChannelBlock, 1); }

std::span<std::uint8_t> Channel(std::uint8_t* b) { return {b, kSbpChannelSize}; }
std::span<const std::uint8_t> Channel(const std::uint8_t* b) { return {b, kSbpChannelSize}; }

// The slot text's characters.
constexpr std::size_t kSlotChars = ProfilerChannelRecord::kSlotCapacity - 1;

}  // namespace

int SbpChannelCount(const SheetItems& items)
{
    int n = 0;
    while (static_cast<std::size_t>(n) < items.size() && ChannelBlock(*items[static_cast<std::size_t>(n)]))
        ++n;
    return n;
}

std::int32_t SbpChannelNode(const CItemData& channel)
{
    const std::uint8_t* b = ChannelBlock(channel);
    return b ? ProfilerChannelRecord::Read(Channel(b)).nodeId : -1;
}

std::string SbpChannelSlot(const CItemData& channel)
{
    const std::uint8_t* b = ChannelBlock(channel);
    return b ? AnsiToUtf8(ProfilerChannelRecord::Read(Channel(b)).slot) : std::string();
}

void SetSbpChannelSlot(CItemData& channel, const std::string& utf8)
{
    if (std::uint8_t* b = ChannelBlock(channel)) {
        auto r = ProfilerChannelRecord::Read(Channel(b));
        r.slot = LegacyText(utf8, kSlotChars);
        subblockfields::Put(Channel(b), r);
    }
}

void AddSbpChannel(SheetItems& items, std::span<std::uint8_t> p, std::int32_t nodeId,
                   const std::vector<std::string>& slotValues)
{
    auto main = ProfilerRecord::Read(p);
    const std::int32_t index = main.channels;
    ProfilerChannelRecord channel;
    channel.nodeId = nodeId;
    channel.systemId = main.systemId;
    channel.index = index;
    if (index >= 0 && static_cast<std::size_t>(index) < slotValues.size())
        channel.slot = LegacyText(slotValues[static_cast<std::size_t>(index)], kSlotChars);
    std::vector<std::uint8_t> block = subblockfields::NewRecord(channel, kSbpChannelSize);
    main.channels = index + 1;
    subblockfields::Put(p, main);
    auto item = std::make_unique<CItemData>(typeSBPChannel);
    item->AddBlock(kSbpChannelBlock, block.data(), static_cast<std::int32_t>(block.size()));
    // Channels come first in the items array.
    items.insert(items.begin() + SbpChannelCount(items), std::move(item));
}

void RemoveSbpChannel(SheetItems& items, std::span<std::uint8_t> p, int index)
{
    if (index < 0 || index >= SbpChannelCount(items))
        return;
    items.erase(items.begin() + index);
    subblockfields::Rewrite<ProfilerRecord>(
        p, [&](ProfilerRecord& main) { main.channels = std::max(0, main.channels - 1); });
    for (int i = 0, n = SbpChannelCount(items); i < n; ++i) {
        const auto b = Channel(ChannelBlock(*items[static_cast<std::size_t>(i)]));
        subblockfields::Rewrite<ProfilerChannelRecord>(b, [&](ProfilerChannelRecord& r) { r.index = i; });
    }
}

void StoreSbpRecord(CItemData& item, std::span<const std::uint8_t> profiler)
{
    const auto p = ProfilerRecord::Read(profiler);
    sSysEntry& record = item.Record().sys;
    const std::string cut = NameWithoutChannelLabel(record.RawName());
    if (record.RawName().find('[') != std::string::npos && cut.size() < sSysEntry::kShortNameCapacity)
        record.SetShortRawName(cut);
    record.SetSystemType(44);
    record.SetSystemId(p.systemId);
    record.SetSystemKey(0, p.objectId);
    record.SetSystemKey(1, 0);
    record.SetSystemKey(2, 0);
    item.Record().type = typeObjectSystem;
}

}  // namespace Zel::SystemEditors

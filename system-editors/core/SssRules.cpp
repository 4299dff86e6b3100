#include "system-editors/core/SssRules.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "database/codecs/SideScanRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "system-editors/core/SensorPageRules.h"

namespace Zel::SystemEditors {

namespace {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;
using Zel::Codecs::SideScanChannelRecord;
using Zel::Codecs::SideScanRecord;

// The item's channel record; empty without one or for one shorter than the record.
std::span<std::uint8_t> ChannelRecord(const CItemData& item)
{
    const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), kSssChannelBlock, 1);
    return entry && entry->length >= static_cast<std::int32_t>(kSssChannelSize) ? entry->Bytes()
                                                                                : std::span<std::uint8_t>();
}

}  // namespace

std::vector<std::uint8_t> NewSssBlock(std::int32_t systemId, std::int32_t sidescanType, double metresPerUnit)
{
    SideScanRecord r;
    r.systemId = systemId;
    r.velocity = StartVelocity(metresPerUnit);
    r.manufacturer = sidescanType == 1 ? 2 : 1;
    r.model = sidescanType == 1 ? 5 : 2;
    r.sidescanType = sidescanType;
    std::vector<std::uint8_t> b = subblockfields::NewRecord(r, kSssSize);
    return b;
}

SssGeneral ReadSssGeneral(std::span<const std::uint8_t> block)
{
    const auto r = SideScanRecord::Read(block);
    SssGeneral v;
    v.objectId = r.objectId;
    v.svSource = r.velocitySource;
    v.velocity = r.velocity;
    v.manufacturer = r.manufacturer;
    v.model = r.model;
    v.sidescanType = r.sidescanType;
    v.multibeam = r.multibeam;
    return v;
}

void WriteSssGeneral(std::span<std::uint8_t> b, const SssGeneral& v)
{
    subblockfields::Rewrite<SideScanRecord>(b, [&](SideScanRecord& r) {
        r.velocitySource = v.svSource;
        r.velocity = v.velocity;
        r.sidescanType = v.sidescanType;
        r.objectId = v.objectId;
        r.multibeam = v.multibeam;
        r.manufacturer = v.manufacturer;
        r.model = v.model;
        r.channels = 0;
    });
}

SssChannel ReadSssChannel(std::span<const std::uint8_t> record)
{
    const auto r = SideScanChannelRecord::Read(record);
    SssChannel c;
    c.node = r.node;
    c.systemId = r.systemId;
    c.index = r.index;
    c.slot = r.slot;
    c.heading = r.heading;
    c.roll = r.roll;
    c.pitch = r.pitch;
    c.orientation = r.orientation;
    c.beams = r.beams;
    c.frequency = r.frequency;
    c.horizontalBeam = r.horizontalBeam;
    c.verticalBeam = r.verticalBeam;
    c.tilt = r.tilt;
    return c;
}

void WriteSssChannel(std::span<std::uint8_t> b, const SssChannel& c)
{
    subblockfields::Rewrite<SideScanChannelRecord>(b, [&](SideScanChannelRecord& r) {
        r.node = c.node;
        r.systemId = c.systemId;
        r.index = c.index;
        r.slot = c.slot;
        r.heading = c.heading;
        r.roll = c.roll;
        r.pitch = c.pitch;
        r.orientation = c.orientation;
        r.beams = c.beams;
        r.frequency = c.frequency;
        r.horizontalBeam = c.horizontalBeam;
        r.verticalBeam = c.verticalBeam;
        r.tilt = c.tilt;
    });
}

std::optional<std::size_t> SssChannelLimit(std::int32_t type)
{
    if (type == 1)
        return 6;
    if (type == 0)
        return 2;
    return std::nullopt;
}

bool CanAddSssChannel(std::int32_t type, std::size_t count)
{
    // A dual-frequency sonar loads whatever is stored, and takes a channel per side and
    // frequency when its driver brings none: without them it could never be finished.
    if (type == kSssDualFrequency)
        return count < kSssDualFrequencyChannels;
    const std::optional<std::size_t> limit = SssChannelLimit(type);
    return limit && count < *limit;
}

std::vector<SssChannel> LoadSssChannels(const std::vector<std::unique_ptr<CItemData>>& items, std::int32_t type,
                                        std::size_t* stored)
{
    std::vector<SssChannel> channels;
    std::size_t found = 0;
    const std::optional<std::size_t> limit = SssChannelLimit(type);
    for (const auto& item : items) {
        const std::span<const std::uint8_t> record = item ? ChannelRecord(*item) : std::span<std::uint8_t>();
        if (record.empty())
            continue;
        ++found;
        if (limit && channels.size() >= *limit)
            continue;
        SssChannel c = ReadSssChannel(record);
        if (!SssUsesSlots(type)) {
            c.beams = 1;
            c.slot = 0;
        }
        channels.push_back(c);
    }
    if (stored)
        *stored = found;
    return channels;
}

std::int32_t SssSlotValue(const std::string& text)
{
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && value >= 0)
        return value;
    return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}

void StoreSssChannels(CItemData& system, std::vector<std::unique_ptr<CItemData>>& items,
                      std::vector<SssChannel>& channels)
{
    std::int32_t beams = 0;
    for (const SssChannel& c : channels)
        beams = std::max(beams, c.beams);
    if (const sP2Block* entry = GetItemRecordBlockEntry(system.Record(), kSssBlock, 1);
        entry && entry->length >= static_cast<std::int32_t>(kSssSize)) {
        const Bytes b = entry->Bytes();
        subblockfields::Rewrite<SideScanRecord>(b, [&](SideScanRecord& r) {
            r.channels = static_cast<std::int32_t>(channels.size());
            r.maxBeams = beams;
        });
    }
    // Only channel items belong to a side-scan system; anything else is dropped with the cut.
    std::erase_if(items, [](const std::unique_ptr<CItemData>& item) { return !item || ChannelRecord(*item).empty(); });
    if (items.size() > channels.size())
        items.resize(channels.size());
    for (std::size_t k = 0; k < channels.size(); ++k) {
        channels[k].index = static_cast<std::int32_t>(k);
        if (k < items.size()) {
            WriteSssChannel(ChannelRecord(*items[k]), channels[k]);
        } else {
            std::array<std::uint8_t, kSssChannelSize> record{};
            WriteSssChannel(record, channels[k]);
            auto item = std::make_unique<CItemData>(typeSSSChannel);
            item->AddBlock(kSssChannelBlock, record.data(), static_cast<std::int32_t>(record.size()));
            items.push_back(std::move(item));
        }
    }
}

}  // namespace Zel::SystemEditors

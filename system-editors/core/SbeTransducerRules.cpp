#include "system-editors/core/SbeTransducerRules.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <span>

#include "database/codecs/SingleBeamRecords.h"
#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"
#include "system-editors/core/RecordText.h"
#include "system-editors/core/SensorPageRules.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::RawCalibrationRecord;
using Zel::Codecs::TransducerRecord;

std::span<std::uint8_t> Block(std::uint8_t* b) { return {b, kTransducerSize}; }

TransducerRecord Transducer(const std::uint8_t* b)
{
    return TransducerRecord::Read(std::span<const std::uint8_t>(b, kTransducerSize));
}

RawCalibrationRecord Calibration(const std::uint8_t* b)
{
    return RawCalibrationRecord::Read(std::span<const std::uint8_t>(b, kRawCalibrationSize));
}

std::string LowerCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::int32_t NextSbeChannel(const CItemData& item, const CItemDataArray& items, std::int32_t objectId)
{
    std::set<std::int32_t> used;
    for (int i = 1, n = item.CountBlocks(kTransducerBlock); i <= n; ++i)
        used.insert(Transducer(item.GetBlock(kTransducerBlock, i)).channel);
    std::int32_t n = 1;
    while (used.count(n) || items.FindBlockByKeys(kTransducerBlock, objectId, n, -1))
        ++n;
    return n;
}

int AddSbeTransducer(CItemData& item, std::int32_t objectId, std::int32_t channel, std::int32_t nodeId,
                     std::int32_t systemId)
{
    TransducerRecord r;
    r.created = 1;
    r.objectId = objectId;
    r.channel = channel;
    r.nodeId = nodeId;
    std::vector<std::uint8_t> block = subblockfields::NewRecord(r, kTransducerSize);
    sSysEntry entry = item.Record().sys;
    WriteTransducerName(block, entry.Name());
    item.AddBlock(kTransducerBlock, block.data(), static_cast<std::int32_t>(block.size()));
    entry.SetSystemId(systemId);
    entry.SetSystemKey(0, objectId);
    entry.SetSystemKey(1, channel);
    item.AddSysEntry(entry);
    return item.CountBlocks(kTransducerBlock);
}

sSysEntry* FindSbeChannelEntry(CItemData& item, std::int32_t objectId, std::int32_t channel)
{
    if (!item.Record().sysEntries)
        return nullptr;
    for (sSysEntry& e : *item.Record().sysEntries)
        if (e.SystemKey(0) == objectId && e.SystemKey(1) == channel)
            return &e;
    return nullptr;
}

int FindSbeCalibration(const CItemData& item, std::int32_t objectId, std::int32_t channel)
{
    for (int i = 1, n = item.CountBlocks(kRawCalibrationBlock); i <= n; ++i) {
        const auto c = Calibration(item.GetBlock(kRawCalibrationBlock, i));
        if (c.objectId == objectId && c.channel == channel)
            return i;
    }
    return 0;
}

SbeTransducerValues LoadSbeTransducer(CItemData& item, int ordinal, float defaultBeam, bool rawSupported)
{
    SbeTransducerValues v;
    v.beamWidth = defaultBeam;
    std::uint8_t* block = item.GetBlock(kTransducerBlock, ordinal);
    if (!block)
        return v;
    const auto t = Transducer(block);
    if (t.beamWidth > 0.0f)
        v.beamWidth = t.beamWidth;
    v.roll = t.roll;
    v.pitch = t.pitch;
    const std::int32_t objectId = t.objectId, channel = t.channel;
    if (const int cal = FindSbeCalibration(item, objectId, channel)) {
        v.rawSamples = rawSupported;
        v.calFactor = Calibration(item.GetBlock(kRawCalibrationBlock, cal)).factor;
    }
    v.slot = v.label = AnsiToUtf8(t.slot);
    if (const sSysEntry* entry = FindSbeChannelEntry(item, objectId, channel)) {
        const std::string name = entry->Name();
        const std::size_t open = name.find('[');
        const std::size_t close = open == std::string::npos ? open : name.find(']', open + 1);
        std::string label;
        if (close != std::string::npos)
            label = name.substr(open + 1, close - open - 1);
        v.label = label.size() > 10 ? std::string() : label;
    }
    return v;
}

void StoreSbeTransducer(CItemData& item, int ordinal, SbeTransducerValues v)
{
    std::uint8_t* block = item.GetBlock(kTransducerBlock, ordinal);
    if (!block)
        return;
    const auto t = Transducer(block);
    const std::int32_t objectId = t.objectId, channel = t.channel;
    const int cal = FindSbeCalibration(item, objectId, channel);
    if (v.rawSamples) {
        if (cal) {
            const std::span<std::uint8_t> c(item.GetBlock(kRawCalibrationBlock, cal), kRawCalibrationSize);
            subblockfields::Rewrite<RawCalibrationRecord>(c, [&](RawCalibrationRecord& r) { r.factor = v.calFactor; });
        } else {
            RawCalibrationRecord r;
            r.objectId = objectId;
            r.channel = channel;
            r.factor = v.calFactor;
            std::vector<std::uint8_t> fresh = subblockfields::NewRecord(r, kRawCalibrationSize);
            item.AddBlock(kRawCalibrationBlock, fresh.data(), static_cast<std::int32_t>(fresh.size()));
            block = item.GetBlock(kTransducerBlock, ordinal);
        }
    } else if (cal) {
        item.DeleteBlock(kRawCalibrationBlock, cal);
        block = item.GetBlock(kTransducerBlock, ordinal);
    }
    const auto b = Block(block);
    subblockfields::Rewrite<TransducerRecord>(b, [&](TransducerRecord& r) {
        r.slot = LegacyText(v.slot, kTransducerSlotChars);
        r.roll = v.roll;
        r.pitch = v.pitch;
        r.beamWidth = v.beamWidth;
    });
    if (v.label.empty())
        v.label = v.slot;
    std::string name = item.Record().sys.Name();
    if (!v.label.empty())
        name += " [" + Zel::Controls::CutToFieldBytes(v.label, 10) + "]";
    WriteTransducerName(b, name);
    if (sSysEntry* entry = FindSbeChannelEntry(item, objectId, channel))
        entry->SetRawName(LegacyText(name, 75));
}

void RemoveSbeTransducer(CItemData& item, int ordinal)
{
    const std::uint8_t* block = item.GetBlock(kTransducerBlock, ordinal);
    if (!block)
        return;
    const auto t = Transducer(block);
    const std::int32_t objectId = t.objectId, channel = t.channel;
    const sSysEntry* entry = FindSbeChannelEntry(item, objectId, channel);
    const std::int32_t systemId = entry ? entry->SystemId() : 0;
    const bool hadEntry = entry != nullptr;
    item.DeleteBlock(kTransducerBlock, ordinal);
    if (hadEntry)
        item.DeleteSysEntryById(systemId);
    if (const int cal = FindSbeCalibration(item, objectId, channel))
        item.DeleteBlock(kRawCalibrationBlock, cal);
}

SlotCheck CheckSbeSlots(const std::vector<std::string>& texts, std::int32_t slotCount)
{
    if (texts.empty())
        return SlotCheck::NoChannel;
    if (slotCount <= 0)
        return SlotCheck::Ok;
    std::set<std::string> seen;
    for (const std::string& s : texts)
        if (s.empty())
            return SlotCheck::EmptySlot;
    for (const std::string& s : texts)
        if (!seen.insert(LowerCase(s)).second)
            return SlotCheck::Duplicate;
    return SlotCheck::Ok;
}

std::vector<SbeCalibrationChannel> SbeCalibrationChannels(const CItemData& item)
{
    std::vector<SbeCalibrationChannel> out;
    for (int i = 1, n = item.CountBlocks(kTransducerBlock); i <= n; ++i) {
        const auto t = Transducer(item.GetBlock(kTransducerBlock, i));
        const int cal = FindSbeCalibration(item, t.objectId, t.channel);
        if (!cal)
            continue;
        SbeCalibrationChannel c;
        c.name = AnsiToUtf8(t.name);
        c.calibrationOrdinal = cal;
        c.factor = Calibration(item.GetBlock(kRawCalibrationBlock, cal)).factor;
        out.push_back(c);
    }
    return out;
}

void StoreSbeCalibration(CItemData& item, const std::vector<SbeCalibrationChannel>& channels)
{
    for (const SbeCalibrationChannel& c : channels)
        if (std::uint8_t* cal = item.GetBlock(kRawCalibrationBlock, c.calibrationOrdinal)) {
            const std::span<std::uint8_t> b(cal, kRawCalibrationSize);
            subblockfields::Rewrite<RawCalibrationRecord>(b, [&](RawCalibrationRecord& r) { r.factor = c.factor; });
        }
}

}  // namespace Zel::SystemEditors

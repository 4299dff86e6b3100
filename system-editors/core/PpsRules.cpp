#include "system-editors/core/PpsRules.h"

#include <algorithm>
#include <array>
#include <span>

#include "controls/core/SheetProtocol.h"
#include "database/codecs/PpsRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::PpsAdapterLinkRecord;
using Zel::Codecs::PpsOptionsRecord;
using Zel::Codecs::TimeSyncRecord;
constexpr std::size_t kAdapterSize = PpsAdapterLinkRecord::kSize;
constexpr std::size_t kTimeSyncSize = TimeSyncRecord::kSize;
constexpr std::size_t kOptionsSize = PpsOptionsRecord::kSize;
constexpr std::size_t kLargestSize = std::max({kAdapterSize, kTimeSyncSize, kOptionsSize});

std::span<std::uint8_t> TakeBlock(CItemData& item, std::int32_t type, std::size_t size)
{
    if (!item.GetBlock(type, 1)) {
        const std::array<std::uint8_t, kLargestSize> zeros{};
        item.AddBlock(type, zeros.data(), static_cast<std::int32_t>(size));
    }
    return {item.GetBlock(type, 1), size};
}

}  // namespace

ComboList PpsMatchingList()
{
    return {
        {"Automatic Matching", 3}, {"Time tag arrives after the pulse", 2}, {"Time tag arrives before the pulse", 1}};
}

const char* PpsMatchingExplanation(std::int32_t method)
{
    switch (method) {
    case 3:
        return "The appropriate time tag is automatically matched with the PPS pulse based on time tag and arrival "
               "time. Use this when the timetag  in the message represents the moment that it was sent (default). "
               "Will work for most modern receivers. ";
    case 2:
        return "Use first time tag that arrives after the pulse as the valid time of the pulse. Can be used as an "
               "alternative to automatic when timetags are delayed in the transmission or report the pulse time "
               "instead of the message sending time.";
    case 1:
        return "Use last time tag that arrived before the pulse as the valid time of the pulse. Warning: this is "
               "used in very rare cases e.g. for Trimble 4000 UTC Messages.";
    default: return "Not Used";
    }
}

PpsValues ReadPps(const CItemData& item, std::int32_t driverMethod, bool clockSyncAllowed)
{
    PpsValues v;
    v.adapter = item.GetBlock(kPpsAdapterBlock, 1) != nullptr;
    const auto& entries = item.Record().sysEntries;
    if (v.adapter && entries && entries->size() >= 2)
        v.port = (*entries)[1].Port();
    const std::uint8_t* options = item.GetBlock(kPpsOptionsBlock, 1);
    const auto o =
        options ? PpsOptionsRecord::Read(std::span<const std::uint8_t>(options, kOptionsSize)) : PpsOptionsRecord{};
    v.method = options ? o.method : driverMethod;
    v.disableClockSync = options && o.clockSyncDisabled != 0;
    if (!clockSyncAllowed)
        v.disableClockSync = true;
    return v;
}

sSysEntry PpsAdapterRecord(std::int32_t systemId)
{
    sSysEntry r;
    r.SetBaudRate(1200);
    r.SetDataBits(8);
    r.SetSystemType(43);
    r.SetDriverId(kPpsAdapterDriver);
    r.SetSystemId(systemId);
    r.SetName("PPS Pulse System");
    return r;
}

void WritePps(CItemData& item, const PpsValues& v, Zel::Controls::IdCounters& counters)
{
    const std::int32_t systemId = item.Record().sys.SystemId();
    if (v.adapter) {
        if (!item.GetBlock(kPpsAdapterBlock, 1)) {
            const std::int32_t adapterId = counters.Take(Zel::Controls::IdCounters::Systems);
            item.DeleteSysEntries();
            item.AddSysEntry(item.Record().sys);
            item.AddSysEntry(PpsAdapterRecord(adapterId));
            const auto b = TakeBlock(item, kPpsAdapterBlock, kAdapterSize);
            subblockfields::Rewrite<PpsAdapterLinkRecord>(b, [&](PpsAdapterLinkRecord& link) {
                link.adapterId = adapterId;
                link.systemId = systemId;
            });
        }
        if (auto& entries = item.Record().sysEntries) {
            if (!entries->empty())
                (*entries)[0] = item.Record().sys;
            if (entries->size() >= 2)
                (*entries)[1].SetPort(v.port);
        }
    } else {
        item.DeleteBlock(kPpsAdapterBlock, 1);
        item.DeleteSysEntries();
    }
    const std::uint8_t* adapter = item.GetBlock(kPpsAdapterBlock, 1);
    const std::int32_t adapterId =
        adapter ? PpsAdapterLinkRecord::Read(std::span<const std::uint8_t>(adapter, kAdapterSize)).adapterId : 0;
    const auto syncBytes = TakeBlock(item, kTimeSyncBlock, kTimeSyncSize);
    subblockfields::Rewrite<TimeSyncRecord>(syncBytes, [&](TimeSyncRecord& sync) {
        sync.word0 = 0;
        sync.systemId = systemId;
        sync.adapterId = adapterId;
    });
    const auto optionBytes = TakeBlock(item, kPpsOptionsBlock, kOptionsSize);
    subblockfields::Rewrite<PpsOptionsRecord>(optionBytes, [&](PpsOptionsRecord& options) {
        options.word0 = 0;
        options.systemId = systemId;
        options.adapterId = adapterId;
        options.method = adapter ? v.method : 0;
        options.clockSyncDisabled = v.disableClockSync ? 1 : 0;
    });
}

}  // namespace Zel::SystemEditors

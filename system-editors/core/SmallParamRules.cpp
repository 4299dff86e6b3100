#include "system-editors/core/SmallParamRules.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "database/codecs/SystemBlockRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"

namespace Zel::SystemEditors {

namespace {

std::string LowerText(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::span<std::uint8_t> ParamBlock(const CItemData& item, std::int32_t type, std::size_t size)
{
    std::uint8_t* b = item.GetBlock(type, 1);
    return b ? std::span<std::uint8_t>(b, size) : std::span<std::uint8_t>();
}

}  // namespace

std::vector<int> PseudoRangeSlotQuestions(std::int32_t slotCount, bool slot1Enabled, bool slot2Enabled,
                                          const std::string& slot1, const std::string& slot2)
{
    if (slotCount == 1 && slot1Enabled && slot1.empty())
        return {2};
    if (slotCount == 2 && slot1Enabled && slot2Enabled) {
        if (slot1.empty() || slot2.empty())
            return {2};
        if (LowerText(slot1) == LowerText(slot2))
            return {4};
    }
    return {};
}

void EnsureArpaRecord(CItemData& system)
{
    if (!system.GetBlock(kArpaBlock, 1)) {
        // No location chosen yet.
        std::array<std::uint8_t, kArpaSize> record{};
        Zel::Codecs::ArpaRecord r;
        r.objectId = r.nodeId = -1;
        subblockfields::Put(record, r);
        system.AddBlock(kArpaBlock, record.data(), static_cast<std::int32_t>(record.size()));
    }
}

ArpaValues ReadArpa(const CItemData& system)
{
    ArpaValues v;
    const auto b = ParamBlock(system, kArpaBlock, kArpaSize);
    if (b.empty())
        return v;
    const auto r = Zel::Codecs::ArpaRecord::Read(b);
    v.objectId = r.objectId;
    v.nodeId = r.nodeId;
    v.orientation = r.orientation;
    return v;
}

void WriteArpa(CItemData& system, std::int32_t systemId, const ArpaValues& v)
{
    EnsureArpaRecord(system);
    const auto b = ParamBlock(system, kArpaBlock, kArpaSize);
    subblockfields::Rewrite<Zel::Codecs::ArpaRecord>(b, [&](Zel::Codecs::ArpaRecord& r) {
        r.systemId = systemId;
        r.objectId = v.objectId;
        r.nodeId = v.nodeId;
        r.orientation = v.orientation;
    });
}

bool EnsureClosureRecord(CItemData& system)
{
    if (system.GetBlock(kClosureBlock, 1))
        return false;
    system.DeleteBlocksExceptType(recDriverSetting);
    std::array<std::uint8_t, kClosureSize> zero{};
    system.AddBlock(kClosureBlock, zero.data(), static_cast<std::int32_t>(zero.size()));
    return true;
}

ClosurePorts ReadClosurePorts(const CItemData& system)
{
    ClosurePorts ports{};
    const auto b = ParamBlock(system, kClosureBlock, kClosureSize);
    if (!b.empty()) {
        const auto r = Zel::Codecs::ClosureRecord::Read(b);
        for (std::size_t i = 0; i < ports.size(); ++i)
            ports[i] = r.ports[i] != 0;
    }
    return ports;
}

void WriteClosurePorts(CItemData& system, std::int32_t systemId, const ClosurePorts& ports)
{
    EnsureClosureRecord(system);
    const auto b = ParamBlock(system, kClosureBlock, kClosureSize);
    subblockfields::Rewrite<Zel::Codecs::ClosureRecord>(b, [&](Zel::Codecs::ClosureRecord& r) {
        r.systemId = systemId;
        for (std::size_t i = 0; i < ports.size(); ++i)
            r.ports[i] = ports[i] ? 1 : 0;
    });
}

bool ClosurePortEnabled(std::int32_t available, int port) { return available >= 8 || port <= available; }

}  // namespace Zel::SystemEditors

#pragma once
// The rules of the sub-bottom profiler page, without widgets: the profiler
// block (265) and its channels, child items (31) with one block 266 each.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "database/codecs/SubBottomRecords.h"

class CItemData;

namespace Zel::SystemEditors {

inline constexpr std::int32_t kProfilerBlock = Zel::Codecs::ProfilerRecord::kId;
inline constexpr std::size_t kProfilerSize = Zel::Codecs::ProfilerRecord::kSize;
inline constexpr std::int32_t kSbpChannelBlock = Zel::Codecs::ProfilerChannelRecord::kId;
inline constexpr std::size_t kSbpChannelSize = Zel::Codecs::ProfilerChannelRecord::kSize;

using SheetItems = std::vector<std::unique_ptr<CItemData>>;

// The channel items at the start of the items array (up to the first without a block 266).
int SbpChannelCount(const SheetItems& items);
std::int32_t SbpChannelNode(const CItemData& channel);
std::string SbpChannelSlot(const CItemData& channel);
void SetSbpChannelSlot(CItemData& channel, const std::string& utf8);
// Appends a channel on the node with the next index; its slot text is the
// driver's slot value at that index when there is one (11 bytes at most).
// The profiler block holds at least kProfilerSize bytes (std::out_of_range otherwise).
void AddSbpChannel(SheetItems& items, std::span<std::uint8_t> profiler, std::int32_t nodeId,
                   const std::vector<std::string>& slotValues);
// Deletes channel `index` and renumbers the others from 0.
void RemoveSbpChannel(SheetItems& items, std::span<std::uint8_t> profiler, int index);
// The system record of a profiler: type 44, id and object from the profiler
// block, keys 72/76 zero, the name cut before "[", item type 26.
void StoreSbpRecord(CItemData& item, std::span<const std::uint8_t> profiler);

}  // namespace Zel::SystemEditors

#pragma once
// The rules of the side-scan sonar pages, without widgets: the general block
// (173), the channel records (block 174 of channel items), the channel
// limits of the driver's side-scan type and storing the channels.
#include <array>
#include <cstdint>
#include <span>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/codecs/SideScanRecords.h"
#include "systems/drivers/ComboList.h"

class CItemData;

namespace Zel::SystemEditors {

inline constexpr std::int32_t kSssBlock = Zel::Codecs::SideScanRecord::kId;
inline constexpr std::size_t kSssSize = Zel::Codecs::SideScanRecord::kSize;
inline constexpr std::int32_t kSssChannelBlock = Zel::Codecs::SideScanChannelRecord::kId;
inline constexpr std::size_t kSssChannelSize = Zel::Codecs::SideScanChannelRecord::kSize;

// A fresh block 173: the system id, the driver's side-scan type, 1485 m/s in
// survey units and Klein 2000 (type 1) or Reson 8125 (others).
std::vector<std::uint8_t> NewSssBlock(std::int32_t systemId, std::int32_t sidescanType, double metresPerUnit);

struct SssGeneral {
    std::int32_t objectId = -1;
    std::int32_t svSource = 0;
    float velocity = 0;
    std::int32_t manufacturer = 0, model = -1;
    std::int32_t sidescanType = 0;
    std::int32_t multibeam = -1;
};
// The blocks and records hold at least their record sizes (std::out_of_range otherwise).
SssGeneral ReadSssGeneral(std::span<const std::uint8_t> block);
// Writes the general fields and sets the channel count to 0.
void WriteSssGeneral(std::span<std::uint8_t> block, const SssGeneral& values);

struct SssChannel {
    std::int32_t node = -1, systemId = 0, index = 0, slot = 0;
    float heading = 0, roll = 0, pitch = 0;
    std::int32_t orientation = 0, beams = 1;
    float frequency = 100, horizontalBeam = 1, verticalBeam = 40, tilt = 10;
};
SssChannel ReadSssChannel(std::span<const std::uint8_t> record);
void WriteSssChannel(std::span<std::uint8_t> record, const SssChannel& channel);

// The driver's side-scan type of a dual-frequency sonar, and its channels: port and
// starboard at each of its two frequencies.
inline constexpr std::int32_t kSssDualFrequency = 2;
inline constexpr std::size_t kSssDualFrequencyChannels = 4;
// The text that follows the refusal of a sonar without its multibeam system.
inline constexpr const char* kSssNoMultibeamHint =
    "\n\nThis sonar is part of a multibeam echo sounder: define the multibeam system on the sonar's object "
    "first, then choose it here.";

// How many channels a side-scan type loads (empty: all). Types 0 and 1 add up to
// that many; a dual-frequency sonar up to four; other types none.
std::optional<std::size_t> SssChannelLimit(std::int32_t sidescanType);
bool CanAddSssChannel(std::int32_t sidescanType, std::size_t count);
// Whether the type uses slots and beam counts (type 1 only).
inline bool SssUsesSlots(std::int32_t sidescanType) { return sidescanType == 1; }
// The channels of the sheet's items within the type's limit; types other
// than 1 get 1 beam and slot 0. `stored` counts every channel record found.
std::vector<SssChannel> LoadSssChannels(const std::vector<std::unique_ptr<CItemData>>& items, std::int32_t sidescanType,
                                        std::size_t* stored = nullptr);
// The slot number of a driver slot value: a decimal number as its value,
// other texts as the code of their first character.
std::int32_t SssSlotValue(const std::string& text);
// The channel count and the largest beam count into block 173, the items cut
// to the channels, each channel written with its index (new channel items appended).
void StoreSssChannels(CItemData& system, std::vector<std::unique_ptr<CItemData>>& items,
                      std::vector<SssChannel>& channels);

}  // namespace Zel::SystemEditors

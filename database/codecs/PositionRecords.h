#pragma once
// Codec of a position navigation system's position record: block 258 and the
// older forms 205 and 73, which are read and updated in place but never made.
// One struct holds the fields of every form; Read and WriteTo take the fields
// the form has and leave every other byte, and the members of the fields the
// form lacks, as they are (FieldTable.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

struct PositionRecord {
    static constexpr std::int32_t kId = 258;
    static constexpr std::int32_t kOldId = 205;
    static constexpr std::int32_t kOldestId = 73;
    static constexpr std::size_t kSize = 712;
    // The bytes the codec names in the older forms; a stored block may be longer.
    static constexpr std::size_t kOldSize = 664;
    static constexpr std::size_t kOldestSize = 69;
    static constexpr std::size_t kHeightReferenceSize = 576;
    static constexpr std::size_t kNameCapacity = 37;        // 36 characters (258, 205)
    static constexpr std::size_t kOldestNameCapacity = 41;  // 40 characters (73)
    static constexpr std::size_t kReceiverTextCapacity = 11;

    // Every form.
    std::int32_t datumId = 0;
    std::int32_t node = 0;      // the antenna's node id
    std::int32_t receiver = 0;  // receiver number
    std::int32_t objectId = 0;
    std::array<float, 3> nodeOffsets{};  // x, y, z of the antenna node
    std::string name;                    // legacy code page
    // 258 only.
    std::int32_t created = 0;  // 1 when the page made the block
    std::int32_t systemId = 0;
    std::int32_t unit = 0;      // unit code of the position data
    std::int32_t gridFlag = 0;  // 0: the SDs are of latitude and longitude, else of grid coordinates
    // 258 and 205.
    std::array<std::uint8_t, kHeightReferenceSize> heightReference{};  // a HeightReferenceRecord
    float sdHorizontal = 0;
    float sdHorizontalCopy = 0;  // written equal to sdHorizontal
    float sdVertical = 0;
    std::string receiverText;  // legacy code page

    // The bytes a block of that form must hold at least; 0 for another id.
    static std::size_t MinimumSize(std::int32_t block);
    static bool HasUnit(std::int32_t block) { return block == kId; }
    static bool HasHeightReference(std::int32_t block) { return block == kId || block == kOldId; }
    static std::size_t NameCapacity(std::int32_t block)
    {
        return block == kOldestId ? kOldestNameCapacity : kNameCapacity;
    }

    // std::invalid_argument for an id that is no form.
    static PositionRecord Read(std::int32_t block, std::span<const std::uint8_t> b);
    void WriteTo(std::int32_t block, std::span<std::uint8_t> b) const;

    // The antenna node and its offsets alone, for a block that holds at least
    // NodeOffsetsEnd bytes (the node lies before the offsets in every form).
    static std::size_t NodeOffsetsEnd(std::int32_t block);
    static std::int32_t ReadNode(std::int32_t block, std::span<const std::uint8_t> b);
    static void WriteNodeOffsets(std::int32_t block, std::span<std::uint8_t> b, const std::array<float, 3>& offsets);
};

}  // namespace Zel::Codecs

#pragma once
// Record fields of the station and node pages: latitude and longitude as
// text ("d;m;s.ssssH", the hemisphere letter checked against the axis),
// angle records and legacy text fields of sub-blocks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "database/records/ItemRecord.h"
#include "foundation/text/LatLonFormat.h"

namespace Zel::SystemEditors {

std::string FormatCoordinateField(const DmsRecord& record, bool latitude);
// Empty for text that is not a coordinate of the axis or lies outside its range.
std::optional<DmsRecord> ParseCoordinateField(const std::string& text, bool latitude);

// A 16-byte angle record of a sub-block (degrees, minutes, seconds, letter, 3 bytes
// padding), through the angle codec: the padding is kept as it is. A record that
// does not fit the block reads as 0 N and is not written.
DmsRecord ReadDmsField(const sP2Block* block, std::size_t offset);
void WriteDmsField(const sP2Block* block, std::size_t offset, const DmsRecord& record);
// The block's first `size` bytes, for a record codec; empty when the block is
// missing or shorter.
std::span<std::uint8_t> BlockImage(const sP2Block* block, std::size_t size);
// The block read through the record codec `Record`; empty when the block is
// missing or shorter than the record.
template <typename Record>
std::optional<Record> ReadBlock(const sP2Block* block)
{
    const auto image = BlockImage(block, Record::kSize);
    return image.empty() ? std::nullopt : std::optional<Record>(Record::Read(image));
}
// Clears `fieldBytes` bytes and writes the UTF-8 text in the legacy code
// page, cut to `maxBytes` on a character boundary.
void WriteTextField(const sP2Block* block, std::size_t offset, std::size_t fieldBytes, std::size_t maxBytes,
                    const std::string& utf8);

}  // namespace Zel::SystemEditors

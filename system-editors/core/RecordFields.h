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

}  // namespace Zel::SystemEditors

#pragma once
// Property blocks of zgf primitives: one block per property of a primitive's maps and id.
#include "cad/geometry/model/Primitives.h"
#include "cad/geometry/zgf/BinaryWrite.h"
#include "cad/geometry/zgf/FileIterator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zel::zgf {

using payload_writer = binary_write<std::vector<unsigned char>, write_elastic_buffer>;

// The whole payload of the block the cursor stands on (the header check bounds its size).
std::string read_payload(file_iterator& it);

// Applies the block the cursor stands on as a property of `p`; false (nothing read) for a tag
// that is not a property block. Throws structure_error for a payload shorter than its value
// or a dictionary that runs past its block.
bool apply_property_block(file_iterator& it, cad::primitive& p);

// Writes the property blocks of `p` in their fixed order.
void write_property_blocks(payload_writer& out, const cad::primitive& p);

// Property colours: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7; 'Colr' blocks: red
// 0-7, green 8-15, blue 16-23, alpha 24-31. Channels are clamped to 0..1 before packing.
std::uint32_t pack_property_colour(const color& c);
color unpack_property_colour(std::uint32_t v);
std::uint32_t pack_block_colour(const color& c);
color unpack_block_colour(std::uint32_t v);

}  // namespace Zel::zgf

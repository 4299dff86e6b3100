#pragma once
// Binary DXF: recognised by its sentinel and rewritten as ASCII DXF for the reader.
#include "cad/dxf/ReadProgress.h"

#include <string>
#include <string_view>

namespace Zel::cad::dxf::detail {

// Whether the bytes begin with the sentinel of binary DXF.
bool is_binary_dxf(std::string_view bytes);
// Binary DXF rewritten as ASCII DXF: the tags keep their codes and values. Throws dxf_error for
// a file that ends inside a tag or holds an unknown group code; a monitor given is checked
// every 4096 tags.
std::string binary_dxf_to_ascii(const std::string& bytes, progress_monitor* monitor = nullptr);

}  // namespace Zel::cad::dxf::detail

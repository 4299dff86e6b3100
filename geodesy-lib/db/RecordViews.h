#pragma once
// The header records of a template as byte images, and their index by record id.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace Zel::geo2::db {

using record_bytes = std::vector<std::uint8_t>;
using record_view = std::span<const std::uint8_t>;

// Views of the records by id, in file order.
using record_index = std::map<std::int32_t, std::vector<record_view>>;

// Copies of the records by id, in file order.
using record_map = std::map<std::int32_t, std::vector<record_bytes>>;

}  // namespace Zel::geo2::db

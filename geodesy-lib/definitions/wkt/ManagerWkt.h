#pragma once

// A geodetic set-up as WKT: its fingerprint and a trial read, through the library's own WKT
// writer and reader unless another pair is installed.

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <functional>
#include <string>

namespace Zel::geo2 {
class coordinate_manager;
}

namespace Zel::geo2::wkt {

struct manager_wkt_io {
    // Writes the whole set-up into the tree with default writer settings; false on failure.
    std::function<bool(const coordinate_manager&, wkt_object&)> write;
    // Fills the manager from the text; false with the reader's error text on failure.
    std::function<bool(const std::string&, coordinate_manager&, std::string&)> read;
};

// The WKT reader and writer of a coordinate manager, process-wide.
const manager_wkt_io& get_manager_wkt_io();

// The tree fingerprint of the written set-up; empty when it cannot be written.
std::string manager_fingerprint(const coordinate_manager& manager);
// Builds a manager from the text and its operation graph. The reader's error text (or "Error
// occurred creating coordinate manager") on failure, else the report on the set-up's data files
// that are missing or unreadable (empty when all are fine).
std::string try_create_manager(const std::string& text);

}  // namespace Zel::geo2::wkt

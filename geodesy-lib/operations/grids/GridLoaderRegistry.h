#pragma once

// The process-wide registry of loader prototypes by format name.

#include "geodesy-lib/operations/grids/GridLoaderBase.h"

#include <memory>
#include <string>

namespace Zel::geo2 {

// Adds the prototype under the name unless the name is registered.
void register_grid_format(const std::string& format_name, const loader& prototype);
void register_tin_format(const std::string& format_name, const loader& prototype);
// The registry's prototypes (owned by it), or null.
const loader* find_grid_loader(const std::string& key);
const loader* find_tin_loader(const std::string& key);
// Frees the registry; the next use builds a fresh one with the built-in grid formats.
void release_loader_registry();

}  // namespace Zel::geo2

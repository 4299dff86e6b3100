#pragma once

// The library's process-wide resources: created once on first use (also under concurrent first
// calls), living until the process ends. Catalogues are loaded separately and can be cleared and
// loaded again without replacing the objects callers hold.

#include "geodesy-lib/definitions/wkt/EpsgDatasetResource.h"
#include "geodesy-lib/definitions/wkt/LazyResources.h"
#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"

#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

class vertical_datum_catalogue;

// The lines of "predefined_info.wkt" among the set-up files (read_predefined_file); a file that
// cannot be read gives no lines and a warning naming the file and the cause.
std::vector<std::shared_ptr<wkt::predefined_info>> load_predefined_info(const std::string& path);
model_info_list<wkt::predefined_info>& default_predefined_info_list();
std::unique_ptr<model_info_list<wkt::predefined_info>> make_predefined_info_list();

// The predefined systems of the shared predefined-info list, answered from the shared shift and
// geoid model lists (by model identifier) and the shared EPSG dataset.
wkt::predefined_catalogue& default_predefined_catalogue();

// The built-in tidal and water-level datums, answered from the shared EPSG dataset.
vertical_datum_catalogue& default_vertical_datum_catalogue();

}  // namespace Zel::geo2

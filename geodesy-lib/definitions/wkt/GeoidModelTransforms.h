#pragma once

// The geoid and height-level models of the model catalogue ("GEOIDMODELS.xml") as WKT TRANSFORM
// definitions: the model, the horizontal system it refers to, a local height level for
// height-correction models and mean sea level height (EPSG 5714).

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <functional>
#include <string>
#include <vector>

class GeoidModelRow;

namespace Zel::geo2::wkt {

class predefined_sources;

// EPSG code of the geographic system of a datum realisation named in the catalogue (any case);
// 4326 for names the table lacks.
int datum_realisation_code(const std::string& name);
// Adds the dataset's WKT of the system with that code (each object of a keyword-less text).
void add_epsg_object(predefined_sources& dataset, wkt_object& tree, int code);
// Fills `tree` with the TRANSFORM of one catalogue entry.
void geoid_model_transform(wkt_object& tree, predefined_sources& dataset, const GeoidModelRow& entry);
// The compact texts of every entry `skip` does not refuse (by its code), from the catalogue in the
// geoid data folder; empty when the catalogue is not there.
std::vector<std::string> geoid_model_transform_wkts(predefined_sources& dataset, const std::function<bool(int)>& skip);

}  // namespace Zel::geo2::wkt

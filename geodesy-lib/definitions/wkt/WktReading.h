#pragma once

// Readers that turn WKT nodes into library values: UNIT into a unit, AUTHORITY into an authority
// and the PARAMETER children of a node into named parameter values; and the file-name tests of
// the OSTN02, OSTN15 and HPGN grids.

#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/definitions/wkt/ConstWktObject.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <string>
#include <vector>

namespace Zel::geo2::wkt {

using node_list = std::vector<const const_wkt_object_interface*>;

// The children of a node, in order, for the readers below.
node_list children_of(const wkt_object& node);
node_list children_of(const const_wkt_object_node& node);

struct parameter_value {
    parameter_value() = default;
    // Name from value 0 (lower-cased, spaces to "_" when `normalise`), value text from value 1,
    // unit from the node's UNIT child.
    parameter_value(const const_wkt_object_interface& node, bool normalise);

    std::string name;
    std::string value;
    unit_of_measure unit;

    // The value read as a number (0 when it does not parse), converted to `target` when the
    // record's unit is defined.
    double value_in(const unit_of_measure& target) const;
};

using parameter_values = std::vector<parameter_value>;

// A UNIT node (or a container whose first child is one) into `target`: a built-in unit by its
// EPSG code or a known name, otherwise the node's name and factor. False, target untouched,
// for another keyword or a unit without factor.
bool read_unit(const const_wkt_object_interface& node, unit_of_measure& target);
// An AUTHORITY node with exactly two values.
bool read_authority(const const_wkt_object_interface& node, authority& out);
bool find_authority(const node_list& nodes, authority& out);

parameter_values read_parameters(const node_list& nodes);
// The first record whose name equals the lower-cased key; end() when none.
parameter_values::const_iterator find_parameter(const parameter_values& records, const std::string& key);
bool lookup_parameter(const parameter_values& records, const std::string& key, parameter_value& out);
parameter_value get_parameter(const parameter_values& records, const std::string& key);

bool is_ostn02_file(const std::string& text);
bool is_hpgn_file(const std::string& text);
bool is_ostn15_file(const std::string& text);

}  // namespace Zel::geo2::wkt

#pragma once

// The transformation exclusion list (the dataset's transformations the library cannot set up,
// with the reason), the WKT texts the check builds, and small WKT clean-up and comparison helpers.

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Zel::geo2 {

class epsg_dataset_reader;

namespace wkt {
class geoid_model_list;
class shift_model_list;
}  // namespace wkt

inline constexpr const char* exclusion_list_header = "# ZEL Exclusion list - Version 1.0";

// The setting "exclusion_list_output_path", by default the list in the public data folder (where
// the reader looks).
std::string exclusion_list_output_path();

// Checks every transformation of the dataset and writes the failing ones with their reasons; false
// when the output file cannot be written. A parse error ends the check and reaches the caller, the
// lines found so far written.
bool write_transformation_exclusion_list(epsg_dataset_reader& reader, const wkt::geoid_model_list& geoids,
                                         const wkt::shift_model_list& shifts);
// Largest exclusion list read: one line a transformation of the dataset is far below it.
inline constexpr std::uintmax_t max_exclusion_list_bytes = 4u << 20;
// Clears the set and fills it from the list in the public data folder; empty without a list, and
// empty (the cause logged) when the list is a folder, cannot be read or is past the limit.
void read_transformation_exclusion_list(std::set<std::int32_t>& codes);
// The codes of a list's text: empty and "#" lines skipped, the first comma field of the others.
void parse_transformation_exclusion_list(const std::string& text, std::set<std::int32_t>& codes);

// The shift model's text (its geographic systems replaced when both codes of the pair are not 0),
// else the geoid model's, else the dataset's; empty when nothing gives one.
std::string transformation_wkt(epsg_dataset_reader& reader, const wkt::geoid_model_list& geoids,
                               const wkt::shift_model_list& shifts, std::int32_t code,
                               std::pair<std::int32_t, std::int32_t> new_old = {0, 0});
std::string vertical_transformation_wkt(epsg_dataset_reader& reader, const wkt::geoid_model_list& geoids,
                                        std::int32_t code);
// The dataset's compound system of the two, or one made of them; empty when one part is missing.
wkt::wkt_object compound_crs_wkt(epsg_dataset_reader& reader, std::int32_t horizontal, std::int32_t vertical);
// Every GEOGCS child of the first TRANSFORM with the old EPSG code replaced by the system of the
// new code; empty when the text has no TRANSFORM.
std::string replace_geographic_crs(const std::string& text, epsg_dataset_reader& reader, std::int32_t new_code,
                                   std::int32_t old_code);
// Empty when a coordinate manager can be built from the tree and all its files are usable, else
// the reason.
std::string check_coordinate_manager(const wkt::wkt_object& tree);

// Clean-up: each answers whether it changed the tree.
bool remove_zel_authority(wkt::wkt_object& node);
bool remove_epsg_authority(wkt::wkt_object& node);
bool remove_authorities(wkt::wkt_object& node);
bool remove_nodes(wkt::wkt_object& node, const std::string& keyword);
bool remove_name_only_nodes(wkt::wkt_object& node, const std::string& keyword);
bool remove_trailing_metadata(wkt::wkt_object& node);
bool take_trailing_metadata(wkt::wkt_object& node, wkt::wkt_object& taken);
bool replace_trailing_metadata(wkt::wkt_object& node, const wkt::wkt_object& metadata);

bool is_time_dependent_transformation(const wkt::wkt_object& node);
bool is_geocentric(const wkt::wkt_object& node);

// Comparison of two texts; names_matter compares the names of named nodes too.
bool wkt_equal(const std::string& a, const std::string& b, bool names_matter);
// The same after removing the keywords from both and, unless strict, PROJECTION_NAME nodes and
// name-only DATUM nodes.
bool wkt_equal_ignoring(const std::string& a, const std::string& b, const std::vector<std::string>& keywords,
                        bool strict);
bool wkt_equal_ignoring_metadata(const std::string& a, const std::string& b);

// The file values of every "geoid_model_file" PARAMETER, in document order.
std::vector<std::string> model_files_in_wkt(const std::string& text);
// When A is a GEOGCS: the first GEOGCS of B with A's EPSG code (or the dataset's code for A's
// text), else empty.
std::string find_matching_geographic_crs(const std::string& a, const std::string& b, epsg_dataset_reader& reader);

}  // namespace Zel::geo2

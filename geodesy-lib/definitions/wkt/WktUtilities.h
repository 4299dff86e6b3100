#pragma once

// Routines around WKT trees: name normalisation, compact text, identifiers from quoted names,
// MD5 fingerprints and saving a text.

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <string>

namespace Zel::geo2::wkt {

// Empties the names of nodes with a direct AUTHORITY child and of nodes whose keyword ends with
// "CS" or "TRANSFORM", in the whole tree.
void clear_names(wkt_object& tree);
// "_" to " " in every name but those of PARAMETER, PARAM_MT and TRANSFORM nodes.
void names_underscores_to_spaces(wkt_object& tree);
// " " to "_" in every name.
void names_spaces_to_underscores(wkt_object& tree);

// Parses the compacted text into one child named `keyword`; nothing when it is empty or refused.
void add_child_from_text(wkt_object& tree, const std::string& keyword, const std::string& text);
// Drops white space outside single and double quotes.
std::string minify_wkt(const std::string& text);
// The letters and digits of the quoted parts joined by "_".
std::string quoted_identifier(const std::string& text);
// Leading white space and a sign allowed; 0 without a number or out of range.
int to_int(const std::string& text);

// 32 lower-case hexadecimal digits of the MD5 digest of the bytes.
std::string text_fingerprint(const std::string& text);
// The fingerprint of the compact text of a copy with its names cleared.
std::string tree_fingerprint(const wkt_object& tree);

// Replaces the file's content with `text` (the old content stays whole on failure); false when
// the file cannot be written, with the file, the step and the cause in *error when given.
bool write_text_file(const std::string& text, const std::string& path, std::string* error = nullptr);

}  // namespace Zel::geo2::wkt

#pragma once
// The height reference of the fixed node and position pages: the datum a
// height model needs (a model defined on a continental datum, or on WGS84 or
// an ITRF datum, asks the template to hold such a datum), the record the pages
// write and where model files are found.
#include <cstdint>
#include <span>
#include <string>

#include "document/ComboFill.h"
#include "document/ItemQueries.h"
#include "heights/geoid/GeoidFiles.h"

class ItemQueries;

namespace Zel::SystemEditors {

inline constexpr const char* kContinentalModelMessage =
    "Selected MWL or geoid model is defined on a continental datum.\nIt is advised to define such a datum (e.g. "
    "ETRS89, NAD83, GDA94).";
inline constexpr const char* kWgs84ModelMessage =
    "Selected MWL or geoid model is defined on WGS84 or an ITRF datum.\nIt is advised to define the WGS84 datum or "
    "an ITRF datum.";

// The refusal for a vertical datum or height level code (999 counts as 900,
// 1999 as 1900); empty when the template holds the datum the model needs.
std::string HeightModelDatumRefusal(const ItemQueries& doc, std::int32_t code);

// Rebuilds a height reference (576 bytes): the model files are kept only for
// the file models (900, 1900); the combined model SD is the root-sum-square of
// the two models' accuracies in metres, stored in the survey unit.
void FillPageHeightReference(const ItemQueries& doc, std::span<std::uint8_t> reference, std::int32_t datumIndex,
                             std::int32_t vertical, const std::string& verticalFile, std::int32_t level,
                             const std::string& levelFile, double offset);

// The vertical datum (`level` false) or height level list of the document
// (before any second-datum entry); while its catalogue lists no models, the
// "no model" entry and the file model entry.
ComboFill WithFileModelEntries(ComboFill box, bool level);

// The project folders model files are sought in: the project's and the data root's.
GeoidModelFolders ModelFileFolders(const ItemQueries& doc);
// The list entry of a file model (code 900 or 1900) when its file is found;
// empty when it is not.
std::string FileModelCaption(const ItemQueries& doc, std::int32_t code, const std::string& file);

}  // namespace Zel::SystemEditors

/*
 * Answers catalogue questions without any catalogue: three projection type names, the fixed entry
 * for an empty model list, and empty results for the other names, annotations and lists. Only the
 * model file check looks outside the program, at the file system.
 */
#include "document/GeodeticCatalogueTexts.h"

#include <filesystem>

#include "document/DocumentStrings.h"

std::string MinimalGeodeticCatalogueTexts::ProjectionTypeName(std::int32_t type) const
{
    switch (type) {
    case 0: return "Not Applicable";
    case 1: return "Universal Transverse Mercator (North)";
    case 2: return "Universal Transverse Mercator (South)";
    default: return {};
    }
}

std::string MinimalGeodeticCatalogueTexts::ModelAnnotation(std::int32_t, std::int32_t) const { return {}; }

std::string MinimalGeodeticCatalogueTexts::ShiftModelAnnotation(const std::uint8_t*) const { return {}; }

std::string MinimalGeodeticCatalogueTexts::GeoidModelName(std::int32_t, bool) const { return {}; }

ComboList MinimalGeodeticCatalogueTexts::GeoidModels(std::int32_t, int, bool) const { return {}; }

std::string MinimalGeodeticCatalogueTexts::NoModelText(bool) const { return DocString(42718); }

bool MinimalGeodeticCatalogueTexts::GeoidModelFileIsValid(std::int32_t, std::string& fileName) const
{
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as not found instead of
    // throwing.
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, ec);
}

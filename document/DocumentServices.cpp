/*
 * Helps fill and read combo boxes and supplies the geodetic catalogue's texts. A catalogue set
 * from outside answers when there is one; otherwise a shared minimal one does, which knows a few
 * projection names and gives empty results for most other questions. Callers of Catalogue
 * therefore get a usable reference in either case.
 */
#include "document/DocumentServices.h"

#include <filesystem>

#include "document/DocumentStrings.h"

namespace {

const MinimalGeodeticCatalogueTexts& MinimalCatalogue()
{
    static const MinimalGeodeticCatalogueTexts catalogue;
    return catalogue;
}

} // namespace

int ComboFill::FindData(std::int32_t data) const
{
    // With duplicate data the first entry wins; -1 means no match.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].data == data)
            return static_cast<int>(i);
    return -1;
}

std::int32_t ComboFill::SelectedData(std::int32_t fallback) const
{
    // The sign is tested before the cast, since -1 as size_t would be a huge index. With three
    // items, selections 0 to 2 give their data and -1 or 3 the fallback.
    return selection >= 0 && static_cast<std::size_t>(selection) < items.size()
               ? items[static_cast<std::size_t>(selection)].data
               : fallback;
}

CTamsoraDocServices::CTamsoraDocServices() = default;
CTamsoraDocServices::~CTamsoraDocServices() = default;

// Only the pointer is kept, so the texts must outlive their use here; null returns to the minimal
// catalogue.
void CTamsoraDocServices::SetGeodeticCatalogueTexts(const IGeodeticCatalogueTexts* texts) { m_catalogue = texts; }

const IGeodeticCatalogueTexts& CTamsoraDocServices::Catalogue() const
{
    return m_catalogue ? *m_catalogue : MinimalCatalogue();
}

// ---- Minimal catalogue texts ---------------------------------------------------------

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
    // Checks only that the name leads to a regular file, not what is in it. The error code turns a
    // failed query into false instead of an exception.
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, ec);
}

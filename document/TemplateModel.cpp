/*
 * Falls back to built-in catalogue texts and derives the title from the database path; the
 * read-only mark is added to the stored title separately.
 */
#include "document/TemplateModel.h"

#include "document/DocumentStrings.h"
#include "document/GeodeticCatalogueTexts.h"
#include "foundation/settings/FileUtils.h"
#include "foundation/settings/ProjectSettings.h"

namespace {

const MinimalGeodeticCatalogueTexts& MinimalCatalogue()
{
    // One instance serves all models, so a returned reference outlives any model.
    static const MinimalGeodeticCatalogueTexts catalogue;
    return catalogue;
}

}  // namespace

TemplateModel::TemplateModel() = default;
TemplateModel::~TemplateModel() = default;

const IGeodeticCatalogueTexts& TemplateModel::Catalogue() const
{
    return m_catalogue ? *m_catalogue : MinimalCatalogue();
}

std::string TemplateModel::GetTitleFromPath() const
{
    return RemoveFileExtension(ExtractFileName(databasePath, false));
}

void TemplateModel::MarkTitleReadOnly()
{
    // Appends to the current title: a second call without resetting it repeats the mark.
    if (state.readOnly)
        state.title += " (" + DocString(42753) + ")";
}

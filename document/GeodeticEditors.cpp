/*
 * Default wizards that report themselves as not available and return Cancel with the output
 * arguments untouched, so the launchers stop before they store anything.
 */
#include "document/GeodeticEditors.h"

#include "document/EditorAvailability.h"

namespace Zel::Doc {

GeodeticEditorEnd IGeodeticEditors::RunGeodeticWizard(const EditorContext&, GeodeticWizardResult&)
{
    ReportEditorNotAvailable("Geodetic wizard");
    return GeodeticEditorEnd::Cancel;
}

GeodeticEditorEnd IGeodeticEditors::RunHeightWizard(const EditorContext&, std::int32_t, std::unique_ptr<CItemData>&)
{
    ReportEditorNotAvailable("Height wizard");
    return GeodeticEditorEnd::Cancel;
}

}  // namespace Zel::Doc

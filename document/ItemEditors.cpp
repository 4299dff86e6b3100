/*
 * Supplies the default behaviour of the editor interface: each Run method reports its editor by
 * name through ReportEditorNotAvailable and hands back a result that counts as cancelled. The
 * launchers test that result with Finished(), or compare it with EditorEnd::Finish, so a default
 * makes them store no item. A subclass overrides the methods it has an editor for.
 */
#include "document/ItemEditors.h"

#include <algorithm>
#include <cstring>

#include "document/SubBlockFields.h"
#include "document/EditorAvailability.h"

namespace Zel::Doc {

namespace {

EditedItem NotAvailable(const char* editor)
{
    ReportEditorNotAvailable(editor);
    // A default EditedItem has the end Cancel and a null item, so Finished() is false.
    return {};
}

}  // namespace

EditedItem IItemEditors::RunGeneralSheet(const EditorContext&) { return NotAvailable("General information"); }

// `seconds` stays as it came in, and Cancel keeps EditUtcToGpsCorrection from writing it back.
EditorEnd IItemEditors::RunUtcToGpsDialog(float&)
{
    ReportEditorNotAvailable("UTC to GPS correction");
    return EditorEnd::Cancel;
}

EditedItem IItemEditors::RunVelocityProfileDialog(int, const EditorContext&, int, ProfileImportSettings&)
{
    return NotAvailable("Velocity profile");
}

EditedItem IItemEditors::RunLinkDialog(const EditorContext&, int, int) { return NotAvailable("Link"); }

EditedItem IItemEditors::RunReferenceStationWizard(int, const EditorContext&, int, std::int32_t, std::int32_t&,
                                                   std::int32_t)
{
    return NotAvailable("Reference station");
}

EditedItem IItemEditors::RunObjectWizard(int, const EditorContext&, int) { return NotAvailable("Object"); }

EditedItem IItemEditors::RunVariableNodeDialog(const EditorContext&, int, int) { return NotAvailable("Variable node"); }

EditedItem IItemEditors::RunFixedNodeSheet(const EditorContext&, int, int) { return NotAvailable("Fixed node"); }

AttStationEdit IItemEditors::RunAttStationSheet(const EditorContext&, int, int, int)
{
    ReportEditorNotAvailable("ATT station");
    return {};
}

// ---- Record name fields ------------------------------------------------------------

}  // namespace Zel::Doc

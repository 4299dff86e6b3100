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
    return {};
}

}  // namespace

EditedItem IItemEditors::RunGeneralSheet(const EditorContext&) { return NotAvailable("General information"); }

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

std::string GetRawField(const sP2Block* block, std::size_t offset, std::size_t maxChars)
{
    if (!subblockfields::Fits(block, offset, maxChars))
        return {};
    const char* p = reinterpret_cast<const char*>(block->Data() + offset);
    return std::string(p, strnlen(p, maxChars));
}

void SetRawField(const sP2Block* block, std::size_t offset, std::size_t fieldSize, std::size_t maxChars,
                 const std::string& legacyText)
{
    if (!subblockfields::Fits(block, offset, fieldSize))
        return;
    std::uint8_t* p = block->Data() + offset;
    std::memset(p, 0, fieldSize);
    std::memcpy(p, legacyText.data(), std::min({legacyText.size(), maxChars, fieldSize}));
}

}  // namespace Zel::Doc

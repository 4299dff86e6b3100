#include "document/EditorAvailability.h"

#include "platform/Prompt.h"

namespace Zel::Doc {

void ReportEditorNotAvailable(const std::string& editor)
{
    Zel::ShowMessage(editor + ": this editor is not available yet.", "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
}

}  // namespace Zel::Doc

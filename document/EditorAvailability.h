#pragma once
// Editors that are not part of the program yet: their launchers still run,
// the editor tells the user it is not available and ends as cancelled.
#include <string>

namespace Zel::Doc {

// Shows "<editor>: this editor is not available yet." through the prompt.
void ReportEditorNotAvailable(const std::string& editor);

}  // namespace Zel::Doc

#pragma once
// The program's message boxes: the prompt interface shown as QMessageBox.
#include "platform/Prompt.h"

namespace Zel::Views {

class QtPrompt : public Zel::IPrompt {
public:
    int Show(const std::string& text, const std::string& caption, unsigned style) override;
    // A box with its own buttons and check box: the controls' message box dialog.
    Zel::PromptAnswer ShowButtons(const Zel::PromptRequest& request) override;
};

}  // namespace Zel::Views

#pragma once
// The item editors of the program: those of the survey parameters, with the
// node and link dialogs of the system editors.
#include "survey-editors/GeneralSheet.h"
#include "system-editors/NodeDialogs.h"

namespace Zel::App {

class ProgramItemEditors : public Zel::SurveyEditors::QtSurveyItemEditors {
public:
    Zel::Doc::EditedItem RunLinkDialog(CTamsoraDoc& doc, int mode, int index) override
    {
        return Zel::SystemEditors::RunLinkDialog(doc, mode, index);
    }
    Zel::Doc::EditedItem RunVariableNodeDialog(CTamsoraDoc& doc, int mode, int index) override
    {
        return Zel::SystemEditors::RunVariableNodeDialog(doc, mode, index);
    }
};

}  // namespace Zel::App

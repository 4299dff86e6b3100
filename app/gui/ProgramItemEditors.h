#pragma once
// The item editors of the program: those of the survey parameters, with the
// node and link dialogs, the fixed node sheet and the reference-station
// wizard of the system editors.
#include "survey-editors/GeneralSheet.h"
#include "system-editors/FixedNodePage.h"
#include "system-editors/NodeDialogs.h"
#include "system-editors/ReferenceStationWizard.h"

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
    Zel::Doc::EditedItem RunFixedNodeSheet(CTamsoraDoc& doc, int mode, int index) override
    {
        return Zel::SystemEditors::RunFixedNodeSheet(doc, mode, index);
    }
    Zel::Doc::EditedItem RunReferenceStationWizard(int mode, CTamsoraDoc& doc, int index, std::int32_t systemId,
                                                   std::int32_t& lastStationId, std::int32_t slotCount) override
    {
        return Zel::SystemEditors::RunReferenceStationWizard(mode, doc, index, systemId, lastStationId, slotCount);
    }
};

}  // namespace Zel::App

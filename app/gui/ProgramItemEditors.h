#pragma once
// The item editors of the program: those of the survey parameters, with the
// node and link dialogs, the fixed node sheet and the reference-station
// wizard of the system editors, and the object wizard.
#include "geodetic-editors/tools/GeodeticToolCommands.h"
#include "object-editors/QtObjectEditors.h"
#include "survey-editors/GeneralSheet.h"
#include "system-editors/items/FixedNodePage.h"
#include "system-editors/items/NodeDialogs.h"
#include "system-editors/items/ReferenceStationWizard.h"

namespace Zel::App {

class ProgramItemEditors : public Zel::SurveyEditors::QtSurveyItemEditors {
public:
    // Unattended (nobody there to answer): the object wizard is not shown and ends as cancelled.
    explicit ProgramItemEditors(bool unattended = false) : m_unattended(unattended) {}
    Zel::Doc::EditedItem RunObjectWizard(int mode, const EditorContext& context, int index) override
    {
        if (m_unattended)
            return {};
        return Zel::ObjectEditors::RunObjectWizard(mode, context, index);
    }
    Zel::Doc::EditorEnd RunUtcToGpsDialog(float& seconds) override
    {
        if (m_unattended)
            return Zel::Doc::EditorEnd::Cancel;
        return Zel::GeodeticTools::RunUtcToGpsEditor(seconds, nullptr);
    }
    Zel::Doc::EditedItem RunLinkDialog(const EditorContext& context, int mode, int index) override
    {
        return Zel::SystemEditors::RunLinkDialog(context, mode, index);
    }
    Zel::Doc::EditedItem RunVariableNodeDialog(const EditorContext& context, int mode, int index) override
    {
        return Zel::SystemEditors::RunVariableNodeDialog(context, mode, index);
    }
    Zel::Doc::EditedItem RunFixedNodeSheet(const EditorContext& context, int mode, int index) override
    {
        return Zel::SystemEditors::RunFixedNodeSheet(context, mode, index);
    }
    Zel::Controls::WizardPage* MakeAttFixedNodePage(const EditorContext& context, CItemData& node) override
    {
        return Zel::SystemEditors::MakeAttFixedNodePage(context, node);
    }
    Zel::Doc::EditedItem RunReferenceStationWizard(int mode, const EditorContext& context, int index,
                                                   std::int32_t systemId, std::int32_t& lastStationId,
                                                   std::int32_t slotCount) override
    {
        return Zel::SystemEditors::RunReferenceStationWizard(mode, context, index, systemId, lastStationId, slotCount);
    }

private:
    bool m_unattended;
};

}  // namespace Zel::App

#pragma once
// Editors that are not built yet: every launcher and follow-up editor tells
// the user that its editor is not available yet and changes nothing.
#include <string>

#include "views/core/TreeCommands.h"

namespace Zel::Views {

// Shows "<editor>: this editor is not available yet." through the prompt.
void ReportEditorNotAvailable(const std::string& editor);

class PendingLaunchers : public IItemLaunchers {
public:
    void EditGeneral() override;
    bool EditGeodeticConfiguration(int mode, int index) override;
    bool EditHeightSettings(int mode, int index, std::int32_t itemType) override;
    void EditUtcToGpsCorrection(int mode, int index) override;
    int EditVelocityProfile(int mode, int index) override;
    int EditObject(int mode, int index) override;
    int EditSystem(int mode, int index, std::int32_t objectId) override;
    int EditOwningSystem(int mode, int index, int systemIndex) override;
    int EditNodeItem(std::int32_t itemType, int mode, int index) override;
    int EditLink(int mode, int index) override;
    int EditReferenceStation(int mode, int index) override;
    int EditRelatedSystem(int mode, int index, int position, std::int32_t objectId) override;
};

}  // namespace Zel::Views

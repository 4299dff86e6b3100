#include "views/qt/PendingEditors.h"

#include "platform/Prompt.h"

namespace Zel::Views {

void ReportEditorNotAvailable(const std::string& editor)
{
    Zel::ShowMessage(editor + ": this editor is not available yet.", "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
}

void PendingLaunchers::EditGeneral() { ReportEditorNotAvailable("General information"); }
bool PendingLaunchers::EditGeodeticConfiguration(int, int)
{
    ReportEditorNotAvailable("Geodetic configuration");
    return false;
}
bool PendingLaunchers::EditHeightSettings(int, int, std::int32_t)
{
    ReportEditorNotAvailable("Height settings");
    return false;
}
void PendingLaunchers::EditUtcToGpsCorrection(int, int) { ReportEditorNotAvailable("UTC to GPS correction"); }
int PendingLaunchers::EditVelocityProfile(int mode, int)
{
    if (mode == 5)
        return -1;
    ReportEditorNotAvailable("Velocity profile");
    return -1;
}
int PendingLaunchers::EditObject(int mode, int)
{
    if (mode == 5)
        return -1;
    ReportEditorNotAvailable("Object");
    return -1;
}
int PendingLaunchers::EditSystem(int mode, int, std::int32_t)
{
    if (mode == 5)
        return -1;
    ReportEditorNotAvailable("System");
    return -1;
}
int PendingLaunchers::EditOwningSystem(int, int, int)
{
    ReportEditorNotAvailable("System");
    return -1;
}
int PendingLaunchers::EditNodeItem(std::int32_t itemType, int, int)
{
    ReportEditorNotAvailable(itemType == 42 ? "ATT station" : itemType == 41 ? "Fixed node" : "Variable node");
    return -1;
}
int PendingLaunchers::EditLink(int mode, int)
{
    if (mode == 5)
        return -1;
    ReportEditorNotAvailable("Link");
    return -1;
}
int PendingLaunchers::EditReferenceStation(int mode, int)
{
    if (mode == 5)
        return -1;
    ReportEditorNotAvailable("Reference station");
    return -1;
}
int PendingLaunchers::EditRelatedSystem(int, int, int, std::int32_t)
{
    ReportEditorNotAvailable("System");
    return -1;
}

}  // namespace Zel::Views

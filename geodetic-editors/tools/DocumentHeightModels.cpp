/*
 * Starts from the default geoid folders and, only when the document has project settings, replaces
 * the project folder and the common data folder with theirs.
 */
#include "geodetic-editors/tools/DocumentHeightModels.h"

#include "document/TemplateModel.h"
#include "foundation/settings/ProjectSettings.h"

namespace Zel::GeodeticTools {

GeoidModelFolders DocumentGeoidFolders(const TemplateModel& doc)
{
    GeoidModelFolders folders = DefaultGeoidModelFolders();
    if (doc.projectSettings) {
        folders.projectFolder = doc.projectSettings->GetProjectFolder();
        folders.commonDataFolder = doc.projectSettings->GetDataRoot();
    }
    return folders;
}

}  // namespace Zel::GeodeticTools

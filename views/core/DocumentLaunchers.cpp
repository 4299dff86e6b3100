/*
 * Passes editing requests made through the launcher interface on to the document's
 * EditorLaunchers. Each method hands over its arguments in the order it received them and gives
 * back the result as it came, so the checks, the dialogs and the meaning of the return values rest
 * with EditorLaunchers.
 */
#include "views/core/DocumentLaunchers.h"

#include "document/EditorLaunchers.h"

namespace Zel::Views {

void DocumentLaunchers::EditGeneral() { m_launchers.EditGeneral(); }
bool DocumentLaunchers::EditGeodeticConfiguration(int mode, int index)
{
    return m_launchers.EditGeodeticConfiguration(mode, index);
}
bool DocumentLaunchers::EditGeodeticConfigurationChecked(int mode, int index)
{
    return m_launchers.EditGeodeticConfigurationChecked(mode, index);
}
bool DocumentLaunchers::EditHeightSettings(int mode, int index, std::int32_t itemType)
{
    return m_launchers.EditHeightSettings(mode, index, itemType);
}
void DocumentLaunchers::EditUtcToGpsCorrection(int mode, int index) { m_launchers.EditUtcToGpsCorrection(mode, index); }
int DocumentLaunchers::EditVelocityProfile(int mode, int index) { return m_launchers.EditVelocityProfile(mode, index); }
int DocumentLaunchers::EditObject(int mode, int index) { return m_launchers.EditObject(mode, index); }
int DocumentLaunchers::EditSystem(int mode, int index, std::int32_t objectId)
{
    return m_launchers.EditSystem(mode, index, objectId);
}
void DocumentLaunchers::EditOwningSystem(int mode, int index, const std::function<int(int)>& parentIndex)
{
    m_launchers.EditOwningSystem(mode, index, parentIndex);
}
// itemType comes first here but last in EditHeightSettings. These parameters are all integers, so
// swapped arguments would still compile.
int DocumentLaunchers::EditNodeItem(std::int32_t itemType, int mode, int index)
{
    return m_launchers.EditNodeItem(itemType, mode, index);
}
int DocumentLaunchers::EditLink(int mode, int index) { return m_launchers.EditLink(mode, index); }
int DocumentLaunchers::EditReferenceStation(int mode, int index)
{
    return m_launchers.EditReferenceStation(mode, index);
}
int DocumentLaunchers::EditRelatedSystem(int mode, int index, int position, std::int32_t objectId)
{
    return m_launchers.EditRelatedSystem(mode, index, position, objectId);
}

}  // namespace Zel::Views

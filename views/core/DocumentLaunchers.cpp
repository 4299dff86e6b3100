#include "views/core/DocumentLaunchers.h"

#include "document/TamsoraDoc.h"

namespace Zel::Views {

void DocumentLaunchers::EditGeneral() { m_doc.EditGeneral(); }
bool DocumentLaunchers::EditGeodeticConfiguration(int mode, int index)
{
    return m_doc.EditGeodeticConfiguration(mode, index);
}
bool DocumentLaunchers::EditGeodeticConfigurationChecked(int mode, int index)
{
    return m_doc.EditGeodeticConfigurationChecked(mode, index);
}
bool DocumentLaunchers::EditHeightSettings(int mode, int index, std::int32_t itemType)
{
    return m_doc.EditHeightSettings(mode, index, itemType);
}
void DocumentLaunchers::EditUtcToGpsCorrection(int mode, int index) { m_doc.EditUtcToGpsCorrection(mode, index); }
int DocumentLaunchers::EditVelocityProfile(int mode, int index) { return m_doc.EditVelocityProfile(mode, index); }
int DocumentLaunchers::EditObject(int mode, int index) { return m_doc.EditObject(mode, index); }
int DocumentLaunchers::EditSystem(int mode, int index, std::int32_t objectId)
{
    return m_doc.EditSystem(mode, index, objectId);
}
void DocumentLaunchers::EditOwningSystem(int mode, int index, const std::function<int(int)>& parentIndex)
{
    m_doc.EditOwningSystem(mode, index, parentIndex);
}
int DocumentLaunchers::EditNodeItem(std::int32_t itemType, int mode, int index)
{
    return m_doc.EditNodeItem(itemType, mode, index);
}
int DocumentLaunchers::EditLink(int mode, int index) { return m_doc.EditLink(mode, index); }
int DocumentLaunchers::EditReferenceStation(int mode, int index) { return m_doc.EditReferenceStation(mode, index); }
int DocumentLaunchers::EditRelatedSystem(int mode, int index, int position, std::int32_t objectId)
{
    return m_doc.EditRelatedSystem(mode, index, position, objectId);
}

}  // namespace Zel::Views

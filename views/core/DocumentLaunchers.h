/*
 * Adapts EditorLaunchers to the IItemLaunchers interface, so that code holding the interface can
 * open editors without knowing the document's class. The forward declaration is enough here
 * because only a reference is stored.
 */
#pragma once
// The tree's and the menus' launchers: the document's own.
#include "views/core/TreeCommands.h"

class EditorLaunchers;

namespace Zel::Views {

class DocumentLaunchers : public IItemLaunchers {
public:
    // Explicit, so an EditorLaunchers does not turn into an adapter unasked.
    explicit DocumentLaunchers(EditorLaunchers& launchers) : m_launchers(launchers) {}

    void EditGeneral() override;
    bool EditGeodeticConfiguration(int mode, int index) override;
    bool EditGeodeticConfigurationChecked(int mode, int index) override;
    bool EditHeightSettings(int mode, int index, std::int32_t itemType) override;
    void EditUtcToGpsCorrection(int mode, int index) override;
    int EditVelocityProfile(int mode, int index) override;
    int EditObject(int mode, int index) override;
    int EditSystem(int mode, int index, std::int32_t objectId) override;
    void EditOwningSystem(int mode, int index, const std::function<int(int)>& parentIndex) override;
    int EditNodeItem(std::int32_t itemType, int mode, int index) override;
    int EditLink(int mode, int index) override;
    int EditReferenceStation(int mode, int index) override;
    int EditRelatedSystem(int mode, int index, int position, std::int32_t objectId) override;

private:
    // Not owned: the EditorLaunchers must outlive this object.
    EditorLaunchers& m_launchers;
};

}  // namespace Zel::Views

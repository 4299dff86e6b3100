#pragma once
// What the item tree offers per item: the context menu entries, the editor
// launched by a double-click or by Edit and Copy, the object that new systems
// go on, the "New Node" rule, and the usage check before a deletion.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/EditModes.h"
#include "views/core/Commands.h"

class ItemQueries;

namespace Zel::Views {

class ItemTree;

// The launchers the tree and the menus hand their commands to; each returns
// the stored index or -1.
class IItemLaunchers {
public:
    virtual ~IItemLaunchers() = default;
    virtual void EditGeneral() = 0;
    virtual bool EditGeodeticConfiguration(int mode, int index) = 0;
    // Only in geodetic editing mode.
    virtual bool EditGeodeticConfigurationChecked(int mode, int index) = 0;
    virtual bool EditHeightSettings(int mode, int index, std::int32_t itemType) = 0;
    virtual void EditUtcToGpsCorrection(int mode, int index) = 0;
    virtual int EditVelocityProfile(int mode, int index) = 0;
    virtual int EditObject(int mode, int index) = 0;
    virtual int EditSystem(int mode, int index, std::int32_t objectId) = 0;
    // `parentIndex` gives the record of a record's parent node (-1 at the top).
    virtual void EditOwningSystem(int mode, int index, const std::function<int(int)>& parentIndex) = 0;
    virtual int EditNodeItem(std::int32_t itemType, int mode, int index) = 0;
    virtual int EditLink(int mode, int index) = 0;
    virtual int EditReferenceStation(int mode, int index) = 0;
    virtual int EditRelatedSystem(int mode, int index, int position, std::int32_t objectId) = 0;
};

// The text of a context-menu command.
std::string ContextMenuText(int id);
// The entries of the context menu of a record (separators as id 0); empty: no menu.
std::vector<MenuEntry> ContextMenuEntries(const ItemQueries& doc, const ItemTree& tree, int record,
                                          bool geodeticEditMode, bool chartDatumHasHeightState);
// Whether an object (by its item record) may carry systems.
bool ObjectMayCarrySystems(const ItemQueries& doc, int objectRecord);

// Runs the launcher of the record's type; throws std::invalid_argument for a bad index.
void DispatchEditItem(const ItemQueries& doc, const ItemTree& tree, IItemLaunchers& launchers, int mode, int record,
                      bool geodeticEditMode);
// The object that a new system from the tree goes on; -1 for none.
std::int32_t ContextObjectId(const ItemQueries& doc, const ItemTree& tree, int selectedHandle);
// "New Node" on a record: what the node launcher gets (item type 0: nothing).
struct NewNodeRequest {
    std::int32_t itemType = 0;
    int record = -1;
};
NewNodeRequest NewNodeFor(const ItemQueries& doc, const ItemTree& tree, int selectedHandle);

// The systems that use a node, or the nodes of an object, before a deletion.
struct NodeUsage {
    int count = 0;
    std::vector<std::string> systemNames;  // one per use
};
NodeUsage CountNodeUses(const ItemQueries& doc, int record);
// The refusal text for a record in use; empty when the deletion may go on.
std::string DeleteRefusalMessage(const ItemQueries& doc, int record);

}  // namespace Zel::Views

#pragma once
// The left pane: the template as a tree. The nodes mirror the Qt-free
// ItemTree; the view answers the document's hints and the tree's commands.
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

#include "views/core/ItemTree.h"
#include "views/core/TreeCommands.h"

class CTamsoraDoc;

namespace Zel::Views {

class ItemTreeView : public QTreeWidget {
    Q_OBJECT
public:
    ItemTreeView(CTamsoraDoc& doc, IItemLaunchers& launchers, QWidget* parent = nullptr);

    // The document's view hints.
    void OnUpdate(int hint, int index);
    // A command of the tree (context menu, main menu); false when not the tree's.
    bool HandleCommand(int id);
    // Delete with the usage check and the confirmation.
    void DeleteSelected();

    ItemTree& Model() { return m_model; }
    int SelectedHandle() const;
    int SelectedRecord() const;
    QTreeWidgetItem* ItemOf(int handle) const;
    void SelectHandle(int handle);
    // The context menu of the selected node (built; not shown).
    std::vector<MenuEntry> ContextEntries() const;
    void ShowContextMenu(const QPoint& globalPos);
    // Geodetic editing mode and chart datum state come from the frame.
    std::function<bool()> geodeticEditMode;
    // Asked before a deletion; true removes. Default: the confirmation dialog.
    std::function<bool(int handle)> confirmDelete;
    // Runs a command chosen in the context menu (the frame's commands as well as the tree's own).
    // Default: the tree's own only.
    std::function<void(int id)> runCommand;

signals:
    // The record of the selected node (-1: none, or a node the views are not told about)
    // whenever the selection changes without a selection hint to the views: a rebuild of
    // the nodes (hints 1 to 5 and 8) or a node without an item.
    void currentRecordChanged(int record);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter edits the selected item as a double-click does (when it has an editor).
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Mirror(bool whole = false);
    void ApplyRestore(const ItemTree::RestoreResult& r);
    void OnSelectionChanged();
    void SetBoldPath(QTreeWidgetItem* item, bool bold);
    void EditItem(int mode, int record);
    bool GeodeticMode() const;
    template <typename F>
    void Guarded(F&& f);

    CTamsoraDoc& m_doc;
    IItemLaunchers& m_launchers;
    ItemTree m_model;
    std::map<int, QTreeWidgetItem*> m_items;
    QTreeWidgetItem* m_bold = nullptr;
    bool m_editOnDoubleClick = true;
    bool m_mirroring = false;
};

}  // namespace Zel::Views

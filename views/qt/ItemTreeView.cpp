/*
 * Shows the document's item tree in a Qt widget and turns clicks, keys and menu choices into calls
 * of the editors. A hint from the document changes the Qt-free model first, then Mirror() makes
 * the widget's nodes match it, joined by the model's integer handles. A selection by the user goes
 * the other way, from the node through the model to the document's other views. While m_mirroring
 * is set, changes of selection and expansion are the program's own and are not taken for the
 * user's. Work that calls the document, the model or the editors mostly runs inside Guarded().
 */
#include "views/qt/ItemTreeView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "document/TamsoraDoc.h"
#include "foundation/text/Log.h"
#include "platform/Error.h"
#include "platform/Prompt.h"
#include "views/core/DocumentCommands.h"
#include "views/qt/ConfirmDeleteDialog.h"
#include "views/qt/Icons.h"

namespace Zel::Views {

// Makes no nodes yet: the tree stays empty until a hint leads to Mirror().
ItemTreeView::ItemTreeView(CTamsoraDoc& doc, IItemLaunchers& launchers, QWidget* parent)
    : QTreeWidget(parent), m_doc(doc), m_launchers(launchers), m_model(doc)
{
    setObjectName("itemTree");
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click is an edit here, so Qt's own expanding on it is switched off.
    setExpandsOnDoubleClick(false);
    m_model.chartDatumGnss = [this](bool hasGnss) { TellChartDatumGnss(m_doc, hasGnss); };
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    // Opening or folding a node by hand disarms editing by double-click, so a quick pair of clicks
    // that toggles a node does not also open its editor.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem*) {
        if (!m_mirroring)
            m_editOnDoubleClick = false;
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem*) {
        if (!m_mirroring)
            m_editOnDoubleClick = false;
    });
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    menuKey->setObjectName("contextMenuShortcut");
    connect(menuKey, &QShortcut::activated, this, [this] { ShowContextMenu(QCursor::pos()); });
    auto* deleteKey = new QShortcut(QKeySequence::Delete, this);
    deleteKey->setObjectName("deleteShortcut");
    // The key deletes only what the node's context menu would offer to delete; for other nodes it
    // does nothing.
    connect(deleteKey, &QShortcut::activated, this, [this] {
        for (const auto& e : ContextEntries())
            if (e.id == cmdDelete)
                DeleteSelected();
    });
}

template <typename F>
void ItemTreeView::Guarded(F&& f)
{
    // Exceptions end here: the event loop must never see one.
    try {
        f();
    } catch (const std::exception& e) {
        ZLog::LogMessage(ZLog::Error, "Item tree: %s", e.what());
        // Mirror() switches updates off, and an exception on its way skips the line that switches
        // them on; without this the tree would no longer repaint.
        setUpdatesEnabled(true);
    }
}

// A callback set from outside takes precedence over the document's own mode.
bool ItemTreeView::GeodeticMode() const { return geodeticEditMode ? geodeticEditMode() : m_doc.IsGeodeticEditMode(); }

QTreeWidgetItem* ItemTreeView::ItemOf(int handle) const
{
    auto it = m_items.find(handle);
    return it != m_items.end() ? it->second : nullptr;
}

// Each node keeps its record under UserRole and its handle under UserRole + 1. The result 0 means
// that nothing is selected.
int ItemTreeView::SelectedHandle() const
{
    const auto selected = selectedItems();
    return selected.isEmpty() ? 0 : selected.front()->data(0, Qt::UserRole + 1).toInt();
}

int ItemTreeView::SelectedRecord() const { return m_model.RecordOf(SelectedHandle()); }

// In single selection mode the current item also becomes the selected one, so this runs
// OnSelectionChanged() as a click would. A handle without a node is ignored.
void ItemTreeView::SelectHandle(int handle)
{
    if (QTreeWidgetItem* item = ItemOf(handle)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
}

// Makes the widget's nodes match the model, keeping expansion and selection: after an edit
// the nodes of the handles that stay are kept (their text, icon and record brought up to date,
// moved where the model moved them), those of new handles made and those of gone ones deleted;
// `whole` (or a tree without nodes yet) makes every node anew.
void ItemTreeView::Mirror(bool whole)
{
    m_mirroring = true;
    // Expansion and selection are read before a node is touched; they are kept as handles because
    // the node pointers may not survive.
    std::set<int> expanded;
    for (const auto& [h, item] : m_items)
        if (item->isExpanded())
            expanded.insert(h);
    const int selected = SelectedHandle();
    const bool hadNodes = !m_items.empty();
    setUpdatesEnabled(false);
    blockSignals(true);
    // The bold path is cleared while its nodes still exist, since m_bold may point to a node that
    // is deleted below.
    if (m_bold)
        SetBoldPath(m_bold, false);
    m_bold = nullptr;
    std::map<int, QTreeWidgetItem*> kept;
    if (whole || !hadNodes) {
        clear();
        m_items.clear();
    } else {
        // All old nodes move to `kept`. Placing a node takes it out again and enters it in
        // m_items, so what remains at the end belongs to handles the model has dropped.
        kept.swap(m_items);
    }
    // A record outside the document's items counts as type 0 instead of being used as an index.
    const auto typeOf = [this](const TreeNode* n) {
        return n->record >= 0 && static_cast<std::size_t>(n->record) < m_doc.items.size()
                   ? m_doc.items[static_cast<std::size_t>(n->record)].type
                   : 0;
    };
    // The children of `parent` (the invisible root at the top level) made to be `handles`, in order.
    auto place = [&](auto&& self, QTreeWidgetItem* parent, const std::vector<int>& handles) -> void {
        int at = 0;
        for (int handle : handles) {
            const TreeNode* n = m_model.Node(handle);
            const QString text = QString::fromStdString(n->text);
            const QIcon icon = ItemIcon(typeOf(n), n->image);
            QTreeWidgetItem* item = nullptr;
            bool fresh = false;
            // A handle found here keeps its node, and with it the pointer. The comparisons below
            // skip writes that would change nothing and cost a repaint.
            if (const auto found = kept.find(handle); found != kept.end()) {
                item = found->second;
                kept.erase(found);
                if (item->text(0) != text)
                    item->setText(0, text);
                if (item->icon(0).cacheKey() != icon.cacheKey())
                    item->setIcon(0, icon);
                if (item->data(0, Qt::UserRole).toInt() != n->record)
                    item->setData(0, Qt::UserRole, n->record);
                // With children A B C and the model's order B A C, position 0 holds A, so B is
                // taken out and put there; A and C then already stand right and are not moved.
                if (parent->child(at) != item) {
                    // parent() is null both for a top-level node and for one already detached;
                    // treeWidget() tells them apart, as a detached node belongs to no tree and
                    // needs no removal.
                    if (QTreeWidgetItem* from = item->parent()       ? item->parent()
                                                : item->treeWidget() ? invisibleRootItem()
                                                                     : nullptr)
                        from->removeChild(item);
                    parent->insertChild(at, item);
                }
            } else {
                item = new QTreeWidgetItem;
                item->setText(0, text);
                item->setIcon(0, icon);
                item->setData(0, Qt::UserRole, n->record);
                item->setData(0, Qt::UserRole + 1, handle);
                fresh = true;
            }
            m_items[handle] = item;
            // A new node gets its children before it joins the tree: the view's model then
            // announces one row for the whole branch instead of one per node.
            self(self, item, n->children);
            if (fresh)
                parent->insertChild(at, item);
            ++at;
        }
        // What is left behind the model's children: nodes moved elsewhere later, or gone.
        while (parent->childCount() > at)
            parent->removeChild(parent->child(at));
    };
    place(place, invisibleRootItem(), m_model.TopLevel());
    // The nodes of handles the model no longer has; those that stay were taken out of them, and
    // each is deleted alone.
    for (const auto& [h, item] : kept)
        item->takeChildren();
    // Deleting a node deletes its children too. The loop above has therefore emptied every node
    // first; otherwise a child that is also in `kept` would be deleted twice.
    for (const auto& [h, item] : kept)
        delete item;
    // Expansion is a state of the view, so it is set after the nodes have joined the tree. The
    // first filling follows the expand-all setting; later ones reopen what was open, and new nodes
    // start closed.
    for (const auto& [h, item] : m_items) {
        const bool open = hadNodes ? expanded.count(h) > 0 : (m_doc.settings.tree.flags & kTreeExpandAll) != 0;
        if (item->isExpanded() != open)
            item->setExpanded(open);
    }
    if (QTreeWidgetItem* item = ItemOf(selected))
        item->setSelected(true), setCurrentItem(item);
    else if (currentItem())
        setCurrentItem(nullptr);  // the view's neighbour of a node gone is no choice of the user's
    // With signals blocked, OnSelectionChanged() has not run, so the bold path and the record
    // signal are made up for below. The signal has to come after the unblocking, or it would be
    // lost.
    blockSignals(false);
    setUpdatesEnabled(true);
    m_mirroring = false;
    if (QTreeWidgetItem* item = currentItem())
        SetBoldPath(m_bold = item, true);
    emit currentRecordChanged(SelectedRecord());
}

// Makes the nodes anew, then opens or folds all of them as the result says. The selection comes
// last, with m_mirroring off, so that it is reported like a user's; handle 0 leaves the selection
// alone.
void ItemTreeView::ApplyRestore(const ItemTree::RestoreResult& r)
{
    Mirror(true);
    // setExpanded() sends signals here, and the flag keeps them from disarming editing by
    // double-click.
    m_mirroring = true;
    for (const auto& [h, item] : m_items)
        item->setExpanded(r.expand);
    m_mirroring = false;
    if (r.select)
        SelectHandle(r.select);
}

void ItemTreeView::OnUpdate(int hint, int index)
{
    Guarded([&] {
        switch (hint) {
        case hintRebuildTree: try { m_model.Rebuild();
            } catch (...) {
                // The view is made to match the model again; the error passes on unchanged.
                Mirror();
                throw;
            }
            ApplyRestore(m_model.Restore());
            break;
        case hintRefreshItem:
            if (!m_model.HandleOf(index))
                break;  // records without a node (e.g. conventions) have nothing to refresh
            m_model.RefreshItemNode(index);
            m_doc.RememberItemKeys(index);
            Mirror();
            // This switch has no case for hintSelectionChanged, so the hint does nothing if it
            // comes back to this view.
            m_doc.UpdateAllViews(hintSelectionChanged, index);
            break;
        case hintInsertItem: {
            const int handle = m_model.InsertItemNode(0, 0, index);
            // The node must exist in the widget before it can be selected, hence the mirroring
            // first. Handle 0 means the model made no node.
            Mirror();
            if (handle)
                SelectHandle(handle);
            break;
        }
        case hintDeleteItem:
        case hintDeleteSubtree:
            // The two hints differ in the flag handed to the model; the widget follows in the same
            // way.
            m_model.DeleteItemSubtree(index, hint == hintDeleteSubtree);
            Mirror();
            break;
        case hintSelectItem:
            // Index -1 leaves the selection as it is, but is still passed on to the document.
            if (index != -1)
                SelectHandle(m_model.HandleOf(index));
            m_doc.RememberItemKeys(index);
            break;
        case hintRestoreSelection: ApplyRestore(m_model.Restore()); break;
        default: break;
        }
    });
}

// Walks from the node up to its top-level ancestor; a null node does nothing.
void ItemTreeView::SetBoldPath(QTreeWidgetItem* item, bool bold)
{
    for (; item; item = item->parent()) {
        QFont f = item->font(0);
        f.setBold(bold);
        item->setFont(0, f);
    }
}

void ItemTreeView::OnSelectionChanged()
{
    if (m_mirroring)
        return;
    QTreeWidgetItem* item = currentItem();
    // The old path loses its bold before the new one gets it. In the other order, ancestors common
    // to both would end up plain.
    if (m_bold)
        SetBoldPath(m_bold, false);
    m_bold = item;
    if (!item) {
        emit currentRecordChanged(-1);
        return;
    }
    SetBoldPath(item, true);
    const int handle = item->data(0, Qt::UserRole + 1).toInt();
    Guarded([&] {
        const int record = m_model.RecordOf(handle);
        // The model decides whether the other views hear of this node. Either way one message goes
        // out, so the properties do not keep showing the previous record.
        if (m_model.SelectionChanged(handle))
            m_doc.UpdateAllViews(hintSelectionChanged, record);
        else
            emit currentRecordChanged(-1);  // a node the views are not told about shows nothing
    });
    // A new selection arms editing by double-click again.
    m_editOnDoubleClick = true;
}

void ItemTreeView::EditItem(int mode, int record)
{
    Guarded([&] { DispatchEditItem(m_doc, m_model, m_launchers, mode, record, GeodeticMode()); });
}

void ItemTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click edits; it never toggles the node.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Editing needs the node under the pointer to be the current one and no toggling just before.
    // A double-click that fails this just arms the next one.
    if (item && item == currentItem() && m_editOnDoubleClick) {
        // Read before the editor opens, because the editor may change the selection.
        const int record = SelectedRecord();
        EditItem(kModeEdit, record);
        Guarded([&] { m_doc.RememberItemKeys(record); });
    }
    m_editOnDoubleClick = true;
    event->accept();
}

void ItemTreeView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        const int record = SelectedRecord();
        const auto entries = ContextEntries();
        // Enter asks the context menu's entries whether the item can be edited; otherwise the key
        // goes on to the tree's standard handling.
        if (record >= 0 &&
            std::any_of(entries.begin(), entries.end(), [](const MenuEntry& e) { return e.id == cmdEdit; })) {
            EditItem(kModeEdit, record);
            Guarded([&] { m_doc.RememberItemKeys(record); });
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void ItemTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    // The menu is made from the selection, so the node under the pointer has to be selected first.
    setCurrentItem(item);
    ShowContextMenu(event->globalPos());
    m_editOnDoubleClick = true;
}

// Gives an empty list without a selected record and also when the making fails. Guarded() does not
// serve here, as it returns no value and is not const.
std::vector<MenuEntry> ItemTreeView::ContextEntries() const
{
    const int record = SelectedRecord();
    if (record < 0)
        return {};
    try {
        return ContextMenuEntries(m_doc, m_model, record, GeodeticMode(), ChartDatumHasHeightState(m_doc));
    } catch (const std::exception& e) {
        // No menu rather than the end of the program.
        Zel::LogHandledError(Zel::LogLevel::error, "The item's menu cannot be made", e);
        return {};
    }
}

void ItemTreeView::ShowContextMenu(const QPoint& globalPos)
{
    const auto entries = ContextEntries();
    if (entries.empty())
        return;
    QMenu menu(this);
    menu.setObjectName("itemContextMenu");
    for (const auto& e : entries) {
        if (e.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(CommandIcon(e.id), QString::fromStdString(e.text));
        a->setObjectName(QString("context%1").arg(e.id));
        const int id = e.id;
        connect(a, &QAction::triggered, this, [this, id] {
            // The callback, when set, replaces the tree's own handling instead of adding to it.
            if (runCommand)
                runCommand(id);
            else
                HandleCommand(id);
        });
    }
    // exec() returns when the menu closes, so the menu and its actions can live on the stack.
    menu.exec(globalPos);
}

// True means the command belongs to the tree, even if there was nothing to do, such as Edit
// without a selected record. The caller then must not try it elsewhere.
bool ItemTreeView::HandleCommand(int id)
{
    const int record = SelectedRecord();
    const int handle = SelectedHandle();
    switch (id) {
    case cmdContextMenuKey: ShowContextMenu(QCursor::pos()); return true;
    case cmdEdit:
        if (record >= 0)
            EditItem(kModeEdit, record);
        return true;
    case cmdCopy:
        if (record >= 0)
            EditItem(kModeCopy, record);
        return true;
    case cmdDelete: DeleteSelected(); return true;
    case cmdGeodeticConfiguration:
        Guarded([&] { m_launchers.EditGeodeticConfigurationChecked(kModeEdit, -1); });
        return true;
    case cmdNewSystemMenu:
    case cmdNewSystem:
        Guarded([&] { m_launchers.EditSystem(kModeNew, -1, ContextObjectId(m_doc, m_model, handle)); });
        return true;
    case cmdNewNode:
        Guarded([&] {
            const NewNodeRequest r = NewNodeFor(m_doc, m_model, handle);
            // Item type 0 means no node can be made at the selected place.
            if (r.itemType)
                m_launchers.EditNodeItem(r.itemType, kModeNew, r.record);
        });
        return true;
    case cmdNewAttStation:
        // The record is tested before it is used as an index; the command is for the parent of the
        // fixed nodes alone.
        if (record >= 0 && m_doc.items[static_cast<std::size_t>(record)].type == typeFixedNodeParent)
            Guarded([&] { m_launchers.EditNodeItem(typeAttNode, kModeNew, -1); });
        return true;
    case cmdNewReferenceStation:
        if (record >= 0 && m_doc.items[static_cast<std::size_t>(record)].type == typeSystem)
            Guarded([&] { m_launchers.EditReferenceStation(kModeNew, record); });
        return true;
    default:
        // The id's distance from the first of its range is the related system's number:
        // cmdNewRelatedFirst + 2 asks for number 2. The edit range below counts in the same way.
        if (id >= cmdNewRelatedFirst && id <= cmdNewRelatedLast) {
            Guarded([&] {
                m_launchers.EditRelatedSystem(kModeNew, record, id - cmdNewRelatedFirst,
                                              ContextObjectId(m_doc, m_model, handle));
            });
            return true;
        }
        if (id >= cmdEditRelatedFirst && id <= cmdEditRelatedLast) {
            Guarded([&] {
                m_launchers.EditRelatedSystem(kModeEdit, record, id - cmdEditRelatedFirst,
                                              ContextObjectId(m_doc, m_model, handle));
            });
            return true;
        }
        return false;
    }
}

void ItemTreeView::DeleteSelected()
{
    const int handle = SelectedHandle();
    const int record = m_model.RecordOf(handle);
    if (record < 0)
        return;
    Guarded([&] {
        // A refusal comes before the question, so the user is not asked about a deletion that
        // cannot be done.
        const std::string refusal = DeleteRefusalMessage(m_doc, record);
        if (!refusal.empty()) {
            Zel::ShowMessage(refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
            return;
        }
        const auto iconOf = [this](int h) {
            const QTreeWidgetItem* item = ItemOf(h);
            return item ? item->icon(0) : QIcon();
        };
        // A callback that is set takes the place of the dialog, and its answer is final.
        const bool yes = confirmDelete
                             ? confirmDelete(handle)
                             : ConfirmDeleteDialog(m_model, iconOf, handle, window()).exec() == QDialog::Accepted;
        if (!yes)
            return;
        m_doc.SetModifiedFlag(true);
        // The model goes first, because Mirror() copies whatever the model now holds.
        m_model.DeleteItemSubtree(record, false);
        Mirror();
    });
}

}  // namespace Zel::Views

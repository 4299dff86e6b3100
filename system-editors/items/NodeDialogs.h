#pragma once
// The node and link dialogs: a variable node, a link between the nodes of two
// objects, and the choice of nodes. Each works on its own copy of the item;
// OK hands the item back, Cancel writes nothing.
#include "controls/common/EntryDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "document/ItemEditors.h"
#include "system-editors/core/NodeDialogRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Zel::SystemEditors {

class VariableNodeDialog : public Zel::Controls::EntryDialog {
public:
    VariableNodeDialog(const EditorContext& context, int mode, int index, QWidget* parent = nullptr);
    VariableNodeModel& model() { return m_model; }
    void accept() override;

private:
    VariableNodeModel m_model;
    QLineEdit* m_name;
    QComboBox* m_object;
    QPushButton* m_newObject;
    QLineEdit* m_offsets[3];
    QLineEdit* m_sd;
};

class LinkDialog : public Zel::Controls::EntryDialog {
public:
    LinkDialog(const EditorContext& context, int mode, int index, QWidget* parent = nullptr);
    LinkModel& model() { return m_model; }
    void accept() override;

private:
    void show(const LinkModel::Lists& lists);
    // Rebuilds from the current selections; `clear` 1 or 2 drops that end's node.
    void rebuild(int clear);

    LinkModel m_model;
    QComboBox* m_objects[2];
    QComboBox* m_nodes[2];
};

class SelectNodesDialog : public Zel::Controls::EntryDialog {
public:
    SelectNodesDialog(const EditorContext& context, NodeSelection selection, QWidget* parent = nullptr);
    // After OK: the ids of the chosen nodes, in list order.
    const std::vector<std::int32_t>& chosen() const { return m_chosen; }
    void accept() override;

private:
    void fill();
    void addNode(std::int32_t itemType);

    EditorContext m_context;
    NodeSelection m_selection;
    QListWidget* m_list;
    std::vector<std::int32_t> m_chosen;
};

// The launchers' editors.
Zel::Doc::EditedItem RunVariableNodeDialog(const EditorContext& context, int mode, int index,
                                           QWidget* parent = nullptr);
Zel::Doc::EditedItem RunLinkDialog(const EditorContext& context, int mode, int index, QWidget* parent = nullptr);
// True on OK with the chosen ids.
bool RunSelectNodes(QWidget* parent, const EditorContext& context, const NodeSelection& selection,
                    std::vector<std::int32_t>& chosen);

}  // namespace Zel::SystemEditors

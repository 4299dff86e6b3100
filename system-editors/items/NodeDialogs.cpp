#include "system-editors/items/NodeDialogs.h"

#include "controls/common/FieldLength.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "document/EditModes.h"
#include "document/EditorLaunchers.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/DialogWidgets.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"

namespace Zel::SystemEditors {

// ---- Variable node --------------------------------------------------------------------

VariableNodeDialog::VariableNodeDialog(const EditorContext& context, int mode, int index, QWidget* parent)
    : EntryDialog(parent), m_model(context, mode, index)
{
    setObjectName("variableNodeDialog");
    setWindowTitle(Q(m_model.Caption()));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_name = NamedEdit(this, "name", Q(m_model.Name()));
    Zel::Controls::LimitFieldLength(m_name, 16);
    top->addRow("Name:", m_name);
    ComboRow objects = MakeComboRow(this, "object", "newObject");
    m_object = objects.combo;
    m_newObject = objects.add;
    FillCombo(m_object, m_model.Objects());
    SelectComboData(m_object, m_model.ObjectId());
    m_object->setEnabled(m_model.ObjectEditable());
    m_newObject->setEnabled(m_model.ObjectEditable());
    ConnectNewObject(m_newObject, m_object, context.launchers, {});
    top->addRow("Object:", objects.layout);
    layout->addLayout(top);

    auto* offsets = new QGroupBox("Offset from Object Reference Point", this);
    auto* grid = new QGridLayout(offsets);
    static const char* names[3] = {"offsetA", "offsetB", "offsetZ"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(Q(m_model.OffsetLabel(i)), offsets);
        label->setObjectName(QString("label") + names[i]);
        m_offsets[i] = NamedEdit(offsets, names[i], Q(m_model.OffsetText(i)));
        m_offsets[i]->setEnabled(!m_model.Locked());
        auto* unit = new QLabel(Q(m_model.UnitLabel(i)), offsets);
        unit->setObjectName(QString("unit") + names[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_offsets[i], i, 1);
        grid->addWidget(unit, i, 2);
    }
    layout->addWidget(offsets);
    auto* parameters = new QGroupBox("Offset Parameters", this);
    auto* row = new QHBoxLayout(parameters);
    auto* sdLabel = new QLabel("A-priori SD:", parameters);
    row->addWidget(sdLabel);
    m_sd = NamedEdit(parameters, "sd", Q(m_model.SdText()));
    sdLabel->setBuddy(m_sd);
    m_sd->setEnabled(!m_model.Locked());
    row->addWidget(m_sd);
    row->addWidget(new QLabel(Q(m_model.UnitLabel(3)), parameters));
    layout->addWidget(parameters);
    layout->addWidget(OkCancelButtons(this));
}

void VariableNodeDialog::accept()
{
    VariableNodeModel::Entry entry;
    entry.name = m_name->text().trimmed().toStdString();
    entry.objectId = ComboData(m_object);
    entry.a = m_offsets[0]->text().toStdString();
    entry.b = m_offsets[1]->text().toStdString();
    entry.z = m_offsets[2]->text().toStdString();
    entry.sd = m_sd->text().toStdString();
    if (const auto refused = m_model.Accept(entry)) {
        using F = VariableNodeModel::Field;
        QWidget* focus = m_name;
        switch (refused->field) {
        case F::Name: focus = m_name; break;
        case F::Object: focus = m_object; break;
        case F::OffsetA: focus = m_offsets[0]; break;
        case F::OffsetB: focus = m_offsets[1]; break;
        case F::OffsetZ: focus = m_offsets[2]; break;
        case F::Sd: focus = m_sd; break;
        }
        Warn(Zel::Controls::FieldMessage(focus, refused->message));
        focus->setFocus();
        return;
    }
    QDialog::accept();
}

// ---- Link -------------------------------------------------------------------------

LinkDialog::LinkDialog(const EditorContext& context, int mode, int index, QWidget* parent)
    : EntryDialog(parent), m_model(context, mode, index)
{
    setObjectName("linkDialog");
    setWindowTitle(Q(m_model.Caption()));
    auto* layout = new QVBoxLayout(this);
    for (int end = 0; end < 2; ++end) {
        const std::string n = std::to_string(end + 1);
        auto* group = new QGroupBox(Q("Link Point " + n), this);
        auto* form = new QFormLayout(group);
        ComboRow objects = MakeComboRow(group, ("object" + n).c_str(), ("newObject" + n).c_str());
        ComboRow nodes = MakeComboRow(group, ("node" + n).c_str(), ("newNode" + n).c_str(), ("editNode" + n).c_str());
        m_objects[end] = objects.combo;
        m_nodes[end] = nodes.combo;
        form->addRow("Object:", objects.layout);
        form->addRow("Node:", nodes.layout);
        layout->addWidget(group);
        const int clear = end + 1;
        ConnectNewObject(objects.add, objects.combo, context.launchers, [this, clear] { rebuild(clear); });
        ConnectNodeButtons(nodes.add, nodes.edit, nodes.combo, objects.combo, context.launchers);
        connect(objects.combo, qOverload<int>(&QComboBox::activated), this, [this, clear] { rebuild(clear); });
        connect(nodes.combo, qOverload<int>(&QComboBox::activated), this, [this] { rebuild(0); });
    }
    layout->addWidget(OkCancelButtons(this));
    show(m_model.Initial());
}

void LinkDialog::show(const LinkModel::Lists& lists)
{
    FillCombo(m_objects[0], lists.objects1);
    FillCombo(m_objects[1], lists.objects2);
    FillCombo(m_nodes[0], lists.nodes1);
    FillCombo(m_nodes[1], lists.nodes2);
    SelectComboData(m_objects[0], lists.object1);
    SelectComboData(m_objects[1], lists.object2);
    SelectComboData(m_nodes[0], lists.node1);
    SelectComboData(m_nodes[1], lists.node2);
}

void LinkDialog::rebuild(int clear)
{
    show(m_model.Rebuild(ComboData(m_objects[0]), ComboData(m_objects[1]), clear == 1 ? -1 : ComboData(m_nodes[0]),
                         clear == 2 ? -1 : ComboData(m_nodes[1])));
}

void LinkDialog::accept()
{
    if (const auto refused = m_model.Accept(ComboData(m_objects[0]), ComboData(m_objects[1]), ComboData(m_nodes[0]),
                                            ComboData(m_nodes[1]))) {
        using F = LinkModel::Field;
        const int end = refused->field == F::Object1 || refused->field == F::Node1 ? 0 : 1;
        const bool object = refused->field == F::Object1 || refused->field == F::Object2;
        QWidget* focus = object ? m_objects[end] : m_nodes[end];
        // Both ends have an "Object" and a "Node" row: the name says which end.
        Warn(Zel::Controls::NamedFieldMessage("Link point " + std::to_string(end + 1) + (object ? " object" : " node"),
                                              refused->message));
        focus->setFocus();
        return;
    }
    QDialog::accept();
}

// ---- Node selection -------------------------------------------------------------------

SelectNodesDialog::SelectNodesDialog(const EditorContext& context, NodeSelection selection, QWidget* parent)
    : EntryDialog(parent), m_context(context), m_selection(std::move(selection))
{
    setObjectName("selectNodes");
    setWindowTitle("Select Nodes");
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName("nodes");
    m_list->setSelectionMode(m_selection.single ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    const NodeButtons enabled = NodeButtonsFor(m_selection.kind);
    const struct {
        const char* text;
        const char* name;
        std::int32_t type;
        bool on;
    } adds[] = {{"&Add Variable Node", "addVariableNode", typeVariableNode, enabled.variable},
                {"Add &Fixed Node", "addFixedNode", typeFixedNode, enabled.fixed},
                {"Add &ATT Station", "addAttStation", typeAttNode, enabled.station}};
    for (const auto& a : adds) {
        auto* button = new QPushButton(a.text, this);
        button->setObjectName(a.name);
        button->setEnabled(a.on);
        const std::int32_t type = a.type;
        connect(button, &QPushButton::clicked, this, [this, type] { addNode(type); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    layout->addWidget(OkCancelButtons(this));
    fill();
}

void SelectNodesDialog::fill()
{
    m_list->clear();
    int preselected = -1;
    for (const NodeRow& row : ListNodes(m_context.texts, m_selection, &preselected)) {
        auto* item = new QListWidgetItem(Q(row.text), m_list);
        item->setData(Qt::UserRole, row.nodeId);
    }
    if (m_selection.single && preselected >= 0)
        m_list->setCurrentRow(preselected);
}

void SelectNodesDialog::addNode(std::int32_t itemType)
{
    if (m_context.launchers.EditNodeItem(itemType, kModeNew, -1) != -1)
        fill();
}

void SelectNodesDialog::accept()
{
    m_chosen.clear();
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            m_chosen.push_back(m_list->item(i)->data(Qt::UserRole).toInt());
    QDialog::accept();
}

// ---- Runners ------------------------------------------------------------------------

Zel::Doc::EditedItem RunVariableNodeDialog(const EditorContext& context, int mode, int index, QWidget* parent)
{
    Zel::Doc::EditedItem result;
    VariableNodeDialog dialog(context, mode, index, parent);
    if (dialog.exec() == QDialog::Accepted) {
        result.end = Zel::Doc::EditorEnd::Finish;
        result.item = dialog.model().TakeItem();
    }
    return result;
}

Zel::Doc::EditedItem RunLinkDialog(const EditorContext& context, int mode, int index, QWidget* parent)
{
    Zel::Doc::EditedItem result;
    if (mode != kModeNew && mode != kModeEdit)
        return result;
    LinkDialog dialog(context, mode, index, parent);
    if (dialog.exec() == QDialog::Accepted) {
        result.end = Zel::Doc::EditorEnd::Finish;
        result.item = dialog.model().TakeItem();
    }
    return result;
}

bool RunSelectNodes(QWidget* parent, const EditorContext& context, const NodeSelection& selection,
                    std::vector<std::int32_t>& chosen)
{
    SelectNodesDialog dialog(context, selection, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.chosen();
    return true;
}

}  // namespace Zel::SystemEditors

#include "system-editors/observations/SystemPageObsManLayback.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "document/ItemEditors.h"
#include "document/ComboSources.h"
#include "document/EditorLaunchers.h"
#include "document/ItemQueries.h"
#include "document/ItemTexts.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

// The object of a variable node; -1 when the node is none.
std::int32_t NodeObject(const ItemQueries& doc, std::int32_t nodeId)
{
    using Zel::Codecs::VariableNode;
    const auto node =
        nodeId > 0 ? ReadBlock<VariableNode>(subblockfields::FindByKeys(doc.items, VariableNode::kId, nodeId, -1, -1))
                   : std::nullopt;
    return node ? node->objectId2 : -1;
}

}  // namespace

CSystemPageObsManLayback::CSystemPageObsManLayback(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ObsManLayback), "Manual Layback Observation Parameters"), m_sheet(sheet)
{
    setObjectName("manualLaybackPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    const ComboRow objectRow = MakeComboRow(this, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    form->addRow("&Object:", objectRow.layout);
    const ComboRow nodeRow = MakeComboRow(this, "atNode", "newNode", "editNode");
    m_node = nodeRow.combo;
    m_newNode = nodeRow.add;
    m_editNode = nodeRow.edit;
    form->addRow("At &Node:", nodeRow.layout);
    layout->addLayout(form);
    auto* group = new QGroupBox("To Nodes", this);
    auto* inner = new QVBoxLayout(group);
    m_list = new QTreeWidget(group);
    m_list->setObjectName("toNodes");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({"Node", "Observation Name", "A-priori SD", "Scale Factor"});
    inner->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add = button("&Add", "add");
    m_remove = button("&Remove", "remove");
    m_edit = button("&Edit", "edit");
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    inner->addLayout(buttons);
    layout->addWidget(group, 1);

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    connect(m_node, qOverload<int>(&QComboBox::activated), this, [this] {
        m_editNode->setEnabled(m_node->currentIndex() >= 0);
        m_edit->setEnabled(false);
        m_remove->setEnabled(false);
        refresh();
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto n = m_list->selectedItems().size();
        m_edit->setEnabled(n == 1);
        m_remove->setEnabled(n >= 1);
    });
    EditorLaunchers& doc = m_sheet.model().launchers();
    ConnectNewObject(m_newObject, m_object, doc, [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newNode, m_editNode, m_node, m_object, doc);
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { edit(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { edit(); });
}

void CSystemPageObsManLayback::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    m_object->setCurrentIndex(-1);
    m_node->clear();
    const std::int32_t atNode = FirstLaybackAtNode(model.items);
    if (atNode >= 0 && model.item.Record().sys.SystemType() == 24) {
        m_object->setCurrentIndex(m_object->findData(NodeObject(model.queries(), atNode)));
        onObjectChanged();
    } else {
        model.ClearItems();
    }
    lockLocation(m_object->currentIndex() >= 0 && !model.items.empty());
    m_editNode->setEnabled(m_node->currentIndex() >= 0);
    m_edit->setEnabled(false);
    m_remove->setEnabled(false);
    refresh();
}

void CSystemPageObsManLayback::lockLocation(bool locked)
{
    for (QWidget* w : {static_cast<QWidget*>(m_object), static_cast<QWidget*>(m_newObject),
                       static_cast<QWidget*>(m_node), static_cast<QWidget*>(m_newNode)})
        w->setEnabled(!locked);
}

void CSystemPageObsManLayback::onObjectChanged()
{
    ComboSources& doc = m_sheet.model().comboSources();
    FillCombo(m_node, doc.FillNodeCombo(ComboData(m_object), false));
    m_node->setCurrentIndex(-1);
    for (const auto& item : m_sheet.model().items) {
        if (!item || item->Record().type != typeObservation)
            continue;
        using Zel::Codecs::ObservationDefinitionRecord;
        const auto def = ReadBlock<ObservationDefinitionRecord>(
            GetItemRecordBlockEntry(item->Record(), ObservationDefinitionRecord::kId, 1));
        const std::int32_t type = def ? def->type : 0, node = def ? def->node : 0;
        if (type == kLaybackObservation && m_node->findData(node) >= 0) {
            m_node->setCurrentIndex(m_node->findData(node));
            break;
        }
    }
    m_edit->setEnabled(false);
    m_remove->setEnabled(false);
    refresh();
}

void CSystemPageObsManLayback::refresh()
{
    SystemSheetModel& model = m_sheet.model();
    ItemTexts& doc = model.texts();
    m_list->clear();
    const std::int32_t atNode = ComboData(m_node);
    if (atNode >= 0) {
        for (const LaybackRow& r : LaybackRows(model.items, atNode)) {
            if (!doc.items.FindBlockByKeys(recVariableNode, r.toNode, -1, -1) || r.toNode <= 0)
                continue;  // a fixed node is kept but not listed
            std::string text;
            doc.GetItemText(model.items[static_cast<std::size_t>(r.index)]->Record(), &text, nullptr);
            auto* row = new QTreeWidgetItem(m_list);
            row->setText(0, Q(model.queries().GetNodeName(r.toNode)));
            row->setText(1, Q(text.empty() ? r.name : text));
            row->setText(2, Q(FormatLaybackValue(r.sd)));
            row->setText(3, Q(FormatLaybackValue(r.scale)));
            row->setData(0, Qt::UserRole, r.index);
        }
    }
    if (model.items.empty())
        lockLocation(false);
}

void CSystemPageObsManLayback::add()
{
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    const std::int32_t atNode = ComboData(m_node);
    if (atNode < 0)
        return;
    std::vector<std::int32_t> listed;
    for (const LaybackRow& r : LaybackRows(model.items, atNode))
        listed.push_back(r.toNode);
    std::vector<std::int32_t> chosen;
    if (!SystemPageDialogs().SelectNodes(this, model.context(), 1, listed, chosen))
        return;
    const sSysEntry& record = model.item.Record().sys;
    const std::int32_t unit = LengthUnitFromFactor(doc.units.GetConvToMeters(), doc.units);
    for (std::int32_t toNode : chosen) {
        const std::int32_t id = model.counters.Take(Zel::Controls::IdCounters::Observations);
        std::vector<std::string> taken;
        for (const LaybackRow& r : LaybackRows(model.items, atNode))
            taken.push_back(r.name);
        model.items.push_back(NewLaybackObservation(id, record.SystemId(), record.Name(),
                                                    doc.GetOwnerObjectName(NodeObject(doc, toNode)), atNode, toNode,
                                                    unit, doc.units, taken));
        lockLocation(true);
    }
    refresh();
}

void CSystemPageObsManLayback::remove()
{
    SystemSheetModel& model = m_sheet.model();
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        const int index = row->data(0, Qt::UserRole).toInt();
        if (index >= 0 && static_cast<std::size_t>(index) < model.items.size())
            FreeItemRecord(model.items[static_cast<std::size_t>(index)]->Record());
    }
    for (std::size_t i = model.items.size(); i-- > 0;)
        if (model.items[i]->Record().type == typeUndefined)
            model.items.erase(model.items.begin() + static_cast<std::ptrdiff_t>(i));
    refresh();
}

void CSystemPageObsManLayback::edit()
{
    SystemSheetModel& model = m_sheet.model();
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int index = selected.front()->data(0, Qt::UserRole).toInt();
    if (index < 0 || static_cast<std::size_t>(index) >= model.items.size())
        return;
    for (const LaybackRow& r : LaybackRows(model.items, ComboData(m_node))) {
        if (r.index != index)
            continue;
        std::string name = r.name;
        float sd = r.sd;
        double scale = r.scale;
        if (SystemPageDialogs().EditObservation(this, kLaybackObservation, name, sd, scale)) {
            SetLaybackProperties(*model.items[static_cast<std::size_t>(index)], name, sd, scale);
            refresh();
        }
        return;
    }
}

bool CSystemPageObsManLayback::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    if (validate) {
        auto fail = [](QWidget* w, const char* message) {
            Zel::ShowMessage(message, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            w->setFocus();
            return false;
        };
        if (m_object->currentIndex() < 0)
            return fail(m_object, "Please select a valid object");
        if (m_node->currentIndex() < 0)
            return fail(m_node, "Please select a valid node");
        if (model.items.empty())
            return fail(m_add, "Please define a valid observation");
        m_list->clearSelection();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_list->topLevelItem(i);
            const int index = row->data(0, Qt::UserRole).toInt();
            for (const LaybackRow& r : LaybackRows(model.items, ComboData(m_node)))
                if (r.index == index && r.name.empty()) {
                    Zel::ShowMessage("Please enter a name", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
                    row->setSelected(true);
                    m_edit->setFocus();
                    edit();
                    return false;
                }
        }
    }
    model.item.Record().type = typeObjectSystem;
    return true;
}

Leave CSystemPageObsManLayback::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

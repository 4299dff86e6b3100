#include "system-editors/observations/SystemPageParamBundle.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

#include "database/codecs/HeaderRecords.h"
#include "database/codesets/Units.h"
#include "database/items/WizardValidation.h"
#include "database/lists/LegacyTextField.h"
#include "document/BlockRecords.h"
#include "document/ComboSources.h"
#include "document/EditorContext.h"
#include "document/EditorLaunchers.h"
#include "document/ItemQueries.h"
#include "document/UnitContext.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

// The grid's option cell of `row`; null for a text cell.
QComboBox* OptionCell(QTableWidget* grid, int row) { return qobject_cast<QComboBox*>(grid->cellWidget(row, 1)); }

std::string Printf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

CSystemPageParamBundle::CSystemPageParamBundle(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamBundle), "Bundle ??? Definitions"), m_sheet(sheet)
{
    setObjectName("bundlePage");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("System parameters", this);
    auto* inner = new QVBoxLayout(group);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Object :", group));
    m_object = new QComboBox(group);
    m_object->setObjectName("object");
    top->addWidget(m_object, 1);
    auto button = [group](const char* text, const char* name) {
        auto* b = new QPushButton(text, group);
        b->setObjectName(name);
        return b;
    };
    m_add = button("Add", "add");
    m_remove = button("Remove", "remove");
    m_newNode = button("+", "newNode");
    m_editNode = button("p", "editNode");
    for (QPushButton* b : {m_add, m_remove, m_newNode, m_editNode})
        top->addWidget(b);
    inner->addLayout(top);
    auto* body = new QHBoxLayout;
    m_list = new QListWidget(group);
    m_list->setObjectName("sensors");
    body->addWidget(m_list, 1);
    m_grid = new QTableWidget(group);
    m_grid->setObjectName("grid");
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({"Description", "Value"});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    body->addWidget(m_grid, 2);
    inner->addLayout(body, 1);
    layout->addWidget(group, 1);

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_newNode, &QPushButton::clicked, this, [this] { nodeCommand(false); });
    connect(m_editNode, &QPushButton::clicked, this, [this] { nodeCommand(true); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const auto selected = m_list->selectedItems();
        if (!selected.isEmpty())
            m_current = selected.front()->data(Qt::UserRole).toInt();
        fillGrid();
        m_remove->setEnabled(!selected.isEmpty());
        m_editNode->setEnabled(!selected.isEmpty());
    });
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (m_filling || column != 1)
            return;
        // A refused cell keeps its text for the user to put right; the records keep their values.
        if (!copyCells(row))
            return;
        refreshList();
        fillGrid();
    });
}

int CSystemPageParamBundle::mode() const
{
    const int m = BundleMode(m_sheet.model().item.Record().sys.SystemType());
    return m >= 0 ? m : std::max(m_sheet.bundleMode(), 0);
}

CItemData* CSystemPageParamBundle::current() const
{
    const auto& items = m_sheet.model().items;
    return m_current >= 0 && static_cast<std::size_t>(m_current) < items.size()
               ? items[static_cast<std::size_t>(m_current)].get()
               : nullptr;
}

void CSystemPageParamBundle::activate()
{
    setWizardButtons(true, false, true);
    const QString title = QString::fromStdString(BundleTitle(mode()));
    setCaption(title);
    m_sheet.setTitleText(title);
    SystemSheetModel& model = m_sheet.model();
    const EditorContext& context = model.context();
    TemplateModel& doc = context.model;
    buildRows();
    FillCombo(m_object, context.comboSources.FillObjectCombo(false, -1));
    m_object->setCurrentIndex(-1);
    m_object->setEnabled(true);
    refreshList();
    fillGrid();
    bool located = false;
    if (CItemData* sensor = current()) {
        const std::int32_t node = ObsAtNode(DefinitionOf(*sensor));
        const int index = context.queries.FindNodeItemIndex(node);
        if (node > 0 && index >= 0 && doc.items[static_cast<std::size_t>(index)].type == typeVariableNode &&
            SelectComboData(m_object, context.queries.GetNodeObjectId(index))) {
            m_object->setEnabled(false);
            located = true;
        }
    }
    enableControls(located);
}

void CSystemPageParamBundle::enableControls(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_remove), static_cast<QWidget*>(m_newNode),
                       static_cast<QWidget*>(m_editNode), static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_grid)})
        w->setEnabled(on);
}

void CSystemPageParamBundle::onObjectChanged()
{
    enableControls(m_object->currentIndex() >= 0);
    fillGrid();
}

void CSystemPageParamBundle::buildRows()
{
    const QSignalBlocker block(m_grid);
    const std::int32_t slotCount = m_sheet.model().item.Record().sys.SlotCount();
    m_rows = BundleRows(mode(), slotCount);
    m_grid->setRowCount(static_cast<int>(m_rows.size()));
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        auto* label = new QTableWidgetItem(BundleRowLabel(m_rows[r]));
        label->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(static_cast<int>(r), 0, label);
        m_grid->removeCellWidget(static_cast<int>(r), 1);
        m_grid->setItem(static_cast<int>(r), 1, new QTableWidgetItem);
    }
}

void CSystemPageParamBundle::refreshList()
{
    SystemSheetModel& model = m_sheet.model();
    const EditorContext& context = model.context();
    const QSignalBlocker block(m_list);
    m_list->clear();
    const auto order = BundleSensorOrder(
        model.items, model.item.Record().sys.SystemId(), [&context](std::int32_t node) -> std::optional<float> {
            const std::uint8_t* b = node > 0 ? context.queries.GetNodeBlock(node) : nullptr;
            if (!b)
                return std::nullopt;
            using Zel::Codecs::VariableNode;
            float offset[3];
            VariableNode::ReadOffsets({b, VariableNode::kSize}, offset);
            return offset[1];
        });
    for (int index : order) {
        auto* row = new QListWidgetItem(Q(ObsName(DefinitionOf(*model.items[static_cast<std::size_t>(index)]))));
        row->setData(Qt::UserRole, index);
        m_list->addItem(row);
    }
    // Selection restore: the current sensor, else the first.
    QListWidgetItem* selected = nullptr;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toInt() == m_current)
            selected = m_list->item(i);
    if (!selected && m_list->count() > 0)
        selected = m_list->item(0);
    m_current = selected ? selected->data(Qt::UserRole).toInt() : -1;
    if (selected)
        selected->setSelected(true);
}

void CSystemPageParamBundle::fillGrid()
{
    SystemSheetModel& model = m_sheet.model();
    const EditorContext& context = model.context();
    CItemData* sensor = current();
    m_filling = true;
    const QSignalBlocker block(m_grid);
    if (!sensor) {
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            m_grid->removeCellWidget(r, 1);
            m_grid->setItem(r, 1, new QTableWidgetItem);
        }
        m_grid->setEnabled(false);
        m_filling = false;
        return;
    }
    const ObsRecordBytes d = DefinitionOf(*sensor);
    const auto p = Zel::Codecs::ObservationParametersRecord::Read(std::span<const std::uint8_t>(
        sensor->GetBlock(kObsParametersBlock, 1), Zel::Codecs::ObservationParametersRecord::kSize));
    const std::int32_t type = ObsType(d);
    const std::int32_t unit = Zel::Codecs::ObservationDefinitionRecord::Read(d).unit;
    auto valueText = [&](double value) {
        std::string text =
            Printf(("%." + std::to_string(context.unitContext.GetDecimalsForValueKind(unit)) + "f").c_str(), value);
        if (type != 61)
            text += " [" + GetUnitSymbol(unit) + "]";
        return text;
    };
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const int row = static_cast<int>(r);
        auto option = [&](const ComboList& list, std::int32_t value) {
            auto* box = new QComboBox(m_grid);
            box->setObjectName(QString("cell%1").arg(row));
            FillCombo(box, list);
            SelectComboData(box, value);
            m_grid->setCellWidget(row, 1, box);
            connect(box, qOverload<int>(&QComboBox::activated), this, [this] {
                copyCells();
                refreshList();
                fillGrid();
            });
        };
        auto text = [&](const std::string& t) {
            m_grid->removeCellWidget(row, 1);
            m_grid->setItem(row, 1, new QTableWidgetItem(Q(t)));
        };
        switch (m_rows[r]) {
        case BundleRow::Name: text(ObsName(d)); break;
        case BundleRow::Node: {
            const int index = context.queries.FindNodeItemIndex(ObsAtNode(d));
            const std::int32_t object = index >= 0 ? context.queries.GetNodeObjectId(index) : ComboData(m_object);
            option(context.comboSources.FillNodeCombo(object, false), ObsAtNode(d));
            break;
        }
        case BundleRow::Type:
            option(context.comboSources.FillObservationTypeCombo(model.item.Record().sys.SystemType()), type);
            break;
        case BundleRow::Unit: option(context.unitContext.FillUnitCombo(type), unit); break;
        case BundleRow::Co: text(valueText(p.fixedCorrection)); break;
        case BundleRow::Sd: text(valueText(p.sd)); break;
        case BundleRow::Scale: text(Printf("%f", p.scale)); break;
        case BundleRow::Slot1: text(ObsSlots(d)[0]); break;
        case BundleRow::Slot2: text(ObsSlots(d)[1]); break;
        }
    }
    m_grid->setEnabled(m_object->currentIndex() >= 0);
    m_filling = false;
}

bool CSystemPageParamBundle::copyCells(int editedRow)
{
    CItemData* sensor = current();
    if (!sensor)
        return true;
    BundleCells cells;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const int row = static_cast<int>(r);
        QComboBox* box = OptionCell(m_grid, row);
        const std::string t = m_grid->item(row, 1) ? m_grid->item(row, 1)->text().toStdString() : std::string();
        switch (m_rows[r]) {
        case BundleRow::Name: cells.name = t; break;
        case BundleRow::Node:
            if (box && box->currentIndex() >= 0)
                cells.node = ComboData(box);
            break;
        case BundleRow::Type:
            if (box && box->currentIndex() >= 0)
                cells.type = ComboData(box);
            break;
        case BundleRow::Unit:
            if (box && box->currentIndex() >= 0)
                cells.unit = ComboData(box);
            break;
        case BundleRow::Co: cells.co = t; break;
        case BundleRow::Scale: cells.scale = t; break;
        case BundleRow::Sd: cells.sd = t; break;
        case BundleRow::Slot1: cells.slot1 = t; break;
        case BundleRow::Slot2: cells.slot2 = t; break;
        }
    }
    const std::string refusal = CopyBundleCells(*sensor, cells);
    if (refusal.empty())
        return true;
    Zel::ShowMessage(refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    if (editedRow >= 0)
        m_grid->setCurrentCell(editedRow, 1);
    m_grid->setFocus();
    return false;
}

void CSystemPageParamBundle::add()
{
    SystemSheetModel& model = m_sheet.model();
    const EditorContext& context = model.context();
    TemplateModel& doc = context.model;
    if (m_object->currentIndex() < 0)
        return;
    copyCells();
    const std::int32_t id = model.counters.Take(Zel::Controls::IdCounters::Observations);
    std::vector<std::string> names;
    for (int i = 0; i < m_list->count(); ++i)
        names.push_back(m_list->item(i)->text().toStdString());
    ObservationValues v = BundleSensor(mode(), id, DefaultSensorName(mode(), names),
                                       context.queries.GetReferenceNodeId(ComboData(m_object)));
    v.systemId = model.item.Record().sys.SystemId();
    v.systemName = model.item.Record().sys.Name();
    model.items.push_back(MakeObservationItem(v, doc.units));
    m_current = static_cast<int>(model.items.size()) - 1;
    refreshList();
    fillGrid();
    m_object->setEnabled(false);
}

void CSystemPageParamBundle::remove()
{
    SystemSheetModel& model = m_sheet.model();
    if (CItemData* sensor = current()) {
        EmptyItem(*sensor);
        DropEmptiedItems(model.items);
    }
    m_current = -1;
    refreshList();
    if (m_list->count() == 0) {
        m_object->setEnabled(true);
        buildRows();
    }
    fillGrid();
}

void CSystemPageParamBundle::nodeCommand(bool edit)
{
    const EditorContext& context = m_sheet.model().context();
    QComboBox* nodeCell = nullptr;
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r] == BundleRow::Node)
            nodeCell = OptionCell(m_grid, static_cast<int>(r));
    if (!nodeCell)
        return;
    ComboTarget target(nodeCell);
    if (edit) {
        if (nodeCell->currentIndex() < 0)
            return;
        context.launchers.EditNodeForCombo(ComboData(nodeCell), &target, false);
    } else if (context.launchers.NewNodeForCombo(m_object->currentIndex() >= 0 ? ComboData(m_object) : -1, &target,
                                                 false) < 0) {
        return;
    }
    copyCells();
    refreshList();
    fillGrid();
}

Leave CSystemPageParamBundle::back()
{
    copyCells();
    m_sheet.model().item.Record().type = m_sheet.model().items.empty() ? typeSystem : typeObjectSystem;
    return Leave::go();
}

bool CSystemPageParamBundle::finish()
{
    SystemSheetModel& model = m_sheet.model();
    if (!copyCells())
        return false;
    const std::string name = model.item.Record().sys.Name();
    for (auto& item : model.items) {
        ObsRecordBytes bytes = DefinitionOf(*item);
        if (bytes.empty())
            continue;
        using Zel::Codecs::ObservationDefinitionRecord;
        subblockfields::Rewrite<ObservationDefinitionRecord>(bytes, [&](ObservationDefinitionRecord& d) {
            d.systemName = Zel::ToLegacyField(name, ObservationDefinitionRecord::kSystemNameCapacity - 1);
            d.toNode = 0;
            d.link = 0;
        });
        ReplaceDefinition(*item, bytes);
    }
    if (m_object->currentIndex() < 0) {
        ShowWizardValidationMessage(0);
        m_object->setFocus();
        return false;
    }
    if (model.items.empty()) {
        ShowWizardValidationMessage(7);
        m_add->setFocus();
        return false;
    }
    model.item.Record().type = typeObjectSystem;
    return true;
}

}  // namespace Zel::SystemEditors

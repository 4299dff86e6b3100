#include "system-editors/observations/SystemPageObsLists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <cstdio>
#include <set>

#include "controls/core/SheetFields.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "database/items/WizardValidation.h"
#include "database/lists/LegacyTextField.h"
#include "document/ComboSources.h"
#include "document/ItemQueries.h"
#include "document/ItemTexts.h"
#include "document/TemplateModel.h"
#include "platform/Prompt.h"
#include "survey/tides/TideStationRecords.h"
#include "system-editors/core/NodeDialogRules.h"
#include "system-editors/observations/ObservationDialogs.h"
#include "system-editors/sheet/PageChecks.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

bool IsObservationSystem(std::int32_t type)
{
    return type == 10 || type == 24 || type == 30 || type == 31 || type == 36 || type == 40 || type == 42;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

std::string ScaleText(double scale)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", scale);
    return text;
}

// The item of an observation id in the sheet's items; null when none.
CItemData* ItemOfRow(SystemSheetModel& model, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < model.items.size()
               ? model.items[static_cast<std::size_t>(index)].get()
               : nullptr;
}

}  // namespace

// ---- Shared list ------------------------------------------------------------------

ObservationListPage::ObservationListPage(int pageId, const QString& caption, CSystemWizSheet& sheet)
    : WizardPage(pageId, caption), m_sheet(sheet)
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName("observations");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void ObservationListPage::readSlots()
{
    const CDriversIO& drivers = m_sheet.model().templateModel().drivers;
    const std::int32_t driverId = m_sheet.model().item.Record().sys.DriverId();
    m_slotCount = drivers.GetNumberOfSlots(driverId);
    m_slotValues.clear();
    drivers.GetPossibleSlotValues(driverId, m_slotValues, 10);
}

void ObservationListPage::setUpColumns(const QString& second)
{
    QStringList labels{"Observation Name"};
    m_hasSecond = !second.isEmpty();
    if (m_hasSecond)
        labels << second;
    if (m_slotCount >= 1)
        labels << "Slot 1";
    if (m_slotCount >= 2)
        labels << "Slot 2";
    m_list->clear();
    m_list->setColumnCount(static_cast<int>(labels.size()));
    m_list->setHeaderLabels(labels);
    // The name takes what the other columns, a quarter each, leave.
    const int width = std::max(m_list->viewport()->width(), 400);
    for (int c = 1; c < labels.size(); ++c)
        m_list->setColumnWidth(c, width / 4);
    m_list->setColumnWidth(0, width - (static_cast<int>(labels.size()) - 1) * (width / 4));
}

void ObservationListPage::refreshList(const std::function<std::string(const ObservationRow&)>& second)
{
    SystemSheetModel& model = m_sheet.model();
    ItemTexts& doc = model.texts();
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const ObservationRow& r : ObservationRows(model.items)) {
        std::string text;
        doc.GetItemText(model.items[static_cast<std::size_t>(r.index)]->Record(), &text, nullptr);
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, Q(text.empty() ? r.name : text));
        int column = 1;
        if (m_hasSecond)
            row->setText(column++, Q(second ? second(r) : std::string()));
        if (m_slotCount >= 1)
            row->setText(column++, Q(r.slot1));
        if (m_slotCount >= 2)
            row->setText(column++, Q(r.slot2));
        row->setData(0, Qt::UserRole, r.index);
    }
}

std::vector<int> ObservationListPage::selectedItems() const
{
    std::vector<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            out.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return out;
}

QTreeWidgetItem* ObservationListPage::rowOfItem(int index) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == index)
            return m_list->topLevelItem(i);
    return nullptr;
}

std::optional<std::array<std::string, 2>> ObservationListPage::editSelectedSlots(int firstColumn)
{
    SystemSheetModel& model = m_sheet.model();
    const auto selected = selectedItems();
    if (driverDefined() || selected.empty())
        return std::nullopt;
    CItemData* item = ItemOfRow(model, selected.front());
    if (!item)
        return std::nullopt;
    const ObsRecordBytes def = DefinitionOf(*item);
    auto [slot1, slot2] = ObsSlots(def);
    if (!SystemPageDialogs().EditSlots(this, m_slotCount, m_slotValues, slot1, slot2))
        return std::nullopt;
    SetObservationSlots(*item, slot1, slot2);
    const ObsRecordBytes stored = DefinitionOf(*item);
    const std::array<std::string, 2> texts = ObsSlots(stored);
    if (QTreeWidgetItem* row = rowOfItem(selected.front()))
        for (int k = 0; k < 2 && k < m_slotCount; ++k)
            row->setText(firstColumn + k, Q(texts[static_cast<std::size_t>(k)]));
    return texts;
}

void ObservationListPage::removeSelected()
{
    SystemSheetModel& model = m_sheet.model();
    for (int index : selectedItems())
        if (CItemData* item = ItemOfRow(model, index))
            EmptyItem(*item);
    DropEmptiedItems(model.items);
}

bool ObservationListPage::checkList() const
{
    return CheckObservationList(ObservationRows(m_sheet.model().items), m_slotCount,
                                [](int kind) { return ShowWizardValidationMessage(kind); });
}

bool ObservationListPage::driverDefined() const { return m_sheet.model().userDefinedDriver; }

std::int32_t ObservationListPage::systemType() const { return m_sheet.model().item.Record().sys.SystemType(); }

void ObservationListPage::restartItems()
{
    SystemSheetModel& model = m_sheet.model();
    model.ClearItems();
    if (driverDefined())
        model.AddObservationsFromDriverDefinition(m_slotCount);
}

// ---- Observations at nodes -----------------------------------------------------------

CSystemPageObsDefinition::CSystemPageObsDefinition(CSystemWizSheet& sheet)
    : ObservationListPage(static_cast<int>(SystemPage::ObsDefinition), "Observation Definition", sheet)
{
    setObjectName("observationDefinitionPage");
    auto* layout = new QVBoxLayout(this);
    auto* location = new QGroupBox("System Location", this);
    auto* locForm = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(location, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    locForm->addRow("&Object:", objectRow.layout);
    layout->addWidget(location);
    auto* group = new QGroupBox("Observations", this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add = Button(group, "&Add...", "add");
    m_remove = Button(group, "&Remove", "remove");
    m_edit = Button(group, "&Edit...", "edit");
    m_editSlot = Button(group, "Edit &Slot...", "editSlot");
    for (QPushButton* b : {m_add, m_remove, m_edit, m_editSlot})
        buttons->addWidget(b);
    buttons->addStretch(1);
    inner->addLayout(buttons);
    auto* slotForm = new QFormLayout;
    for (int k = 0; k < 2; ++k) {
        m_slotChoosers[k] = new QComboBox(group);
        m_slotChoosers[k]->setObjectName(k == 0 ? "slotChooser1" : "slotChooser2");
        slotForm->addRow(k == 0 ? "Slot 1:" : "Slot 2:", m_slotChoosers[k]);
        connect(m_slotChoosers[k], qOverload<int>(&QComboBox::activated), this, [this, k] { slotChosen(k); });
    }
    inner->addLayout(slotForm);
    layout->addWidget(group, 1);

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, sheet.model().launchers(), [this] { onObjectChanged(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_editSlot->isVisible() && m_editSlot->isEnabled())
            editSlots();
        else if (m_edit->isEnabled())
            edit();
    });
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        removeSelected();
        refresh();
        onSelectionChanged();
    });
    connect(m_edit, &QPushButton::clicked, this, [this] { edit(); });
    connect(m_editSlot, &QPushButton::clicked, this, [this] { editSlots(); });
}

void CSystemPageObsDefinition::enableObject(bool on)
{
    m_object->setEnabled(on);
    m_newObject->setEnabled(on);
}

void CSystemPageObsDefinition::refresh()
{
    refreshList();
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    const auto rows = ObservationRows(model.items);
    if (!rows.empty()) {
        const int nodeIndex = doc.FindNodeItemIndex(rows.front().atNode);
        if (rows.front().atNode > 0 && nodeIndex >= 0 &&
            doc.items[static_cast<std::size_t>(nodeIndex)].type == typeVariableNode)
            SelectComboData(m_object, doc.GetNodeObjectId(nodeIndex));
    } else {
        enableObject(true);
    }
}

void CSystemPageObsDefinition::activate()
{
    setWizardButtons(true, true, false);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    readSlots();
    FillCombo(m_object, doc.FillObjectCombo(true, -1));
    m_object->setCurrentIndex(-1);
    enableObject(true);
    for (int k = 0; k < 2; ++k) {
        QComboBox* chooser = m_slotChoosers[k];
        chooser->clear();
        for (std::size_t i = 0; i < m_slotValues.size(); ++i)
            chooser->addItem(Q(Zel::Controls::CutToFieldBytes(m_slotValues[i], 10)), static_cast<int>(i));
        chooser->setCurrentIndex(-1);
        chooser->setVisible(m_slotCount >= k + 1);
        chooser->setEnabled(m_slotCount >= k + 1);
    }
    m_editSlot->setVisible(m_slotCount >= 1);
    m_editSlot->setEnabled(m_slotCount >= 1);
    setUpColumns({});

    if (!ObservationRows(model.items).empty() && IsObservationSystem(systemType())) {
        SelectComboData(m_object, model.queries().GetSystemObjectId(model.item.Record().sys));
        refresh();
        if (m_list->topLevelItemCount() > 0) {
            m_list->topLevelItem(0)->setSelected(true);
            m_list->setCurrentItem(m_list->topLevelItem(0));
            m_list->setFocus();
        }
    } else {
        restartItems();
        refresh();
    }
    if (m_object->currentIndex() < 0)
        SelectComboData(m_object, model.objectSelection);
    else
        enableObject(false);
    onObjectChanged();
    onSelectionChanged();
}

void CSystemPageObsDefinition::onObjectChanged()
{
    const bool chosen = m_object->currentIndex() >= 0;
    m_list->setEnabled(chosen);
    m_add->setEnabled(chosen && !driverDefined());
    m_remove->setEnabled(false);
    m_editSlot->setEnabled(false);
    if (chosen && systemType() == 24 && ComboData(m_object) == 0) {
        m_add->setEnabled(false);
        m_editSlot->setEnabled(false);
    }
    if (chosen)
        m_sheet.model().objectSelection = ComboData(m_object);
}

void CSystemPageObsDefinition::onSelectionChanged()
{
    const auto selected = selectedItems();
    const bool dd = driverDefined();
    m_edit->setEnabled(selected.size() == 1);
    m_editSlot->setEnabled(selected.size() == 1 && !dd && m_slotCount >= 1 &&
                           !(systemType() == 24 && ComboData(m_object) == 0));
    m_remove->setEnabled(!selected.empty() && !dd);
    for (int k = 0; k < 2; ++k) {
        QComboBox* chooser = m_slotChoosers[k];
        const QSignalBlocker block(chooser);
        chooser->setCurrentIndex(-1);
        if (selected.empty())
            continue;
        const QTreeWidgetItem* row = rowOfItem(selected.front());
        const int column = 1 + k;
        if (row && column < m_list->columnCount() && !row->text(column).isEmpty())
            chooser->setCurrentIndex(chooser->findText(row->text(column), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void CSystemPageObsDefinition::add()
{
    SystemSheetModel& model = m_sheet.model();
    TemplateModel& doc = model.templateModel();
    const sSysEntry& record = model.item.Record().sys;
    DefineObservationsSetup setup;
    setup.objectId = ComboData(m_object);
    setup.systemType = systemType();
    setup.systemId = record.SystemId();
    setup.systemName = record.Name();
    std::vector<ObsRecordBytes> records;
    for (const ObservationRow& r : ObservationRows(model.items))
        records.push_back(DefinitionOf(*model.items[static_cast<std::size_t>(r.index)]));
    if (!SystemPageDialogs().DefineObservations(this, model.context(), setup, records))
        return;
    std::set<std::int32_t> kept;
    for (const ObsRecordBytes& r : records)
        kept.insert(ObsId(r));
    for (const ObservationRow& r : ObservationRows(model.items))
        if (!kept.count(r.id))
            EmptyItem(*model.items[static_cast<std::size_t>(r.index)]);
    const std::int32_t lengthUnit = LengthUnitFromFactor(doc.units.GetConvToMeters(), doc.units);
    for (const ObsRecordBytes& r : records) {
        if (ObsId(r) > 0)
            continue;
        const std::int32_t id = model.counters.Take(Zel::Controls::IdCounters::Observations);
        model.items.push_back(MakeObservationItem(DefinedObservation(r, id, lengthUnit), doc.units));
        enableObject(false);
    }
    DropEmptiedItems(model.items);
    refresh();
    if (m_list->topLevelItemCount() > 0) {
        m_list->clearSelection();
        m_list->topLevelItem(0)->setSelected(true);
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->setFocus();
    }
    onSelectionChanged();
}

void CSystemPageObsDefinition::edit()
{
    SystemSheetModel& model = m_sheet.model();
    const auto selected = selectedItems();
    CItemData* item = selected.size() == 1 ? ItemOfRow(model, selected.front()) : nullptr;
    if (!item)
        return;
    const sSysEntry& record = model.item.Record().sys;
    DefineObservationsSetup setup;
    setup.objectId = ComboData(m_object);
    setup.systemType = systemType();
    setup.editMode = true;
    setup.driverDefined = driverDefined();
    setup.systemId = record.SystemId();
    setup.systemName = record.Name();
    for (const ObservationRow& r : ObservationRows(model.items))
        if (model.items[static_cast<std::size_t>(r.index)].get() != item)
            setup.otherNames.push_back(ObsName(DefinitionOf(*model.items[static_cast<std::size_t>(r.index)])));
    std::vector<ObsRecordBytes> records{DefinitionOf(*item)};
    if (!SystemPageDialogs().DefineObservations(this, model.context(), setup, records) || records.empty())
        return;
    ReplaceDefinition(*item, records[0]);
    refresh();
    if (QTreeWidgetItem* row = rowOfItem(selected.front()))
        row->setSelected(true);
}

void CSystemPageObsDefinition::editSlots()
{
    const auto stored = editSelectedSlots(1);
    if (!stored)
        return;
    const std::array<std::string, 2>& texts = *stored;
    for (int k = 0; k < 2; ++k) {
        const std::string& text = texts[static_cast<std::size_t>(k)];
        if (k >= m_slotCount || text.empty())
            continue;
        // A new identifier joins the choosers (both with two slots).
        for (int c = 0; c < (m_slotCount >= 2 ? 2 : 1); ++c)
            if (m_slotChoosers[c]->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                m_slotChoosers[c]->addItem(Q(text), m_slotChoosers[c]->count());
        const QSignalBlocker block(m_slotChoosers[k]);
        m_slotChoosers[k]->setCurrentIndex(
            m_slotChoosers[k]->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void CSystemPageObsDefinition::slotChosen(int which)
{
    SystemSheetModel& model = m_sheet.model();
    const auto selected = selectedItems();
    if (selected.empty())
        return;
    CItemData* item = ItemOfRow(model, selected.front());
    if (!item)
        return;
    const ObsRecordBytes def = DefinitionOf(*item);
    std::array<std::string, 2> slotTexts = ObsSlots(def);
    slotTexts[static_cast<std::size_t>(which)] = m_slotChoosers[which]->currentText().toStdString();
    SetObservationSlots(*item, slotTexts[0], slotTexts[1]);
    if (QTreeWidgetItem* row = rowOfItem(selected.front()); row && 1 + which < m_list->columnCount())
        row->setText(1 + which,
                     Q(Zel::Controls::CutToFieldBytes(slotTexts[static_cast<std::size_t>(which)], kObsSlotMax)));
}

bool CSystemPageObsDefinition::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    if (validate) {
        for (const ObservationRow& r : ObservationRows(model.items))
            if (r.atNode == -1) {
                Zel::ShowMessage("Please edit observation properties", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
                m_edit->setFocus();
                return false;
            }
    }
    model.item.Record().type = ComboData(m_object) > 0 ? typeObjectSystem : typeSystem;
    return true;
}

Leave CSystemPageObsDefinition::next()
{
    if (!RequireChoice(m_object, 0))
        return Leave::stay();
    if (m_list->topLevelItemCount() == 0) {
        ShowWizardValidationMessage(7);
        m_add->setFocus();
        return Leave::stay();
    }
    return checkList() && save(true) ? Leave::go() : Leave::stay();
}

Leave CSystemPageObsDefinition::back()
{
    save(false);
    return Leave::go();
}

bool CSystemPageObsDefinition::finish() { return save(true); }

// ---- Generic observations -------------------------------------------------------------

CSystemPageObsGeneric::CSystemPageObsGeneric(CSystemWizSheet& sheet)
    : ObservationListPage(static_cast<int>(SystemPage::ObsGeneric), "Generic Observation Definition", sheet)
{
    setObjectName("genericObservationPage");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add = Button(this, "&Add", "add");
    m_remove = Button(this, "&Remove", "remove");
    m_edit = Button(this, "&Edit", "edit");
    for (QPushButton* b : {m_add, m_remove, m_edit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { edit(); });
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { edit(); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        removeSelected();
        refresh();
        onSelectionChanged();
    });
}

void CSystemPageObsGeneric::refresh()
{
    refreshList([](const ObservationRow& r) { return ScaleText(r.scale); });
}

void CSystemPageObsGeneric::activate()
{
    setWizardButtons(true, true, false);
    readSlots();
    setUpColumns("Scale Factor");
    if (ObservationRows(m_sheet.model().items).empty() || systemType() != 23)
        restartItems();
    refresh();
    m_add->setEnabled(!driverDefined());
    m_remove->setEnabled(false);
    m_edit->setEnabled(false);
}

void CSystemPageObsGeneric::onSelectionChanged()
{
    const auto n = selectedItems().size();
    const bool on = !driverDefined();
    m_add->setEnabled(on);
    m_edit->setEnabled(on && n == 1);
    m_remove->setEnabled(on && n >= 1);
}

void CSystemPageObsGeneric::add()
{
    SystemSheetModel& model = m_sheet.model();
    std::string name = InitialObservationName(kGenericObservation, 0), slot1, slot2;
    double scale = 1.0;
    if (!SystemPageDialogs().EditObservationNameAndSlots(this, kGenericObservation, m_slotCount, m_slotValues, name,
                                                         slot1, slot2, scale) ||
        name.empty())
        return;
    ObservationValues v = GenericObservation(model.counters.Take(Zel::Controls::IdCounters::Observations), name, slot1,
                                             m_slotCount >= 2 ? slot2 : std::string(), scale);
    v.systemId = model.item.Record().sys.SystemId();
    v.systemName = model.item.Record().sys.Name();
    model.items.push_back(MakeObservationItem(v, model.templateModel().units));
    refresh();
    onSelectionChanged();
}

void CSystemPageObsGeneric::edit()
{
    if (driverDefined())
        return;
    SystemSheetModel& model = m_sheet.model();
    const auto selected = selectedItems();
    CItemData* item = selected.size() == 1 ? ItemOfRow(model, selected.front()) : nullptr;
    if (!item)
        return;
    ObservationRow row;
    for (const ObservationRow& r : ObservationRows(model.items))
        if (r.index == selected.front())
            row = r;
    std::string name = row.name, slot1 = row.slot1, slot2 = row.slot2;
    double scale = row.scale;
    if (!SystemPageDialogs().EditObservationNameAndSlots(this, row.type, m_slotCount, m_slotValues, name, slot1, slot2,
                                                         scale))
        return;
    SetObservationName(*item, name);
    SetObservationScale(*item, scale);
    SetObservationSlots(*item, slot1, slot2);
    refresh();
    if (QTreeWidgetItem* r = rowOfItem(selected.front()))
        r->setSelected(true);
}

Leave CSystemPageObsGeneric::next()
{
    if (!checkList())
        return Leave::stay();
    m_sheet.model().item.Record().type = typeSystem;
    return Leave::go();
}

bool CSystemPageObsGeneric::finish()
{
    m_sheet.model().item.Record().type = typeSystem;
    return true;
}

// ---- Tide observations ---------------------------------------------------------------

CSystemPageObsTide::CSystemPageObsTide(CSystemWizSheet& sheet)
    : ObservationListPage(static_cast<int>(SystemPage::ObsTide), "Tide Gauge Observation Parameters", sheet)
{
    setObjectName("tideObservationPage");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_addTide = Button(this, "&Add Tide", "addTide");
    m_addGeneric = Button(this, "Add &Generic", "addGeneric");
    m_remove = Button(this, "&Remove", "remove");
    m_editTide = Button(this, "&Edit Tide", "editTide");
    m_editSlot = Button(this, "Edit &Slot", "editSlot");
    for (QPushButton* b : {m_addTide, m_addGeneric, m_remove, m_editTide, m_editSlot})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editSlots(); });
    connect(m_addTide, &QPushButton::clicked, this, [this] { addTide(); });
    connect(m_addGeneric, &QPushButton::clicked, this, [this] { addGeneric(); });
    connect(m_editTide, &QPushButton::clicked, this, [this] { editTide(); });
    connect(m_editSlot, &QPushButton::clicked, this, [this] { editSlots(); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        removeSelected();
        refresh();
        onSelectionChanged();
    });
}

std::int32_t CSystemPageObsTide::nodeKind() const
{
    return m_sheet.model().item.Record().sys.DriverId() == kAdmiraltyTideTableDriver ? 42 : 41;
}

std::string CSystemPageObsTide::fixedNodeText(std::int32_t node) const
{
    if (node <= 0)
        return "Undefined";
    ItemQueries& doc = m_sheet.model().queries();
    const int index = doc.FindNodeItemIndex(node);
    if (index >= 0 && doc.items[static_cast<std::size_t>(index)].type == typeFixedNode)
        return doc.GetNodeName(node);
    for (const sItemData& item : doc.items) {
        if (item.type != typeAttNode)
            continue;
        const auto keeper = Zel::Tides::MakeTideStationKeeperFromRecord(item);
        if (keeper && keeper->GetFixedNodeId() == node)
            return keeper->GetName();
    }
    return "Undefined";
}

void CSystemPageObsTide::refresh()
{
    refreshList([this](const ObservationRow& r) { return fixedNodeText(r.atNode); });
}

void CSystemPageObsTide::activate()
{
    setWizardButtons(true, true, false);
    readSlots();
    setUpColumns("Fixed Node");
    if (ObservationRows(m_sheet.model().items).empty() || systemType() != 22)
        restartItems();
    refresh();
    m_addTide->setEnabled(!driverDefined());
    m_addGeneric->setEnabled(!driverDefined());
    m_editTide->setEnabled(false);
    m_editSlot->setEnabled(false);
    m_remove->setEnabled(false);
}

void CSystemPageObsTide::onSelectionChanged()
{
    const auto n = selectedItems().size();
    const bool dd = driverDefined();
    m_editTide->setEnabled(n == 1);
    m_editSlot->setEnabled(n == 1 && !dd);
    m_remove->setEnabled(n >= 1 && !dd);
}

void CSystemPageObsTide::addTide()
{
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    NodeSelection selection;
    selection.kind = nodeKind();
    for (const ObservationRow& r : ObservationRows(model.items))
        selection.excluded.insert(r.atNode);
    std::vector<std::int32_t> chosen;
    if (!SystemPageDialogs().ChooseNodes(this, model.context(), selection, chosen))
        return;
    for (std::int32_t node : chosen) {
        std::int32_t unit = -1;
        std::string name = doc.GetNodeName(node);
        if (selection.kind == 42) {
            for (const sItemData& item : doc.items) {
                if (item.type != typeAttNode)
                    continue;
                const auto keeper = Zel::Tides::MakeTideStationKeeperFromRecord(item);
                if (keeper && keeper->GetFixedNodeId() == node) {
                    unit = keeper->GetUnit();
                    if (doc.FindNodeItemIndex(node) < 0)
                        name = keeper->GetName();
                    break;
                }
            }
        }
        ObservationValues v =
            TideObservation(model.counters.Take(Zel::Controls::IdCounters::Observations), node, name, unit);
        v.systemId = model.item.Record().sys.SystemId();
        v.systemName = model.item.Record().sys.Name();
        model.items.push_back(MakeObservationItem(v, doc.units));
    }
    refresh();
    onSelectionChanged();
}

void CSystemPageObsTide::addGeneric()
{
    if (Zel::ShowMessage(kAddGenericQuestion, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION) != Zel::IDYES)
        return;
    SystemSheetModel& model = m_sheet.model();
    std::string name = InitialObservationName(kGenericObservation, 0);
    if (!SystemPageDialogs().EditObservationName(this, kGenericObservation, 22, name) || name.empty())
        return;
    ObservationValues v =
        GenericObservation(model.counters.Take(Zel::Controls::IdCounters::Observations), name, {}, {}, 1.0);
    v.systemId = model.item.Record().sys.SystemId();
    v.systemName = model.item.Record().sys.Name();
    model.items.push_back(MakeObservationItem(v, model.templateModel().units));
    refresh();
    onSelectionChanged();
}

void CSystemPageObsTide::editTide()
{
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    const auto selected = selectedItems();
    CItemData* item = selected.size() == 1 ? ItemOfRow(model, selected.front()) : nullptr;
    if (!item)
        return;
    NodeSelection selection;
    selection.kind = nodeKind();
    selection.single = true;
    for (const ObservationRow& r : ObservationRows(model.items)) {
        if (r.index == selected.front())
            selection.preselected = r.atNode;
        else
            selection.excluded.insert(r.atNode);
    }
    std::vector<std::int32_t> chosen;
    if (!SystemPageDialogs().ChooseNodes(this, model.context(), selection, chosen) || chosen.size() != 1)
        return;
    SetObservationAtNode(*item, chosen.front());
    SetObservationName(*item, doc.GetNodeName(chosen.front()));
    refresh();
    onSelectionChanged();
}

void CSystemPageObsTide::editSlots() { editSelectedSlots(2); }

Leave CSystemPageObsTide::next()
{
    if (!checkList())
        return Leave::stay();
    m_sheet.model().item.Record().type = typeSystem;
    return Leave::go();
}

Leave CSystemPageObsTide::back()
{
    m_sheet.model().item.Record().type = typeSystem;
    return Leave::go();
}

bool CSystemPageObsTide::finish()
{
    m_sheet.model().item.Record().type = typeSystem;
    return true;
}

}  // namespace Zel::SystemEditors

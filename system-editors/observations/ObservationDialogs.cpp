#include "system-editors/observations/ObservationDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/ObservationTypes.h"
#include "document/ComboSources.h"
#include "document/EditorContext.h"
#include "system-editors/sheet/FieldEdits.h"
#include "document/ItemQueries.h"
#include "document/ItemTexts.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/DialogWidgets.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/NodeDialogRules.h"
#include "system-editors/sheet/PageWidgets.h"

namespace Zel::SystemEditors {

namespace {

constexpr std::size_t kSlotMax = 10;

std::string Cut(const std::string& text, std::size_t bytes) { return Zel::Controls::CutToFieldBytes(text, bytes); }

}  // namespace

SlotControls EditSlotControls(std::int32_t slotCount, bool hasValues)
{
    SlotControls c;
    c.label1 = c.edit1 = c.list1 = slotCount > 0;
    c.label2 = slotCount > 1;
    c.list2 = slotCount > 0;
    if (hasValues) {
        c.list1Shown = true;
        c.edit1Shown = false;
        c.list2Shown = slotCount > 1;
        c.edit2Shown = !c.list2Shown;
        c.edit2 = false;
    } else {
        c.list1Shown = c.list2Shown = false;
        c.edit2 = slotCount > 1;
    }
    return c;
}

int LastMatchingValue(const std::vector<std::string>& values, const std::string& text)
{
    for (std::size_t i = values.size(); i-- > 0;)
        if (values[i] == text)
            return static_cast<int>(i);
    return -1;
}

std::string NameAfterSlotPick(const std::string& name, const std::string& slotValue)
{
    return name == "Generic" ? Cut(slotValue, kObsNameMax) : name;
}

std::string InitialObservationName(std::int32_t observationType, std::int32_t systemType)
{
    return observationType <= 0 ? std::string() : GetObservationTypeName(observationType, true, systemType);
}

// ---- Observation Name -------------------------------------------------------

ObservationNameDialog::ObservationNameDialog(const std::string& name, QWidget* parent) : EntryDialog(parent)
{
    setObjectName("observationName");
    setWindowTitle("Observation Name");
    auto* form = new QFormLayout(this);
    m_name = NamedEdit(this, "name", Q(Cut(name, kObsNameMax)), static_cast<int>(kObsNameMax));
    form->addRow("&Name:", m_name);
    form->addRow(OkCancelButtons(this));
}

std::string ObservationNameDialog::name() const { return Cut(m_name->text().toStdString(), kObsNameMax); }

// ---- Edit Slots ---------------------------------------------------------------

EditSlotDialog::EditSlotDialog(std::int32_t slotCount, const std::vector<std::string>& values, const std::string& slot1,
                               const std::string& slot2, QWidget* parent)
    : EntryDialog(parent), m_slots{slot1, slot2}
{
    setObjectName("editSlot");
    setWindowTitle("Edit Slots");
    const SlotControls c = EditSlotControls(slotCount, !values.empty());
    auto* grid = new QGridLayout(this);
    const bool labelOn[2] = {c.label1, c.label2};
    const bool editOn[2] = {c.edit1, c.edit2}, editShown[2] = {c.edit1Shown, c.edit2Shown};
    const bool listOn[2] = {c.list1, c.list2}, listShown[2] = {c.list1Shown, c.list2Shown};
    for (int k = 0; k < 2; ++k) {
        auto* label = new QLabel(k == 0 ? "Slot &1:" : "Slot &2:", this);
        label->setEnabled(labelOn[k]);
        QLineEdit* edit = NamedEdit(this, k == 0 ? "slot1" : "slot2", Q(m_slots[k]), static_cast<int>(kSlotMax));
        edit->setEnabled(editOn[k]);
        edit->setVisible(editShown[k]);
        QComboBox* list = NamedCombo(this, k == 0 ? "slotList1" : "slotList2");
        list->setEnabled(listOn[k]);
        list->setVisible(listShown[k]);
        if (k == 0 || slotCount > 1) {
            for (std::size_t i = 0; i < values.size(); ++i)
                list->addItem(Q(values[i]), static_cast<int>(i));
        }
        list->setCurrentIndex(
            LastMatchingValue(values, m_slots[k]) < list->count() ? LastMatchingValue(values, m_slots[k]) : -1);
        label->setBuddy(listShown[k] ? static_cast<QWidget*>(list) : edit);
        grid->addWidget(label, k, 0);
        grid->addWidget(edit, k, 1);
        grid->addWidget(list, k, 2);
        connect(edit, &QLineEdit::textEdited, this, [this, k](const QString& t) { m_slots[k] = t.toStdString(); });
        connect(list, qOverload<int>(&QComboBox::activated), this,
                [this, k, list] { m_slots[k] = list->currentText().toStdString(); });
    }
    grid->addWidget(OkCancelButtons(this), 2, 0, 1, 3);
}

// ---- Edit Observation Properties (name, slots, scale) ----------------------------

ObsNameAndSlotDialog::ObsNameAndSlotDialog(std::int32_t slotCount, const std::vector<std::string>& values,
                                           bool scaleEnabled, QWidget* parent)
    : EntryDialog(parent)
{
    setObjectName("obsNameAndSlot");
    setWindowTitle("Edit Observation Properties");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_name = NamedEdit(this, "name", {}, static_cast<int>(kObsNameMax));
    grid->addWidget(new QLabel("&Name:", this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    for (int k = 0; k < 2; ++k) {
        const bool on = slotCount > k;
        auto* label = new QLabel(k == 0 ? "Slot &1:" : "Slot &2:", this);
        m_slotEdits[k] = NamedEdit(this, k == 0 ? "slot1" : "slot2", {}, static_cast<int>(kSlotMax));
        m_slotLists[k] = NamedCombo(this, k == 0 ? "slotList1" : "slotList2");
        if (on)
            for (std::size_t i = 0; i < values.size(); ++i)
                m_slotLists[k]->addItem(Q(Cut(values[i], kSlotMax)), static_cast<int>(i));
        m_slotLists[k]->setCurrentIndex(-1);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(m_slotEdits[k]),
                           static_cast<QWidget*>(m_slotLists[k])})
            w->setEnabled(on);
        label->setBuddy(m_slotEdits[k]);
        grid->addWidget(label, k + 1, 0);
        grid->addWidget(m_slotEdits[k], k + 1, 1);
        grid->addWidget(m_slotLists[k], k + 1, 2);
        connect(m_slotLists[k], qOverload<int>(&QComboBox::activated), this, [this, k] {
            const std::string value = m_slotLists[k]->currentText().toStdString();
            m_slotEdits[k]->setText(Q(value));
            if (k == 0)
                m_name->setText(Q(NameAfterSlotPick(name(), value)));
            if (const auto v = Zel::Controls::ParseFieldReal(m_scaleEdit->text().toStdString()))
                m_scale = *v;
            showScale();
        });
    }
    auto* scaleLabel = new QLabel("&Scale Factor:", this);
    m_scaleEdit = NamedEdit(this, "scale");
    scaleLabel->setBuddy(m_scaleEdit);
    scaleLabel->setEnabled(scaleEnabled);
    m_scaleEdit->setEnabled(scaleEnabled);
    grid->addWidget(scaleLabel, 3, 0);
    grid->addWidget(m_scaleEdit, 3, 1, 1, 2);
    layout->addLayout(grid);
    auto* help =
        new QLabel("- The observation name is allowed to be 16 chars long.\n- Slot values are case-sensitive.\n"
                   "- If available use the Slot value from the drop-down selection.\n"
                   "- Or consult the Drivers Manual for the exact Slot value.",
                   this);
    layout->addWidget(help);
    layout->addWidget(OkCancelButtons(this));
    showScale();
}

void ObsNameAndSlotDialog::setValues(const std::string& name, const std::string& slot1, const std::string& slot2,
                                     double scale)
{
    m_name->setText(Q(Cut(name, kObsNameMax)));
    m_slotEdits[0]->setText(Q(Cut(slot1, kSlotMax)));
    m_slotEdits[1]->setText(Q(Cut(slot2, kSlotMax)));
    m_scale = scale;
    showScale();
}

std::string ObsNameAndSlotDialog::name() const { return Cut(m_name->text().toStdString(), kObsNameMax); }
std::string ObsNameAndSlotDialog::slot1() const { return Cut(m_slotEdits[0]->text().toStdString(), kSlotMax); }
std::string ObsNameAndSlotDialog::slot2() const { return Cut(m_slotEdits[1]->text().toStdString(), kSlotMax); }

void ObsNameAndSlotDialog::showScale() { m_scaleEdit->setText(Q(FormatDoubleTrimZeros(m_scale, 9))); }

void ObsNameAndSlotDialog::accept()
{
    const auto value = Zel::Controls::ParseFieldReal(m_scaleEdit->text().toStdString());
    if (!value) {
        Warn(Zel::Controls::FieldMessage(m_scaleEdit, Zel::Controls::RealFieldMessage()));
        m_scaleEdit->setFocus();
        return;
    }
    // A scale factor of 0 or below would wipe out or turn round every reading.
    if (*value <= 0.0) {
        Warn(*value == 0.0 ? std::string("Scale factor cannot be zero")
                           : Zel::Controls::FieldMessage(m_scaleEdit, RealLimitsRefusal(*value, Limits::kPositive)));
        m_scaleEdit->setFocus();
        return;
    }
    m_scale = *value;
    QDialog::accept();
}

// ---- Define Observations ---------------------------------------------------------

DefineObservationsDialog::DefineObservationsDialog(const EditorContext& context, const Setup& setup,
                                                   std::vector<ObsRecordBytes> records, IObservationPickers& pickers,
                                                   QWidget* parent)
    : EntryDialog(parent), m_context(context), m_pickers(pickers), m_setup(setup), m_records(std::move(records))
{
    setObjectName("defineObservations");
    setWindowTitle("Define Observations");
    auto* layout = new QVBoxLayout(this);

    auto* observation = new QGroupBox("Observation", this);
    auto* obsForm = new QFormLayout(observation);
    m_type = NamedCombo(observation, "type");
    obsForm->addRow("&Type:", m_type);
    auto* nameRow = new QHBoxLayout;
    m_name = NamedEdit(observation, "name", {}, static_cast<int>(kObsNameMax));
    m_applyName = new QPushButton("A&pply Name", observation);
    m_applyName->setObjectName("applyName");
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_applyName);
    obsForm->addRow("&Name:", nameRow);
    layout->addWidget(observation);

    auto* location = new QGroupBox("Location", this);
    auto* locForm = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(location, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    locForm->addRow("&Object:", objectRow.layout);
    const ComboRow nodeRow = MakeComboRow(location, "atNode", "newNode", "editNode");
    m_node = nodeRow.combo;
    m_newNode = nodeRow.add;
    m_editNode = nodeRow.edit;
    locForm->addRow("At &Node:", nodeRow.layout);
    layout->addWidget(location);

    auto* toNode = new QGroupBox("To Node", this);
    auto* toLayout = new QVBoxLayout(toNode);
    m_list = new QTreeWidget(toNode);
    m_list->setObjectName("toNodes");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({"To node", "Observation Name"});
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    toLayout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [toNode](const char* text, const char* name) {
        auto* b = new QPushButton(text, toNode);
        b->setObjectName(name);
        return b;
    };
    m_add = button("&Add", "add");
    m_remove = button("&Remove", "remove");
    m_editName = button("&Edit Name", "editName");
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_editName);
    buttons->addStretch(1);
    toLayout->addLayout(buttons);
    layout->addWidget(toNode, 1);
    layout->addWidget(OkCancelButtons(this));

    FillCombo(m_object, context.comboSources.FillObjectCombo(true, -1));
    FillCombo(m_type, context.comboSources.FillObservationTypeCombo(m_setup.systemType));
    m_type->setCurrentIndex(-1);
    m_object->setCurrentIndex(-1);
    m_name->setEnabled(false);
    onTypeChanged();
    SelectComboData(m_object, m_setup.objectId);
    onObjectChanged();
    if (m_setup.editMode && !m_records.empty()) {
        SelectComboData(m_type, ObsType(m_records[0]));
        m_typeName = m_type->currentIndex() >= 0 ? m_type->currentText().toStdString() : std::string();
        SelectComboData(m_node, ObsAtNode(m_records[0]));
        m_name->setText(Q(ObsName(m_records[0])));
        rebuildList();
        m_add->setText("Edit...");
        setWindowTitle(m_setup.driverDefined ? "Edit Observation - Generic" : "Edit Observation");
    } else {
        m_node->setCurrentIndex(-1);
        rebuildList();
    }
    if (m_object->currentIndex() >= 0) {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    }
    m_editNode->setEnabled(m_node->currentIndex() >= 0);
    applyEnabling();

    connect(m_type, qOverload<int>(&QComboBox::activated), this, [this] { onTypeChanged(); });
    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    connect(m_node, qOverload<int>(&QComboBox::activated), this, [this] { onNodeChanged(); });
    ConnectNewObject(m_newObject, m_object, context.launchers, [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newNode, m_editNode, m_node, m_object, context.launchers, [this] {
        m_editNode->setEnabled(m_node->currentIndex() >= 0 && m_object->currentIndex() >= 0);
        rebuildList();
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto rows = selectedRecords();
        if (!rows.empty())
            m_name->setText(Q(ObsName(m_records[rows.front()])));
        applyEnabling();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editName(); });
    connect(m_add, &QPushButton::clicked, this, [this] { addToNodes(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeRows(); });
    connect(m_editName, &QPushButton::clicked, this, [this] { editName(); });
    connect(m_applyName, &QPushButton::clicked, this, [this] { applyName(); });
}

std::int32_t DefineObservationsDialog::selectedType() const { return ComboData(m_type); }
std::int32_t DefineObservationsDialog::selectedNode() const { return ComboData(m_node); }

ObsDialogState DefineObservationsDialog::state() const
{
    ObsDialogState s;
    s.driverDefined = m_setup.driverDefined;
    s.editMode = m_setup.editMode;
    s.systemType = m_setup.systemType;
    s.type = m_type->currentIndex() >= 0 ? selectedType() : -1;
    s.hasAtNode = m_node->currentIndex() >= 0;
    s.atNode = s.hasAtNode ? selectedNode() : -1;
    s.selectedRows = static_cast<int>(m_list->selectedItems().size());
    return s;
}

std::vector<std::size_t> DefineObservationsDialog::selectedRecords() const
{
    std::vector<std::size_t> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        if (row->isSelected())
            rows.push_back(row->data(0, Qt::UserRole).toULongLong());
    }
    return rows;
}

void DefineObservationsDialog::applyEnabling()
{
    const ObsDialogEnabling e = ObsEnabling(state());
    if (!e.typeCombo)
        m_type->setEnabled(false);
    m_name->setEnabled(e.nameEdit);
    m_applyName->setEnabled(e.applyName);
    m_list->setEnabled(e.list);
    m_add->setEnabled(e.add);
    m_remove->setEnabled(e.remove);
    m_editName->setEnabled(e.editName);
}

void DefineObservationsDialog::rebuildList()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    const auto rows = ShownObservations(m_records, m_setup.editMode, m_node->currentIndex() >= 0 ? selectedNode() : -1,
                                        m_type->currentIndex() >= 0 ? selectedType() : -1,
                                        [this](std::int32_t n) { return m_context.queries.FindNodeItemIndex(n) >= 0; });
    for (std::size_t index : rows) {
        const ObsRecordBytes& r = m_records[index];
        std::string text;
        const int nodeIndex = m_context.queries.FindNodeItemIndex(ShownToNode(r));
        if (nodeIndex >= 0)
            m_context.texts.GetItemText(m_context.model.items[static_cast<std::size_t>(nodeIndex)], &text, nullptr);
        auto* row = new QTreeWidgetItem;
        row->setText(0, Q(text));
        row->setText(1, Q(ObsName(r)));
        row->setData(0, Qt::UserRole, static_cast<qulonglong>(index));
        m_list->insertTopLevelItem(0, row);
    }
    applyEnabling();
}

void DefineObservationsDialog::lockLocation()
{
    for (QWidget* w : {static_cast<QWidget*>(m_type), static_cast<QWidget*>(m_node), static_cast<QWidget*>(m_object),
                       static_cast<QWidget*>(m_newObject), static_cast<QWidget*>(m_newNode)})
        w->setEnabled(false);
}

void DefineObservationsDialog::onTypeChanged()
{
    m_node->setEnabled(true);
    if (m_type->currentIndex() >= 0 && selectedType() == 70) {
        const std::int32_t objectId = ComboData(m_object);
        const std::int32_t reference = m_context.queries.GetReferenceNodeId(objectId);
        if (reference >= 0 && reference == objectId && SelectComboData(m_node, reference))
            m_node->setEnabled(false);
    }
    rebuildList();
    // A name that is still the text of the type chosen before follows the new type.
    if (NameFollowsType(m_name->text().toStdString(), m_typeName) && m_name->isEnabled() &&
        m_type->currentIndex() >= 0) {
        const std::string text = Cut(m_type->currentText().toStdString(), kObsNameMax);
        m_name->setText(Q(text));
        if (m_setup.editMode && !m_records.empty())
            SetObsName(m_records[0], text);
        m_name->setFocus();
        m_name->selectAll();
    }
    m_typeName = m_type->currentIndex() >= 0 ? m_type->currentText().toStdString() : std::string();
}

void DefineObservationsDialog::onObjectChanged()
{
    m_setup.objectId = ComboData(m_object);
    FillCombo(m_node, m_context.comboSources.FillNodeCombo(m_setup.objectId, false));
    m_node->setCurrentIndex(-1);
    if (!m_records.empty())
        SelectComboData(m_node, ObsAtNode(m_records[0]));
    onNodeChanged();
}

void DefineObservationsDialog::onNodeChanged()
{
    if (m_setup.editMode && !m_records.empty() && m_node->currentIndex() >= 0)
        SetObsTypeAndAtNode(m_records[0], ObsType(m_records[0]), selectedNode());
    m_editNode->setEnabled(m_node->currentIndex() >= 0);
    rebuildList();
}

void DefineObservationsDialog::addToNodes()
{
    NodeSelection selection;
    selection.kind = 0;
    selection.single = m_setup.editMode;
    std::vector<std::int32_t> objectNodes, fixedNodes;
    NodeSelection own;
    own.kind = 33;
    own.requiredObject = m_setup.objectId;
    for (const NodeRow& r : ListNodes(m_context.texts, own))
        objectNodes.push_back(r.nodeId);
    NodeSelection fixed;
    fixed.kind = 41;
    for (const NodeRow& r : ListNodes(m_context.texts, fixed))
        fixedNodes.push_back(r.nodeId);
    std::vector<std::size_t> shown;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        shown.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toULongLong());
    selection.excluded = ExcludedToNodes(objectNodes, fixedNodes, m_setup.systemType, m_records, shown);
    std::vector<std::int32_t> chosen;
    if (!m_pickers.ChooseNodes(this, m_context, selection, chosen))
        return;
    // The document is not marked modified here: nothing reaches it before the sheet finishes.
    if (ApplyChosenToNodes(m_records, m_setup.editMode, selectedType(), selectedNode(), chosen, m_setup.systemId,
                           m_setup.systemName))
        lockLocation();
    rebuildList();
    if (!m_setup.editMode && m_list->topLevelItemCount() > 0) {
        m_list->clearSelection();
        m_list->topLevelItem(0)->setSelected(true);
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->setFocus();
        editName();
    }
}

void DefineObservationsDialog::removeRows()
{
    RemoveObservations(m_records, selectedRecords());
    rebuildList();
    lockLocation();
}

void DefineObservationsDialog::editName()
{
    if (m_setup.driverDefined)
        return;
    const auto rows = selectedRecords();
    if (rows.empty())
        return;
    ObsRecordBytes& r = m_records[rows.front()];
    std::string name = ObsName(r);
    if (!m_pickers.EditObservationName(this, ObsType(r), m_setup.systemType, name))
        return;
    SetObsName(r, name);
    for (QTreeWidgetItem* row : m_list->selectedItems())
        if (row->data(0, Qt::UserRole).toULongLong() == rows.front())
            row->setText(1, Q(ObsName(r)));
    m_name->setText(Q(ObsName(r)));
    lockLocation();
}

void DefineObservationsDialog::applyName()
{
    const auto rows = selectedRecords();
    if (rows.empty())
        return;
    ObsRecordBytes& r = m_records[rows.front()];
    SetObsName(r, m_name->text().toStdString());
    for (QTreeWidgetItem* row : m_list->selectedItems())
        if (row->data(0, Qt::UserRole).toULongLong() == rows.front())
            row->setText(1, Q(ObsName(r)));
    lockLocation();
}

void DefineObservationsDialog::accept()
{
    ObsOkInput in;
    in.hasType = m_type->currentIndex() >= 0;
    in.hasObject = m_object->currentIndex() >= 0;
    in.hasAtNode = m_node->currentIndex() >= 0;
    in.listEnabled = m_list->isEnabled();
    in.name = m_name->text().toStdString();
    in.otherNames = m_setup.otherNames;
    if (in.listEnabled) {
        m_list->clearSelection();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            in.rows.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toULongLong());
    }
    const ObsOkResult result = ObsOk(m_records, state(), in, m_setup.systemId, m_setup.systemName);
    if (result.message.empty()) {
        QDialog::accept();
        return;
    }
    Warn(result.message);
    using Focus = ObsOkResult::Focus;
    switch (result.focus) {
    case Focus::Type: m_type->setFocus(); break;
    case Focus::Object: m_object->setFocus(); break;
    case Focus::Node: m_node->setFocus(); break;
    case Focus::NameEdit: m_name->setFocus(); break;
    case Focus::Row:
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toULongLong() == result.row)
                m_list->topLevelItem(i)->setSelected(true);
        m_name->setFocus();
        break;
    case Focus::None: break;
    }
}

}  // namespace Zel::SystemEditors

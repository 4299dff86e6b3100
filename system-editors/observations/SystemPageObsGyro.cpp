/*
 * Builds the wizard page for one gyro observation and moves its values between the model's item
 * list and the controls, with m_values as the working copy in between. On entry, activate() loads
 * the stored observation or creates a new one, then fills the combos, slots and number fields from
 * it. On leaving, save() reads the controls back, resolves the chosen object to its reference node
 * and writes the item. finish() runs it with checks and messages, back() without them. The enabled
 * state of the slot controls, set by setUpSlots(), tells the other methods which control holds a
 * slot value.
 */
#include "system-editors/observations/SystemPageObsGyro.h"

#include "controls/common/FieldLength.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/items/ItemSearch.h"
#include "document/SubBlockFields.h"
#include "document/ItemEditors.h"
#include "document/ComboSources.h"
#include "document/ItemQueries.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "platform/Prompt.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

}  // namespace

// Builds the controls once and leaves them empty; activate() fills them. Qt parents own the
// widgets, so the member pointers are not deleted here.
CSystemPageObsGyro::CSystemPageObsGyro(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ObsGyro), "Gyro Observation Parameters"), m_sheet(sheet)
{
    setObjectName("gyroPage");
    auto* layout = new QVBoxLayout(this);

    auto* obsGroup = new QGroupBox("Gyro Observation", this);
    auto* obs = new QFormLayout(obsGroup);
    m_name = new QLineEdit(obsGroup);
    m_name->setObjectName("name");
    Zel::Controls::LimitFieldLength(m_name, 16);
    obs->addRow("&Name:", m_name);
    const ComboRow locationRow = MakeComboRow(obsGroup, "location", "newObject");
    m_location = locationRow.combo;
    m_newObject = locationRow.add;
    m_newObject->setToolTip("New object");
    obs->addRow("&Location:", locationRow.layout);
    layout->addWidget(obsGroup);

    auto* paramGroup = new QGroupBox("Observation Parameters", this);
    auto* param = new QFormLayout(paramGroup);
    auto edit = [&](const char* label, const char* name) {
        auto* e = new QLineEdit(paramGroup);
        e->setObjectName(name);
        param->addRow(label, e);
        return e;
    };
    m_type = new QComboBox(paramGroup);
    m_type->setObjectName("type");
    param->addRow("&Type:", m_type);
    m_unit = new QComboBox(paramGroup);
    m_unit->setObjectName("unit");
    param->addRow("&Unit:", m_unit);
    m_sd = edit("A-priori &SD:", "sd");
    m_fixed = edit("Fixed &C-O:", "fixed");
    m_variable = edit("&Variable C-O:", "variable");
    m_scale = edit("Scale &factor:", "scale");
    m_order = new QButtonGroup(this);
    auto* offsetsFirst = new QRadioButton("Apply (C-O) offsets first", paramGroup);
    offsetsFirst->setObjectName("offsetsFirst");
    auto* scaleFirst = new QRadioButton("Apply scale factor first", paramGroup);
    scaleFirst->setObjectName("scaleFirst");
    // The button ids are the values of m_values.order: activate() checks the button with that id
    // and readControls() stores the checked id, so the two numbers must stay 0 and 1.
    m_order->addButton(offsetsFirst, 0);
    m_order->addButton(scaleFirst, 1);
    param->addRow(offsetsFirst);
    param->addRow(scaleFirst);
    layout->addWidget(paramGroup);

    auto* slotGroup = new QGroupBox("Slot Identifiers", this);
    auto* slots_ = new QFormLayout(slotGroup);
    // Puts an edit and a list side by side in one row; setUpSlots() then shows just one of them.
    // The label is created explicitly so that it can be kept and disabled along with its slot.
    auto slotRow = [&](const char* label, const char* editName, const char* listName, QLineEdit*& e, QComboBox*& list,
                       QLabel*& text) {
        auto* row = new QHBoxLayout;
        e = new QLineEdit(slotGroup);
        e->setObjectName(editName);
        Zel::Controls::LimitFieldLength(e, 10);
        list = new QComboBox(slotGroup);
        list->setObjectName(listName);
        row->addWidget(e);
        row->addWidget(list);
        text = new QLabel(label, slotGroup);
        text->setObjectName(QString(editName) + "Label");
        slots_->addRow(text, row);
    };
    slotRow("Slot number &1:", "slot1", "slot1List", m_slot1Edit, m_slot1List, m_slot1Label);
    slotRow("Slot number &2:", "slot2", "slot2List", m_slot2Edit, m_slot2List, m_slot2Label);
    layout->addWidget(slotGroup);
    layout->addStretch(1);

    ConnectNewObject(m_newObject, m_location, m_sheet.model().launchers(), {});
    // The values shown follow the unit: 1° shows as 1.111 grads.
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, [this] {
        // The combo already shows the new unit here, while m_values.unit still names the unit in
        // which the numbers are displayed.
        const std::int32_t unit = ComboData(m_unit);
        const std::int32_t shown = m_values.unit;
        // With an unreadable number nothing can be converted, so the combo goes back to the old
        // unit and the typed text stays. The activated signal comes from user choices only, so
        // setting the index here does not call this handler again.
        if (!readControls(true)) {
            m_unit->setCurrentIndex(m_unit->findData(shown));
            return;
        }
        // readControls() has just stored the new unit from the combo. The old one must be put back
        // first, or ChangeGyroUnit() would take the numbers as already being in the new unit.
        m_values.unit = shown;
        ChangeGyroUnit(m_values, unit, m_sheet.model().templateModel().units);
        showNumbers();
    });
}

// Chooses between typed and listed slots from the driver's slot count and values. With 0 slots
// both edits show but are disabled; with 2 slots and no values both edits are enabled; with 1 slot
// and three values list 1 is enabled, while list 2 shows empty and disabled. At most one control
// per slot ends up enabled, which activate(), save() and finish() rely on.
void CSystemPageObsGyro::setUpSlots()
{
    const CDriversIO& drivers = m_sheet.model().templateModel().drivers;
    const std::int32_t driverId = m_sheet.model().item.Record().sys.DriverId();
    m_slotCount = drivers.GetNumberOfSlots(driverId);
    std::vector<std::string> values;
    drivers.GetPossibleSlotValues(driverId, values, 10);
    if (values.size() > 10)
        values.resize(10);
    m_slot1Label->setEnabled(m_slotCount > 0);
    m_slot2Label->setEnabled(m_slotCount >= 2);
    m_slot2Edit->setEnabled(m_slotCount >= 2);
    const bool lists = m_slotCount > 0 && !values.empty();
    m_slot1List->clear();
    m_slot2List->clear();
    if (lists) {
        m_slot1List->setVisible(true);
        m_slot1List->setEnabled(true);
        m_slot1Edit->setVisible(false);
        m_slot1Edit->setEnabled(false);
        m_slot2List->setVisible(true);
        m_slot2List->setEnabled(m_slotCount >= 2);
        m_slot2Edit->setVisible(false);
        m_slot2Edit->setEnabled(false);
        for (const std::string& v : values) {
            m_slot1List->addItem(Q(v));
            if (m_slotCount >= 2)
                m_slot2List->addItem(Q(v));
        }
        // Qt selects the first item added to an empty combo. That is kept when there is just one
        // value; with several, the selection is cleared so that the user has to pick, and finish()
        // can tell that slot 1 was left open.
        if (values.size() > 1) {
            m_slot1List->setCurrentIndex(-1);
            m_slot2List->setCurrentIndex(-1);
        }
    } else {
        m_slot1Edit->setVisible(true);
        m_slot1Edit->setEnabled(m_slotCount > 0);
        m_slot2Edit->setVisible(true);
        m_slot1List->setVisible(false);
        m_slot1List->setEnabled(false);
        m_slot2List->setVisible(false);
        m_slot2List->setEnabled(false);
    }
}

// Loads the page from the model. An item list without a gyro observation is cleared and given a
// new one, so save() later finds an item to write to.
void CSystemPageObsGyro::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    FillCombo(m_location, doc.FillObjectCombo(false, -1));
    m_location->setCurrentIndex(-1);
    ComboList types = doc.FillObservationTypeCombo(5);
    FillCombo(m_unit, model.unitContext().FillUnitCombo(11));
    const sSysEntry record = model.item.Record().sys;
    // Must run before the stored slot texts are restored below, since that step looks at which
    // controls are enabled.
    setUpSlots();
    m_values.name = Zel::Controls::CutToFieldBytes(record.Name(), 16);

    const int found = FindGyroObservation(model.items);
    if (found >= 0) {
        const CItemData& observation = *model.items[static_cast<std::size_t>(found)];
        m_values = ReadGyroObservation(observation);
        using Zel::Codecs::VariableNode;
        const auto node = m_values.nodeId > 0 ? ReadBlock<VariableNode>(subblockfields::FindByKeys(
                                                    doc.items, VariableNode::kId, m_values.nodeId, -1, -1))
                                              : std::nullopt;
        if (node)
            m_location->setCurrentIndex(m_location->findData(node->objectId2));
        // A grid bearing stays a grid bearing.
        if (m_values.type == 13)
            types.push_back({GetObservationTypeName(13), 13});
        // Puts a stored text into whichever control is enabled. A text missing from the list gives
        // index -1, so the list then shows no selection; with both controls disabled nothing is
        // shown.
        auto slot = [](QLineEdit* e, QComboBox* list, const std::string& text) {
            if (e->isEnabled())
                e->setText(Q(text));
            else if (list->isEnabled())
                list->setCurrentIndex(list->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
        };
        slot(m_slot1Edit, m_slot1List, m_values.slot1);
        slot(m_slot2Edit, m_slot2List, m_values.slot2);
    } else {
        model.ClearItems();
        const std::int32_t id = model.counters.Take(Zel::Controls::IdCounters::Observations);
        model.items.push_back(NewGyroObservation(id, record.SystemId(), record.Name(), doc.units));
        // Reading the new item replaces all of m_values, so the name prepared from the system
        // record is carried across.
        const std::string pageName = m_values.name;
        m_values = ReadGyroObservation(*model.items.back());
        m_values.name = pageName;
        // The driver's SD is a starting value for a system with item index -1. The flag lets it be
        // applied once per page object, so later visits do not bring it in again.
        if (model.itemIndex() == -1 && !m_sdTaken) {
            m_sdTaken = true;
            if (const auto sd = doc.drivers.GetSdHeading(model.driverId))
                m_values.sd = static_cast<float>(*sd);
        }
        m_slot1Edit->clear();
        m_slot2Edit->clear();
    }
    // Filled only now because the stored observation may have added type 13 to the list. A type or
    // unit that its combo lacks is replaced by the first entry, so that m_values and the display
    // agree.
    FillCombo(m_type, types);
    if (m_type->findData(m_values.type) < 0 && m_type->count() > 0)
        m_values.type = m_type->itemData(0).toInt();
    m_type->setCurrentIndex(m_type->findData(m_values.type));
    if (m_unit->findData(m_values.unit) < 0 && m_unit->count() > 0)
        m_values.unit = m_unit->itemData(0).toInt();
    m_unit->setCurrentIndex(m_unit->findData(m_values.unit));

    // A location found through the stored node is locked, together with the new object button.
    // Otherwise the object last selected in the model is proposed and stays open to change.
    const bool placed = m_location->currentIndex() >= 0;
    if (!placed)
        m_location->setCurrentIndex(m_location->findData(model.objectSelection));
    m_location->setEnabled(!placed);
    m_newObject->setEnabled(!placed);

    m_name->setText(Q(m_values.name));
    if (QAbstractButton* b = m_order->button(m_values.order))
        b->setChecked(true);
    showNumbers();
}

// Precision follows the unit: where it has 4 decimals, the SD and both C-O values are formatted
// with 8 and the scale factor with 12.
void CSystemPageObsGyro::showNumbers()
{
    const int d = m_sheet.model().unitContext().GetDecimalsForValueKind(m_values.unit);
    m_sd->setText(Q(Zel::Controls::FormatFieldReal(m_values.sd, 2 * d, true)));
    m_fixed->setText(Q(Zel::Controls::FormatFieldReal(m_values.fixed, 2 * d)));
    m_variable->setText(Q(Zel::Controls::FormatFieldReal(m_values.variable, 2 * d)));
    m_scale->setText(Q(Zel::Controls::FormatFieldReal(m_values.scale, 3 * d)));
}

// Copies the controls into m_values, all or nothing: on the first unreadable number it returns
// false with m_values untouched. `report` adds the message and moves the focus to that field.
bool CSystemPageObsGyro::readControls(bool report)
{
    // Every number is read before any is taken: an entry that is not a number never becomes 0.
    QLineEdit* edits[] = {m_sd, m_fixed, m_variable, m_scale};
    double numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto v = Zel::Controls::ParseFieldReal(edits[i]->text().toStdString());
        if (!v) {
            if (report) {
                Zel::ShowMessage(Zel::Controls::FieldMessage(edits[i], Zel::Controls::RealFieldMessage()), "Tamsora",
                                 Zel::MB_OK | Zel::MB_ICONWARNING);
                edits[i]->setFocus();
            }
            return false;
        }
        numbers[i] = *v;
    }
    m_values.sd = static_cast<float>(numbers[0]);
    m_values.fixed = numbers[1];
    m_values.variable = numbers[2];
    m_values.scale = numbers[3];
    // checkedId() is -1 when no button is checked, which counts as 0, offsets first.
    m_values.order = m_order->checkedId() == 1 ? 1 : 0;
    m_values.name = Zel::Controls::CutToFieldBytes(m_name->text().toStdString(), 16);
    m_values.type = ComboData(m_type);
    m_values.unit = ComboData(m_unit);
    return true;
}

// Stores the page in the model. With `validate` a bad entry gives a message and false; without it,
// fallbacks are used and the result is true.
bool CSystemPageObsGyro::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    const GyroValues before = m_values;
    if (!readControls(validate)) {
        if (validate)
            return false;
        m_values = before;  // Back keeps what was stored
    }
    if (validate) {
        if (m_values.unit < 0) {
            Zel::ShowMessage("Please select a valid unit", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            m_unit->setFocus();
            return false;
        }
        if (const auto refusal = CheckGyroNumbers(m_values, doc.units)) {
            // refusal->field indexes this array, so its order must match the field numbers
            // CheckGyroNumbers() returns.
            QLineEdit* edits[] = {m_sd, m_fixed, m_variable, m_scale};
            QLineEdit* edit = edits[refusal->field];
            Zel::ShowMessage(Zel::Controls::FieldMessage(edit, refusal->message), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            edit->setFocus();
            edit->selectAll();
            // The working copy returns to its earlier values, while the fields keep the refused
            // text for correction.
            m_values = before;
            return false;
        }
    } else {
        if (m_values.unit < 0)
            m_values.unit = before.unit;
        if (m_values.type < 0)
            m_values.type = before.type;
    }
    std::int32_t nodeId = -1;
    const std::int32_t objectId = ComboData(m_location);
    if (objectId >= 0 && m_location->currentIndex() >= 0) {
        nodeId = doc.GetReferenceNodeId(objectId);
        // Remembered even if the object has no reference node, so activate() can propose it again.
        model.objectSelection = objectId;
    }
    if (nodeId < 0) {
        if (validate) {
            Zel::ShowMessage(kReferenceNodeMessage, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            return false;
        }
        // activate() looks up only node ids above 0, so 0 stands for no location: on return the
        // location stays open to change.
        nodeId = 0;
    }
    m_values.nodeId = nodeId;
    const int found = FindGyroObservation(model.items);
    if (found >= 0) {
        // Keeps two cases apart: an empty string for an enabled control left blank or unselected,
        // and no value at all when the slot has no enabled control.
        auto slot = [](QLineEdit* e, QComboBox* list) -> std::optional<std::string> {
            if (e->isEnabled())
                return e->text().toStdString();
            if (list->isEnabled())
                return list->currentIndex() < 0 ? std::string{} : list->currentText().toStdString();
            return std::nullopt;
        };
        WriteGyroObservation(*model.items[static_cast<std::size_t>(found)], m_values, model.item.Record().sys.Name(),
                             slot(m_slot1Edit, m_slot1List), slot(m_slot2Edit, m_slot2List));
    }
    model.item.Record().type = typeObjectSystem;
    return true;
}

// Leaving backwards is not blocked: save(false) shows no messages and returns true on every path.
Leave CSystemPageObsGyro::back()
{
    save(false);
    return Leave::go();
}

// Checks the location first, then asks the slot questions, and saves with validation last. Any
// answer other than Yes stops before the model is changed.
bool CSystemPageObsGyro::finish()
{
    if (m_location->currentIndex() < 0) {
        m_location->setFocus();
        Zel::ShowMessage("Please select a valid object", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    // Only enabled edits are collected, so the vector is empty when the slots are picked from
    // lists.
    std::vector<std::string> edits;
    if (m_slot1Edit->isEnabled())
        edits.push_back(m_slot1Edit->text().toStdString());
    if (m_slot2Edit->isEnabled())
        edits.push_back(m_slot2Edit->text().toStdString());
    const bool listWithout = m_slot1List->isEnabled() && m_slot1List->currentIndex() < 0;
    for (const std::string& question : SlotQuestions(m_slotCount, listWithout, edits))
        if (Zel::ShowMessage(question, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION) != Zel::IDYES)
            return false;
    return save(true);
}

}  // namespace Zel::SystemEditors

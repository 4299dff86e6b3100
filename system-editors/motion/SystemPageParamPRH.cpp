/*
 * Edits the motion sensor block of a system item: its object and node, slot, units, conventions
 * and alignment offsets. m_values is the working copy: activate() fills it from the block,
 * creating a fresh one if the item has none, readNumbers() takes typed numbers into it,
 * updateUnits() converts and redraws it, and save() writes it back. Offsets and standard
 * deviations are held in the sensor's own units, so a unit change rescales them by the ratio of
 * the two conversion factors. The object and unit handlers run only on a user's choice, which is
 * why activate() calls them itself.
 */
#include "system-editors/motion/SystemPageParamPRH.h"

#include "controls/common/FieldLength.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "document/ItemEditors.h"
#include "document/ComboSources.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "platform/Prompt.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

// Creates and connects the widgets only. Most lists get their entries in activate(), because they
// depend on the document and on the driver of the item.
CSystemPageParamPRH::CSystemPageParamPRH(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamPRH), "Motion Sensor Parameters"), m_sheet(sheet)
{
    setObjectName("motionSensorPage");
    auto* layout = new QVBoxLayout(this);
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        return c;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    auto* location = new QGroupBox("Location", this);
    auto* loc = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(this, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    loc->addRow("&Object:", objectRow.layout);
    const ComboRow nodeRow = MakeComboRow(this, "node", "newNode", "editNode");
    m_node = nodeRow.combo;
    m_newNode = nodeRow.add;
    m_editNode = nodeRow.edit;
    loc->addRow("&Node (Lever Arm):", nodeRow.layout);
    m_slotEdit = edit("slot");
    Zel::Controls::LimitFieldLength(m_slotEdit, 10);
    m_slotList = combo("slotList");
    auto* slotRow = new QHBoxLayout;
    slotRow->addWidget(m_slotEdit);
    slotRow->addWidget(m_slotList);
    m_slotLabel = new QLabel("&Slot:", this);
    loc->addRow(m_slotLabel, slotRow);
    layout->addWidget(location);

    auto* rotation = new QGroupBox("Rotation Measurements", this);
    auto* rot = new QFormLayout(rotation);
    m_rotationType = combo("rotationType");
    m_rotationUnit = combo("rotationUnit");
    m_rotationFactor = edit("rotationFactor");
    rot->addRow("Type:", m_rotationType);
    rot->addRow("Unit:", m_rotationUnit);
    rot->addRow("Conversion factor to\ndecimal degrees:", m_rotationFactor);
    layout->addWidget(rotation);

    auto* heave = new QGroupBox("Heave Measurements", this);
    auto* hv = new QFormLayout(heave);
    m_heaveSign = combo("heaveSign");
    m_heaveUnit = combo("heaveUnit");
    m_heaveFactor = edit("heaveFactor");
    hv->addRow("Sign:", m_heaveSign);
    hv->addRow("Unit:", m_heaveUnit);
    hv->addRow("Conversion factor to\ninternational meters:", m_heaveFactor);
    layout->addWidget(heave);

    auto* conventions = new QGroupBox("Rotation Conventions", this);
    auto* conv = new QFormLayout(conventions);
    m_roll = combo("rollConvention");
    m_pitch = combo("pitchConvention");
    conv->addRow("Roll convention:", m_roll);
    conv->addRow("Pitch convention:", m_pitch);
    layout->addWidget(conventions);

    auto* corrections = new QGroupBox("Alignment Corrections (C-O's)", this);
    auto* cor = new QFormLayout(corrections);
    // Sets the edit and unit members through references to the pointers, so they are valid only
    // after the matching call below.
    auto offsetRow = [&](const char* label, QLineEdit*& e, const char* name, QLabel*& unit, const char* unitName) {
        e = edit(name);
        unit = new QLabel(this);
        unit->setObjectName(unitName);
        auto* row = new QHBoxLayout;
        row->addWidget(e, 1);
        row->addWidget(unit);
        cor->addRow(label, row);
    };
    offsetRow("&Roll offset:", m_rollOffset, "rollOffset", m_rollUnit, "rollUnit");
    offsetRow("&Pitch offset:", m_pitchOffset, "pitchOffset", m_pitchUnit, "pitchUnit");
    offsetRow("&Heave offset:", m_heaveOffset, "heaveOffset", m_heaveUnitLabel, "heaveUnitLabel");
    // Although hidden, this edit takes part in readNumbers() and showOffsets() like the others, so
    // the heading offset is carried along and is converted when the rotation unit changes.
    m_headingOffset = edit("headingOffset");
    m_headingOffset->setVisible(false);  // not shown, kept disabled
    m_headingOffset->setEnabled(false);
    layout->addWidget(corrections);
    layout->addStretch(1);

    // activated does not fire when code selects an entry, so filling the page never runs this
    // handler by itself.
    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    // Unlike activated, currentIndexChanged also reports changes made by code, so the edit button
    // follows when the node list is refilled.
    connect(m_node, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { m_editNode->setEnabled(m_node->currentIndex() >= 0); });
    ConnectNewObject(m_newObject, m_object, m_sheet.model().launchers(), [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newNode, m_editNode, m_node, m_object, m_sheet.model().launchers());
    // The argument says which unit changed: 1 for rotation, 2 for heave, 0 for none. Type and sign
    // pass 0, so they refresh the page without rescaling an offset.
    connect(m_rotationType, qOverload<int>(&QComboBox::activated), this, [this] { updateUnits(0); });
    connect(m_heaveSign, qOverload<int>(&QComboBox::activated), this, [this] { updateUnits(0); });
    connect(m_rotationUnit, qOverload<int>(&QComboBox::activated), this, [this] { updateUnits(1); });
    connect(m_heaveUnit, qOverload<int>(&QComboBox::activated), this, [this] { updateUnits(2); });
}

// Lists the nodes of the selected object and selects the sensor's node again if it is among them.
void CSystemPageParamPRH::onObjectChanged()
{
    ComboSources& doc = m_sheet.model().comboSources();
    const std::int32_t objectId = ComboData(m_object);
    FillCombo(m_node, doc.FillNodeCombo(objectId, false));
    m_node->setCurrentIndex(-1);
    using Zel::Codecs::VariableNode;
    // Looks up the node in m_values, not the one last picked in the combo. If the user has moved
    // to an object without that node, findData gives -1 and the node is left unselected, to be
    // chosen anew.
    const auto node =
        m_values.nodeId > 0
            ? ReadBlock<VariableNode>(subblockfields::FindByKeys(doc.items, VariableNode::kId, m_values.nodeId, -1, -1))
            : std::nullopt;
    if (node)
        m_node->setCurrentIndex(m_node->findData(node->nodeId));
    m_editNode->setEnabled(m_node->currentIndex() >= 0);
    // Remembered in the sheet's model, where activate() takes it as the proposal for a sensor
    // without an object.
    m_sheet.model().objectSelection = objectId;
}

// Fills the lists, then loads the item's block or creates one with the driver's defaults. The
// lists come first, since the later steps select in them by value or by position.
void CSystemPageParamPRH::activate()
{
    setWizardButtons(true, true, false);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    m_object->setCurrentIndex(-1);
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    std::vector<std::string> slotValues;
    doc.drivers.GetPossibleSlotValues(driverId, slotValues, 10);
    m_slotList->clear();
    for (const std::string& v : slotValues)
        m_slotList->addItem(Q(v));
    m_slotCount = doc.drivers.GetNumberOfSlots(driverId);
    // The list is used only when the driver has slots and also names their possible values. With
    // slots but no values the user types into the edit; with no slots the edit is shown disabled.
    const bool useList = m_slotCount >= 1 && !slotValues.empty();
    m_slotList->setVisible(useList);
    m_slotEdit->setVisible(!useList);
    m_slotEdit->setEnabled(m_slotCount >= 1);
    m_slotLabel->setEnabled(m_slotCount >= 1);

    // The number beside each text is what save() stores in the block. Texts may be reworded, but
    // changing a number would alter the meaning of stored sensors.
    FillCombo(m_pitch, {{"Positive bow up", 0}, {"Positive bow down", 1}});
    FillCombo(m_roll, {{"Positive heeling to starboard", 0}, {"Positive heeling to port", 1}});
    FillCombo(m_rotationType,
              {{"HPR (roll first)", 0}, {"HRP (pitch first)", 1}, {"RPH (roll last)", 2}, {"PRH (pitch last)", 3}});
    // Value 9, Other, is the choice for which updateUnits() opens the factor field to the user.
    FillCombo(m_rotationUnit, {{"Degrees", 3}, {"Grads", 4}, {"Radians", 5}, {"Other", 9}});
    FillCombo(m_heaveSign, {{"Positive upwards", 0}, {"Positive downwards", 1}});
    FillCombo(m_heaveUnit, {{GetUnitDisplayName(0, false, doc.units), 0},
                            {GetUnitDisplayName(1, false, doc.units), 1},
                            {"Survey Unit", 25},
                            {"Other", 9}});

    // An existing block is loaded as it is; the driver's conventions are consulted only for a new
    // one.
    if (const std::span<const std::uint8_t> block = MotionSensorBlock(model.item); !block.empty()) {
        m_values = ReadMotionSensor(block);
        SelectComboData(m_object, m_values.objectId);
        // The handler is called by hand, as selecting by code does not trigger it. It needs
        // m_values loaded already, because it looks for m_values.nodeId.
        if (m_object->currentIndex() >= 0)
            onObjectChanged();
        SelectComboData(m_pitch, m_values.pitchConvention);
        SelectComboData(m_roll, m_values.rollConvention);
        SelectComboData(m_rotationType, m_values.rotationSequence);
        SelectComboData(m_rotationUnit, m_values.rotationUnit);
        SelectComboData(m_heaveSign, m_values.heaveSign);
        SelectComboData(m_heaveUnit, m_values.heaveUnit);
        m_values.rotationFactor =
            RotationFactor(m_values.rotationUnit, m_values.rotationFactor, m_values.rotationFactor);
        m_values.heaveFactor = HeaveFactor(m_values.heaveUnit, m_values.heaveFactor, m_values.heaveFactor, doc.units);
        // The stored slot must match an entry exactly, including case. If none matches, findText
        // gives -1 and the list shows no selection, which next() refuses.
        if (useList)
            m_slotList->setCurrentIndex(
                m_slotList->findText(Q(m_values.slot), Qt::MatchExactly | Qt::MatchCaseSensitive));
        else if (m_slotCount >= 1)
            m_slotEdit->setText(Q(m_values.slot));
    } else {
        // Clears out the item's other blocks before the new one is added, sparing those of type
        // recDriverSetting.
        model.item.DeleteBlocksExceptType(recDriverSetting);
        const std::vector<std::uint8_t> fresh = NewMotionSensorBlock();
        model.item.AddBlock(kMotionSensorBlock, fresh.data(), static_cast<std::int32_t>(fresh.size()));
        // Read back from the item, so the working copy starts from exactly what the new block
        // contains.
        m_values = ReadMotionSensor(MotionSensorBlock(model.item));
        // The driver's value is used as a list position, which fits because these entries are
        // numbered from 0 in order. Clamping pulls a value outside the list to its nearest end:
        // with two entries, 5 becomes 1 and -1 becomes 0. The lists must not be empty here, or the
        // upper bound would fall below the lower.
        m_pitch->setCurrentIndex(std::clamp(doc.drivers.GetPitchConvention(driverId), 0, m_pitch->count() - 1));
        m_roll->setCurrentIndex(std::clamp(doc.drivers.GetRollConvention(driverId), 0, m_roll->count() - 1));
        m_heaveSign->setCurrentIndex(std::clamp(doc.drivers.GetHeaveConvention(driverId), 0, m_heaveSign->count() - 1));
        m_rotationType->setCurrentIndex(
            std::clamp(doc.drivers.GetRotationSequence(driverId), 0, m_rotationType->count() - 1));
        if (useList)
            m_slotList->setCurrentIndex(-1);
        // Position 0 is Degrees, whose value is 3, so position and value differ in this list. The
        // values set below have to agree with the two entries selected here.
        m_rotationUnit->setCurrentIndex(0);
        m_heaveUnit->setCurrentIndex(0);
        m_values.rotationUnit = 3;
        m_values.heaveUnit = 0;
        m_values.rotationFactor = 1.0;
        m_values.heaveFactor = 1.0;
        m_slotEdit->clear();
        model.ClearItems();
    }
    // An object found in the list is fixed from here on. Without one, the object last used in the
    // sheet is proposed, and the user may change it or create a new one.
    if (m_object->currentIndex() < 0) {
        SelectComboData(m_object, model.objectSelection);
        onObjectChanged();
        m_object->setEnabled(true);
        m_newObject->setEnabled(true);
    } else {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    }
    m_editNode->setEnabled(m_node->currentIndex() >= 0);
    // 0 means that no unit changed, so the loaded offsets are shown without being rescaled.
    updateUnits(0);
}

void CSystemPageParamPRH::readNumbers()
{
    // An entry that is not a number keeps the value before it.
    auto real = [](QLineEdit* e, auto& value) {
        // The cast goes to the type of the target, since the offsets are float and the factors
        // double.
        if (const auto v = Zel::Controls::ParseFieldReal(e->text().toStdString()))
            value = static_cast<std::remove_reference_t<decltype(value)>>(*v);
    };
    real(m_rollOffset, m_values.rollOffset);
    real(m_pitchOffset, m_values.pitchOffset);
    real(m_heaveOffset, m_values.heaveOffset);
    real(m_headingOffset, m_values.headingOffset);
    double rotation = m_values.rotationFactor, heave = m_values.heaveFactor;
    real(m_rotationFactor, rotation);
    real(m_heaveFactor, heave);
    m_values.rotationFactor = rotation;
    m_values.heaveFactor = heave;
}

// Redraws factors, unit labels and offsets after a choice. With changed at 1 or 2 it first
// converts the angle offsets or the heave offset into the new unit.
void CSystemPageParamPRH::updateUnits(int changed)
{
    const Zel::SurveyUnits& units = m_sheet.model().templateModel().units;
    // Typed numbers are taken in first; otherwise the redraw at the end would replace them with
    // the older values.
    readNumbers();
    const std::int32_t rotationUnit = ComboData(m_rotationUnit) < 0 ? 0 : ComboData(m_rotationUnit);
    const std::int32_t heaveUnit = ComboData(m_heaveUnit) < 0 ? 0 : ComboData(m_heaveUnit);
    // The offsets are in the sensor's units: a new unit shows them converted into it.
    const auto ratio = [](double from, double to) { return from > 0.0 && to > 0.0 ? from / to : 1.0; };
    if (changed == 1) {
        // The old factor is kept aside, because the ratio needs both and the next statement
        // overwrites it.
        const double before = m_values.rotationFactor;
        m_values.rotationFactor =
            RotationFactor(rotationUnit, rotationUnit == 9 ? 0.0 : m_values.rotationFactor, m_values.rotationFactor);
        // An offset times its factor must stay the same angle. With a factor of 1.0 before and 0.9
        // after, the ratio is 1.0 / 0.9 and an offset of 1.8 becomes 2.0. If either factor is zero
        // or negative the ratio is 1.0, so nothing is divided by zero and the offsets stay.
        const double f = ratio(before, m_values.rotationFactor);
        for (float* offset : {&m_values.rollOffset, &m_values.pitchOffset, &m_values.headingOffset})
            *offset = static_cast<float>(*offset * f);
    }
    if (changed == 2) {
        const double before = m_values.heaveFactor;
        m_values.heaveFactor =
            HeaveFactor(heaveUnit, heaveUnit == 9 ? 0.0 : m_values.heaveFactor, m_values.heaveFactor, units);
        // The same rule for lengths: going from a factor of 1.0 to 0.5 turns an offset of 2 into
        // 4.
        m_values.heaveOffset = static_cast<float>(m_values.heaveOffset * ratio(before, m_values.heaveFactor));
    }
    // Other has no abbreviation, so the labels beside the offsets are left blank.
    const QString angle = rotationUnit == 9 ? QString() : Q(GetUnitDisplayAbbreviation(rotationUnit, false, units));
    m_rollUnit->setText(angle);
    m_pitchUnit->setText(angle);
    // A listed unit determines its factor, so the field is open only for Other.
    m_rotationFactor->setEnabled(rotationUnit == 9);
    m_heaveUnitLabel->setText(heaveUnit == 9 ? QString() : Q(GetUnitDisplayAbbreviation(heaveUnit, true, units)));
    m_heaveFactor->setEnabled(heaveUnit == 9);
    m_rotationFactor->setText(Q(Zel::Controls::FormatFieldReal(m_values.rotationFactor, 0)));
    m_heaveFactor->setText(Q(Zel::Controls::FormatFieldReal(m_values.heaveFactor, 0)));
    m_headingOffset->setEnabled(false);
    showOffsets();
}

// readNumbers() parses these texts again on its next run, so the formatted figures flow back into
// m_values.
void CSystemPageParamPRH::showOffsets()
{
    const int d = m_sheet.model().unitContext().GetDecimalsForValueKind(3);
    m_rollOffset->setText(Q(Zel::Controls::FormatFieldReal(m_values.rollOffset, d, true)));
    m_pitchOffset->setText(Q(Zel::Controls::FormatFieldReal(m_values.pitchOffset, d, true)));
    m_heaveOffset->setText(Q(Zel::Controls::FormatFieldReal(m_values.heaveOffset, d, true)));
    m_headingOffset->setText(Q(Zel::Controls::FormatFieldReal(m_values.headingOffset, d, true)));
}

// Moves the page into the item. With validate, the checks come before the first write to the
// block, so a refused page leaves the block as it was; without it, incomplete entries are stored
// too.
bool CSystemPageParamPRH::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    // With checks, an entry that is not a number, or an offset beyond its meaning, keeps the page.
    if (validate) {
        // The factors are checked ahead of the offsets, because the limits of the offsets are
        // applied with them.
        if (!EditRealIn(m_rotationFactor, Limits::kPositive, true) ||
            !EditRealIn(m_heaveFactor, Limits::kPositive, true))
            return false;
        // Brings the factors just checked into m_values, from which the two conversions below are
        // worked out.
        readNumbers();
        const std::int32_t rotationUnit = ComboData(m_rotationUnit) < 0 ? 3 : ComboData(m_rotationUnit);
        const std::int32_t heaveUnit = ComboData(m_heaveUnit) < 0 ? 0 : ComboData(m_heaveUnit);
        const double degrees = RotationFactor(rotationUnit, m_values.rotationFactor, m_values.rotationFactor);
        const double metres = HeaveFactor(heaveUnit, m_values.heaveFactor, m_values.heaveFactor, doc.units);
        if (!EditRealIn(m_rollOffset, Limits::kRoll, true, degrees) ||
            !EditRealIn(m_pitchOffset, Limits::kPitch, true, degrees) ||
            !EditRealIn(m_heaveOffset, Limits::kHeaveOffset, true, metres))
            return false;
    }
    const std::int32_t objectId = ComboData(m_object);
    const std::int32_t nodeId = ComboData(m_node);
    // A negative value means that no object is selected. Only the checked path insists on one.
    if (validate && objectId < 0) {
        Zel::ShowMessage("Please select a valid object", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        m_object->setFocus();
        return false;
    }
    if (validate && nodeId < 0) {
        Zel::ShowMessage("Please select a valid node", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        m_node->setFocus();
        return false;
    }
    const std::span<std::uint8_t> block = MotionSensorBlock(model.item);
    // Without a block there is nothing to write to: a checked save fails, an unchecked one passes.
    if (block.empty())
        return !validate;
    readNumbers();
    m_values.objectId = objectId;
    m_values.nodeId = nodeId;
    // 0 marks a sensor without a number yet. Once given, the number is kept on later saves, since
    // it is also part of the system key.
    if (m_values.number == 0)
        m_values.number = FreeMotionSensorNumber(doc.items, objectId);
    m_values.pitchConvention = ComboData(m_pitch);
    m_values.rollConvention = ComboData(m_roll);
    m_values.rotationSequence = ComboData(m_rotationType);
    m_values.rotationUnit = ComboData(m_rotationUnit);
    m_values.heaveSign = ComboData(m_heaveSign);
    m_values.heaveUnit = ComboData(m_heaveUnit);
    m_values.rotationFactor = RotationFactor(m_values.rotationUnit, m_values.rotationFactor, m_values.rotationFactor);
    m_values.heaveFactor = HeaveFactor(m_values.heaveUnit, m_values.heaveFactor, m_values.heaveFactor, doc.units);
    // Whichever of the two slot widgets is in use supplies the text. isVisibleTo asks whether the
    // widget would show with the page, so the answer holds even while the page itself is hidden. A
    // list without a selection stores an empty slot.
    m_values.slot = m_slotList->isVisibleTo(this)
                        ? (m_slotList->currentIndex() < 0 ? std::string() : m_slotList->currentText().toStdString())
                        : m_slotEdit->text().toStdString();
    // The standard deviations are kept in the sensor's units as well: a new unit converts them.
    {
        // The factors in the block are still the old ones at this point. This has to run before
        // WriteMotionSensor, which would overwrite them and lose the ratio.
        const MotionSensorValues stored = ReadMotionSensor(block);
        const auto ratio = [](double from, double to) { return from > 0.0 && to > 0.0 ? from / to : 1.0; };
        const double angles = ratio(stored.rotationFactor, m_values.rotationFactor);
        const double lengths = ratio(stored.heaveFactor, m_values.heaveFactor);
        // When both ratios are exactly 1.0 the deviations are not touched, so repeated saves in
        // the same unit cannot add rounding.
        if (angles != 1.0 || lengths != 1.0) {
            MotionSdValues sd = ReadMotionSd(block);
            // Roll, pitch and their offsets are angles and follow the rotation factor; the heave
            // values below are lengths and follow the heave factor.
            for (float* angle : {&sd.rollPitch, &sd.rollOffset, &sd.pitchOffset})
                *angle = static_cast<float>(*angle * angles);
            for (float* length : {&sd.heaveFixed, &sd.heaveOffset})
                *length = static_cast<float>(*length * lengths);
            WriteMotionSd(block, sd);
        }
    }
    WriteMotionSensor(block, m_values, model.item.Record().sys.Name());
    // The record's keys repeat the object and number written to the block, so they are set here
    // together and stay in step.
    sSysEntry& record = model.item.Record().sys;
    record.SetSystemKey(0, m_values.objectId);
    record.SetSystemKey(1, m_values.number);
    record.SetSystemKey(2, 0);
    model.item.Record().type = typeObjectSystem;
    return true;
}

// The result is ignored on purpose of keeping unfinished entries: going back is allowed with no
// object or node selected.
Leave CSystemPageParamPRH::back()
{
    save(false);
    return Leave::go();
}

// The slot is asked about only after save(true) has succeeded, so a stay from here on leaves the
// entries already written to the item.
Leave CSystemPageParamPRH::next()
{
    if (!save(true))
        return Leave::stay();
    // Where the driver names its slots, one of them has to be picked.
    if (m_slotList->isVisibleTo(this) && m_slotList->currentIndex() < 0) {
        m_slotList->setFocus();
        Zel::ShowMessage("Please select a valid slot.", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return Leave::stay();
    }
    // A typed slot may be left empty if the user confirms it. The question is skipped when the
    // edit is disabled, as it is for a driver without slots.
    if (m_slotEdit->isVisibleTo(this) && m_slotEdit->isEnabled() && m_slotEdit->text().isEmpty()) {
        m_slotEdit->setFocus();
        if (Zel::ShowMessage("No Slot value was entered.\nDo you wish to proceed anyway?", "Tamsora",
                             Zel::MB_YESNO | Zel::MB_ICONQUESTION) != Zel::IDYES)
            return Leave::stay();
    }
    return Leave::go();
}

// Applies the same checks as the first step of next(), and returns false if one of them fails.
bool CSystemPageParamPRH::finish() { return save(true); }

}  // namespace Zel::SystemEditors

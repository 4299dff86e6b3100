/*
 * Provides three pages of the system wizard: a pseudo-range observation, the radar antenna of an
 * ARPA target system, and the closure ports of a trigger box. The constructors build the widgets
 * and connect signals, activate() fills them from the sheet's shared SystemSheetModel, and save()
 * writes them back into that model. On the two pages with an antenna, choosing an object refills
 * the antenna list and records the object in model.objectSelection, which serves as the preset
 * when the stored data yields no object. Going back saves without validation, so incomplete input
 * does not hold the user on the page.
 */
#include "system-editors/definition/SystemPageSmallParams.h"

#include "controls/common/FieldLength.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "database/items/WizardValidation.h"
#include "database/lists/LegacyTextField.h"
#include "document/ComboSources.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "system-editors/core/ObservationItems.h"
#include "system-editors/sheet/PageChecks.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/core/SmallParamRules.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

// Only reports the problem; the caller still has to return false itself to keep the page open. The
// focus is set after the message so that the field to correct is the one that ends up with it.
void WarnAt(const std::string& text, QWidget* focus)
{
    Zel::ShowMessage(Zel::Controls::FieldMessage(focus, text), "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    focus->setFocus();
}

// The object of a variable node; -1 when the node has no variable node record.
std::int32_t ObjectOfNode(const ItemQueries& doc, std::int32_t nodeId)
{
    // Ids of 0 or below skip the lookup and give -1, just like an id that is not found. The type
    // is tested before the object is read, because the index may belong to another kind of record.
    const int index = nodeId > 0 ? doc.FindNodeItemIndex(nodeId) : -1;
    if (index < 0 || doc.items[static_cast<std::size_t>(index)].type != typeVariableNode)
        return -1;
    return doc.GetNodeObjectId(index);
}

}  // namespace

// ---- Pseudo-range observation ----------------------------------------------------------

CSystemPageObsPseudoRange::CSystemPageObsPseudoRange(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ObsPseudoRange), "GNSS Pseudo Range Observation Parameters"),
      m_sheet(sheet)
{
    setObjectName("pseudoRangePage");
    auto* layout = new QVBoxLayout(this);
    auto* obsGroup = new QGroupBox("Pseudo Range Observation", this);
    auto* form = new QFormLayout(obsGroup);
    m_name = new QLineEdit(obsGroup);
    m_name->setObjectName("name");
    Zel::Controls::LimitFieldLength(m_name, 16);
    form->addRow("&Name:", m_name);
    const ComboRow objectRow = MakeComboRow(obsGroup, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    form->addRow("&Object:", objectRow.layout);
    const ComboRow nodeRow = MakeComboRow(obsGroup, "antenna", "newNode", "editNode");
    m_antenna = nodeRow.combo;
    m_newNode = nodeRow.add;
    m_editNode = nodeRow.edit;
    form->addRow("&Antenna:", nodeRow.layout);
    layout->addWidget(obsGroup);
    auto* paramGroup = new QGroupBox("Observation Parameters", this);
    auto* paramForm = new QFormLayout(paramGroup);
    auto* sdRow = new QHBoxLayout;
    m_sd = new QLineEdit(paramGroup);
    m_sd->setObjectName("sd");
    m_sdUnit = new QLabel(paramGroup);
    sdRow->addWidget(m_sd, 1);
    sdRow->addWidget(m_sdUnit);
    paramForm->addRow("A-priori &SD:", sdRow);
    layout->addWidget(paramGroup);
    m_slotGroup = new QGroupBox("Slot Identifiers", this);
    auto* slotForm = new QFormLayout(m_slotGroup);
    // Both slot lines are created whatever the driver is; activate() decides which of them can be
    // edited.
    for (int k = 0; k < 2; ++k) {
        m_slots[k] = new QLineEdit(m_slotGroup);
        m_slots[k]->setObjectName(k == 0 ? "slot1" : "slot2");
        Zel::Controls::LimitFieldLength(m_slots[k], 10);
        slotForm->addRow(k == 0 ? "Slot &1:" : "Slot &2:", m_slots[k]);
    }
    layout->addWidget(m_slotGroup);
    layout->addStretch(1);

    EditorLaunchers& doc = sheet.model().launchers();
    // QComboBox::activated fires for a choice by the user, not for setCurrentIndex(). Code that
    // selects an object itself must therefore call onObjectChanged() afterwards, as activate()
    // does.
    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, doc, [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newNode, m_editNode, m_antenna, m_object, doc,
                       [this] { m_editNode->setEnabled(m_antenna->currentIndex() >= 0); });
    connect(m_antenna, qOverload<int>(&QComboBox::activated), this,
            [this] { m_editNode->setEnabled(m_antenna->currentIndex() >= 0); });
}

// Gives the first pseudo-range observation that also has its parameters block, or -1. It searches
// again on each call because the item list can be cleared and refilled, which would make a
// remembered index point at the wrong item.
int CSystemPageObsPseudoRange::observationIndex() const
{
    for (const ObservationRow& r : ObservationRows(m_sheet.model().items))
        if (r.type == kPseudoRangeObservation &&
            m_sheet.model().items[static_cast<std::size_t>(r.index)]->GetBlock(kObsParametersBlock, 1))
            return r.index;
    return -1;
}

// Loads the existing observation or, when there is none, replaces the item list with one new
// default observation. That item has to exist before the user leaves the page, since save()
// changes an observation but does not create one.
void CSystemPageObsPseudoRange::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    // Starts with no object chosen, because further down a chosen object is taken as the one of
    // the stored antenna and gets locked.
    m_object->setCurrentIndex(-1);
    m_object->setEnabled(true);
    m_newObject->setEnabled(true);
    m_antenna->clear();
    // The count is kept for finish(). With 1 slot the group and the first line are enabled and the
    // second is not; with 0 everything is disabled and both texts are emptied.
    m_slotCount = doc.drivers.GetNumberOfSlots(model.item.Record().sys.DriverId());
    m_slotGroup->setEnabled(m_slotCount >= 1);
    m_slots[0]->setEnabled(m_slotCount >= 1);
    m_slots[1]->setEnabled(m_slotCount >= 2);
    if (m_slotCount == 0) {
        m_slots[0]->clear();
        m_slots[1]->clear();
    }
    std::string name = GetObservationTypeName(kPseudoRangeObservation);
    float sd = GetDefaultObservationSd(kPseudoRangeObservation);
    const int index = observationIndex();
    if (index >= 0) {
        const CItemData& item = *model.items[static_cast<std::size_t>(index)];
        const ObsRecordBytes def = DefinitionOf(item);
        const std::int32_t atNode = ObsAtNode(def);
        // The observation stores only its antenna node, so the object is derived from that node.
        // onObjectChanged() must follow to fill the antenna list before the stored node can be
        // selected in it.
        SelectComboData(m_object, ObjectOfNode(m_sheet.model().queries(), atNode));
        onObjectChanged();
        name = ObsName(def);
        const float stored = ObservationSd(item);
        // A stored SD of 0 or less counts as not set: 0.5 is shown as 0.5, while 0 gives way to
        // the default for this observation type.
        sd = stored > 0.0f ? stored : GetDefaultObservationSd(kPseudoRangeObservation);
        const auto slotTexts = ObsSlots(def);
        if (m_slots[0]->isEnabled())
            m_slots[0]->setText(Q(slotTexts[0]));
        if (m_slots[1]->isEnabled())
            m_slots[1]->setText(Q(slotTexts[1]));
    } else {
        model.ClearItems();
        ObservationValues v = PseudoRangeObservation(model.counters.Take(Zel::Controls::IdCounters::Observations));
        v.systemId = model.item.Record().sys.SystemId();
        v.systemName = model.item.Record().sys.Name();
        model.items.push_back(MakeObservationItem(v, doc.units));
    }
    // An object selected by now came from the stored antenna, so it is fixed and only the antenna
    // can be changed. This test must come before the preset below, which would otherwise be locked
    // as well.
    if (m_object->currentIndex() >= 0) {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    } else if (SelectComboData(m_object, model.objectSelection)) {
        // As on the other observation pages: the wizard's object, still open to change.
        onObjectChanged();
    }
    m_name->setText(Q(name));
    m_sd->setText(Q(FormatFloatTrimZeros(sd, model.unitContext().GetDecimalsForValueKind(0))));
    m_sdUnit->setText(Q(GetUnitSymbol(0)));
    m_editNode->setEnabled(m_antenna->currentIndex() >= 0);
}

// Ends with the stored antenna selected if it is in the new list, otherwise with none. An antenna
// picked but not yet saved is dropped when the object is chosen again. An empty object choice
// leaves model.objectSelection as it was.
void CSystemPageObsPseudoRange::onObjectChanged()
{
    SystemSheetModel& model = m_sheet.model();
    FillCombo(m_antenna, model.comboSources().FillNodeCombo(ComboData(m_object), false));
    m_antenna->setCurrentIndex(-1);
    const int index = observationIndex();
    if (index >= 0)
        SelectComboData(m_antenna, ObsAtNode(DefinitionOf(*model.items[static_cast<std::size_t>(index)])));
    if (m_object->currentIndex() >= 0)
        model.objectSelection = ComboData(m_object);
    m_editNode->setEnabled(m_antenna->currentIndex() >= 0);
}

// Checks name, object, antenna and slots in that order and stops at the first failure; the SD is
// checked last, inside save(true). The name is tested only here, so save(true) alone accepts an
// empty one.
bool CSystemPageObsPseudoRange::finish()
{
    if (m_name->text().isEmpty()) {
        WarnAt("Please enter a name", m_name);
        return false;
    }
    if (!RequireChoice(m_object, 0) || !RequireChoice(m_antenna, 10))
        return false;
    // There can be several questions, asked one after another. The first one that is declined ends
    // the loop and keeps the page open.
    for (int kind : PseudoRangeSlotQuestions(m_slotCount, m_slots[0]->isEnabled(), m_slots[1]->isEnabled(),
                                             m_slots[0]->text().toStdString(), m_slots[1]->text().toStdString()))
        if (!ShowWizardValidationMessage(kind)) {
            m_slots[0]->setFocus();
            return false;
        }
    return save(true);
}

// The result can be ignored because save() has no failing path when validate is false.
Leave CSystemPageObsPseudoRange::back()
{
    save(false);
    return Leave::go();
}

bool CSystemPageObsPseudoRange::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    const auto sd = Zel::Controls::ParseFieldReal(m_sd->text().toStdString());
    // The range excludes 0 and includes 9999: 0 and 9999.5 are refused, 0.01 and 9999 pass.
    // Without validation a number goes on to the item unchecked, and text that is no number leaves
    // the stored SD unchanged.
    if (validate && (!sd || !(*sd > 0.0 && *sd <= 9999.0))) {
        WarnAt("Please enter a value between 0 and 9999", m_sd);
        return false;
    }
    const int index = observationIndex();
    if (index >= 0) {
        CItemData& item = *model.items[static_cast<std::size_t>(index)];
        SetObservationName(item, m_name->text().toStdString());
        // A node of -1 records that no antenna is chosen, which can happen when the page is left
        // by going back.
        SetObservationAtNode(item, m_antenna->currentIndex() >= 0 ? ComboData(m_antenna) : -1);
        SetObservationSlots(item, m_slots[0]->text().toStdString(), m_slots[1]->text().toStdString());
        if (sd)
            SetObservationSd(item, static_cast<float>(*sd));
    }
    model.item.Record().type = typeObjectSystem;
    return true;
}

// ---- ARPA ---------------------------------------------------------------------------

CSystemPageParamARPA::CSystemPageParamARPA(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamARPA), "ARPA Target System Parameters"), m_sheet(sheet)
{
    setObjectName("arpaPage");
    auto* layout = new QVBoxLayout(this);
    auto* location = new QGroupBox("Location Radar Antenna", this);
    auto* form = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(location, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    form->addRow("&Object:", objectRow.layout);
    const ComboRow nodeRow = MakeComboRow(location, "antenna", "newNode", "editNode");
    m_antenna = nodeRow.combo;
    m_newNode = nodeRow.add;
    m_editNode = nodeRow.edit;
    form->addRow("&Antenna:", nodeRow.layout);
    layout->addWidget(location);
    // onObjectChanged() shows this group only while object 0 is chosen.
    m_fixedGroup = new QGroupBox("Fixed Location Properties", this);
    m_fixedGroup->setObjectName("fixedLocation");
    auto* grid = new QGridLayout(m_fixedGroup);
    grid->addWidget(new QLabel(kArpaOrientationNote, m_fixedGroup), 0, 0, 1, 3);
    grid->addWidget(new QLabel("Orientation:", m_fixedGroup), 1, 0);
    m_orientation = new QLineEdit(m_fixedGroup);
    m_orientation->setObjectName("orientation");
    grid->addWidget(m_orientation, 1, 1);
    grid->addWidget(new QLabel("\u00b0", m_fixedGroup), 1, 2);
    layout->addWidget(m_fixedGroup);
    layout->addStretch(1);

    EditorLaunchers& doc = sheet.model().launchers();
    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, doc, [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newNode, m_editNode, m_antenna, m_object, doc,
                       [this] { m_editNode->setEnabled(m_antenna->currentIndex() >= 0); });
    connect(m_antenna, qOverload<int>(&QComboBox::activated), this,
            [this] { m_editNode->setEnabled(m_antenna->currentIndex() >= 0); });
}

// The record must be ensured before ReadArpa() reads it, here and in onObjectChanged(). A stored
// object that is found in the list is selected and locked; otherwise the wizard's object is
// offered and stays open to change.
void CSystemPageParamARPA::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    EnsureArpaRecord(model.item);
    const ArpaValues v = ReadArpa(model.item);
    FillCombo(m_object, model.comboSources().FillObjectCombo(true, -1));
    m_object->setEnabled(true);
    m_newObject->setEnabled(true);
    if (SelectComboData(m_object, v.objectId)) {
        onObjectChanged();
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    } else {
        SelectComboData(m_object, model.objectSelection);
        // Runs whether or not the preset was found, so that the antenna list and the fixed
        // location group match the current choice.
        onObjectChanged();
    }
    char text[64];
    // save() reads this text back, so a stored 45.678 is shown as 45.68 and, if left alone, saved
    // as 45.68.
    std::snprintf(text, sizeof text, "%.2lf", v.orientation);
    m_orientation->setText(text);
    m_editNode->setEnabled(m_antenna->currentIndex() >= 0);
}

void CSystemPageParamARPA::onObjectChanged()
{
    SystemSheetModel& model = m_sheet.model();
    const std::int32_t objectId = ComboData(m_object);
    FillCombo(m_antenna, model.comboSources().FillNodeCombo(objectId, false));
    m_antenna->setCurrentIndex(-1);
    SelectComboData(m_antenna, ReadArpa(model.item).nodeId);
    // Object 0 means a fixed location. The index is tested too, so that an empty choice does not
    // count as fixed whatever ComboData() returns for it.
    const bool fixed = m_object->currentIndex() >= 0 && objectId == 0;
    m_fixedGroup->setVisible(fixed);
    // Object 0 is not passed on as the wizard's object: after choosing object 5 and then 0,
    // objectSelection is still 5.
    if (m_object->currentIndex() >= 0 && !fixed)
        model.objectSelection = objectId;
    m_editNode->setEnabled(m_antenna->currentIndex() >= 0);
}

// Both choices are checked before anything is written, so a refused save leaves the record
// untouched. Without validation, a missing object or antenna is stored as -1.
bool CSystemPageParamARPA::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    if (validate && (!RequireChoice(m_object, 0) || !RequireChoice(m_antenna, 10)))
        return false;
    ArpaValues v;
    v.objectId = m_object->currentIndex() >= 0 ? ComboData(m_object) : -1;
    v.nodeId = m_antenna->currentIndex() >= 0 ? ComboData(m_antenna) : -1;
    // Empty or unreadable text is saved as 0. The value is written for a moving object too,
    // although its field is hidden then.
    v.orientation = Zel::Controls::ParseFieldReal(m_orientation->text().toStdString()).value_or(0.0);
    WriteArpa(model.item, model.item.Record().sys.SystemId(), v);
    model.item.Record().type = typeObjectSystem;
    return true;
}

Leave CSystemPageParamARPA::back()
{
    save(false);
    return Leave::go();
}

// ---- Trigger box ---------------------------------------------------------------------

CSystemPageParamClosure::CSystemPageParamClosure(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamClosure), "Trigger Box Parameters"), m_sheet(sheet)
{
    setObjectName("triggerBoxPage");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Closure Ports", this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 8; ++i) {
        m_ports[i] = new QCheckBox(QString("Port &%1").arg(i + 1), group);
        m_ports[i]->setObjectName(QString("port%1").arg(i + 1));
        // Ports 1 and 2 start ticked. These ticks serve as the defaults, since activate() leaves
        // the boxes alone when EnsureClosureRecord() returns true.
        m_ports[i]->setChecked(i < 2);
        // Fills column by column, four ports in each: ports 1 to 4 on the left, 5 to 8 on the
        // right. Port 6 has i = 5 and lands in row 1, column 1.
        grid->addWidget(m_ports[i], i % 4, i / 4);
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

void CSystemPageParamClosure::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    // This call must come before ReadClosurePorts(), which relies on the record. When it returns
    // true, the item list is emptied and the boxes keep their ticks; otherwise the ticks come from
    // the record.
    if (EnsureClosureRecord(model.item)) {
        model.ClearItems();
    } else {
        const ClosurePorts ports = ReadClosurePorts(model.item);
        for (int i = 0; i < 8; ++i)
            m_ports[i]->setChecked(ports[static_cast<std::size_t>(i)]);
    }
    const std::int32_t available =
        model.templateModel().drivers.GetNumberOfAvailablePorts(model.item.Record().sys.DriverId());
    // Ports are counted from 1 here but from 0 in the arrays, hence i + 1. Enabling or disabling a
    // box does not change its tick.
    for (int i = 0; i < 8; ++i)
        m_ports[i]->setEnabled(ClosurePortEnabled(available, i + 1));
}

// The validate flag is unused: each combination of ticks is accepted, even none at all, and the
// result is always true.
bool CSystemPageParamClosure::save(bool)
{
    SystemSheetModel& model = m_sheet.model();
    ClosurePorts ports{};
    for (int i = 0; i < 8; ++i)
        ports[static_cast<std::size_t>(i)] = m_ports[i]->isChecked();
    WriteClosurePorts(model.item, model.item.Record().sys.SystemId(), ports);
    // This page involves no object, so the type is typeSystem, where the two antenna pages set
    // typeObjectSystem.
    model.item.Record().type = typeSystem;
    return true;
}

Leave CSystemPageParamClosure::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

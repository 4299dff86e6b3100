/*
 * Two wizard pages edit a reference station through one shared ReferenceStationModel. Each page
 * loads its fields from the model in activate() and writes them back in save(), back() or
 * finish(); the model can refuse the first page's entry, while the second page's texts are stored
 * without a check here. The sheet owns the model and builds both pages on it.
 * RunReferenceStationWizard runs the sheet and takes the item out only after a finish, so a
 * cancelled run returns the default result.
 */
#include "system-editors/items/ReferenceStationWizard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/common/MaskedLineEdit.h"
#include "controls/wizard/Bindings.h"
#include "document/EditModes.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/DialogWidgets.h"
#include "system-editors/sheet/PageWidgets.h"

namespace Zel::SystemEditors {

namespace {

// The row is returned without a parent, and the addRow call that receives it takes it over. The
// edit gets all the stretch, so the unit stays narrow beside it.
QHBoxLayout* WithUnit(QWidget* edit, QLabel* unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(unit);
    return row;
}

}  // namespace

ReferenceStationParamPage::ReferenceStationParamPage(ReferenceStationModel& model, QWidget* parent)
    : WizardPage(1, "Reference Station Parameters", parent), m_model(model)
{
    setObjectName("referenceStationParam");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_name = NamedEdit(this, "name", {}, 8);
    top->addRow("&Name:", m_name);
    layout->addLayout(top);
    auto* position = new QGroupBox("Position", this);
    auto* form = new QFormLayout(position);
    m_latitude = NewCoordinateEdit(position, "latitude", true, m_model.HighPrecision());
    m_longitude = NewCoordinateEdit(position, "longitude", false, m_model.HighPrecision());
    m_height = NamedEdit(position, "height");
    m_heightUnit = new QLabel(position);
    m_datum = new QComboBox(position);
    m_datum->setObjectName("datum");
    form->addRow("L&atitude:", m_latitude);
    form->addRow("L&ongitude:", m_longitude);
    form->addRow("Spheroidal &height:", WithUnit(m_height, m_heightUnit));
    form->addRow("&Datum:", m_datum);
    layout->addWidget(position);
    auto* observation = new QGroupBox("Observation Parameters", this);
    auto* obsForm = new QFormLayout(observation);
    m_sd = NamedEdit(observation, "sd");
    m_sdUnit = new QLabel(observation);
    obsForm->addRow("A-priori &SD:", WithUnit(m_sd, m_sdUnit));
    layout->addWidget(observation);
    auto* slotGroup = new QGroupBox("Slot Identifiers", this);
    slotGroup->setObjectName("slots");
    auto* slotForm = new QFormLayout(slotGroup);
    m_slot1 = NamedEdit(slotGroup, "slot1", {}, 10);
    m_slot2 = NamedEdit(slotGroup, "slot2", {}, 10);
    m_slot2Label = new QLabel("Slot &2:", slotGroup);
    slotForm->addRow("Slot &1:", m_slot1);
    slotForm->addRow(m_slot2Label, m_slot2);
    // The state of the slot fields is settled once, from the model's answers, and activate() tests
    // the same conditions before it fills them. The second label is hidden with its field, or it
    // would stand there without an edit.
    slotGroup->setEnabled(m_model.Slot1Enabled());
    m_slot2->setEnabled(m_model.Slot2Shown());
    m_slot2->setVisible(m_model.Slot2Shown());
    m_slot2Label->setVisible(m_model.Slot2Shown());
    layout->addWidget(slotGroup);
    layout->addStretch(1);
}

// Reloads the fields from the model, so typed text that was never stored is replaced.
void ReferenceStationParamPage::activate()
{
    setWizardButtons(false, true, true);
    // The list has to be filled before the station's datum can be selected in it.
    FillCombo(m_datum, m_model.Datums());
    const ReferenceStationModel::Entry e = m_model.Shown();
    SelectComboData(m_datum, e.datum);
    m_heightUnit->setText(Q(m_model.HeightUnit()));
    m_sdUnit->setText(Q(m_model.SdUnit()));
    m_name->setText(Q(e.name));
    m_latitude->SetCoordinate(m_model.Latitude());
    m_longitude->SetCoordinate(m_model.Longitude());
    m_height->setText(Q(e.height));
    m_sd->setText(Q(e.sd));
    if (m_model.Slot1Enabled())
        m_slot1->setText(Q(e.slot1));
    if (m_model.Slot2Shown())
        m_slot2->setText(Q(e.slot2));
}

// The flag is ignored: the entry goes through Store on each call, so an invalid field is refused
// whichever way the caller asks. True means the entry was stored; false leaves the focus on the
// refused field.
bool ReferenceStationParamPage::save(bool)
{
    ReferenceStationModel::Entry e;
    // Only the name is trimmed here; height, SD and slots go to the model as typed.
    e.name = m_name->text().trimmed().toStdString();
    e.latitude = m_latitude->current().text();
    e.longitude = m_longitude->current().text();
    e.height = m_height->text().toStdString();
    e.datum = ComboData(m_datum);
    e.sd = m_sd->text().toStdString();
    // The slot texts are read even when their fields are disabled or hidden, in which case
    // activate() has not filled them.
    e.slot1 = m_slot1->text().toStdString();
    e.slot2 = m_slot2->text().toStdString();
    const auto refused = m_model.Store(e);
    if (!refused)
        return true;
    using F = ReferenceStationModel::Field;
    // The name is the fallback, so there is a widget to focus even for a field value outside the
    // cases.
    QWidget* focus = m_name;
    switch (refused->field) {
    case F::Name: focus = m_name; break;
    case F::Latitude: focus = m_latitude; break;
    case F::Longitude: focus = m_longitude; break;
    case F::Height: focus = m_height; break;
    case F::Datum: focus = m_datum; break;
    case F::Sd: focus = m_sd; break;
    case F::Slot1: focus = m_slot1; break;
    case F::Slot2: focus = m_slot2; break;
    }
    // A refusal may come without a message, and then only the focus moves.
    if (!refused->message.empty())
        Zel::ShowMessage(Zel::Controls::FieldMessage(focus, refused->message), "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONWARNING);
    focus->setFocus();
    return false;
}

ReferenceStationAdminPage::ReferenceStationAdminPage(ReferenceStationModel& model, QWidget* parent)
    : WizardPage(2, "Differential Correction Source Administration", parent), m_model(model)
{
    setObjectName("referenceStationAdmin");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("DCS Parameters", this);
    auto* form = new QFormLayout(group);
    m_operator = NamedEdit(group, "operator", {}, 18);
    m_component = NamedEdit(group, "component", {}, 18);
    m_description = NamedEdit(group, "description", {}, 37);
    form->addRow("DCS system &operator:", m_operator);
    form->addRow("DCS component &name:", m_component);
    form->addRow("DCS component &description:", m_description);
    layout->addWidget(group);
    layout->addStretch(1);
}

void ReferenceStationAdminPage::activate()
{
    setWizardButtons(true, false, true);
    // Index 0, 1 and 2 are operator, component and description, the order in which store() passes
    // them back. Changing one side alone would swap the texts.
    m_operator->setText(Q(m_model.AdminText(0)));
    m_component->setText(Q(m_model.AdminText(1)));
    m_description->setText(Q(m_model.AdminText(2)));
}

void ReferenceStationAdminPage::store()
{
    m_model.StoreAdmin(m_operator->text().toStdString(), m_component->text().toStdString(),
                       m_description->text().toStdString());
}

// Stores first, so the texts are back when activate() next loads the page. Nothing is checked, so
// this never holds the user on the page.
Zel::Controls::Leave ReferenceStationAdminPage::back()
{
    store();
    return Zel::Controls::Leave::go();
}

bool ReferenceStationAdminPage::finish()
{
    store();
    return true;
}

// The model is built in the initializer list, before the body creates the pages, because the first
// page's constructor already asks it about precision and slots.
ReferenceStationSheet::ReferenceStationSheet(const EditorContext& context, int mode, int index, std::int32_t systemId,
                                             std::int32_t lastStationId, std::int32_t slotCount,
                                             const sItemData* record, QWidget* parent)
    : WizardSheet(Mode::Wizard, parent), m_model(context, mode, index, systemId, lastStationId, slotCount, record)
{
    setObjectName("referenceStationSheet");
    setTitleText("Wizard");
    addPage(new ReferenceStationParamPage(m_model));
    addPage(new ReferenceStationAdminPage(m_model));
}

Zel::Doc::EditedItem RunReferenceStationWizard(int mode, const EditorContext& context, int index, std::int32_t systemId,
                                               std::int32_t& lastStationId, std::int32_t slotCount,
                                               const sItemData* record, QWidget* parent)
{
    Zel::Doc::EditedItem result;
    // A mode other than new or edit opens no dialog and returns the default result.
    if (mode != kModeNew && mode != kModeEdit)
        return result;
    ReferenceStationSheet sheet(context, mode, index, systemId, lastStationId, slotCount, record, parent);
    sheet.exec();
    // The sheet's own finished() decides here; the return value of exec() is not used.
    if (sheet.finished()) {
        // The number is read before TakeItem hands the item over. Editing an existing station
        // leaves lastStationId alone.
        if (sheet.model().IsNew())
            lastStationId = sheet.model().StationId();
        result.end = Zel::Doc::EditorEnd::Finish;
        result.item = sheet.model().TakeItem();
    }
    return result;
}

}  // namespace Zel::SystemEditors

#include "system-editors/sounders/SystemPageParamSSSGen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "database/codesets/Units.h"
#include "document/ComboSources.h"
#include "document/UnitContext.h"
#include "foundation/text/TextFormats.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "systems/drivers/SideScanDevice.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageParamSSSGen::CSystemPageParamSSSGen(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamSSSGen), "Sidescan Sonar General Parameters"), m_sheet(sheet)
{
    setObjectName("sssGenPage");
    auto* layout = new QVBoxLayout(this);
    const ComboRow objectRow = MakeObjectGroup(this, layout);
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    auto* associated = new QGroupBox("Associated Multibeam System", this);
    auto* as = new QFormLayout(associated);
    m_system = new QComboBox(this);
    m_system->setObjectName("multibeam");
    as->addRow("S&ystem:", m_system);
    layout->addWidget(associated);
    m_velocity = MakeVelocityGroup(this, layout);
    auto* properties = new QGroupBox("Properties (Administrative) ", this);
    auto* pr = new QFormLayout(properties);
    m_manufacturer = new QComboBox(this);
    m_manufacturer->setObjectName("manufacturer");
    m_model = new QComboBox(this);
    m_model->setObjectName("model");
    pr->addRow("Manu&facturer:", m_manufacturer);
    pr->addRow("&Model:", m_model);
    layout->addWidget(properties);
    layout->addStretch(1);

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, m_sheet.model().launchers(), [this] { onObjectChanged(); });
    connect(m_manufacturer, qOverload<int>(&QComboBox::activated), this, [this] {
        fillModels(ComboData(m_manufacturer));
        m_model->setCurrentIndex(m_model->count() > 0 ? 0 : -1);
    });
    for (QRadioButton* b : {m_velocity.fromUnit, m_velocity.manual})
        connect(b, &QRadioButton::clicked, this,
                [this] { ShowVelocitySource(m_velocity, m_sheet.model().unitContext()); });
}

std::span<std::uint8_t> CSystemPageParamSSSGen::block() const
{
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), kSssBlock, 1);
    return entry && entry->length >= static_cast<std::int32_t>(kSssSize) ? entry->Bytes() : std::span<std::uint8_t>();
}

void CSystemPageParamSSSGen::fillModels(std::int32_t manufacturer)
{
    ComboList models;
    FillSideScanModelCombo(&models, manufacturer);
    FillCombo(m_model, models);
}

void CSystemPageParamSSSGen::onObjectChanged()
{
    const std::int32_t objectId = ComboData(m_object);
    if (m_type != 1)
        FillCombo(m_system, m_sheet.model().comboSources().FillSystemCombo(20, objectId));
    m_sheet.model().objectSelection = objectId;
}

void CSystemPageParamSSSGen::activate()
{
    SystemSheetModel& model = m_sheet.model();
    UnitContext& doc = model.unitContext();
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    if (block().empty()) {
        model.item.DeleteBlocksExceptTypes(recDriverSetting, recControl);
        const std::vector<std::uint8_t> fresh = NewSssBlock(
            model.item.Record().sys.SystemId(), doc.drivers.GetSidescanType(driverId), doc.units.GetConvToMeters());
        model.item.AddBlock(kSssBlock, fresh.data(), static_cast<std::int32_t>(fresh.size()));
        model.ClearItems();
    }
    m_type = doc.drivers.GetSidescanType(driverId);
    m_values = ReadSssGeneral(block());
    FillCombo(m_object, model.comboSources().FillObjectCombo(false, -1));
    ComboList manufacturers;
    FillSideScanManufacturerCombo(&manufacturers);
    FillCombo(m_manufacturer, manufacturers);
    SelectComboData(m_object, m_values.objectId);
    SelectComboData(m_manufacturer, m_values.manufacturer);
    fillModels(m_values.manufacturer);
    SelectComboData(m_model, m_values.model);
    if (m_object->currentIndex() < 0) {
        m_object->setEnabled(true);
        m_newObject->setEnabled(true);
        SelectComboData(m_object, model.objectSelection);
        onObjectChanged();
    } else {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    }
    setWizardButtons(true, true, false);
    const bool velocityChoice = m_type == 1;
    if (m_type == 1) {
        FillCombo(m_system, {{"None", -1}});
        m_system->setCurrentIndex(0);
        m_system->setEnabled(false);
    } else {
        onObjectChanged();
        SelectComboData(m_system, m_values.multibeam);
        m_system->setEnabled(true);
    }
    m_velocity.fromUnit->setEnabled(velocityChoice);
    m_velocity.manual->setEnabled(velocityChoice);
    m_velocity.velocity->setEnabled(velocityChoice);
    SetVelocitySource(m_velocity, m_values.svSource);
    ShowVelocitySource(m_velocity, doc);
    m_velocity.velocity->setText(
        Q(FormatFloatTrimZeros(m_values.velocity, doc.GetDecimalsForValueKind(ukMetersPerSecond))));
}

void CSystemPageParamSSSGen::store()
{
    const std::span<std::uint8_t> b = block();
    if (b.empty())
        return;
    // A bad velocity keeps the value held before.
    if (const std::optional<double> v = EditReal(m_velocity.velocity, m_velocity.velocity->isEnabled()))
        m_values.velocity = static_cast<float>(*v);
    m_values.svSource = VelocitySource(m_velocity);
    m_values.sidescanType = m_type;
    m_values.objectId = ComboData(m_object);
    m_values.multibeam = ComboData(m_system);
    m_values.manufacturer = ComboData(m_manufacturer);
    m_values.model = ComboData(m_model);
    WriteSssGeneral(b, m_values);
}

bool CSystemPageParamSSSGen::save(bool validate)
{
    if (validate) {
        if (m_object->currentIndex() < 0) {
            m_object->setFocus();
            Warn("Please select a valid object");
            return false;
        }
        if (m_system->currentIndex() < 0) {
            m_system->setFocus();
            Warn(std::string("Please select a valid system type") +
                 (m_system->count() == 0 ? kSssNoMultibeamHint : ""));
            return false;
        }
    }
    store();
    if (validate)
        ClearSystemKeys(m_sheet.model().item);
    return true;
}

Leave CSystemPageParamSSSGen::back()
{
    store();
    return Leave::go();
}

}  // namespace Zel::SystemEditors

#include "system-editors/sensors/SystemPageParamMagneto.h"

#include "controls/common/FieldLength.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/core/SheetFields.h"
#include "database/codesets/Units.h"
#include "document/ComboSources.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/core/SensorPageRules.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

constexpr std::int32_t kDriverSetting = 256;

}  // namespace

CSystemPageParamMagneto::CSystemPageParamMagneto(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamMagneto), "Magnetometer Parameters"), m_sheet(sheet)
{
    setObjectName("magnetometerPage");
    auto* layout = new QVBoxLayout(this);
    auto* location = new QGroupBox("Sensor Location", this);
    auto* loc = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(this, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    loc->addRow("&Object:", objectRow.layout);
    const ComboRow sensorRow = MakeComboRow(this, "sensor", "newSensor", "editSensor");
    m_sensor = sensorRow.combo;
    m_newSensor = sensorRow.add;
    m_editSensor = sensorRow.edit;
    loc->addRow("&Sensor:", sensorRow.layout);
    layout->addWidget(location);
    auto* decoding = new QGroupBox("Decoding", this);
    auto* dec = new QFormLayout(decoding);
    m_slot = new QComboBox(this);
    m_slot->setObjectName("slot");
    m_slot->setEditable(true);
    Zel::Controls::LimitFieldLength(m_slot->lineEdit(), 10);
    dec->addRow("Slot:", m_slot);
    layout->addWidget(decoding);
    layout->addStretch(1);

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    connect(m_sensor, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { m_editSensor->setEnabled(m_sensor->currentIndex() >= 0); });
    ConnectNewObject(m_newObject, m_object, m_sheet.model().launchers(), [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newSensor, m_editSensor, m_sensor, m_object, m_sheet.model().launchers());
}

void CSystemPageParamMagneto::onObjectChanged()
{
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    const std::int32_t objectId = ComboData(m_object);
    FillCombo(m_sensor, doc.FillNodeCombo(objectId, false));
    std::int32_t nodeId = -1;
    if (const std::span<const std::uint8_t> block = FirstTransducerBlock(model.item); !block.empty())
        nodeId = ReadMagnetometer(block).nodeId;
    SelectComboData(m_sensor, nodeId);
    m_editSensor->setEnabled(m_sensor->currentIndex() >= 0);
    model.objectSelection = objectId;
}

void CSystemPageParamMagneto::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    m_object->setCurrentIndex(-1);
    if (const std::span<const std::uint8_t> block = FirstTransducerBlock(model.item); !block.empty()) {
        SelectComboData(m_object, ReadMagnetometer(block).objectId);
        onObjectChanged();
    } else {
        model.item.DeleteBlocksExceptType(kDriverSetting);
        const std::vector<std::uint8_t> fresh = NewMagnetometerBlock(doc.units.GetConvToMeters());
        model.item.AddBlock(kTransducerBlock, fresh.data(), static_cast<std::int32_t>(fresh.size()));
        model.ClearItems();
    }
    const std::span<std::uint8_t> block = FirstTransducerBlock(model.item);
    WriteTransducerName(block, model.item.Record().sys.Name());

    const std::int32_t driverId = model.item.Record().sys.DriverId();
    std::vector<std::string> slotValues;
    doc.drivers.GetPossibleSlotValues(driverId, slotValues, 10);
    const bool hasSlots = doc.drivers.GetNumberOfSlots(driverId) > 0;
    m_slot->clear();
    for (const std::string& v : slotValues)
        m_slot->addItem(Q(v));
    m_slot->setEnabled(hasSlots);
    m_slot->setEditText(hasSlots ? Q(ReadMagnetometer(block).slot) : QString());

    if (m_object->currentIndex() < 0) {
        SelectComboData(m_object, model.objectSelection);
        onObjectChanged();
        m_object->setEnabled(true);
        m_newObject->setEnabled(true);
    } else {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    }
    m_editSensor->setEnabled(m_sensor->currentIndex() >= 0);
}

bool CSystemPageParamMagneto::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    const std::span<std::uint8_t> block = FirstTransducerBlock(model.item);
    if (block.empty())
        return !validate;
    MagnetometerValues v = ReadMagnetometer(block);
    const std::int32_t objectId = ComboData(m_object), nodeId = ComboData(m_sensor);
    const QString slot = m_slot->currentText();
    if (validate) {
        auto refuse = [](QWidget* w, const char* text) {
            w->setFocus();
            Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            return false;
        };
        if (objectId < 0)
            return refuse(m_object, "Please select a valid object");
        if (nodeId < 0)
            return refuse(m_sensor, "Please select a valid sensor.");
        if (m_slot->isEnabled() && slot.isEmpty())
            return refuse(m_slot, "Please select a valid slot.");
    }
    // Without checks an empty choice keeps what was stored.
    if (objectId >= 0) {
        if (objectId != v.objectId)
            v.channel = 0;
        v.objectId = objectId;
    }
    if (nodeId >= 0)
        v.nodeId = nodeId;
    v.slot = m_slot->isEnabled() ? slot.toStdString() : std::string();
    if (v.objectId < 0)
        return !validate;
    if (v.channel == 0)
        v.channel = FreeTransducerChannel(model.comboSources().items, v.objectId);
    WriteMagnetometer(block, v);
    sSysEntry& record = model.item.Record().sys;
    record.SetSystemKey(0, v.objectId);
    record.SetSystemKey(1, v.channel);
    record.SetSystemKey(2, 0);
    model.item.Record().type = typeObjectSystem;
    return true;
}

Leave CSystemPageParamMagneto::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

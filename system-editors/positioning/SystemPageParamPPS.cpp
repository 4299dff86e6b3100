#include "system-editors/positioning/SystemPageParamPPS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "document/TemplateModel.h"
#include "platform/Prompt.h"
#include "systems/drivers/ComPorts.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::SystemPage;

namespace {

const char* const kSyncText =
    "In normal operation Velmo will synchronize the system clock to PPS Time.\nThis can be disabled but it "
    "is HIGHLY recommended to leave this option unchecked. Only disable when it interferes with other processes "
    "already synchronizing the system clock.";
const char* const kSyncForbidden = "The  driver that is selected does not permit synchronization of the system time.";

}  // namespace

CSystemPageParamPPS::CSystemPageParamPPS(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamPPS), "PPS System Options"), m_sheet(sheet)
{
    setObjectName("ppsPage");
    auto* layout = new QVBoxLayout(this);
    auto label = [this](const char* text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    auto* setup = new QGroupBox("ZEL PPS Adapter Setup", this);
    auto* s = new QVBoxLayout(setup);
    s->addWidget(label("For Accurate acquisition of sensor data it is advised to interface a GPS PPS pulse via a ZEL "
                       "PPS Adapter. The PPS Adapter needs to be connected on a serial port of the computer, "
                       "preferably a hardware COM port directly on the motherboard.",
                       "adapterText"));
    auto* adapterRow = new QHBoxLayout;
    m_adapter = new QCheckBox("Use PPS Adapter:", this);
    m_adapter->setObjectName("useAdapter");
    m_port = new QComboBox(this);
    m_port->setObjectName("port");
    adapterRow->addWidget(m_adapter);
    adapterRow->addWidget(m_port, 1);
    s->addLayout(adapterRow);
    m_matchingText = label("Please select below how Velmo should match the decoded time tags with the PPS Pulses. "
                           "Note that Automatic will work in most cases.",
                           "matchingText");
    s->addWidget(m_matchingText);
    auto* matchingRow = new QHBoxLayout;
    m_matchingLabel = label("Time tag - Pulse matching:", "matchingLabel");
    m_matching = new QComboBox(this);
    m_matching->setObjectName("matching");
    m_default = new QPushButton("Default...", this);
    m_default->setObjectName("defaultMatching");
    matchingRow->addWidget(m_matchingLabel);
    matchingRow->addWidget(m_matching, 1);
    matchingRow->addWidget(m_default);
    s->addLayout(matchingRow);
    m_explanation = label("", "explanation");
    s->addWidget(m_explanation);
    layout->addWidget(setup);
    auto* advanced = new QGroupBox("Advanced Settings", this);
    auto* a = new QVBoxLayout(advanced);
    m_disableSync = new QCheckBox("Disable system time synchronization", this);
    m_disableSync->setObjectName("disableClockSync");
    m_advancedText = label(kSyncText, "advancedText");
    a->addWidget(m_disableSync);
    a->addWidget(m_advancedText);
    layout->addWidget(advanced);
    layout->addStretch(1);

    connect(m_adapter, &QCheckBox::clicked, this, [this] {
        readControls();
        updateControls();
    });
    connect(m_matching, qOverload<int>(&QComboBox::activated), this, [this] {
        readControls();
        updateControls();
    });
    connect(m_default, &QPushButton::clicked, this, [this] {
        if (Zel::ShowMessage("Revert to Default Time tag - Pulse matching method?", "Tamsora",
                             Zel::MB_YESNO | Zel::MB_ICONQUESTION) != Zel::IDYES)
            return;
        SelectComboData(m_matching, m_driverMethod);
        readControls();
        updateControls();
    });
}

void CSystemPageParamPPS::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    TemplateModel& doc = model.templateModel();
    model.item.Record().type = typeSystem;
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    m_driverMethod = doc.drivers.GetSearchGateMode(driverId);
    m_syncAllowed = doc.drivers.IsWindowsClockSyncAllowed(driverId);
    m_values = ReadPps(model.item, m_driverMethod, m_syncAllowed);
    m_port->clear();
    // The ports of the acquisition computer, and the stored port whatever it is.
    std::vector<std::int32_t> ports = CSystemPageDefinition::offeredPorts();
    if (m_values.port > 0 && std::find(ports.begin(), ports.end(), m_values.port) == ports.end())
        ports.insert(std::upper_bound(ports.begin(), ports.end(), m_values.port), m_values.port);
    for (std::int32_t p : ports)
        m_port->addItem(Q(ComPortLabel(static_cast<std::uint32_t>(p))), p);
    SelectComboData(m_port, m_values.port);
    FillCombo(m_matching, PpsMatchingList());
    SelectComboData(m_matching, m_values.method, true);
    m_adapter->setChecked(m_values.adapter);
    m_disableSync->setChecked(m_values.disableClockSync);
    readControls();
    updateControls();
}

void CSystemPageParamPPS::readControls()
{
    m_values.adapter = m_adapter->isChecked();
    m_values.port = ComboData(m_port);
    m_values.method = ComboData(m_matching);
    m_values.disableClockSync = m_disableSync->isChecked();
}

void CSystemPageParamPPS::updateControls()
{
    const bool on = m_values.adapter;
    for (QWidget* w : {static_cast<QWidget*>(m_port), static_cast<QWidget*>(m_matchingText),
                       static_cast<QWidget*>(m_matchingLabel), static_cast<QWidget*>(m_matching)})
        w->setEnabled(on);
    m_explanation->setText(PpsMatchingExplanation(m_values.method));
    m_explanation->setVisible(on);
    m_default->setVisible(on && m_values.method != m_driverMethod);
    m_disableSync->setEnabled(m_syncAllowed);
    m_advancedText->setText(m_syncAllowed ? kSyncText : kSyncForbidden);
}

bool CSystemPageParamPPS::save(bool validate)
{
    if (!validate)
        return true;
    readControls();
    if (m_values.adapter && m_values.port < 0) {
        m_port->setFocus();
        Zel::ShowMessage("Please select a port for the PPS Adapter", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    if (m_values.method < 0) {
        m_port->setFocus();
        Zel::ShowMessage("Please select valid Timetag - PPS pulse matching", "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    SystemSheetModel& model = m_sheet.model();
    WritePps(model.item, m_values, model.counters);
    return true;
}

}  // namespace Zel::SystemEditors

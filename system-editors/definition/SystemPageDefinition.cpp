#include "system-editors/definition/SystemPageDefinition.h"

#include "controls/common/ContentFit.h"

#include "controls/common/FieldLength.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/common/ExtendedCombo.h"
#include "controls/common/IpAddressEdit.h"
#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codecs/SystemBlockRecords.h"
#include "document/ComboSources.h"
#include "document/EditorContext.h"
#include "document/EditorLaunchers.h"
#include "document/ItemQueries.h"
#include "foundation/text/NumberEntry.h"
#include "platform/Prompt.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/PortRules.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "systems/drivers/ComPorts.h"
#include "systems/drivers/ZelIniFile.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

std::optional<std::vector<std::int32_t>>& TestPorts()
{
    static std::optional<std::vector<std::int32_t>> ports;
    return ports;
}

std::vector<std::int32_t> ComputerPorts()
{
    if (TestPorts())
        return *TestPorts();
    std::vector<std::uint32_t> found;
    EnumerateComPorts(found);
    return {found.begin(), found.end()};
}

// Selects the entry of `data`; false (and nothing selected) when none has it.
}  // namespace

std::vector<std::int32_t> CSystemPageDefinition::computerPorts() { return ComputerPorts(); }

std::vector<std::int32_t> CSystemPageDefinition::offeredPorts()
{
    const std::vector<std::int32_t> found = ComputerPorts();
    std::vector<std::uint32_t> ports;
    for (std::int32_t p : found)
        if (p > 0)
            ports.push_back(static_cast<std::uint32_t>(p));
    const std::vector<std::uint32_t> offered = OfferedComPorts(ports);
    return {offered.begin(), offered.end()};
}

void CSystemPageDefinition::setComputerPortsForTesting(std::vector<std::int32_t> ports)
{
    TestPorts() = std::move(ports);
}

CSystemPageDefinition::CSystemPageDefinition(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::Definition), "System Definition"), m_sheet(sheet)
{
    setObjectName("definitionPage");
    auto* layout = new QVBoxLayout(this);
    auto* top = m_top = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("name");
    Zel::Controls::LimitFieldLength(m_name, sSysEntry::kNameCapacity - 1);
    m_type = new ImageComboBox(this);
    m_type->setObjectName("type");
    m_driver = new SearchComboBox(this);
    m_driver->setObjectName("driver");
    top->addRow("&Name:", m_name);
    top->addRow("T&ype:", m_type);
    top->addRow("D&river:", m_driver);
    auto* otherRow = m_otherRow = new QHBoxLayout;
    m_otherTypesNote = new QLabel("This driver also supports other system types", this);
    m_otherTypesNote->setObjectName("otherTypesNote");
    m_moreInfo = new QPushButton("More info...", this);
    m_moreInfo->setObjectName("moreInfo");
    m_moreInfo->setFlat(true);
    otherRow->addWidget(m_otherTypesNote);
    otherRow->addWidget(m_moreInfo);
    otherRow->addStretch(1);
    top->addRow(otherRow);
    m_discontinued = new QLabel("This driver will be discontinued in one of the upcoming versions.", this);
    m_discontinued->setObjectName("discontinuedNote");
    top->addRow(m_discontinued);
    layout->addLayout(top);

    m_group = new QGroupBox("I/O Parameters", this);
    m_group->setObjectName("ioGroup");
    // The form's rows, then the wrapped note: a form holding a wrapped text gives a height for
    // the group's width that leaves out rows shown after others were hidden.
    auto* groupLayout = new QVBoxLayout(m_group);
    auto* io = m_io = new QFormLayout;
    groupLayout->addLayout(io);
    auto row = [&](const char* label, QWidget* control, const char* name) {
        control->setObjectName(name);
        auto* text = new QLabel(label, m_group);
        text->setObjectName(QString(name) + "Label");
        io->addRow(text, control);
        return text;
    };
    m_port = new QComboBox(m_group);
    // A port of the acquisition computer may be typed: "COM7", "/dev/ttyUSB2".
    m_port->setEditable(true);
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->lineEdit()->setPlaceholderText("COMn or /dev/tty...");
    m_baud = new QComboBox(m_group);
    m_dataBits = new QComboBox(m_group);
    m_stopBits = new QComboBox(m_group);
    m_parity = new QComboBox(m_group);
    m_byteFrame = new QLabel(m_group);
    m_ipPort = new QLineEdit(m_group);
    m_ipAddress = new IpAddressEdit(m_group);
    m_endpoint = new QLineEdit(m_group);
    Zel::Controls::LimitFieldLength(m_endpoint, sSysEntry::kTextCapacity - 1);
    m_system = new QComboBox(m_group);
    m_offset = new QComboBox(m_group);
    m_updateRate = new QLineEdit(m_group);
    m_latency = new QLineEdit(m_group);
    m_dataOutput = new QComboBox(m_group);
    m_controlled = new QComboBox(m_group);
    m_events = new QComboBox(m_group);
    m_acquiredBy = new QComboBox(m_group);
    m_observationTime = new QComboBox(m_group);
    row("&Port:", m_port, "port");
    row("&Baud rate:", m_baud, "baudRate");
    row("&Data bits:", m_dataBits, "dataBits");
    row("&Stop bits:", m_stopBits, "stopBits");
    row("P&arity:", m_parity, "parity");
    row("Byte frame:", m_byteFrame, "byteFrame");
    row("P&ort:", m_ipPort, "ipPort");
    row("&IP address:", m_ipAddress, "ipAddress");
    row("Endpoint:", m_endpoint, "endpoint");
    m_systemLabel = row("Output system:", m_system, "system");
    row("&Offset:", m_offset, "offset");
    row("Maximum update rate (s):", m_updateRate, "updateRate");
    row("&Latency (s):", m_latency, "latency");
    row("Data output:", m_dataOutput, "dataOutput");
    row("&Controlled System:", m_controlled, "controlledSystem");
    row("Event Definitions:", m_events, "eventDefinitions");
    row("Acquired by:", m_acquiredBy, "acquiredBy");
    row("Observation time from:", m_observationTime, "observationTime");
    m_latencyNote = new QLabel("Latency is only applicable for non-UTC drivers", m_group);
    m_latencyNote->setObjectName("latencyNote");
    m_latency->setToolTip(m_latencyNote->text());
    io->addRow(m_latencyNote);
    m_control = new QCheckBox("Control system from Velmo", m_group);
    m_control->setObjectName("controlFromVelmo");
    io->addRow(m_control);
    m_filter = new QCheckBox("Filter on data source", m_group);
    m_filter->setObjectName("filter");
    io->addRow(m_filter);
    m_filterNote = new QLabel("Only data from this IP address is accepted.", m_group);
    m_filterNote->setObjectName("filterNote");
    io->addRow(m_filterNote);
    auto* note = new QLabel("I/O Parameters are only used in online mode and have no effect in replay mode", m_group);
    note->setWordWrap(true);
    groupLayout->addWidget(note);
    layout->addWidget(m_group);
    layout->addStretch(1);

    connect(m_type, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (m_loading)
            return;
        // A stored system's type changes only once the user heard what goes with the old one.
        const std::int32_t type = selectedType();
        if (m_storedType > 0 && type >= 0 && type != m_storedType) {
            readValues();
            const int stored = m_type->findValue(m_storedType);
            const std::string from =
                stored >= 0 ? m_type->itemText(stored).toStdString() : std::to_string(m_storedType);
            if (Zel::ShowMessage(TypeChangeQuestion(from, m_type->currentText().toStdString(), m_values),
                                 "Change System Type",
                                 Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) != Zel::IDYES) {
                m_loading = true;
                m_type->setCurrentIndex(stored);
                m_loading = false;
                return;
            }
            m_storedType = -1;
        }
        onTypeChanged();
    });
    connect(m_driver, qOverload<int>(&QComboBox::activated), this, [this] { onDriverChanged(); });
    m_driver->setCloseUpCallback([this] { onDriverChanged(); });
    connect(m_port, qOverload<int>(&QComboBox::activated), this, [this] { onPortChanged(); });
    connect(m_port->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const std::int32_t before = ComboData(m_port);
        if (takeTypedPort() && ComboData(m_port) != before)
            onPortChanged();
    });
    for (QComboBox* box : {m_baud, m_dataBits, m_stopBits, m_parity})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { refreshByteFrame(); });
    connect(m_acquiredBy, qOverload<int>(&QComboBox::activated), this, [this] { onAcquiredByChanged(); });
    connect(m_filter, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            refreshVisibility();
    });
    connect(m_moreInfo, &QPushButton::clicked, this, [this] {
        if (!m_otherTypes.empty())
            Zel::ShowMessage(m_otherTypes, "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
    });
}

void CSystemPageDefinition::initOnce()
{
    const EditorContext& context = m_sheet.model().context();
    TemplateModel& doc = context.model;
    const int edited = m_sheet.model().mode() == kModeEdit ? m_sheet.model().itemIndex() : -1;
    m_loading = true;
    m_type->clear();
    const auto entries =
        BuildSystemTypeList(context.launchers.systemRelations, !HasOtherTimeSyncSystem(doc.items, edited));
    for (const SystemTypeEntry& e : entries) {
        if (e.separator)
            m_type->addSeparatorLine();  // a line that cannot be chosen
        else
            m_type->addImageItem(QIcon(), Q(e.text), e.type);
    }
    m_type->setCurrentIndex(-1);
    m_loading = false;
    FillCombo(m_controlled, context.comboSources.FillSystemCombo(20, -1));
    FillCombo(m_offset, context.comboSources.FillBlock65Combo(0, false));
    FillCombo(m_acquiredBy, AcquiredByList());
    FillCombo(m_dataOutput, DataOutputList());
}

std::int32_t CSystemPageDefinition::selectedType() const { return static_cast<std::int32_t>(m_type->currentValue()); }

std::int32_t CSystemPageDefinition::selectedDriverEntry() const
{
    return m_driver->itemValue(m_driver->currentIndex());
}

void CSystemPageDefinition::addDriver(const QString& text, std::int32_t value)
{
    // Sorted by text; the value is also the item's data for look-ups by value.
    const int at = m_driver->addStringWithTip(text, QString(), false);
    m_driver->setItemValue(at, value);
    m_driver->setItemData(at, value);
}

void CSystemPageDefinition::activate()
{
    setWizardButtons(false, true, false);
    const EditorContext& context = m_sheet.model().context();
    TemplateModel& doc = context.model;
    const sSysEntry record = m_sheet.model().item.Record().sys;
    const bool related = !context.launchers.systemRelations.related.empty();
    const QString title = Q(DefinitionPageTitle(record.SystemType(), record.Name(), related));
    m_sheet.setTitleText(title);

    m_values = LoadDefinitionValues(record, doc.drivers);
    m_loading = true;
    if (record.SystemType() <= 0 && record.DriverId() == 0) {
        m_type->setCurrentIndex(-1);
        m_loading = false;
        refreshVisibility();
    } else {
        m_name->setText(Q(record.Name()));
        SelectComboData(m_type, record.SystemType());
        m_storedType = m_sheet.model().mode() == 1 ? -1 : record.SystemType();
        m_loading = false;
        onTypeChanged();
        const std::string definition = record.Text1();
        int entry = -1;
        if (definition.empty()) {
            entry = m_driver->findItemValue(record.DriverId());
            if (entry < 0 && m_driver->count() > 0)
                entry = 0;
        } else if (record.SystemType() == 28) {
            entry = m_driver->findItemValue(record.DriverId());
            const int file = m_events->findText(Q(definition), Qt::MatchExactly | Qt::MatchCaseSensitive);
            m_events->setCurrentIndex(file);
            if (file < 0)
                Zel::ShowMessage("The event definition file \"" + definition + "\" could not be found. ", "Tamsora",
                                 Zel::MB_OK | Zel::MB_ICONINFORMATION);
        } else {
            for (std::int32_t id : doc.drivers.FindGenericDriversOfDefinition(definition))
                if ((entry = m_driver->findItemValue(id)) >= 0)
                    break;
        }
        m_driver->setCurrentIndex(entry);
        m_sheet.model().driverId = BaseDriverId(selectedDriverEntry());
        // The stored values are the user's: no defaults over them.
        m_lastDriver = BaseDriverId(selectedDriverEntry());
        m_defaultsApplied = true;
        fillObservationTime(m_values.acquiredBy != 0);
        onDriverChanged();
        const DefinitionValues stored = LoadDefinitionValues(record, doc.drivers);
        m_values = stored;
        if (doc.drivers.IsNetworkDriver(m_sheet.model().driverId) &&
            doc.drivers.GetWinsocketSwitch(m_sheet.model().driverId) != 1)
            m_values.updateRate = 0.0f;
        if (doc.drivers.IsSerialDriver(m_sheet.model().driverId)) {
            fillPorts(stored.port);
            fillSerialLists(false);
        }
    }
    showValues();
    refreshVisibility();
}

void CSystemPageDefinition::setButtonsForType()
{
    const CDriversIO& drivers = m_sheet.model().templateModel().drivers;
    const std::int32_t driverId = BaseDriverId(selectedDriverEntry());
    const auto b = ButtonsForSystemType(selectedType(), !drivers.GetDriverSpecificSettings(driverId).empty());
    setWizardButtons(b.back, b.next, b.finish);
}

void CSystemPageDefinition::onTypeChanged()
{
    const EditorContext& context = m_sheet.model().context();
    TemplateModel& doc = context.model;
    const std::int32_t type = selectedType();
    if (type < 0)
        return;
    ComboList drivers =
        context.launchers.systemRelations.related.empty()
            ? doc.drivers.FillDriverCombo(type)
            : doc.drivers.FillDriverComboFromList(type, context.launchers.systemRelations.GetFreeSlotDriverIds());
    m_driver->resetContent();
    for (const ComboItem& d : drivers)
        addDriver(Q(d.text), d.data);
    // Driver definitions left out of the list are named (each once), after the list is filled.
    if (const std::vector<std::string> problems = doc.drivers.TakeDefinitionProblems(); !problems.empty()) {
        std::string text = "Driver definitions that cannot be used:\n";
        for (const std::string& p : problems)
            text += "\n" + p;
        QMetaObject::invokeMethod(
            this, [text] { Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING); },
            Qt::QueuedConnection);
    }
    if (drivers.empty()) {
        addDriver("No driver or ini file available", -1);
        m_driver->setCurrentIndex(0);
        m_driver->setEnabled(false);
        refreshVisibility();
        setWizardButtons(false, false, false);
    } else {
        m_driver->setEnabled(true);
        m_driver->setCurrentIndex(-1);
        refreshVisibility();
        setButtonsForType();
    }
    if (type == 28) {
        m_events->clear();
        for (const std::string& file : doc.drivers.FillEventDefinitionCombo())
            m_events->addItem(Q(file));
        m_events->model()->sort(0);
        m_events->setCurrentIndex(-1);
    }
    if (!drivers.empty() && m_driver->currentIndex() < 0) {
        m_driver->setCurrentIndex(0);
        if (!m_loading)
            m_driver->showSearchPrompt();
        onDriverChanged();
    }
    FillCombo(m_system, type == 15 ? context.comboSources.FillSystemComboByTable()
                                   : context.comboSources.FillSystemCombo(type, -1));
}

void CSystemPageDefinition::fillObservationTime(bool externalOffered)
{
    const CDriversIO& drivers = m_sheet.model().templateModel().drivers;
    const std::int32_t driverId = BaseDriverId(selectedDriverEntry());
    FillCombo(m_observationTime, ObservationTimeList(drivers.GetTimeTagSupportFlags(driverId), externalOffered));
    SelectComboData(m_acquiredBy, m_values.acquiredBy, true);
    SelectComboData(m_observationTime, m_values.observationTime, true);
}

void CSystemPageDefinition::onDriverChanged()
{
    readValues();
    const EditorContext& context = m_sheet.model().context();
    TemplateModel& doc = context.model;
    const CDriversIO& drivers = doc.drivers;
    const std::int32_t type = selectedType();
    const std::int32_t driverId = BaseDriverId(selectedDriverEntry());
    m_sheet.model().driverId = driverId;

    if (type == 15 && TimingRowsForSystemType(type).updateRate && m_values.updateRate <= 0.0f)
        m_values.updateRate = 1.0f;
    if (driverId != m_lastDriver) {
        m_defaultsApplied = false;
        m_values.ipAddress = {};
        m_values.ipPort = 0;
        m_values.updateRate = 0.0f;
        m_values.port = m_values.baudRate = m_values.dataBits = m_values.stopBits = m_values.parity = -1;
        for (QComboBox* box : {m_port, m_baud, m_dataBits, m_stopBits, m_parity})
            box->setCurrentIndex(-1);
        m_lastDriver = driverId;
    }
    fillPorts(m_values.port);
    fillSerialLists(true);
    using Zel::Codecs::DeviceControlRecord;
    const auto control = ReadBlock<DeviceControlRecord>(
        GetItemRecordBlockEntry(m_sheet.model().item.Record(), DeviceControlRecord::kId, 1));
    const std::int32_t ticked = control ? control->controlled : 0;
    m_values.controlFromVelmo = ticked == 1 || drivers.GetDeviceControl(driverId) == 2;
    fillObservationTime(m_values.acquiredBy != 0);
    m_values.acquiredBy = ComboData(m_acquiredBy);
    m_values.observationTime = ComboData(m_observationTime);

    if (!m_defaultsApplied) {
        std::vector<std::int32_t> rates;
        for (int i = 0; i < m_baud->count(); ++i)
            rates.push_back(m_baud->itemData(i).toInt());
        std::optional<std::string> definitionEndpoint;
        std::string file;
        if (type == 28)
            file = m_events->currentText().toStdString();
        else if (selectedDriverEntry() > kUserDefinedDriverEntry)
            file = drivers.LookupMappedText(selectedDriverEntry());
        if (!file.empty()) {
            const CZELIniFile definition(file, true);
            if (!definition.GetPath().empty()) {
                std::int32_t revision = 0;
                std::string version, description, name, kind, executable, slotText, endpoint;
                definition.ReadGeneral(revision, version, description, name, kind, executable, slotText, endpoint);
                if (!endpoint.empty())
                    definitionEndpoint = endpoint;
            }
        }
        if (ApplyDriverDefaults(m_values, drivers, driverId, context.queries.GetFreeInstanceNumber(), rates,
                                definitionEndpoint))
            m_defaultsApplied = true;
        if (drivers.IsSerialDriver(driverId)) {
            // A serial system starts on a port of this computer with usual line settings.
            // First the ports of this computer, then the usual ones; a port another
            // system uses comes last, so that a new system does not share one unasked.
            const std::vector<std::int32_t> found = ComputerPorts();
            const std::vector<std::int32_t> used = UsedSerialPorts(doc);
            auto rank = [&](std::int32_t p) {
                const bool isUsed = std::find(used.begin(), used.end(), p) != used.end();
                const bool isFound = std::find(found.begin(), found.end(), p) != found.end();
                return (isUsed ? 2 : 0) + (isFound ? 0 : 1);
            };
            std::vector<std::int32_t> ports;
            for (int i = 0; i < m_port->count(); ++i)
                ports.push_back(m_port->itemData(i).toInt());
            std::stable_sort(ports.begin(), ports.end(),
                             [&](std::int32_t a, std::int32_t b) { return rank(a) < rank(b); });
            if (ApplySerialDefaults(m_values, ports, rates))
                m_defaultsApplied = true;
        }
        if (drivers.IsSerialDriver(driverId) && m_values.port > 0)
            fillPorts(m_values.port);
        if (drivers.IsNetworkDriver(driverId) && drivers.GetWinsocketSwitch(driverId) == 5 &&
            !drivers.GetPortNumber(driverId)) {
            if (m_system->count() > 0)
                m_values.sourceSystem = m_system->itemData(0).toInt();
        }
    }
    m_otherTypes = OtherSystemTypesText(drivers, driverId);
    showValues();
    refreshVisibility();
    setButtonsForType();
}

void CSystemPageDefinition::fillPorts(std::int32_t keepPort)
{
    TemplateModel& doc = m_sheet.model().templateModel();
    const std::int32_t driverId = BaseDriverId(selectedDriverEntry());
    // The stored port of the edited system is never counted as taken by itself.
    const std::int32_t edited = m_sheet.model().mode() == kModeEdit ? m_sheet.model().item.Record().sys.Port() : -1;
    m_port->clear();
    CItemDataArray others;
    for (std::size_t i = 0; i < doc.items.size(); ++i)
        if (static_cast<int>(i) != m_sheet.model().itemIndex() || m_sheet.model().mode() != 3)
            others.push_back(doc.items[i]);
    std::vector<std::int32_t> ports = FreeSerialPorts(offeredPorts(), others, doc.drivers, driverId, edited);
    // The stored port stays on the list, also one this computer does not have.
    if (keepPort > 0 && std::find(ports.begin(), ports.end(), keepPort) == ports.end())
        ports.insert(std::upper_bound(ports.begin(), ports.end(), keepPort), keepPort);
    for (std::int32_t p : ports)
        m_port->addItem(Q(ComPortLabel(static_cast<std::uint32_t>(p))), p);
    Zel::Controls::FitEditableComboToEntries(m_port);
    SelectComboData(m_port, keepPort);
}

bool CSystemPageDefinition::takeTypedPort()
{
    const QString text = m_port->currentText().trimmed();
    if (text.isEmpty()) {
        m_port->setCurrentIndex(-1);
        return true;
    }
    if (m_port->currentIndex() >= 0 && m_port->itemText(m_port->currentIndex()) == text)
        return true;
    const std::uint32_t port = ParseComPort(text.toStdString());
    if (port == 0)
        return false;
    const auto data = static_cast<std::int32_t>(port);
    if (m_port->findData(data) < 0) {
        int at = 0;
        while (at < m_port->count() && m_port->itemData(at).toInt() < data)
            ++at;
        m_port->insertItem(at, Q(ComPortLabel(port)), data);
        Zel::Controls::FitEditableComboToEntries(m_port);
    }
    SelectComboData(m_port, data);
    return true;
}

void CSystemPageDefinition::fillSerialLists(bool onlyEmpty)
{
    const EditorContext& context = m_sheet.model().context();
    SerialPortCaps caps;
    const std::int32_t port = ComboData(m_port);
    if (port > 0)
        ComboSources::GetSerialPortProperties(port, caps);
    const std::pair<QComboBox*, ComboList> lists[] = {{m_baud, context.comboSources.FillBaudRateCombo(caps)},
                                                      {m_dataBits, context.comboSources.FillDataBitsCombo(caps)},
                                                      {m_parity, context.comboSources.FillParityCombo(caps)},
                                                      {m_stopBits, context.comboSources.FillStopBitsCombo(caps)}};
    for (const auto& [box, list] : lists) {
        if (onlyEmpty && box->count() > 0)
            continue;
        const QSignalBlocker block(box);
        const std::int32_t keep = ComboData(box);
        FillCombo(box, list);
        SelectComboData(box, keep);
    }
}

void CSystemPageDefinition::onPortChanged()
{
    if (ComboData(m_port) <= 0)
        return;
    readValues();
    fillSerialLists(false);
    SelectComboData(m_baud, m_values.baudRate >= 0 ? m_values.baudRate : 9600);
    SelectComboData(m_dataBits, m_values.dataBits >= 0 ? m_values.dataBits : 8);
    SelectComboData(m_stopBits, m_values.stopBits >= 0 ? m_values.stopBits : 0);
    SelectComboData(m_parity, m_values.parity >= 0 ? m_values.parity : 0);
    readValues();
    refreshByteFrame();
}

void CSystemPageDefinition::onAcquiredByChanged()
{
    m_values.acquiredBy = ComboData(m_acquiredBy);
    const CDriversIO& drivers = m_sheet.model().templateModel().drivers;
    const std::int32_t driverId = BaseDriverId(selectedDriverEntry());
    const ComboList list = ObservationTimeList(drivers.GetTimeTagSupportFlags(driverId), m_values.acquiredBy != 0);
    FillCombo(m_observationTime, list);
    SelectComboData(m_observationTime, ObservationTimeAfterAcquiredByChange(list));
    refreshVisibility();
}

void CSystemPageDefinition::refreshByteFrame()
{
    const CDriversIO& drivers = m_sheet.model().templateModel().drivers;
    const sSysEntry& record = m_sheet.model().item.Record().sys;
    auto value = [](QComboBox* box, std::int32_t stored) { return box->currentIndex() < 0 ? stored : ComboData(box); };
    m_byteFrame->setText(
        Q(FormatByteFrame(drivers.IsSerialDriver(BaseDriverId(selectedDriverEntry())), value(m_port, record.Port()),
                          value(m_baud, record.IoParam(0)), value(m_dataBits, record.IoParam(1)),
                          value(m_stopBits, record.IoParam(2)), value(m_parity, record.IoParam(3)))));
}

void CSystemPageDefinition::refreshVisibility()
{
    TemplateModel& doc = m_sheet.model().templateModel();
    m_shown = ComputeIoVisibility(doc.drivers, BaseDriverId(selectedDriverEntry()), selectedType(),
                                  ComboData(m_acquiredBy), m_filter->isChecked(), doc.kept.observationEvents != 0);
    const IoVisibility& v = m_shown;
    m_group->setTitle(Q(v.groupCaption));
    // Rows are shown and hidden through their form, which leaves no spacing for a hidden row.
    auto show = [this](QWidget* control, bool on) { m_io->setRowVisible(control, on); };
    const QWidget* serial[] = {m_port, m_baud, m_dataBits, m_stopBits, m_parity, m_byteFrame};
    for (const QWidget* w : serial)
        show(const_cast<QWidget*>(w), v.serial);
    show(m_ipPort, v.ipPort);
    show(m_ipAddress, v.ipAddress);
    show(m_endpoint, v.endpoint);
    m_systemLabel->setText(Q(v.systemLabel));
    show(m_system, v.systemCombo);
    show(m_offset, v.offsetCombo);
    show(m_updateRate, v.updateRate);
    show(m_latency, v.latency);
    show(m_latencyNote, v.latency);
    m_updateRate->setEnabled(v.timingEnabled);
    m_latency->setEnabled(v.timingEnabled);
    show(m_events, v.eventDefinitions);
    show(m_controlled, v.controlledSystem);
    show(m_control, v.controlCheckVisible);
    m_control->setEnabled(v.controlCheckEnabled);
    show(m_acquiredBy, v.acquiredBy);
    show(m_observationTime, v.observationTime);
    m_observationTime->setEnabled(m_observationTime->count() > 1);
    show(m_filter, v.filter);
    show(m_filterNote, v.filterNote);
    show(m_dataOutput, v.dataOutput);
    m_top->setRowVisible(m_discontinued, v.discontinued);
    const bool others = !m_otherTypes.empty() && selectedDriverEntry() <= kUserDefinedDriverEntry;
    m_top->setRowVisible(m_otherRow, others);
    refreshByteFrame();
}

void CSystemPageDefinition::showValues()
{
    const QSignalBlocker blockFilter(m_filter);
    m_ipPort->setText(QString::number(m_values.ipPort));
    m_ipAddress->setAddress(m_values.ipAddress);
    m_endpoint->setText(Q(m_values.endpoint));
    m_updateRate->setText(Q(Zel::Controls::FormatFieldReal(m_values.updateRate, 3, true)));
    m_latency->setText(Q(Zel::Controls::FormatFieldReal(m_values.latency, 3, true)));
    m_filter->setChecked(m_values.filter);
    m_control->setChecked(m_values.controlFromVelmo);
    if (m_values.port >= 0)
        SelectComboData(m_port, m_values.port);
    if (m_values.baudRate >= 0)
        SelectComboData(m_baud, m_values.baudRate);
    if (m_values.dataBits >= 0)
        SelectComboData(m_dataBits, m_values.dataBits);
    if (m_values.stopBits >= 0)
        SelectComboData(m_stopBits, m_values.stopBits);
    if (m_values.parity >= 0)
        SelectComboData(m_parity, m_values.parity);
    SelectComboData(m_system, m_values.sourceSystem, true);
    SelectComboData(m_offset, m_values.offsetObservation, true);
    SelectComboData(m_controlled, m_values.controlledSystem, true);
    SelectComboData(m_dataOutput, m_values.dataOutput);
}

void CSystemPageDefinition::readValues()
{
    m_values.name = m_name->text().toStdString();
    m_values.type = selectedType();
    m_values.driverEntry = selectedDriverEntry();
    m_values.eventFile = m_events->currentIndex() < 0 ? std::string{} : m_events->currentText().toStdString();
    if (m_port->isVisibleTo(this) || !m_port->currentText().isEmpty())
        takeTypedPort();
    m_values.port = ComboData(m_port);
    m_values.baudRate = ComboData(m_baud);
    m_values.dataBits = ComboData(m_dataBits);
    m_values.stopBits = ComboData(m_stopBits);
    m_values.parity = ComboData(m_parity);
    if (const auto n = Zel::Controls::ParseFieldInteger(m_ipPort->text().toStdString()))
        m_values.ipPort = *n;
    std::array<std::uint8_t, 4> address{};
    if (m_ipAddress->address(address, false))
        m_values.ipAddress = address;
    m_values.endpoint = m_endpoint->text().toStdString();
    m_values.sourceSystem = ComboData(m_system);
    m_values.offsetObservation = ComboData(m_offset);
    m_values.filter = m_filter->isChecked();
    if (const auto r = Zel::Controls::ParseFieldSingle(m_updateRate->text().toStdString()))
        m_values.updateRate = static_cast<float>(*r);
    if (const auto r = Zel::Controls::ParseFieldSingle(m_latency->text().toStdString()))
        m_values.latency = static_cast<float>(*r);
    m_values.acquiredBy = ComboData(m_acquiredBy);
    m_values.observationTime = ComboData(m_observationTime);
    m_values.observationTimeShown = m_shown.observationTime;
    m_values.controlledSystem = ComboData(m_controlled);
    m_values.controlFromVelmo = m_control->isChecked();
    m_values.dataOutput = ComboData(m_dataOutput);
}

bool CSystemPageDefinition::save(bool /*validate*/)
{
    // Numbers are read whole by the number rule, never stored as 0 or as another value: an
    // update interval is not negative and lasts a day at most.
    struct Field {
        QLineEdit* edit;
        bool shown;
        Zel::NumberField rule;
    };
    const Field numbers[] = {
        {m_ipPort, m_shown.ipPort, {"Port number", kLowestPort, kHighestPort, Zel::NumberWidth::Int32}},
        {m_updateRate, m_shown.updateRate, {"Maximum update rate", 0.0, 86400.0, Zel::NumberWidth::Single}},
        {m_latency, m_shown.latency, {"Latency", -86400.0, 86400.0, Zel::NumberWidth::Single}}};
    for (const Field& f : numbers) {
        const Zel::NumberEntry entry = Zel::ReadNumberEntry(f.edit->text().toStdString(), f.rule);
        if (f.shown && !entry) {
            Zel::ShowMessage(entry.refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    }
    // A network port lies in 1 to 65535.
    if (m_shown.ipPort) {
        const auto port = Zel::Controls::ParseFieldInteger(m_ipPort->text().toStdString());
        if (const std::string refusal = IntegerLimitsRefusal(*port, kLowestPort, kHighestPort); !refusal.empty()) {
            Zel::ShowMessage(Zel::Controls::NamedFieldMessage("Port number", refusal), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            m_ipPort->setFocus();
            m_ipPort->selectAll();
            return false;
        }
    }
    std::array<std::uint8_t, 4> address{};
    if (m_shown.ipAddress && !m_ipAddress->address(address, true)) {
        m_ipAddress->setFocus();
        return false;
    }
    if (m_shown.serial && !takeTypedPort()) {
        Zel::ShowMessage("Port: \"" + m_port->currentText().toStdString() +
                             "\" names no serial port. Enter COM and its number (COM1) or a device "
                             "/dev/ttyS<n>, /dev/ttyUSB<n>, /dev/ttyACM<n> or /dev/ttyAMA<n>.",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        m_port->setFocus();
        return false;
    }
    readValues();
    SystemSheetModel& model = m_sheet.model();
    const CDriversIO& drivers = model.templateModel().drivers;
    if (m_shown.serial && !CheckDefinitionValues(m_values, m_shown)) {
        // A system saved without its port or line settings is never a surprise.
        const std::vector<UnsetField> unset = UnsetSerialFields(m_values);
        if (!unset.empty() &&
            Zel::ShowMessage(UnsetSerialFieldsQuestion(unset), "Tamsora",
                             Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) != Zel::IDYES) {
            if (QWidget* w = findChild<QWidget*>(Q(unset.front().control)))
                w->setFocus();
            return false;
        }
    }
    if (m_shown.serial && m_values.port > 0) {
        // Systems sharing one port must share its settings too.
        const LineParameters mine{m_values.baudRate, m_values.dataBits, m_values.stopBits, m_values.parity};
        const int skip = model.mode() == kModeEdit ? model.itemIndex() : -1;
        // A port typed or kept that a system of another driver program holds.
        const auto programs =
            OtherProgramsOnPort(model.templateModel(), m_values.port, BaseDriverId(m_values.driverEntry), skip);
        if (!programs.empty()) {
            std::string names;
            for (const std::string& n : programs)
                names += (names.empty() ? "\"" : ", \"") + n + "\"";
            const std::string question = ComPortLabel(static_cast<std::uint32_t>(m_values.port)) + " is used by " +
                                         names +
                                         ", whose driver is another program; one port serves one driver "
                                         "program.\n\nSave the system anyway?";
            if (Zel::ShowMessage(question, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) !=
                Zel::IDYES) {
                m_port->setFocus();
                return false;
            }
        }
        const auto shares = programs.empty() ? OtherSettingsOnPort(model.templateModel(), m_values.port, mine, skip)
                                             : std::vector<PortShare>{};
        if (!shares.empty() &&
            Zel::ShowMessage(PortShareQuestion(m_values.port, mine, shares), "Tamsora",
                             Zel::MB_YESNO | Zel::MB_ICONWARNING | Zel::MB_DEFBUTTON2) != Zel::IDYES) {
            m_port->setFocus();
            return false;
        }
    }
    const DefinitionSaveResult result = SaveDefinitionValues(m_values, model.item, model.systemId, drivers, m_shown);
    if (result.failure) {
        std::string message = result.failure->message;
        if (result.failure->control == "eventDefinitions" && m_events->count() == 0)
            message += EventDefinitionFilesHint(UserEventDefinitionFolders());
        Zel::ShowMessage(message, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        if (QWidget* w = findChild<QWidget*>(Q(result.failure->control)))
            w->setFocus();
        return false;
    }
    if (result.baslerWarning)
        Zel::ShowMessage("Usage of this driver requires the 'Basler pylon 5 runtime' to be installed.\n"
                         "It can be downloaded from the download section of the Basler support web site.",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    model.userDefinedDriver = result.userDefinedDriver;
    model.driverId = result.driverId;
    if (result.itemsCleared)
        model.ClearItems();
    return true;
}

Leave CSystemPageDefinition::next()
{
    if (!save(true))
        return Leave::stay();
    SystemSheetModel& model = m_sheet.model();
    if (!model.templateModel().drivers.GetDriverSpecificSettings(model.driverId).empty() && model.driverId == 150147)
        model.item.Record().type = typeSystem;
    m_sheet.AddPagesForSystemType();
    return Leave::go();
}

bool CSystemPageDefinition::finish()
{
    if (!save(true))
        return false;
    m_sheet.model().item.Record().type = typeSystem;
    m_sheet.model().ClearItems();
    return true;
}

}  // namespace Zel::SystemEditors

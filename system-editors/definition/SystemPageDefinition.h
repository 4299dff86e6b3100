#pragma once
// The system definition page: the system's name, type and driver and the
// driver's input/output parameters. Its Next decides the pages that follow.
#include <QString>

#include "controls/wizard/WizardPage.h"
#include "system-editors/core/DefinitionPageRules.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class ImageComboBox;
class IpAddressEdit;
class SearchComboBox;

namespace Zel::SystemEditors {

class CSystemWizSheet;

class CSystemPageDefinition : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageDefinition(CSystemWizSheet& sheet);

    void initOnce() override;
    void activate() override;
    Zel::Controls::Leave next() override;
    bool finish() override;
    bool save(bool validate) override;

    // The computer's serial ports (tests give their own).
    static void setComputerPortsForTesting(std::vector<std::int32_t> ports);
    // The serial ports of the computer (the test list when one is set).
    static std::vector<std::int32_t> computerPorts();
    // The ports offered for a system: the computer's and those an acquisition
    // computer usually has, so that a template can be made on another computer.
    static std::vector<std::int32_t> offeredPorts();

private:
    void onTypeChanged();
    void onDriverChanged();
    void onPortChanged();
    // Takes a port typed into the port list (its number or its device); false
    // when the text names no port (an empty text takes none).
    bool takeTypedPort();
    void onAcquiredByChanged();
    void refreshVisibility();
    void refreshByteFrame();
    void fillPorts(std::int32_t keepPort);
    void fillSerialLists(bool onlyEmpty);
    void fillObservationTime(bool externalOffered);
    void readValues();
    void showValues();
    void setButtonsForType();
    std::int32_t selectedType() const;
    std::int32_t selectedDriverEntry() const;
    void addDriver(const QString& text, std::int32_t value);

    CSystemWizSheet& m_sheet;
    DefinitionValues m_values;
    IoVisibility m_shown;
    std::int32_t m_lastDriver = -1;
    bool m_defaultsApplied = false;
    bool m_loading = false;
    std::int32_t m_storedType = -1;  // the type of the stored system until the user changed it
    std::string m_otherTypes;

    QLineEdit* m_name = nullptr;
    ImageComboBox* m_type = nullptr;
    SearchComboBox* m_driver = nullptr;
    QGroupBox* m_group = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_stopBits = nullptr;
    QComboBox* m_parity = nullptr;
    QLabel* m_byteFrame = nullptr;
    QLineEdit* m_ipPort = nullptr;
    IpAddressEdit* m_ipAddress = nullptr;
    QLineEdit* m_endpoint = nullptr;
    QLabel* m_systemLabel = nullptr;
    QComboBox* m_system = nullptr;
    QComboBox* m_offset = nullptr;
    QLineEdit* m_updateRate = nullptr;
    QLineEdit* m_latency = nullptr;
    QLabel* m_latencyNote = nullptr;
    QComboBox* m_dataOutput = nullptr;
    QCheckBox* m_control = nullptr;
    QComboBox* m_controlled = nullptr;
    QComboBox* m_events = nullptr;
    QComboBox* m_acquiredBy = nullptr;
    QComboBox* m_observationTime = nullptr;
    QCheckBox* m_filter = nullptr;
    QLabel* m_filterNote = nullptr;
    QLabel* m_otherTypesNote = nullptr;
    QPushButton* m_moreInfo = nullptr;
    QLabel* m_discontinued = nullptr;
    // The forms of the page: their rows are shown and hidden through them, so that they make
    // room for a row at once.
    QFormLayout* m_top = nullptr;
    QFormLayout* m_io = nullptr;
    QHBoxLayout* m_otherRow = nullptr;
};

}  // namespace Zel::SystemEditors

#pragma once
// The SeaBat 7k settings page: device, processing tool and option, viewing or
// manually chosen packets, snippet window limits and recording sync, stored
// as the system's driver-specific settings.
#include <memory>
#include <string>

#include "controls/wizard/WizardPage.h"
#include "systems/drivers/Seabat7KSettings.h"

class DriverSpecificSettingsStore;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace Zel::SystemEditors {

class SystemSheetModel;

// Loads the catalogue "DrvSeabat7K.xml" from the driver settings folders.
// Throws std::runtime_error with the text the user is shown.
std::unique_ptr<Zel::Drivers::ISeabat7KDriverSettings> LoadSeabat7KSettings();
// Whether the page can be shown; on the first failure of a program run the
// reason is shown in an error box.
bool SeabatSettingsPageUsable();

class CSystemPageAdvancedCustomSeabat : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageAdvancedCustomSeabat(SystemSheetModel& model);
    ~CSystemPageAdvancedCustomSeabat() override;

    void activate() override;
    Zel::Controls::Leave back() override { return Zel::Controls::Leave::go(); }
    Zel::Controls::Leave next() override;

private:
    void load();
    void refresh();

    SystemSheetModel& m_system;
    std::unique_ptr<Zel::Drivers::ISeabat7KDriverSettings> m_settings;
    std::unique_ptr<DriverSpecificSettingsStore> m_store;
    std::unique_ptr<Zel::Drivers::Seabat7KSettingsAdapter> m_adapter;
    std::unique_ptr<Zel::Drivers::Seabat7KPageModel> m_model;
    bool m_loaded = false;
    bool m_filling = false;

    QComboBox* m_device;
    QGroupBox* m_storage;
    QComboBox* m_tool;
    QComboBox* m_option;
    QGroupBox* m_viewing;
    QComboBox* m_waterColumn;
    QComboBox* m_snippets;
    QLabel* m_viewLabels[2];
    QLineEdit* m_minWindow;
    QLineEdit* m_maxWindow;
    QCheckBox* m_manual;
    QComboBox* m_manualLists[3];  // bathymetry, water column, snippets
    QLabel* m_manualLabels[3];
    QCheckBox* m_sync;
};

}  // namespace Zel::SystemEditors

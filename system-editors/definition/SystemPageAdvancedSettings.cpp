#include "system-editors/definition/SystemPageAdvancedSettings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

#include "controls/grid/PropertyRowsGrid.h"
#include "database/codecs/SystemBlockRecords.h"
#include "document/TemplateModel.h"
#include "foundation/text/ZMarkup.h"
#include "platform/Prompt.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageAdvancedSettings::CSystemPageAdvancedSettings(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::AdvancedSettings), "Driver Specific Parameters"), m_sheet(sheet)
{
    setObjectName("driverSettingsPage");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("For this driver some specific parameters have to be set.\n"
                            "These parameters are stored in the database and are being used online",
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(new QLabel("Selected Preset:", this));
    m_preset = new QComboBox(this);
    m_preset->setObjectName("preset");
    presetRow->addWidget(m_preset, 1);
    layout->addLayout(presetRow);
    m_grid = new GridView(this);
    m_grid->setObjectName("settingsGrid");
    layout->addWidget(m_grid, 1);

    connect(m_grid, &GridView::cellEdited, this, [this](int row, int column) {
        if (row < 0 || column <= 0)
            return;
        if (ReadGridIntoRowContainer(*m_grid, m_rows)) {
            showRows();
            selectMatchingPreset();
        }
    });
    connect(m_preset, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const int at = m_preset->itemData(index).toInt();
        if (at < 0 || static_cast<std::size_t>(at) >= m_presets.size())
            return;
        ApplyPreset(m_presets[static_cast<std::size_t>(at)], m_rows);
        showRows();
    });
}

void CSystemPageAdvancedSettings::initOnce()
{
    SystemSheetModel& model = m_sheet.model();
    const CDriversIO& drivers = model.templateModel().drivers;
    const sSysEntry record = model.item.Record().sys;
    const std::string settings = drivers.GetDriverSpecificSettings(record.DriverId());
    CZMarkup check;
    if (!check.SetDoc(settings) || !check.IsWellFormed())
        Zel::ShowMessage("The Drivers.io XML Settings contain an error (" + check.GetError() + "), please fix first.",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    m_rows.Clear();
    m_rows.LoadFromXmlText(settings, GRM_REPLACE_ALL);
    m_presets.clear();
    const std::string presets = drivers.GetDriverSpecificPresets(record.DriverId());
    if (!presets.empty()) {
        std::string error;
        m_presets = ReadDriverPresets(presets, &error);
        if (!error.empty())
            Zel::ShowMessage("The Drivers.io XML Presets contain an error (" + error + "), please fix first.",
                             "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    }
    ApplyStoredSettings(model.item, record.SystemId(), m_rows);
    {
        const QSignalBlocker block(m_preset);
        m_preset->clear();
        for (std::size_t i = 0; i < m_presets.size(); ++i)
            m_preset->addItem(QString::fromStdString(m_presets[i].name), static_cast<int>(i));
        m_preset->setEnabled(m_preset->count() > 0);
    }
    selectMatchingPreset();
    FillGridFromRowContainer(*m_grid, m_rows);
    RefreshGridFromRowContainer(*m_grid, m_rows);
}

void CSystemPageAdvancedSettings::selectMatchingPreset()
{
    const QSignalBlocker block(m_preset);
    m_preset->setCurrentIndex(SelectMatchingPreset(m_presets, m_rows));
}

void CSystemPageAdvancedSettings::showRows()
{
    FillGridFromRowContainer(*m_grid, m_rows);
    RefreshGridFromRowContainer(*m_grid, m_rows);
}

void CSystemPageAdvancedSettings::activate()
{
    const bool last = sheet() && sheet()->activeIndex() + 1 == sheet()->pageCount();
    setWizardButtons(true, !last, last);
    // Rows for device control show only while the system is controlled.
    using Zel::Codecs::DeviceControlRecord;
    const auto control = ReadBlock<DeviceControlRecord>(
        GetItemRecordBlockEntry(m_sheet.model().item.Record(), DeviceControlRecord::kId, 1));
    const std::int32_t controlled = control ? control->controlled : 0;
    m_rows.ActiveOptions.clear();
    if (controlled == 1)
        m_rows.ActiveOptions.insert("DRIVER_CONTROL");
    showRows();
}

bool CSystemPageAdvancedSettings::save(bool /*validate*/)
{
    ReadGridIntoRowContainer(*m_grid, m_rows);
    SystemSheetModel& model = m_sheet.model();
    const sSysEntry& record = model.item.Record().sys;
    StoreSettings(m_rows, record.SystemId(), record.DriverId(), model.item);
    return true;
}

Leave CSystemPageAdvancedSettings::next()
{
    save(false);
    return Leave::go();
}

bool CSystemPageAdvancedSettings::finish()
{
    save(false);
    m_sheet.model().ClearItems();
    return true;
}

}  // namespace Zel::SystemEditors

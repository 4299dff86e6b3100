#include "system-editors/definition/SystemPageAdvancedCustomSeabat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "foundation/settings/ProductFolders.h"
#include "platform/Error.h"
#include "platform/Prompt.h"
#include "system-editors/core/SystemSheetModel.h"
#include "system-editors/sheet/PageWidgets.h"
#include "systems/drivers/DriverSettingsStore.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;
using namespace Zel::Drivers;

namespace {

void Show(QComboBox* box, const Seabat7KList& list)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& t : list.texts)
        box->addItem(Q(t));
    box->setCurrentIndex(list.selected);
    box->setEnabled(list.enabled);
}

QComboBox* NamedBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

std::unique_ptr<ISeabat7KDriverSettings> LoadSeabat7KSettings()
{
    std::string path;
    try {
        if (!FindFileInFolderKinds(path, {0, 2, 1, 8}, kSeabat7KFile))
            throw Zel::Error(Zel::ErrorCode::not_found, kSeabat7KFile,
                             "Could not find driver specific settings XML file");
        return std::make_unique<Seabat7KDriverSettings>(std::make_unique<Seabat7KXmlReader>(path));
    } catch (const Seabat7KFileError& e) {
        throw Zel::Error(Zel::ErrorCode::format, path, Seabat7KReadError(e.what()));
    } catch (const std::exception& e) {
        throw Zel::Error(Zel::CodeOf(e), path.empty() ? std::string(kSeabat7KFile) : path,
                         Seabat7KConstructionError(e.what()));
    }
}

bool SeabatSettingsPageUsable()
{
    static bool shown = false;
    try {
        LoadSeabat7KSettings();
        return true;
    } catch (const std::runtime_error& e) {
        if (!shown) {
            shown = true;
            Zel::ShowMessage(e.what(), "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        }
        return false;
    }
}

CSystemPageAdvancedCustomSeabat::CSystemPageAdvancedCustomSeabat(SystemSheetModel& model)
    : WizardPage(static_cast<int>(SystemPage::AdvancedCustom), "Seabat 7k Settings"), m_system(model)
{
    setObjectName("seabat7kPage");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_device = NamedBox(this, "device");
    top->addRow("System", m_device);
    layout->addLayout(top);

    m_storage = new QGroupBox("Packet storage for processing", this);
    auto* storage = new QVBoxLayout(m_storage);
    m_tool = NamedBox(m_storage, "tool");
    m_option = NamedBox(m_storage, "option");
    storage->addWidget(m_tool);
    storage->addWidget(m_option);
    layout->addWidget(m_storage);

    m_viewing = new QGroupBox("View data in Velmo", this);
    auto* viewing = new QGridLayout(m_viewing);
    m_waterColumn = NamedBox(m_viewing, "viewWaterColumn");
    m_snippets = NamedBox(m_viewing, "viewSnippets");
    m_viewLabels[0] = new QLabel("Water column", m_viewing);
    m_viewLabels[1] = new QLabel("Snippets", m_viewing);
    viewing->addWidget(m_viewLabels[0], 0, 0);
    viewing->addWidget(m_waterColumn, 0, 1);
    viewing->addWidget(m_viewLabels[1], 1, 0);
    viewing->addWidget(m_snippets, 1, 1);
    layout->addWidget(m_viewing);

    auto* windows = new QFormLayout;
    m_minWindow = new QLineEdit(this);
    m_minWindow->setObjectName("minWindow");
    m_maxWindow = new QLineEdit(this);
    m_maxWindow->setObjectName("maxWindow");
    windows->addRow("Minimum snippet sample window (0 = auto)", m_minWindow);
    windows->addRow("Maximum snippet sample window (0 = auto)", m_maxWindow);
    layout->addLayout(windows);
    auto* note = new QLabel("Please note that enabling the storage of raw packages in the storage database may "
                            "increase the size of the storage database significantly",
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    m_manual = new QCheckBox("Manually select recorded packets (advanced)", this);
    m_manual->setObjectName("manual");
    layout->addWidget(m_manual);
    auto* manual = new QGridLayout;
    const char* labels[3] = {"Bathymetry", "Water column", "Snippets"};
    const char* names[3] = {"manualBathy", "manualWaterColumn", "manualSnippets"};
    for (int k = 0; k < 3; ++k) {
        m_manualLabels[k] = new QLabel(labels[k], this);
        m_manualLists[k] = NamedBox(this, names[k]);
        manual->addWidget(m_manualLabels[k], k, 0);
        manual->addWidget(m_manualLists[k], k, 1);
    }
    layout->addLayout(manual);
    m_sync = new QCheckBox("Synchronize recording with Velmo", this);
    m_sync->setObjectName("sync");
    layout->addWidget(m_sync);
    layout->addStretch(1);

    auto onChoice = [this](QComboBox* box, std::string Seabat7KState::*field) {
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, box, field] {
            if (!m_model)
                return;
            m_model->State().*field = box->currentText().toStdString();
            refresh();
        });
    };
    onChoice(m_device, &Seabat7KState::device);
    onChoice(m_tool, &Seabat7KState::tool);
    onChoice(m_option, &Seabat7KState::option);
    auto onPacket = [this](QComboBox* box, std::int32_t category) {
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, box, category] {
            if (!m_model)
                return;
            try {
                m_model->ChoosePacket(category, box->currentText().toStdString());
            } catch (const std::runtime_error& e) {
                Zel::ShowMessage("An error occurred: \"" + std::string(e.what()) + "\"", "Tamsora", Zel::MB_OK);
            }
        });
    };
    onPacket(m_waterColumn, kWaterColumn);
    onPacket(m_manualLists[1], kWaterColumn);
    onPacket(m_snippets, kSnippet);
    onPacket(m_manualLists[2], kSnippet);
    onPacket(m_manualLists[0], kBathy);
    connect(m_minWindow, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_model)
            m_model->State().minWindow = t.toStdString();
    });
    connect(m_maxWindow, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_model)
            m_model->State().maxWindow = t.toStdString();
    });
    connect(m_manual, &QCheckBox::clicked, this, [this] { refresh(); });
}

CSystemPageAdvancedCustomSeabat::~CSystemPageAdvancedCustomSeabat() = default;

void CSystemPageAdvancedCustomSeabat::load()
{
    m_loaded = true;
    try {
        m_settings = LoadSeabat7KSettings();
    } catch (const std::runtime_error& e) {
        Zel::ShowMessage(e.what(), "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        return;
    }
    m_store = std::make_unique<DriverSpecificSettingsStore>(m_system.item);
    m_adapter = std::make_unique<Seabat7KSettingsAdapter>(*m_store, *m_settings);
    Seabat7KState state;
    const bool read = m_adapter->Load(state);
    m_manual->setChecked(read && state.manual);
    m_sync->setChecked(read && state.synchronise);
    m_model = std::make_unique<Seabat7KPageModel>(*m_settings, state, read);
    refresh();
}

void CSystemPageAdvancedCustomSeabat::activate()
{
    setWizardButtons(true, true, false);
    if (!m_loaded)
        load();
}

void CSystemPageAdvancedCustomSeabat::refresh()
{
    if (!m_model)
        return;
    const bool manual = m_manual->isChecked();
    m_model->State().manual = manual;
    const Seabat7KView view = m_model->Refresh();
    Show(m_device, view.devices);
    if (manual) {
        Show(m_manualLists[0], view.manualBathy);
        Show(m_manualLists[1], view.manualWaterColumn);
        Show(m_manualLists[2], view.manualSnippets);
    } else {
        Show(m_tool, view.tools);
        Show(m_option, view.options);
        Show(m_waterColumn, view.waterColumn);
        Show(m_snippets, view.snippets);
    }
    if (!view.error.empty())
        Zel::ShowMessage(view.error, "Tamsora", Zel::MB_OK);
    m_minWindow->setText(Q(m_model->State().minWindow));
    m_maxWindow->setText(Q(m_model->State().maxWindow));
    for (QWidget* w :
         {static_cast<QWidget*>(m_tool), static_cast<QWidget*>(m_waterColumn), static_cast<QWidget*>(m_snippets),
          static_cast<QWidget*>(m_storage), static_cast<QWidget*>(m_viewing), static_cast<QWidget*>(m_viewLabels[0]),
          static_cast<QWidget*>(m_viewLabels[1])})
        w->setVisible(!manual);
    m_option->setVisible(!manual && view.optionsShown);
    for (int k = 0; k < 3; ++k) {
        m_manualLists[k]->setVisible(manual);
        m_manualLabels[k]->setVisible(manual);
    }
}

Leave CSystemPageAdvancedCustomSeabat::next()
{
    if (m_adapter && m_model) {
        Seabat7KState state = m_model->State();
        state.manual = m_manual->isChecked();
        state.synchronise = m_sync->isChecked();
        m_adapter->Save(state);
    }
    return Leave::go();
}

}  // namespace Zel::SystemEditors

#include "system-editors/dredging/SystemPageParamDredgeMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "controls/wizard/WizardPicture.h"
#include "document/TemplateModel.h"
#include "objects/dredging/DredgeTypes.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

bool RunTranslationDialog(QWidget* parent, std::span<std::uint8_t> record, bool eventing)
{
    std::array<std::int32_t, 5> values = StatusTranslationValues(record);
    QDialog dialog(parent);
    dialog.setObjectName("statusTranslation");
    dialog.setWindowTitle("Status Translation");
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel("Dredging Status:", &dialog),
                 new QLabel(eventing ? "Event ID:" : "Dredging Computer:", &dialog));
    std::array<QLineEdit*, 5> edits{};
    for (int state = 1; state <= 5; ++state) {
        auto* e = new QLineEdit(QString::number(values[static_cast<std::size_t>(state - 1)]), &dialog);
        e->setObjectName(QString("status%1").arg(state));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), e));
        form->addRow(Q(Zel::Dredging::GetDredgingStatusName(state)) + ":", e);
        edits[static_cast<std::size_t>(state - 1)] = e;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        for (QLineEdit* e : edits)
            if (!EditInteger(e, true))
                return;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (std::size_t i = 0; i < edits.size(); ++i)
        values[i] = EditInteger(edits[i], false).value_or(0);
    SetStatusTranslation(record, values);
    return true;
}

StatusTranslationEditor& Editor()
{
    static StatusTranslationEditor editor = RunTranslationDialog;
    return editor;
}

}  // namespace

void SetStatusTranslationEditor(StatusTranslationEditor editor)
{
    Editor() = editor ? std::move(editor) : StatusTranslationEditor(RunTranslationDialog);
}

CSystemPageParamDredgeMain::CSystemPageParamDredgeMain(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamDredgeMain), "Dredging Parameters - Main"), m_sheet(sheet)
{
    setObjectName("dredgeMainPage");
    auto* layout = new QVBoxLayout(this);
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        return c;
    };
    auto check = [this](const char* text, const char* name) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(name);
        return c;
    };
    auto* typeBox = new QGroupBox("Dredger Type", this);
    auto* tl = new QVBoxLayout(typeBox);
    tl->addWidget(new QLabel("Please select the type of dredger:", this));
    m_type = combo("dredgerType");
    tl->addWidget(m_type);
    m_picture = new Zel::Controls::WizardPicture(this);
    m_picture->setObjectName("dredgerPicture");
    m_picture->setMinimumHeight(80);
    tl->addWidget(m_picture, 1);
    layout->addWidget(typeBox, 1);

    auto* production = new QGroupBox("Production Calculation", this);
    auto* pl = new QVBoxLayout(production);
    m_density = check("Enable density/velocity sensors", "densityVelocity");
    m_pmo = check("Enable PMO Calculation", "pmo");
    m_tds = check("Enable TDS Calculation", "tds");
    for (QCheckBox* c : {m_density, m_pmo, m_tds})
        pl->addWidget(c);
    layout->addWidget(production);

    auto* status = new QGroupBox("Status from Dredging Computer / Eventing System", this);
    auto* sl = new QFormLayout(status);
    m_source = combo("statusSource");
    sl->addRow("Use Status from:", m_source);
    m_translation = new QPushButton("Translation...", this);
    m_translation->setObjectName("translation");
    sl->addRow(m_translation);
    m_note = new QLabel("Note: the last Event ID is used as status", this);
    m_note->setObjectName("eventNote");
    sl->addRow(m_note);
    layout->addWidget(status);

    auto* computation = new QGroupBox("Computation", this);
    auto* cl = new QFormLayout(computation);
    m_rate = combo("updateRate");
    cl->addRow("Update Rate:", m_rate);
    layout->addWidget(computation);

    connect(m_type, qOverload<int>(&QComboBox::activated), this, [this] { typeChanged(); });
    connect(m_source, qOverload<int>(&QComboBox::activated), this, [this] { updateStates(); });
    connect(m_translation, &QPushButton::clicked, this, [this] {
        if (m_copy.size() < Zel::Dredging::kDredgingMainRecordSize)
            return;
        // The table shows nowhere on the page: the sheet is told, so that Escape asks before discarding it.
        if (Editor()(this, std::span<std::uint8_t>(m_copy).first(Zel::Dredging::kDredgingMainRecordSize),
                     ComboData(m_source) < 0 && m_source->currentIndex() >= 0))
            m_sheet.markChanged();
    });
}

std::span<std::uint8_t> CSystemPageParamDredgeMain::block() const
{
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), recDredge, 1);
    return entry && entry->length >= static_cast<std::int32_t>(Zel::Dredging::kDredgingMainRecordSize)
               ? entry->Bytes()
               : std::span<std::uint8_t>();
}

void CSystemPageParamDredgeMain::fillSources(std::int32_t type, std::int32_t select)
{
    FillCombo(m_source, DredgeStatusSources(m_sheet.model().templateModel().items, type));
    SelectComboData(m_source, select, true);
}

void CSystemPageParamDredgeMain::activate()
{
    setWizardButtons(true, true, false);
    SystemSheetModel& model = m_sheet.model();
    if (block().empty()) {
        model.item.DeleteBlocksExceptType(recDriverSetting);
        const std::vector<std::uint8_t> fresh = NewDredgeMainBlock(model.item.Record().sys.SystemId());
        model.item.AddBlock(recDredge, fresh.data(), static_cast<std::int32_t>(fresh.size()));
        model.ClearItems();
    }
    const std::span<std::uint8_t> b = block();
    const DredgeMainValues v = ReadDredgeMain(b, model.item.Record().sys.UpdateRate());
    FillCombo(m_type, DredgeTypeChoices());
    SelectComboData(m_type, v.type, true);
    FillCombo(m_rate, DredgeUpdateRates());
    SelectComboData(m_rate, v.rate, true);
    m_density->setChecked(v.densityVelocity);
    m_tds->setChecked(v.tds);
    m_pmo->setChecked(v.pmo);
    PrepareDredgeMain(b);
    m_copy.assign(b.begin(), b.begin() + Zel::Dredging::kDredgingMainRecordSize);
    fillSources(v.type, v.statusSource);
    updateStates();
}

void CSystemPageParamDredgeMain::typeChanged()
{
    fillSources(ComboData(m_type), ComboData(m_source));
    updateStates();
}

void CSystemPageParamDredgeMain::updateStates()
{
    const std::int32_t type = ComboData(m_type);
    auto allow = [](QCheckBox* box, bool allowed) {
        box->setEnabled(allowed);
        if (!allowed)
            box->setChecked(false);
    };
    allow(m_density, Zel::Dredging::GetDredgeDensityVelocitySensorCount(type) > 0);
    allow(m_tds, DredgeTdsAllowed(type));
    allow(m_pmo, DredgePmoAllowed(type));
    const bool grab = type == Zel::Dredging::DredgeGrab;
    m_source->setEnabled(!grab);
    if (grab)
        m_source->setCurrentIndex(-1);
    const std::int32_t source = m_source->currentIndex() >= 0 ? ComboData(m_source) : 0;
    m_note->setVisible(!grab && source < 0);
    m_translation->setEnabled(!grab && m_source->currentIndex() >= 0 && source != 0);
    m_picture->setBitmap(Q(Zel::Dredging::GetDredgeTypeBitmapName(type)), true);
}

bool CSystemPageParamDredgeMain::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    if (validate && m_type->currentIndex() < 0) {
        Warn("Please select dredge head");
        m_type->setFocus();
        return false;
    }
    DredgeMainValues v;
    v.type = ComboData(m_type);
    if (validate && m_source->currentIndex() < 0 && v.type != Zel::Dredging::DredgeGrab) {
        Warn("Please select a Status Observation");
        m_source->setFocus();
        return false;
    }
    if (block().empty() || m_copy.size() < Zel::Dredging::kDredgingMainRecordSize)
        return !validate;
    const DredgeMainValues stored = ReadDredgeMain(block(), 0);
    // Back without a choice keeps what was stored rather than an error value.
    if (v.type < 0)
        v.type = stored.type;
    v.statusSource = m_source->currentIndex() >= 0 ? ComboData(m_source)
                                                   : (v.type == Zel::Dredging::DredgeGrab ? 0 : stored.statusSource);
    v.densityVelocity = m_density->isChecked();
    v.tds = m_tds->isChecked();
    v.pmo = m_pmo->isChecked();
    v.rate = m_rate->currentIndex() >= 0 ? ComboData(m_rate) : 3;
    StoreDredgeMain(model.item, v, m_copy);
    return true;
}

Leave CSystemPageParamDredgeMain::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

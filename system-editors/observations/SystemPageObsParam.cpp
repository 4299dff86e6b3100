#include "system-editors/observations/SystemPageObsParam.h"

#include "controls/common/FieldLength.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "document/ItemTexts.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "foundation/text/TextFormats.h"
#include "platform/Prompt.h"
#include "system-editors/core/ObservationItems.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageObsParam::CSystemPageObsParam(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ObsParam), "Observation Parameters"),
      m_sheet(sheet),
      m_model(sheet.model().templateModel().units,
              [&doc = sheet.model().unitContext()](std::int32_t type) { return doc.FillUnitCombo(type); })
{
    setObjectName("observationParameterPage");
    auto* layout = new QHBoxLayout(this);
    auto* listGroup = new QGroupBox("Observations", this);
    auto* listLayout = new QVBoxLayout(listGroup);
    m_list = new QTreeWidget(listGroup);
    m_list->setObjectName("observations");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({"Observation Name"});
    listLayout->addWidget(m_list);
    layout->addWidget(listGroup, 1);

    auto* params = new QGroupBox("Observation Parameters", this);
    auto* paramLayout = new QVBoxLayout(params);
    m_form = new QFormLayout;
    m_name = new QLineEdit(params);
    m_name->setObjectName("name");
    Zel::Controls::LimitFieldLength(m_name, 16);
    m_form->addRow("&Name:", m_name);
    m_unit = new QComboBox(params);
    m_unit->setObjectName("unit");
    m_form->addRow("&Unit:", m_unit);
    const struct {
        std::uint32_t bit;
        const char* label;
        const char* name;
    } edits[] = {{ObsBits::Sd, "A-priori &SD:", "sd"},
                 {ObsBits::Fixed, "Fixed &C-O:", "fixed"},
                 {ObsBits::Variable, "&Variable C-O:", "variable"},
                 {ObsBits::Scale, "Scale &factor:", "scale"},
                 {ObsBits::Speed, "&Propagation speed:", "speed"},
                 {ObsBits::Squared, "S&quared term factor:", "squared"},
                 {ObsBits::LaneWidth, "Lanewidth on baseline:", "laneWidth"},
                 {ObsBits::Frequency, "Comparison frequency:", "frequency"}};
    for (const auto& e : edits) {
        auto* edit = new QLineEdit(params);
        edit->setObjectName(e.name);
        m_form->addRow(e.label, edit);
        m_edits[e.bit] = edit;
        connect(edit, &QLineEdit::textEdited, this, [this, bit = e.bit] { modified(bit); });
    }
    m_speedUnit = new QComboBox(params);
    m_speedUnit->setObjectName("speedUnit");
    m_form->addRow("Speed unit:", m_speedUnit);
    m_level = new QComboBox(params);
    m_level->setObjectName("referenceLevel");
    m_form->addRow("&Reference level:", m_level);
    paramLayout->addLayout(m_form);
    m_offsetsFirst = new QRadioButton("Apply (C-O) offsets first", params);
    m_offsetsFirst->setObjectName("offsetsFirst");
    m_scaleFirst = new QRadioButton("Apply scale factor first", params);
    m_scaleFirst->setObjectName("scaleFirst");
    paramLayout->addWidget(m_offsetsFirst);
    paramLayout->addWidget(m_scaleFirst);
    auto* applyRow = new QHBoxLayout;
    m_autoApply = new QCheckBox("Apply automatically", params);
    m_autoApply->setObjectName("autoApply");
    m_apply = new QPushButton("&Apply", params);
    m_apply->setObjectName("apply");
    applyRow->addWidget(m_autoApply);
    applyRow->addStretch(1);
    applyRow->addWidget(m_apply);
    paramLayout->addLayout(applyRow);
    auto* formula = new QPlainTextEdit(params);
    formula->setObjectName("formula");
    formula->setReadOnly(true);
    formula->setPlainText(QString(kObsFormulaText).replace("\r\n", "\n"));
    paramLayout->addWidget(formula);
    layout->addWidget(params, 2);

    m_autoApply->setChecked(sheet.model().templateModel().settings.options.autoApplyObsProp != 0);
    connect(m_name, &QLineEdit::textEdited, this, [this] { modified(ObsBits::Name); });
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!takeEdits())
            return;
        m_model.ChangeUnit(ComboData(m_unit));
        m_apply->setEnabled(!m_autoApply->isChecked());
        showValues();
        updateControls();
    });
    connect(m_level, qOverload<int>(&QComboBox::activated), this, [this] {
        m_model.values.referenceLevel = ComboData(m_level);
        modified(ObsBits::ReferenceLevel);
    });
    connect(m_speedUnit, qOverload<int>(&QComboBox::activated), this,
            [this] { m_model.values.speedUnit = ComboData(m_speedUnit); });
    for (QRadioButton* radio : {m_offsetsFirst, m_scaleFirst})
        connect(radio, &QRadioButton::clicked, this, [this] {
            m_model.SetOrder(m_scaleFirst->isChecked() ? 1 : 0);
            m_apply->setEnabled(!m_autoApply->isChecked());
        });
    connect(m_autoApply, &QCheckBox::clicked, this, [this] {
        m_sheet.model().templateModel().settings.options.autoApplyObsProp = m_autoApply->isChecked() ? 1 : 0;
        m_apply->setEnabled(!m_autoApply->isChecked() && m_model.modified() != 0);
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        m_apply->setEnabled(false);
        if (m_model.modified() != 0 && applyNow(false)) {
            readSelection();
            showValues();
        }
        updateControls();
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_model.modified() != 0)
            applyPending();
        m_model.ClearModified();
        readSelection();
        showValues();
        updateControls();
    });
}

void CSystemPageObsParam::modified(std::uint32_t bit)
{
    m_model.Modify(bit);
    if (!m_autoApply->isChecked())
        m_apply->setEnabled(true);
}

void CSystemPageObsParam::rebuildList()
{
    SystemSheetModel& model = m_sheet.model();
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const ObservationRow& r : ObservationRows(model.items)) {
        std::string text;
        model.texts().GetItemText(model.items[static_cast<std::size_t>(r.index)]->Record(), &text, nullptr);
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, Q(text.empty() ? r.name : text));
        row->setData(0, Qt::UserRole, r.index);
    }
}

std::vector<int> CSystemPageObsParam::selection() const
{
    std::vector<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            out.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return out;
}

void CSystemPageObsParam::readSelection()
{
    m_selected = selection();
    m_model.ReadSelection(m_sheet.model().items, m_selected, m_sheet.model().userDefinedDriver);
}

void CSystemPageObsParam::activate()
{
    setWizardButtons(true, false, true);
    rebuildList();
    m_model.ClearModified();
    if (m_list->topLevelItemCount() > 0) {
        const QSignalBlocker block(m_list);
        m_list->topLevelItem(0)->setSelected(true);
        m_list->setCurrentItem(m_list->topLevelItem(0));
    }
    readSelection();
    showValues();
    updateControls();
}

void CSystemPageObsParam::showValues()
{
    UnitContext& doc = m_sheet.model().unitContext();
    const ObsParamValues& v = m_model.values;
    const int n = doc.GetDecimalsForValueKind(v.unit);
    const int lengthDecimals = doc.GetDecimalsForValueKind(0);
    m_writing = true;
    m_name->setText(Q(v.name));
    FillCombo(m_unit, m_model.unitChoices());
    if (m_model.unitsDiffer())
        m_unit->setCurrentIndex(-1);
    else
        SelectComboData(m_unit, v.unit);
    auto show = [this](std::uint32_t bit, double value, int decimals) {
        m_edits[bit]->setText(Q(FormatDoubleTrimZeros(value, decimals)));
    };
    m_edits[ObsBits::Sd]->setText(Q(FormatFloatTrimZeros(v.sd, 2 * n)));
    show(ObsBits::Fixed, v.fixed, 2 * n);
    show(ObsBits::Variable, v.variable, 2 * n);
    show(ObsBits::Scale, v.scale, 3 * n);
    show(ObsBits::Squared, v.squared, 3 * n);
    show(ObsBits::Speed, v.speed, lengthDecimals);
    show(ObsBits::LaneWidth, v.laneWidth, lengthDecimals);
    show(ObsBits::Frequency, v.frequency, 2 * lengthDecimals);
    FillCombo(m_speedUnit, m_model.speedUnitChoices());
    SelectComboData(m_speedUnit, v.speedUnit);
    FillCombo(m_level, m_model.referenceLevelChoices());
    SelectComboData(m_level, v.referenceLevel);
    (v.order == 1 ? m_scaleFirst : m_offsetsFirst)->setChecked(true);
    m_writing = false;
}

void CSystemPageObsParam::updateControls()
{
    const std::uint32_t editable = m_model.editable();
    m_name->setEnabled(editable & ObsBits::Name);
    m_unit->setEnabled(editable & ObsBits::Unit);
    for (auto& [bit, edit] : m_edits)
        edit->setEnabled(editable & bit);
    m_speedUnit->setEnabled(editable & ObsBits::SpeedUnit);
    m_level->setEnabled(editable & ObsBits::ReferenceLevel);
    m_offsetsFirst->setEnabled(editable != 0);
    m_scaleFirst->setEnabled(editable != 0);
    if (m_model.modified() == 0)
        m_apply->setEnabled(false);
    const ObsParamVisibility vis = ObsParamVisible(m_model.values.unit, m_model.values.type);
    m_form->setRowVisible(m_edits[ObsBits::Squared], vis.squared);
    m_form->setRowVisible(m_edits[ObsBits::Speed], vis.speed);
    m_form->setRowVisible(m_edits[ObsBits::Frequency], vis.frequency);
    m_form->setRowVisible(m_edits[ObsBits::LaneWidth], vis.laneWidth);
    m_form->setRowVisible(m_speedUnit, vis.speedUnit);
    m_form->setRowVisible(m_level, vis.referenceLevel);
}

bool CSystemPageObsParam::takeEdits()
{
    ObsParamValues& v = m_model.values;
    const std::pair<std::uint32_t, double*> numbers[] = {
        {ObsBits::Fixed, &v.fixed},        {ObsBits::Variable, &v.variable}, {ObsBits::Scale, &v.scale},
        {ObsBits::Speed, &v.speed},        {ObsBits::Squared, &v.squared},   {ObsBits::LaneWidth, &v.laneWidth},
        {ObsBits::Frequency, &v.frequency}};
    // Every modified edit is read before any value changes: one refused entry keeps them all.
    std::map<std::uint32_t, double> read;
    for (std::uint32_t bit : {ObsBits::Sd, ObsBits::Fixed, ObsBits::Variable, ObsBits::Scale, ObsBits::Speed,
                              ObsBits::Squared, ObsBits::LaneWidth, ObsBits::Frequency}) {
        if (!(m_model.modified() & bit))
            continue;
        // The SD is a float of its record: what a float cannot hold is refused with the rest.
        const std::string text = m_edits[bit]->text().toStdString();
        const auto value =
            bit == ObsBits::Sd ? Zel::Controls::ParseFieldSingle(text) : Zel::Controls::ParseFieldReal(text);
        const std::string refusal = !value ? Zel::Controls::RealFieldMessage() : ObsParamValueRefusal(bit, *value);
        if (!refusal.empty()) {
            Zel::ShowMessage(Zel::Controls::FieldMessage(m_edits[bit], refusal), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            m_edits[bit]->setFocus();
            m_edits[bit]->selectAll();
            return false;
        }
        read[bit] = *value;
    }
    if (m_model.modified() & ObsBits::Name)
        v.name = Zel::Controls::CutToFieldBytes(m_name->text().toStdString(), 16);
    for (const auto& [bit, value] : read) {
        if (bit == ObsBits::Sd)
            v.sd = static_cast<float>(value);
        for (const auto& [b, target] : numbers)
            if (b == bit)
                *target = value;
    }
    return true;
}

bool CSystemPageObsParam::applyNow(bool finishCheck)
{
    if (!takeEdits())
        return false;
    const bool nameChanged = (m_model.modified() & ObsBits::Name) != 0;
    const std::string refusal = m_model.Apply(m_sheet.model().items, m_selected, finishCheck);
    if (!refusal.empty()) {
        Zel::ShowMessage(refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        m_list->setFocus();
        return false;
    }
    if (nameChanged) {
        const std::vector<int> keep = m_selected;
        rebuildList();
        const QSignalBlocker block(m_list);
        for (int index : keep)
            for (int i = 0; i < m_list->topLevelItemCount(); ++i)
                if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == index)
                    m_list->topLevelItem(i)->setSelected(true);
    }
    return true;
}

bool CSystemPageObsParam::applyPending()
{
    if (m_model.modified() == 0)
        return true;
    const bool apply = m_autoApply->isChecked() || Zel::ShowMessage(kObsUnappliedQuestion, "Tamsora",
                                                                    Zel::MB_YESNO | Zel::MB_ICONQUESTION) == Zel::IDYES;
    if (apply && !applyNow(false))
        return false;  // the entries stay as typed, still marked modified
    m_model.ClearModified();
    return true;
}

Leave CSystemPageObsParam::back()
{
    applyPending();
    return Leave::go();
}

bool CSystemPageObsParam::finish()
{
    // A refused entry keeps the sheet open on this page with everything as typed.
    return applyPending() && applyNow(true);
}

}  // namespace Zel::SystemEditors

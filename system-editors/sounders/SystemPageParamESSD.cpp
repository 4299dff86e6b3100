#include "system-editors/sounders/SystemPageParamESSD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <span>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "foundation/bytes/LittleEndian.h"
#include "document/ItemQueries.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "foundation/charset/Charset.h"
#include "platform/Prompt.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/core/SensorPageRules.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A form row: the edit and its unit text.
QLabel* AddRow(QFormLayout* form, QWidget* parent, const QString& label, QLineEdit* edit, const QString& unit)
{
    auto* row = new QHBoxLayout;
    auto* unitLabel = new QLabel(unit, parent);
    row->addWidget(edit);
    row->addWidget(unitLabel);
    form->addRow(label, row);
    return unitLabel;
}

}  // namespace

CSystemPageParamESSD::CSystemPageParamESSD(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamESSD), "Echosounder Accuracy Parameters"), m_sheet(sheet)
{
    setObjectName("accuracyPage");
    auto* layout = new QVBoxLayout(this);
    auto* sounder = new QGroupBox("Standard Deviations Sounder Data", this);
    auto* sf = new QFormLayout(sounder);
    m_type = new QComboBox(this);
    m_type->setObjectName("sdType");
    m_type->addItem("Angle, Range", 1);
    m_type->addItem("Pulse, Sampling", 2);
    m_type->addItem("Pulse, Frequency", 3);
    sf->addRow("&Type:", m_type);
    m_edit1 = NewEdit(this, "sdValue1");
    m_edit2 = NewEdit(this, "sdValue2");
    m_label1 = new QLabel(this);
    m_label2 = new QLabel(this);
    auto* r1 = new QHBoxLayout;
    m_unit1 = new QLabel(this);
    r1->addWidget(m_edit1);
    r1->addWidget(m_unit1);
    sf->addRow(m_label1, r1);
    auto* r2 = new QHBoxLayout;
    m_unit2 = new QLabel(this);
    r2->addWidget(m_edit2);
    r2->addWidget(m_unit2);
    sf->addRow(m_label2, r2);
    m_same = new QRadioButton("Same SD's for all transducers", this);
    m_same->setObjectName("same");
    m_different = new QRadioButton("Different SD's per transducer", this);
    m_different->setObjectName("different");
    sf->addRow(m_same);
    sf->addRow(m_different);
    layout->addWidget(sounder);

    m_listBox = new QGroupBox(this);
    auto* ll = new QVBoxLayout(m_listBox);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("transducers");
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({"Transducer", "Slot"});
    m_list->setColumnWidth(0, 200);
    ll->addWidget(m_list);
    ll->addWidget(new QLabel("Echosounder data SD's are different depending on the ranging frequency", this));
    layout->addWidget(m_listBox);

    auto* velocity = new QGroupBox("Standard Deviation Sound Velocity", this);
    auto* vf = new QFormLayout(velocity);
    m_velocity = NewEdit(this, "sdVelocity");
    m_velocityUnit = AddRow(vf, this, "SD sound &velocity:", m_velocity, QString());
    layout->addWidget(velocity);

    auto* offsets = new QGroupBox("Standard Deviations Offsets (C-O's)", this);
    auto* of = new QFormLayout(offsets);
    m_rollOffset = NewEdit(this, "sdRollOffset");
    m_pitchOffset = NewEdit(this, "sdPitchOffset");
    m_headingOffset = NewEdit(this, "sdHeadingOffset");
    AddRow(of, this, "SD &roll offset:", m_rollOffset, "deg");
    AddRow(of, this, "SD &pitch offset:", m_pitchOffset, "deg");
    AddRow(of, this, "SD &heading offset:", m_headingOffset, "deg");
    layout->addWidget(offsets);

    auto* stabs = new QGroupBox("Standard Deviations Stabilizations", this);
    auto* tf = new QFormLayout(stabs);
    m_rollStab = NewEdit(this, "sdRollStab");
    m_pitchStab = NewEdit(this, "sdPitchStab");
    m_heave = NewEdit(this, "sdHeave");
    AddRow(tf, this, "SD r&oll stab.:", m_rollStab, "deg");
    AddRow(tf, this, "SD p&itch stab.:", m_pitchStab, "deg");
    m_heaveUnit = AddRow(tf, this, "SD h&eave comp.:", m_heave, QString());
    layout->addWidget(stabs);

    m_beamBox = new QGroupBox("Transducer Beam Opening Angle", this);
    auto* bf = new QFormLayout(m_beamBox);
    m_along = NewEdit(this, "beamAlong");
    m_across = NewEdit(this, "beamAcross");
    AddRow(bf, this, "Beam width a&long:", m_along, "deg");
    AddRow(bf, this, "Beam width a&cross:", m_across, "deg");
    layout->addWidget(m_beamBox);

    m_steerBox = new QGroupBox("Transducer Beam Steering Angle", this);
    auto* stf = new QFormLayout(m_steerBox);
    m_steering = new QCheckBox("&Beam steering (flat transducer)", this);
    m_steering->setObjectName("steering");
    stf->addRow(m_steering);
    m_minSteer = NewEdit(this, "minSteering");
    AddRow(stf, this, "&Min. steering angle:", m_minSteer, "deg");
    layout->addWidget(m_steerBox);
    layout->addStretch(1);

    connect(m_type, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!readControls())
            return;
        SwitchEssdType(m_values, m_type->currentData().toInt(), systemType(), m_sheet.model().templateModel().units);
        showValues();
        updateStates();
    });
    // A multi-transducer sounder has one beam width.
    connect(m_along, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (systemType() == 26) {
            m_across->setText(t);
            m_beamTyped = m_along;
        }
    });
    connect(m_across, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (systemType() == 26) {
            m_along->setText(t);
            m_beamTyped = m_across;
        }
    });
    connect(m_steering, &QCheckBox::clicked, this, [this] {
        if (!readControls())
            return;
        if (m_values.steering && m_values.minSteer >= 180)
            m_values.minSteer = 0;
        showValues();
        updateStates();
    });
    for (QRadioButton* r : {m_same, m_different})
        connect(r, &QRadioButton::clicked, this, [this] {
            updateStates();
            if (m_different->isChecked())
                m_list->setFocus();
        });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling || m_list->topLevelItemCount() <= 1)
            return;
        if (m_current > 0 && readControls())
            store(false);
        m_current = selectedOrdinal();
        load();
        updateStates();
    });
}

std::int32_t CSystemPageParamESSD::systemType() const { return m_sheet.model().item.Record().sys.SystemType(); }

std::span<std::uint8_t> CSystemPageParamESSD::block(int ordinal) const
{
    const std::optional<EssdLayout> l = EssdLayoutFor(systemType());
    if (!l)
        return {};
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), l->block, ordinal);
    // A block too short for the fields is left alone.
    return entry && entry->length >= static_cast<std::int32_t>(l->size) ? entry->Bytes() : std::span<std::uint8_t>();
}

int CSystemPageParamESSD::selectedOrdinal() const
{
    if (m_list->topLevelItemCount() == 1)
        return 1;
    const QList<QTreeWidgetItem*> rows = m_list->selectedItems();
    return rows.isEmpty() ? 0 : rows.front()->data(0, Qt::UserRole).toInt();
}

void CSystemPageParamESSD::activate()
{
    SystemSheetModel& model = m_sheet.model();
    const std::int32_t type = systemType();
    m_sheet.setTitleText(Q(GetSystemTypeName(type) + " Accuracy Parameters"));
    if (type == 1)
        setWizardButtons(true, false, true);
    else
        setWizardButtons(true, true, false);
    m_filling = true;
    m_list->clear();
    if (type == 1) {
        for (int i = 1, n = model.item.CountBlocks(kTransducerBlock); i <= n; ++i) {
            const auto t = Zel::Codecs::TransducerRecord::Read(
                std::span<const std::uint8_t>(model.item.GetBlock(kTransducerBlock, i), kTransducerSize));
            const std::int32_t node = t.nodeId;
            auto* row = new QTreeWidgetItem(
                m_list, {model.queries().GetNodeBlock(node) ? Q(model.queries().GetNodeName(node)) : QString(),
                         Q(AnsiToUtf8(t.slot))});
            row->setData(0, Qt::UserRole, i);
        }
        if (m_list->topLevelItemCount() > 0) {
            m_list->topLevelItem(0)->setSelected(true);
            m_list->setCurrentItem(m_list->topLevelItem(0));
        }
    }
    m_filling = false;
    const bool several = m_list->topLevelItemCount() > 1;
    m_different->setChecked(several);
    m_same->setChecked(!several);
    m_current = selectedOrdinal();
    load();
    updateStates();
}

void CSystemPageParamESSD::load()
{
    SystemSheetModel& model = m_sheet.model();
    UnitContext& doc = model.unitContext();
    const std::int32_t type = systemType();
    const float beam = static_cast<float>(type == 20 ? doc.settings.quality.beamMBE : doc.settings.quality.beamSBE);
    m_values = LoadEssd(block(m_current > 0 ? m_current : 1), type, beam, doc.units);
    if (model.itemIndex() < 0) {
        const std::int32_t driver = model.item.Record().sys.DriverId();
        if (m_values.stab.roll)
            if (const auto sd = doc.drivers.GetSdRollStabilisation(driver))
                m_values.values.rollStab = static_cast<float>(*sd);
        if (m_values.stab.pitch)
            if (const auto sd = doc.drivers.GetSdPitchStabilisation(driver))
                m_values.values.pitchStab = static_cast<float>(*sd);
        if (m_values.stab.heave)
            if (const auto sd = doc.drivers.GetSdHeaveCompensation(driver))
                m_values.values.heaveComp = static_cast<float>(*sd);
    }
    FillEssdDefaults(m_values, type, true, doc.units);
    SelectComboData(m_type, m_values.sdType, true);
    showValues();
}

void CSystemPageParamESSD::showValues()
{
    UnitContext& doc = m_sheet.model().unitContext();
    const int angle = doc.GetDecimalsForValueKind(ukDegrees);
    const int length = doc.GetDecimalsForValueKind(m_values.lengthUnit);
    const int speed = doc.GetDecimalsForValueKind(ukMetersPerSecond);
    auto put = [](QLineEdit* e, float v, int d) { e->setText(Q(Zel::Controls::FormatFieldReal(v, d, true))); };
    const AccuracyValues& v = m_values.values;
    const int d1 = m_values.sdType == 1 ? angle : m_values.sdType == 2 ? length : speed;
    const int d2 = m_values.sdType == 3 ? speed : length;
    put(m_edit1, m_values.edits.first, d1);
    put(m_edit2, m_values.edits.second, d2);
    put(m_velocity, v.soundVelocity, speed);
    put(m_rollOffset, v.rollOffset, angle);
    put(m_pitchOffset, v.pitchOffset, angle);
    put(m_headingOffset, v.headingOffset, angle);
    // A stabilisation the sounder does not have is stored as 0: its greyed edit shows that.
    put(m_rollStab, m_values.stab.roll ? v.rollStab : 0.0f, angle);
    put(m_pitchStab, m_values.stab.pitch ? v.pitchStab : 0.0f, angle);
    put(m_heave, m_values.stab.heave ? v.heaveComp : 0.0f, length);
    put(m_along, m_values.along, angle);
    put(m_across, m_values.across, angle);
    put(m_minSteer, m_values.minSteer, angle);
    m_steering->setChecked(m_values.steering);
}

bool CSystemPageParamESSD::readControls()
{
    struct Field {
        QLineEdit* edit;
        float* out;
    } fields[] = {{m_edit1, &m_values.edits.first},
                  {m_edit2, &m_values.edits.second},
                  {m_velocity, &m_values.values.soundVelocity},
                  {m_rollOffset, &m_values.values.rollOffset},
                  {m_pitchOffset, &m_values.values.pitchOffset},
                  {m_headingOffset, &m_values.values.headingOffset},
                  {m_rollStab, &m_values.values.rollStab},
                  {m_pitchStab, &m_values.values.pitchStab},
                  {m_heave, &m_values.values.heaveComp},
                  {m_along, &m_values.along},
                  {m_across, &m_values.across},
                  {m_minSteer, &m_values.minSteer}};
    for (const Field& f : fields) {
        const std::optional<double> x = Zel::Controls::ParseFieldSingle(f.edit->text().toStdString());
        if (!x) {
            // The two beam fields that follow each other: the refusal names the one typed into.
            QLineEdit* refused = (f.edit == m_along || f.edit == m_across) && m_beamTyped ? m_beamTyped : f.edit;
            refused->setFocus();
            Zel::ShowMessage(Zel::Controls::FieldMessage(refused, Zel::Controls::RealFieldMessage()), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            return false;
        }
    }
    for (const Field& f : fields)
        *f.out = static_cast<float>(*Zel::Controls::ParseFieldSingle(f.edit->text().toStdString()));
    m_values.steering = m_steering->isChecked() && systemType() == 20;
    const int type = m_type->currentData().toInt();
    m_values.sdType = type < 2 ? 1 : type;
    return true;
}

void CSystemPageParamESSD::updateStates()
{
    const SurveyUnits& units = m_sheet.model().templateModel().units;
    const std::string length = GetUnitDisplayAbbreviation(m_values.lengthUnit, true, units);
    m_heaveUnit->setText(Q(length));
    m_velocityUnit->setText(Q(UnitPerSecondAbbreviation(length)));
    switch (m_values.sdType) {
    case 1:
        m_label1->setText("&SD beam angle:");
        m_unit1->setText("deg");
        m_label2->setText("S&D beam range:");
        m_unit2->setText(Q(length));
        break;
    case 2:
        m_label1->setText("P&ulse length:");
        m_unit1->setText("ms");
        m_label2->setText("S&ampling length:");
        m_unit2->setText(Q(length));
        break;
    default:
        m_label1->setText("P&ulse length:");
        m_unit1->setText("ms");
        m_label2->setText("S&ampling frequency:");
        m_unit2->setText("kHz");
    }
    const std::int32_t type = systemType();
    const bool single = type == 1;
    m_same->setEnabled(true);
    m_different->setEnabled(single && m_list->topLevelItemCount() > 1);
    m_list->setEnabled(single && m_different->isChecked());
    m_listBox->setVisible(single);
    m_beamBox->setVisible(!single);
    m_steerBox->setVisible(type == 20);
    m_minSteer->setEnabled(m_steering->isChecked());
    m_rollStab->setEnabled(m_values.stab.roll);
    m_pitchStab->setEnabled(m_values.stab.pitch);
    m_heave->setEnabled(m_values.stab.heave);
}

bool CSystemPageParamESSD::store(bool all)
{
    SystemSheetModel& model = m_sheet.model();
    const SurveyUnits& units = model.templateModel().units;
    const std::int32_t type = systemType();
    const std::optional<EssdLayout> l = EssdLayoutFor(type);
    if (!l)
        return true;
    if (type == 1) {
        if (m_current > 0)
            StoreEssd(block(m_current), type, m_values, units);
        if (m_same->isChecked())
            for (int i = 1, n = model.item.CountBlocks(kTransducerBlock); i <= n; ++i)
                if (i != m_current)
                    StoreEssd(block(i), type, m_values, units);
    } else if (all) {
        for (int i = 1, n = model.item.CountBlocks(l->block); i <= n; ++i)
            StoreEssd(block(i), type, m_values, units);
    }
    return true;
}

bool CSystemPageParamESSD::save(bool validate)
{
    if (!readControls())
        return !validate;  // a bad entry is never stored
    // The accuracies and lengths are above 0: the page would put its default in place of 0 or less when
    // opened again. A stabilisation the sounder does not have is greyed and not checked.
    if (validate)
        for (QLineEdit* e : {m_edit1, m_edit2, m_velocity, m_rollOffset, m_pitchOffset, m_headingOffset, m_rollStab,
                             m_pitchStab, m_heave}) {
            const double value = Zel::Controls::ParseFieldReal(e->text().toStdString()).value_or(0.0);
            if (!e->isEnabled() || e->isHidden() || value > 0.0)
                continue;
            Zel::ShowMessage(Zel::Controls::FieldMessage(e, RealLimitsRefusal(value, Limits::kPositive)), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            e->setFocus();
            return false;
        }
    return store(true);
}

Leave CSystemPageParamESSD::back()
{
    save(false);
    return Leave::go();
}

Leave CSystemPageParamESSD::next() { return save(true) ? Leave::go() : Leave::stay(); }

bool CSystemPageParamESSD::finish() { return save(true); }

}  // namespace Zel::SystemEditors

#include "system-editors/positioning/SystemPageParamUSBLSD.h"

#include "controls/common/FieldLength.h"
#include "controls/common/FieldName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/Units.h"
#include "document/ComboSources.h"
#include "foundation/text/NumberEntry.h"
#include "platform/Prompt.h"
#include "system-editors/core/FieldLimits.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

const QString kUsblDegree = QString::fromUtf8("\xc2\xb0");

}  // namespace

CSystemPageParamUSBLSD::CSystemPageParamUSBLSD(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamUSBLSD), "USBL System Parameters"), m_sheet(sheet)
{
    setObjectName("usblSettingsPage");
    auto* layout = new QVBoxLayout(this);
    auto edit = [this](QFormLayout* form, QLabel* label, const char* name, QLabel** unitOut, const QString& unit) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        auto* u = new QLabel(unit, this);
        u->setObjectName(QString(name) + "Unit");
        auto* row = new QHBoxLayout;
        row->addWidget(e, 1);
        row->addWidget(u);
        form->addRow(label, row);
        if (unitOut)
            *unitOut = u;
        return e;
    };
    auto label = [this](const char* text, const char* name = nullptr) {
        auto* l = new QLabel(text, this);
        if (name)
            l->setObjectName(name);
        return l;
    };
    auto* position = new QGroupBox("Standard Deviations USBL Data", this);
    auto* p = new QFormLayout(position);
    m_kind = new QComboBox(this);
    m_kind->setObjectName("sdType");
    p->addRow("&Type:", m_kind);
    m_firstLabel = label("&SD horizontally:", "sdFirstLabel");
    m_secondLabel = label("S&D vertically:", "sdSecondLabel");
    m_first = edit(p, m_firstLabel, "sdFirst", &m_firstUnit, QString());
    m_second = edit(p, m_secondLabel, "sdSecond", &m_secondUnit, QString());
    layout->addWidget(position);
    auto* alignment = new QGroupBox("Standard Deviations Alignment", this);
    auto* a = new QFormLayout(alignment);
    m_rollOffset = edit(a, label("SD &roll offset:"), "sdRollOffset", nullptr, kUsblDegree);
    m_pitchOffset = edit(a, label("SD &pitch offset:"), "sdPitchOffset", nullptr, kUsblDegree);
    m_headingOffset = edit(a, label("SD &heading offset:"), "sdHeadingOffset", nullptr, kUsblDegree);
    layout->addWidget(alignment);
    auto* velocity = new QGroupBox("Sound Velocity", this);
    auto* v = new QFormLayout(velocity);
    m_used = edit(v, label("&Used sound velocity:"), "usedVelocity", &m_usedUnit, QString());
    m_calibrated = edit(v, label("&Calibrated sound velocity:"), "calibratedVelocity", &m_calibratedUnit, QString());
    layout->addWidget(velocity);
    auto* delays = new QGroupBox("Corrections Already Applied to Data (Administrative) ", this);
    auto* d = new QHBoxLayout(delays);
    m_delaysApplied = new QCheckBox("Turn &around delays:", this);
    m_delaysApplied->setObjectName("delaysApplied");
    m_delay = new QLineEdit(this);
    m_delay->setObjectName("delay");
    d->addWidget(m_delaysApplied);
    d->addWidget(m_delay, 1);
    d->addWidget(new QLabel("milliseconds", this));
    layout->addWidget(delays);
    auto* quality = new QGroupBox("Quality Indicators (Administrative) ", this);
    auto* q = new QFormLayout(quality);
    m_quality = new QComboBox(this);
    m_quality->setObjectName("quality");
    m_description = new QLineEdit(this);
    m_description->setObjectName("description");
    Zel::Controls::LimitFieldLength(m_description, 72);
    q->addRow("&Quality indicator USBL data:", m_quality);
    q->addRow("Quality &indicator description:", m_description);
    layout->addWidget(quality);
    layout->addStretch(1);
    m_hiddenForKinds = {alignment, velocity, delays, quality};

    connect(m_kind, qOverload<int>(&QComboBox::activated), this, [this] { updateLabels(); });
    connect(m_quality, qOverload<int>(&QComboBox::activated), this, [this] { updateLabels(); });
    connect(m_delay, &QLineEdit::editingFinished, this, [this] {
        if (const auto x = Zel::Controls::ParseFieldReal(m_delay->text().toStdString())) {
            const int decimals = m_sheet.model().unitContext().GetDecimalsForValueKind(19);
            m_delay->setText(QString::number(*x, 'f', decimals));
        }
    });
}

void CSystemPageParamUSBLSD::activate()
{
    SystemSheetModel& model = m_sheet.model();
    UnitContext& doc = model.unitContext();
    m_usblKind = doc.drivers.GetUsblType(model.item.Record().sys.DriverId());
    setWizardButtons(true, true, false);
    {
        const QSignalBlocker b1(m_quality), b2(m_kind);
        m_quality->clear();
        for (const ComboItem& item : ComboSources::FillQualityIndicatorCombo())
            m_quality->addItem(Q(item.text));
        m_kind->clear();
        m_kind->addItem("Horizontal, Vertical", 1);
        m_kind->addItem("Angle, Range", 2);
    }
    const auto td = ReadBlock<Zel::Codecs::UsblTransducerRecord>(
        GetItemRecordBlockEntry(model.item.Record(), Zel::Codecs::UsblTransducerRecord::kId, 1));
    const std::int32_t unit = td ? td->unit : 0;
    m_unit = unit;
    const UsblSdValues stored = ReadUsblSd(model.item, m_usblKind, UsblStartVelocity(unit, doc.units));
    m_values = stored;
    if (!m_sdTaken && model.itemIndex() == -1) {
        m_sdTaken = true;
        m_values.first = m_values.second = m_values.rollOffset = m_values.pitchOffset = m_values.headingOffset = 0;
        const std::int32_t driverId = model.driverId;
        if (const auto x = doc.drivers.GetSdPitchOffset(driverId))
            m_values.pitchOffset = static_cast<float>(*x);
        if (const auto x = doc.drivers.GetSdRollOffset(driverId))
            m_values.rollOffset = static_cast<float>(*x);
        if (const auto x = doc.drivers.GetSdHeadingOffset(driverId))
            m_values.headingOffset = static_cast<float>(*x);
        if (doc.drivers.GetSdType(driverId) == 2 && m_usblKind == 0) {
            m_values.kind = 2;
            if (const auto x = doc.drivers.GetSdAngle(driverId))
                m_values.first = static_cast<float>(*x);
            if (const auto x = doc.drivers.GetSdRange(driverId))
                m_values.second = static_cast<float>(*x);
        } else {
            if (const auto x = doc.drivers.GetSdHorizontal(driverId))
                m_values.first = static_cast<float>(*x);
            if (const auto x = doc.drivers.GetSdVertical(driverId))
                m_values.second = static_cast<float>(*x);
        }
    }
    ApplyUsblSdDefaults(m_values, unit, doc.units);
    m_kind->setCurrentIndex(m_kind->findData(m_values.kind) < 0 ? 0 : m_kind->findData(m_values.kind));
    m_quality->setCurrentIndex(m_values.quality >= 0 && m_values.quality < m_quality->count() ? m_values.quality : -1);
    m_delaysApplied->setChecked(m_values.delaysApplied);
    m_description->setText(Q(m_values.description));
    m_unitAbbreviation =
        unit == 25 ? Q(doc.GetUnitAbbreviation(false)) : Q(GetUnitDisplayAbbreviation(unit, false, doc.units));
    m_usedUnit->setText(m_unitAbbreviation + "/s");
    m_calibratedUnit->setText(m_unitAbbreviation + "/s");
    m_kind->setEnabled(m_usblKind == 0);
    for (QGroupBox* g : m_hiddenForKinds)
        g->setVisible(m_usblKind == 0);
    updateLabels();
}

void CSystemPageParamUSBLSD::updateLabels()
{
    readControls(false);
    if (m_kind->currentIndex() >= 0) {
        const bool angle = m_kind->currentData().toInt() == 2;
        m_firstLabel->setText(angle ? "S&D angle:" : "&SD horizontally:");
        m_secondLabel->setText(angle ? "&SD range:" : "S&D vertically:");
        m_firstUnit->setText(angle ? kUsblDegree : m_unitAbbreviation);
    }
    m_secondUnit->setText(m_unitAbbreviation);
    const int q = m_quality->currentIndex();
    m_description->setEnabled(q == 1 || q == 3);
    showNumbers();
}

void CSystemPageParamUSBLSD::showNumbers()
{
    const UnitContext& doc = m_sheet.model().unitContext();
    const int distances = doc.GetDecimalsForValueKind(0), angles = doc.GetDecimalsForValueKind(3),
              speeds = doc.GetDecimalsForValueKind(19);
    auto show = [](QLineEdit* e, float v, int d) { e->setText(Q(Zel::Controls::FormatFieldReal(v, d, true))); };
    show(m_first, m_values.first, distances);
    show(m_second, m_values.second, distances);
    show(m_rollOffset, m_values.rollOffset, angles);
    show(m_pitchOffset, m_values.pitchOffset, angles);
    show(m_headingOffset, m_values.headingOffset, angles);
    show(m_used, m_values.usedVelocity, speeds);
    show(m_calibrated, m_values.calibratedVelocity, speeds);
    show(m_delay, m_values.delay, speeds);
}

bool CSystemPageParamUSBLSD::readControls(bool report)
{
    UsblSdValues v = m_values;
    struct Real {
        QLineEdit* edit;
        float* value;
    } reals[] = {{m_first, &v.first},
                 {m_second, &v.second},
                 {m_rollOffset, &v.rollOffset},
                 {m_pitchOffset, &v.pitchOffset},
                 {m_headingOffset, &v.headingOffset},
                 {m_used, &v.usedVelocity},
                 {m_calibrated, &v.calibratedVelocity},
                 {m_delay, &v.delay}};
    for (const Real& r : reals) {
        if (r.edit->text().isEmpty() && !report)
            continue;
        // A sound velocity of 0 or below reads back as the default one: refused by name with its range.
        const bool velocity = r.edit == m_used || r.edit == m_calibrated;
        const std::optional<double> x =
            velocity ? Zel::ReadNumberEntry(r.edit->text().toStdString(),
                                            Zel::NumberField{{}, 1.0, 100000.0, Zel::NumberWidth::Single})
                           .value
                     : Zel::Controls::ParseFieldSingle(r.edit->text().toStdString());
        if (!x) {
            if (report) {
                // The delay's label is the box that says whether delays are corrected.
                const std::string name = r.edit == m_delay
                                             ? Zel::Controls::FieldNameFromLabel(m_delaysApplied->text().toStdString())
                                             : Zel::Controls::FieldNameOf(r.edit);
                Zel::ShowMessage(
                    velocity ? Zel::NumberRangeMessage(Zel::NumberField{name, 1.0, 100000.0, Zel::NumberWidth::Single})
                             : Zel::Controls::NamedFieldMessage(name, Zel::Controls::RealFieldMessage()),
                    "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
                r.edit->setFocus();
            }
            return false;
        }
        *r.value = static_cast<float>(*x);
    }
    v.kind = m_kind->currentIndex() < 0 ? v.kind : std::max(1, m_kind->currentData().toInt());
    v.delaysApplied = m_delaysApplied->isChecked();
    v.quality = m_quality->currentIndex();
    v.description = Zel::Controls::CutToFieldBytes(m_description->text().toStdString(), 72);
    m_values = v;
    return true;
}

bool CSystemPageParamUSBLSD::save(bool validate)
{
    if (!readControls(validate) && validate)
        return false;
    if (validate) {
        // A deviation of 0 or below is not kept: opened again the page puts its default in its place.
        // Those of a group the USBL's kind hides keep their defaults.
        const std::pair<float, QLineEdit*> deviations[] = {{m_values.first, m_first},
                                                           {m_values.second, m_second},
                                                           {m_values.rollOffset, m_rollOffset},
                                                           {m_values.pitchOffset, m_pitchOffset},
                                                           {m_values.headingOffset, m_headingOffset}};
        for (const auto& [value, edit] : deviations)
            if (edit->isVisibleTo(this) && !(value > 0.0f)) {
                Zel::ShowMessage(Zel::Controls::FieldMessage(edit, RealLimitsRefusal(value, Limits::kPositive)),
                                 "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
                edit->setFocus();
                return false;
            }
    }
    WriteUsblSd(m_sheet.model().item, m_values);
    return true;
}

Leave CSystemPageParamUSBLSD::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

#include "system-editors/sounders/SystemPageParamSBE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <span>

#include "database/codesets/Units.h"
#include "document/BlockRecords.h"
#include "document/UnitContext.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageParamSBE::CSystemPageParamSBE(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamSBE), "Singlebeam Echosounder Parameters"), m_sheet(sheet)
{
    setObjectName("singleBeamPage");
    auto* layout = new QVBoxLayout(this);
    auto check = [this](const char* text, const char* name) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(name);
        connect(c, &QCheckBox::clicked, this, [this] { optionClicked(); });
        return c;
    };
    auto* other = new QGroupBox("Echosounder Other Parameters", this);
    auto* o = new QVBoxLayout(other);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(new QLabel("Depth unit:", this));
    m_unit = new QComboBox(this);
    m_unit->setObjectName("depthUnit");
    unitRow->addWidget(m_unit, 1);
    m_surveyUnit = new QLabel(this);
    m_surveyUnit->setObjectName("surveyUnit");
    unitRow->addWidget(m_surveyUnit);
    o->addLayout(unitRow);
    m_heave = check("Echosounder is heave compensated", "heaveCompensated");
    o->addWidget(m_heave);
    layout->addWidget(other);

    auto* footprint = new QGroupBox("Footprint Calculation", this);
    auto* f = new QVBoxLayout(footprint);
    m_noReprocessing = check("Depths require no re-processing", "noReprocessing");
    m_squat = check("Superimpose squat", "squat");
    m_pitchRoll = new QRadioButton("Footprint &calculated using pitch/roll", this);
    m_pitchRoll->setObjectName("footprintPitchRoll");
    m_below = new QRadioButton("&Footprint placed vertically below transducer (nadir direction)", this);
    m_below->setObjectName("footprintBelow");
    for (QRadioButton* r : {m_pitchRoll, m_below})
        connect(r, &QRadioButton::clicked, this, [this] { optionClicked(); });
    m_exception = check("Except when pitch/roll is outside transducer beam angle", "footprintException");
    f->addWidget(m_noReprocessing);
    f->addWidget(m_squat);
    f->addWidget(m_pitchRoll);
    f->addWidget(m_below);
    f->addWidget(m_exception);
    layout->addWidget(footprint);
    layout->addStretch(1);
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, [this] { unitChanged(); });
}

double CSystemPageParamSBE::unitMetres(std::int32_t unit) const
{
    return GetDisplayUnitFactor(unit, m_sheet.model().unitContext().units);
}

void CSystemPageParamSBE::activate()
{
    setWizardButtons(true, true, false);
    SystemSheetModel& model = m_sheet.model();
    UnitContext& doc = model.unitContext();
    const std::span<std::uint8_t> first = FirstTransducerBlock(model.item);
    m_active = !first.empty();
    setEnabled(m_active);
    if (!m_active)
        return;
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    const auto supported = doc.drivers.GetSupportedDepthUnits(driverId);
    FillCombo(m_unit, supported ? doc.FillUnitComboFromCodes(*supported)
                                : ComboList{{GetUnitDisplayName(25, false, doc.units), 25},
                                            {GetUnitDisplayName(0, false, doc.units), 0},
                                            {GetUnitDisplayName(1, false, doc.units), 1}});
    m_unit->model()->sort(0);
    SbeValues stored = ReadSbe(first, 0.0f);
    if (!SelectComboData(m_unit, stored.unit) && m_unit->count() > 0) {
        m_unit->setCurrentIndex(0);
        const std::int32_t firstUnit = ComboData(m_unit);
        // The first listed unit replaces one the driver does not offer.
        ConvertSbeUnit(stored, unitMetres(stored.unit), unitMetres(firstUnit));
        stored.unit = firstUnit;
        const std::span<std::uint8_t> b = first;
        subblockfields::Rewrite<Zel::Codecs::TransducerRecord>(b, [&](Zel::Codecs::TransducerRecord& r) {
            r.usedVelocity = stored.usedVelocity;
            r.calibratedVelocity = stored.calibratedVelocity;
            r.manualDraft = stored.manualDraft;
            r.unit = firstUnit;
        });
    }
    m_unit->setEnabled(m_unit->count() > 1);
    m_values = ReadSbe(first, StartVelocity(unitMetres(stored.unit)));
    const HeaveChoice heave = HeaveChoiceFor(doc.drivers.GetHeaveCorrected(driverId));
    if (heave.forced >= 0)
        m_values.heaveCompensated = heave.forced == 1;
    m_heave->setVisible(heave.visible);
    updateControls();
}

void CSystemPageParamSBE::readControls()
{
    m_values.heaveCompensated = m_heave->isChecked();
    m_values.noReprocessing = m_noReprocessing->isChecked();
    m_values.squat = m_squat->isChecked();
    m_values.footprint = m_below->isChecked() ? 1 : 0;
    m_values.exception = m_exception->isChecked();
}

void CSystemPageParamSBE::updateControls()
{
    const UnitContext& doc = m_sheet.model().unitContext();
    const SbeValues& v = m_values;
    m_noReprocessing->setEnabled(v.draftCorrected && v.heaveCompensated);
    m_squat->setEnabled(v.noReprocessing);
    m_exception->setEnabled(v.footprint == 1 && !v.noReprocessing);
    m_pitchRoll->setEnabled(!v.noReprocessing);
    const std::int32_t unit = ComboData(m_unit);
    m_surveyUnit->setVisible(unit == 25);
    m_surveyUnit->setText(Q(doc.GetUnitAbbreviation(false)));
    m_heave->setChecked(v.heaveCompensated);
    m_noReprocessing->setChecked(v.noReprocessing);
    m_squat->setChecked(v.squat);
    m_pitchRoll->setChecked(v.footprint == 0);
    m_below->setChecked(v.footprint == 1);
    m_exception->setChecked(v.exception);
}

void CSystemPageParamSBE::optionClicked()
{
    readControls();
    ApplySbeOptions(m_values);
    updateControls();
}

void CSystemPageParamSBE::unitChanged()
{
    readControls();
    const std::int32_t unit = ComboData(m_unit);
    if (unit >= 0 && unit != m_values.unit && ConvertSbeUnit(m_values, unitMetres(m_values.unit), unitMetres(unit)))
        m_values.unit = unit;
    updateControls();
}

bool CSystemPageParamSBE::save(bool)
{
    SystemSheetModel& model = m_sheet.model();
    const std::span<const std::uint8_t> first = FirstTransducerBlock(model.item);
    if (!m_active || first.empty())
        return true;
    readControls();
    WriteSbe(model.item, m_values);
    const MagnetometerValues keys = ReadMagnetometer(first);
    sSysEntry& record = model.item.Record().sys;
    // The name loses a bracketed channel label when what is left fits the
    // first 30 bytes of the field.
    const std::string cut = NameWithoutChannelLabel(record.RawName());
    if (cut.size() < sSysEntry::kShortNameCapacity)
        record.SetShortRawName(cut);
    record.SetSystemKey(0, keys.objectId);
    record.SetSystemKey(1, keys.channel);
    record.SetSystemKey(2, 0);
    model.item.Record().type = typeObjectSystem;
    return true;
}

Leave CSystemPageParamSBE::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

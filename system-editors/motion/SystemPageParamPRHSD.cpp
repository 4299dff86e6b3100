#include "system-editors/motion/SystemPageParamPRHSD.h"

#include "controls/common/FieldLength.h"
#include "controls/common/FieldName.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "document/ComboSources.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageParamPRHSD::CSystemPageParamPRHSD(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamPRHSD), "Motion Sensor Parameters"), m_sheet(sheet)
{
    setObjectName("motionSensorSettingsPage");
    auto* layout = new QVBoxLayout(this);
    auto row = [this](QFormLayout* form, const char* label, const char* name, QLabel** unit, const char* unitText,
                      QLabel** labelOut = nullptr) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        auto* u = new QLabel(unitText, this);
        u->setObjectName(QString(name) + "Unit");
        auto* r = new QHBoxLayout;
        r->addWidget(e, 1);
        r->addWidget(u);
        auto* l = new QLabel(label, this);
        form->addRow(l, r);
        if (unit)
            *unit = u;
        if (labelOut)
            *labelOut = l;
        return e;
    };
    auto* time = new QGroupBox("Time Parameters Heave Data", this);
    auto* t = new QFormLayout(time);
    m_delay = row(t, "Heave delay:", "delay", nullptr, "s");
    m_filter = row(t, "Heave filter length:", "filterLength", &m_filterUnit, "s", &m_filterLabel);
    layout->addWidget(time);
    auto* motion = new QGroupBox("Standard Deviations Motion Data", this);
    auto* m = new QFormLayout(motion);
    m_rollPitch = row(m, "&SD roll and pitch:", "sdRollPitch", &m_rollPitchUnit, "");
    m_heaveFixed = row(m, "SD heave &fixed:", "sdHeaveFixed", &m_heaveFixedUnit, "");
    m_heaveVariable = row(m, "SD heave &variable:", "sdHeaveVariable", nullptr, "%");
    layout->addWidget(motion);
    auto* offsets = new QGroupBox("Standard Deviations Offsets (C-O's)", this);
    auto* o = new QFormLayout(offsets);
    m_rollOffset = row(o, "SD &roll offset:", "sdRollOffset", &m_rollOffsetUnit, "");
    m_pitchOffset = row(o, "SD &pitch offset:", "sdPitchOffset", &m_pitchOffsetUnit, "");
    m_heaveOffset = row(o, "SD &heave offset:", "sdHeaveOffset", &m_heaveOffsetUnit, "");
    layout->addWidget(offsets);
    auto* quality = new QGroupBox("Quality Indicators (Administrative) ", this);
    auto* q = new QFormLayout(quality);
    m_qualityRollPitch = new QComboBox(this);
    m_qualityRollPitch->setObjectName("qualityRollPitch");
    m_qualityHeave = new QComboBox(this);
    m_qualityHeave->setObjectName("qualityHeave");
    m_description = new QLineEdit(this);
    m_description->setObjectName("description");
    Zel::Controls::LimitFieldLength(m_description, 72);
    q->addRow("&Quality indicator roll and pitch:", m_qualityRollPitch);
    q->addRow("Quality &indicator heave:", m_qualityHeave);
    q->addRow("&Description of quality indicator:", m_description);
    layout->addWidget(quality);
    layout->addStretch(1);
    for (QComboBox* box : {m_qualityRollPitch, m_qualityHeave})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { updateControls(); });
}

void CSystemPageParamPRHSD::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    UnitContext& doc = model.unitContext();
    for (QComboBox* box : {m_qualityRollPitch, m_qualityHeave}) {
        box->clear();
        for (const ComboItem& item : ComboSources::FillQualityIndicatorCombo())
            box->addItem(Q(item.text));
    }
    const std::span<const std::uint8_t> block = MotionSensorBlock(model.item);
    if (block.empty())
        return;
    const MotionSensorValues sensor = ReadMotionSensor(block);
    m_nodeHasOffset = false;
    if (sensor.nodeId > 0)
        m_nodeHasOffset = HasNonZeroOffsets(doc.items.FindBlockBytesByKeys(recVariableNode, sensor.nodeId, -1, -1));
    m_values = ReadMotionSd(block);
    m_qualityRollPitch->setCurrentIndex(m_values.qualityRollPitch);
    m_qualityHeave->setCurrentIndex(m_values.qualityHeave);
    const QString angle =
        sensor.rotationUnit == 9 ? QString() : Q(GetUnitDisplayAbbreviation(sensor.rotationUnit, false, doc.units));
    const QString length =
        sensor.heaveUnit == 9 ? QString() : Q(GetUnitDisplayAbbreviation(sensor.heaveUnit, true, doc.units));
    for (QLabel* l : {m_rollPitchUnit, m_rollOffsetUnit, m_pitchOffsetUnit})
        l->setText(angle);
    for (QLabel* l : {m_heaveFixedUnit, m_heaveOffsetUnit})
        l->setText(length);
    if (model.itemIndex() == -1 && !m_sdTaken) {
        m_sdTaken = true;
        const std::int32_t driverId = model.driverId;
        if (const auto v = doc.drivers.GetSdRollPitch(driverId))
            m_values.rollPitch = static_cast<float>(*v);
        if (const auto v = doc.drivers.GetSdHeaveFixed(driverId))
            m_values.heaveFixed = static_cast<float>(*v);
        if (const auto v = doc.drivers.GetSdHeaveVariable(driverId))
            m_values.heaveVariable = *v;
    }
    ApplyMotionSdDefaults(m_values, sensor.rotationUnit, sensor.heaveUnit, doc.units);
    m_description->setText(Q(m_values.description));
    m_filter->setText(QString::number(m_values.filterLength));
    m_heaveVariable->setText(QString::number(m_values.heaveVariable));
    const int angles = doc.GetDecimalsForValueKind(3), distances = doc.GetDecimalsForValueKind(0);
    auto show = [](QLineEdit* e, float v, int d) { e->setText(Q(Zel::Controls::FormatFieldReal(v, d, true))); };
    show(m_delay, m_values.delay, distances);
    show(m_heaveFixed, m_values.heaveFixed, distances);
    show(m_heaveOffset, m_values.heaveOffset, distances);
    show(m_rollPitch, m_values.rollPitch, angles);
    show(m_pitchOffset, m_values.pitchOffset, angles);
    show(m_rollOffset, m_values.rollOffset, angles);
    updateControls();
}

void CSystemPageParamPRHSD::updateControls()
{
    auto describes = [](int q) { return q == 1 || q == 3; };
    m_description->setEnabled(describes(m_qualityRollPitch->currentIndex()) ||
                              describes(m_qualityHeave->currentIndex()));
    m_filter->setVisible(m_nodeHasOffset);
    m_filterLabel->setVisible(m_nodeHasOffset);
    m_filterUnit->setVisible(m_nodeHasOffset);
}

bool CSystemPageParamPRHSD::readControls(bool report)
{
    MotionSdValues v = m_values;
    auto fail = [&](QLineEdit* e, const std::string& message) {
        if (report) {
            Zel::ShowMessage(Zel::Controls::FieldMessage(e, message), "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            e->setFocus();
        }
        return false;
    };
    const auto filter = Zel::Controls::ParseFieldInteger(m_filter->text().toStdString());
    if (!filter || *filter < 5 || *filter > 60)
        return fail(m_filter, Zel::Controls::IntegerRangeMessage(5, 60));
    v.filterLength = *filter;
    const auto delay = Zel::Controls::ParseFieldSingle(m_delay->text().toStdString());
    if (!delay || *delay < -0.2 - 1e-9 || *delay > 2.0 + 1e-9)
        return fail(m_delay, Zel::Controls::RealRangeMessage(-0.2, 2.0));
    v.delay = static_cast<float>(*delay);
    struct Real {
        QLineEdit* edit;
        float* value;
    } reals[] = {{m_rollPitch, &v.rollPitch},
                 {m_heaveFixed, &v.heaveFixed},
                 {m_pitchOffset, &v.pitchOffset},
                 {m_rollOffset, &v.rollOffset},
                 {m_heaveOffset, &v.heaveOffset}};
    for (const Real& r : reals) {
        const auto x = Zel::Controls::ParseFieldSingle(r.edit->text().toStdString());
        if (!x)
            return fail(r.edit, Zel::Controls::RealFieldMessage());
        *r.value = static_cast<float>(*x);
    }
    const auto percent = Zel::Controls::ParseFieldInteger(m_heaveVariable->text().toStdString());
    if (!percent)
        return fail(m_heaveVariable, Zel::Controls::IntegerFieldMessage());
    v.heaveVariable = *percent;
    v.qualityRollPitch = m_qualityRollPitch->currentIndex();
    v.qualityHeave = m_qualityHeave->currentIndex();
    v.description = Zel::Controls::CutToFieldBytes(m_description->text().toStdString(), 72);
    m_values = v;
    return true;
}

bool CSystemPageParamPRHSD::save(bool validate)
{
    const std::span<std::uint8_t> block = MotionSensorBlock(m_sheet.model().item);
    if (!readControls(validate)) {
        if (validate)
            return false;
    } else if (validate) {
        if (const auto failure = CheckMotionSd(m_values)) {
            QWidget* w = findChild<QWidget*>(Q(failure->control));
            Zel::ShowMessage(w ? Zel::Controls::FieldMessage(w, failure->message) : failure->message, "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            if (w)
                w->setFocus();
            return false;
        }
    }
    if (!block.empty())
        WriteMotionSd(block, m_values);
    return true;
}

Leave CSystemPageParamPRHSD::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

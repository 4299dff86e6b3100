#include "system-editors/sounders/SystemPageParamMTX.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "database/codesets/Units.h"
#include "document/ComboSources.h"
#include "document/UnitContext.h"
#include "foundation/text/TextFormats.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageParamMTX::CSystemPageParamMTX(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamMTX), "Multi-Transducer Echosounder Parameters"), m_sheet(sheet)
{
    setObjectName("mtxPage");
    auto* layout = new QVBoxLayout(this);
    const ComboRow objectRow = MakeObjectGroup(this, layout);
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    auto* transducers = new QFormLayout;
    transducers->addRow("Transducers:", new QLabel("Nodes will be selected on the next pages", this));
    layout->addLayout(transducers);
    m_velocity = MakeVelocityGroup(this, layout);
    auto* beams = new QGroupBox("Beams Per Ping", this);
    auto* bl = new QFormLayout(beams);
    bl->addRow(new QLabel("Number of beams in one ping", this));
    bl->addRow("Fixed number:", new QLabel(" 1 ", this));
    layout->addWidget(beams);
    auto* draft = new QGroupBox("Echosounder Draft Correction", this);
    auto* dl = new QVBoxLayout(draft);
    m_draftNone = new QRadioButton("Not Used", this);
    m_draftNone->setObjectName("draftNotUsed");
    m_draftNodes = new QRadioButton("&Derived from node offsets", this);
    m_draftNodes->setObjectName("draftFromNodes");
    dl->addWidget(m_draftNone);
    dl->addWidget(m_draftNodes);
    layout->addWidget(draft);
    m_stab = MakeStabilisationGroup(this, layout, "Stabilization");
    layout->addStretch(1);

    auto objectChanged = [this] { m_sheet.model().objectSelection = ComboData(m_object); };
    connect(m_object, qOverload<int>(&QComboBox::activated), this, objectChanged);
    ConnectNewObject(m_newObject, m_object, m_sheet.model().launchers(), objectChanged);
    for (QRadioButton* b : {m_velocity.fromUnit, m_velocity.manual})
        connect(b, &QRadioButton::clicked, this, [this] { showVelocity(); });
}

std::span<std::uint8_t> CSystemPageParamMTX::block() const
{
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), kMtxBlock, 1);
    return entry && entry->length >= static_cast<std::int32_t>(kMtxSize) ? entry->Bytes() : std::span<std::uint8_t>();
}

void CSystemPageParamMTX::showVelocity()
{
    UnitContext& doc = m_sheet.model().unitContext();
    // The typed value is kept while the source changes.
    if (const std::optional<double> v = EditReal(m_velocity.velocity, false))
        m_values.velocity = *v;
    ShowVelocitySource(m_velocity, doc);
    m_velocity.velocity->setText(
        Q(FormatDoubleTrimZeros(m_values.velocity, doc.GetDecimalsForValueKind(ukMetersPerSecond))));
}

void CSystemPageParamMTX::activate()
{
    setWizardButtons(true, true, false);
    SystemSheetModel& model = m_sheet.model();
    UnitContext& doc = model.unitContext();
    FillCombo(m_object, model.comboSources().FillObjectCombo(false, -1));
    if (!block().empty()) {
        SelectComboData(m_object, ReadMtx(block()).objectId);
        model.objectSelection = ComboData(m_object);
    } else {
        model.item.DeleteBlocksExceptType(recDriverSetting);
        const std::vector<std::uint8_t> fresh =
            NewMtxBlock(model.item.Record().sys.SystemId(), doc.units.GetConvToMeters());
        model.item.AddBlock(kMtxBlock, fresh.data(), static_cast<std::int32_t>(fresh.size()));
        model.ClearItems();
        m_object->setCurrentIndex(-1);
    }
    m_values = ReadMtx(block());
    const bool chosen = m_object->currentIndex() >= 0;
    if (!chosen)
        SelectComboData(m_object, model.objectSelection);
    m_object->setEnabled(!chosen);
    m_newObject->setEnabled(!chosen);
    m_stab.roll->setChecked(m_values.rollStab);
    m_stab.pitch->setChecked(m_values.pitchStab);
    m_stab.heave->setChecked(m_values.heave);
    SetVelocitySource(m_velocity, m_values.svSource);
    m_draftNone->setAutoExclusive(false);
    m_draftNone->setChecked(m_values.draft == 0);
    m_draftNone->setAutoExclusive(true);
    m_draftNodes->setChecked(m_values.draft == 1);
    m_velocity.velocity->clear();
    showVelocity();
}

bool CSystemPageParamMTX::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    // A bad velocity keeps the value held before.
    if (const std::optional<double> v = EditReal(m_velocity.velocity, m_velocity.velocity->isEnabled()))
        m_values.velocity = *v;
    m_values.svSource = VelocitySource(m_velocity);
    m_values.rollStab = m_stab.roll->isChecked();
    m_values.pitchStab = m_stab.pitch->isChecked();
    m_values.heave = m_stab.heave->isChecked();
    m_values.draft = m_draftNodes->isChecked() ? 1 : (m_draftNone->isChecked() ? 0 : m_values.draft);
    if (validate && m_object->currentIndex() < 0) {
        Warn("Please select a valid object");
        m_object->setFocus();
        return false;
    }
    m_values.objectId = ComboData(m_object);
    const std::span<std::uint8_t> b = block();
    if (b.empty())
        return !validate;
    WriteMtx(b, m_values);
    ClearSystemKeys(model.item);
    return true;
}

Leave CSystemPageParamMTX::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

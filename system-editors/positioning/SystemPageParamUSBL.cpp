#include "system-editors/positioning/SystemPageParamUSBL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/Units.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/ItemEditors.h"
#include "document/ComboSources.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "platform/Prompt.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageParamUSBL::CSystemPageParamUSBL(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamUSBL), "USBL System Parameters"), m_sheet(sheet)
{
    setObjectName("usblPage");
    auto* layout = new QVBoxLayout(this);
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        return c;
    };
    auto* location = new QGroupBox("Location", this);
    auto* loc = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(this, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    loc->addRow("&Object:", objectRow.layout);
    const ComboRow transducerRow = MakeComboRow(this, "transducer", "newTransducer", "editTransducer");
    m_transducer = transducerRow.combo;
    m_newTransducer = transducerRow.add;
    m_editTransducer = transducerRow.edit;
    loc->addRow("&Transducer:", transducerRow.layout);
    const ComboRow referenceRow = MakeComboRow(this, "referenceNode", "newReferenceNode", "editReferenceNode");
    m_reference = referenceRow.combo;
    m_newReference = referenceRow.add;
    m_editReference = referenceRow.edit;
    auto* referenceLabel = new QLabel("Reference &Node:", this);
    loc->addRow(referenceLabel, referenceRow.layout);
    auto* note = new QLabel("Note: Reference Node is the point for which the USBL measurements are valid", this);
    note->setWordWrap(true);
    loc->addRow(note);
    m_referenceControls = {m_reference, m_newReference, m_editReference, referenceLabel, note};
    layout->addWidget(location);

    auto* data = new QGroupBox("USBL X Y Z Data", this);
    auto* d = new QFormLayout(data);
    m_unit = combo("unit");
    d->addRow("&Unit:", m_unit);
    layout->addWidget(data);
    auto* sign = new QGroupBox("Sign Convention for &Z Data", this);
    auto* s = new QVBoxLayout(sign);
    m_zSign = combo("zSign");
    s->addWidget(m_zSign);
    layout->addWidget(sign);

    auto* applied = new QGroupBox("Corrections Already Applied to Data", this);
    auto* a = new QFormLayout(applied);
    m_roll = combo("rollApplied");
    m_pitch = combo("pitchApplied");
    m_heading = combo("headingApplied");
    a->addRow("Roll:", m_roll);
    a->addRow("Pitch:", m_pitch);
    a->addRow("Heading:", m_heading);
    layout->addWidget(applied);
    auto* alignment = new QGroupBox("Transducer Alignment Corrections", this);
    auto* al = new QFormLayout(alignment);
    auto offset = [&](const char* label, const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        auto* row = new QHBoxLayout;
        row->addWidget(e, 1);
        row->addWidget(new QLabel(QString::fromUtf8("\xc2\xb0"), this));
        al->addRow(label, row);
        return e;
    };
    m_rollOffset = offset("&Roll offset:", "rollOffset");
    m_pitchOffset = offset("&Pitch offset:", "pitchOffset");
    m_headingOffset = offset("&Heading offset:", "headingOffset");
    m_apply = new QCheckBox(" Apply Corrections", this);
    m_apply->setObjectName("applyCorrections");
    al->addRow(m_apply);
    layout->addWidget(alignment);
    layout->addStretch(1);
    m_correctionControls = {applied, alignment};

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, m_sheet.model().launchers(), [this] { onObjectChanged(); });
    connect(m_reference, qOverload<int>(&QComboBox::activated), this, [this] { onNodeChanged(true); });
    connect(m_transducer, qOverload<int>(&QComboBox::activated), this, [this] { onNodeChanged(false); });
    ConnectNodeButtons(m_newReference, m_editReference, m_reference, m_object, m_sheet.model().launchers(),
                       [this] { onNodeChanged(true); });
    ConnectNodeButtons(m_newTransducer, m_editTransducer, m_transducer, m_object, m_sheet.model().launchers(),
                       [this] { onNodeChanged(false); });
    connect(m_unit, qOverload<int>(&QComboBox::activated), this, [this] { onUnitChanged(); });
    connect(m_apply, &QCheckBox::toggled, this, [this](bool on) {
        for (QLineEdit* e : {m_rollOffset, m_pitchOffset, m_headingOffset})
            e->setEnabled(on);
    });
}

void CSystemPageParamUSBL::onObjectChanged()
{
    ComboSources& doc = m_sheet.model().comboSources();
    const ComboList nodes = doc.FillNodeCombo(ComboData(m_object), false);
    FillCombo(m_reference, nodes);
    FillCombo(m_transducer, nodes);
    const std::int32_t reference = m_values.referenceNode > 0 ? m_values.referenceNode : m_values.transducerNode;
    const std::int32_t transducer = m_values.transducerNode > 0 ? m_values.transducerNode : m_values.referenceNode;
    auto nodeId = [&doc](std::int32_t id) {
        using Zel::Codecs::VariableNode;
        const auto node =
            id > 0 ? ReadBlock<VariableNode>(subblockfields::FindByKeys(doc.items, VariableNode::kId, id, -1, -1))
                   : std::nullopt;
        return node ? node->nodeId : -1;
    };
    SelectComboData(m_reference, nodeId(reference));
    SelectComboData(m_transducer, nodeId(transducer));
    m_sheet.model().objectSelection = ComboData(m_object);
}

void CSystemPageParamUSBL::onNodeChanged(bool referenceLeading)
{
    QComboBox* leading = referenceLeading ? m_reference : m_transducer;
    QComboBox* other = referenceLeading ? m_transducer : m_reference;
    const std::int32_t lead = ComboData(leading), follow = ComboData(other);
    const ComboList nodes = m_sheet.model().comboSources().FillNodeCombo(ComboData(m_object), false);
    FillCombo(m_reference, nodes);
    FillCombo(m_transducer, nodes);
    if (lead > 0) {
        SelectComboData(leading, lead);
        SelectComboData(other, follow > 0 ? follow : lead);
    } else if (follow > 0) {
        SelectComboData(other, follow);
    }
    m_editReference->setEnabled(m_reference->currentIndex() >= 0);
    m_editTransducer->setEnabled(m_transducer->currentIndex() >= 0);
}

void CSystemPageParamUSBL::onUnitChanged()
{
    const std::int32_t unit = ComboData(m_unit);
    if (unit < 0 || unit == m_values.unit)
        return;
    if (ChangeUsblUnit(m_sheet.model().item, m_values.unit, unit, m_sheet.model().templateModel().units))
        m_values.unit = unit;
    else
        SelectComboData(m_unit, m_values.unit);
}

void CSystemPageParamUSBL::activate()
{
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    m_usblKind = doc.drivers.GetUsblType(model.item.Record().sys.DriverId());
    setWizardButtons(true, true, false);
    const bool existed = model.item.GetBlock(kUsblSystemBlock, 1) && model.item.GetBlock(kUsblTransducerBlock, 1);
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    SelectComboData(m_object, -1);
    FillCombo(m_unit, model.unitContext().FillUnitCombo(43));
    FillCombo(m_zSign, {{"Positive downward (depth)", 1}, {"Positive upward (height)", 0}});
    FillCombo(m_heading, {{"None", 0}, {"Raw gyro", 1}, {"Corrected gyro", 2}});
    FillCombo(m_pitch, {{"None", 0}, {"Raw VRU", 1}, {"Corrected VRU", 2}});
    FillCombo(m_roll, {{"None", 0}, {"Raw VRU", 1}, {"Corrected VRU", 2}});
    if (EnsureUsblBlocks(model.item))
        model.ClearItems();
    if (existed) {
        m_values = ReadUsbl(model.item);
        SelectComboData(m_object, m_values.objectId);
        if (m_object->currentIndex() >= 0)
            onObjectChanged();
    } else {
        m_values = UsblValues{};
        m_values.unit = ComboData(m_unit) >= 0 ? m_unit->itemData(0).toInt() : 0;
        // The new blocks hold the unit the page starts with.
        using Zel::Codecs::UsblTransducerRecord;
        if (const auto image = BlockImage(GetItemRecordBlockEntry(model.item.Record(), UsblTransducerRecord::kId, 1),
                                          UsblTransducerRecord::kSize);
            !image.empty()) {
            subblockfields::Rewrite<UsblTransducerRecord>(image,
                                                          [&](UsblTransducerRecord& td) { td.unit = m_values.unit; });
        }
    }
    SelectComboData(m_unit, m_values.unit, true);
    m_values.unit = ComboData(m_unit);
    SelectComboData(m_zSign, m_values.zSign);
    SelectComboData(m_pitch, m_values.pitch);
    SelectComboData(m_roll, m_values.roll);
    SelectComboData(m_heading, m_values.heading, true);
    if (m_object->currentIndex() < 0) {
        SelectComboData(m_object, model.objectSelection);
        onObjectChanged();
        m_object->setEnabled(true);
        m_newObject->setEnabled(true);
    } else {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    }
    onNodeChanged(true);
    onNodeChanged(false);
    {
        const QSignalBlocker block(m_apply);
        m_apply->setChecked(m_values.applyCorrections);
    }
    for (QLineEdit* e : {m_rollOffset, m_pitchOffset, m_headingOffset})
        e->setEnabled(m_values.applyCorrections);
    for (QWidget* w : m_referenceControls)
        w->setVisible(m_usblKind == 0);
    for (QWidget* w : m_correctionControls)
        w->setVisible(m_usblKind == 0);
    showOffsets();
}

void CSystemPageParamUSBL::showOffsets()
{
    const int d = m_sheet.model().unitContext().GetDecimalsForValueKind(3);
    m_headingOffset->setText(Q(Zel::Controls::FormatFieldReal(m_values.headingOffset, d, true)));
    m_pitchOffset->setText(Q(Zel::Controls::FormatFieldReal(m_values.pitchOffset, d, true)));
    m_rollOffset->setText(Q(Zel::Controls::FormatFieldReal(m_values.rollOffset, d, true)));
}

bool CSystemPageParamUSBL::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    UsblValues v = m_values;
    struct Real {
        QLineEdit* edit;
        float* value;
    } reals[] = {{m_headingOffset, &v.headingOffset}, {m_pitchOffset, &v.pitchOffset}, {m_rollOffset, &v.rollOffset}};
    for (const Real& r : reals) {
        const auto x = Zel::Controls::ParseFieldSingle(r.edit->text().toStdString());
        if (x) {
            *r.value = static_cast<float>(*x);
        } else if (validate && m_usblKind == 0) {
            Zel::ShowMessage(Zel::Controls::FieldMessage(r.edit, Zel::Controls::RealFieldMessage()), "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONWARNING);
            r.edit->setFocus();
            return false;
        }
    }
    v.objectId = ComboData(m_object);
    v.referenceNode = ComboData(m_reference);
    v.transducerNode = ComboData(m_transducer);
    v.heading = ComboData(m_heading);
    v.pitch = ComboData(m_pitch);
    v.roll = ComboData(m_roll);
    v.zSign = ComboData(m_zSign);
    v.applyCorrections = m_apply->isChecked();
    ApplyUsblDriverKind(v, m_usblKind);
    if (validate) {
        struct Check {
            bool failed;
            QComboBox* box;
            const char* message;
        } checks[] = {{v.objectId < 0, m_object, "Please select a valid object"},
                      {v.transducerNode < 0, m_transducer, "Please select a valid transducer."},
                      {v.referenceNode < 0, m_reference, "Please select a valid node"}};
        for (const Check& c : checks)
            if (c.failed) {
                c.box->setFocus();
                Zel::ShowMessage(c.message, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
                return false;
            }
    }
    if (v.number == 0)
        v.number = FreeUsblNumber(doc.items, v.objectId);
    auto existing = [&doc](std::int32_t id) {
        return id > 0 && doc.items.FindBlockByKeys(recVariableNode, id, -1, -1);
    };
    if (!existing(v.referenceNode))
        v.referenceNode = -1;
    if (!existing(v.transducerNode))
        v.transducerNode = -1;
    WriteUsbl(model.item, v, m_usblKind);
    m_values = ReadUsbl(model.item);
    sSysEntry& record = model.item.Record().sys;
    record.SetSystemKey(0, v.objectId);
    record.SetSystemKey(1, v.number);
    record.SetSystemKey(2, 0);
    model.item.Record().type = typeObjectSystem;
    return true;
}

Leave CSystemPageParamUSBL::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

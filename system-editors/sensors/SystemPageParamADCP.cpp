#include "system-editors/sensors/SystemPageParamADCP.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "document/ComboSources.h"
#include "document/UnitContext.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

namespace {

// An ADCP profiles at least one depth cell; no instrument reports more than this many.
constexpr std::int32_t kMaxAdcpCells = 9999;

}  // namespace

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageParamADCP::CSystemPageParamADCP(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamADCP), "ADCP System Parameters"), m_sheet(sheet)
{
    setObjectName("adcpPage");
    auto* layout = new QVBoxLayout(this);
    auto* location = new QGroupBox("Location", this);
    auto* loc = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(this, "object", "newObject");
    m_object = objectRow.combo;
    m_newObject = objectRow.add;
    loc->addRow("&Object:", objectRow.layout);
    const ComboRow nodeRow = MakeComboRow(this, "node", "newNode", "editNode");
    m_node = nodeRow.combo;
    m_newNode = nodeRow.add;
    m_editNode = nodeRow.edit;
    loc->addRow("Node:", nodeRow.layout);
    layout->addWidget(location);
    auto* alignment = new QGroupBox("Transducer Alignment Corrections", this);
    auto* al = new QFormLayout(alignment);
    auto angle = [&](const char* label, const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        auto* row = new QHBoxLayout;
        row->addWidget(e, 1);
        row->addWidget(new QLabel(QString::fromUtf8("\xc2\xb0"), this));
        al->addRow(label, row);
        return e;
    };
    m_roll = angle("&Roll offset:", "rollOffset");
    m_pitch = angle("&Pitch offset:", "pitchOffset");
    m_heading = angle("&Heading offset:", "headingOffset");
    layout->addWidget(alignment);
    auto* decoding = new QGroupBox("Decoding", this);
    auto* dec = new QFormLayout(decoding);
    m_cells = new QLineEdit(this);
    m_cells->setObjectName("maxCells");
    // Every key is kept: the count is read whole on leaving the page, or refused by name.
    dec->addRow("Max. cell count:", m_cells);
    layout->addWidget(decoding);
    layout->addStretch(1);

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    connect(m_node, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { m_editNode->setEnabled(m_node->currentIndex() >= 0); });
    ConnectNewObject(m_newObject, m_object, m_sheet.model().launchers(), [this] { onObjectChanged(); });
    ConnectNodeButtons(m_newNode, m_editNode, m_node, m_object, m_sheet.model().launchers());
}

void CSystemPageParamADCP::onObjectChanged()
{
    ComboSources& doc = m_sheet.model().comboSources();
    const std::int32_t objectId = ComboData(m_object);
    FillCombo(m_node, doc.FillNodeCombo(objectId, false));
    SelectComboData(m_node, m_values.nodeId);
    m_editNode->setEnabled(m_node->currentIndex() >= 0);
    m_sheet.model().objectSelection = objectId;
}

void CSystemPageParamADCP::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    if (AdcpBlock(model.item).empty()) {
        // The definition page makes the block; one lost (or cut short) on the way starts zeroed.
        model.item.DeleteBlocksOfType(kAdcpBlock);
        const std::vector<std::uint8_t> zeros(kAdcpSize);
        model.item.AddBlock(kAdcpBlock, zeros.data(), static_cast<std::int32_t>(zeros.size()));
        AdcpValues none;
        WriteAdcp(AdcpBlock(model.item), none, model.item.Record().sys.SystemId());
    }
    m_values = ReadAdcp(AdcpBlock(model.item));
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    SelectComboData(m_object, m_values.objectId);
    if (m_object->currentIndex() < 0) {
        SelectComboData(m_object, model.objectSelection);
        m_object->setEnabled(true);
        m_newObject->setEnabled(true);
    } else {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    }
    onObjectChanged();
    const int d = model.unitContext().GetDecimalsForValueKind(3);
    m_roll->setText(Q(Zel::Controls::FormatFieldReal(m_values.roll, d, true)));
    m_pitch->setText(Q(Zel::Controls::FormatFieldReal(m_values.pitch, d, true)));
    m_heading->setText(Q(Zel::Controls::FormatFieldReal(m_values.heading, d, true)));
    m_cells->setText(QString::number(m_values.maxCells));
}

bool CSystemPageParamADCP::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    AdcpValues v = m_values;
    // Every number is read, and kept within its meaning, before any is taken.
    struct Real {
        QLineEdit* edit;
        float* value;
        RealLimits limits;
    } reals[] = {{m_roll, &v.roll, Limits::kRoll},
                 {m_pitch, &v.pitch, Limits::kPitch},
                 {m_heading, &v.heading, Limits::kHeading}};
    for (const Real& r : reals) {
        const auto x = EditRealIn(r.edit, r.limits, true);
        if (!x)
            return false;
        *r.value = static_cast<float>(*x);
    }
    const auto cells = EditIntegerIn(m_cells, 1, kMaxAdcpCells, true);
    if (!cells)
        return false;
    v.maxCells = *cells;
    v.objectId = ComboData(m_object);
    v.nodeId = ComboData(m_node);
    if (validate && v.objectId < 0) {
        m_object->setFocus();
        Zel::ShowMessage("Please select a valid object", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    if (validate && v.nodeId < 0) {
        m_node->setFocus();
        Zel::ShowMessage("Please select a valid node", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    const std::span<std::uint8_t> block = AdcpBlock(model.item);
    if (block.empty())
        return !validate;
    m_values = v;
    WriteAdcp(block, v, model.item.Record().sys.SystemId());
    model.item.Record().type = typeObjectSystem;
    return true;
}

Leave CSystemPageParamADCP::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

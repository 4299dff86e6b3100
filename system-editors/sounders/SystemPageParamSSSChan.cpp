#include "system-editors/sounders/SystemPageParamSSSChan.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "document/ComboSources.h"
#include "document/ItemQueries.h"
#include "document/EditorLaunchers.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/sounders/TransducerGroup.h"
#include "systems/drivers/SideScanDevice.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

constexpr int kSlotMaximum = 999;

// The list's texts of a channel: frequency, side and node.
QStringList ChannelTexts(const SssChannel& c, const ItemQueries& doc)
{
    char frequency[64];
    std::snprintf(frequency, sizeof frequency, "%.0lf", static_cast<double>(c.frequency));
    return {frequency, Q(SideScanSideName(c.orientation)), Q(doc.GetNodeName(c.node))};
}

SssChannel NewChannel(const QComboBox* transducer, std::int32_t systemId)
{
    SssChannel c;
    c.node = transducer->count() > 0 ? transducer->itemData(0).toInt() : -1;
    c.systemId = systemId;
    return c;
}

}  // namespace

CSystemPageParamSSSChan::CSystemPageParamSSSChan(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamSSSChan), "Sidescan Sonar Channel Setup"), m_sheet(sheet)
{
    setObjectName("sssChanPage");
    auto* layout = new QVBoxLayout(this);
    auto* channels = new QGroupBox("Sidescan Channels", this);
    auto* cl = new QHBoxLayout(channels);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("channels");
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({"Tx Frequency", "Orientation", "Node"});
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    cl->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    m_add = new QPushButton("&Add", this);
    m_add->setObjectName("add");
    m_remove = new QPushButton("&Remove", this);
    m_remove->setObjectName("remove");
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    cl->addLayout(buttons);
    layout->addWidget(channels, 1);

    auto* properties = new QGroupBox("Channel Properties", this);
    auto* form = new QFormLayout(properties);
    const ComboRow transducer = MakeComboRow(this, "transducer", "newNode", "editNode");
    m_transducer = transducer.combo;
    m_newNode = transducer.add;
    m_editNode = transducer.edit;
    form->addRow("&Transducer:", transducer.layout);
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName("orientation");
    m_orientationLabel = new QLabel("&Orientation:", this);
    form->addRow(m_orientationLabel, m_orientation);
    auto* slotRow = new QHBoxLayout;
    m_slotEdit = new QLineEdit(this);
    m_slotEdit->setObjectName("slotEdit");
    m_slotList = new QComboBox(this);
    m_slotList->setObjectName("slotList");
    slotRow->addWidget(m_slotEdit, 1);
    slotRow->addWidget(m_slotList, 1);
    m_slotLabel = new QLabel("&Slot ID:", this);
    form->addRow(m_slotLabel, slotRow);
    auto edit = [&](const char* label, const char* name, QLabel** labelOut = nullptr) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        auto* l = new QLabel(label, this);
        form->addRow(l, e);
        if (labelOut)
            *labelOut = l;
        connect(e, &QLineEdit::editingFinished, this, [this] { apply(); });
        return e;
    };
    m_roll = edit("&Roll offset:", "roll");
    m_pitch = edit("&Pitch offset:", "pitch");
    m_heading = edit("&Heading offset:", "heading");
    m_beams = edit("&Number of beams:", "beams", &m_beamsLabel);
    m_frequency = edit("&Frequency (kHz) *:", "frequency");
    m_horizontal = edit("Horizontal &beam width *:", "horizontalBeam");
    m_vertical = edit("Vertical beam &width *:", "verticalBeam");
    m_tilt = edit("&Vertical tilt angle *:", "tilt");
    form->addRow(new QLabel("* (Administrative)", this));
    layout->addWidget(properties);

    connect(m_add, &QPushButton::clicked, this, [this] {
        if (!apply())
            return;
        m_channels.push_back(NewChannel(m_transducer, m_sheet.model().item.Record().sys.SystemId()));
        if (m_orientation->count() > 0)
            m_channels.back().orientation = m_orientation->itemData(0).toInt();
        rebuildList(static_cast<int>(m_channels.size()) - 1);
        m_list->setFocus();
        showSelection();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const int index = selectedIndex();
        if (index < 0)
            return;
        m_channels.erase(m_channels.begin() + index);
        m_current = -1;
        rebuildList(-1);
        showSelection();
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling)
            return;
        if (!apply()) {
            // The old row keeps the selection until its values are valid.
            rebuildList(m_current);
            return;
        }
        m_current = selectedIndex();
        showSelection();
    });
    for (QComboBox* box : {m_transducer, m_orientation})
        connect(box, qOverload<int>(&QComboBox::activated), this, [this] { apply(); });
    connect(m_slotList, qOverload<int>(&QComboBox::activated), this, [this] { apply(); });
    EditorLaunchers& doc = m_sheet.model().launchers();
    connect(m_newNode, &QPushButton::clicked, this, [this, &doc] {
        ComboTarget target(m_transducer);
        if (doc.NewNodeForCombo(m_objectId, &target, false) >= 0)
            apply();
    });
    connect(m_editNode, &QPushButton::clicked, this, [this, &doc] {
        ComboTarget target(m_transducer);
        doc.EditNodeForCombo(ComboData(m_transducer), &target, false);
        rebuildList(m_current);
    });
}

int CSystemPageParamSSSChan::selectedIndex() const { return SelectedListIndex(m_list); }

void CSystemPageParamSSSChan::rebuildList(int select)
{
    ItemQueries& doc = m_sheet.model().queries();
    m_filling = true;
    std::vector<QStringList> rows;
    for (const SssChannel& c : m_channels)
        rows.push_back(ChannelTexts(c, doc));
    m_current = FillIndexedList(m_list, rows, select);
    m_filling = false;
}

void CSystemPageParamSSSChan::updateStates()
{
    const bool one = selectedIndex() >= 0;
    setWizardButtons(true, false, !m_channels.empty());
    m_slotListUsed = m_slotValues.size() >= 2 && !m_channels.empty();
    if (m_slotListUsed && m_slotList->count() != static_cast<int>(m_slotValues.size())) {
        ComboList values;
        for (const std::string& text : m_slotValues)
            values.push_back({text, SssSlotValue(text)});
        FillCombo(m_slotList, values);
    }
    const bool useSlots = SssUsesSlots(m_type);
    m_slotEdit->setVisible(useSlots && !m_slotListUsed);
    m_slotList->setVisible(useSlots && m_slotListUsed);
    m_slotLabel->setVisible(useSlots);
    m_beams->setVisible(useSlots);
    m_beamsLabel->setVisible(useSlots);
    m_orientation->setVisible(true);
    m_orientationLabel->setVisible(true);
    m_add->setEnabled(CanAddSssChannel(m_type, m_channels.size()));
    for (QWidget* w :
         {static_cast<QWidget*>(m_slotEdit), static_cast<QWidget*>(m_slotList), static_cast<QWidget*>(m_remove),
          static_cast<QWidget*>(m_transducer), static_cast<QWidget*>(m_orientation), static_cast<QWidget*>(m_tilt),
          static_cast<QWidget*>(m_vertical), static_cast<QWidget*>(m_horizontal), static_cast<QWidget*>(m_frequency),
          static_cast<QWidget*>(m_roll), static_cast<QWidget*>(m_pitch), static_cast<QWidget*>(m_heading),
          static_cast<QWidget*>(m_newNode), static_cast<QWidget*>(m_editNode)})
        w->setEnabled(one);
    // The beam count comes from the channel defaults or the catalogue.
    m_beams->setEnabled(false);
}

void CSystemPageParamSSSChan::showSelection()
{
    updateStates();
    const int index = selectedIndex();
    if (index < 0)
        return;
    const SssChannel& c = m_channels[static_cast<std::size_t>(index)];
    if (m_slotListUsed)
        SelectComboData(m_slotList, c.slot, true);
    m_slotEdit->setText(QString::number(c.slot));
    const int decimals = m_sheet.model().unitContext().GetDecimalsForValueKind(3);
    auto show = [decimals](QLineEdit* e, float v) { e->setText(Q(Zel::Controls::FormatFieldReal(v, decimals, true))); };
    show(m_frequency, c.frequency);
    show(m_heading, c.heading);
    show(m_horizontal, c.horizontalBeam);
    show(m_pitch, c.pitch);
    show(m_roll, c.roll);
    show(m_vertical, c.verticalBeam);
    show(m_tilt, c.tilt);
    m_beams->setText(QString::number(c.beams));
    SelectComboData(m_transducer, c.node);
    SelectComboData(m_orientation, c.orientation);
}

bool CSystemPageParamSSSChan::apply()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_channels.size()))
        return true;
    SssChannel c = m_channels[static_cast<std::size_t>(m_current)];
    if (SssUsesSlots(m_type)) {
        if (m_slotListUsed) {
            if (m_slotList->currentIndex() >= 0)
                c.slot = ComboData(m_slotList);
        } else {
            const std::optional<std::int32_t> slot = EditInteger(m_slotEdit, true);
            if (!slot)
                return false;
            if (*slot < 0 || *slot > kSlotMaximum) {
                Warn(Zel::Controls::FieldMessage(m_slotEdit, Zel::Controls::IntegerRangeMessage(0, kSlotMaximum)));
                m_slotEdit->setFocus();
                return false;
            }
            c.slot = *slot;
        }
    }
    struct Real {
        QLineEdit* edit;
        double low, high;
        float* value;
    } reals[] = {{m_frequency, 0, 2000, &c.frequency},
                 {m_heading, -360, 360, &c.heading},
                 {m_horizontal, 0, 10, &c.horizontalBeam},
                 {m_pitch, -90, 90, &c.pitch},
                 {m_roll, -90, 90, &c.roll},
                 {m_vertical, 0, 90, &c.verticalBeam},
                 {m_tilt, 0, 90, &c.tilt}};
    for (const Real& r : reals) {
        const std::optional<double> x = EditReal(r.edit, true);
        if (!x)
            return false;
        if (*x < r.low || *x > r.high) {
            Warn(Zel::Controls::FieldMessage(r.edit, Zel::Controls::RealRangeMessage(r.low, r.high)));
            r.edit->setFocus();
            return false;
        }
        *r.value = static_cast<float>(*x);
    }
    if (m_transducer->currentIndex() < 0) {
        Warn("Please select a valid node");
        return false;
    }
    if (m_orientation->currentIndex() < 0) {
        Warn("Please select a valid orientation");
        return false;
    }
    c.node = ComboData(m_transducer);
    c.orientation = ComboData(m_orientation);
    m_channels[static_cast<std::size_t>(m_current)] = c;
    if (QTreeWidgetItem* row = m_list->currentItem()) {
        const QStringList texts = ChannelTexts(c, m_sheet.model().queries());
        for (int column = 0; column < 3; ++column)
            if (row->text(column) != texts[column])
                row->setText(column, texts[column]);
    }
    return true;
}

void CSystemPageParamSSSChan::activate()
{
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    doc.drivers.GetPossibleSlotValues(driverId, m_slotValues, 10);
    m_slotList->clear();
    if (const sP2Block* entry = GetItemRecordBlockEntry(model.item.Record(), kSssBlock, 1);
        entry && entry->length >= static_cast<std::int32_t>(kSssSize)) {
        const SssGeneral general = ReadSssGeneral(entry->Bytes());
        m_objectId = general.objectId;
        m_type = general.sidescanType;
    }
    m_channels = LoadSssChannels(model.items, m_type, &m_stored);
    FillCombo(m_transducer, doc.FillNodeCombo(m_objectId, false));
    ComboList sides;
    FillSideScanSideCombo(&sides);
    FillCombo(m_orientation, sides);
    if (m_channels.empty()) {
        for (const DriversIO::ChannelConfiguration& k :
             doc.drivers.GetChannelConfiguration(driverId).value_or(std::vector<DriversIO::ChannelConfiguration>{})) {
            SssChannel c = NewChannel(m_transducer, model.item.Record().sys.SystemId());
            c.orientation = k.orientation;
            c.slot = k.slotId;
            c.beams = k.beams;
            c.frequency = static_cast<float>(k.frequency);
            c.horizontalBeam = static_cast<float>(k.horizontalBeamWidth);
            c.verticalBeam = static_cast<float>(k.verticalBeamWidth);
            c.tilt = static_cast<float>(k.verticalTiltAngle);
            m_channels.push_back(c);
        }
    }
    m_current = -1;
    rebuildList(m_channels.empty() ? -1 : static_cast<int>(m_channels.size()) - 1);
    if (!m_channels.empty())
        m_list->setFocus();
    showSelection();
}

bool CSystemPageParamSSSChan::store()
{
    if (!apply())
        return false;
    const std::optional<std::size_t> limit = SssChannelLimit(m_type);
    if (limit && m_stored > *limit) {
        const std::string question = "This sonar type takes at most " + std::to_string(*limit) + " channels; " +
                                     std::to_string(m_stored - *limit) +
                                     " stored channel(s) beyond them will be deleted.\nDo you wish to proceed?";
        if (Zel::ShowMessage(question, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONWARNING) != Zel::IDYES)
            return false;
        m_stored = *limit;
    }
    SystemSheetModel& model = m_sheet.model();
    StoreSssChannels(model.item, model.items, m_channels);
    return true;
}

bool CSystemPageParamSSSChan::save(bool validate)
{
    if (!store())
        return false;
    if (validate)
        ClearSystemKeys(m_sheet.model().item);
    return true;
}

Leave CSystemPageParamSSSChan::back() { return store() ? Leave::go() : Leave::stay(); }

}  // namespace Zel::SystemEditors

#include "system-editors/sounders/SystemPageParamSBP.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <span>

#include "database/codecs/SubBottomRecords.h"
#include "document/BlockRecords.h"
#include "document/ComboSources.h"
#include "document/EditorLaunchers.h"
#include "document/ItemQueries.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/core/SbeTransducerRules.h"
#include "system-editors/core/SbpRules.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/sounders/TransducerGroup.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

constexpr std::int32_t kSbpDriverSetting = 256;
constexpr char kSbpCaption[] = "Tamsora";

}  // namespace

CSystemPageParamSBP::CSystemPageParamSBP(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamSBP), "Sub Bottom Profiler System Parameters"), m_sheet(sheet)
{
    setObjectName("sbpPage");
    auto* layout = new QVBoxLayout(this);
    const TransducerGroup group = MakeTransducerGroup(this, layout);
    m_object = group.object;
    m_newObject = group.newObject;
    m_list = group.list;
    m_add = group.add;
    m_remove = group.remove;
    m_editNode = group.editNode;
    m_slotBox = new QGroupBox("Transducer Slot Identifier", this);
    auto* sl = new QFormLayout(m_slotBox);
    m_slot = new QComboBox(this);
    m_slot->setObjectName("slot");
    sl->addRow("&Slot ID:", m_slot);
    layout->addWidget(m_slotBox);
    layout->addStretch(1);

    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, m_sheet.model().launchers(), [this] { onObjectChanged(); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        SystemSheetModel& model = m_sheet.model();
        if (ComboData(m_object) < 0)
            return;
        storeSlot();
        std::vector<std::int32_t> chosen;
        if (!SystemPageDialogs().SelectNodes(this, model.context(), 1, {}, chosen) || profiler().empty())
            return;
        std::vector<std::string> values;
        model.templateModel().drivers.GetPossibleSlotValues(model.item.Record().sys.DriverId(), values, 10);
        for (std::int32_t node : chosen)
            if (model.queries().GetNodeBlock(node))
                AddSbpChannel(model.items, profiler(), node, values);
        fillList(SbpChannelCount(model.items) - 1);
        updateStates();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const int index = selectedIndex();
        if (index < 0 || profiler().empty())
            return;
        RemoveSbpChannel(m_sheet.model().items, profiler(), index);
        m_current = -1;
        fillList(-1);
        updateStates();
    });
    connect(m_editNode, &QPushButton::clicked, this, [this] {
        const int index = selectedIndex();
        if (index < 0)
            return;
        NoComboTarget target;
        m_sheet.model().launchers().EditNodeForCombo(
            SbpChannelNode(*m_sheet.model().items[static_cast<std::size_t>(index)]), &target, false);
        fillList(index);
    });
    connect(m_slot, qOverload<int>(&QComboBox::activated), this, [this] {
        storeSlot();
        fillList(m_current);
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling)
            return;
        storeSlot();
        m_current = selectedIndex();
        updateStates();
    });
}

std::span<std::uint8_t> CSystemPageParamSBP::profiler() const
{
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), kProfilerBlock, 1);
    return entry && entry->length >= static_cast<std::int32_t>(kProfilerSize) ? entry->Bytes()
                                                                              : std::span<std::uint8_t>();
}

int CSystemPageParamSBP::selectedIndex() const { return SelectedListIndex(m_list); }

void CSystemPageParamSBP::fillList(int select)
{
    SystemSheetModel& model = m_sheet.model();
    m_filling = true;
    std::vector<QStringList> rows;
    for (int i = 0, n = SbpChannelCount(model.items); i < n; ++i) {
        const CItemData& channel = *model.items[static_cast<std::size_t>(i)];
        const std::int32_t node = SbpChannelNode(channel);
        rows.push_back({model.queries().GetNodeBlock(node) ? Q(model.queries().GetNodeName(node)) : QString(),
                        Q(SbpChannelSlot(channel))});
    }
    m_current = FillIndexedList(m_list, rows, select);
    m_filling = false;
}

void CSystemPageParamSBP::storeSlot()
{
    SystemSheetModel& model = m_sheet.model();
    if (m_current < 0 || m_current >= SbpChannelCount(model.items) || !m_slot->isEnabled() ||
        m_slot->currentIndex() < 0)
        return;
    SetSbpChannelSlot(*model.items[static_cast<std::size_t>(m_current)], m_slot->currentText().toStdString());
}

void CSystemPageParamSBP::onObjectChanged()
{
    const std::int32_t objectId = ComboData(m_object);
    if (const std::span<std::uint8_t> bytes = profiler(); !bytes.empty() && objectId >= 0) {
        subblockfields::Rewrite<Zel::Codecs::ProfilerRecord>(
            bytes, [&](Zel::Codecs::ProfilerRecord& record) { record.objectId = objectId; });
    }
    m_sheet.model().objectSelection = objectId;
    updateStates();
}

void CSystemPageParamSBP::activate()
{
    setWizardButtons(true, false, true);
    SystemSheetModel& model = m_sheet.model();
    TemplateModel& doc = model.templateModel();
    FillCombo(m_object, model.comboSources().FillObjectCombo(false, -1));
    m_object->setCurrentIndex(-1);
    model.item.UpdateSysEntriesFromRecord();
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    std::vector<std::string> values;
    doc.drivers.GetPossibleSlotValues(driverId, values, 10);
    m_slot->clear();
    for (std::size_t i = 0; i < values.size(); ++i)
        m_slot->addItem(Q(values[i]), static_cast<int>(i));
    const bool slotsUsed = doc.drivers.GetNumberOfSlots(driverId) > 0 && !values.empty();
    m_slotBox->setVisible(slotsUsed);
    m_list->setColumnHidden(1, !slotsUsed);
    if (const std::span<const std::uint8_t> p = profiler(); !p.empty()) {
        SelectComboData(m_object, Zel::Codecs::ProfilerRecord::Read(p).objectId);
    } else {
        model.item.DeleteBlocksExceptType(kSbpDriverSetting);
        model.item.DeleteSysEntries();
        model.ClearItems();
    }
    fillList(-1);
    if (m_object->currentIndex() < 0)
        SelectComboData(m_object, model.objectSelection);
    onObjectChanged();
}

void CSystemPageParamSBP::updateStates()
{
    SystemSheetModel& model = m_sheet.model();
    const std::int32_t slotCount = model.templateModel().drivers.GetNumberOfSlots(model.item.Record().sys.DriverId());
    const bool object = ComboData(m_object) >= 0;
    const bool selected = selectedIndex() >= 0;
    // A chosen object is fixed while the page is open.
    m_object->setEnabled(!object);
    m_newObject->setEnabled(!object);
    m_list->setEnabled(object);
    m_add->setEnabled(object && m_list->topLevelItemCount() < std::max(1, m_slot->count()));
    m_remove->setEnabled(selected);
    m_editNode->setEnabled(selected);
    m_slot->setEnabled(selected && slotCount > 0);
    if (selected)
        m_slot->setCurrentIndex(
            m_slot->findText(Q(SbpChannelSlot(*model.items[static_cast<std::size_t>(selectedIndex())])),
                             Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool CSystemPageParamSBP::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    TemplateModel& doc = model.templateModel();
    storeSlot();
    if (validate && ComboData(m_object) < 0) {
        m_object->setFocus();
        Zel::ShowMessage("Please select a valid object", kSbpCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    std::vector<std::string> texts;
    for (int i = 0, n = SbpChannelCount(model.items); i < n; ++i)
        texts.push_back(SbpChannelSlot(*model.items[static_cast<std::size_t>(i)]));
    bool ok = true;
    switch (CheckSbeSlots(texts, doc.drivers.GetNumberOfSlots(model.item.Record().sys.DriverId()))) {
    case SlotCheck::NoChannel:
        Zel::ShowMessage("Please select a valid transducer.", kSbpCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
        ok = false;
        break;
    case SlotCheck::EmptySlot:
        ok = Zel::ShowMessage("No Slot value was entered.\nDo you wish to proceed anyway?", kSbpCaption,
                              Zel::MB_YESNO) == Zel::IDYES;
        break;
    case SlotCheck::Duplicate:
        ok = Zel::ShowMessage("The same slot id is used more than once.\nDo you want to continue?", kSbpCaption,
                              Zel::MB_YESNO) == Zel::IDYES;
        break;
    case SlotCheck::Ok: break;
    }
    if (!ok && validate)
        return false;
    const std::span<const std::uint8_t> p = profiler();
    if (p.empty())
        return !validate;
    StoreSbpRecord(model.item, p);
    return true;
}

Leave CSystemPageParamSBP::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

#include "system-editors/definition/SystemPageTargets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/UsblRecords.h"
#include "document/BlockRecords.h"
#include "document/DocumentHost.h"
#include "document/ItemEditors.h"
#include "document/DocumentContext.h"
#include "document/EditorContext.h"
#include "document/ItemTexts.h"
#include "platform/Prompt.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

using Zel::Codecs::MultiTransducerRecord;
using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

CSystemPageTargets::CSystemPageTargets(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::Targets), QString()), m_sheet(sheet)
{
    setObjectName("targetsPage");
    auto* layout = new QVBoxLayout(this);
    m_group = new QGroupBox(this);
    m_group->setObjectName("group");
    auto* inner = new QVBoxLayout(m_group);
    m_list = new QTreeWidget(m_group);
    m_list->setObjectName("targets");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    inner->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton("&Add", m_group);
    m_add->setObjectName("add");
    m_remove = new QPushButton("&Remove", m_group);
    m_remove->setObjectName("remove");
    m_edit = new QPushButton("&Edit", m_group);
    m_edit->setObjectName("edit");
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_edit);
    buttons->addStretch(1);
    inner->addLayout(buttons);
    layout->addWidget(m_group);

    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { edit(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { edit(); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { edit(); });
}

void CSystemPageTargets::activate()
{
    SystemSheetModel& model = m_sheet.model();
    const sSysEntry record = model.item.Record().sys;
    m_systemType = record.SystemType();
    m_kind = TargetListKindFor(m_systemType);
    setCaption(Q(m_kind.name));
    m_sheet.setTitleText(Q(m_kind.name));
    m_group->setTitle(QString("Selected %1").arg(Q(m_kind.name)));
    if (m_systemType == 26)
        setWizardButtons(true, true, false);
    else
        setWizardButtons(true, false, true);
    m_slotCount = model.templateModel().drivers.GetNumberOfSlots(record.DriverId());
    QStringList headers{"Node"};
    if (m_slotCount >= 1)
        headers << "Slot 1";
    if (m_slotCount >= 2)
        headers << "Slot 2";
    m_list->clear();
    m_list->setColumnCount(static_cast<int>(headers.size()));
    m_list->setHeaderLabels(headers);
    refill(-1);
}

void CSystemPageTargets::refill(int selectIndex)
{
    SystemSheetModel& model = m_sheet.model();
    m_list->clear();
    for (const TargetEntry& e : CollectTargets(model.items, m_kind.itemType)) {
        std::string text;
        model.texts().GetItemText(model.items[static_cast<std::size_t>(e.index)]->Record(), &text, nullptr);
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, Q(text));
        row->setData(0, Qt::UserRole, e.index);
        if (m_slotCount >= 1)
            row->setText(1, Q(e.slot1));
        if (m_slotCount >= 2)
            row->setText(2, Q(e.slot2));
        if (e.index == selectIndex) {
            row->setSelected(true);
            m_list->setCurrentItem(row);
        }
    }
    const int width = std::max(m_list->viewport()->width(), 200);
    for (int c = 1; c < m_list->columnCount(); ++c)
        m_list->setColumnWidth(c, width / 4);
    m_list->setColumnWidth(0, width - (m_list->columnCount() - 1) * (width / 4));
}

void CSystemPageTargets::add()
{
    SystemSheetModel& model = m_sheet.model();
    const EditorContext& context = model.context();
    if (m_kind.itemType == typeDCS) {
        if (!context.surroundings.Host().itemEditors)
            return;
        std::int32_t& lastStation = model.counters.words[Zel::Controls::IdCounters::Targets];
        Zel::Doc::EditedItem edit = context.surroundings.Host().itemEditors->RunReferenceStationWizard(
            1, context, -1, model.systemId, lastStation, m_slotCount);
        if (edit.Finished()) {
            model.items.push_back(std::make_unique<CItemData>(edit.item->Record()));
            edit.item.reset();
            refill(-1);
        }
        return;
    }
    if (m_kind.itemType == 0)
        return;
    std::vector<std::int32_t> listed;
    for (const TargetEntry& e : CollectTargets(model.items, m_kind.itemType))
        listed.push_back(e.nodeId);
    std::vector<std::int32_t> chosen;
    const int nodeKind = m_kind.itemType == typeMTXNode ? 1 : 0;
    if (!SystemPageDialogs().SelectNodes(this, context, nodeKind, listed, chosen) || chosen.empty())
        return;
    for (std::int32_t node : chosen) {
        if (m_kind.itemType == typeUSBLTarget) {
            using Zel::Codecs::UsblSystemRecord;
            const auto usbl =
                ReadBlock<UsblSystemRecord>(GetItemRecordBlockEntry(model.item.Record(), UsblSystemRecord::kId, 1));
            model.items.push_back(NewUsblTarget(usbl ? usbl->objectId : 0, usbl ? usbl->number : 0, node));
        } else {
            const auto mtx = ReadBlock<MultiTransducerRecord>(
                GetItemRecordBlockEntry(model.item.Record(), MultiTransducerRecord::kId, 1));
            model.items.push_back(NewTransducerNode(mtx ? mtx->systemId : 0, node));
        }
    }
    refill(static_cast<int>(model.items.size()) - 1);
    edit();
}

void CSystemPageTargets::remove()
{
    SystemSheetModel& model = m_sheet.model();
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    for (QTreeWidgetItem* row : selected) {
        const int index = row->data(0, Qt::UserRole).toInt();
        if (index >= 0 && static_cast<std::size_t>(index) < model.items.size())
            FreeItemRecord(model.items[static_cast<std::size_t>(index)]->Record());
    }
    for (std::size_t i = model.items.size(); i-- > 0;)
        if (model.items[i]->Record().type == typeUndefined)
            model.items.erase(model.items.begin() + static_cast<std::ptrdiff_t>(i));
    refill(-1);
}

void CSystemPageTargets::edit()
{
    SystemSheetModel& model = m_sheet.model();
    QTreeWidgetItem* row = m_list->currentItem();
    if (!row || !row->isSelected()) {
        const auto selected = m_list->selectedItems();
        row = selected.isEmpty() ? nullptr : selected.front();
    }
    if (!row)
        return;
    const int index = row->data(0, Qt::UserRole).toInt();
    if (index < 0 || static_cast<std::size_t>(index) >= model.items.size())
        return;
    CItemData& entry = *model.items[static_cast<std::size_t>(index)];
    if (m_kind.itemType == typeDCS) {
        std::int32_t& lastStation = model.counters.words[Zel::Controls::IdCounters::Targets];
        if (SystemPageDialogs().EditReferenceStation(this, model.context(), model.systemId, lastStation, m_slotCount,
                                                     entry))
            refill(-1);
        return;
    }
    std::vector<std::string> values;
    model.templateModel().drivers.GetPossibleSlotValues(model.item.Record().sys.DriverId(), values, 10);
    if (values.size() > 10)
        values.resize(10);
    std::string slot1 = "0", slot2 = "0";
    for (const TargetEntry& e : CollectTargets(model.items, m_kind.itemType))
        if (e.index == index) {
            slot1 = e.slot1;
            slot2 = m_kind.itemType == typeMTXNode ? std::string("0") : e.slot2;
        }
    if (!SystemPageDialogs().EditSlots(this, m_slotCount, values, slot1, slot2))
        return;
    SetTargetSlots(entry, m_kind.itemType, m_slotCount, slot1, slot2);
    for (const TargetEntry& e : CollectTargets(model.items, m_kind.itemType))
        if (e.index == index) {
            if (m_slotCount >= 1)
                row->setText(1, Q(e.slot1));
            if (m_slotCount >= 2 && m_kind.itemType != typeMTXNode)
                row->setText(2, Q(e.slot2));
        }
}

bool CSystemPageTargets::check()
{
    const auto ask = [](const std::string& q) {
        return Zel::ShowMessage(q, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION) == Zel::IDYES;
    };
    const auto warn = [](const std::string& w) { Zel::ShowMessage(w, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING); };
    return CheckTargetList(CollectTargets(m_sheet.model().items, m_kind.itemType), m_kind.itemType, m_slotCount, ask,
                           warn);
}

bool CSystemPageTargets::save(bool /*validate*/)
{
    SystemSheetModel& model = m_sheet.model();
    if (m_systemType == 13)
        model.item.Record().type = typeSystem;
    if (m_systemType == 26)
        if (const auto image = BlockImage(GetItemRecordBlockEntry(model.item.Record(), MultiTransducerRecord::kId, 1),
                                          MultiTransducerRecord::kSize);
            !image.empty()) {
            subblockfields::Rewrite<MultiTransducerRecord>(
                image, [&](MultiTransducerRecord& mtx) { mtx.transducers = m_list->topLevelItemCount(); });
        }
    return true;
}

Leave CSystemPageTargets::back()
{
    save(false);
    return Leave::go();
}

Leave CSystemPageTargets::next()
{
    if (!check())
        return Leave::stay();
    save(true);
    return Leave::go();
}

bool CSystemPageTargets::finish()
{
    if (!check())
        return false;
    return save(true);
}

}  // namespace Zel::SystemEditors

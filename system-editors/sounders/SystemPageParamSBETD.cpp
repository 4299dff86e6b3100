#include "system-editors/sounders/SystemPageParamSBETD.h"

#include "controls/common/FieldLength.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <span>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "database/codecs/SingleBeamRecords.h"
#include "document/ComboSources.h"
#include "document/EditorLaunchers.h"
#include "document/ItemQueries.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "foundation/charset/Charset.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/core/SensorPageRules.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/sounders/TransducerGroup.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

constexpr std::int32_t kSbetdDriverSetting = 256;
constexpr char kCaption[] = "Tamsora";

class UnavailableCalibrationWizard : public ICalibrationWizard {
public:
    bool Run(std::vector<SbeCalibrationChannel>&) override
    {
        Zel::ShowMessage("The sediment calibration wizard is not available in this program.\nNothing was changed.",
                         kCaption, Zel::MB_OK | Zel::MB_ICONINFORMATION);
        return false;
    }
};

std::shared_ptr<ICalibrationWizard>& WizardSlot()
{
    static std::shared_ptr<ICalibrationWizard> wizard;
    return wizard;
}

Zel::Codecs::TransducerRecord Transducer(const std::uint8_t* b)
{
    return Zel::Codecs::TransducerRecord::Read(std::span<const std::uint8_t>(b, kTransducerSize));
}

std::string BlockSlot(const std::uint8_t* b) { return AnsiToUtf8(Transducer(b).slot); }

QLineEdit* NumberEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

}  // namespace

void SetCalibrationWizard(std::shared_ptr<ICalibrationWizard> wizard) { WizardSlot() = std::move(wizard); }

CSystemPageParamSBETD::CSystemPageParamSBETD(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamSBETD), "Singlebeam Echosounder Transducers"), m_sheet(sheet)
{
    setObjectName("sbeTransducersPage");
    auto* layout = new QVBoxLayout(this);
    const TransducerGroup group = MakeTransducerGroup(this, layout);
    m_object = group.object;
    m_newObject = group.newObject;
    m_list = group.list;
    m_add = group.add;
    m_remove = group.remove;
    m_editNode = group.editNode;

    auto* angles = new QGroupBox("Transducer Mounting Angles", this);
    auto* al = new QFormLayout(angles);
    m_roll = NumberEdit(this, "roll");
    m_pitch = NumberEdit(this, "pitch");
    al->addRow("R&oll offset:", m_roll);
    al->addRow("&Pitch offset:", m_pitch);
    layout->addWidget(angles);

    auto* slot = new QGroupBox("Transducer Slot Identifier", this);
    auto* sl = new QFormLayout(slot);
    auto* slotBox = new QHBoxLayout;
    m_slotEdit = new QLineEdit(this);
    m_slotEdit->setObjectName("slotEdit");
    Zel::Controls::LimitFieldLength(m_slotEdit, 10);
    m_slotList = new QComboBox(this);
    m_slotList->setObjectName("slotList");
    slotBox->addWidget(m_slotEdit);
    slotBox->addWidget(m_slotList);
    sl->addRow("&Slot ID:", slotBox);
    m_label = new QLineEdit(this);
    m_label->setObjectName("label");
    Zel::Controls::LimitFieldLength(m_label, 10);
    sl->addRow("&Label:", m_label);
    layout->addWidget(slot);

    auto* opening = new QGroupBox("Transducer Opening Angle", this);
    auto* ol = new QFormLayout(opening);
    m_beam = NumberEdit(this, "beamWidth");
    ol->addRow("&Beam width:", m_beam);
    layout->addWidget(opening);

    auto* raw = new QGroupBox("Echosounder Raw Sample Data", this);
    auto* rl = new QHBoxLayout(raw);
    m_raw = new QCheckBox("Use Raw Samples", this);
    m_raw->setObjectName("rawSamples");
    m_calFactor = NumberEdit(this, "calFactor");
    m_calibrate = new QPushButton("Calibrate...", this);
    m_calibrate->setObjectName("calibrate");
    rl->addWidget(m_raw);
    rl->addWidget(new QLabel("Cal. Factor:", this));
    rl->addWidget(m_calFactor);
    rl->addWidget(m_calibrate);
    layout->addWidget(raw);
    layout->addStretch(1);

    EditorLaunchers& doc = m_sheet.model().launchers();
    connect(m_object, qOverload<int>(&QComboBox::activated), this, [this] { onObjectChanged(); });
    ConnectNewObject(m_newObject, m_object, doc, [this] { onObjectChanged(); });
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_calibrate, &QPushButton::clicked, this, [this] { calibrate(); });
    connect(m_editNode, &QPushButton::clicked, this, [this] {
        const int ordinal = selectedOrdinal();
        if (ordinal <= 0)
            return;
        NoComboTarget target;
        m_sheet.model().launchers().EditNodeForCombo(
            Transducer(m_sheet.model().item.GetBlock(kTransducerBlock, ordinal)).nodeId, &target, false);
        fillList(ordinal);
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_filling)
            return;
        storeSelected(false);
        m_current = selectedOrdinal();
        loadSelected();
        updateStates();
    });
    connect(m_raw, &QCheckBox::clicked, this, [this] {
        storeSelected(false);
        updateStates();
    });
    connect(m_slotList, qOverload<int>(&QComboBox::activated), this, [this] {
        m_slotEdit->setText(m_slotList->currentText());
        m_label->setText(m_slotList->currentText());
        if (storeSelected(false))
            fillList(m_current);
    });
    connect(m_slotEdit, &QLineEdit::editingFinished, this, [this] {
        if (storeSelected(false))
            fillList(m_current);
    });
    for (QLineEdit* e : {m_label, m_roll, m_pitch, m_beam, m_calFactor})
        connect(e, &QLineEdit::editingFinished, this, [this] { storeSelected(false); });
}

int CSystemPageParamSBETD::selectedOrdinal() const
{
    const QList<QTreeWidgetItem*> rows = m_list->selectedItems();
    return rows.size() == 1 ? rows.front()->data(0, Qt::UserRole).toInt() : 0;
}

void CSystemPageParamSBETD::fillList(int selectOrdinal)
{
    SystemSheetModel& model = m_sheet.model();
    m_filling = true;
    m_list->clear();
    QTreeWidgetItem* selected = nullptr;
    for (int i = 1, n = model.item.CountBlocks(kTransducerBlock); i <= n; ++i) {
        const std::uint8_t* b = model.item.GetBlock(kTransducerBlock, i);
        auto* row =
            new QTreeWidgetItem(m_list, {Q(model.queries().GetNodeName(Transducer(b).nodeId)), Q(BlockSlot(b))});
        row->setData(0, Qt::UserRole, i);
        if (i == selectOrdinal)
            selected = row;
    }
    if (selected) {
        selected->setSelected(true);
        m_list->setCurrentItem(selected);
        m_list->scrollToItem(selected);
    }
    m_current = selected ? selectOrdinal : 0;
    m_filling = false;
}

void CSystemPageParamSBETD::onObjectChanged()
{
    m_sheet.model().objectSelection = ComboData(m_object);
    updateStates();
}

void CSystemPageParamSBETD::activate()
{
    setWizardButtons(true, true, false);
    SystemSheetModel& model = m_sheet.model();
    ComboSources& doc = model.comboSources();
    FillCombo(m_object, doc.FillObjectCombo(false, -1));
    m_object->setCurrentIndex(-1);
    model.item.UpdateSysEntriesFromRecord();
    std::vector<std::string> slotValues;
    doc.drivers.GetPossibleSlotValues(model.item.Record().sys.DriverId(), slotValues, 10);
    m_slotList->clear();
    for (const std::string& v : slotValues)
        m_slotList->addItem(Q(v));
    fillList(m_current);
    if (const std::uint8_t* first = model.item.GetBlock(kTransducerBlock, 1)) {
        model.item.UpdateSysEntriesFromRecord();
        SelectComboData(m_object, Transducer(first).objectId);
    } else {
        model.item.DeleteBlocksExceptType(kSbetdDriverSetting);
        model.item.DeleteSysEntries();
        model.ClearItems();
    }
    const bool fixed = m_object->currentIndex() >= 0;
    m_object->setEnabled(!fixed);
    m_newObject->setEnabled(!fixed);
    if (!fixed)
        SelectComboData(m_object, model.objectSelection);
    loadSelected();
    updateStates();
}

void CSystemPageParamSBETD::updateStates()
{
    SystemSheetModel& model = m_sheet.model();
    TemplateModel& doc = model.templateModel();
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    const std::int32_t slotCount = doc.drivers.GetNumberOfSlots(driverId);
    const bool object = ComboData(m_object) >= 0;
    const bool selected = selectedOrdinal() > 0;
    m_list->setEnabled(object);
    m_add->setEnabled(object && (slotCount != 0 || m_list->topLevelItemCount() == 0));
    for (QWidget* w : std::initializer_list<QWidget*>{m_remove, m_editNode, m_roll, m_pitch, m_beam})
        w->setEnabled(selected);
    m_raw->setEnabled(selected && doc.drivers.IsRawSamplesSupported(driverId));
    m_calFactor->setEnabled(selected && m_raw->isChecked());
    m_calibrate->setEnabled(model.item.CountBlocks(kRawCalibrationBlock) > 0);
    const bool useList = m_slotList->count() > 0 && slotCount != 0;
    m_slotEdit->setVisible(!useList);
    m_slotList->setVisible(useList);
    m_slotList->setEnabled(useList && selected && slotCount > 0);
    m_slotEdit->setEnabled(!useList && selected && slotCount == 1);
    m_label->setEnabled(selected && slotCount == 1);
    if (selected)
        m_slotList->setCurrentIndex(
            m_slotList->findText(m_slotEdit->text(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CSystemPageParamSBETD::showValues(const SbeTransducerValues& v)
{
    const int d = m_sheet.model().unitContext().GetDecimalsForValueKind(3);
    m_roll->setText(Q(Zel::Controls::FormatFieldReal(v.roll, d, true)));
    m_pitch->setText(Q(Zel::Controls::FormatFieldReal(v.pitch, d, true)));
    m_beam->setText(Q(Zel::Controls::FormatFieldReal(v.beamWidth, d, true)));
    m_calFactor->setText(Q(Zel::Controls::FormatFieldReal(v.calFactor, 4, true)));
    m_slotEdit->setText(Q(v.slot));
    m_label->setText(Q(v.label));
    m_raw->setChecked(v.rawSamples);
}

void CSystemPageParamSBETD::loadSelected()
{
    SystemSheetModel& model = m_sheet.model();
    TemplateModel& doc = model.templateModel();
    showValues(LoadSbeTransducer(model.item, m_current, static_cast<float>(doc.settings.quality.beamSBE),
                                 doc.drivers.IsRawSamplesSupported(model.item.Record().sys.DriverId())));
}

std::optional<SbeTransducerValues> CSystemPageParamSBETD::readControls(bool report)
{
    SbeTransducerValues v;
    // A beam width and a calibration factor are above 0; the angles within a half turn.
    struct Field {
        QLineEdit* edit;
        float* out;
        RealLimits limits;
    } fields[] = {{m_roll, &v.roll, {-180, 180}},
                  {m_pitch, &v.pitch, {-180, 180}},
                  {m_beam, &v.beamWidth, {0, 90, true}},
                  {m_calFactor, &v.calFactor, {0, 3.4e38, true}}};
    for (const Field& f : fields) {
        if (f.edit == m_calFactor && !m_raw->isChecked())
            continue;  // the factor of raw samples only counts when the channel delivers them
        const std::optional<double> x = EditRealIn(f.edit, f.limits, report);
        if (!x)
            return std::nullopt;
        *f.out = static_cast<float>(*x);
    }
    v.slot = (m_slotList->isVisible() || m_slotEdit->isHidden()) && m_slotList->currentIndex() >= 0
                 ? m_slotList->currentText().toStdString()
                 : m_slotEdit->text().toStdString();
    v.label = m_label->text().toStdString();
    v.rawSamples = m_raw->isChecked();
    return v;
}

bool CSystemPageParamSBETD::storeSelected(bool report)
{
    if (m_current <= 0)
        return true;
    const std::optional<SbeTransducerValues> v = readControls(report);
    if (!v)
        return false;  // a bad entry is never stored (as 0 or otherwise)
    StoreSbeTransducer(m_sheet.model().item, m_current, *v);
    return true;
}

void CSystemPageParamSBETD::add()
{
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    const std::int32_t objectId = ComboData(m_object);
    if (objectId < 0)
        return;
    storeSelected(false);
    std::vector<std::int32_t> chosen;
    if (!SystemPageDialogs().SelectNodes(this, model.context(), 1, {}, chosen))
        return;
    int last = m_current;
    for (std::int32_t nodeId : chosen) {
        if (!doc.GetNodeBlock(nodeId))
            continue;
        const std::int32_t channel = NextSbeChannel(model.item, doc.items, objectId);
        const std::int32_t systemId = model.counters.Take(Zel::Controls::IdCounters::Systems);
        last = AddSbeTransducer(model.item, objectId, channel, nodeId, systemId);
    }
    if (model.item.CountBlocks(kTransducerBlock) > 0) {
        m_object->setEnabled(false);
        m_newObject->setEnabled(false);
    }
    fillList(last);
    loadSelected();
    updateStates();
}

void CSystemPageParamSBETD::remove()
{
    const int ordinal = selectedOrdinal();
    if (ordinal <= 0)
        return;
    SystemSheetModel& model = m_sheet.model();
    RemoveSbeTransducer(model.item, ordinal);
    m_current = 0;
    if (model.item.CountBlocks(kTransducerBlock) == 0) {
        activate();
        return;
    }
    fillList(0);
    loadSelected();
    updateStates();
}

void CSystemPageParamSBETD::calibrate()
{
    SystemSheetModel& model = m_sheet.model();
    storeSelected(false);
    std::vector<SbeCalibrationChannel> channels = SbeCalibrationChannels(model.item);
    UnavailableCalibrationWizard standIn;
    ICalibrationWizard& wizard = WizardSlot() ? *WizardSlot() : standIn;
    if (!wizard.Run(channels))
        return;
    StoreSbeCalibration(model.item, channels);
    loadSelected();
    updateStates();
}

bool CSystemPageParamSBETD::save(bool validate)
{
    if (!validate) {
        storeSelected(false);  // a bad entry stays unstored
        return true;
    }
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    if (ComboData(m_object) < 0) {
        m_object->setFocus();
        Zel::ShowMessage("Please select a valid object", kCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    if (!storeSelected(true))
        return false;
    std::vector<std::string> slotTexts;
    for (int i = 1, n = model.item.CountBlocks(kTransducerBlock); i <= n; ++i)
        slotTexts.push_back(BlockSlot(model.item.GetBlock(kTransducerBlock, i)));
    switch (CheckSbeSlots(slotTexts, doc.drivers.GetNumberOfSlots(model.item.Record().sys.DriverId()))) {
    case SlotCheck::NoChannel:
        m_add->setFocus();
        Zel::ShowMessage("Please select a valid transducer.", kCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    case SlotCheck::EmptySlot:
        if (Zel::ShowMessage("No Slot value was entered.\nDo you wish to proceed anyway?", kCaption, Zel::MB_YESNO) !=
            Zel::IDYES)
            return false;
        break;
    case SlotCheck::Duplicate:
        if (Zel::ShowMessage("Two or more transducers contain the same slot ID. The slot ID is used to distinguish "
                             "between channels in the driver.\nIdentical slot ID's will result in decoding the same "
                             "depth value for the transducers.\nDo you wish to proceed?",
                             kCaption, Zel::MB_YESNO | Zel::MB_ICONWARNING) != Zel::IDYES)
            return false;
        break;
    case SlotCheck::Ok: break;
    }
    for (int i = 1, n = model.item.CountBlocks(kTransducerBlock); i <= n; ++i) {
        const std::uint8_t* b = model.item.GetBlock(kTransducerBlock, i);
        if (!doc.GetNodeBlock(Transducer(b).nodeId)) {
            Zel::ShowMessage("The transducer " + BlockSlot(b) +
                                 " is located on an invalid node. Please reselect transducer.",
                             kCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
            m_list->setFocus();
            fillList(i);
            loadSelected();
            return false;
        }
    }
    return true;
}

Leave CSystemPageParamSBETD::back()
{
    save(false);
    return Leave::go();
}

Leave CSystemPageParamSBETD::next() { return save(true) ? Leave::go() : Leave::stay(); }

}  // namespace Zel::SystemEditors

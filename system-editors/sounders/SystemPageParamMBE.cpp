/*
 * Shows the multibeam settings held in the item's kMbeBlock block and writes the edited ones back.
 * activate() reads that block, or makes a new one, into m_values, applies the driver's limits and
 * then builds and fills the grid. m_values is the working copy that the grid and the controls are
 * read into; save() turns it into block bytes again. m_kinds says what each grid row means, so
 * buildGrid() has to run before showValues() or readGrid() after the set-up changes. The edit and
 * node commands follow the same pattern: read the grid, change the values, show them again.
 */
#include "system-editors/sounders/SystemPageParamMBE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <span>

#include "controls/core/GridCellKinds.h"
#include "controls/core/SheetFields.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/Bindings.h"
#include "database/codesets/Units.h"
#include "database/codecs/HeaderRecords.h"
#include "document/ComboSources.h"
#include "document/EditorLaunchers.h"
#include "document/ItemQueries.h"
#include "document/UnitContext.h"
#include "foundation/text/TextFormats.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/sounders/TransducerGroup.h"

namespace Zel::SystemEditors {

using Zel::Controls::Leave;
using Zel::Controls::SystemPage;

namespace {

// Highest slot number save() accepts, itself included: 1000000 passes and 1000001 is refused when
// validating.
constexpr std::int32_t kSlotLimit = 1000000;

// Remembers the node the document's "new node" command made.
class NewNodeTarget : public Zel::Doc::IComboTarget {
public:
    // The offered list is ignored because showValues() fetches the node list anew.
    void Fill(const ComboList&) override {}
    void SelectData(std::int32_t data) override { node = data; }
    // Stays -1 when the command returns without selecting a node.
    std::int32_t node = -1;
};

// The pattern also matches empty text and sets no length limit, so save() still has to check that
// there is a number and that it is in range. The validator is a child of the edit and is deleted
// with it.
QLineEdit* DigitsEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

}  // namespace

CSystemPageParamMBE::CSystemPageParamMBE(CSystemWizSheet& sheet)
    : WizardPage(static_cast<int>(SystemPage::ParamMBE), "Multibeam Echosounder Parameters"), m_sheet(sheet)
{
    setObjectName("mbePage");
    auto* layout = new QVBoxLayout(this);

    auto* model = new QGroupBox("Model, Transducer Location and Mounting Angles", this);
    auto* ml = new QHBoxLayout(model);
    m_grid = new GridView(this);
    m_grid->setObjectName("grid");
    ml->addWidget(m_grid, 1);
    auto* buttons = new QGridLayout;
    auto button = [&](const char* text, const char* name, int row, int column) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b, row, column);
        return b;
    };
    // Row 0 holds the transmit buttons and row 1 the receive buttons; buildGrid() hides row 1 when
    // the set-up has no separate receiver.
    m_newTx = button("+", "newTx", 0, 0);
    m_editTx = button("p", "editTx", 0, 1);
    m_newRx = button("+", "newRx", 1, 0);
    m_editRx = button("p", "editRx", 1, 1);
    // The empty stretching row takes the spare height, which keeps the buttons together at the
    // top.
    buttons->setRowStretch(2, 1);
    ml->addLayout(buttons);
    layout->addWidget(model, 1);

    auto* decoding = new QGroupBox("Decoding", this);
    auto* dec = new QFormLayout(decoding);
    // Every key is kept: the count is read whole on leaving the page, or refused by name.
    m_beams = new QLineEdit(this);
    m_beams->setObjectName("maxBeams");
    dec->addRow("Max.  beams per ping:", m_beams);
    auto* slotRow = new QHBoxLayout;
    // The edit and the list share one form row; activate() shows at most one of them.
    m_slotEdit = DigitsEdit(this, "slotEdit");
    m_slotList = new QComboBox(this);
    m_slotList->setObjectName("slotList");
    slotRow->addWidget(m_slotEdit, 1);
    slotRow->addWidget(m_slotList, 1);
    m_slotLabel = new QLabel("Slot Identifier:", this);
    dec->addRow(m_slotLabel, slotRow);
    layout->addWidget(decoding);

    const VelocityGroup velocity = MakeVelocityGroup(this, layout);
    m_fromUnit = velocity.fromUnit;
    m_manual = velocity.manual;
    m_velocity = velocity.velocity;
    m_velocityUnit = velocity.unit;

    const StabilisationGroup stab = MakeStabilisationGroup(this, layout, "Echosounder Stabilization");
    m_roll = stab.roll;
    m_pitch = stab.pitch;
    m_heave = stab.heave;

    m_velocityUnit->setText(Q(m_sheet.model().unitContext().GetUnitAbbreviation(true)));
    // clicked is emitted for user clicks and not for setChecked(), which is why activate() calls
    // updateVelocityState() itself.
    connect(m_fromUnit, &QRadioButton::clicked, this, [this] { updateVelocityState(); });
    connect(m_manual, &QRadioButton::clicked, this, [this] { updateVelocityState(); });
    connect(m_grid, &GridView::cellEdited, this, [this] { cellEdited(); });
    connect(m_newTx, &QPushButton::clicked, this, [this] { newNode(false); });
    connect(m_newRx, &QPushButton::clicked, this, [this] { newNode(true); });
    connect(m_editTx, &QPushButton::clicked, this, [this] { editNode(false); });
    connect(m_editRx, &QPushButton::clicked, this, [this] { editNode(true); });
}

// A missing block and one shorter than kMbeSize both give an empty span, so one empty() test is
// enough before ReadMbe() or WriteMbe(). The block is looked up on each call rather than kept,
// because activate() may delete and add blocks.
std::span<std::uint8_t> CSystemPageParamMBE::block() const
{
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), kMbeBlock, 1);
    return entry && entry->length >= static_cast<std::int32_t>(kMbeSize) ? entry->Bytes() : std::span<std::uint8_t>();
}

// Replaces the manufacturer, model and, where the model dictates it, the set-up in m_values. It
// therefore has to run after the block is read and before buildGrid() picks the rows. A parse
// error is shown, but the returned codes are still taken.
void CSystemPageParamMBE::readModel()
{
    const CItemData& item = m_sheet.model().item;
    const MbeModelCodes codes = ParseMbeModel(item.GetDriverSetting("MANUFACTURER"), item.GetDriverSetting("MODEL"));
    if (!codes.error.empty())
        Warn(codes.error);
    m_values.manufacturer = codes.manufacturer;
    m_values.model = codes.model;
    // Empty when the model leaves the set-up free; showValues() then passes no forced value to the
    // choices.
    m_forced = ForcedMbeSetup(codes.manufacturer, codes.model);
    if (m_forced)
        m_values.setup = *m_forced;
}

void CSystemPageParamMBE::activate()
{
    setWizardButtons(true, true, false);
    SystemSheetModel& model = m_sheet.model();
    ItemQueries& doc = model.queries();
    const std::int32_t driverId = model.item.Record().sys.DriverId();
    const bool stabilisation = doc.drivers.IsStabilisationOptionEnabled(driverId);
    const bool manualAllowed = !doc.drivers.IsManualSvpDisallowed(driverId);
    if (const std::span<const std::uint8_t> b = block(); !b.empty()) {
        m_values = ReadMbe(b);
        // In set-up 1 the receive side mirrors the transmit side; save() does the same copy before
        // writing.
        if (m_values.setup == 1)
            CopyTxToRx(m_values);
        // Options the driver does not offer are cleared in the working copy, so their boxes come
        // up unticked as well as disabled.
        if (!stabilisation)
            m_values.rollStab = m_values.pitchStab = m_values.heave = false;
        if (!manualAllowed)
            m_values.svSource = 0;
        // The object is not read from the MBE values but found through the nodes. The transmit
        // node is tried first and the receive node counts only while no object is known: nodes
        // belonging to objects 5 and 7 give 5. If neither node has a block, it stays -1.
        m_objectId = -1;
        for (std::int32_t node : {m_values.txNode, m_values.rxNode})
            if (const std::uint8_t* n = doc.GetNodeBlock(node); n && m_objectId < 0)
                m_objectId = Zel::Codecs::VariableNode::Read({n, Zel::Codecs::VariableNode::kSize}).objectId2;
    } else {
        // Reached for a block that is too short as well as for an absent one. Driver settings are
        // among the types kept, and readModel() asks for two of them further down.
        model.item.DeleteBlocksExceptTypes(recDriverSetting, recControl);
        const std::vector<std::uint8_t> fresh =
            NewMbeBlock(model.item.Record().sys.SystemId(), doc.drivers.GetMaximumNumberOfBeams(driverId),
                        doc.units.GetConvToMeters());
        model.item.AddBlock(kMbeBlock, fresh.data(), static_cast<std::int32_t>(fresh.size()));
        model.ClearItems();
        // Nothing on this page resets the flag, so the object stays selectable when the user
        // leaves the page and returns, even though the block is then found by the first branch.
        m_created = true;
        // Reading back the bytes just added makes the working copy agree with the new block from
        // the start.
        m_values = ReadMbe(fresh);
        m_objectId = model.objectSelection;
    }

    const MbeSlotRule slot = MbeSlotFor(doc.drivers.GetHead(driverId), SlotNumber(m_values.slot));
    m_slot = slot.value;
    std::vector<std::string> slotValues;
    doc.drivers.GetPossibleSlotValues(driverId, slotValues, 10);
    ComboList slotList;
    // Each entry pairs the text with its number: the selection below goes by number, while save()
    // stores the text.
    for (const std::string& text : slotValues)
        slotList.push_back({text, SlotNumber(text)});
    FillCombo(m_slotList, slotList);
    SelectComboData(m_slotList, m_slot);
    m_slotListShown = !slotList.empty();
    // A list of possible values takes precedence over the free edit. With neither shown, the label
    // is hidden too and save() writes the number held in m_slot.
    m_slotEditShown = slot.editShown && !m_slotListShown;
    m_slotEdit->setVisible(m_slotEditShown);
    m_slotList->setVisible(m_slotListShown);
    m_slotLabel->setVisible(m_slotEditShown || m_slotListShown);
    m_slotEdit->setText(QString::number(m_slot));

    readModel();
    // The enabled states matter beyond appearance: save() counts a ticked box only when it is also
    // enabled.
    m_roll->setEnabled(stabilisation);
    m_pitch->setEnabled(stabilisation);
    m_heave->setEnabled(stabilisation);
    m_manual->setEnabled(manualAllowed);
    m_roll->setChecked(m_values.rollStab);
    m_pitch->setChecked(m_values.pitchStab);
    m_heave->setChecked(m_values.heave);
    (m_values.svSource == 1 ? m_manual : m_fromUnit)->setChecked(true);
    m_beams->setText(QString::number(m_values.maxBeams));
    m_velocity->setText(
        Q(FormatFloatTrimZeros(m_values.velocity, model.unitContext().GetDecimalsForValueKind(ukMetersPerSecond))));
    buildGrid();
    showValues();
    updateVelocityState();
}

// save() uses the same two conditions to set svSource, and it insists on a readable velocity only
// while this field is enabled.
void CSystemPageParamMBE::updateVelocityState()
{
    const bool manual = m_manual->isChecked() && m_manual->isEnabled();
    m_velocity->setEnabled(manual);
    m_velocityUnit->setEnabled(manual);
}

void CSystemPageParamMBE::buildGrid()
{
    m_kinds = MbeRowKinds(m_values.setup);
    // One extra row for the heading: three kinds give four rows, and grid row r shows m_kinds[r -
    // 1]. The other loops over the grid use the same shift.
    const int rows = static_cast<int>(m_kinds.size()) + 1;
    m_grid->initGrid(rows, 2, 1, 0, nullptr, false);
    m_grid->setCellEx(0, 0, GCK_LABEL, "Description");
    m_grid->setCellEx(0, 1, GCK_LABEL, "Value");
    for (int r = 1; r < rows; ++r) {
        const int kind = m_kinds[static_cast<std::size_t>(r - 1)];
        // A separator is a thin empty row. It has no value, and neither showValues() nor
        // readGrid() has a branch for it.
        if (kind == kRowSeparator) {
            m_grid->setCellEx(r, 0, GCK_CAPTION, QString());
            m_grid->setCellEx(r, 1, GCK_CAPTION, QString());
            m_grid->setRowHeight(r, 4);
            continue;
        }
        m_grid->setCellEx(r, 0, GCK_LABEL, Q(MbeRowLabel(kind)));
    }
    m_grid->stretchColumns();
    const bool rx = !block().empty() && m_values.setup > 1;
    m_newRx->setVisible(rx);
    m_editRx->setVisible(rx);
}

void CSystemPageParamMBE::showValues()
{
    ComboSources& doc = m_sheet.model().comboSources();
    // Without an object the object row shows the first one: the node rows offer its nodes.
    const ComboList objects = doc.FillObjectCombo(false, -1);
    // With m_objectId at -1 and a first object of 4, the nodes of 4 are listed while m_objectId
    // itself stays -1. newNode() does nothing until readGrid() takes an object from the grid.
    const std::int32_t shownObject = m_objectId < 0 && !objects.empty() ? objects.front().data : m_objectId;
    const ComboList nodes = doc.FillNodeCombo(shownObject, false);
    const int decimals = m_sheet.model().unitContext().GetDecimalsForValueKind(ukDegrees);
    for (int r = 1; r <= static_cast<int>(m_kinds.size()); ++r) {
        const int kind = m_kinds[static_cast<std::size_t>(r - 1)];
        std::int32_t shown = -1;
        if (kind == kRowObject) {
            // For a block that existed before, the object is shown with the label flag added, as
            // it follows from the stored nodes.
            SetComboCell(*m_grid, r, 1, m_created ? GCK_COMBO : (GCK_LABEL | GCK_COMBO), objects, m_objectId);
        } else if (kind == kRowSetup) {
            SetComboCell(*m_grid, r, 1, GCK_COMBO, MbeSetupChoices(m_forced), m_values.setup, &shown);
            m_values.setup = NormaliseSetup(shown);
        } else if (IsMbeNodeRow(kind)) {
            SetComboCell(*m_grid, r, 1, GCK_COMBO, nodes, MbeNode(m_values, kind), &shown);
            // The node reported for the cell goes back into the values, so that they match what
            // the grid displays.
            MbeNode(m_values, kind) = shown;
        } else if (IsMbeOffsetRow(kind)) {
            m_grid->setCellEx(r, 1, GCK_TEXT,
                              Q(Zel::Controls::FormatFieldReal(MbeAngle(m_values, kind), decimals, true)) +
                                  QChar(0x00B0));
        }
    }
}

// Rows are taken in order straight into m_values, so a refusal leaves the rows above it already
// stored there. Without `validate`, an unreadable angle keeps its old value, while a missing node
// is stored as the negative number it came as.
bool CSystemPageParamMBE::readGrid(bool validate, bool* rebuild)
{
    bool changed = false;
    for (int r = 1; r <= static_cast<int>(m_kinds.size()); ++r) {
        const int kind = m_kinds[static_cast<std::size_t>(r - 1)];
        const std::int32_t data = ComboCellData(*m_grid, r, 1);
        if (kind == kRowObject) {
            // Only the object and set-up rows ask for a rebuild: the set-up decides which rows
            // exist, and the object decides which nodes are offered.
            changed = changed || data != m_objectId;
            m_objectId = data;
        } else if (kind == kRowSetup) {
            const std::int32_t setup = NormaliseSetup(data);
            changed = changed || setup != m_values.setup;
            m_values.setup = setup;
        } else if (IsMbeOffsetRow(kind)) {
            const std::optional<double> x = CellReal(*m_grid, r, 1);
            if (x)
                MbeAngle(m_values, kind) = static_cast<float>(*x);
            else if (validate) {
                // The message names the field after the label in column 0 of the same row.
                RefuseCell(*m_grid, r, 1,
                           Zel::Controls::NamedFieldMessage(
                               Zel::Controls::FieldNameFromLabel(m_grid->gridModel()->text(r, 0).toStdString()),
                               Zel::Controls::RealFieldMessage()));
                return false;
            }
        } else if (IsMbeNodeRow(kind)) {
            if (validate && data < 0) {
                RefuseCell(*m_grid, r, 1, "Please select a valid node");
                return false;
            }
            MbeNode(m_values, kind) = data;
        }
    }
    // Applied after the loop, so a forced set-up wins over whatever the set-up row returned.
    if (m_forced)
        m_values.setup = *m_forced;
    if (rebuild)
        *rebuild = changed;
    return true;
}

// The cells must be read first, because buildGrid() initialises the grid again. showValues() runs
// even without a rebuild and puts a typed angle back in the page's number format.
void CSystemPageParamMBE::cellEdited()
{
    bool rebuild = false;
    readGrid(false, &rebuild);
    if (rebuild)
        buildGrid();
    showValues();
}

void CSystemPageParamMBE::newNode(bool rx)
{
    if (m_objectId < 0)
        return;
    // The launcher reports the new node through this target; a negative return value ends the
    // command with nothing changed.
    NewNodeTarget target;
    if (m_sheet.model().launchers().NewNodeForCombo(m_objectId, &target, false) < 0)
        return;
    const std::int32_t node = target.node;
    // Reading the grid first keeps other edits. Done after the assignment below, it would put the
    // node still shown in the cell over the new one.
    readGrid(false);
    (rx ? m_values.rxNode : m_values.txNode) = node;
    // Must come before save(), which reads the grid again and would otherwise take the old node
    // back from its cell.
    showValues();
    save(false);
}

void CSystemPageParamMBE::editNode(bool rx)
{
    const std::span<const std::uint8_t> b = block();
    if (b.empty())
        return;
    // The node to edit comes from the stored block and not from the grid, so a node picked in the
    // grid counts here once it has been saved.
    const MbeValues stored = ReadMbe(b);
    NoComboTarget none;
    m_sheet.model().launchers().EditNodeForCombo(rx ? stored.rxNode : stored.txNode, &none, false);
    readGrid(false);
    // Fetches the object and node lists again, in case the editor changed what they show.
    showValues();
}

bool CSystemPageParamMBE::save(bool validate)
{
    SystemSheetModel& model = m_sheet.model();
    // The plain controls are collected in a copy, so a refusal among them leaves m_values as it
    // was. Without `validate`, an unreadable entry keeps the value held before.
    MbeValues v = m_values;
    const std::optional<std::int32_t> beams = EditInteger(m_beams, false);
    if (beams && ValidBeamCount(*beams)) {
        v.maxBeams = *beams;
    } else if (validate) {
        Warn(Zel::Controls::FieldMessage(m_beams, "Please enter a valid number of beams between 1 and 65535"));
        m_beams->setFocus();
        return false;
    }
    if (m_slotEditShown) {
        const std::optional<std::int32_t> slot = EditInteger(m_slotEdit, validate);
        if (slot && *slot >= 0 && *slot <= kSlotLimit) {
            m_slot = *slot;
        } else if (validate) {
            // This message is for a number that was read but lies out of range; an entry that gave
            // no number gets no message here.
            if (slot)
                Warn(Zel::Controls::FieldMessage(m_slotEdit, Zel::Controls::IntegerRangeMessage(0, kSlotLimit)));
            m_slotEdit->setFocus();
            return false;
        }
    }
    if (const std::optional<double> velocity = EditReal(m_velocity, validate && m_velocity->isEnabled()))
        v.velocity = static_cast<float>(*velocity);
    else if (validate && m_velocity->isEnabled())
        return false;
    v.svSource = m_manual->isChecked() && m_manual->isEnabled() ? 1 : 0;
    v.rollStab = m_roll->isChecked() && m_roll->isEnabled();
    v.pitchStab = m_pitch->isChecked() && m_pitch->isEnabled();
    v.heave = m_heave->isChecked() && m_heave->isEnabled();
    // The grid reads into the page's values; keep what the controls gave.
    m_values.maxBeams = v.maxBeams;
    m_values.velocity = v.velocity;
    m_values.svSource = v.svSource;
    m_values.rollStab = v.rollStab;
    m_values.pitchStab = v.pitchStab;
    m_values.heave = v.heave;
    // On a refusal here the controls' values are already in m_values, but the block is still
    // untouched.
    if (!readGrid(validate))
        return false;
    const std::span<std::uint8_t> b = block();
    // Having no block to write counts as a failure only when validating, so leaving backwards is
    // not held up.
    if (b.empty())
        return !validate;
    if (m_slotListShown) {
        // Nothing chosen in the list keeps the stored text.
        if (m_slotList->currentIndex() >= 0)
            m_values.slot = m_slotList->currentText().toStdString();
    } else {
        // Stored as plain digits, so a slot of 7 becomes "7".
        m_values.slot = std::to_string(m_slot);
    }
    // Has to follow readGrid(), which may just have changed the set-up or the transmit values, and
    // precede the write.
    if (m_values.setup == 1)
        CopyTxToRx(m_values);
    WriteMbe(b, m_values);
    ClearSystemKeys(model.item);
    return true;
}

// Saves without validation and ignores the result, so a half-filled page never stops the user from
// going back.
Leave CSystemPageParamMBE::back()
{
    save(false);
    return Leave::go();
}

}  // namespace Zel::SystemEditors

/*
 * Implements the small dialogs of the shape tools, which share one cycle around ToolDialog::run().
 * The caller sets the dialog's value fields, run() has showValues() copy them into the controls,
 * and accept() writes the controls back and closes. Where numbers are typed, accept() works on
 * local copies and returns early on a bad entry, so the dialog stays open with its numeric fields
 * unchanged. The caller reads the fields after run() reports acceptance. A hook shared by all
 * these dialogs can take the place of the modal loop.
 */
#include "object-editors/ShapeToolDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>
#include <tuple>

#include "object-editors/DialogParts.h"
#include "controls/core/SheetFields.h"
#include "controls/grid/ColourWidgets.h"
#include "controls/wizard/Bindings.h"
#include "database/items/ItemData.h"
#include "document/ComboSources.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/text/TextFormats.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Bindings;
using namespace Zel::Objects;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

QString Formatted(double v, int decimals) { return QString::fromStdString(FormatDoubleTrimZeros(v, decimals)); }

// Reads the edits as numbers; false (with the usual message) when one is not.
bool ReadNumbers(std::initializer_list<std::pair<QLineEdit*, double*>> fields)
{
    // The bindings write into values and not into the caller's variables, which are assigned only
    // after every edit has passed. With "5" in the first edit and "abc" in the second, neither
    // target changes. values is filled completely before the first binding, because a later
    // push_back could move the numbers the bindings point to.
    Bindings b;
    std::vector<double> values;
    values.reserve(fields.size());
    for (const auto& f : fields)
        values.push_back(*f.second);
    std::size_t i = 0;
    for (const auto& f : fields)
        b.real(f.first, values[i++], -kMax, kMax, 0, Zel::Controls::RealFieldMessage());
    if (!b.toModel(true))
        return false;
    i = 0;
    for (const auto& f : fields)
        *f.second = values[i++];
    return true;
}

ToolDialog::Hook& HookSlot()
{
    // A function-local static is built on first use, so a hook can be set even during static
    // initialisation of another source file.
    static ToolDialog::Hook hook;
    return hook;
}

}  // namespace

void ToolDialog::setHook(Hook hook) { HookSlot() = std::move(hook); }

int ToolDialog::run()
{
    // Must come before the hook as well, so that the hook finds the controls filled just as a user
    // would. What the hook returns stands in for the result of exec().
    showValues();
    if (HookSlot())
        return HookSlot()(*this);
    return exec();
}

// ---- Generate Shape --------------------------------------------------------------------------

GenerateShapeDialog::GenerateShapeDialog(int decimals, const std::string& unit, QWidget* parent)
    : ToolDialog(parent), m_decimals(decimals)
{
    setObjectName("generateShape");
    setWindowTitle("Generate Shape");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Dimensions", this);
    auto* grid = new QGridLayout(group);
    m_length = NumberField("length", group);
    m_width = NumberField("width", group);
    m_colour = new S52ColourSelector(1, group);
    m_colour->setObjectName("colour");
    NameContrastingWhite(m_colour);
    const QString u = QString::fromStdString(unit);
    grid->addWidget(new QLabel("Length:", group), 0, 0);
    grid->addWidget(m_length, 0, 1);
    grid->addWidget(new QLabel(u, group), 0, 2);
    grid->addWidget(new QLabel("Width:", group), 1, 0);
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(new QLabel(u, group), 1, 2);
    grid->addWidget(new QLabel("Color:", group), 2, 0);
    grid->addWidget(m_colour, 2, 1, 1, 2);
    layout->addWidget(group);
    layout->addWidget(DialogButtons(this));
    connect(m_length, &QLineEdit::editingFinished, this, [this] { reformat(); });
    connect(m_width, &QLineEdit::editingFinished, this, [this] { reformat(); });
    // activated is sent for a choice by the user only, so selectValue() in showValues() does not
    // overwrite colour. A pick is stored at once, without waiting for accept().
    connect(m_colour, &QComboBox::activated, this,
            [this] { colour = GetDefaultObjectColor(static_cast<unsigned>(m_colour->value()), 1); });
}

void GenerateShapeDialog::showValues()
{
    // The selector shows the nearest named colour, while colour itself keeps its exact value until
    // the user picks an entry.
    m_colour->selectValue(FindClosestNamedColor(colour));
    m_length->setText(Formatted(length, m_decimals));
    m_width->setText(Formatted(width, m_decimals));
}

void GenerateShapeDialog::reformat()
{
    bool ok1 = false, ok2 = false;
    const double l = m_length->text().trimmed().toDouble(&ok1);
    const double w = m_width->text().trimmed().toDouble(&ok2);
    if (ok1)
        m_length->setText(Formatted(l, m_decimals));
    if (ok2)
        m_width->setText(Formatted(w, m_decimals));
}

void GenerateShapeDialog::accept()
{
    double l = length, w = width;
    if (!ReadNumbers({{m_length, &l}, {m_width, &w}}))
        return;
    // A zero or negative size gives no outline: refused at its field.
    for (const auto& [value, edit, message] : {std::tuple{l, m_length, "Please enter a length greater than zero"},
                                               std::tuple{w, m_width, "Please enter a width greater than zero"}}) {
        // Written as a negated comparison so that NaN is refused too. Length is tested before
        // width, and neither field is stored unless both pass: length 10 with width 0 leaves the
        // old length in place.
        if (!(value > 0)) {
            Zel::ShowMessage(message, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    length = l;
    width = w;
    QDialog::accept();
}

// ---- Define Scale Factor ----------------------------------------------------------------------

ScaleFactorDialog::ScaleFactorDialog(int decimals, QWidget* parent) : ToolDialog(parent), m_decimals(decimals)
{
    setObjectName("scaleFactor");
    setWindowTitle("Define Scale Factor");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    m_factor = NumberField("factor", group);
    form->addRow("Scale Factor:", m_factor);
    layout->addWidget(group);
    layout->addWidget(DialogButtons(this));
}

void ScaleFactorDialog::showValues() { m_factor->setText(Formatted(factor, m_decimals)); }

void ScaleFactorDialog::accept()
{
    double f = factor;
    if (!ReadNumbers({{m_factor, &f}}))
        return;
    // Only zero is refused; a negative factor such as -1 is accepted.
    if (f == 0.0) {
        Zel::ShowMessage("Please enter a valid scale factor", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        m_factor->setFocus();
        return;
    }
    factor = f;
    QDialog::accept();
}

// ---- Shift vessel shape points -------------------------------------------------------------------

ShiftShapeDialog::ShiftShapeDialog(int decimals, int disabledAxis, QWidget* parent)
    : ToolDialog(parent), m_decimals(decimals)
{
    setObjectName("shiftShape");
    setWindowTitle("Shift vessel shape points");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("Enter the distances over which the selected vessel shape points will shift.", this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    const char* names[3] = {"x", "y", "z"};
    const char* labels[3] = {"X:", "Y:", "Z:"};
    for (int i = 0; i < 3; ++i) {
        m_edits[i] = NumberField(names[i], this);
        form->addRow(labels[i], m_edits[i]);
    }
    layout->addLayout(form);
    layout->addWidget(DialogButtons(this, "&OK"));
    // 1 Z, 2 X, 3 Y.
    const int disabled = disabledAxis == 1 ? 2 : disabledAxis == 2 ? 0 : disabledAxis == 3 ? 1 : -1;
    // disabledAxis 1 locks index 2, the Z edit; a value outside 1 to 3 leaves all three open. A
    // locked edit is still filled by showValues() and still handed to ReadNumbers() with the
    // others.
    if (disabled >= 0)
        m_edits[disabled]->setEnabled(false);
}

void ShiftShapeDialog::showValues()
{
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
        m_edits[i]->setText(Formatted(v[i], m_decimals));
}

void ShiftShapeDialog::accept()
{
    double v[3] = {x, y, z};
    if (!ReadNumbers({{m_edits[0], &v[0]}, {m_edits[1], &v[1]}, {m_edits[2], &v[2]}}))
        return;
    x = v[0];
    y = v[1];
    z = v[2];
    QDialog::accept();
}

// ---- CSV file options -------------------------------------------------------------------------

CsvOptionsDialog::CsvOptionsDialog(QWidget* parent) : ToolDialog(parent)
{
    setObjectName("csvOptions");
    setWindowTitle("Comma Separated Value File for Vessel Shapes");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_format = new QComboBox(this);
    m_format->setObjectName("format");
    // The position in this list is the item's data and ends up in format, so reordering the
    // entries changes what a stored format means. Adding 3 to a format without Z gives the same
    // columns with Z: 1 is "X, Y, pen, color", 4 is "X, Y, Z, pen, color".
    const char* formats[] = {"X, Y, pen",    "X, Y, pen, color",    "X, Y, pen, fill, color, style",
                             "X, Y, Z, pen", "X, Y, Z, pen, color", "X, Y, Z, pen, fill, color, style"};
    for (int i = 0; i < 6; ++i)
        m_format->addItem(formats[i], i);
    m_penMode = new QComboBox(this);
    m_penMode->setObjectName("penMode");
    m_penMode->addItem("pen up = 0; pen down = 1", 0);
    m_penMode->addItem("pen down = 0; pen up = 1", 1);
    form->addRow("Format:", m_format);
    form->addRow("Pen Mode:", m_penMode);
    layout->addLayout(form);
    layout->addWidget(DialogButtons(this));
}

void CsvOptionsDialog::showValues()
{
    // findData() returns -1 for an unknown value; the first entry is then selected, and accept()
    // would store its data, 0.
    m_format->setCurrentIndex(std::max(0, m_format->findData(format)));
    m_penMode->setCurrentIndex(std::max(0, m_penMode->findData(penMode)));
}

void CsvOptionsDialog::accept()
{
    format = m_format->currentData().toInt();
    penMode = m_penMode->currentData().toInt();
    QDialog::accept();
}

// ---- Import from dredge head model ---------------------------------------------------------------

ImportFromDredgeDialog::ImportFromDredgeDialog(ComboSources& doc, const std::string& ownName, std::int32_t ownId,
                                               QWidget* parent)
    : ToolDialog(parent), m_doc(doc)
{
    setObjectName("importFromDredge");
    setWindowTitle("Import Vessel Shape from Dredge Head Model");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("Select \"Dredging Tool\" object.  The vessel shape will be created from the dredge head "
                            "model using a convex hull algorithm.",
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    m_object = new QComboBox(this);
    m_object->setObjectName("object");
    m_headNode = new QComboBox(this);
    m_headNode->setObjectName("headNode");
    m_pitch = new QCheckBox("Dredge Head Pitch Offset 90\u00B0", this);
    m_pitch->setObjectName("pitchOffset");
    m_ladder = new QCheckBox("Create a cutter ladder shape:", this);
    m_ladder->setObjectName("cutterLadder");
    m_trunnion = new QComboBox(this);
    m_trunnion->setObjectName("trunnionNode");
    m_trunnionLabel = new QLabel("Trunnion Node:", this);
    form->addRow("Object:", m_object);
    form->addRow("Dredge Head Node:", m_headNode);
    form->addRow(m_pitch);
    form->addRow(m_ladder);
    form->addRow(m_trunnionLabel, m_trunnion);
    layout->addLayout(form);
    layout->addWidget(DialogButtons(this, "Import"));

    // The object being edited comes first under its own name and id; the loop below skips ownId so
    // that it is not listed twice.
    m_object->addItem(QString::fromStdString(ownName + " <own>"), ownId);
    for (const sItemData& record : doc.items) {
        if (record.type != kObjectItemType)
            continue;
        CItemData item(&record);
        const std::uint8_t* object = item.GetBlock(BlockObject, 1);
        if (!object)
            continue;
        const sObjectRecord definition = sObjectRecord::Read({object, sObjectRecord::kSize});
        if (definition.type != 12 || definition.objectId == ownId)
            continue;
        // The old outline block takes precedence and the other is read only when it is absent. An
        // object with neither is not offered, since the name and id of its entry come from the
        // outline header.
        const std::uint8_t* outline = item.GetBlock(BlockOutlineOld, 1);
        if (!outline)
            outline = item.GetBlock(BlockOutline, 1);
        if (!outline)
            continue;
        const sOutlineHeader header = sOutlineHeader::Read({outline, sOutlineHeader::kSize});
        m_object->addItem(QString::fromStdString(header.name), header.objectId);
    }
    m_object->setCurrentIndex(0);
    // Connected only after the list is filled, because adding the first item to an empty combo box
    // already changes its index. The node lists are then filled once, by the explicit call at the
    // end.
    connect(m_object, &QComboBox::currentIndexChanged, this, [this] { objectChanged(); });
    connect(m_ladder, &QCheckBox::toggled, this, [this] { applyEnabling(); });
    objectChanged();
}

void ImportFromDredgeDialog::objectChanged()
{
    m_headNode->clear();
    m_trunnion->clear();
    // An empty selection is treated like an object with id 0: there are no nodes to look up, and
    // the reference point is the only head node on offer.
    const std::int32_t id = m_object->currentIndex() >= 0 ? m_object->currentData().toInt() : 0;
    if (id != 0) {
        for (const ComboItem& e : m_doc.FillNodeCombo(id, false)) {
            m_headNode->addItem(QString::fromStdString(e.text), e.data);
            m_trunnion->addItem(QString::fromStdString(e.text), e.data);
        }
        if (m_headNode->count() > 0)
            m_headNode->setCurrentIndex(0);
        if (m_trunnion->count() > 0)
            m_trunnion->setCurrentIndex(0);
    } else {
        // m_trunnion stays empty in this branch, so accept() stores -1 as trunnionNodeId.
        m_headNode->addItem("<Object reference point>", 0);
        m_headNode->setCurrentIndex(0);
    }
    applyEnabling();
}

void ImportFromDredgeDialog::applyEnabling()
{
    const bool ladder = m_ladder->isChecked();
    m_trunnion->setEnabled(ladder);
    m_trunnionLabel->setEnabled(ladder);
    // A single entry leaves nothing to choose. The test depends on the count, which is why
    // objectChanged() calls this after refilling the lists.
    m_headNode->setEnabled(m_headNode->count() > 1);
    m_pitch->setEnabled(true);
}

void ImportFromDredgeDialog::accept()
{
    cutterLadder = m_ladder->isChecked();
    pitchOffset90 = m_pitch->isChecked();
    // The combo boxes are read whether enabled or not: trunnionNodeId can hold a node even with
    // cutterLadder false, so cutterLadder has to be checked first.
    auto data = [](QComboBox* box) { return box->currentIndex() >= 0 ? box->currentData().toInt() : -1; };
    objectId = data(m_object);
    headNodeId = data(m_headNode);
    trunnionNodeId = data(m_trunnion);
    QDialog::accept();
}

}  // namespace Zel::ObjectEditors

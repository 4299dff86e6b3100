/*
 * Shows a dredge head model as a table of cell heights and hands the edits back to the wizard's
 * object. activate loads the object's item into m_model and copies it to the widgets; from then on
 * the widgets hold the edits, and apply passes them to m_model when the page is left, before the
 * model info and before an import. A cell's status is kept as its background colour, so painting
 * and reading must agree on the colours. A default shape or an import changes the model first and
 * then redraws the table from it. The small dialogs return their results in public members that
 * are written once the input has been accepted.
 */
#include "object-editors/HeadModelPage.h"

#include "controls/common/FieldLength.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "object-editors/DialogParts.h"
#include "object-editors/core/ObjectSheetModel.h"
#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "object-editors/HeadModelImportDialog.h"
#include "objects/dredging/Footprint.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Bindings;
using Zel::Controls::Leave;
using namespace Zel::Dredging;

namespace {

// The model keeps its lengths in single precision: a value beyond a float is refused.
constexpr double kBig = std::numeric_limits<float>::max();

// A length the model holds in single precision, with at least `decimals` decimals and no
// more than a float carries: "1.111", never "1.1109999418".
std::string FloatLengthText(double value, int decimals)
{
    // A float carries about seven digits, so the digits before the point are taken off seven to
    // get the decimals. 1.1109999418 has one integer digit, is written with six decimals as
    // "1.111000" and, with `decimals` 3, is cut to "1.111". 250.5 has three and is written with
    // four. The clamp needs `decimals` to be at most 10.
    const double magnitude = std::fabs(value);
    // Infinity and NaN leave here, because the logarithm below could not be turned into a digit
    // count for them.
    if (!std::isfinite(magnitude))
        return FormatString("%lf", value);
    // Anything below 1 counts as one digit, which also keeps zero away from log10. 1000 gives
    // floor(3) + 1 = 4 digits.
    const int integerDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    std::string text = FormatString("%.*lf", std::clamp(7 - integerDigits, decimals, 10), value);
    TrimTrailingZeros(text, decimals, '.');
    return text;
}

// The colour is also the store of the status: cellStatus compares a cell's background with the
// colour given here for status 0. An included colour must therefore differ from the excluded one
// of the same kind of cell. A status other than 0 is painted as excluded.
QColor CellColour(bool middle, int status)
{
    if (middle)
        return status == 0 ? QColor(0, 255, 0) : QColor(253, 131, 49);
    return status == 0 ? QColor(255, 255, 255) : QColor(255, 0, 0);
}

}  // namespace

// ---- Dialogs -------------------------------------------------------------------------------

DefaultHeadShapeDialog::DefaultHeadShapeDialog(QWidget* parent) : ToolDialog(parent)
{
    setObjectName("defaultHeadShape");
    setWindowTitle("Load default dredge head shape");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("Fill cells with default shape:\nRectangular: all cells are filled with maximum Z.\n"
                            "Triangular/Radial: centre column filled with maximum Z, outer columns zero, in between "
                            "interpolation.",
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    m_shape = new QComboBox(this);
    m_shape->setObjectName("shape");
    // Alphabetical, as the list sorts them.
    m_shape->addItem("Radial (e.g. Cutter)", 2);
    // The number beside each name is the shape code handed to FillDefaultShape, so the list order
    // can change without changing the codes. Index 1 below must then still be the intended first
    // choice.
    m_shape->addItem("Rectangle", 1);
    m_shape->addItem("Triangle Wedged", 0);
    m_shape->setCurrentIndex(1);
    m_height = NumberField("maxZ", this);
    // Shows maxHeight as it stands during construction; a value set on the member later does not
    // reach the field.
    m_height->setText(QString::number(maxHeight));
    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(m_height);
    heightRow->addWidget(new QLabel("[+Up, -Down]", this));
    m_rotate = new QCheckBox("Rotate shape by 90\u00B0", this);
    m_rotate->setObjectName("rotate");
    // Starts disabled because the list starts on the rectangle and shapeChanged, connected at the
    // end, has not run yet.
    m_rotate->setEnabled(false);
    form->addRow("Shape:", m_shape);
    form->addRow("Max. Z:", heightRow);
    form->addRow(m_rotate);
    layout->addLayout(form);
    layout->addWidget(DialogButtons(this));
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this] { shapeChanged(); });
}

void DefaultHeadShapeDialog::shapeChanged()
{
    // Code 0 is the wedge, the one shape that can be rotated. The tick is removed for the others,
    // as accept reads the box even while it is disabled.
    const bool wedge = m_shape->currentData().toInt() == 0;
    m_rotate->setEnabled(wedge);
    if (!wedge)
        m_rotate->setChecked(false);
}

void DefaultHeadShapeDialog::accept()
{
    // The entry is read into a local copy first. If it is refused, the function returns before
    // QDialog::accept, so the dialog stays open and the three members keep their values.
    double h = maxHeight;
    Bindings b;
    b.real(m_height, h, -kBig, kBig, 0, Zel::Controls::RealFieldMessage());
    if (!b.toModel(true))
        return;
    maxHeight = h;
    shape = m_shape->currentData().toInt();
    rotate = m_rotate->isChecked();
    QDialog::accept();
}

// `row` and `column` are shown as they come, so the caller passes them counted from 1. They matter
// for a single cell; with several cells the title names none.
CellPropertiesDialog::CellPropertiesDialog(bool multiple, int row, int column, QWidget* parent) : ToolDialog(parent)
{
    setObjectName("cellProperties");
    setWindowTitle(multiple ? QString("Cell Properties - multiple selection")
                            : QString("Cell Properties - Row %1 Column %2").arg(row).arg(column));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_status = new QComboBox(this);
    m_status->setObjectName("status");
    m_status->addItem("Exclude from calculation", 1);
    m_status->addItem("Include in calculation", 0);
    m_height = NumberField("z", this);
    m_statusOnly = new QCheckBox("Update status only", this);
    m_statusOnly->setObjectName("statusOnly");
    // With a single cell the box is hidden and stays unticked unless statusOnly was set
    // beforehand, so the height is taken too.
    m_statusOnly->setVisible(multiple);
    form->addRow("Status:", m_status);
    form->addRow("Z:", m_height);
    form->addRow(m_statusOnly);
    layout->addLayout(form);
    layout->addWidget(DialogButtons(this));
    connect(m_statusOnly, &QCheckBox::toggled, this, [this](bool on) { m_height->setEnabled(!on); });
}

void CellPropertiesDialog::showValues()
{
    // findData gives -1 for a status that is neither 0 nor 1. Index 0, the exclusion, is chosen
    // then, which matches CellColour painting such a status as excluded.
    const int i = m_status->findData(status);
    m_status->setCurrentIndex(i < 0 ? 0 : i);
    // The page sets height and status after construction, so they are copied to the widgets here
    // and not in the constructor.
    m_height->setText(QString::fromStdString(HeadCellText(height)));
    m_statusOnly->setChecked(statusOnly);
}

void CellPropertiesDialog::accept()
{
    // Works as in the default shape dialog: a refused height leaves height, status and statusOnly
    // as they were. With "Update status only" ticked the page ignores the returned height and
    // passes no text to setCell.
    double h = height;
    Bindings b;
    b.real(m_height, h, -kBig, kBig, 0, Zel::Controls::RealFieldMessage());
    if (!b.toModel(true))
        return;
    height = h;
    status = m_status->currentData().toInt();
    statusOnly = m_statusOnly->isChecked();
    QDialog::accept();
}

HeadModelInfoDialog::HeadModelInfoDialog(const CDredgeHeadModel& model, QWidget* parent) : ToolDialog(parent)
{
    setObjectName("headModelInfo");
    setWindowTitle("Dredge Head Model Info");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto field = [&](const char* name, const QString& text) {
        auto* e = NumberField(name, this);
        e->setReadOnly(true);
        e->setText(text);
        return e;
    };
    // The model counts the included cells, so the excluded ones are the difference: 25 cells with
    // 21 included show 4.
    const int cells = model.matrix.GetCellCount();
    form->addRow("Cell count:", field("cellCount", QString::number(cells)));
    form->addRow("Excluded cell count:",
                 field("excludedCount", QString::number(cells - model.matrix.GetIncludedCellCount())));
    form->addRow("Cell length starboard:",
                 field("cellStarboard", QString::asprintf("%.2f", model.cellLengthStarboard)));
    form->addRow("Cell length forward:", field("cellForward", QString::asprintf("%.2f", model.cellLengthForward)));
    form->addRow("Volume:", field("volume", QString::asprintf("%.2f", model.GetVolume(100))));
    layout->addLayout(form);
    layout->addWidget(DialogButtons(this, {}, false));
}

// ---- Page ----------------------------------------------------------------------------------

DredgeModelPage::DredgeModelPage(ObjectSheetModel& object)
    : WizardPage(static_cast<int>(ObjectPage::DredgeModel),
                 QString::fromStdString(ObjectPageTitle(ObjectPage::DredgeModel))),
      m_object(object)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName("description");
    Zel::Controls::LimitFieldLength(m_description, 31);
    m_columns = new QSpinBox(this);
    m_columns->setObjectName("columns");
    m_rows = new QSpinBox(this);
    m_rows->setObjectName("rows");
    // Starting at 1 with a step of 2, the arrows stay on odd counts. An even count can still be
    // typed and is raised by resizeToCounts. The upper limit is odd as well, so raising 100 to 101
    // stays in range.
    for (QSpinBox* s : {m_columns, m_rows}) {
        s->setRange(1, 101);
        s->setSingleStep(2);
    }
    m_width = NumberField("width", this);
    m_length = NumberField("length", this);
    m_offset = NumberField("heightOffset", this);
    form->addWidget(new QLabel("Description:", this), 0, 0);
    form->addWidget(m_description, 0, 1, 1, 3);
    form->addWidget(new QLabel("Number of Columns (Width):", this), 1, 0);
    form->addWidget(m_columns, 1, 1);
    form->addWidget(new QLabel("Overall Width:", this), 1, 2);
    form->addWidget(m_width, 1, 3);
    form->addWidget(new QLabel("Number of Rows (Length):", this), 2, 0);
    form->addWidget(m_rows, 2, 1);
    form->addWidget(new QLabel("Overall Length:", this), 2, 2);
    form->addWidget(m_length, 2, 3);
    form->addWidget(new QLabel("Height Offset:", this), 3, 2);
    form->addWidget(m_offset, 3, 3);
    layout->addLayout(form);
    // The model's overall sizes run between the centres of its outer cells; its cells and its volume reach
    // half a cell beyond them on every side.
    auto* sizes = new QLabel("Overall width and length are measured between the centres of the outer cells; each "
                             "cell is one cell length wide, so the cells and the volume reach half a cell further.",
                             this);
    sizes->setObjectName("sizesNote");
    sizes->setWordWrap(true);
    layout->addWidget(sizes);
    m_countNote = new QLabel(this);
    m_countNote->setObjectName("countNote");
    layout->addWidget(m_countNote);
    // Starts with one cell; modelToGrid gives the table its real size when the page is activated.
    m_grid = new QTableWidget(1, 1, this);
    m_grid->setObjectName("cells");
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    auto* defaults = new QPushButton("&Default...", this);
    defaults->setObjectName("defaultShape");
    auto* import = new QToolButton(this);
    import->setObjectName("import");
    import->setText("&Import...");
    import->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(import);
    // Offered only when a mapping file reader is installed.
    if (HeadModelImportDialog::HasOpener())
        menu->addAction("From Mapping File...", this, &DredgeModelPage::importMappingFile);
    menu->addAction("From Cutter Definition File...", this, &DredgeModelPage::importCutterFile);
    import->setMenu(menu);
    auto* infoButton = new QPushButton("&Info...", this);
    infoButton->setObjectName("info");
    auto* cell = new QPushButton("Cell...", this);
    cell->setObjectName("cell");
    // The list type is spelled out because the four pointers have different types, from which no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{defaults, import, infoButton, cell})
        buttons->addWidget(w);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(defaults, &QPushButton::clicked, this, &DredgeModelPage::defaultShape);
    connect(infoButton, &QPushButton::clicked, this, &DredgeModelPage::info);
    connect(cell, &QPushButton::clicked, this, &DredgeModelPage::cellProperties);
    // editingFinished is used and not valueChanged, because a count being typed passes through
    // smaller values: on the way to 15 the box holds 1, and a table cut to one column would lose
    // the text of the other cells.
    for (QSpinBox* s : {m_columns, m_rows})
        connect(s, &QSpinBox::editingFinished, this, &DredgeModelPage::resizeToCounts);
}

// Loads the model from the object's item at each activation, so widget contents that were not
// applied before are replaced. The count note is set last and replaces a note left by an earlier
// resizeToCounts.
void DredgeModelPage::activate()
{
    setWizardButtons(true, true, false);
    m_model.Load(m_object.item);
    modelToPage();
    m_countNote->setText(QString::fromStdString(m_model.countNote));
}

void DredgeModelPage::showDimensions(const HeadModelFields& f)
{
    // The unit context sets the least number of decimals; FloatLengthText adds more where the
    // value needs them.
    const int d = m_object.unitContext().GetDecimalsForValueKind(0);
    m_offset->setText(QString::fromStdString(FloatLengthText(f.heightOffset, d)));
    m_length->setText(QString::fromStdString(FloatLengthText(f.length, d)));
    m_width->setText(QString::fromStdString(FloatLengthText(f.width, d)));
}

// Overwrites each field and the table with m_model, so edits that should survive must have been
// applied before. Setting the spin boxes from code does not emit editingFinished, so
// resizeToCounts does not run here.
void DredgeModelPage::modelToPage()
{
    const HeadModelFields f = m_model.Fields();
    m_description->setText(QString::fromStdString(f.description));
    m_columns->setValue(f.columns);
    m_rows->setValue(f.rows);
    showDimensions(f);
    modelToGrid();
}

// Sets the table to the given size and keeps the text of the cells that remain. Cells beyond a
// smaller size are dropped, new ones start empty, and after a change of size each cell has status
// 0. modelToGrid sets the model's statuses afterwards.
void DredgeModelPage::resizeGrid(int rows, int columns)
{
    if (m_grid->rowCount() == rows && m_grid->columnCount() == columns)
        return;
    m_grid->setRowCount(rows);
    m_grid->setColumnCount(columns);
    QStringList rowNames, columnNames;
    for (int r = 1; r <= rows; ++r)
        rowNames << QString::asprintf("%9d", r);
    for (int c = 1; c <= columns; ++c)
        columnNames << QString::asprintf("%9d", c);
    m_grid->setVerticalHeaderLabels(rowNames);
    m_grid->setHorizontalHeaderLabels(columnNames);
    // The cells are repainted because the middle moves with the size: from 3 by 3 to 5 by 5 it
    // goes from row 2, column 2 to row 3, column 3. A green background left at the old place would
    // be read by cellStatus as excluded, since an included cell there is white.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* old = m_grid->item(r, c);
            const QString text = old ? old->text() : QString();
            setCell(r, c, &text, 0);
        }
}

// A null `text` changes the status alone and leaves the height as it is. The middle cell is worked
// out from the table's current size, so the table must have its final size before cells are set.
void DredgeModelPage::setCell(int row, int column, const QString* text, int status)
{
    QTableWidgetItem* item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item, so it is not deleted here.
        m_grid->setItem(row, column, item);
    }
    if (text)
        item->setText(*text);
    item->setBackground(CellColour(IsMiddleCell(row, column, m_grid->rowCount(), m_grid->columnCount()), status));
}

// Reads the status back from the background: the included colour for this position gives 0.
// Another colour, or a cell without an item, gives 1.
int DredgeModelPage::cellStatus(int row, int column) const
{
    const QTableWidgetItem* item = m_grid->item(row, column);
    const QColor included = CellColour(IsMiddleCell(row, column, m_grid->rowCount(), m_grid->columnCount()), 0);
    return item && item->background().color() == included ? 0 : 1;
}

void DredgeModelPage::modelToGrid()
{
    const HeadGrid grid = m_model.Grid();
    // A model without cells still gets a table of one cell. The column count comes from the first
    // row, which is why the empty case is tested before front() is used.
    const int rows = std::max(1, static_cast<int>(grid.size()));
    const int columns = std::max(1, grid.empty() ? 1 : static_cast<int>(grid.front().size()));
    // Must come before the cells are filled, since setCell colours the middle cell by the table's
    // size and resizeGrid would reset the statuses.
    resizeGrid(rows, columns);
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            const QString text = QString::fromStdString(grid[r][c].text);
            setCell(static_cast<int>(r), static_cast<int>(c), &text, grid[r][c].status);
        }
}

void DredgeModelPage::resizeToCounts()
{
    // A typed 4 becomes 5 and the note reads "4 columns became 5". Both counts are worked out
    // first, because the notes compare them with what the boxes still hold.
    const int columns = OddCellCount(m_columns->value()), rows = OddCellCount(m_rows->value());
    // The grid needs a middle cell: an even count is raised by one, and the page says so.
    QStringList raised;
    if (columns != m_columns->value())
        raised << QString("%1 columns became %2").arg(m_columns->value()).arg(columns);
    if (rows != m_rows->value())
        raised << QString("%1 rows became %2").arg(m_rows->value()).arg(rows);
    m_countNote->setText(raised.isEmpty() ? QString() : "The grid needs a middle cell: " + raised.join(", ") + ".");
    // Written back after the notes are built, as those quote the typed numbers.
    m_columns->setValue(columns);
    m_rows->setValue(rows);
    resizeGrid(rows, columns);
}

// Reads the widgets without checking them: a length that is not a number comes out as 0. apply
// puts the model's lengths in place of these and reads the fields again with a check, whereas
// defaultShape uses them directly.
HeadModelFields DredgeModelPage::takeFields() const
{
    HeadModelFields f;
    f.description = m_description->text().toStdString();
    // The counts come from the table and not from the spin boxes, so they match the cells that
    // takeGrid collects.
    f.columns = m_grid->columnCount();
    f.rows = m_grid->rowCount();
    f.width = m_width->text().trimmed().toDouble();
    f.length = m_length->text().trimmed().toDouble();
    f.heightOffset = m_offset->text().trimmed().toDouble();
    return f;
}

// Gives rows of equal length in table order. A cell without an item becomes an empty text with
// status 1, as cellStatus reports it.
HeadGrid DredgeModelPage::takeGrid() const
{
    HeadGrid grid(static_cast<std::size_t>(m_grid->rowCount()));
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            const QTableWidgetItem* item = m_grid->item(r, c);
            grid[static_cast<std::size_t>(r)].push_back(
                {item ? item->text().toStdString() : std::string(), cellStatus(r, c)});
        }
    return grid;
}

// Takes the page into m_model and the object's item. With `validate` false it serves back and the
// imports, which want the edits taken over without the full check; with true, a refusal moves the
// focus to the entry at fault. Returns false if either the number fields or the model refuse.
bool DredgeModelPage::apply(bool validate)
{
    // Numbers and ranges of the fields first.
    HeadModelFields f = takeFields();
    // The numbers start from the model's, which an entry that cannot be read keeps.
    const HeadModelFields held = m_model.Fields();
    f.width = held.width;
    f.length = held.length;
    f.heightOffset = held.heightOffset;
    Bindings b;
    // Width and length must lie between 0 and 1000, while the height offset may be negative and is
    // bounded by what a float holds.
    b.real(m_width, f.width, 0, 1000, 0, Zel::Controls::RealFieldMessage());
    b.real(m_length, f.length, 0, 1000, 0, Zel::Controls::RealFieldMessage());
    b.real(m_offset, f.heightOffset, -kBig, kBig, 0, Zel::Controls::RealFieldMessage());
    if (!b.toModel(validate))
        return false;
    const StoreResult r = m_model.Apply(m_object.item, f, takeGrid(), validate);
    if (r.ok)
        return true;
    // The model names the place to correct. "cell:3:5" is row 3, column 5 counted from 1, so the
    // table's cell (2, 4) becomes current. Another name is looked up as the object name of a line
    // edit, so renaming a field here breaks that link; a name that is not found leaves the focus
    // alone.
    if (r.focus.rfind("cell:", 0) == 0) {
        int row = 0, column = 0;
        std::sscanf(r.focus.c_str(), "cell:%d:%d", &row, &column);
        m_grid->setCurrentCell(row - 1, column - 1);
        m_grid->setFocus();
    } else if (QLineEdit* e = findChild<QLineEdit*>(QString::fromStdString(r.focus))) {
        e->selectAll();
        e->setFocus();
    }
    return false;
}

Leave DredgeModelPage::back()
{
    // The result is ignored, so a refused value does not hold the user on the page.
    apply(false);
    return Leave::go();
}

Leave DredgeModelPage::next() { return apply(true) ? Leave::go() : Leave::stay(); }

void DredgeModelPage::defaultShape()
{
    DefaultHeadShapeDialog dialog(this);
    if (dialog.run() != QDialog::Accepted)
        return;
    // Uses the sizes now in the fields and the table, even if they have not been applied yet.
    const HeadModelFields f = takeFields();
    m_model.model.FillDefaultShape(dialog.shape, f.width, f.length, dialog.maxHeight, m_grid->columnCount(),
                                   m_grid->rowCount(), dialog.rotate ? 1 : 0);
    // Redraws the table alone, because the model has not taken over the description and lengths
    // typed on the page; modelToPage would replace them with older values.
    modelToGrid();
}

void DredgeModelPage::cellProperties()
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty()) {
        Zel::ShowMessage("Please select a cell first", "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return;
    }
    // The first range supplies the height and status the dialog starts with, though the answer
    // goes to each selected range.
    const QTableWidgetSelectionRange range = ranges.front();
    const bool multiple = m_grid->selectedItems().size() > 1 || ranges.size() > 1;
    // Table positions count from 0 and the title from 1: the cell at (0, 2) is shown as "Row 1
    // Column 3".
    CellPropertiesDialog dialog(multiple, range.topRow() + 1, range.leftColumn() + 1, this);
    const QTableWidgetItem* first = m_grid->item(range.topRow(), range.leftColumn());
    double z = 0;
    ReadHeadCell(first ? first->text().toStdString() : std::string(), z);
    dialog.height = z;
    dialog.status = cellStatus(range.topRow(), range.leftColumn());
    if (dialog.run() != QDialog::Accepted)
        return;
    const QString text = QString::fromStdString(HeadCellText(dialog.height));
    // Ranges may overlap without harm, as each cell receives the same text and status.
    for (const QTableWidgetSelectionRange& r : ranges)
        for (int row = r.topRow(); row <= r.bottomRow(); ++row)
            for (int column = r.leftColumn(); column <= r.rightColumn(); ++column)
                setCell(row, column, dialog.statusOnly ? nullptr : &text, dialog.status);
}

void DredgeModelPage::info()
{
    // The edits are applied first so that the counts and the volume describe what the page shows.
    // If they are refused, apply has set the focus and no info appears.
    if (!apply(true))
        return;
    HeadModelInfoDialog dialog(m_model.model, this);
    dialog.run();
}

void DredgeModelPage::importMappingFile()
{
    // Takes the page's edits into the model before the dialog receives it. modelToPage at the end
    // rewrites the whole page, and edits not applied here would be lost.
    if (!apply(false))
        return;
    const TemplateModel& doc = m_object.templateModel();
    const std::string folder = doc.projectSettings ? doc.projectSettings->GetFolderPath(8, false) : std::string();
    HeadModelImportDialog dialog(folder, m_model.model, this);
    if (dialog.run() != QDialog::Accepted)
        return;
    // Reached after the dialog was accepted, so Cancel leaves the model as it was. This assignment
    // changes the page's model; the object's item follows with the next apply.
    m_model.model = dialog.model();
    modelToPage();
}

void DredgeModelPage::importCutterFile()
{
    // Brings the typed description and height offset into the model, from which they are carried
    // over to the imported one below.
    if (!apply(false))
        return;
    const TemplateModel& doc = m_object.templateModel();
    const std::string folder = doc.projectSettings ? doc.projectSettings->GetFolderPath(64, false) : std::string();
    const std::string path = ChooseFile(false, "Cutter Definition (*.txt)|*.txt|All Files (*)|*|", folder);
    if (path.empty())
        return;
    // The cells are built in a separate model, so a file that cannot be loaded or converted leaves
    // the page's model untouched.
    CCutterModel cutter;
    CDredgeHeadModel imported;
    if (!cutter.Load(path) || !imported.FillFromImportSource(cutter, 0.075, 0.075)) {
        Zel::ShowMessage("Import failed, please check format of cutter definition file.\n [Format: radial "
                         "distance,height]",
                         "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        return;
    }
    // The cutter gives the cells; the description and the height offset are the page's.
    imported.description = m_model.model.description;
    // Must be copied before the assignment below, which replaces the model holding the old value.
    imported.heightOffset = m_model.model.heightOffset;
    m_model.model = imported;
    modelToPage();
    HeadModelInfoDialog dialog(m_model.model, this);
    dialog.run();
}

}  // namespace Zel::ObjectEditors

/*
 * Runs the window in which an outline is edited as a list of polygons, a list of the selected
 * polygon's points and a drawing between them. The model holds the data and the selection, while
 * the grids and the preview are copies refilled from it. A command usually changes the model and
 * then calls rebuild(), passing on the zoom change that the model answered with. An edit inside a
 * grid cell goes to the model at once but has its rebuild postponed to the event loop. While the
 * grids are being filled, m_filling keeps their signals from being taken for user input. The owner
 * fills the model before start(), which draws the first state.
 */
#include "object-editors/OutlineEditorDialog.h"
#include "object-editors/DialogParts.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <chrono>

#include "controls/grid/ColourWidgets.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/text/StringFunctions.h"
#include "object-editors/ShapeToolDialogs.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

// The values index m_guards, which has four elements, so a new enumerator needs a larger array as
// well.
enum Guarded { AddShapeButton, RemoveShapeButton, AddPointButton, RemovePointButton };

QPushButton* Button(const char* text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, so without this the Enter key could press
    // one of these instead of OK.
    b->setAutoDefault(false);
    return b;
}

double Seconds()
{
    using namespace std::chrono;
    // The steady clock never jumps when the system time is set, so the difference between two
    // clicks stays meaningful. The value has no relation to the time of day.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The three reference arguments are both the starting values and the results. They are written
// back after OK alone, so on Cancel the caller's values are untouched.
bool RunGenerateShape(QWidget* parent, int decimals, const std::string& unit, double& length, double& width,
                      ColorRef& colour)
{
    GenerateShapeDialog dialog(decimals, unit, parent);
    dialog.length = length;
    dialog.width = width;
    dialog.colour = colour;
    if (dialog.run() != QDialog::Accepted)
        return false;
    length = dialog.length;
    width = dialog.width;
    colour = dialog.colour;
    return true;
}

// Builds the widgets and connections but shows no data: the grids have no rows until start() fills
// them from the model.
OutlineEditorDialog::OutlineEditorDialog(int decimals, std::string unit, QWidget* parent)
    : ResizableDialog(parent), m_decimals(decimals), m_unit(std::move(unit))
{
    setObjectName("editObjectShape");
    // The key has to be set before start() calls restoreWindowRect(), which places the window.
    setPlacementRegistryKey(kDialogProductKind, kObjectDialogsGroup, "CDiaEditObjectShape");
    setWindowTitle("Edit Object Shape");
    setMinimumSize(637, 256);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(new QLabel("View Mode:", this));
    m_view = new QComboBox(this);
    m_view->setObjectName("viewMode");
    // The view code travels as item data, so rebuild() can find the entry by its code and the
    // order of the entries does not matter.
    for (const auto& [text, code] : OutlineEditorModel::ViewEntries())
        m_view->addItem(QString::fromStdString(text), code);
    viewRow->addWidget(m_view, 1);
    left->addLayout(viewRow);
    m_shapeGrid = new QTableWidget(0, 4, this);
    m_shapeGrid->setObjectName("shapeGrid");
    m_shapeGrid->setHorizontalHeaderLabels({"Polygon", "Pen Style", "Pen Color", "Fill Style"});
    m_shapeGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_shapeGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_shapeGrid->verticalHeader()->hide();
    left->addWidget(m_shapeGrid, 1);
    auto* shapeButtons = new QHBoxLayout;
    auto* add = Button("Add", "addShape", this);
    auto* remove = Button("Remove", "removeShape", this);
    auto* up = Button("Up", "up", this);
    auto* down = Button("Down", "down", this);
    for (QPushButton* b : {add, remove, up, down})
        shapeButtons->addWidget(b);
    left->addLayout(shapeButtons);
    auto* toolButtons = new QHBoxLayout;
    auto* options = new QToolButton(this);
    options->setObjectName("options");
    options->setText("Options");
    options->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(options);
    menu->addAction("&Shift...", this, &OutlineEditorDialog::shiftShapes);
    menu->addAction("S&cale...", this, &OutlineEditorDialog::scaleShapes);
    menu->addSeparator();
    menu->addAction("C&lear", this, &OutlineEditorDialog::clearShapes);
    menu->addSeparator();
    m_cogAction = menu->addAction("S&how CoG", this, &OutlineEditorDialog::toggleCoG);
    m_nodesAction = menu->addAction("Show &Nodes", this, &OutlineEditorDialog::toggleNodes);
    m_autoZoomAction = menu->addAction("&Auto Zoom", this, &OutlineEditorDialog::toggleAutoZoom);
    for (QAction* a : {m_cogAction, m_nodesAction, m_autoZoomAction})
        a->setCheckable(true);
    options->setMenu(menu);
    auto* zoomAllButton = Button("Zoom All", "zoomAll", this);
    auto* zoomPolyButton = Button("Zoom Poly", "zoomPoly", this);
    auto* generateButton = Button("Generate...", "generate", this);
    toolButtons->addWidget(options);
    toolButtons->addWidget(zoomAllButton);
    toolButtons->addWidget(zoomPolyButton);
    toolButtons->addWidget(generateButton);
    left->addLayout(toolButtons);
    body->addLayout(left, 3);

    m_preview = new ShapePreview(this);
    m_preview->setZoomBox(true);
    m_preview->setShowCoG(false);
    // Wheel events of the preview are handled in this dialog's eventFilter().
    m_preview->installEventFilter(this);
    body->addWidget(m_preview, 4);

    auto* right = new QVBoxLayout;
    m_pointGrid = new QTableWidget(0, 3, this);
    m_pointGrid->setObjectName("pointGrid");
    m_pointGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pointGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pointGrid->verticalHeader()->hide();
    right->addWidget(m_pointGrid, 1);
    auto* pointButtons = new QHBoxLayout;
    auto* addPointButton = Button("Add", "addPoint", this);
    auto* removePointButton = Button("Remove", "removePoint", this);
    auto* closeButton = Button("Close", "closePoints", this);
    for (QPushButton* b : {addPointButton, removePointButton, closeButton})
        pointButtons->addWidget(b);
    right->addLayout(pointButtons);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The guard sits in the button's connection and not in addShape() itself, so direct calls of
    // the command are not held back. The same holds for the other three guarded buttons.
    connect(add, &QPushButton::clicked, this, [this] {
        if (guard(AddShapeButton))
            addShape();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (guard(RemoveShapeButton))
            removeShape();
    });
    connect(up, &QPushButton::clicked, this, &OutlineEditorDialog::moveUp);
    connect(down, &QPushButton::clicked, this, &OutlineEditorDialog::moveDown);
    connect(zoomAllButton, &QPushButton::clicked, this, &OutlineEditorDialog::zoomAll);
    connect(zoomPolyButton, &QPushButton::clicked, this, &OutlineEditorDialog::zoomPoly);
    connect(generateButton, &QPushButton::clicked, this, &OutlineEditorDialog::generate);
    connect(addPointButton, &QPushButton::clicked, this, [this] {
        if (guard(AddPointButton))
            addPoint();
    });
    connect(removePointButton, &QPushButton::clicked, this, [this] {
        if (guard(RemovePointButton))
            removePoint();
    });
    connect(closeButton, &QPushButton::clicked, this, &OutlineEditorDialog::closePoints);
    // The activated signal comes from a user's choice and not from setCurrentIndex(), so rebuild()
    // can set the entry without calling setView() again.
    connect(m_view, &QComboBox::activated, this, [this] { setView(m_view->currentData().toInt()); });
    // Selecting a polygon refills the point grid but leaves the shape grid alone, since that grid
    // is the sender and its rows have not changed. The flag is raised around the fill because new
    // items and a new current cell would otherwise fire the two point grid handlers below.
    connect(m_shapeGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_filling)
            return;
        applyRefit(m_model.SelectRow(row));
        m_filling = true;
        fillPointGrid();
        m_filling = false;
        m_preview->setShapes(m_model.shapes);
    });
    connect(m_pointGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_filling)
            return;
        m_model.SelectVertex(row);
        m_preview->setShapes(m_model.shapes);
    });
    // QTableWidget emits cellChanged for items set by code too, so without the flag each filled
    // cell would be stored as if it had been typed.
    connect(m_pointGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!m_filling)
            pointCellChanged(row, column);
    });
}

void OutlineEditorDialog::setNodes(std::vector<PreviewNode> nodes) { m_preview->setNodes(std::move(nodes)); }

// Each button has its own guard, so a click on Add does not count against a following click on
// Remove.
bool OutlineEditorDialog::guard(int button) { return m_guards[button].Accept(Seconds()); }

// The model's view settings reach the preview before the first drawing. The refit that SelectRow()
// returns is dropped because the rebuild fits the whole outline anyway; row -1 stands for no
// selection when no polygon is listed.
void OutlineEditorDialog::start()
{
    restoreWindowRect();
    m_preview->setView(m_model.view);
    m_preview->setShowCoG(m_model.showCoG);
    m_preview->setShowNodes(m_model.showNodes);
    m_model.SelectRow(m_model.ListedShapes().empty() ? -1 : 0);
    rebuild(Refit::All);
    if (m_model.shapes.IsEmpty()) {
        // The generator opens by itself on the editor still shown, still empty and not covered
        // by another window; the timer dies with the dialog.
        QTimer::singleShot(500, this, [this] {
            if (m_model.shapes.IsEmpty() && ShownUncovered(*this))
                generate();
        });
    }
}

// The model must be filled before this call. Code that runs the dialog without exec() has to call
// start() itself.
int OutlineEditorDialog::exec()
{
    start();
    return ResizableDialog::exec();
}

// Expects the caller to have raised m_filling, because setting the items and the current cell
// emits signals.
void OutlineEditorDialog::fillShapeGrid()
{
    m_model.TakePaletteColours();
    const std::vector<int> listed = m_model.ListedShapes();
    m_shapeGrid->clearContents();
    m_shapeGrid->setRowCount(static_cast<int>(listed.size()));
    for (int row = 0; row < static_cast<int>(listed.size()); ++row) {
        // A grid row is not an index into the shapes: with listed = {0, 2}, row 1 shows shape 2.
        // The model's own methods called here take the row.
        const CShape& s = m_model.shapes.At(static_cast<std::size_t>(listed[static_cast<std::size_t>(row)]));
        auto* polygon = new QTableWidgetItem(QString::fromStdString(m_model.PolygonText(row)));
        // Leaving out the editable flag makes the text read-only while the row can still be
        // selected.
        polygon->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_shapeGrid->setItem(row, 0, polygon);
        auto* pen = new QComboBox;
        for (const std::string& name : OutlineEditorModel::PenStyleNames())
            pen->addItem(QString::fromStdString(name));
        // A pen style outside the list is shown as the first entry, but the shape keeps its own
        // value until the user picks another.
        pen->setCurrentIndex(s.m_nPenStyle >= 0 && s.m_nPenStyle < pen->count() ? s.m_nPenStyle : 0);
        // The combo boxes are created without a parent; setCellWidget() hands them to the table,
        // which then deletes them.
        m_shapeGrid->setCellWidget(row, 1, pen);
        auto* colour = new S52ColourSelector(1);
        NameContrastingWhite(colour);
        colour->selectValue(m_model.PaletteIndex(row));
        m_shapeGrid->setCellWidget(row, 2, colour);
        auto* fill = new QComboBox;
        fill->addItems({"No Fill", "Solid Fill"});
        fill->setCurrentIndex(s.m_bFilled ? 1 : 0);
        m_shapeGrid->setCellWidget(row, 3, fill);
        // The row is captured by value and stays right because each refill creates new cell
        // widgets with their own row numbers.
        connect(pen, &QComboBox::activated, this, [this, row](int i) { shapeCellChanged(row, 1, i); });
        connect(colour, &QComboBox::activated, this,
                [this, row, colour] { shapeCellChanged(row, 2, colour->value()); });
        connect(fill, &QComboBox::activated, this, [this, row](int i) { shapeCellChanged(row, 3, i); });
    }
    if (m_model.selectedRow() >= 0)
        m_shapeGrid->setCurrentCell(m_model.selectedRow(), 0);
}

// Like fillShapeGrid(), this needs m_filling raised by the caller. With no polygon selected the
// grid gets its headers and no rows.
void OutlineEditorDialog::fillPointGrid()
{
    const auto [h1, h2] = OutlineEditorModel::PointHeaders(m_model.view);
    m_pointGrid->setHorizontalHeaderLabels({"Point", QString::fromStdString(h1), QString::fromStdString(h2)});
    m_pointGrid->clearContents();
    const CShape* s = m_model.SelectedShape();
    const int count = s ? s->GetVertexCount() : 0;
    m_pointGrid->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        // A vertex is reduced to the two coordinates of the current view, so the same point can
        // show other numbers after a change of view.
        const QPointF p = ProjectVertex(s->GetVertex(i), m_model.view);
        // Points are numbered from 1 on screen: row 0 shows point 1.
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_pointGrid->setItem(i, 0, number);
        // Three decimals are display only: 1.23456 appears as 1.235, and filling the cell does not
        // round the stored vertex.
        m_pointGrid->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(FormatString("%.3f", p.x()))));
        m_pointGrid->setItem(i, 2, new QTableWidgetItem(QString::fromStdString(FormatString("%.3f", p.y()))));
    }
    // The selected vertex is checked against the row count, so a stale or missing selection leaves
    // the grid without a current cell set here.
    if (m_model.selectedVertex() >= 0 && m_model.selectedVertex() < count)
        m_pointGrid->setCurrentCell(m_model.selectedVertex(), 1);
}

// Brings all widgets in line with the model. The preview gets the view and the shapes before
// applyRefit(), so that the zoom is worked out from the new state. The flag is a plain bool, not a
// counter, and is down again when the grids are filled.
void OutlineEditorDialog::rebuild(Refit refit)
{
    m_filling = true;
    fillShapeGrid();
    fillPointGrid();
    m_filling = false;
    m_view->setCurrentIndex(m_view->findData(m_model.view));
    m_preview->setView(m_model.view);
    m_preview->setShapes(m_model.shapes);
    applyRefit(refit);
    m_cogAction->setChecked(m_model.showCoG);
    m_nodesAction->setChecked(m_model.showNodes);
    m_autoZoomAction->setChecked(m_model.autoZoom);
}

// Refit::None keeps the present zoom, and so does Refit::Selected when no polygon is selected.
void OutlineEditorDialog::applyRefit(Refit refit)
{
    if (refit == Refit::All)
        m_preview->fitToShapes();
    else if (refit == Refit::Selected)
        if (const CShape* s = m_model.SelectedShape())
            m_preview->fitToShape(*s);
}

// The value is a combo box index for pen style and fill, where 1 is "Solid Fill", and the
// selector's palette value for the colour.
void OutlineEditorDialog::shapeCellChanged(int row, int column, int value)
{
    if (column == 1)
        m_model.SetPenStyle(row, value);
    else if (column == 2)
        m_model.SetPaletteColour(row, value);
    else if (column == 3)
        m_model.SetFilled(row, value == 1);
    rebuildLater();
}

void OutlineEditorDialog::rebuildLater()
{
    // The grids are rebuilt once the edit's signal has returned: the edited
    // cell (or its combo box) must not go while it is still in use.
    QTimer::singleShot(0, this, [this] { rebuild(Refit::None); });
}

void OutlineEditorDialog::pointCellChanged(int row, int column)
{
    // Column 0 holds the point number, which is not data of the outline.
    if (column < 1)
        return;
    // SetPoint() is given no row and works on the selected vertex, so the edited row has to be
    // selected first.
    if (row != m_model.selectedVertex())
        m_model.SelectVertex(row);
    const std::string text = m_pointGrid->item(row, column)->text().toStdString();
    const auto headers = OutlineEditorModel::PointHeaders(m_model.view);
    // The second argument names the cell for the refusal text: the column's header followed by "
    // of point 3" for row 2.
    const Zel::NumberEntry entry = OutlineEditorModel::CellNumber(text, (column == 1 ? headers.first : headers.second) +
                                                                            " of point " + std::to_string(row + 1));
    const std::optional<double> v = entry.value;
    if (!v) {
        // Refused: the cell shows the point's value again.
        Zel::ShowMessage(entry.refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        rebuildLater();
        return;
    }
    // One coordinate is handed over per edit, with null for the other, so the rounded text of the
    // neighbouring cell is never read back into the model.
    if (column == 1)
        m_model.SetPoint(&*v, nullptr);
    else
        m_model.SetPoint(nullptr, &*v);
    // The drawing follows at once, while the grids wait for the postponed rebuild.
    m_preview->setShapes(m_model.shapes);
    rebuildLater();
}

bool OutlineEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so the preview's own wheel handling does not run as
    // well. The sign of the angle gives the zoom direction.
    if (watched == m_preview && event->type() == QEvent::Wheel) {
        m_preview->zoomStep(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OutlineEditorDialog::addShape() { rebuild(m_model.AddShape()); }
void OutlineEditorDialog::removeShape() { rebuild(m_model.RemoveShape()); }

void OutlineEditorDialog::moveUp()
{
    m_model.MoveUp();
    rebuild(Refit::None);
}

void OutlineEditorDialog::moveDown()
{
    m_model.MoveDown();
    rebuild(Refit::None);
}

void OutlineEditorDialog::zoomAll() { m_preview->fitToShapes(); }

// The highlight is set in the model's shape before the shapes go to the preview; in the other
// order the preview would be given the old marking. With nothing selected the marks are cleared
// and the whole outline is fitted.
void OutlineEditorDialog::zoomPoly()
{
    m_model.shapes.ClearHighlights();
    if (CShape* s = m_model.SelectedShape()) {
        s->m_bShowVertices = true;
        m_preview->setShapes(m_model.shapes);
        m_preview->fitToShape(*s);
    } else {
        m_preview->setShapes(m_model.shapes);
        m_preview->fitToShapes();
    }
}

void OutlineEditorDialog::generate()
{
    if (!m_model.ConfirmGenerate())
        return;
    // The dialog opens with 20 by 5 each time, as the last entries are not kept here. Cancel
    // returns before the model is touched.
    double length = 20, width = 5;
    ColorRef colour = GetNamedColor(6);
    if (!RunGenerateShape(this, m_decimals, m_unit, length, width, colour))
        return;
    rebuild(m_model.Generate(length, width, colour));
}

void OutlineEditorDialog::addPoint()
{
    m_model.AddPoint();
    rebuild(Refit::None);
}

void OutlineEditorDialog::removePoint()
{
    m_model.RemovePoint();
    rebuild(Refit::None);
}

void OutlineEditorDialog::closePoints() { rebuild(m_model.ClosePoints()); }

void OutlineEditorDialog::setView(int view) { rebuild(m_model.SetView(view)); }

// The dialog starts from the shift held in the model, and the current view decides which axis is
// disabled. An empty outline opens no dialog.
void OutlineEditorDialog::shiftShapes()
{
    if (m_model.shapes.IsEmpty())
        return;
    ShiftShapeDialog dialog(m_decimals, OutlineEditorModel::DisabledShiftAxis(m_model.view), this);
    dialog.x = m_model.shift[0];
    dialog.y = m_model.shift[1];
    dialog.z = m_model.shift[2];
    if (dialog.run() == QDialog::Accepted)
        rebuild(m_model.ShiftBy(dialog.x, dialog.y, dialog.z));
}

void OutlineEditorDialog::scaleShapes()
{
    if (m_model.shapes.IsEmpty())
        return;
    ScaleFactorDialog dialog(m_decimals, this);
    dialog.factor = m_model.scale;
    if (dialog.run() == QDialog::Accepted)
        rebuild(m_model.ScaleBy(dialog.factor));
}

void OutlineEditorDialog::clearShapes() { rebuild(m_model.Clear()); }

// Clicking a checkable action already flips its check mark. Setting it again from the model keeps
// the menu right when the command is called directly, and does not emit triggered, so the toggle
// is not repeated.
void OutlineEditorDialog::toggleCoG()
{
    m_model.showCoG = !m_model.showCoG;
    m_preview->setShowCoG(m_model.showCoG);
    m_cogAction->setChecked(m_model.showCoG);
}

void OutlineEditorDialog::toggleNodes()
{
    m_model.showNodes = !m_model.showNodes;
    m_preview->setShowNodes(m_model.showNodes);
    m_nodesAction->setChecked(m_model.showNodes);
}

// Unlike the two toggles above, this one can ask for a new zoom, so it goes through rebuild(),
// which also sets the check mark.
void OutlineEditorDialog::toggleAutoZoom() { rebuild(m_model.ToggleAutoZoom()); }

}  // namespace Zel::ObjectEditors

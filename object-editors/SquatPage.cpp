/*
 * Shows the squat settings of one object on a wizard page, with a curve preview and a dialog for
 * single revolution rows. activate() loads m_fields from the object item and shows the controls
 * that m_fields.method calls for, so it has to run before the page's other work. Edits in the
 * speed table and in the two factor fields change m_fields and redraw the curve; the object item
 * receives them when store() runs on back, next or finish. Revolution rows take another path:
 * their commands write to the object item at once and then fill the list again from it.
 */
#include "object-editors/SquatPage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QTreeWidget>

#include <limits>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>
#include "object-editors/NumberEdit.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "controls/common/TipWindow.h"
#include "controls/core/SheetFields.h"
#include "controls/core/TipPlacement.h"
#include "controls/wizard/Bindings.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/text/StringFunctions.h"
#include "object-editors/DialogParts.h"
#include "object-editors/core/ObjectSheetModel.h"
#include "platform/Prompt.h"
#include "platform/WriteGuard.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Leave;

namespace {

// Upper end of the speed axis, which starts at 0. The transform, the read-out, the axis label and
// the range handed to SquatCurve() share this value, so the axis has to be changed here and
// nowhere else.
constexpr double kMaxKnots = 20.0;

NumberEdit* NewNumberEdit(const char* name, QWidget* parent, int decimals)
{
    return new NumberEdit(name, parent, decimals);
}

}  // namespace

// ---- Curve ---------------------------------------------------------------------------------

SquatCurveView::SquatCurveView(QWidget* parent) : QWidget(parent)
{
    setObjectName("squatCurve");
    // Without tracking Qt sends move events while a button is held down and not otherwise, so the
    // read-out tip would not follow a plain hover.
    setMouseTracking(true);
    setMinimumSize(240, 140);
    m_tip = new TipWindow(this);
}

void SquatCurveView::setCurve(std::vector<std::pair<double, double>> curve, const QString& unit)
{
    m_curve = std::move(curve);
    m_unit = unit;
    // An empty curve keeps the previous limits, so the axis labels stay as they were: 0.50 and
    // 0.00 before the first curve arrives.
    if (!m_curve.empty()) {
        m_maxSquat = SquatAxisMaximum(m_curve);
        m_minSquat = SquatAxisMinimum(m_curve);
    }
    update();
}

// The frame of the plot in pixels. A view of 240 by 140 gives a frame from (48, 6) to (234, 118),
// which is 186 wide and 112 high.
QRectF SquatCurveView::plotArea(const QSize& size) const
{
    // Room for the axis limits left and below the frame.
    return QRectF(QPointF(48, 6), QPointF(size.width() - 6, size.height() - 22));
}

// The steps apply to a point in reverse order: the lowest squat moves to 0, then the scale turns
// knots and squat into pixels, then the origin moves to the bottom left. The y scale is negative
// because widget pixels count downwards. In a 240 by 140 view with limits 0 and 0.5, the area runs
// from (55, 13) to (227, 111), and 10 knots with a squat of 0.25 lands on (141, 62).
QTransform SquatCurveView::transform(const QSize& size) const
{
    // The coloured field is inset by 5 pixels and the curve by 7, which leaves 2 pixels for the
    // arms of a cross that sits on an axis limit.
    const QRectF area = plotArea(size).adjusted(7, 7, -7, -7);
    // Equal limits, as a flat curve may have, would divide by zero in the scale below, hence the
    // floor of 0.001.
    const double range = std::max(1e-3, m_maxSquat - m_minSquat);
    QTransform t;
    t.translate(area.left(), area.bottom());
    t.scale(area.width() / kMaxKnots, -area.height() / range);
    t.translate(0, -m_minSquat);
    return t;
}

// Draws for the given size and not for the widget's own, so a picture of another size can be made
// with the same code; paintEvent() passes the widget's size.
void SquatCurveView::render(QPainter& painter, const QSize& size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), palette().window());
    const QRectF frame = plotArea(size);
    painter.fillRect(frame.adjusted(5, 5, -5, -5), QColor(0, 64, 128));
    painter.setPen(palette().windowText().color());
    auto label = [&](QRectF r, int align, double v) { painter.drawText(r, align, QString::asprintf("%.2f", v)); };
    label(QRectF(0, frame.top(), 44, 14), Qt::AlignRight, m_maxSquat);
    label(QRectF(0, frame.bottom() - 14, 44, 14), Qt::AlignRight, m_minSquat);
    label(QRectF(frame.left(), frame.bottom() + 2, 40, 14), Qt::AlignLeft, 0.0);
    label(QRectF(frame.right() - 40, frame.bottom() + 2, 40, 14), Qt::AlignRight, kMaxKnots);
    painter.drawText(QRectF(frame.left(), frame.bottom() + 2, frame.width(), 14), Qt::AlignCenter, "[knots]");
    painter.drawText(QRectF(0, frame.center().y() - 7, 44, 14), Qt::AlignRight, "squat");
    // Without points the field and the axis texts are still drawn, so the view does not look
    // broken while there is nothing to plot.
    if (m_curve.empty())
        return;
    const QTransform t = transform(size);
    // Saving and restoring the painter keeps the clip, the render hint and the line pens from
    // reaching what the caller paints next.
    painter.save();
    painter.setClipRect(frame.adjusted(5, 5, -5, -5));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen, one pixel wide. The points are mapped one by one and the
    // painter itself keeps pixel units, which lets the crosses below stay 5 pixels across at any
    // scale.
    painter.setPen(QPen(Qt::white, 0));
    // The line of zero squat. When 0 lies outside the axis limits, the line falls beyond the curve
    // area and the clip cuts it off at the field's edge.
    painter.drawLine(t.map(QPointF(0, 0)), t.map(QPointF(kMaxKnots, 0)));
    // Starts at the second point, as each segment joins a point to the one before it. A curve of
    // one point gets its cross and no line.
    for (std::size_t i = 1; i < m_curve.size(); ++i)
        painter.drawLine(t.map(QPointF(m_curve[i - 1].first, m_curve[i - 1].second)),
                         t.map(QPointF(m_curve[i].first, m_curve[i].second)));
    painter.setPen(QPen(Qt::red, 0));
    for (const auto& [v, sq] : m_curve) {
        const QPointF p = t.map(QPointF(v, sq));
        painter.drawLine(p + QPointF(-2, 0), p + QPointF(2, 0));
        painter.drawLine(p + QPointF(0, -2), p + QPointF(0, 2));
    }
    painter.restore();
}

QStringList SquatCurveView::readOut(QPointF position) const
{
    const QRectF r = plotArea(size()).adjusted(5, 5, -5, -5);
    // An empty list means there is nothing to tell, either because the pointer is off the field or
    // because no curve is set.
    if (!r.contains(position) || m_curve.empty())
        return {};
    // Interpolates between the edges of the field. In a 240 by 140 view the field runs from x 53
    // to 229, so a pointer at 141 reads 20 * 88 / 176 = 10 knots. Squat runs downwards from the
    // maximum at the top edge to the minimum at the bottom edge.
    const double speed = kMaxKnots * (position.x() - r.left()) / r.width();
    const double squat = m_maxSquat - (m_maxSquat - m_minSquat) * (position.y() - r.top()) / r.height();
    return {QString::asprintf(" Speed: %6.3f (knots)", speed),
            QString::asprintf(" Squat:  %6.3f (%s)", squat, qPrintable(m_unit))};
}

void SquatCurveView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render(painter, size());
}

void SquatCurveView::mouseMoveEvent(QMouseEvent* event)
{
    // The tip is hidden and its rows are built anew on each move, because both numbers change with
    // the pointer.
    m_tip->HideWnd();
    m_tip->ClearRows();
    for (const QString& row : readOut(event->position()))
        m_tip->AddRow(QString(), row);
    const QPoint at = event->position().toPoint();
    m_tip->ShowAt(at.x(), at.y(), Zel::Controls::kTipBelowRight);
}

void SquatCurveView::leaveEvent(QEvent*) { m_tip->HideWnd(); }

void SquatCurveView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu needs a save callback and a click inside the field. updateCurve() sets or clears
    // that callback according to the method.
    if (!m_save || !plotArea(size()).adjusted(5, 5, -5, -5).contains(event->pos()))
        return;
    m_tip->HideWnd();
    QMenu menu(this);
    QAction* save = menu.addAction("Save Table");
    menu.addSeparator();
    menu.addAction("Cancel");
    // exec() gives the chosen action, or null when the menu is dismissed, so "Cancel" and a click
    // elsewhere both end without saving.
    if (menu.exec(event->globalPos()) == save)
        m_save();
}

// ---- Page ----------------------------------------------------------------------------------

VesselPageSquat::VesselPageSquat(ObjectSheetModel& object)
    : WizardPage(static_cast<int>(ObjectPage::Squat), QString::fromStdString(ObjectPageTitle(ObjectPage::Squat))),
      m_object(object)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Vessel Squat Parameters", this);
    auto* form = new QFormLayout(group);
    m_b0 = NewNumberEdit("b0", group, 3);
    m_l0 = NewNumberEdit("l0", group, 3);
    m_draught = NewNumberEdit("draught", group, 3);
    m_factor1 = NewNumberEdit("factor1", group, 5);
    m_factor2 = NewNumberEdit("factor2", group, 5);
    m_conversion = NewNumberEdit("conversion", group, 5);
    // The two factors are left out of this list and keep the range that NumberEdit starts with.
    for (NumberEdit* e : {m_b0, m_l0, m_draught, m_conversion})
        e->setRange(0, 9999);
    auto* b0Label = new QLabel("Width on water line (&B0):", group);
    auto* l0Label = new QLabel("Length on water line (&L0):", group);
    auto* draughtLabel = new QLabel("&Nominal Draft:", group);
    m_factor1Label = new QLabel("Shape factor (K&v):", group);
    m_factor2Label = new QLabel("Froude scaling factor (K&f):", group);
    auto* conversionLabel = new QLabel("Conversion factor:", group);
    conversionLabel->setObjectName("conversionLabel");
    // The order is relied on elsewhere: activate() matches its list of visible rows to these by
    // position, and updateConversionControls() reaches the conversion row as index 5. A new row
    // has to be entered in both places.
    m_rows = {{b0Label, m_b0},
              {l0Label, m_l0},
              {draughtLabel, m_draught},
              {m_factor1Label, m_factor1},
              {m_factor2Label, m_factor2},
              {conversionLabel, m_conversion}};
    for (auto& [label, edit] : m_rows)
        form->addRow(label, edit);
    layout->addWidget(group);

    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName("squatTable");
    // The cellChanged handler takes the field name for its refusal message from these headers, so
    // they must exist before a cell can be edited. activate() sets them again with the survey
    // unit.
    m_table->setHorizontalHeaderLabels({"Speed (knots)", "Squat"});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton("Add", this);
    m_add->setObjectName("addRow");
    m_remove = new QPushButton("Remove", this);
    m_remove->setObjectName("removeRow");
    m_sort = new QPushButton("Sort", this);
    m_sort->setObjectName("sortRows");
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_sort);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_curve = new SquatCurveView(this);
    layout->addWidget(m_curve, 1);

    auto* revolution = new QGroupBox("Propeller Revolution Conversion to Speed", this);
    m_revolutionGroup = revolution;
    auto* revLayout = new QGridLayout(revolution);
    auto* note = new QLabel("The use of propeller revolution is optional !\nWhen using it, one may enter a conversion "
                            "factor to convert revolution to water speed.\nOne may also define a table in which "
                            "revolution versus speed is defined.",
                            revolution);
    note->setWordWrap(true);
    revLayout->addWidget(note, 0, 0, 1, 4);
    m_byFactor = new QRadioButton("&Conversion factor", revolution);
    m_byFactor->setObjectName("byFactor");
    m_byTable = new QRadioButton("&Table", revolution);
    m_byTable->setObjectName("byTable");
    revLayout->addWidget(m_byFactor, 1, 0);
    revLayout->addWidget(m_byTable, 2, 0);
    m_revolutions = new QTreeWidget(revolution);
    m_revolutions->setObjectName("conversionTable");
    m_revolutions->setRootIsDecorated(false);
    m_revolutions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_revolutions->setHeaderLabels({"Revolution", "Speed Parameters"});
    revLayout->addWidget(m_revolutions, 1, 1, 3, 1);
    m_revAdd = new QPushButton("&Add...", revolution);
    m_revAdd->setObjectName("revolutionAdd");
    m_revEdit = new QPushButton("&Edit...", revolution);
    m_revEdit->setObjectName("revolutionEdit");
    m_revRemove = new QPushButton("&Remove", revolution);
    m_revRemove->setObjectName("revolutionRemove");
    revLayout->addWidget(m_revAdd, 1, 2);
    revLayout->addWidget(m_revEdit, 2, 2);
    revLayout->addWidget(m_revRemove, 3, 2);
    layout->addWidget(revolution);
    // Radio buttons with the same parent exclude each other, so a user's switch in either
    // direction toggles this one and a single connection covers both.
    connect(m_byFactor, &QRadioButton::toggled, this, [this] { updateConversionControls(); });
    connect(m_revAdd, &QPushButton::clicked, this, &VesselPageSquat::addRevolution);
    connect(m_revEdit, &QPushButton::clicked, this, &VesselPageSquat::editRevolution);
    connect(m_revRemove, &QPushButton::clicked, this, &VesselPageSquat::removeRevolutions);
    connect(m_revolutions, &QTreeWidget::itemDoubleClicked, this, [this] { editRevolution(); });
    connect(m_revolutions, &QTreeWidget::itemSelectionChanged, this, [this] { updateConversionControls(); });

    connect(m_add, &QPushButton::clicked, this, &VesselPageSquat::addRow);
    connect(m_remove, &QPushButton::clicked, this, &VesselPageSquat::removeRow);
    connect(m_sort, &QPushButton::clicked, this, &VesselPageSquat::sortRows);
    // The curve follows a factor when its editing ends, by Return or by leaving the field, and not
    // at each keystroke. takeFields() brings in the other number fields as well.
    for (NumberEdit* e : {m_factor1, m_factor2})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            m_fields = takeFields();
            updateCurve();
        });
    // setItem() in fillTable() raises this signal too, and m_filling keeps those calls out;
    // without it the handler would refill the table while it is being filled. The row check
    // protects the index into m_fields.table.
    connect(m_table, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (m_filling || row < 0 || static_cast<std::size_t>(row) >= m_fields.table.size())
            return;
        // The whole cell is the number, or it is refused by its column and row; the row keeps its value.
        const std::string name =
            m_table->horizontalHeaderItem(column)->text().toStdString() + " of row " + std::to_string(row + 1);
        // The lower bound is 0 for a speed and -9999 for a squat, so -1 is within range in the
        // second column but not in the first.
        const Zel::NumberEntry v =
            Zel::ReadNumberEntry(m_table->item(row, column)->text().toStdString(),
                                 Zel::NumberField{name, column == 0 ? 0.0 : -9999.0, 9999.0, Zel::NumberWidth::Double});
        SquatRow& r = m_fields.table[static_cast<std::size_t>(row)];
        if (!v) {
            Zel::ShowMessage(v.refusal, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        } else if (column == 0) {
            r.speedKnots = *v.value;
            // A new speed makes Sort available once there are two rows or more. A new squat leaves
            // the button as it is.
            m_sort->setEnabled(m_fields.table.size() > 1);
        } else if (column == 1) {
            r.squat = *v.value;
        }
        // Runs after a refusal as well: it puts the stored number back into the cell. After an
        // accepted entry it renews the duplicate colours and the curve.
        fillTable();
    });
}

void VesselPageSquat::activate()
{
    setWizardButtons(true, true, false);
    m_fields = LoadSquat(m_object.item, m_object.templateModel().units);
    // The last two digits choose the controls, so 103 is shown like 3. m_fields keeps the full
    // number, which store() and the squat report receive.
    const int m = m_fields.method % 100;
    const bool hull = m == 1 || m == 2;
    // One flag for each entry of m_rows, in the same order. Method 3 shows B0, L0 and both
    // factors; method 2 shows B0, L0, the draught and the second factor, plus the conversion
    // factor if conversionChoice is 0; method 4 hides all six rows and uses the table instead.
    const std::vector<bool> shown = {m != 4,           m != 4, hull,
                                     m == 1 || m == 3, m != 4, hull && m_fields.conversionChoice == 0};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].first->setVisible(shown[i]);
        m_rows[i].second->setVisible(shown[i]);
    }
    // The methods share the two factor fields and differ in the captions. With method 2 the second
    // field holds the block coefficient, and the first is hidden.
    m_factor1Label->setText(m == 3 ? "Coefficient X&1:" : "Shape factor (K&v):");
    m_factor2Label->setText(m == 3   ? "Coefficient X&2:"
                            : m == 2 ? "&Block coefficient:"
                                     : "Froude scaling factor (K&f):");
    for (QWidget* w : std::initializer_list<QWidget*>{m_table, m_add, m_remove, m_sort})
        w->setVisible(m == 4);
    m_curve->setVisible(m == 3 || m == 4);
    m_revolutionGroup->setVisible(m == 1 || m == 2);
    (m_fields.conversionChoice == 1 ? m_byTable : m_byFactor)->setChecked(true);
    // Checking a radio button above signals nothing if its state does not change, and on a first
    // activation with the table choice m_byFactor does not toggle at all. This call ends in
    // updateConversionControls(), which sets the controls in those cases too.
    fillRevolutions();
    m_table->setHorizontalHeaderLabels(
        {"Speed (knots)", QString("Squat (%1)").arg(QString::fromStdString(m_object.UnitAbbreviation()))});
    m_b0->setValue(m_fields.b0);
    m_l0->setValue(m_fields.l0);
    m_draught->setValue(m_fields.draught);
    m_factor1->setValue(m_fields.factor1);
    m_factor2->setValue(m_fields.factor2);
    m_conversion->setValue(m_fields.conversion);
    // The loaded table starts with Sort switched off; a changed speed or an added row can switch
    // it on.
    m_sort->setEnabled(false);
    fillTable();
}

// Rebuilds the list from the object item. Besides its texts a row carries the ordinal, by which
// the edit and remove commands address it, and the two plain numbers, so that the dialog does not
// have to parse the displayed text.
void VesselPageSquat::fillRevolutions()
{
    m_revolutions->clear();
    for (const RevolutionRow& r : RevolutionRows(m_object.item, m_object.templateModel().units)) {
        auto* row = new QTreeWidgetItem(m_revolutions);
        row->setText(0, QString::fromStdString(r.revolutionText));
        row->setText(1, QString::fromStdString(r.speedText));
        row->setTextAlignment(0, Qt::AlignRight);
        row->setTextAlignment(1, Qt::AlignRight);
        row->setData(0, Qt::UserRole, r.ordinal);
        row->setData(1, Qt::UserRole, r.revolution);
        row->setData(1, Qt::UserRole + 1, r.speed);
    }
    // Clearing the list has dropped the selection, so Edit and Remove are switched off here until
    // a row is selected again.
    updateConversionControls();
}

// Takes the choice from the radio buttons into m_fields, from where store() hands it on, and
// adapts the controls to it. The conversion factor is visible for methods 1 and 2 while the table
// is not chosen.
void VesselPageSquat::updateConversionControls()
{
    const bool table = m_byTable->isChecked();
    m_fields.conversionChoice = table ? 1 : 0;
    const int m = m_fields.method % 100;
    const bool hull = m == 1 || m == 2;
    m_rows[5].first->setVisible(hull && !table);
    m_rows[5].second->setVisible(hull && !table);
    m_conversion->setEnabled(!table);
    m_revolutions->setEnabled(table);
    m_revAdd->setEnabled(table);
    const bool selected = table && !m_revolutions->selectedItems().isEmpty();
    m_revEdit->setEnabled(selected);
    m_revRemove->setEnabled(selected);
}

std::string VesselPageSquat::SpeedUnit() const { return m_object.unitContext().GetUnitAbbreviation(true); }

void VesselPageSquat::addRevolution()
{
    RevolutionDialog dialog(SpeedUnit(), this);
    // The dialog starts with the values of the last row. In an empty list the index is -1,
    // topLevelItem() gives null, and the dialog keeps its 0 and 0.
    if (QTreeWidgetItem* last = m_revolutions->topLevelItem(m_revolutions->topLevelItemCount() - 1)) {
        dialog.revolution = last->data(1, Qt::UserRole).toDouble();
        dialog.speed = last->data(1, Qt::UserRole + 1).toDouble();
    }
    if (dialog.run() != QDialog::Accepted)
        return;
    // Goes straight to the object item and does not wait for store(). The list is then read back
    // from the item, so it shows what was stored.
    AddRevolution(m_object.item, m_fields.objectId, dialog.revolution, dialog.speed, m_object.templateModel().units);
    fillRevolutions();
}

void VesselPageSquat::editRevolution()
{
    QTreeWidgetItem* row = m_revolutions->currentItem();
    // Qt can have a current item that is not selected, for instance after Ctrl and a click took it
    // out of the selection. Such a row is not edited. With several rows selected, the current one
    // is.
    if (!row || !row->isSelected())
        return;
    RevolutionDialog dialog(SpeedUnit(), this);
    dialog.revolution = row->data(1, Qt::UserRole).toDouble();
    dialog.speed = row->data(1, Qt::UserRole + 1).toDouble();
    if (dialog.run() != QDialog::Accepted)
        return;
    EditRevolution(m_object.item, row->data(0, Qt::UserRole).toInt(), dialog.revolution, dialog.speed,
                   m_object.templateModel().units);
    fillRevolutions();
}

void VesselPageSquat::removeRevolutions()
{
    // The ordinals are gathered first and handed over in one call, since the refill below deletes
    // the items they are read from.
    std::vector<int> ordinals;
    for (QTreeWidgetItem* row : m_revolutions->selectedItems())
        ordinals.push_back(row->data(0, Qt::UserRole).toInt());
    RemoveRevolutions(m_object.item, ordinals);
    fillRevolutions();
}

RevolutionDialog::RevolutionDialog(const std::string& speedUnit, QWidget* parent) : ToolDialog(parent)
{
    setObjectName("revolution");
    setWindowTitle("Revolution versus Water Speed");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Propeller Revolution vs. Water Speed", this);
    auto* grid = new QGridLayout(group);
    m_revolution = new QLineEdit(group);
    m_revolution->setObjectName("revolution");
    m_speed = new QLineEdit(group);
    m_speed->setObjectName("speed");
    grid->addWidget(new QLabel("&Revolution:", group), 0, 0);
    grid->addWidget(m_revolution, 0, 1);
    grid->addWidget(new QLabel("rpm", group), 0, 2);
    grid->addWidget(new QLabel("&Speed:", group), 1, 0);
    grid->addWidget(m_speed, 1, 1);
    grid->addWidget(new QLabel(QString::fromStdString(speedUnit), group), 1, 2);
    layout->addWidget(group);
    layout->addWidget(DialogButtons(this));
}

void RevolutionDialog::showValues()
{
    m_revolution->setText(QString::number(revolution));
    m_speed->setText(QString::number(speed));
}

void RevolutionDialog::accept()
{
    // The fields are read into copies, so if either one is refused, the members keep their earlier
    // values and the dialog stays open.
    double r = revolution, v = speed;
    Zel::Controls::Bindings b;
    // These bounds leave out no finite number, so negative values and 0 are within them.
    const double big = std::numeric_limits<double>::max();
    b.real(m_revolution, r, -big, big, 0, Zel::Controls::RealFieldMessage());
    b.real(m_speed, v, -big, big, 0, Zel::Controls::RealFieldMessage());
    if (!b.toModel(true))
        return;
    revolution = r;
    speed = v;
    QDialog::accept();
}

SquatFields VesselPageSquat::takeFields() const
{
    // Starts from a copy because the method, the table, the object id and the conversion choice
    // have no number field here and must be carried along. The six field values are narrowed to
    // float.
    SquatFields f = m_fields;
    f.b0 = static_cast<float>(m_b0->value());
    f.l0 = static_cast<float>(m_l0->value());
    f.draught = static_cast<float>(m_draught->value());
    f.factor1 = static_cast<float>(m_factor1->value());
    f.factor2 = static_cast<float>(m_factor2->value());
    f.conversion = static_cast<float>(m_conversion->value());
    return f;
}

// Writes m_fields.table into the widget, replacing every cell, and then redraws the curve. The
// widget is a view of that table, so a command changes the table first and calls this afterwards.
void VesselPageSquat::fillTable()
{
    m_filling = true;
    m_table->setRowCount(static_cast<int>(m_fields.table.size()));
    const std::vector<bool> duplicate = m_fields.DuplicateRows();
    for (std::size_t i = 0; i < m_fields.table.size(); ++i) {
        const int row = static_cast<int>(i);
        // A row flagged as a duplicate is shown in red in both columns.
        const QColor colour = duplicate[i] ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Text);
        for (int column = 0; column < 2; ++column) {
            const double v = column == 0 ? m_fields.table[i].speedKnots : m_fields.table[i].squat;
            // The text has three decimals while m_fields keeps the full number: 1.23456 shows as
            // 1.235 and stays 1.23456 until that cell itself is edited.
            auto* cell = new QTableWidgetItem(QString::asprintf("%.3f", v));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setForeground(colour);
            m_table->setItem(row, column, cell);
        }
    }
    m_filling = false;
    updateCurve();
}

void VesselPageSquat::updateCurve()
{
    m_curve->setCurve(SquatCurve(m_fields, 0, kMaxKnots), QString::fromStdString(m_object.UnitAbbreviation()));
    // Method 3 offers "Save Table" in the curve's menu; for the others the callback is cleared,
    // which turns the menu off.
    if (m_fields.method % 100 == 3)
        m_curve->setSaveTable([this] { saveTable(); });
    else
        m_curve->setSaveTable(nullptr);
}

namespace {
// A static inside the function is made on first use and shared by all squat pages, so one
// setReportOpener() call affects every page. Passing an empty function brings the desktop's viewer
// back.
std::function<void(const std::string&)>& ReportOpener()
{
    static std::function<void(const std::string&)> opener;
    return opener;
}
}  // namespace

void VesselPageSquat::setReportOpener(std::function<void(const std::string&)> opener)
{
    ReportOpener() = std::move(opener);
}

void VesselPageSquat::saveTable()
{
    const TemplateModel& doc = m_object.templateModel();
    // Without project settings, or with an empty folder path, the report goes to the working
    // directory.
    std::string folder = doc.projectSettings ? doc.projectSettings->GetFolderPath(64, false) : std::string();
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/SquatTable.txt";
    // The factors come from the fields themselves and not from m_fields, so the report has the
    // numbers that are on screen.
    const double x1 = m_factor1->value(), x2 = m_factor2->value();
    if (!Zel::MayWriteChosenFile(path))
        return;
    if (!AppendSquatReport(path, SquatReportText(m_fields.method, x1, x2))) {
        Zel::ShowMessage(FormatString("Could not save squat table to %s", path.c_str()), "Tamsora",
                         Zel::MB_OK | Zel::MB_ICONINFORMATION);
        return;
    }
    Zel::ShowMessage(
        FormatString("Table with current settings saved to %s in the project's support folder", "SquatTable.txt"),
        "Tamsora", Zel::MB_OK | Zel::MB_ICONINFORMATION);
    // The desktop's viewer opens the file this program wrote; no user text reaches a shell.
    if (ReportOpener())
        ReportOpener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void VesselPageSquat::addRow()
{
    // The new row starts as a copy of the last one, or with the defaults of SquatRow in an empty
    // table.
    m_fields.table.push_back(m_fields.table.empty() ? SquatRow{} : m_fields.table.back());
    m_sort->setEnabled(m_fields.table.size() > 1);
    fillTable();
    // The row exists in the widget only after the refill, so it is made current last.
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
}

void VesselPageSquat::removeRow()
{
    const int row = m_table->currentRow();
    // With no current cell the row is -1, and the command answers with a beep.
    if (row < 0 || static_cast<std::size_t>(row) >= m_fields.table.size()) {
        QApplication::beep();
        return;
    }
    m_fields.table.erase(m_fields.table.begin() + row);
    fillTable();
    // The row that moved up becomes current, or the new last one: after removing index 2 of three
    // rows it is index 1, after removing index 0 it stays 0.
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(std::min(row, m_table->rowCount() - 1), 0);
}

void VesselPageSquat::sortRows()
{
    m_fields.SortTable();
    m_sort->setEnabled(false);
    fillTable();
}

bool VesselPageSquat::store(bool validate)
{
    // With validation a bad field stops the page before m_fields or the object is touched.
    if (validate && !NumberEdit::CheckAll(this))
        return false;
    m_fields = takeFields();
    const StoreResult r = StoreSquat(m_object.item, m_object.templateModel().units, m_fields, validate);
    // The refusal names the widget at fault by its object name, so renaming a field breaks the
    // jump to it.
    if (!r.ok)
        if (QWidget* w = findChild<QWidget*>(QString::fromStdString(r.focus)))
            w->setFocus();
    return r.ok;
}

Leave VesselPageSquat::back()
{
    // Going back is not held up by bad input: the result of the store is ignored, whereas next()
    // stays on the page when it fails.
    store(false);
    return Leave::go();
}
Leave VesselPageSquat::next() { return store(true) ? Leave::go() : Leave::stay(); }
bool VesselPageSquat::finish() { return store(true); }

}  // namespace Zel::ObjectEditors

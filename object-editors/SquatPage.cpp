#include "object-editors/SquatPage.h"

#include <QApplication>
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

#include "document/TamsoraDoc.h"
#include "object-editors/ObjectWizSheet.h"

namespace Zel::ObjectEditors {

using Zel::Controls::Leave;

namespace {

constexpr double kMaxKnots = 20.0;

NumberEdit* Number(const char* name, QWidget* parent, int decimals)
{
    return new NumberEdit(name, parent, decimals);
}

}  // namespace

// ---- Curve ---------------------------------------------------------------------------------

SquatCurveView::SquatCurveView(QWidget* parent) : QWidget(parent)
{
    setObjectName("squatCurve");
    setMinimumSize(240, 140);
}

void SquatCurveView::setCurve(std::vector<std::pair<double, double>> curve, const QString& unit)
{
    m_curve = std::move(curve);
    m_unit = unit;
    m_maxSquat = SquatAxisMaximum(m_curve);
    update();
}

QTransform SquatCurveView::transform(const QSize& size) const
{
    const double left = 40, right = 10, top = 10, bottom = 24;
    const double w = std::max(1.0, size.width() - left - right), h = std::max(1.0, size.height() - top - bottom);
    QTransform t;
    t.translate(left, size.height() - bottom);
    t.scale(w / kMaxKnots, -h / m_maxSquat);
    return t;
}

void SquatCurveView::render(QPainter& painter, const QSize& size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QTransform t = transform(size);
    painter.setPen(Qt::black);
    painter.drawLine(t.map(QPointF(0, 0)), t.map(QPointF(kMaxKnots, 0)));
    painter.drawLine(t.map(QPointF(0, 0)), t.map(QPointF(0, m_maxSquat)));
    for (int k = 0; k <= 20; k += 5) {
        const QPointF p = t.map(QPointF(k, 0));
        painter.drawLine(p, p + QPointF(0, 3));
        painter.drawText(QRectF(p.x() - 15, p.y() + 4, 30, 14), Qt::AlignCenter, QString::number(k));
    }
    painter.drawText(QRectF(0, 0, 38, 14), Qt::AlignRight, QString::number(m_maxSquat));
    painter.drawText(QRectF(size.width() - 80, size.height() - 14, 78, 14), Qt::AlignRight, "knots");
    if (m_curve.size() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::red, 0));
    QPolygonF line;
    for (const auto& [v, s] : m_curve)
        line << t.map(QPointF(v, s));
    painter.drawPolyline(line);
    painter.restore();
}

void SquatCurveView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render(painter, size());
}

// ---- Page ----------------------------------------------------------------------------------

VesselPageSquat::VesselPageSquat(CObjectWizSheet& sheet)
    : WizardPage(static_cast<int>(ObjectPage::Squat), QString::fromStdString(ObjectPageTitle(ObjectPage::Squat))),
      m_sheet(sheet)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Vessel Squat Parameters", this);
    auto* form = new QFormLayout(group);
    m_b0 = Number("b0", group, 3);
    m_l0 = Number("l0", group, 3);
    m_draught = Number("draught", group, 3);
    m_factor1 = Number("factor1", group, 5);
    m_factor2 = Number("factor2", group, 5);
    m_conversion = Number("conversion", group, 5);
    auto* b0Label = new QLabel("Width on water line (&B0):", group);
    auto* l0Label = new QLabel("Length on water line (&L0):", group);
    auto* draughtLabel = new QLabel("&Nominal Draft:", group);
    m_factor1Label = new QLabel("Shape factor (K&v):", group);
    m_factor2Label = new QLabel("Froude scaling factor (K&f):", group);
    auto* conversionLabel = new QLabel("Conversion factor:", group);
    conversionLabel->setObjectName("conversionLabel");
    m_rows = {{b0Label, m_b0},         {l0Label, m_l0},           {draughtLabel, m_draught},
              {m_factor1Label, m_factor1}, {m_factor2Label, m_factor2}, {conversionLabel, m_conversion}};
    for (auto& [label, edit] : m_rows)
        form->addRow(label, edit);
    layout->addWidget(group);

    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName("squatTable");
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

    connect(m_add, &QPushButton::clicked, this, &VesselPageSquat::addRow);
    connect(m_remove, &QPushButton::clicked, this, &VesselPageSquat::removeRow);
    connect(m_sort, &QPushButton::clicked, this, &VesselPageSquat::sortRows);
    for (NumberEdit* e : {m_factor1, m_factor2})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            m_fields = takeFields();
            updateCurve();
        });
    connect(m_table, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (m_filling || row < 0 || static_cast<std::size_t>(row) >= m_fields.table.size())
            return;
        bool ok = false;
        const double v = m_table->item(row, column)->text().toDouble(&ok);
        SquatRow& r = m_fields.table[static_cast<std::size_t>(row)];
        if (column == 0 && ok && v >= 0) {
            r.speedKnots = v;
            m_sort->setEnabled(m_fields.table.size() > 1);
        } else if (column == 1 && ok) {
            r.squat = v;
        }
        fillTable();
    });
}

void VesselPageSquat::activate()
{
    setWizardButtons(true, true, false);
    m_fields = LoadSquat(m_sheet.model().item, m_sheet.model().doc().units);
    const int m = m_fields.method % 100;
    const bool hull = m == 1 || m == 2;
    const std::vector<bool> shown = {m != 4, m != 4, hull, m == 1 || m == 3, m != 4, hull && m_fields.conversionChoice == 0};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].first->setVisible(shown[i]);
        m_rows[i].second->setVisible(shown[i]);
    }
    m_factor1Label->setText(m == 3 ? "Coefficient X&1:" : "Shape factor (K&v):");
    m_factor2Label->setText(m == 3 ? "Coefficient X&2:" : m == 2 ? "&Block coefficient:" : "Froude scaling factor (K&f):");
    for (QWidget* w : std::initializer_list<QWidget*>{m_table, m_add, m_remove, m_sort})
        w->setVisible(m == 4);
    m_curve->setVisible(m == 3 || m == 4);
    m_table->setHorizontalHeaderLabels(
        {"Speed (knots)", QString("Squat (%1)").arg(QString::fromStdString(m_sheet.model().UnitAbbreviation()))});
    m_b0->setValue(m_fields.b0);
    m_l0->setValue(m_fields.l0);
    m_draught->setValue(m_fields.draught);
    m_factor1->setValue(m_fields.factor1);
    m_factor2->setValue(m_fields.factor2);
    m_conversion->setValue(m_fields.conversion);
    m_sort->setEnabled(false);
    fillTable();
}

SquatFields VesselPageSquat::takeFields() const
{
    SquatFields f = m_fields;
    f.b0 = static_cast<float>(m_b0->value());
    f.l0 = static_cast<float>(m_l0->value());
    f.draught = static_cast<float>(m_draught->value());
    f.factor1 = static_cast<float>(m_factor1->value());
    f.factor2 = static_cast<float>(m_factor2->value());
    f.conversion = static_cast<float>(m_conversion->value());
    return f;
}

void VesselPageSquat::fillTable()
{
    m_filling = true;
    m_table->setRowCount(static_cast<int>(m_fields.table.size()));
    const std::vector<bool> duplicate = m_fields.DuplicateRows();
    for (std::size_t i = 0; i < m_fields.table.size(); ++i) {
        const int row = static_cast<int>(i);
        const QColor colour = duplicate[i] ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Text);
        for (int column = 0; column < 2; ++column) {
            const double v = column == 0 ? m_fields.table[i].speedKnots : m_fields.table[i].squat;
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
    m_curve->setCurve(SquatCurve(m_fields, 0, kMaxKnots),
                      QString::fromStdString(m_sheet.model().UnitAbbreviation()));
}

void VesselPageSquat::addRow()
{
    m_fields.table.push_back(m_fields.table.empty() ? SquatRow{} : m_fields.table.back());
    m_sort->setEnabled(m_fields.table.size() > 1);
    fillTable();
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
}

void VesselPageSquat::removeRow()
{
    const int row = m_table->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_fields.table.size()) {
        QApplication::beep();
        return;
    }
    m_fields.table.erase(m_fields.table.begin() + row);
    fillTable();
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
    m_fields = takeFields();
    const StoreResult r = StoreSquat(m_sheet.model().item, m_sheet.model().doc().units, m_fields, validate);
    if (!r.ok)
        if (QWidget* w = findChild<QWidget*>(QString::fromStdString(r.focus)))
            w->setFocus();
    return r.ok;
}

Leave VesselPageSquat::back()
{
    store(false);
    return Leave::go();
}
Leave VesselPageSquat::next() { return store(true) ? Leave::go() : Leave::stay(); }
bool VesselPageSquat::finish() { return store(true); }

}  // namespace Zel::ObjectEditors

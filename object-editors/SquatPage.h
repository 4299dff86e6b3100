#pragma once
// The squat page: the parameters of the chosen squat method, the speed/squat
// table of the table method, and the squat curve drawn for the polynomial and
// table methods.
#include <QWidget>

#include <functional>

#include <utility>
#include <vector>

#include "controls/wizard/WizardPage.h"
#include "object-editors/ShapeToolDialogs.h"
#include "object-editors/core/SquatPageRules.h"

class QLabel;
class TipWindow;
class QPushButton;
class QTableWidget;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace Zel::ObjectEditors {

class ObjectSheetModel;
class NumberEdit;

// Squat against speed: knots along x, squat (survey unit) up, the points
// joined in white with red crosses on a dark plot, the zero line and the axis
// limits. The pointer reads speed and squat out in a tip; a right click
// offers "Save Table" when the view has a table to save.
class SquatCurveView : public QWidget {
    Q_OBJECT
public:
    explicit SquatCurveView(QWidget* parent = nullptr);
    void setCurve(std::vector<std::pair<double, double>> curve, const QString& unit);
    // Knots and squat to pixels of a picture of `size`.
    QTransform transform(const QSize& size) const;
    void render(QPainter& painter, const QSize& size) const;
    double squatMinimum() const { return m_minSquat; }
    double squatMaximum() const { return m_maxSquat; }
    // The read-out of a pointer position: speed and squat lines (none outside the plot).
    QStringList readOut(QPointF position) const;
    TipWindow* tip() const { return m_tip; }
    // "Save Table" in the graph menu (none: no menu).
    void setSaveTable(std::function<void()> save) { m_save = std::move(save); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRectF plotArea(const QSize& size) const;
    std::vector<std::pair<double, double>> m_curve;
    QString m_unit;
    double m_maxSquat = 0.5;
    double m_minSquat = 0.0;
    std::function<void()> m_save;
    TipWindow* m_tip;
};

// "Revolution versus Water Speed": one row of the revolution table.
class RevolutionDialog : public ToolDialog {
public:
    RevolutionDialog(const std::string& speedUnit, QWidget* parent = nullptr);
    double revolution = 0;
    double speed = 0;  // survey unit per second
    void accept() override;

protected:
    void showValues() override;

private:
    QLineEdit* m_revolution;
    QLineEdit* m_speed;
};

class VesselPageSquat : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit VesselPageSquat(ObjectSheetModel& object);
    void activate() override;
    Zel::Controls::Leave back() override;
    Zel::Controls::Leave next() override;
    bool finish() override;
    SquatCurveView* curve() const { return m_curve; }
    void addRow();
    void removeRow();
    void sortRows();
    // The revolution table's commands.
    void addRevolution();
    void editRevolution();
    void removeRevolutions();
    // The squat table report: appended to "SquatTable.txt" of the project's support folder.
    void saveTable();
    // How the written report is opened (tests replace the desktop's viewer).
    static void setReportOpener(std::function<void(const std::string&)> opener);

private:
    SquatFields takeFields() const;
    bool store(bool validate);
    void fillTable();
    void fillRevolutions();
    std::string SpeedUnit() const;
    void updateConversionControls();
    void updateCurve();
    ObjectSheetModel& m_object;
    SquatFields m_fields;
    bool m_filling = false;
    NumberEdit *m_b0, *m_l0, *m_draught, *m_factor1, *m_factor2, *m_conversion;
    QLabel *m_factor1Label, *m_factor2Label;
    std::vector<std::pair<QWidget*, QWidget*>>
        m_rows;  // label, edit of B0, L0, draught, factor 1, factor 2, conversion
    QTableWidget* m_table;
    QPushButton *m_add, *m_remove, *m_sort;
    SquatCurveView* m_curve;
    QWidget* m_revolutionGroup;
    QRadioButton *m_byFactor, *m_byTable;
    QTreeWidget* m_revolutions;
    QPushButton *m_revAdd, *m_revEdit, *m_revRemove;
};

}  // namespace Zel::ObjectEditors

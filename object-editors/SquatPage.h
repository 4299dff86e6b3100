#pragma once
// The squat page: the parameters of the chosen squat method, the speed/squat
// table of the table method, and the squat curve drawn for the polynomial and
// table methods.
#include <QWidget>

#include <utility>
#include <vector>

#include "controls/wizard/WizardPage.h"
#include "object-editors/core/SquatPageRules.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace Zel::ObjectEditors {

class CObjectWizSheet;
class NumberEdit;

// Squat against speed: knots along x, squat (survey unit) up.
class SquatCurveView : public QWidget {
    Q_OBJECT
public:
    explicit SquatCurveView(QWidget* parent = nullptr);
    void setCurve(std::vector<std::pair<double, double>> curve, const QString& unit);
    // Knots and squat to pixels of a picture of `size`.
    QTransform transform(const QSize& size) const;
    void render(QPainter& painter, const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::pair<double, double>> m_curve;
    QString m_unit;
    double m_maxSquat = 0.5;
};

class VesselPageSquat : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit VesselPageSquat(CObjectWizSheet& sheet);
    void activate() override;
    Zel::Controls::Leave back() override;
    Zel::Controls::Leave next() override;
    bool finish() override;
    SquatCurveView* curve() const { return m_curve; }
    void addRow();
    void removeRow();
    void sortRows();

private:
    SquatFields takeFields() const;
    bool store(bool validate);
    void fillTable();
    void updateCurve();
    CObjectWizSheet& m_sheet;
    SquatFields m_fields;
    bool m_filling = false;
    NumberEdit *m_b0, *m_l0, *m_draught, *m_factor1, *m_factor2, *m_conversion;
    QLabel *m_factor1Label, *m_factor2Label;
    std::vector<std::pair<QWidget*, QWidget*>> m_rows;  // label, edit of B0, L0, draught, factor 1, factor 2, conversion
    QTableWidget* m_table;
    QPushButton *m_add, *m_remove, *m_sort;
    SquatCurveView* m_curve;
};

}  // namespace Zel::ObjectEditors

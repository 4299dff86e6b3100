#pragma once
// The profile chart: a profile's chosen quantity across against depth downwards,
// down-cast and up-cast in their own colours. Draws on screen and on a printer.
#include <QWidget>

#include "soundvelocity/VelocityProfile.h"

class QPainter;
class QPrinter;

namespace Zel::Svp::ui {

class CVelocityProfileChartDraw : public QWidget {
    Q_OBJECT
public:
    explicit CVelocityProfileChartDraw(QWidget* parent = nullptr);
    ~CVelocityProfileChartDraw() override;

    // The profile is not owned and must outlive the chart (or be replaced).
    void SetProfile(const CVelocityProfile* profile);
    void SetUsePressure(bool usePressure);

    // Draws the chart into the rectangle.
    void Paint(QPainter& painter, const QRect& rect) const;
    // Draws the chart on a page of the printer; false when the printer cannot start.
    bool Print(QPrinter& printer) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CVelocityProfile* m_profile = nullptr;
    int32_t m_horizontal = SvpVelocity;
    bool m_usePressure = false;
    unsigned m_scheme = 0;
};

}  // namespace Zel::Svp::ui

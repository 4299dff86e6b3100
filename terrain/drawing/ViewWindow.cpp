#include "terrain/drawing/ViewWindow.h"

#include "foundation/misc/CheckedCast.h"

#include <algorithm>
#include <cmath>

namespace Zel::terrain {

void ViewWindow::PixelToWorld(double px, double py, double& x, double& y) const
{
    if (IsViewportEmpty()) {
        x = y = 0;
        return;
    }
    x = xmin + (xmax - xmin) * px / width;
    y = ymax - (ymax - ymin) * py / height;
}

PixelPoint ViewWindow::WorldToPixel(double x, double y) const
{
    if (IsViewportEmpty() || xmax == xmin || ymax == ymin)
        return {};
    const double px = (x - xmin) / (xmax - xmin) * width;
    const double py = (ymax - y) / (ymax - ymin) * height;
    const auto clamp = [](double v) { return static_cast<std::int32_t>(std::clamp(v, -2.0e9, 2.0e9)); };
    return {clamp(px), clamp(py)};
}

double ViewWindow::GetWorldAspect() const
{
    const double h = ymax - ymin;
    return h == 0 ? 0 : (xmax - xmin) / h;
}

void ViewWindow::Pan(int direction, double fraction)
{
    const double dx = (xmax - xmin) * fraction, dy = (ymax - ymin) * fraction;
    switch (direction) {
    case 0:
        ymin += dy;
        ymax += dy;
        break;
    case 1:
        ymin -= dy;
        ymax -= dy;
        break;
    case 2:
        xmin -= dx;
        xmax -= dx;
        break;
    case 3:
        xmin += dx;
        xmax += dx;
        break;
    default: break;
    }
}

void ViewWindow::CentreOn(double x, double y)
{
    const double hw = (xmax - xmin) / 2, hh = (ymax - ymin) / 2;
    xmin = x - hw;
    xmax = x + hw;
    ymin = y - hh;
    ymax = y + hh;
}

void ViewWindow::FitAspect(std::int32_t& w, std::int32_t& h) const
{
    const double dx = xmax - xmin, dy = ymax - ymin, a = aspect;
    if (dx == 0 || dy == 0 || a == 0)
        return;
    // A window from a damaged project may ask for any size: one that no pixel count holds is left.
    const auto pixels = [](double v, std::int32_t& out) {
        if (const auto n = Zel::CheckedIntegral<std::int32_t>(std::ceil(v)))
            out = static_cast<std::int16_t>(*n);
    };
    if (h * dx <= dy * a * w)
        pixels((dx / dy) / a * h, w);
    else
        pixels((dy / dx) * a * w, h);
}

void ViewWindow::Expand(double margin, bool square)
{
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    double w = xmax - xmin, h = ymax - ymin;
    if (square)
        w = h = std::max(w, h);
    if (std::fabs(w) < 5)
        w = 5;
    if (std::fabs(h) < 5)
        h = 5;
    xmin = cx - w * margin / 2;
    xmax = cx + w * margin / 2;
    ymin = cy - h * margin / 2;
    ymax = cy + h * margin / 2;
}

}  // namespace Zel::terrain

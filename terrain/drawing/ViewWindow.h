#pragma once
// The plot state of a project view: the world window, the aspect factor and the viewport in
// pixels, with the conversions between pixels and world coordinates (x east, y north; pixel
// rows grow downwards).
#include <cstdint>

namespace Zel::terrain {

struct PixelPoint {
    std::int32_t x = 0, y = 0;
};

class ViewWindow {
public:
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double aspect = 0;
    std::int32_t width = 0, height = 0;
    bool extentsValid = false;
    std::int32_t value1 = 0, value2 = 0, value3 = 0;

    // Both 0 when the viewport has no size.
    void PixelToWorld(double px, double py, double& x, double& y) const;
    // Truncated to integers; (0, 0) when the viewport or the window has no size.
    PixelPoint WorldToPixel(double x, double y) const;
    // (xmax - xmin) / (ymax - ymin); 0 when the height is 0.
    double GetWorldAspect() const;
    bool IsViewportEmpty() const { return width == 0 || height == 0; }
    // Moves the window by a fraction of its height (0 up, 1 down) or width (2 left, 3 right).
    void Pan(int direction, double fraction);
    void CentreOn(double x, double y);
    // The pixel size that keeps the window's aspect inside w x h (16-bit, as the plot uses).
    void FitAspect(std::int32_t& w, std::int32_t& h) const;
    // Square about the centre with the larger side (when `square`), sides at least 5, then
    // scaled by `margin` about the centre.
    void Expand(double margin, bool square);
};

}  // namespace Zel::terrain

#pragma once
// What the views of a terrain project show and how: display and grid settings, background
// images, and the plot of a window of a view through drawing callbacks.
#include "terrain/engine/EngineTypes.h"

#include <array>
#include <string>
#include <vector>

namespace Zel::terrain {

class LayerTable;
class RecordTable;

class ViewState {
public:
    ViewState() { m_display.v[10] = 1; }

    const DisplaySettings& Display() const { return m_display; }
    void SetDisplay(const DisplaySettings& s) { m_display = s; }
    int GetGrid(int view, GridSettings& s) const;
    int SetGrid(int view, const GridSettings& s);

    int AddImage(int view, const std::string& path);
    const std::vector<std::string>& Images() const { return m_images; }
    void SetImages(std::vector<std::string> images) { m_images = std::move(images); }
    void ClearImages() { m_images.clear(); }

    void RegisterCallbacks(const GraphicCallbacks& callbacks) { m_callbacks = callbacks; }
    void SetViewport(int x0, int y0, int x1, int y1) { m_viewport = {x0, y0, x1, y1}; }
    void SetWorld(double left, double top, double right, double bottom) { m_world = {left, top, right, bottom}; }
    // Draws the shown records of a view: points inside the window as symbols, polylines and
    // SETs as paths.
    int Plot(const RecordTable& records, const LayerTable& layers, double left, double bottom, double right, double top,
             int view) const;

    // The extent of the live records of a view.
    static int Extents(const RecordTable& records, int view, ViewExtents& extents);

private:
    DisplaySettings m_display;
    std::array<GridSettings, kViewCount> m_grids{};
    std::vector<std::string> m_images;
    GraphicCallbacks m_callbacks;
    std::array<int, 4> m_viewport{};
    std::array<double, 4> m_world{};
};

}  // namespace Zel::terrain

/*
 * Plots a project's view on a device the caller supplies, and keeps the window, grid, undo and
 * colour settings around it. The engine draws through plain callback functions that carry no
 * context, so Plot puts the device in a file-wide pointer for the length of the engine call; only
 * one plot may run at a time. RegisterGraphicCallbacks has to run before a plot can draw through
 * them. The visible window lives in plot, filled by ComputeViewExtents or brought back from
 * viewPorts by PopView.
 */
#include "terrain/TMProjectFile.h"

#include "foundation/text/WholeFile.h"
#include "terrain/drawing/PenTable.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Zel::terrain {

namespace {

// The plot target: set only while Plot runs; the callbacks draw nothing otherwise.
ITMPlotDevice* g_plotDevice = nullptr;

PenTable& Pens()
{
    // Built on first use and shared by every project in the process, so a colour map loaded
    // through one project changes the pens of all.
    static PenTable pens;
    return pens;
}

void SetPenCallback(int index)
{
    if (g_plotDevice)
        g_plotDevice->SetPen(Pens().Colour(index));
}

void MoveToCallback(int x, int y)
{
    if (g_plotDevice)
        g_plotDevice->MoveTo(x, y);
}

void LineToCallback(int x, int y)
{
    if (g_plotDevice)
        g_plotDevice->LineTo(x, y);
}

void DotCallback(int x, int y)
{
    if (!g_plotDevice)
        return;
    g_plotDevice->MoveTo(x, y);
    // The end lies one further on because a device such as GDI leaves out a line's last pixel; a
    // line from x to x would draw nothing there.
    g_plotDevice->LineTo(x + 1, y);
}

void CrossCallback(int x, int y)
{
    if (!g_plotDevice)
        return;
    g_plotDevice->MoveTo(x - 1, y);
    g_plotDevice->LineTo(x + 2, y);
    g_plotDevice->MoveTo(x, y - 1);
    g_plotDevice->LineTo(x, y + 2);
}

}  // namespace

void CTMProjectFile::RegisterGraphicCallbacks()
{
    DisplaySettings display;
    const bool read = m_engine->GetDisplaySettings(display) == kOk;
    GraphicCallbacks callbacks;
    callbacks.setPen = SetPenCallback;
    callbacks.moveTo = MoveToCallback;
    callbacks.lineTo = LineToCallback;
    // Symbol 1, or settings that can't be read, gives the dot; any other value gives the cross.
    callbacks.pointSymbol = !read || display.v[10] == 1 ? DotCallback : CrossCallback;
    m_engine->RegisterCallbacks(callbacks);
}

bool CTMProjectFile::SetPointSymbol(std::int32_t n)
{
    // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 7 becomes 3.
    n = std::clamp(n, 1, 3);
    DisplaySettings display;
    if (!Ok(m_engine->GetDisplaySettings(display)))
        return false;
    if (display.v[10] != n) {
        display.v[10] = n;
        if (!Ok(m_engine->SetDisplaySettings(display)))
            return false;
        // The symbol's callback is chosen at registration, so a changed setting shows only after
        // registering again.
        RegisterGraphicCallbacks();
    }
    return true;
}

std::int32_t CTMProjectFile::GetPointSymbol()
{
    DisplaySettings display;
    return m_engine->GetDisplaySettings(display) == kOk ? display.v[10] : 1;
}

void CTMProjectFile::ComputeViewExtents(double margin)
{
    bool square = false;
    // Zero means start afresh: the window is reloaded from the engine and widened by 1.2. Any
    // other margin works on the window already in plot.
    if (margin == 0) {
        ViewExtents e;
        Ok(m_engine->GetViewExtents(view, e));
        plot.xmin = e.xmin;
        plot.ymin = e.ymin;
        plot.xmax = e.xmax;
        plot.ymax = e.ymax;
        plot.aspect = e.aspect;
        plot.extentsValid = e.valid;
        square = true;
        margin = 1.2;
    }
    plot.Expand(margin, square);
}

bool CTMProjectFile::Plot(ITMPlotDevice& device, const int* rect, bool keepAspect)
{
    if (plot.IsViewportEmpty())
        ComputeViewExtents(0);
    if (!plot.extentsValid)
        return false;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (rect) {
        left = rect[0];
        top = rect[1];
        right = rect[2];
        bottom = rect[3];
    } else {
        device.Rect(left, top, right, bottom);
    }
    g_plotDevice = &device;
    device.SetPen(0);
    m_engine->SetClip(left - 1, top - 1, right + 1, bottom + 1);
    std::int32_t w = right - left, h = bottom - top;
    plot.value1 = plot.value2 = 0;
    if (keepAspect)
        plot.FitAspect(w, h);
    plot.width = w;
    plot.height = h;
    bool ok = false;
    if (w > 0 && h > 0) {
        m_engine->SetViewport(0, 0, w, h);
        // ymax comes before ymin because device y grows downwards while world y grows upwards.
        m_engine->SetWorld(plot.xmin, plot.ymax, plot.xmax, plot.ymin);
        // Linear blend from pixel to world: with w = 200, xmin = 100 and xmax = 300, pixel 50
        // gives (150 * 100 + 50 * 300) / 200 = 150.
        const auto wx = [&](double p) { return ((w - p) * plot.xmin + p * plot.xmax) / w; };
        const auto wy = [&](double p) { return ((h - p) * plot.ymax + p * plot.ymin) / h; };
        ok = Ok(m_engine->PlotWindow(wx(left), wy(bottom), wx(right), wy(top), view));
    }
    g_plotDevice = nullptr;
    return ok;
}

bool CTMProjectFile::PopView()
{
    if (viewPorts.empty())
        return false;
    plot = viewPorts.back();
    viewPorts.pop_back();
    return true;
}

bool CTMProjectFile::GetGridSettings(bool& shown, double& spacing1, double& spacing2, double& value6, double& value7)
{
    GridSettings g;
    if (!Ok(m_engine->GetGridSettings(view, g)))
        return false;
    shown = g.v[0] == 1;
    spacing1 = g.spacing[0];
    spacing2 = g.spacing[1];
    value6 = g.value6;
    value7 = g.value7;
    return true;
}

bool CTMProjectFile::SetGridSettings(double spacing1, double spacing2, double value6, double value7)
{
    GridSettings g;
    // Read first so that the fields not set here, such as the shown flag, go back unchanged.
    if (!Ok(m_engine->GetGridSettings(view, g)))
        return false;
    g.spacing = {spacing1, spacing2};
    g.value6 = value6;
    g.value7 = value7;
    return Ok(m_engine->SetGridSettings(view, g));
}

bool CTMProjectFile::InitUndo(std::int32_t depth) { return Ok(m_engine->InitUndo(depth)); }

bool CTMProjectFile::RecordUndo()
{
    int command = 0;
    if (!Ok(m_engine->RecordUndo(command)))
        return false;
    undoCommand = command;
    undoPending = true;
    return true;
}

bool CTMProjectFile::Undo()
{
    if (m_engine->UndoCount() > 0)
        Ok(m_engine->Undo());
    undoPending = m_engine->UndoCount() > 0;
    return status == 0;
}

std::uint32_t CTMProjectFile::EgaColour(std::int32_t index) { return terrain::EgaColour(index); }

std::uint32_t CTMProjectFile::GetPenColour(std::int32_t index) { return Pens().Colour(index); }

bool CTMProjectFile::LoadColorMap() { return Pens().LoadColourMap(GetProgramFolder(false)); }

bool CTMProjectFile::ReadIniString(const std::string& section, const std::string& key, std::string& value)
{
    value.clear();
    try {
        return ReadIniValue(ReadColourMapFile(GetProgramFolder(true) + kColourMapFileName), section, key, value);
    } catch (const whole_file_error&) {
        return false;
    }
}

}  // namespace Zel::terrain

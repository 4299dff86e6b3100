/*
 * Keeps grid settings for each view and one list of images, measures how far a view's records
 * reach, and draws them through registered callbacks. Plot turns world positions into pixels with
 * the rectangles stored by SetWorld and SetViewport, so both must be set first: their zero
 * defaults are refused. The grid, image and extent methods check the view number against the fixed
 * range, while Plot only compares it with the view of each record. Records and layers are passed
 * in for each call and are not kept.
 */
#include "terrain/engine/ViewState.h"

#include "terrain/engine/LayerTable.h"
#include "terrain/engine/RecordTable.h"

#include <algorithm>
#include <cmath>

namespace Zel::terrain {

int ViewState::GetGrid(int view, GridSettings& s) const
{
    if (view < 0 || view >= kViewCount)
        return kBadArgument;
    s = m_grids[static_cast<std::size_t>(view)];
    return kOk;
}

int ViewState::SetGrid(int view, const GridSettings& s)
{
    if (view < 0 || view >= kViewCount)
        return kBadArgument;
    m_grids[static_cast<std::size_t>(view)] = s;
    return kOk;
}

int ViewState::AddImage(int view, const std::string& path)
{
    if (view < 0 || view >= kViewCount || path.empty())
        return kBadArgument;
    m_images.push_back(path);
    return kOk;
}

int ViewState::Extents(const RecordTable& records, int view, ViewExtents& extents)
{
    if (view < 0 || view >= kViewCount)
        return kBadArgument;
    extents = {};
    // Stays true until a coordinate is added, so a view without live records ends with valid
    // false.
    bool first = true;
    const auto add = [&](double x, double y) {
        if (first) {
            extents.xmin = extents.xmax = x;
            extents.ymin = extents.ymax = y;
            first = false;
        }
        extents.xmin = std::min(extents.xmin, x);
        extents.xmax = std::max(extents.xmax, x);
        extents.ymin = std::min(extents.ymin, y);
        extents.ymax = std::max(extents.ymax, y);
    };
    for (const Record& r : records.All()) {
        if (r.deleted || r.view != view)
            continue;
        // These types have a position of their own. A SET's entries are not followed here; the
        // points they name count through their own records.
        if (r.type == kPoint || r.type == kText || r.type == kBlock)
            add(r.x, r.y);
        for (const Vertex3& v : r.vertices)
            add(v.x, v.y);
    }
    extents.aspect = 1.0;
    extents.valid = !first;
    return kOk;
}

int ViewState::Plot(const RecordTable& records, const LayerTable& layers, double left, double bottom, double right,
                    double top, int view) const
{
    const double wl = m_world[0], wt = m_world[1], wr = m_world[2], wb = m_world[3];
    const int px0 = m_viewport[0], py0 = m_viewport[1], px1 = m_viewport[2], py1 = m_viewport[3];
    // A world or viewport without width or height would make toPixel divide by zero or put
    // everything on one line.
    if (wr == wl || wt == wb || px1 == px0 || py1 == py0)
        return kBadArgument;
    const auto toPixel = [&](double x, double y, int& px, int& py) {
        px = static_cast<int>(std::lround(px0 + (x - wl) / (wr - wl) * (px1 - px0)));
        // World y grows upwards and pixel y downwards, so the world top lands on py0. With a world
        // of 0 to 10 and a viewport of 0 to 100 both ways, (2, 7) becomes pixel (20, 30).
        py = static_cast<int>(std::lround(py0 + (wt - y) / (wt - wb) * (py1 - py0)));
    };
    const auto inWindow = [&](double x, double y) {
        return x >= std::min(left, right) && x <= std::max(left, right) && y >= std::min(bottom, top) &&
               y <= std::max(bottom, top);
    };
    for (const Record& r : records.All()) {
        if (r.deleted || r.view != view || !layers.Shown(r.layer))
            continue;
        // A colour of 0 or less means that the record takes the colour of its layer.
        const int pen = r.colour > 0 ? r.colour : layers[r.layer].settings.v[LayerSettings::kColour1];
        std::vector<Vertex3> path;
        if (r.type == kPline)
            path = r.vertices;
        else if (r.type == kSet) {
            for (const int e : r.entries) {
                // Entries that are not positive or have no point record are skipped, and the path
                // then joins the points on either side.
                const int rec = e > 0 ? records.PointRecord(e) : 0;
                if (rec != 0)
                    path.push_back({records.At(rec).x, records.At(rec).y, 0});
            }
        }
        if (m_callbacks.setPen)
            m_callbacks.setPen(pen);
        if (r.type == kPoint) {
            if (inWindow(r.x, r.y) && m_callbacks.pointSymbol) {
                int px = 0, py = 0;
                toPixel(r.x, r.y, px, py);
                m_callbacks.pointSymbol(px, py);
            }
            continue;
        }
        for (std::size_t i = 0; i < path.size(); ++i) {
            int px = 0, py = 0;
            toPixel(path[i].x, path[i].y, px, py);
            if (i == 0) {
                if (m_callbacks.moveTo)
                    m_callbacks.moveTo(px, py);
            } else if (m_callbacks.lineTo) {
                m_callbacks.lineTo(px, py);
            }
        }
    }
    return kOk;
}

}  // namespace Zel::terrain

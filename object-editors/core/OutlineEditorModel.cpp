/*
 * Edits a list of outline shapes as seen in one view at a time, and also builds such a list from
 * polylines. Callers name a polygon by its row among the shapes lying in the current view;
 * ShapeIndex turns that row into an index in the whole list, or -1. The selected row and vertex
 * are shared state set through SelectRow and SelectVertex, so edits that change the list or the
 * view must select again afterwards, because the same row may then mean another shape. The Refit
 * results tell the caller what the drawing should be fitted to, with auto zoom deciding whether a
 * mere selection asks for it.
 */
#include "object-editors/core/OutlineEditorModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "controls/core/SheetFields.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

bool InPlane(const CShape& s, int view) { return s.LiesInView(view); }

// No is the default button, so a bare Enter declines the destructive actions asked about here.
bool Ask(const char* text)
{
    return Zel::ShowMessage(text, "Tamsora", Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_DEFBUTTON2) == Zel::IDYES;
}

}  // namespace

CShapeList ShapesFromPolylines(const std::vector<std::vector<OutlinePoint>>& polylines)
{
    // The empty callback is never asked, so the other overload cannot return nullopt and the
    // dereference always has a value.
    return *ShapesFromPolylines(polylines, {});
}

// Makes one shape per polyline, an empty polyline included. Pen, fill colour and the filled flag
// come from the first point alone; those of later points are ignored. A cancel drops everything
// converted so far.
std::optional<CShapeList> ShapesFromPolylines(const std::vector<std::vector<OutlinePoint>>& polylines,
                                              const std::function<bool(std::size_t)>& cancelled)
{
    CShapeList shapes;
    for (std::size_t done = 0; done < polylines.size(); ++done) {
        // Asked once per 1024 polylines, first at done = 1023, so shorter inputs run through
        // without a call.
        if (cancelled && done % 1024 == 1023 && cancelled(done))
            return std::nullopt;
        const std::vector<OutlinePoint>& line = polylines[done];
        CShape& s = shapes.AddNew();
        if (!line.empty()) {
            s.m_crPen = line.front().colour;
            s.m_nPenStyle = line.front().penStyle;
        }
        s.m_bClosed = false;
        bool zeroX = true, zeroY = true, zeroZ = true;
        for (const OutlinePoint& p : line) {
            s.AddVertex(p.x, p.y, p.z);
            zeroX = zeroX && p.x == 0;
            zeroY = zeroY && p.y == 0;
            zeroZ = zeroZ && p.z == 0;
        }
        // A piece lying in the planes of two views stays in the plane whose coordinate is
        // zero: its first point leaves the other plane by 1 mm.
        const int mask = (s.IsPlanarZ() ? 1 : 0) | (s.IsPlanarX() ? 2 : 0) | (s.IsPlanarY() ? 4 : 0);
        // The mask has one bit per constant coordinate: 1 for z, 2 for x, 4 for y. A line at x =
        // 5, z = 0 with y from 0 to 10 gives 3; z is the zero one, so x is nudged and the line
        // stays in the z plane. When both coordinates are zero or neither is, and when all three
        // bits are set, there is nothing to choose by and the points stay as they are.
        if (mask == 3) {
            if (zeroZ && !zeroX)
                s.NudgeFirstX();
            else if (!zeroZ && zeroX)
                s.NudgeFirstZ();
        } else if (mask == 5) {
            if (zeroZ && !zeroY)
                s.NudgeFirstY();
            else if (!zeroZ && zeroY)
                s.NudgeFirstZ();
        } else if (mask == 6) {
            if (zeroX && !zeroY)
                s.NudgeFirstY();
            else if (!zeroX && zeroY)
                s.NudgeFirstX();
        }
        if (!line.empty() && line.front().filled != 0) {
            s.m_crFill = line.front().colour;
            s.ClosePolygon();
            s.m_bFilled = true;
        }
    }
    return shapes;
}

// Extents of all shapes in the view taken together. In the top view the first is along y and the
// second along x, the reverse of the PointHeaders order: points spanning x -5 to 5 and y 0 to 40
// give 40 and 10. Without a single vertex in the view it returns false and leaves both outputs
// untouched.
bool ViewDimensions(const CShapeList& shapes, int view, double& first, double& second)
{
    // Axes of the two dimensions: 0 x, 1 y, 2 z.
    const int a = view == ViewAft ? 0 : 1, b = view == ViewAft || view == ViewStarboard ? 2 : 0;
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    bool any = false;
    for (std::size_t i = 0; i < shapes.GetCount(); ++i) {
        const CShape& s = shapes.At(i);
        if (!InPlane(s, view))
            continue;
        for (const sVertex& v : s.Vertices()) {
            const double c[3] = {v.x, v.y, v.z};
            lo[0] = std::min(lo[0], c[a]);
            hi[0] = std::max(hi[0], c[a]);
            lo[1] = std::min(lo[1], c[b]);
            hi[1] = std::max(hi[1], c[b]);
            any = true;
        }
    }
    if (!any)
        return false;
    first = hi[0] - lo[0];
    second = hi[1] - lo[1];
    return true;
}

// The time is kept for refused clicks too, so the gap is measured from the last click of either
// kind. After an accepted click at 1.0, clicks at 1.2 and 1.4 are refused and one at 1.7 counts.
bool ClickGuard::Accept(double now)
{
    const bool counts = now - m_last >= 0.25;
    m_last = now;
    return counts;
}

const std::vector<std::string>& OutlineEditorModel::PenStyleNames()
{
    static const std::vector<std::string> names{"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"};
    return names;
}

const std::vector<std::pair<std::string, int>>& OutlineEditorModel::ViewEntries()
{
    static const std::vector<std::pair<std::string, int>> entries{
        {"Top", ViewTop}, {"Starboard", ViewStarboard}, {"Aft", ViewAft}};
    return entries;
}

std::pair<std::string, std::string> OutlineEditorModel::PointHeaders(int view)
{
    if (view == ViewAft)
        return {"X-offset", "Z-offset"};
    if (view == ViewStarboard)
        return {"Y-offset", "Z-offset"};
    return {"X-offset", "Y-offset"};
}

int OutlineEditorModel::DisabledShiftAxis(int view)
{
    if (view == ViewAft)
        return 3;
    if (view == ViewStarboard)
        return 2;
    return 1;
}

// Built afresh on each call, so it follows every change of the view or the shapes. With shapes 0
// and 2 in the view, row 1 is shape 2.
std::vector<int> OutlineEditorModel::ListedShapes() const
{
    std::vector<int> listed;
    for (std::size_t i = 0; i < shapes.GetCount(); ++i)
        if (InPlane(shapes.At(i), view))
            listed.push_back(static_cast<int>(i));
    return listed;
}

int OutlineEditorModel::ShapeIndex(int row) const
{
    const std::vector<int> listed = ListedShapes();
    return row >= 0 && row < static_cast<int>(listed.size()) ? listed[static_cast<std::size_t>(row)] : -1;
}

std::string OutlineEditorModel::PolygonText(int row) const
{
    const int i = ShapeIndex(row);
    // Rows are shown counting from 1, with the number of points behind: row 0 with four points
    // reads "1 (4)".
    return i < 0 ? std::string()
                 : FormatString("%d (%d)", row + 1, shapes.At(static_cast<std::size_t>(i)).GetVertexCount());
}

// Snaps the pen to the nearest palette colour and gives the fill the same one, so a differing fill
// colour is lost. Shapes outside the current view keep theirs.
void OutlineEditorModel::TakePaletteColours()
{
    for (int i : ListedShapes()) {
        CShape& s = shapes.At(static_cast<std::size_t>(i));
        const int index = FindClosestNamedColor(s.m_crPen);
        s.m_crPen = s.m_crFill = GetNamedColor(static_cast<unsigned>(index));
    }
}

int OutlineEditorModel::PaletteIndex(int row) const
{
    const int i = ShapeIndex(row);
    // 0 is also a real palette entry, so the result does not tell a missing row apart.
    return i < 0 ? 0 : FindClosestNamedColor(shapes.At(static_cast<std::size_t>(i)).m_crPen);
}

CShape* OutlineEditorModel::SelectedShape()
{
    const int i = ShapeIndex(m_row);
    return i < 0 ? nullptr : &shapes.At(static_cast<std::size_t>(i));
}

// A row that does not exist clears the selection. Highlights are cleared on all shapes first, so
// only the chosen one shows its vertices. A shape without points leaves the vertex at -1, which
// makes AddPoint append.
Refit OutlineEditorModel::SelectRow(int row)
{
    m_row = ShapeIndex(row) < 0 ? -1 : row;
    m_vertex = -1;
    shapes.ClearHighlights();
    CShape* s = SelectedShape();
    if (!s)
        return autoZoom ? Refit::All : Refit::None;
    s->m_bShowVertices = true;
    if (s->GetVertexCount() > 0) {
        s->SelectVertex(0);
        m_vertex = 0;
    }
    return autoZoom ? Refit::Selected : Refit::None;
}

void OutlineEditorModel::SelectVertex(int vertex)
{
    CShape* s = SelectedShape();
    // Anything out of range becomes -1, and the shape is told that too, so its highlight agrees
    // with m_vertex.
    m_vertex = s && vertex >= 0 && vertex < s->GetVertexCount() ? vertex : -1;
    if (s)
        s->SelectVertex(m_vertex);
}

void OutlineEditorModel::SetPenStyle(int row, int style)
{
    if (const int i = ShapeIndex(row); i >= 0)
        shapes.At(static_cast<std::size_t>(i)).m_nPenStyle = style;
}

void OutlineEditorModel::SetPaletteColour(int row, int paletteIndex)
{
    if (const int i = ShapeIndex(row); i >= 0) {
        CShape& s = shapes.At(static_cast<std::size_t>(i));
        s.m_crPen = s.m_crFill = GetNamedColor(static_cast<unsigned>(paletteIndex));
    }
}

void OutlineEditorModel::SetFilled(int row, bool filled)
{
    if (const int i = ShapeIndex(row); i >= 0)
        shapes.At(static_cast<std::size_t>(i)).m_bFilled = filled;
}

Zel::NumberEntry OutlineEditorModel::CellNumber(const std::string& text, const std::string& name)
{
    return Zel::ReadNumberEntry(text,
                                Zel::NumberField{name, -kCoordinateLimit, kCoordinateLimit, Zel::NumberWidth::Single});
}

// Takes the values in the PointHeaders order; a null pointer leaves its coordinate alone, and the
// one across the view is never touched. In the aft view, first = 2.5 with second null changes x
// only.
void OutlineEditorModel::SetPoint(const double* first, const double* second)
{
    CShape* s = SelectedShape();
    if (!s || m_vertex < 0 || m_vertex >= s->GetVertexCount())
        return;
    sVertex v = s->GetVertex(m_vertex);
    float* a = view == ViewStarboard ? &v.y : &v.x;
    float* b = view == ViewTop ? &v.y : &v.z;
    if (first)
        *a = static_cast<float>(*first);
    if (second)
        *b = static_cast<float>(*second);
    s->SetVertex(m_vertex, v);
}

Refit OutlineEditorModel::AddShape()
{
    CShape& added = shapes.AddNew();
    added.m_bClosed = false;
    const Refit r = SelectRow(static_cast<int>(ListedShapes().size()) - 1);
    // A new polygon asks for a full refit even with auto zoom off, when SelectRow answers None.
    return r == Refit::Selected ? r : Refit::All;
}

Refit OutlineEditorModel::RemoveShape()
{
    if (shapes.IsEmpty())
        return Refit::None;
    if (!Ask("Are you sure you want to remove the selected polygon?"))
        return Refit::None;
    const int i = ShapeIndex(m_row);
    if (i < 0)
        return Refit::None;
    shapes.RemoveAt(static_cast<std::size_t>(i));
    const int count = static_cast<int>(ListedShapes().size());
    // The next polygon moves into the freed row and gets selected. Removing row 2 of three selects
    // row 1, and removing the only one gives -1, no selection.
    const Refit r = SelectRow(m_row < count ? m_row : count - 1);
    return r == Refit::Selected ? r : Refit::All;
}

void OutlineEditorModel::MoveUp()
{
    const int i = ShapeIndex(m_row);
    // Covers both no selection (-1) and the first shape (0).
    if (i <= 0)
        return;
    // A copy is needed because the next line overwrites this shape.
    const CShape temp(shapes.At(static_cast<std::size_t>(i)));
    shapes.At(static_cast<std::size_t>(i)).CopyFrom(shapes.At(static_cast<std::size_t>(i - 1)));
    shapes.At(static_cast<std::size_t>(i - 1)).CopyFrom(temp);
    SelectRow(m_row > 0 ? m_row - 1 : m_row);
}

void OutlineEditorModel::MoveDown()
{
    const int i = ShapeIndex(m_row);
    if (i < 0 || i + 1 >= static_cast<int>(shapes.GetCount()))
        return;
    const CShape temp(shapes.At(static_cast<std::size_t>(i)));
    shapes.At(static_cast<std::size_t>(i)).CopyFrom(shapes.At(static_cast<std::size_t>(i + 1)));
    shapes.At(static_cast<std::size_t>(i + 1)).CopyFrom(temp);
    const int count = static_cast<int>(ListedShapes().size());
    SelectRow(m_row + 1 < count ? m_row + 1 : m_row);
}

void OutlineEditorModel::AddPoint()
{
    CShape* s = SelectedShape();
    if (!s)
        return;
    if (m_vertex < 0 || m_vertex >= s->GetVertexCount()) {
        SelectVertex(s->AddVertex(0, 0, 0));
        return;
    }
    // The selected point is doubled and the index kept, so the selection rests on one of two equal
    // points, which SetPoint can then move away from the other.
    s->InsertVertex(m_vertex, s->GetVertex(m_vertex));
    SelectVertex(m_vertex);
}

void OutlineEditorModel::RemovePoint()
{
    CShape* s = SelectedShape();
    if (!s || m_vertex < 0 || m_vertex >= s->GetVertexCount())
        return;
    s->RemoveVertex(m_vertex);
    const int count = s->GetVertexCount();
    // Stays on the same index, steps back after the last point, and becomes -1 when none is left.
    SelectVertex(m_vertex < count ? m_vertex : count - 1);
}

Refit OutlineEditorModel::ClosePoints()
{
    CShape* s = SelectedShape();
    if (!s || s->GetVertexCount() < 2)
        return Refit::None;
    s->ClosePolygon();
    return Refit::All;
}

Refit OutlineEditorModel::SetView(int newView)
{
    view = newView;
    // The view has to be set before this, since the rows are counted in the new view.
    SelectRow(ListedShapes().empty() ? -1 : 0);
    return Refit::All;
}

Refit OutlineEditorModel::ShiftBy(double x, double y, double z)
{
    if (shapes.IsEmpty())
        return Refit::None;
    shift[0] = x;
    shift[1] = y;
    shift[2] = z;
    // The axis across the view is held at zero, though the value entered for it is still kept in
    // shift. Only shapes listed in the view move, and the list is taken once before the loop.
    const float dx = view == ViewStarboard ? 0.0f : static_cast<float>(x);
    const float dy = view == ViewAft ? 0.0f : static_cast<float>(y);
    const float dz = view == ViewTop ? 0.0f : static_cast<float>(z);
    for (int i : ListedShapes())
        shapes.At(static_cast<std::size_t>(i)).ShiftBy(dx, dy, dz);
    return Refit::All;
}

Refit OutlineEditorModel::ScaleBy(double factor)
{
    if (shapes.IsEmpty())
        return Refit::None;
    scale = factor;
    const float f = static_cast<float>(factor);
    // Unlike a shift, scaling reaches the shapes of every view and all three axes.
    for (std::size_t i = 0; i < shapes.GetCount(); ++i)
        shapes.At(i).ScaleBy(f, f, f);
    return Refit::All;
}

Refit OutlineEditorModel::Clear()
{
    if (!Ask("Are you sure you want to remove all polygons?"))
        return Refit::None;
    shapes.RemoveAll();
    // Resets the row and vertex, which would otherwise still refer to removed shapes.
    SelectRow(-1);
    return Refit::All;
}

// An empty list has nothing to lose, so it is accepted without a question.
bool OutlineEditorModel::ConfirmGenerate() const
{
    return shapes.IsEmpty() ||
           Ask("Are you sure you want to continue?\nThis action will replace the existing object shape definition.");
}

// Replaces all shapes without asking; ConfirmGenerate holds the question and is for the caller to
// run first.
Refit OutlineEditorModel::Generate(double length, double width, ColorRef colour)
{
    shapes.RemoveAll();
    shapes.GenerateDefaultOutline(length, width, colour);
    return SetView(ViewTop);
}

Refit OutlineEditorModel::ToggleAutoZoom()
{
    autoZoom = !autoZoom;
    // Selecting the same row again yields the refit for the new setting: Selected or All when
    // switched on, None when off. It also moves the vertex selection back to the first point.
    return SelectRow(m_row);
}

}  // namespace Zel::ObjectEditors

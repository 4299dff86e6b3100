/*
 * Holds outlines as lists of float vertices with pen, fill and closure state, and converts whole
 * lists to and from flat runs of fixed-size point records. Edits that add, replace, remove or
 * nudge vertices end in UpdateClosed, which derives the closed flag from the first and last
 * vertex. Loading runs in two passes: records are first gathered into shapes, then each shape is
 * fitted to its own view and, if filled, closed. Centres and extents are computed from the
 * vertices on request, with nothing cached.
 */
#include "objects/outline/Shape.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Zel::Objects {

std::vector<std::uint8_t> EncodeOutlinePoints(const std::vector<OutlinePoint>& points)
{
    std::vector<std::uint8_t> bytes(points.size() * OutlinePoint::kSize);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].WriteTo(std::span(bytes).subspan(i * OutlinePoint::kSize, OutlinePoint::kSize));
    return bytes;
}

std::vector<OutlinePoint> DecodeOutlinePoints(std::span<const std::uint8_t> bytes)
{
    std::vector<OutlinePoint> points;
    // Integer division drops an incomplete record at the end: with 28-byte records, 60 bytes give
    // 2 points and the last 4 bytes are ignored.
    const std::size_t n = bytes.size() / OutlinePoint::kSize;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        points.push_back(OutlinePoint::Read(bytes.subspan(i * OutlinePoint::kSize, OutlinePoint::kSize)));
    return points;
}

// ---- CShape ------------------------------------------------------------------

void CShape::CopyFrom(const CShape& s)
{
    m_crPen = s.m_crPen;
    m_nPenStyle = s.m_nPenStyle;
    m_crFill = s.m_crFill;
    m_bFilled = s.m_bFilled;
    m_bClosed = s.m_bClosed;
    if (&s != this)
        m_aVertices = s.m_aVertices;
    m_bShowVertices = false;
    m_bVisible = true;
    m_nSelVertex = -1;
}

// Throws before an index reaches the vector, so the callers can cast it to an unsigned type
// without a negative value wrapping round.
void CShape::Check(int i) const
{
    if (i < 0 || i >= GetVertexCount())
        throw std::out_of_range("Vertex index " + std::to_string(i) + " outside a shape of " +
                                std::to_string(GetVertexCount()) + " vertices");
}

int CShape::AddVertex(const sVertex& v)
{
    m_aVertices.push_back(v);
    UpdateClosed();
    return GetVertexCount() - 1;
}

void CShape::InsertVertex(int i, const sVertex& v)
{
    if (i < 0)
        throw std::out_of_range("Negative vertex index");
    if (i < GetVertexCount()) {
        m_aVertices.insert(m_aVertices.begin() + i, v);
    } else {
        // An index at or past the end grows the shape, filling the gap with default vertices:
        // inserting at 5 into a shape of 2 gives 6 vertices, with 2 to 4 default.
        m_aVertices.resize(static_cast<std::size_t>(i) + 1);
        m_aVertices[static_cast<std::size_t>(i)] = v;
    }
    UpdateClosed();
}

bool CShape::RemoveVertex(int i)
{
    Check(i);
    m_aVertices.erase(m_aVertices.begin() + i);
    UpdateClosed();
    return true;
}

void CShape::SetVertex(int i, const sVertex& v)
{
    Check(i);
    m_aVertices[static_cast<std::size_t>(i)] = v;
    UpdateClosed();
}

sVertex CShape::GetVertex(int i) const
{
    Check(i);
    return m_aVertices[static_cast<std::size_t>(i)];
}

// Closure is not recomputed here: equal first and last vertices go through the same arithmetic and
// stay equal. The same holds for ShiftBy.
void CShape::ScaleBy(float fx, float fy, float fz)
{
    for (sVertex& v : m_aVertices) {
        v.x *= fx;
        v.y *= fy;
        v.z *= fz;
    }
}

void CShape::ShiftBy(float dx, float dy, float dz)
{
    for (sVertex& v : m_aVertices) {
        v.x += dx;
        v.y += dy;
        v.z += dz;
    }
}

bool CShape::UpdateClosed()
{
    // Too few vertices to enclose anything: the result is false, but m_bClosed keeps the value it
    // had.
    if (m_aVertices.size() < 3)
        return false;
    const sVertex& a = m_aVertices.front();
    const sVertex& b = m_aVertices.back();
    // Compares bit patterns, not values, so 0.0 and -0.0 count as different and the ends must be
    // exact copies to close a shape.
    m_bClosed = std::memcmp(&a.x, &b.x, 4) == 0 && std::memcmp(&a.y, &b.y, 4) == 0 && std::memcmp(&a.z, &b.z, 4) == 0;
    return m_bClosed;
}

// True only when a vertex was appended. A shape that is already closed gets no second closing
// vertex, so repeated calls do not grow it.
bool CShape::ClosePolygon()
{
    if (m_aVertices.size() < 3 || UpdateClosed())
        return false;
    m_aVertices.push_back(m_aVertices.front());
    return UpdateClosed();
}

void CShape::SelectVertex(int i) { m_nSelVertex = (i >= 0 && i < GetVertexCount()) ? i : -1; }

namespace {

// Exact comparison against the first vertex. An empty list yields true without front() being
// touched, and a single vertex is planar in every axis.
template <typename F>
bool AllEqual(const std::vector<sVertex>& v, F get)
{
    return std::all_of(v.begin(), v.end(), [&](const sVertex& p) { return get(p) == get(v.front()); });
}

}  // namespace

bool CShape::IsPlanarX() const
{
    return AllEqual(m_aVertices, [](const sVertex& p) { return p.x; });
}
bool CShape::IsPlanarY() const
{
    return AllEqual(m_aVertices, [](const sVertex& p) { return p.y; });
}
bool CShape::IsPlanarZ() const
{
    return AllEqual(m_aVertices, [](const sVertex& p) { return p.z; });
}

// Moves only the first vertex, which takes a shape of several vertices out of its constant-x
// plane. In a closed shape the first vertex then no longer matches the last, hence the closure
// update.
bool CShape::NudgeFirstX()
{
    if (m_aVertices.empty())
        return false;
    m_aVertices[0].x += 0.001f;
    UpdateClosed();
    return true;
}

bool CShape::NudgeFirstY()
{
    if (m_aVertices.empty())
        return false;
    m_aVertices[0].y += 0.001f;
    UpdateClosed();
    return true;
}

bool CShape::NudgeFirstZ()
{
    if (m_aVertices.empty())
        return false;
    m_aVertices[0].z += 0.001f;
    UpdateClosed();
    return true;
}

namespace {

// Any code but aft and starboard is the top view, as the drawings take it.
int ViewOfCode(int view) { return view == ViewAft || view == ViewStarboard ? view : ViewTop; }

// Each view looks along one axis, and a shape lies in it when that coordinate is constant: y for
// aft, x for starboard, z for top.
bool PlanarIn(const CShape& s, int view)
{
    switch (view) {
    case ViewAft: return s.IsPlanarY();
    case ViewStarboard: return s.IsPlanarX();
    default: return s.IsPlanarZ();
    }
}

}  // namespace

bool CShape::LiesInView(int code) const { return PlanarIn(*this, ViewOfCode(code)); }

// Makes a shape that lies in several views lie in the given one alone, by nudging the first vertex
// along the other constant axes. A vertical line at x = 5, y = 0 kept in the aft view gets its
// first x moved to 5.001, so it no longer lies in the starboard view. Shapes that are empty or
// outside the view stay untouched; the result tells whether anything moved.
bool CShape::KeepInView(int code)
{
    const int view = ViewOfCode(code);
    if (m_aVertices.empty() || !PlanarIn(*this, view))
        return false;
    bool moved = false;
    if (view != ViewTop && IsPlanarZ())
        moved = NudgeFirstZ();
    // The nudge stands before the "||" so that it runs even when an earlier one already set moved.
    if (view != ViewStarboard && IsPlanarX())
        moved = NudgeFirstX() || moved;
    if (view != ViewAft && IsPlanarY())
        moved = NudgeFirstY() || moved;
    return moved;
}

namespace {

// Bounds in the two axes a view shows: x and z for aft, y and z for starboard, x and y for any
// other code. The inverted start values let the first vertex set all four bounds.
struct Box {
    float minA = std::numeric_limits<float>::max(), maxA = std::numeric_limits<float>::lowest();
    float minB = std::numeric_limits<float>::max(), maxB = std::numeric_limits<float>::lowest();
    void Add(const sVertex& v, int view)
    {
        const float a = view == ViewStarboard ? v.y : v.x;
        const float b = (view == ViewAft || view == ViewStarboard) ? v.z : v.y;
        minA = std::min(minA, a);
        maxA = std::max(maxA, a);
        minB = std::min(minB, b);
        maxB = std::max(maxB, b);
    }
    void Centre(float& a, float& b) const
    {
        // With no vertex added, the largest and lowest float cancel out, so an empty box has its
        // centre at 0, 0.
        a = (minA + maxA) * 0.5f;
        b = (minB + maxB) * 0.5f;
    }
};

}  // namespace

void CShape::GetCentre(float& a, float& b, int view) const
{
    Box box;
    for (const sVertex& v : m_aVertices)
        box.Add(v, view);
    box.Centre(a, b);
}

// ---- CShapeList ---------------------------------------------------------------

void CShapeList::CopyFrom(const CShapeList& source)
{
    // RemoveAll would empty the source as well if the list were copied onto itself.
    if (&source == this)
        return;
    RemoveAll();
    // Set after RemoveAll, which resets the drawn view.
    m_nDrawnView = source.m_nDrawnView;
    for (const auto& s : source.m_shapes)
        AddTail(*s);
}

void CShapeList::RemoveAll()
{
    m_shapes.clear();
    m_nDrawnView = ViewNone;
}

// The list owns a copy of its own. Shapes sit behind unique_ptr, so the returned reference
// survives later additions and ends only when that shape is removed.
CShape& CShapeList::AddTail(const CShape& shape)
{
    m_shapes.push_back(std::make_unique<CShape>(shape));
    return *m_shapes.back();
}

CShape& CShapeList::AddNew()
{
    m_shapes.push_back(std::make_unique<CShape>());
    return *m_shapes.back();
}

void CShapeList::RemoveAt(std::size_t index)
{
    if (index >= m_shapes.size())
        throw std::out_of_range("Shape index outside the list");
    m_shapes.erase(m_shapes.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace {

template <typename F>
float Extent(const std::vector<std::unique_ptr<CShape>>& shapes, F get)
{
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    bool any = false;
    for (const auto& s : shapes)
        for (const sVertex& v : s->Vertices()) {
            lo = std::min(lo, get(v));
            hi = std::max(hi, get(v));
            any = true;
        }
    // Without the flag an empty list would subtract the start values from each other and overflow
    // instead of giving 0.
    return any ? hi - lo : 0.0f;
}

}  // namespace

float CShapeList::GetExtentX() const
{
    return Extent(m_shapes, [](const sVertex& v) { return v.x; });
}
float CShapeList::GetExtentY() const
{
    return Extent(m_shapes, [](const sVertex& v) { return v.y; });
}
float CShapeList::GetExtentZ() const
{
    return Extent(m_shapes, [](const sVertex& v) { return v.z; });
}

void CShapeList::GetCentre(float& a, float& b, int view) const
{
    Box box;
    for (const auto& s : m_shapes)
        for (const sVertex& v : s->Vertices())
            box.Add(v, view);
    box.Centre(a, b);
}

int CShapeList::GetVertexCount() const
{
    int n = 0;
    for (const auto& s : m_shapes)
        n += s->GetVertexCount();
    return n;
}

void CShapeList::ClearHighlights()
{
    for (auto& s : m_shapes) {
        s->m_bShowVertices = false;
        s->m_nSelVertex = -1;
    }
}

// Replaces the list with one closed, symmetric outline around the origin, long in y and pointed at
// the top. Length 100 and width 20 give h = 50 and b = 10, so the right side runs from (0, 50) by
// way of (10, -40) to about (2.73, -50).
void CShapeList::GenerateDefaultOutline(double length, double width, ColorRef colour)
{
    RemoveAll();
    CShape shape;
    const double h = length * 0.5;
    const double b = width * 0.5;
    // Factors as single-precision constants widened to double.
    const double f0545 = 0.545f, f0917 = 0.917f, f091 = 0.91f, f0617 = 0.617f, f08 = -0.8f, f0727 = 0.727f,
                 f095 = -0.95f, f0273 = 0.273f;
    const double xy[7][2] = {{0, h},       {f0545 * b, f0917 * h}, {f091 * b, 0.75 * h}, {b, f0617 * h},
                             {b, f08 * h}, {f0727 * b, f095 * h},  {f0273 * b, -h}};
    for (const auto& p : xy)
        shape.AddVertex(static_cast<float>(p[0]), static_cast<float>(p[1]), 0.0f);
    // Mirrors the right side in reverse order, so the ring continues from the bottom back up the
    // left: 7 vertices become 14.
    for (int i = 6; i >= 0; --i) {
        const sVertex v = shape.GetVertex(i);
        shape.AddVertex(-v.x, v.y, v.z);
    }
    // The mirrored first point has x = -0.0, which differs in bits from 0.0; an exact copy of
    // vertex 0 is what makes UpdateClosed report the ring as closed.
    shape.SetVertex(shape.GetVertexCount() - 1, shape.GetVertex(0));
    shape.m_crPen = colour;
    shape.m_crFill = colour;
    m_shapes.push_back(std::make_unique<CShape>());
    // Keep the closure state the vertex operations computed.
    CShape& stored = *m_shapes.back();
    stored.CopyFrom(shape);
}

void CShapeList::FromOutlinePoints(const std::vector<OutlinePoint>& points)
{
    RemoveAll();
    CShape* current = nullptr;
    // The last release kept a view of their own for some shapes in the flag (2, 3, 4).
    std::vector<int> views;
    // A non-zero first flag opens a shape, and that record also supplies its colour, pen style and
    // fill. Records ahead of the first such flag belong to no shape and are skipped. views gets
    // one entry per shape, so it shares its indexes with m_shapes.
    for (const OutlinePoint& p : points) {
        if (p.first != 0) {
            current = &AddNew();
            current->m_crPen = p.colour;
            current->m_crFill = p.colour;
            current->m_nPenStyle = p.penStyle;
            current->m_bClosed = false;
            if (p.filled != 0)
                current->m_bFilled = true;
            views.push_back(OwnViewOfFlag(p.first));
        }
        if (current)
            current->AddVertex(p.x, p.y, p.z);
    }
    // Needs complete shapes, so it runs after all records are in. The view comes before the
    // closing: a nudge moves the first vertex and can open a ring, and ClosePolygon then appends a
    // copy of the moved vertex.
    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        if (views[i] != ViewNone)
            m_shapes[i]->KeepInView(views[i]);
        if (m_shapes[i]->m_bFilled)
            m_shapes[i]->ClosePolygon();
    }
}

// Shape settings are repeated in every record, while first marks only the opening one. A shape
// without vertices leaves no record. Only the pen colour is written, and FromOutlinePoints uses it
// for pen and fill alike.
std::vector<OutlinePoint> CShapeList::ToOutlinePoints() const
{
    std::vector<OutlinePoint> points;
    points.reserve(static_cast<std::size_t>(GetVertexCount()));
    for (const auto& s : m_shapes) {
        const auto& v = s->Vertices();
        for (std::size_t i = 0; i < v.size(); ++i) {
            OutlinePoint p;
            p.x = v[i].x;
            p.y = v[i].y;
            p.z = v[i].z;
            p.first = i == 0 ? 1 : 0;
            p.filled = s->m_bFilled ? 1 : 0;
            p.penStyle = s->m_nPenStyle;
            p.colour = s->m_crPen;
            points.push_back(p);
        }
    }
    return points;
}

}  // namespace Zel::Objects

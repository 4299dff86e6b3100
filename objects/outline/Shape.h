#pragma once
// Object outlines: shapes (polygons and polylines) in the object frame, x to
// starboard, y forward, z up, lengths in the survey unit relative to the
// object's reference point; and their stored form, 28-byte outline points.
#include "database/codecs/ObjectRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Zel::Objects {

using ColorRef = std::uint32_t;  // red in the low byte, then green and blue

constexpr ColorRef Rgb(unsigned r, unsigned g, unsigned b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// View codes of outline drawings.
enum OutlineView : int { ViewAft = 0, ViewStarboard = 3, ViewTop = 4, ViewNone = 10 };

struct sVertex {
    float x = 0;
    float y = 0;
    float z = 0;
};

using OutlinePoint = Codecs::OutlinePoint;  // one stored outline vertex

// The view a first-vertex flag of the last release's outlines gave its shape (ViewNone for 1).
inline int OwnViewOfFlag(std::int32_t first) { return OutlinePoint::ViewOfFirstFlag(first); }

// Records to bytes and back; a trailing partial record is ignored.
std::vector<std::uint8_t> EncodeOutlinePoints(const std::vector<OutlinePoint>& points);
std::vector<OutlinePoint> DecodeOutlinePoints(std::span<const std::uint8_t> bytes);

class CShape {
public:
    CShape() = default;
    CShape(const CShape& other) { CopyFrom(other); }
    CShape& operator=(const CShape& other)
    {
        CopyFrom(other);
        return *this;
    }
    virtual ~CShape() = default;

    virtual void CopyFrom(const CShape& source);

    int AddVertex(const sVertex& v);
    int AddVertex(float x, float y, float z) { return AddVertex(sVertex{x, y, z}); }
    // Index out of range (negative for InsertVertex): std::out_of_range, nothing changed.
    void InsertVertex(int i, const sVertex& v);
    bool RemoveVertex(int i);
    void SetVertex(int i, const sVertex& v);
    sVertex GetVertex(int i) const;
    int GetVertexCount() const { return static_cast<int>(m_aVertices.size()); }
    const std::vector<sVertex>& Vertices() const { return m_aVertices; }

    void ScaleBy(float fx, float fy, float fz);
    void ShiftBy(float dx, float dy, float dz);
    bool UpdateClosed();
    bool ClosePolygon();
    void SelectVertex(int i);

    bool IsPlanarX() const;
    bool IsPlanarY() const;
    bool IsPlanarZ() const;
    bool NudgeFirstX();
    bool NudgeFirstY();
    bool NudgeFirstZ();
    // Whether the shape shows in `view`: it lies in the view's plane.
    bool LiesInView(int view) const;
    // A shape lying in the plane of `view` and of others is taken out of the others by
    // the nudge of its first vertex; false when nothing moved.
    bool KeepInView(int view);

    // Centre of the bounding box in the two axes of `view`.
    void GetCentre(float& a, float& b, int view) const;

    ColorRef m_crPen = Rgb(0, 0, 255);
    std::int32_t m_nPenStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    ColorRef m_crFill = Rgb(0, 0, 255);
    bool m_bFilled = false;
    bool m_bClosed = true;
    bool m_bShowVertices = false;
    bool m_bVisible = true;
    std::int32_t m_nSelVertex = -1;

private:
    void Check(int i) const;
    std::vector<sVertex> m_aVertices;
};

// The outline of one object: an ordered list of shapes it owns.
class CShapeList {
public:
    CShapeList() = default;
    CShapeList(const CShapeList& other) { CopyFrom(other); }
    CShapeList& operator=(const CShapeList& other)
    {
        CopyFrom(other);
        return *this;
    }
    // Moved, the shapes change hands without a copy (an outline may hold many).
    CShapeList(CShapeList&&) noexcept = default;
    CShapeList& operator=(CShapeList&&) noexcept = default;
    virtual ~CShapeList() = default;

    virtual void CopyFrom(const CShapeList& source);
    void RemoveAll();
    CShape& AddTail(const CShape& shape);
    CShape& AddNew();
    void RemoveAt(std::size_t index);

    std::size_t GetCount() const { return m_shapes.size(); }
    bool IsEmpty() const { return m_shapes.empty(); }
    CShape& At(std::size_t i) { return *m_shapes.at(i); }
    const CShape& At(std::size_t i) const { return *m_shapes.at(i); }

    float GetExtentX() const;
    float GetExtentY() const;
    float GetExtentZ() const;
    void GetCentre(float& a, float& b, int view) const;
    int GetVertexCount() const;
    void ClearHighlights();

    // A plan-view hull outline in z = 0, bow at +y.
    void GenerateDefaultOutline(double length, double width, ColorRef colour);

    // Stored records to shapes: a flagged record starts a shape; records before
    // the first flagged one are dropped; filled shapes are closed.
    void FromOutlinePoints(const std::vector<OutlinePoint>& points);
    std::vector<OutlinePoint> ToOutlinePoints() const;

    std::int32_t m_nDrawnView = ViewNone;

private:
    std::vector<std::unique_ptr<CShape>> m_shapes;
};

}  // namespace Zel::Objects

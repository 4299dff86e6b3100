#pragma once
// The rules of the outline editor, free of Qt: the outline being edited, the
// shapes listed in the current view, the selected shape and vertex, and every
// command of the editor. Questions go through the prompt in use. A command
// tells the view how to refit the preview.
#include "foundation/text/NumberEntry.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "objects/outline/Shape.h"

namespace Zel::ObjectEditors {

enum class Refit { None, All, Selected };

// Polylines of a DXF import to shapes: pen colour and style of the first
// point, unclosed; a polyline lying in the planes of two views keeps to the plane
// whose coordinate is zero (its first point moved 1 mm off the other); a filled
// one is closed and filled.
Zel::Objects::CShapeList ShapesFromPolylines(const std::vector<std::vector<Zel::Objects::OutlinePoint>>& polylines);
// The same, asking `cancelled` (with the polylines done) every 1024 polylines; no value once
// it answers true.
std::optional<Zel::Objects::CShapeList>
ShapesFromPolylines(const std::vector<std::vector<Zel::Objects::OutlinePoint>>& polylines,
                    const std::function<bool(std::size_t done)>& cancelled);

// The two dimensions the outline page shows for a view, over the shapes in that
// view's plane only: top length (y) and width (x), starboard length (y) and
// height (z), aft width (x) and height (z). False when no shape lies in the view.
bool ViewDimensions(const Zel::Objects::CShapeList& shapes, int view, double& first, double& second);

// A second click within a quarter second of the previous one is ignored.
class ClickGuard {
public:
    // `now` in seconds; true when the click counts.
    bool Accept(double now);

private:
    double m_last = -1e300;
};

class OutlineEditorModel {
public:
    Zel::Objects::CShapeList shapes;
    int view = Zel::Objects::ViewTop;
    bool showCoG = false;
    bool showNodes = false;
    bool autoZoom = false;
    // The last shift and scale, kept while the editor lives.
    double shift[3] = {0, 0, 0};
    double scale = 1.0;

    static const std::vector<std::string>& PenStyleNames();  // "Solid" .. "Dash-Dot-Dot"
    // View combo entries in order: "Top" 4, "Starboard" 3, "Aft" 0.
    static const std::vector<std::pair<std::string, int>>& ViewEntries();
    // Headers of the two coordinate columns of the point grid.
    static std::pair<std::string, std::string> PointHeaders(int view);
    // The shift dialog's disabled axis for a view: 3 (Y) aft, 2 (X) starboard, 1 (Z) top.
    static int DisabledShiftAxis(int view);

    // Indices into `shapes` of the shapes listed in the view, in list order.
    std::vector<int> ListedShapes() const;
    // "%d (%d)": row number from 1 and vertex count.
    std::string PolygonText(int row) const;
    // Every listed shape takes the palette colour nearest its pen for pen and fill.
    void TakePaletteColours();
    // Palette index of a listed shape's pen.
    int PaletteIndex(int row) const;

    // Selection: the row of the shape grid (0-based over the listed shapes)
    // and the vertex; -1 for none.
    int selectedRow() const { return m_row; }
    int selectedVertex() const { return m_vertex; }
    Zel::Objects::CShape* SelectedShape();
    // Shape grid selection: highlights, vertex 0; the refit with auto zoom.
    Refit SelectRow(int row);
    void SelectVertex(int vertex);

    // Cell edits.
    void SetPenStyle(int row, int style);
    void SetPaletteColour(int row, int paletteIndex);
    void SetFilled(int row, bool filled);
    // The two view coordinates of the selected vertex; nullptr keeps a value.
    void SetPoint(const double* first, const double* second);
    // The leading number of a cell text, 0 without one.
    // A point cell's text as a coordinate by the number rule: a whole decimal
    // number within kCoordinateLimit of the origin (no outline is 100 km wide),
    // else refused with `name` ("X of point 3") and the range.
    static constexpr double kCoordinateLimit = 100000;
    static Zel::NumberEntry CellNumber(const std::string& text, const std::string& name = {});

    // Commands.
    Refit AddShape();
    Refit RemoveShape();  // asks first
    void MoveUp();
    void MoveDown();
    void AddPoint();
    void RemovePoint();
    Refit ClosePoints();
    Refit SetView(int newView);
    // After the shift dialog's OK with the values (x, y, z).
    Refit ShiftBy(double x, double y, double z);
    // After the scale dialog's OK.
    Refit ScaleBy(double factor);
    Refit Clear();  // asks first
    // Whether Generate may replace the outline (asks when it has shapes).
    bool ConfirmGenerate() const;
    Refit Generate(double length, double width, Zel::Objects::ColorRef colour);
    Refit ToggleAutoZoom();

private:
    int ShapeIndex(int row) const;
    int m_row = -1;
    int m_vertex = -1;
};

}  // namespace Zel::ObjectEditors

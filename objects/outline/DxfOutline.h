#pragma once
// Vessel outlines to and from DXF drawings: one drawing layer per view (top,
// side, aft), one polyline per outline shape. The drawing file itself is read
// and written by an IDrawingExchange, which the DXF reader and writer provide.
#include "objects/outline/Shape.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Zel {
class IPrompt;
}

namespace Zel::Objects {

enum DxfView : int { DxfTop = 0, DxfSide = 1, DxfAft = 2 };

struct DxfViewSettings {
    std::int32_t layerIndex = 0;  // matched with a drawing layer's id on import
    std::string layerName;        // the export's layer name; empty: view not written
    double shift1 = 0;            // metres: X for top and aft, Y for side
    double shift2 = 0;            // metres: Y for top, Z for side and aft
    double rotation = 0;          // degrees
};

struct DxfSettings {
    std::string fileName;
    double scaleFactor = 1.0;  // 0: no scaling
    std::vector<DxfViewSettings> views = std::vector<DxfViewSettings>(3);
    std::set<int> chosenLayers;      // the import reads only these layers
    double midOrdinateDistance = 0;  // metres: the import's greatest distance of a curve from its chords; 0 for 1 cm
    double skipThreshold = 0.1;
    bool excludeXOnly = false;
    bool excludeYOnly = false;
    bool excludeZOnly = false;
};

// A drawing as layers of polylines (vertices x, y, z in the drawing's unit).
struct DrawingLine {
    std::vector<std::array<double, 3>> vertices;
    ColorRef lineColour = 0;
    std::optional<ColorRef> fillColour;
    std::int32_t style = 0;
    // Written: the islands of a filled closed line, left unfilled by its hatch.
    std::vector<std::vector<std::array<double, 3>>> holes;
};
struct DrawingLayer {
    std::string name;
    std::int32_t id = 0;  // position in the drawing's layer table
    std::vector<DrawingLine> lines;
};
struct Drawing {
    std::vector<DrawingLayer> layers;
    std::vector<std::string> messages;  // what the reader left out of the file, one statement each
};

// The DXF side. Every operation throws std::exception on failure.
class IDrawingExchange {
public:
    virtual ~IDrawingExchange() = default;
    // The drawing's $INSUNITS code (0 unset, 1 inches, 2 feet, 4 mm, 5 cm, 6 m ...).
    virtual int ReadUnits(const std::string& path) = 0;
    // The layers whose id `acceptLayer` accepts; unless `ignoreScaling`,
    // millimetre drawings scaled by 0.001 and centimetre drawings by 0.01.
    virtual Drawing Read(const std::string& path, const std::function<bool(int)>& acceptLayer, bool ignoreScaling) = 0;
    // Writes the drawing as DXF with its unit set to metres.
    virtual void Write(const std::string& path, const Drawing& drawing) = 0;
    // The greatest distance of a curve from the chords Read replaces it with, in drawing
    // units; 0 for the reader's own (0.01).
    virtual void SetCurveTolerance(double /*drawingUnits*/) {}
    // Told how far a Read has come (0 to 1) while it works; false stops it. An empty hook: none.
    virtual void SetReadProgress(std::function<bool(double)> /*hook*/) {}
};

// "Unit scaling is set to <name>" with " (not supported)" for every unit the
// import does not convert; empty for metres; "Undefined (not supported)" for
// unknown codes.
std::string DescribeDrawingUnit(int insUnits);
// Metres per drawing unit of the units the import converts (m, mm, cm, inches,
// feet); 0 otherwise.
double DrawingUnitMeters(int insUnits);

// The largest magnitude a single-precision outline coordinate may have and still
// be held to 1 mm (its spacing there at most 1 mm), in units of `unitMeters` metres.
double SinglePrecisionLimit(double unitMeters);

using OutlinePolyline = std::vector<OutlinePoint>;

// What an import brought and what it left out.
struct DxfImportSummary {
    int closedOutlines = 0;
    int openOutlines = 0;
    int points = 0;
    int chainedPieces = 0;                         // open pieces (lines, arcs) joined end to end
    int chainedOutlines = 0;                       // the outlines they became
    int planViewLines = 0;                         // 3-D polylines whose heights varied, taken in plan view
    int droppedPoints = 0;                         // within the simplification threshold of a kept point
    int excludedLines = 0;                         // left out by the exclusion filters
    int singlePoints = 0;                          // pieces that kept one point only
    int nonFinite = 0;                             // lines with a coordinate that is not a finite number
    int hatchesOnLines = 0;                        // filled rings drawn also as closed lines, taken once
    int islands = 0;                               // filled rings inside others (hatch islands), taken unfilled
    std::array<bool, 3> shifted{};                 // per view: the import shifted it to keep 1 mm
    std::array<std::array<double, 2>, 3> shift{};  // the shift added, drawing plane
    std::string unitNote;                          // how the drawing's unit was taken
    std::vector<std::string> readerNotes;          // what the drawing reader left out
    std::string refusal;                           // not empty: nothing imported, and why
    // One text for the user, one statement a line.
    std::string Describe(const std::string& fileName) const;
};

class DxfOutlineExchange {
public:
    // `surveyUnitMeters`: metres per survey unit; `surveyUnitName`: its name.
    DxfOutlineExchange(IDrawingExchange& io, IPrompt& prompt, double surveyUnitMeters, std::string surveyUnitName);

    // Reads the drawing and appends the polylines of the three views (in the
    // survey unit); returns the number of polylines then held. A drawing that
    // cannot be read is reported, sets `readFailed` and leaves the list as it was.
    // Pieces whose ends meet within the skip threshold are chained, 3-D polylines
    // taken in plan view; a view whose coordinates single precision cannot hold
    // to 1 mm is shifted by whole metres (added to `settings`), or the import is
    // refused (`summary.refusal`, list unchanged). `progressed` (vertices done,
    // of total) is called between lines and every 4096 vertices; true cancels.
    int ImportFromDxf(DxfSettings& settings, const std::function<bool(long long, long long)>& progressed = {});
    bool readFailed = false;
    DxfImportSummary summary;
    std::vector<OutlinePolyline> SelectPolylines(int first, int count) const;
    // Writes the polylines (survey unit) as a drawing in metres; false after a failure.
    bool ExportToDxf(const DxfSettings& settings);

    // Export steps of one point (x, y, z).
    // The point in the view's plane, each single-precision value as its shortest decimal.
    static std::array<double, 3> MapToViewPlane(const OutlinePoint& p, int view);
    static void RotatePoint(std::array<double, 3>& p, double rotation);
    static void ShiftPoint(std::array<double, 3>& p, double shift1, double shift2);
    // Flat in the view's plane: all points at one z (top), x (side) or y (aft).
    static bool IsFlatInView(const OutlinePolyline& polyline, int view);

    // Polylines of a drawing as the line collector makes them (drawing unit).
    static std::vector<OutlinePolyline> CollectPolylines(const Drawing& drawing, const DxfSettings& settings,
                                                         DxfImportSummary* summary = nullptr);

    // Polylines from and to outline shapes.
    void SetFromShapes(const CShapeList& shapes);
    std::vector<OutlinePolyline> polylines;

private:
    IDrawingExchange& m_io;
    IPrompt& m_prompt;
    double m_surveyUnitMeters;
    std::string m_surveyUnitName;
};

}  // namespace Zel::Objects

#include "objects/outline/DxfOutline.h"

#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Zel::Objects;

namespace {

// A drawing in memory in place of the DXF reader and writer.
class FakeDrawings : public IDrawingExchange {
public:
    int ReadUnits(const std::string& path) override
    {
        if (path == "missing.dxf")
            throw std::runtime_error("ODA error: cannot open");
        return units;
    }
    Drawing Read(const std::string&, const std::function<bool(int)>& accept, bool ignoreScaling) override
    {
        ++reads;
        ignored = ignoreScaling;
        Drawing d;
        for (const DrawingLayer& l : drawing.layers) {
            if (!accept(l.id))
                continue;
            DrawingLayer copy = l;
            const double f = ignoreScaling ? 1.0 : units == 4 ? 0.001 : units == 5 ? 0.01 : 1.0;
            for (auto& line : copy.lines)
                for (auto& v : line.vertices)
                    for (double& c : v)
                        c *= f;
            d.layers.push_back(copy);
        }
        d.messages = drawing.messages;
        return d;
    }
    void Write(const std::string& path, const Drawing& d) override
    {
        if (path.empty())
            throw std::runtime_error("no file");
        written = d;
    }

    void SetCurveTolerance(double drawingUnits) override { tolerances.push_back(drawingUnits); }

    int units = 6;
    Drawing drawing;
    Drawing written;
    int reads = 0;
    bool ignored = false;
    std::vector<double> tolerances;
};

DxfSettings ThreeViews()
{
    DxfSettings s;
    s.fileName = "outline.dxf";
    s.skipThreshold = 0;
    for (int v = 0; v < 3; ++v) {
        s.views[static_cast<std::size_t>(v)].layerIndex = v;
        s.views[static_cast<std::size_t>(v)].layerName = "View" + std::to_string(v);
        s.chosenLayers.insert(v);
    }
    return s;
}

Drawing Layers()
{
    Drawing d;
    d.layers.push_back({"Top", 0, {{{{0, 0, 0}, {1000, 0, 0}, {1000, 2000, 0}}, 255, std::nullopt, 1, {}}}});
    d.layers.push_back({"Side", 1, {{{{0, 0, 0}, {3000, 500, 0}}, 0, 255, 0, {}}}});
    d.layers.push_back({"Other", 5, {{{{9, 9, 9}, {8, 8, 8}}, 0, std::nullopt, 0, {}}}});
    return d;
}

}  // namespace

TEST(DxfOutline, UnitDescriptions)
{
    EXPECT_EQ(DescribeDrawingUnit(6), "");
    EXPECT_EQ(DescribeDrawingUnit(4), "Unit scaling is set to Millimeters");
    EXPECT_EQ(DescribeDrawingUnit(5), "Unit scaling is set to Centimeters");
    EXPECT_EQ(DescribeDrawingUnit(1), "Unit scaling is set to Inches");
    EXPECT_EQ(DescribeDrawingUnit(2), "Unit scaling is set to Feet");
    EXPECT_EQ(DescribeDrawingUnit(3), "Unit scaling is set to Miles (not supported)");
    EXPECT_EQ(DescribeDrawingUnit(24), "Unit scaling is set to US Survey Mile (not supported)");
    EXPECT_EQ(DescribeDrawingUnit(0), "Unit scaling is set to Undefined (not supported)");
    EXPECT_EQ(DescribeDrawingUnit(25), "Unit scaling is set to Undefined (not supported)");
}

TEST(DxfOutline, ImportUnitsAndLayers)
{
    FakeDrawings io;
    io.drawing = Layers();
    Zel::ScriptedPrompt prompt;
    DxfSettings s = ThreeViews();

    // Metres into a metre survey: no question.
    DxfOutlineExchange metres(io, prompt, 1.0, "Meters");
    EXPECT_EQ(metres.ImportFromDxf(s), 2);  // layer 5 is not read
    EXPECT_TRUE(prompt.Questions().empty());
    ASSERT_EQ(metres.polylines[0].size(), 3u);
    EXPECT_EQ(metres.polylines[0][2].y, 2000.0f);
    // A polyline's first point starts it: flag 1, the others 0.
    EXPECT_EQ(metres.polylines[0][0].first, 1);
    EXPECT_EQ(metres.polylines[0][1].first, 0);
    EXPECT_EQ(metres.polylines[1][0].first, 1);
    EXPECT_EQ(metres.polylines[0][0].penStyle, 1);
    EXPECT_EQ(metres.polylines[1][0].filled, 1);
    // The side layer's plane (y, z) back into the object frame, x = 0.
    EXPECT_EQ(metres.polylines[1][1].y, 3000.0f);
    EXPECT_EQ(metres.polylines[1][1].z, 500.0f);
    EXPECT_EQ(metres.polylines[1][1].x, 0.0f);
    EXPECT_EQ(metres.ImportFromDxf(s), 4);  // imports append

    // Millimetres: asked; Yes scales by 0.001.
    io.units = 4;
    prompt.Clear();
    prompt.Push(Zel::IDYES);
    DxfOutlineExchange mm(io, prompt, 1.0, "Meters");
    mm.ImportFromDxf(s);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text,
              "Difference in unit detected.\r\n\r\nUnit scaling is set to Millimeters which is different from your "
              "survey unit which is: meters.\r\n\r\nWould you like to convert it to survey unit?");
    EXPECT_FLOAT_EQ(mm.polylines[0][2].y, 2.0f);
    prompt.Push(Zel::IDNO);
    DxfOutlineExchange mmNo(io, prompt, 1.0, "Meters");
    mmNo.ImportFromDxf(s);
    EXPECT_TRUE(io.ignored);
    EXPECT_EQ(mmNo.polylines[0][2].y, 2000.0f);

    // Inches and feet: asked as millimetres are; Yes converts exactly.
    for (const auto& [code, metres] : {std::pair{1, 0.0254}, std::pair{2, 0.3048}}) {
        io.units = code;
        prompt.Clear();
        prompt.Push(Zel::IDYES);
        DxfOutlineExchange imperial(io, prompt, 1.0, "Meters");
        imperial.ImportFromDxf(s);
        ASSERT_EQ(prompt.Questions().size(), 1u) << code;
        EXPECT_NE(prompt.Questions()[0].text.find("Would you like to convert"), std::string::npos) << code;
        EXPECT_EQ(imperial.polylines[0][2].y, static_cast<float>(2000 * metres)) << code;
    }
    // Miles: told, imported unscaled.
    io.units = 3;
    prompt.Clear();
    DxfOutlineExchange miles(io, prompt, 1.0, "Meters");
    miles.ImportFromDxf(s);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("Miles (not supported)"), std::string::npos);
    EXPECT_NE(prompt.Questions()[0].text.find("Scaling is ignored."), std::string::npos);
    EXPECT_EQ(miles.polylines[0][2].y, 2000.0f);
    // No unit stated (R12): taken as the survey unit without a question.
    io.units = 0;
    prompt.Clear();
    DxfOutlineExchange unitless(io, prompt, 1.0, "Meters");
    unitless.ImportFromDxf(s);
    EXPECT_TRUE(prompt.Questions().empty());
    EXPECT_EQ(unitless.polylines[0][2].y, 2000.0f);
    EXPECT_NE(unitless.summary.Describe("a.dxf").find("states no unit"), std::string::npos);

    // A metre drawing into a feet survey is converted to feet after Yes.
    io.units = 6;
    prompt.Clear();
    prompt.Push(Zel::IDYES);
    DxfOutlineExchange feet(io, prompt, 0.3048, "Feet");
    feet.ImportFromDxf(s);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_NE(prompt.Questions()[0].text.find("survey unit which is: feet."), std::string::npos);
    EXPECT_FLOAT_EQ(feet.polylines[0][1].x, static_cast<float>(1000 / 0.3048));
}

// The mid-ordinate distance (metres) is the read's curve tolerance in drawing units, as the
// drawing's unit is taken; 0 stands for 1 cm, so that a hull drawn in metres, feet or inches
// comes with the same points. The next read gets the reader's own again.
TEST(DxfOutline, MidOrdinateDistanceIsTheCurveTolerance)
{
    struct Case {
        int units;
        double midOrdinate, surveyUnitMeters;
        int answer;  // to the conversion question
        double tolerance;
    };
    const Case cases[] = {
        {6, 0, 1.0, Zel::IDYES, 0.01},
        {2, 0, 1.0, Zel::IDYES, 0.01 / 0.3048},
        {1, 0, 1.0, Zel::IDYES, 0.01 / 0.0254},
        {4, 0, 1.0, Zel::IDYES, 10},
        {4, 0, 1.0, Zel::IDNO, 0.01},
        {6, 0.0005, 1.0, Zel::IDYES, 0.0005},
        {4, 0.0005, 1.0, Zel::IDYES, 0.5},
        {4, 0.0005, 1.0, Zel::IDNO, 0.0005},
        {1, 0.00254, 1.0, Zel::IDYES, 0.1},
        {6, 0.0003048, 0.3048, Zel::IDYES, 0.0003048},
        {0, 0.0003048, 0.3048, Zel::IDYES, 0.001},
    };
    for (const Case& c : cases) {
        FakeDrawings io;
        io.drawing = Layers();
        io.units = c.units;
        Zel::ScriptedPrompt prompt;
        prompt.Push(c.answer);
        DxfSettings s = ThreeViews();
        s.midOrdinateDistance = c.midOrdinate;
        DxfOutlineExchange ex(io, prompt, c.surveyUnitMeters, "Meters");
        ex.ImportFromDxf(s);
        ASSERT_EQ(io.tolerances.size(), 2u) << c.units << " " << c.midOrdinate;
        EXPECT_NEAR(io.tolerances[0], c.tolerance, 1e-12) << c.units << " " << c.midOrdinate;
        EXPECT_EQ(io.tolerances[1], 0.0);
    }
}

// A filled ring that is also drawn as a closed line (from another start, the other way round)
// is one outline, filled; a filled ring inside an odd number of filled rings is an island and
// comes unfilled; rings that differ by more than the threshold stay apart.
TEST(DxfOutline, HatchesComeOnceWithTheirIslandsUnfilled)
{
    auto square = [](double x0, double y0, double size, bool filled, bool reversed = false, int start = 0) {
        std::vector<std::array<double, 3>> corners{
            {x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
        if (reversed)
            std::reverse(corners.begin(), corners.end());
        std::rotate(corners.begin(), corners.begin() + start, corners.end());
        DrawingLine l;
        l.vertices = corners;
        l.vertices.push_back(corners.front());
        if (filled)
            l.fillColour = Rgb(0, 0, 255);
        return l;
    };
    struct Case {
        const char* what;
        std::vector<DrawingLine> lines;
        std::vector<int> filled;  // per outline, in order: 1 filled
        int hatchesOnLines, islands;
    };
    const Case cases[] = {
        {"a hatch on its boundary line", {square(0, 0, 10, false), square(0, 0, 10, true, true, 2)}, {1}, 1, 0},
        {"a hatch alone", {square(0, 0, 10, true)}, {1}, 0, 0},
        {"a hatch with an island", {square(0, 0, 10, true), square(2, 2, 3, true)}, {1, 0}, 0, 1},
        {"an island's island", {square(0, 0, 10, true), square(1, 1, 8, true), square(3, 3, 2, true)}, {1, 0, 1}, 0, 1},
        {"two hatches side by side", {square(0, 0, 10, true), square(20, 0, 10, true)}, {1, 1}, 0, 0},
        {"a boundary off by more than the threshold",
         {square(0, 0, 10, false), square(0, 0, 10.5, true)},
         {0, 1},
         0,
         0},
        // A field of hatches on their lines, each with an island, inside one more hatch.
        [&] {
            Case c{"a field of hatches with islands inside another", {square(0, 0, 100, true)}, {1}, 25, 25};
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j) {
                    c.lines.push_back(square(5 + 20 * i, 5 + 20 * j, 10, false));
                    c.lines.push_back(square(5 + 20 * i, 5 + 20 * j, 10, true, true, 2));
                    c.lines.push_back(square(8 + 20 * i, 8 + 20 * j, 3, true));
                    c.filled.insert(c.filled.end(), {0, 1});
                }
            return c;
        }(),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        d.layers.push_back({"HULL", 0, c.lines});
        DxfSettings s;
        s.skipThreshold = 0.1;
        s.views[1].layerIndex = s.views[2].layerIndex = -1;
        DxfImportSummary summary;
        const std::vector<OutlinePolyline> out = DxfOutlineExchange::CollectPolylines(d, s, &summary);
        ASSERT_EQ(out.size(), c.filled.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].front().filled, c.filled[i]) << "outline " << i;
            // A filled outline takes the hatch's colour; the lines are drawn in colour 0.
            EXPECT_EQ(out[i].front().colour, c.filled[i] ? Rgb(0, 0, 255) : 0u) << "outline " << i;
        }
        EXPECT_EQ(summary.hatchesOnLines, c.hatchesOnLines);
        EXPECT_EQ(summary.islands, c.islands);
    }
}

TEST(DxfOutline, ImportFailureKeepsTheList)
{
    FakeDrawings io;
    io.drawing = Layers();
    Zel::ScriptedPrompt prompt;
    DxfOutlineExchange ex(io, prompt, 1.0, "Meters");
    DxfSettings s = ThreeViews();
    ex.ImportFromDxf(s);
    s.fileName = "missing.dxf";
    EXPECT_EQ(ex.ImportFromDxf(s), 2);
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Unable to read from file: missing.dxf\nODA error: cannot open");
}

TEST(DxfOutline, CollectorShiftScaleRotateSkipAndExclusions)
{
    Drawing d;
    d.layers.push_back({"Top",
                        0,
                        {{{{1, 0, 0}, {1.05, 0, 0}, {3, 0, 5}}, 0, std::nullopt, 0, {}},
                         {{{0, 0, 0}, {4, 0, 0}}, 0, std::nullopt, 0, {}}}});
    DxfSettings s = ThreeViews();
    s.skipThreshold = 0.1;
    s.views[0].shift1 = 1;
    s.views[0].rotation = 90;
    s.scaleFactor = 2;
    s.excludeXOnly = true;
    DxfImportSummary summary;
    const auto polys = DxfOutlineExchange::CollectPolylines(d, s, &summary);
    ASSERT_EQ(polys.size(), 1u);  // the line along x only is excluded
    EXPECT_EQ(summary.excludedLines, 1);
    ASSERT_EQ(polys[0].size(), 2u);  // the second point is within the skip threshold
    EXPECT_EQ(summary.droppedPoints, 1);
    // (1 + 1) * 2 = 4 turned by -90 degrees: (0, -4).
    EXPECT_NEAR(polys[0][0].x, 0, 1e-6);
    EXPECT_NEAR(polys[0][0].y, -4, 1e-6);
    // Its heights vary: the top view takes its plan view, at the first vertex's height.
    EXPECT_EQ(polys[0][1].z, 0.0f);
    EXPECT_EQ(summary.planViewLines, 1);
}

TEST(DxfOutline, ExportLayersAndPoints)
{
    FakeDrawings io;
    Zel::ScriptedPrompt prompt;
    CShapeList shapes;
    CShape& plan = shapes.AddNew();
    plan.AddVertex(1, 0, 0);
    plan.AddVertex(0, 2, 0);
    plan.AddVertex(1, 0, 0);
    plan.m_crPen = 255;
    plan.m_bFilled = true;
    CShape& profile = shapes.AddNew();
    profile.AddVertex(0, 1, 2);
    profile.AddVertex(0, 3, 4);
    CShape& skew = shapes.AddNew();
    skew.AddVertex(0, 0, 0);
    skew.AddVertex(1, 1, 1);

    DxfOutlineExchange ex(io, prompt, 1.0, "Meters");
    ex.SetFromShapes(shapes);
    ASSERT_EQ(ex.polylines.size(), 3u);
    DxfSettings s = ThreeViews();
    s.views[1].layerName.clear();  // no side layer
    s.views[0].rotation = 90;
    s.scaleFactor = 0;
    ASSERT_TRUE(ex.ExportToDxf(s));
    ASSERT_EQ(io.written.layers.size(), 2u);
    EXPECT_EQ(io.written.layers[0].name, "View0");
    EXPECT_EQ(io.written.layers[0].id, 0);
    EXPECT_EQ(io.written.layers[1].id, 2);
    // Top: only the plan is flat in z; (1, 0) turned by 90 degrees is (0, -1).
    ASSERT_EQ(io.written.layers[0].lines.size(), 1u);
    const DrawingLine& line = io.written.layers[0].lines[0];
    EXPECT_NEAR(line.vertices[0][0], 0, 1e-12);
    EXPECT_NEAR(line.vertices[0][1], -1, 1e-12);
    EXPECT_EQ(line.lineColour, 255u);
    ASSERT_TRUE(line.fillColour);
    // Aft: no polyline lies in one y.
    EXPECT_TRUE(io.written.layers[1].lines.empty());

    // Survey feet are written as metres, then shifted.
    DxfOutlineExchange feet(io, prompt, 0.3048, "Feet");
    feet.SetFromShapes(shapes);
    DxfSettings t = ThreeViews();
    t.scaleFactor = 0;
    t.views[1].shift1 = 10;
    ASSERT_TRUE(feet.ExportToDxf(t));
    ASSERT_EQ(io.written.layers[1].lines.size(), 1u);  // the profile is flat in x
    EXPECT_NEAR(io.written.layers[1].lines[0].vertices[1][0], 3 * 0.3048 + 10, 1e-6);
    EXPECT_NEAR(io.written.layers[1].lines[0].vertices[1][1], 4 * 0.3048, 1e-6);

    // A straight piece in the planes of the top and side views is flat in both: on both layers.
    CShapeList pieces;
    CShape& piece = pieces.AddNew();
    piece.AddVertex(0, 1, 0);
    piece.AddVertex(0, 5, 0);
    DxfOutlineExchange loose(io, prompt, 1.0, "Meters");
    loose.SetFromShapes(pieces);
    ASSERT_TRUE(loose.ExportToDxf(ThreeViews()));
    ASSERT_EQ(io.written.layers.size(), 3u);
    EXPECT_EQ(io.written.layers[0].lines.size(), 1u);
    EXPECT_EQ(io.written.layers[1].lines.size(), 1u);
    EXPECT_TRUE(io.written.layers[2].lines.empty());

    // A closed shape without fill inside a filled one of the same view is a hole of its hatch
    // (and a line of its own); one outside, or in another view, is not.
    CShapeList ring;
    auto square = [&](float x0, float y0, float size, bool filled, float z = 0) {
        CShape& sq = ring.AddNew();
        for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})
            sq.AddVertex(x0 + x * size, y0 + y * size, z);
        sq.m_bFilled = filled;
    };
    square(0, 0, 20, true);
    square(2, 2, 4, false);      // inside: a hole
    square(30, 0, 4, false);     // outside
    square(12, 2, 4, false, 1);  // inside in plan, at another height: its own line only
    DxfOutlineExchange holes(io, prompt, 1.0, "Meters");
    holes.SetFromShapes(ring);
    DxfSettings top = ThreeViews();
    ASSERT_TRUE(holes.ExportToDxf(top));
    const auto& lines = io.written.layers[0].lines;
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_TRUE(lines[0].fillColour);
    ASSERT_EQ(lines[0].holes.size(), 1u);
    EXPECT_EQ(lines[0].holes[0], lines[1].vertices);
    EXPECT_TRUE(lines[1].holes.empty());
    EXPECT_TRUE(lines[2].holes.empty());
    EXPECT_TRUE(lines[3].holes.empty());

    t.fileName.clear();
    EXPECT_FALSE(feet.ExportToDxf(t));
    EXPECT_EQ(prompt.Questions().back().text, "Unable to write to file: \nno file");
}

TEST(DxfOutline, PolylineWindow)
{
    FakeDrawings io;
    Zel::ScriptedPrompt prompt;
    DxfOutlineExchange ex(io, prompt, 1.0, "Meters");
    for (int n : {4, 4, 4, 4, 4})
        ex.polylines.push_back(OutlinePolyline(static_cast<std::size_t>(n)));
    EXPECT_EQ(ex.SelectPolylines(0, 0).size(), 5u);
    // Running totals 4, 8, 12, 16, 20: from 10 up to 14 takes the third only.
    EXPECT_EQ(ex.SelectPolylines(10, 5).size(), 1u);
    EXPECT_EQ(ex.SelectPolylines(8, 9).size(), 3u);
}

namespace {

DrawingLine Line(std::vector<std::array<double, 3>> vertices)
{
    DrawingLine line;
    line.vertices = std::move(vertices);
    return line;
}

Drawing TopOnly(std::vector<DrawingLine> lines)
{
    Drawing d;
    d.layers.push_back({"HULL", 0, std::move(lines)});
    return d;
}

DxfSettings TopLayer()
{
    DxfSettings s;
    s.fileName = "hull.dxf";
    s.skipThreshold = 0.1;
    s.chosenLayers = {0};
    s.views[0].layerName = "HULL";
    s.views[1].layerIndex = s.views[2].layerIndex = 7;  // no such layer
    return s;
}

}  // namespace

// Nine LINEs of a closed hull, shuffled, every second one reversed: one closed outline
// through exactly the drawing's vertices.
TEST(DxfOutline, LinesWhoseEndsMeetAreChainedWithoutMovingAnEnd)
{
    const std::vector<std::array<double, 3>> hull{{0, -15, 0}, {6, -15, 0}, {6, -5, 0}, {6, 5, 0},   {4, 13, 0},
                                                  {0, 15, 0},  {-4, 13, 0}, {-6, 5, 0}, {-6, -15, 0}};
    std::vector<DrawingLine> lines;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        lines.push_back(i % 2 ? Line({b, a}) : Line({a, b}));
    }
    std::swap(lines[0], lines[5]);
    std::swap(lines[2], lines[7]);
    // An arc piece flattened to three points, meeting nothing: stays open.
    lines.push_back(Line({{20, 0, 0}, {21, 1, 0}, {22, 0, 0}}));
    DxfImportSummary summary;
    const auto polys = DxfOutlineExchange::CollectPolylines(TopOnly(lines), TopLayer(), &summary);
    ASSERT_EQ(polys.size(), 2u);
    const OutlinePolyline& outline = polys[0];
    ASSERT_EQ(outline.size(), hull.size() + 1);
    EXPECT_EQ(outline.front().x, outline.back().x);
    EXPECT_EQ(outline.front().y, outline.back().y);
    for (const OutlinePoint& p : outline)
        EXPECT_TRUE(std::any_of(
            hull.begin(), hull.end(),
            [&](const auto& v) { return static_cast<float>(v[0]) == p.x && static_cast<float>(v[1]) == p.y; }))
            << p.x << ", " << p.y;
    EXPECT_EQ(summary.chainedPieces, 9);
    EXPECT_EQ(summary.chainedOutlines, 1);
    EXPECT_EQ(polys[1].size(), 3u);

    // Ends 5 cm apart meet within the 0.1 threshold; both ends are kept.
    const auto gap = DxfOutlineExchange::CollectPolylines(
        TopOnly({Line({{0, 0, 0}, {10, 0, 0}}), Line({{10.05, 0, 0}, {10, 5, 0}}), Line({{10, 5, 0}, {0, 0, 0}})}),
        TopLayer());
    ASSERT_EQ(gap.size(), 1u);
    ASSERT_EQ(gap[0].size(), 5u);
    EXPECT_EQ(gap[0][1].x, 10.0f);
    EXPECT_EQ(gap[0][2].x, 10.05f);
}

// A closed 3-D polyline with heights 1..4 is brought in plan view, so it shows in the top view.
TEST(DxfOutline, ThreeDimensionalPolylineGivesItsPlanView)
{
    FakeDrawings io;
    io.drawing = TopOnly({Line({{0, 0, 1}, {10, 0, 2}, {10, 30, 4}, {0, 30, 3}, {0, 0, 1}})});
    Zel::ScriptedPrompt prompt;
    DxfOutlineExchange ex(io, prompt, 1.0, "Meters");
    DxfSettings s = TopLayer();
    ASSERT_EQ(ex.ImportFromDxf(s), 1);
    CShapeList shapes;
    shapes.FromOutlinePoints(ex.polylines[0]);
    ASSERT_EQ(shapes.GetCount(), 1u);
    EXPECT_TRUE(shapes.At(0).IsPlanarZ());
    EXPECT_EQ(shapes.At(0).GetVertex(2).y, 30.0f);
    EXPECT_EQ(ex.summary.planViewLines, 1);
    EXPECT_EQ(ex.summary.closedOutlines, 1);
    EXPECT_NE(ex.summary.Describe("hull.dxf").find("taken in plan view"), std::string::npos);

    // What the drawing reader left out of the file is said with what the import left out.
    io.drawing.messages = {"2 RAY entities not read: the drawing model holds no such kind"};
    ASSERT_EQ(ex.ImportFromDxf(s), 2);
    EXPECT_NE(ex.summary.Describe("hull.dxf").find("Left out: 2 RAY entities not read"), std::string::npos);
}

// The threshold never opens a closed outline and never drops a point farther than it from a kept one.
TEST(DxfOutline, SimplificationKeepsClosureAndEveryLargerFeature)
{
    std::vector<std::array<double, 3>> ellipse;
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        const double t = 2 * M_PI * (i % n) / n;
        ellipse.push_back({10 * std::cos(t), 3 * std::sin(t), 0});
    }
    // A 5 cm notch on the long side.
    ellipse.insert(ellipse.begin() + n / 4, {{0.3, 3.0, 0}, {0.3, 2.95, 0}, {0.35, 2.95, 0}, {0.35, 3.0, 0}});
    for (const double threshold : {0.0, 0.01, 0.1, 0.5}) {
        DxfSettings s = TopLayer();
        s.skipThreshold = threshold;
        DxfImportSummary summary;
        const auto polys = DxfOutlineExchange::CollectPolylines(TopOnly({Line(ellipse)}), s, &summary);
        ASSERT_EQ(polys.size(), 1u) << threshold;
        const OutlinePolyline& p = polys[0];
        EXPECT_EQ(p.front().x, p.back().x) << threshold;
        EXPECT_EQ(p.front().y, p.back().y) << threshold;
        double worst = 0;
        for (const auto& v : ellipse) {
            double nearest = HUGE_VAL;
            for (const OutlinePoint& q : p)
                nearest = std::min(nearest, std::hypot(v[0] - q.x, v[1] - q.y));
            worst = std::max(worst, nearest);
        }
        EXPECT_LE(worst, threshold + 1e-6) << threshold;
        EXPECT_EQ(summary.droppedPoints + static_cast<int>(p.size()), static_cast<int>(ellipse.size())) << threshold;
    }
}

TEST(DxfOutline, SinglePrecisionLimitHoldsOneMillimetre)
{
    for (const double unit : {1.0, 0.3048, 0.001}) {
        const double limit = SinglePrecisionLimit(unit);
        const float at = static_cast<float>(limit);
        // Below the limit the spacing is at most 1 mm, at the limit it doubles past it.
        EXPECT_LE((at - std::nextafter(at, 0.0f)) * unit, 0.001) << unit;
        EXPECT_GT((std::nextafter(at, HUGE_VALF) - at) * unit, 0.001) << unit;
    }
    EXPECT_EQ(SinglePrecisionLimit(1.0), 16384.0);
}

// A hull in map coordinates is shifted by whole metres and the shift stored in the settings;
// one that no shift brings within range, or with a coordinate that is not finite, is refused.
TEST(DxfOutline, FarCoordinatesAreShiftedOrRefused)
{
    const double e = 512345.678, n = 5812345.432;
    FakeDrawings io;
    io.drawing = TopOnly({Line({{e, n, 0}, {e + 11, n, 0}, {e + 11, n + 30, 0}, {e, n + 30, 0}, {e, n, 0}})});
    Zel::ScriptedPrompt prompt;
    DxfOutlineExchange ex(io, prompt, 1.0, "Meters");
    DxfSettings s = TopLayer();
    ASSERT_EQ(ex.ImportFromDxf(s), 1);
    ASSERT_TRUE(ex.summary.shifted[0]);
    EXPECT_EQ(s.views[0].shift1, -512351.0);
    EXPECT_EQ(s.views[0].shift2, -5812360.0);
    for (const OutlinePoint& p : ex.polylines[0]) {
        EXPECT_TRUE(std::fabs(p.x + 512351.0 - e) < 1e-3 || std::fabs(p.x + 512351.0 - (e + 11)) < 1e-3) << p.x;
        EXPECT_TRUE(std::fabs(p.y + 5812360.0 - n) < 1e-3 || std::fabs(p.y + 5812360.0 - (n + 30)) < 1e-3) << p.y;
    }
    EXPECT_NE(ex.summary.Describe("hull.dxf").find("shifted by X -512351.00 m, Y -5812360.00 m"), std::string::npos);
    // Imported again with the stored shift: no further shift.
    ASSERT_EQ(ex.ImportFromDxf(s), 2);
    EXPECT_FALSE(ex.summary.shifted[0]);

    struct Refused {
        const char* label;
        std::vector<std::array<double, 3>> vertices;
        const char* reason;
    };
    const Refused refused[] = {
        {"wider than the limit", {{0, 0, 0}, {40000, 0, 0}, {0, 10, 0}}, "even shifted"},
        {"vertex at 1e300", {{0, 0, 0}, {1e300, 0, 0}, {0, 10, 0}}, "even shifted"},
        {"height far away", {{0, 0, 1e5}, {10, 0, 1e5}}, "heights are not shifted"},
        {"infinite", {{0, 0, 0}, {HUGE_VAL, 0, 0}}, "not a finite number"},
    };
    for (const Refused& r : refused) {
        io.drawing = TopOnly({Line(r.vertices)});
        DxfOutlineExchange keep(io, prompt, 1.0, "Meters");
        DxfSettings t = TopLayer();
        EXPECT_EQ(keep.ImportFromDxf(t), 0) << r.label;
        EXPECT_NE(keep.summary.refusal.find(r.reason), std::string::npos) << r.label << ": " << keep.summary.refusal;
        EXPECT_EQ(t.views[0].shift1, 0.0) << r.label;
        EXPECT_NE(keep.summary.Describe("x.dxf").find("The current outline is kept."), std::string::npos);
    }
}

// A large import asks on the way through every stage, the joining of loose pieces, the hatches
// and the conversion after the last vertex included; a Cancel at any of its questions keeps
// the outline there was.
TEST(DxfOutline, ALargeImportAsksThroughEveryStageAndACancelAnywhereKeepsTheOutline)
{
    FakeDrawings io;
    std::vector<DrawingLine> lines;
    for (int i = 0; i < 6000; ++i) {
        const double x = i % 100 * 10.0, y = i / 100 * 10.0;
        // Loose pieces that join in pairs, and filled squares with a line on each.
        lines.push_back(Line({{x, y, 0}, {x + 1, y, 0}}));
        lines.push_back(Line({{x + 1, y, 0}, {x + 1, y + 1, 0}}));
        DrawingLine square = Line({{x + 3, y, 0}, {x + 4, y, 0}, {x + 4, y + 1, 0}, {x + 3, y, 0}});
        lines.push_back(square);
        square.fillColour = 255;
        lines.push_back(square);
    }
    io.drawing = TopOnly(lines);
    Zel::ScriptedPrompt prompt;
    std::vector<std::pair<long long, long long>> seen;
    {
        DxfOutlineExchange all(io, prompt, 1.0, "Meters");
        DxfSettings s = TopLayer();
        all.ImportFromDxf(s, [&](long long done, long long total) {
            seen.emplace_back(done, total);
            return false;
        });
        ASSERT_TRUE(all.summary.refusal.empty()) << all.summary.refusal;
        ASSERT_EQ(all.polylines.size(), 6000u * 2);
    }
    ASSERT_GT(seen.size(), 20u);
    const long long total = seen.back().second;
    const auto atEnd = std::count_if(seen.begin(), seen.end(), [&](const auto& c) { return c.first == total; });
    EXPECT_GT(atEnd, 10) << "the stages after the last vertex ask too";
    for (std::size_t k : {std::size_t{0}, seen.size() / 4, seen.size() / 2, seen.size() - 2, seen.size() - 1}) {
        SCOPED_TRACE(k);
        DxfOutlineExchange ex(io, prompt, 1.0, "Meters");
        ex.polylines.push_back(OutlinePolyline(3));
        DxfSettings s = TopLayer();
        std::size_t asked = 0;
        ex.ImportFromDxf(s, [&](long long, long long) { return asked++ == k; });
        EXPECT_EQ(ex.summary.refusal, "the import was cancelled.");
        EXPECT_EQ(ex.polylines.size(), 1u);
    }
}

TEST(DxfOutline, CancelledImportBringsNothing)
{
    FakeDrawings io;
    io.drawing = Layers();
    Zel::ScriptedPrompt prompt;
    DxfOutlineExchange ex(io, prompt, 1.0, "Meters");
    DxfSettings s = ThreeViews();
    std::vector<std::pair<long long, long long>> seen;
    EXPECT_EQ(ex.ImportFromDxf(s,
                               [&](long long done, long long total) {
                                   seen.emplace_back(done, total);
                                   return true;
                               }),
              0);
    EXPECT_EQ(ex.summary.refusal, "the import was cancelled.");
    ASSERT_EQ(seen.size(), 1u);                    // asked once, after the first line
    EXPECT_EQ(seen[0], std::make_pair(3LL, 5LL));  // the top and side layers' vertices
    EXPECT_TRUE(ex.polylines.empty());
}

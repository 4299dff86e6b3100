/*
 * Builds small drawings in memory, writes them as DXF and checks what comes back. Most tests pass
 * model() through write_drawing_text or write_drawing, then read the result with the project's own
 * parser and convert_document. Several also hand the files to a Python script running ezdxf and,
 * where it is installed, GDAL, and search its printed lines for exact text. Those tests stop at
 * TAMSORA_ORACLE_MISSING when the tool is not there, so their checks of the own reader or writer
 * come first. The expected counts, layer positions and coordinates are tied to model(): a new
 * object there changes numbers in several tests.
 */
#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/dxf/Polylines.h"
#include "cad/geometry/FourCC.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/TestPaths.h>
#include <tamsora/WriteFault.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <numbers>
#include <optional>
#include <sstream>
#include <vector>

namespace dxf_writer_test {

using namespace Zel;
using namespace Zel::cad;
using namespace Zel::cad::dxf;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;

// Gives a path in one folder shared by these tests, creating that folder but nothing below it.
// Files of earlier runs stay, so each test uses a name of its own and writes the file before
// reading it.
fs::path scratch(const std::string& name)
{
    const fs::path dir = fs::path(TAMSORA_TEST_HOME) / "dxf-writer";
    fs::create_directories(dir);
    return dir / name;
}

// Runs the ezdxf oracle on a file: its output, or nullopt when ezdxf is not installed.
std::optional<std::string> oracle(const fs::path& file)
{
    int code = -1;
    std::string out = TamsoraTest::RunOracleCommand(
        TamsoraTest::OraclePython() + " " + (fs::path(TAMSORA_SOURCE_DIR) / "cad/tests/dxf-oracle.py").string() + " '" +
            file.string() + "' 2>&1",
        code);
    // Exit code 77 stands for a Python without ezdxf. With other codes the output is returned, and
    // since stderr is merged into it, a script error shows up in the message of the check that
    // then fails.
    if (code == 77)
        return std::nullopt;
    return out;
}

// One run of the oracle over several files: what it prints of each, by file; nothing when
// ezdxf is missing.
std::optional<std::map<std::string, std::string>> oracle(const std::vector<fs::path>& files)
{
    std::string command =
        TamsoraTest::OraclePython() + " " + (fs::path(TAMSORA_SOURCE_DIR) / "cad/tests/dxf-oracle.py").string();
    for (const fs::path& file : files)
        command += " '" + file.string() + "'";
    int code = -1;
    const std::string out = TamsoraTest::RunOracleCommand(command + " 2>&1", code);
    if (code == 77)
        return std::nullopt;
    // The script starts the part of each drawing with a line "file " and its path. Lines before
    // the first such line are dropped. The pointer into the map stays valid while further files
    // are added, because inserting into a std::map does not move its elements.
    std::map<std::string, std::string> each;
    std::string* current = nullptr;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 is a prefix test, and substr(5) cuts off "file ", so the key is
        // the path as it was printed. Callers look it up by the same fs::path::string() they
        // passed in. The newline put back after each line lets them search for whole lines such as
        // "audit-errors 0\n".
        if (line.rfind("file ", 0) == 0)
            current = &each[line.substr(5)];
        else if (current)
            *current += line + '\n';
    }
    return each;
}

// Wraps the vertices as they are and does not close them: a caller repeats the first point where
// it wants an explicitly closed ring. GeometryWriters uses it for plain open segments too.
geom::line ring(std::vector<vertex<double>> v)
{
    geom::line l;
    l.vertices = std::move(v);
    return l;
}

// A model with every kind the writer handles.
group model()
{
    group root;
    root.add_area();  // outside any group: not written
    // This group has no name, and the tests expect its layer as "Layer 2". It has no colour
    // either, which is the case where the layer table falls back to blue.
    auto& unnamed = root.add_group();
    auto& l0 = unnamed.children.emplace_back(std::make_unique<line>());
    (void)l0;
    {
        auto& ln = dynamic_cast<line&>(*unnamed.children.back());
        auto piece = std::make_unique<geom::line>();
        // The segment runs to the left, in direction 180 degrees, so a label laid along it would
        // stand on its head. RoundTripThroughOwnReader expects the label at angle 0 instead.
        piece->vertices = {{0, 0}, {-10, 0}};
        ln.geometry.push_back(std::move(piece));
        ln.strings.get_or_insert(four_cc("text")) = "Label";
        ln.doubles.get_or_insert(four_cc("lwid")) = 0.0005;
    }
    auto& outline = root.add_group();
    outline.strings.get_or_insert(four_cc("name")) = "Outline";
    outline.colours.get_or_insert(four_cc("lcol")) = color{1, 0, 0, 1};
    {
        auto& a = outline.add_area();
        // The outer ring repeats its first point and the inner one does not. Both must come out
        // closed: OGR is expected to print the island as (2 2,4 2,4 4,2 2).
        a.edges.emplace_back(ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), false);
        a.edges.emplace_back(ring({{2, 2}, {4, 2}, {4, 4}}), true);
        a.colours.get_or_insert(four_cc("fcol")) = color{1, 0, 0, 1};
        a.strings.get_or_insert(four_cc("hlnk")) = "https://example.org|Site";
        // This area has a line colour but no "fcol", and that alone decides its form: it becomes a
        // closed polyline, while the area above becomes a hatch.
        auto& plain = outline.add_area();
        plain.edges.emplace_back(ring({{20, 0}, {30, 0}, {30, 10}}), false);
        plain.colours.get_or_insert(four_cc("lcol")) = color{0, 1, 0, 1};
    }
    {
        // A line of a plane run and a 3-D run: a 3-D polyline.
        auto l = std::make_unique<line>();
        // The plane run has no heights, so its points take the "comd" value 5 while the 3-D run
        // keeps its own. The joint at (1,0) therefore appears twice, at two heights: 0,0,5 1,0,5
        // 1,0,1 2,0,2.
        auto a = std::make_unique<geom::line>();
        a->vertices = {{0, 0}, {1, 0}};
        auto b = std::make_unique<geom::line_3d>();
        b->vertices = {{1, 0, 1}, {2, 0, 2}};
        l->geometry.push_back(std::move(a));
        l->geometry.push_back(std::move(b));
        l->doubles.get_or_insert(four_cc("comd")) = 5.0;
        outline.children.push_back(std::move(l));
    }
    {
        auto p = std::make_unique<point_3d>();
        p->position = {1, 2, 3};
        // The text is split in two literals because a hex escape takes in as many hex digits as
        // follow: in one literal, the b and e of "ber" would be read as part of \x9C. The two
        // bytes are the UTF-8 form of one non-ASCII letter.
        p->strings.get_or_insert(four_cc("text")) = "\xC3\x9C"
                                                    "ber";
        outline.children.push_back(std::move(p));
        outline.children.push_back(std::make_unique<text_label>());
        auto m = std::make_unique<triangle_mesh>();
        m->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}};
        // The second triangle names vertex 7 of a mesh with three vertices. The writer has to drop
        // it and keep the first, which ezdxf then shows as "v=3 f=1".
        m->triangles = {{0, 1, 2}, {0, 1, 7}};
        outline.children.push_back(std::move(m));
        auto cloud = std::make_unique<point_cloud>();
        // One sounding on each side of zero. The value under 1024 is the number of decimals, so
        // each point gives a whole text and a decimals text, and the positive one an underline as
        // well: two points and five texts.
        cloud->points = {{5, 5, -12.34}, {6, 6, 12.34}};
        cloud->ints.get_or_insert(1024) = 2;
        outline.children.push_back(std::move(cloud));
    }
    // A second group of the same name shares the layer.
    auto& again = root.add_group();
    again.strings.get_or_insert(four_cc("name")) = "Outline";
    // The blue here must not reach the layer table. The layer keeps the colour of the first group
    // named "Outline", and RoundTripThroughOwnReader checks that it is still 0xFF0000.
    again.colours.get_or_insert(four_cc("lcol")) = color{0, 0, 1, 1};
    auto c = std::make_unique<line>();
    // Angles run clockwise from the positive y axis, so this full circle starts at its top,
    // (50,52), passes (50,48) halfway and ends where it began.
    c->geometry.push_back(std::make_unique<geom::arc>(0.0, 2 * kPi, 2.0, vertex<double>{50, 50}, 0));
    again.children.push_back(std::move(c));
    return root;
}

}  // namespace

// Calls the geometry helpers directly, without a drawing around them, so a failure here points at
// the conversion and not at the file format. The vectors parts and points are reused between the
// cases, and parts has to be cleared before each new one.
TEST(DxfWriter, GeometryWriters)
{
    std::vector<vertex<double>> points;
    geom::primitive_vector parts;
    parts.push_back(std::make_unique<geom::line>(ring({{0, 0}, {1, 0}})));
    parts.push_back(std::make_unique<geom::line>(ring({{1, 0}, {2, 0}})));
    auto v = polyline_vertices(parts, points);
    // The pieces are simply laid end to end: the shared point (1,0) stays in the result twice, so
    // two segments give four vertices and not three.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1], v[2]);

    // Clockwise half circle from (0,1) to (0,-1): bulge -tan(pi/4); reversed: +.
    for (int reversed : {0, 1}) {
        parts.clear();
        parts.push_back(std::make_unique<geom::arc>(0.0, reversed ? -kPi : kPi, 1.0, vertex<double>{0, 0}, reversed));
        // Emptied so that the size checked below comes from this arc alone.
        points.clear();
        v = polyline_vertices(parts, points);
        ASSERT_EQ(v.size(), 2u);
        // A bulge is the tangent of a quarter of the swept angle, negative for a clockwise arc.
        // For a half circle that is tan(pi/4), which in doubles is 0.9999999999999999. The
        // comparison is exact, so a value rounded to 1 would fail.
        EXPECT_EQ(v[0].bulge, reversed ? 0.9999999999999999 : -0.9999999999999999);
        EXPECT_EQ(points.size(), 1u);
    }
    // Three quarters of a circle keeps its length; a full circle is two halves.
    parts.clear();
    // The sweep of 270 degrees gives a bulge of -tan(67.5 degrees), about -2.414. Taking the short
    // way round, 90 degrees, would give about 0.414 in size with the same two end points.
    parts.push_back(std::make_unique<geom::arc>(0.0, 1.5 * kPi, 1.0, vertex<double>{0, 0}, 0));
    v = polyline_vertices(parts, points);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].bulge, -std::tan(1.5 * kPi / 4), 1e-12);
    parts.clear();
    // A whole turn cannot be one bulged segment: its ends coincide and tan(pi/2) has no finite
    // value. It is cut at the halfway point (0,-1), which gives three vertices with a bulge of
    // about -1 on the first half.
    parts.push_back(std::make_unique<geom::arc>(0.0, 2 * kPi, 1.0, vertex<double>{0, 0}, 0));
    v = polyline_vertices(parts, points);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[1].y, -1, 1e-12);
    EXPECT_NEAR(v[0].bulge, -1, 1e-12);
    // Cached points are used unless all are zero.
    geom::arc cached(0.0, kPi / 2, 1.0, {0, 0}, 0);
    // The angles alone would end this arc at (1,0). The start point is zero but the end point is
    // not, so the cached pair counts as set and the last vertex must be (5,5).
    cached.start_point = {0, 0};
    cached.end_point = {5, 5};
    parts.clear();
    parts.push_back(std::make_unique<geom::arc>(cached));
    v = polyline_vertices(parts, points);
    EXPECT_EQ(v.back(), (polyline_vertex{5, 5, 0}));
    // Zero radius: the two points, no bulge.
    parts.clear();
    // The half-turn sweep would give a bulge near -1 here, but with no radius there is nothing to
    // bend, so the bulge has to be exactly 0.
    parts.push_back(std::make_unique<geom::arc>(0.0, kPi, 0.0, vertex<double>{3, 3}, 0));
    v = polyline_vertices(parts, points);
    EXPECT_EQ(v[0].bulge, 0);

    // 3-D: plane pieces at the elevation; arcs as chords; splines add nothing.
    parts.clear();
    parts.push_back(std::make_unique<geom::line>(ring({{0, 0}, {1, 0}})));
    parts.push_back(std::make_unique<geom::spline>());
    parts.push_back(std::make_unique<geom::arc>(0.0, kPi, 1.0, vertex<double>{5, 0}, 0));
    // Two points come from the line, none from the empty spline and two from the half circle,
    // whose ends make one chord. The second argument is the height given to pieces that have none.
    const auto v3 = polyline_vertices_3d(parts, 5.0, points);
    ASSERT_EQ(v3.size(), 4u);
    EXPECT_EQ(v3[0].z, 5.0);

    // Widths go in as metres and come out in hundredths of a millimetre, the unit of DXF line
    // weights: 0.0005 m is 0.5 mm, hence 50.
    EXPECT_EQ(line_weight(0.0005), 50);
    EXPECT_EQ(line_weight(0.00035), 35);
    EXPECT_EQ(line_weight(0.0013), 120);  // 130 is no DXF line weight: the nearest below
    EXPECT_EQ(line_weight(0.0), 0);

    EXPECT_EQ(requested_version(0), "AC1012");
    // Index 7 is the newest release, and an index outside the range, below or above, falls back to
    // it and does not raise an error.
    for (int i : {7, -1, 100})
        EXPECT_EQ(requested_version(i), "AC1032");
    EXPECT_EQ(written_version(0), "AC1012");
    EXPECT_EQ(written_version(2), "AC1015");
    EXPECT_EQ(written_version(5), "AC1024");
    EXPECT_EQ(written_version(7), "AC1032");
}

TEST(DxfWriter, RoundTripThroughOwnReader)
{
    const group root = model();
    const std::string text = write_drawing_text(root, dwg_write_options(), 7);
    const document doc = parse(text);
    EXPECT_EQ(doc.header.version, "AC1032");
    EXPECT_EQ(doc.header.insertion_units, 6);
    // The layers are "0", "Layer 2" and "Outline". The loose area in the root makes no layer, and
    // the two groups named "Outline" make one.
    ASSERT_EQ(doc.layers.size(), 3u);
    EXPECT_EQ(doc.layers[1].name, "Layer 2");
    EXPECT_EQ(doc.layers[2].name, "Outline");
    EXPECT_EQ(doc.layers[2].true_colour, 0xFF0000);
    EXPECT_EQ(doc.layers[1].true_colour, 0x0000FF);  // no colour: blue

    group back;
    convert_document(
        doc, back, {}, [](int) { return true; }, true);
    // The groups read back follow the layer table, with an empty group for layer "0" in front. So
    // index 1 is "Layer 2" and index 2 is "Outline", here and in the later tests.
    auto& outline = dynamic_cast<group&>(*back.children.at(2));
    // A filled area comes back as one area (its hatch), one without a fill as its closed ring.
    std::map<int, int> kinds;
    for (const auto& p : outline.children)
        ++kinds[p->kind()];
    EXPECT_EQ(kinds[kind_area], 1);
    EXPECT_EQ(kinds[kind_line], 1 + 1 + 1);  // unfilled ring, 3-D line, circle
    EXPECT_EQ(kinds[kind_triangle_mesh], 1);
    // point with text: the text alone; cloud: 2 points, each whole + decimals, one underline
    EXPECT_EQ(kinds[kind_point_3d], 1 + 2 + 2 + 2 + 1);
    const auto& filled = dynamic_cast<const area&>(*outline.children.at(0));
    ASSERT_EQ(filled.edges.size(), 2u);
    EXPECT_FALSE(filled.edges.front().inner);
    EXPECT_TRUE(filled.edges.back().inner);
    EXPECT_EQ(filled.colours.get(four_cc("fcol"), color{}), (color{1, 0, 0, 1}));
    const auto& plain = dynamic_cast<const line&>(*outline.children.at(1));
    EXPECT_FALSE(plain.colours.contains(four_cc("fcol")));
    EXPECT_EQ(plain.colours.get(four_cc("lcol"), color{}), (color{0, 1, 0, 1}));
    EXPECT_FALSE(plain.geometry.empty());
    // Takes the first mesh among the children. Without one it throws, which fails the test with a
    // message instead of binding the reference to nothing.
    const auto& mesh = [&]() -> const triangle_mesh& {
        for (const auto& p : outline.children)
            if (auto* m = dynamic_cast<const triangle_mesh*>(p.get()))
                return *m;
        throw std::runtime_error("no mesh");
    }();
    EXPECT_EQ(mesh.triangles.size(), 1u);  // the triangle naming vertex 7 is left out
    // The label lies along the segment pointing left, turned to angle 0.
    auto& first = dynamic_cast<group&>(*back.children.at(1));
    ASSERT_EQ(first.children.size(), 2u);
    const auto& label = dynamic_cast<const point_3d&>(*first.children.at(1));
    EXPECT_EQ(label.get_string_property(four_cc("text"), ""), "Label");
    // The fallback passed to each get differs from the expected value, 1 against 0 and 0 against
    // 2. A property that was lost on the way therefore fails and is not mistaken for a correct
    // one.
    EXPECT_EQ(label.doubles.get(four_cc("lbag"), 1), 0);
    EXPECT_EQ(label.doubles.get(four_cc("lbas"), 0), 2.0);

    // Older requests keep non-ASCII text through escapes.
    const document old = parse(write_drawing_text(root, dwg_write_options(), 0));
    EXPECT_EQ(old.header.version, "AC1012");  // meshes are polyfaces, which every release holds
    group old_back;
    convert_document(
        old, old_back, {}, [](int) { return true; }, true);
    bool found = false;
    for (const auto& p : dynamic_cast<group&>(*old_back.children.at(2)).children)
        found = found || p->get_string_property(four_cc("text"), "") == "\xC3\x9C"
                                                                        "ber";
    EXPECT_TRUE(found);
}

// Read, written and read again three times, a drawing keeps its kinds and counts: a text
// point gains no point, an area stays one area with its island, a spline and an ellipse stay
// curves (none written as an empty polyline).
TEST(DxfWriter, RepeatedRoundTripsKeepKindsAndCounts)
{
    // The drawing is given as pairs of group code and value, and the counts inside it must agree
    // with the data after them when it is edited: 91 with the hatch's paths, 93 with the vertices
    // of a path, 72 and 73 with the spline's knots and control points. A cubic with 4 control
    // points needs 4 + 3 + 1 = 8 knots.
    const std::string text =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nPOINT\n8\nA\n10\n1\n20\n2\n"
        "0\nTEXT\n8\nA\n10\n1\n20\n2\n40\n1\n1\n12.3\n"
        "0\nHATCH\n8\nA\n70\n1\n71\n0\n91\n2\n"
        "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n97\n0\n"
        "92\n2\n72\n1\n73\n1\n93\n3\n10\n2\n20\n2\n42\n0.5\n10\n4\n20\n2\n42\n0\n10\n4\n20\n4\n42\n0\n97\n0\n"
        "75\n1\n76\n1\n98\n0\n"
        "0\nSPLINE\n8\nA\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
        "10\n0\n20\n0\n30\n0\n10\n1\n20\n3\n30\n0\n10\n3\n20\n3\n30\n0\n10\n4\n20\n0\n30\n0\n"
        "0\nELLIPSE\n8\nA\n10\n5\n20\n5\n30\n0\n11\n0\n21\n2\n31\n0\n40\n0.5\n41\n0.5\n42\n4\n"
        "0\nENDSEC\n0\nEOF\n";
    group model;
    convert_document(
        parse(text), model, {}, [](int) { return true; }, true);
    // Sums up a drawing as a count per description, for instance "4 rings 2 inner 1" for an area
    // with an island. Layers are not part of the description, so the empty layer \"0\" added by
    // the writer makes no difference. Each child of the root has to be a group, or the cast
    // throws.
    const auto census = [](const group& root) {
        std::map<std::string, int> kinds;
        for (const auto& layer : root.children)
            for (const auto& p : dynamic_cast<const group&>(*layer).children) {
                std::string k = std::to_string(p->kind());
                // Looks at the last ring only, and only when there are several, so an island is
                // expected after its outer ring.
                if (const auto* a = dynamic_cast<const area*>(p.get()))
                    k += " rings " + std::to_string(a->edges.size()) + " inner " +
                         std::to_string(a->edges.size() > 1 && a->edges.back().inner);
                if (const auto* l = dynamic_cast<const line*>(p.get()))
                    for (const auto& piece : l->geometry)
                        k += dynamic_cast<const geom::spline*>(piece.get())           ? " spline"
                             : dynamic_cast<const geom::elliptical_arc*>(piece.get()) ? " ellipse"
                                                                                      : " other";
                if (p->strings.contains(four_cc("text")))
                    k += " text";
                ++kinds[k];
            }
        return kinds;
    };
    const auto first = census(model);
    // The first reading is checked against fixed numbers. Without this, the cycles below would
    // only show that the result is stable, even if an object had been lost or turned into another
    // kind at the start.
    EXPECT_EQ(first, (std::map<std::string, int>{
                         {"2", 1}, {"2 text", 1}, {"3 ellipse", 1}, {"3 spline", 1}, {"4 rings 2 inner 1", 1}}));
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        group back;
        convert_document(
            parse(write_drawing_text(model, dwg_write_options(), 7)), back, {}, [](int) { return true; }, true);
        // The layer "0" the writer adds holds nothing.
        EXPECT_EQ(census(back), first);
        // Each cycle starts from what the last one read, so a change that happens once per pass
        // would add up and show.
        model = std::move(back);
    }
}

// A mesh beyond the 32,767 vertices of one polyface is written as several, every triangle in
// one of them; read back, the meshes hold the same triangles.
TEST(DxfWriter, LargeMeshesAsSeveralPolyfaces)
{
    group model;
    auto& layer = model.add_group();
    layer.strings.get_or_insert(four_cc("name")) = "Terrain";
    // A grid of 250 x 200 points, two triangles a cell: 50,000 vertices, 99,102 triangles.
    auto mesh = std::make_unique<triangle_mesh>();
    constexpr std::uint32_t columns = 250, rows = 200;
    for (std::uint32_t i = 0; i < rows; ++i)
        for (std::uint32_t j = 0; j < columns; ++j)
            mesh->vertices.push_back({static_cast<double>(j), static_cast<double>(i), 0.01 * (i * j % 17)});
    // Each cell is named by its lower corner a = i * columns + j. The first one, a = 0, gives the
    // triangles 0, 1, 251 and 0, 251, 250, both with the same winding. There are 199 x 249 =
    // 49,551 cells.
    for (std::uint32_t i = 0; i + 1 < rows; ++i)
        for (std::uint32_t j = 0; j + 1 < columns; ++j) {
            const std::uint32_t a = i * columns + j;
            mesh->triangles.push_back({a, a + 1, a + columns + 1});
            mesh->triangles.push_back({a, a + columns + 1, a + columns});
        }
    // Identifies a triangle by its coordinates, since the split into several meshes numbers the
    // vertices anew. The smallest corner is rotated to the front, so the starting corner does not
    // matter but the winding does: p, q, r equals q, r, p and differs from p, r, q.
    const auto key = [](const vertex3d<double, double>& p, const vertex3d<double, double>& q,
                        const vertex3d<double, double>& r) {
        std::array<std::array<double, 3>, 3> k{{{p.x, p.y, p.z}, {q.x, q.y, q.z}, {r.x, r.y, r.z}}};
        std::rotate(k.begin(), std::min_element(k.begin(), k.end()), k.end());
        return k;
    };
    // A multiset keeps repeated keys, so a triangle written into two polyfaces is noticed as well
    // as a lost one. The comparison is exact, and heights such as 0.04 must survive the trip
    // through text as the same double.
    std::multiset<std::array<std::array<double, 3>, 3>> expected;
    // The keys are taken before the mesh is moved into the layer, after which this pointer is
    // empty.
    for (const auto& t : mesh->triangles)
        expected.insert(key(mesh->vertices[t[0]], mesh->vertices[t[1]], mesh->vertices[t[2]]));
    layer.children.push_back(std::move(mesh));

    const std::string text = write_drawing_text(model, dwg_write_options(), 7);
    EXPECT_EQ(text.find("AcDbSubDMesh"), std::string::npos);
    group back;
    convert_document(
        parse(text), back, {}, [](int) { return true; }, true);
    std::multiset<std::array<std::array<double, 3>, 3>> read;
    std::size_t meshes = 0;
    for (const auto& l : back.children)
        for (const auto& p : dynamic_cast<const group&>(*l).children) {
            // The cast to a reference throws for a child of another kind, so the test also fails
            // if a piece comes back as something other than a mesh.
            const auto& m = dynamic_cast<const triangle_mesh&>(*p);
            ++meshes;
            EXPECT_LE(m.vertices.size(), 32767u);
            EXPECT_LE(m.triangles.size(), 32767u);
            for (const auto& t : m.triangles)
                read.insert(key(m.vertices[t[0]], m.vertices[t[1]], m.vertices[t[2]]));
        }
    // Three polyfaces hold at most 98,301 faces, which leaves 801 for a fourth.
    EXPECT_EQ(meshes, 4u);  // 99,102 faces, at most 32,767 each
    EXPECT_EQ(read, expected);
}

// Writes one sounding per row and checks the texts and their places. The value is rounded before
// it is split, so -0.96 with one decimal becomes "1" and "0". In the rows, mode 0 puts a minus
// before a negative value, mode 1 a plus before zero, and mode 2 drops the minus and underlines
// the positive values.
TEST(DxfWriter, SoundingLabels)
{
    struct row {
        double z;
        int decimals;
        int mode;
        std::vector<std::string> texts;  // in order
        double whole_x;                  // offset of the whole text, in heights
    };
    const std::vector<row> rows{
        {-12.34, 2, 2, {"12", "34"}, -1.666}, {12.34, 2, 2, {"12", "_", "34"}, -1.666},
        {-3.04, 2, 0, {"-3", "04"}, -2.0},    {0.0, 1, 1, {"+0", "0"}, -2.0},
        {-0.96, 1, 2, {"1", "0"}, -0.666},    {2.5, 0, 2, {"3", "_"}, -1.0},
        {-2.5, -4, 2, {"3"}, -1.0},  // negative decimals count as 0
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.z);
        group root;
        auto& g = root.add_group();
        auto cloud = std::make_unique<point_cloud>();
        cloud->points = {{100, 100, r.z}};
        cloud->ints.get_or_insert(1024) = r.decimals;
        g.children.push_back(std::move(cloud));
        dwg_write_options options;
        options.sign_mode = r.mode;
        const document doc = parse(write_drawing_text(root, options, 7));
        std::vector<std::string> texts;
        for (const auto& e : doc.entities)
            if (e.type == "TEXT")
                texts.emplace_back(e.string(1));
        EXPECT_EQ(texts, r.texts);
        ASSERT_GE(doc.entities.size(), 2u);
        // The order within a sounding is fixed: the point, the whole number, the underline if
        // there is one, then the decimals.
        EXPECT_EQ(doc.entities[0].type, "POINT");
        // The offset is in heights of 2.0 units, so for -12.34 the whole text starts at 100 -
        // 1.666 x 2 = 96.668.
        EXPECT_NEAR(doc.entities[1].real(10), 100 + r.whole_x * 2.0, 1e-12);
        // The last entity is the decimals text only when there are decimals. For 2.5 with none it
        // is the underline, which has another place and size. The decimals are 1.32 high, 0.66 of
        // the whole text, and sit 0.8 lower than the point.
        if (r.decimals > 0) {
            EXPECT_NEAR(doc.entities.back().real(20), 100 - 0.8, 1e-12);
            EXPECT_NEAR(doc.entities.back().real(40), 1.32, 1e-12);
        }
    }
    group root;
    auto& g = root.add_group();
    auto cloud = std::make_unique<point_cloud>();
    cloud->points = {{0, 0, 1}, {1, 1, 2}};
    // With this value set the cloud gives its two points and no texts at all.
    cloud->ints.get_or_insert(1021) = 1;
    g.children.push_back(std::move(cloud));
    const document doc = parse(write_drawing_text(root, dwg_write_options(), 7));
    ASSERT_EQ(doc.entities.size(), 2u);
    EXPECT_EQ(doc.entities[1].type, "POINT");
}

// Every text carries the annotative mark and an extension dictionary whose chain
// ends in a text context bound to the drawing's 1:1 scale.
TEST(DxfWriter, TextsAreAnnotative)
{
    const std::string text = write_drawing_text(model(), dwg_write_options(), 7);
    // A plain record of one object's tags, taken from the raw text and not from parse(), so that
    // handles, dictionaries and class entries can be followed as they stand in the file.
    struct object {
        std::string type;
        std::vector<std::pair<int, std::string>> tags;
        // Returns the nth value of a code, counted from 0, or an empty string. The counter goes
        // down only on a matching code, because && skips the right side otherwise: with nth = 1
        // the first match lowers it to 0 and the second is returned.
        std::string value(int code, std::size_t nth = 0) const
        {
            for (const auto& [c, v] : tags)
                if (c == code && nth-- == 0)
                    return v;
            return {};
        }
        // Looks at each tag of the code, where value() stops at the first. It suits codes that can
        // occur several times in one object, such as 102 and 1000.
        bool has(int code, const std::string& value) const
        {
            for (const auto& [c, v] : tags)
                if (c == code && v == value)
                    return true;
            return false;
        }
    };
    std::vector<object> objects;
    std::istringstream in(text);
    for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
        // stoi skips the blanks with which a code such as \"  0\" is padded.
        const int c = std::stoi(code);
        if (c == 0)
            objects.push_back({value, {}});
        else if (!objects.empty())
            objects.back().tags.emplace_back(c, value);
    }
    // The map points into the vector above, so it can be built only once the vector is complete: a
    // later push_back could move the objects and leave the pointers dangling.
    std::map<std::string, const object*> by_handle;
    for (const auto& o : objects)
        by_handle[o.value(5)] = &o;
    // Looks up a dictionary entry: code 3 holds the key and the very next tag the handle of the
    // object. The loop stops one short of the end so that this next tag exists. An unknown key and
    // an unknown handle both give null, which the callers assert against before going on.
    auto follow = [&](const object& dictionary, const std::string& key) -> const object* {
        for (std::size_t i = 0; i + 1 < dictionary.tags.size(); ++i)
            if (dictionary.tags[i].first == 3 && dictionary.tags[i].second == key) {
                const auto it = by_handle.find(dictionary.tags[i + 1].second);
                return it == by_handle.end() ? nullptr : it->second;
            }
        return nullptr;
    };
    const object* root = by_handle.at("C");
    const object* scale_list = follow(*root, "ACAD_SCALELIST");
    ASSERT_TRUE(scale_list);
    const object* scale = follow(*scale_list, "A0");
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->type, "SCALE");
    EXPECT_EQ(scale->value(300), "1:1");

    // Extended data must name an application listed as APPID, and an object type outside the
    // built-in set needs a CLASS entry. The texts below use one of each, so both registrations
    // have to be in the file.
    bool appid = false, context_class = false;
    for (const auto& o : objects) {
        appid = appid || (o.type == "APPID" && o.value(2) == "AcadAnnotative");
        context_class = context_class || (o.type == "CLASS" && o.value(1) == "ACDB_TEXTOBJECTCONTEXTDATA_CLASS");
    }
    EXPECT_TRUE(appid);
    EXPECT_TRUE(context_class);

    int texts = 0;
    for (const auto& o : objects) {
        if (o.type != "TEXT")
            continue;
        ++texts;
        EXPECT_TRUE(o.has(1001, "AcadAnnotative"));
        EXPECT_TRUE(o.has(1000, "AnnotativeData"));
        ASSERT_TRUE(o.has(102, "{ACAD_XDICTIONARY"));
        const object* dictionary = by_handle.at(o.value(360));
        // The link has to hold both ways: the text names its dictionary under 360 and the
        // dictionary names the text as its owner under 330.
        EXPECT_EQ(dictionary->value(330), o.value(5));
        const object* manager = follow(*dictionary, "AcDbContextDataManager");
        ASSERT_TRUE(manager);
        const object* scales = follow(*manager, "ACDB_ANNOTATIONSCALES");
        ASSERT_TRUE(scales);
        const object* context = follow(*scales, "*A1");
        ASSERT_TRUE(context);
        EXPECT_EQ(context->type, "ACDB_TEXTOBJECTCONTEXTDATA_CLASS");
        EXPECT_EQ(context->value(340), scale->value(5));
        // Compared as numbers, so the two places may be spelled differently in the file.
        EXPECT_EQ(std::stod(context->value(10)), std::stod(o.value(10)));
        EXPECT_EQ(std::stod(context->value(20)), std::stod(o.value(20)));
    }
    // Guards against a loop that found nothing to check. The model gives seven texts: the label,
    // the text of the point and five for the soundings.
    EXPECT_GT(texts, 3);

    // The reader takes the annotative texts as before.
    group back;
    convert_document(
        parse(text), back, {}, [](int) { return true; }, true);
    EXPECT_EQ(back.children.size(), 3u);
}

TEST(DxfWriter, FilesAndFailures)
{
    const group root = model();
    const fs::path file = scratch("model.dxf");
    {
        std::ofstream old(file);
        old << "old";
    }
    write_drawing(file, root, dwg_write_options(), 7, true);
    group back;
    drawing_reader().read_drawing(
        file, back, {}, false, [](int) { return true; }, false);
    EXPECT_EQ(back.children.size(), 3u);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    try {
        write_drawing(scratch("model.dwg"), root, dwg_write_options(), 7, false);
        // FAIL returns from the test and does not throw, so it cannot be caught by the handler
        // below.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DWG output is not supported; write the drawing as DXF");
    }
    // scratch() creates its own folder and nothing under it, so the target folder does not exist.
    // The writer has to report that and not create the folder.
    EXPECT_THROW(write_drawing(scratch("missing-folder") / "x.dxf", root, dwg_write_options(), 7, true),
                 std::runtime_error);

    // An empty root is a valid drawing with layer "0" only.
    const document empty = parse(write_drawing_text(group(), dwg_write_options(), 7));
    EXPECT_EQ(empty.layers.size(), 1u);
    EXPECT_TRUE(empty.entities.empty());
}

// A failed step of the replacement keeps the old drawing, leaves no temporary file and
// names the file and the step.
TEST(DxfWriter, AFailedWriteKeepsTheOldFile)
{
    // A folder of its own, so that files of the other tests do not count as leftovers.
    const fs::path dir = scratch("failed-write");
    fs::create_directories(dir);
    const fs::path file = dir / "model.dxf";
    for (const char* step : {"create", "write", "flush", "rename"}) {
        // The unnamed stream is closed at the end of this statement, before the fault is set up.
        // The old content is therefore complete in each round, and the fault meets only the steps
        // of write_drawing.
        std::ofstream(file, std::ios::trunc) << "old";
        TamsoraTest::WriteFault fault(step);
        try {
            write_drawing(file, model(), dwg_write_options(), 7, true);
            // ADD_FAILURE lets the test go on, so the remaining steps are still tried after one
            // that did not fail.
            ADD_FAILURE() << step << " did not fail";
        } catch (const FileException& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_EQ(e.GetOsError(), ENOSPC) << step;
        }
        std::ifstream in(file);
        std::string old;
        std::getline(in, old);
        EXPECT_EQ(old, "old") << step;
        EXPECT_TRUE(TamsoraTest::LeftTemporaries(dir).empty()) << step;
    }
}

// A drawing of several megabytes is written in pieces: file and text hold the same entities
// in order, with every handle once.
TEST(DxfWriter, LargeDrawingsAreWholeInFileAndText)
{
    group root;
    for (int layer = 0; layer < 2; ++layer) {
        auto& g = root.add_group();
        g.strings.get_or_insert(four_cc("name")) = "L" + std::to_string(layer);
        // Two layers of 2,500 lines with 40 points each give the 5,000 entities and 200,000 points
        // needed to exceed 5 MiB of text.
        for (int k = 0; k < 2500; ++k) {
            auto l = std::make_unique<line>();
            auto run = std::make_unique<geom::line>();
            for (int i = 0; i < 40; ++i)
                run->vertices.push_back({123456.789 + k + i * 0.25, 6543210.123 + layer + i * 0.5});
            l->geometry.push_back(std::move(run));
            g.children.push_back(std::move(l));
        }
    }
    const fs::path file = scratch("large.dxf");
    write_drawing(file, root, dwg_write_options(), 7, true);
    const std::string text = write_drawing_text(root, dwg_write_options(), 7);
    ASSERT_GT(text.size(), std::size_t{5} << 20);  // more than one piece
    const document fromFile = read_file(file);
    const document fromText = parse(text);
    ASSERT_EQ(fromFile.entities.size(), 5000u);
    ASSERT_EQ(fromText.entities.size(), 5000u);
    std::set<std::uint64_t> handles;
    for (std::size_t i = 0; i < fromFile.entities.size(); ++i) {
        const entity& e = fromFile.entities[i];
        EXPECT_EQ(e.type, fromText.entities[i].type);
        EXPECT_EQ(e.string(8), i < 2500 ? "L0" : "L1");
        // insert reports false for a value already in the set, so a handle used again, for example
        // after the start of a new piece, fails here.
        EXPECT_TRUE(handles.insert(e.handle()).second);
    }
    const entity& last = fromFile.entities.back();
    std::vector<double> xs;
    for (const tag& t : last.tags)
        if (t.code == 10)
            xs.push_back(to_double(t.value));
    ASSERT_EQ(xs.size(), 40u);
    // The sum is formed in the same order as when the point was made, so both sides are the same
    // double, about 125965.539, and the test for equality is fair. The text must hold enough
    // digits to give it back.
    EXPECT_EQ(xs.back(), 123456.789 + 2499 + 39 * 0.25);
    // The nine characters are the closing pair of the file, so the last piece was written out in
    // full.
    EXPECT_EQ(std::string_view(text).substr(text.size() - 9), "\n  0\nEOF\n");
}

TEST(DxfWriter, ReadBackByEzdxf)
{
    const fs::path file = scratch("oracle.dxf");
    write_drawing(file, model(), dwg_write_options(), 7, true);
    // And the fixture drawing read and written again; the oracle reads both in one run.
    group read;
    drawing_reader().read_drawing(
        fs::path(TAMSORA_TEST_DATA_DIR) / "dxf/entities.dxf", read, {}, false, [](int) { return true; }, false);
    const fs::path again = scratch("entities-again.dxf");
    write_drawing(again, read, dwg_write_options(), 7, true);
    auto both = oracle({file, again});
    if (!both)
        TAMSORA_ORACLE_MISSING("ezdxf is not installed");
    // Checked before the lookups with [], which would add an empty entry for a file the script did
    // not report and hide the cause.
    ASSERT_TRUE(both->count(file.string()) && both->count(again.string()));
    const std::string* out = &(*both)[file.string()];
    EXPECT_NE(out->find("audit-errors 0\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("layer Outline 1 (255, 0, 0)"), std::string::npos) << *out;
    // The filled area is its hatch alone; the one without a fill its closed polyline alone.
    EXPECT_EQ(out->find("LWPOLYLINE Outline closed=1 0,0,0 10,0,0 10,10,0 0,10,0\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("HATCH Outline loops=2 SOLID"), std::string::npos) << *out;
    EXPECT_NE(out->find("LWPOLYLINE Outline closed=1 20,0,0 30,0,0 30,10,0"), std::string::npos) << *out;
    EXPECT_NE(out->find("POLYLINE Outline 0,0,5 1,0,5 1,0,1 2,0,2"), std::string::npos) << *out;
    EXPECT_NE(out->find("POLYLINE Outline polyface v=3 f=1"), std::string::npos) << *out;
    EXPECT_NE(out->find("TEXT Layer 2 Label h=2 r=0"), std::string::npos) << *out;
    // The circle about (50,50) with radius 2: top, bottom and top again, with a bulge of -1 on
    // each half. It is marked open because the first point is repeated at the end.
    EXPECT_NE(out->find("LWPOLYLINE Outline closed=0 50,52,-1 50,48,-1 50,52,0"), std::string::npos) << *out;
    // The lines from GDAL are optional: where the script printed none, the checks by ezdxf stand
    // alone.
    if (out->find("ogrinfo-status") != std::string::npos) {
        // GDAL: the same layers and coordinates, the mesh a polyhedral surface.
        EXPECT_NE(out->find("ogrinfo-status 0"), std::string::npos) << *out;
        EXPECT_NE(out->find("ogr Layer 2 LINESTRING (0 0,-10 0)"), std::string::npos) << *out;
        EXPECT_NE(out->find("ogr Outline POLYGON ((0 0,10 0,10 10,0 10,0 0),(2 2,4 2,4 4,2 2))"), std::string::npos)
            << *out;
        // The unfilled area is a line to GIS programs, never a polygon.
        EXPECT_NE(out->find("ogr Outline LINESTRING (20 0,30 0,30 10,20 0)"), std::string::npos) << *out;
        EXPECT_EQ(out->find("POLYGON ((20 0"), std::string::npos) << *out;
        EXPECT_NE(out->find("ogr Outline LINESTRING Z (0 0 5,1 0 5,1 0 1,2 0 2)"), std::string::npos) << *out;
        EXPECT_NE(out->find("ogr Outline POINT Z (5 5 -12.34)"), std::string::npos) << *out;
        std::size_t features = 0;
        for (std::size_t at = 0; (at = out->find("\nogr ", at)) != std::string::npos; ++at)
            ++features;
        EXPECT_NE(out->find("ogr Outline POLYHEDRALSURFACE Z (((0 0 0,1 0 0,1 1 1,0 0 0)))"), std::string::npos)
            << *out;
        // Two features come from "Layer 2", the line and its label. "Outline" gives thirteen: the
        // hatch, the unfilled ring, the 3-D line, the text of the point, the mesh, the circle and
        // seven for the two soundings.
        EXPECT_EQ(features, 15u);
    }

    // The same for the fixture drawing read and written again.
    const std::string* out2 = &(*both)[again.string()];
    EXPECT_NE(out2->find("audit-errors 0\n"), std::string::npos) << *out2;
}

// Each release is written as asked: palette colours before 2004, no line weights before 2000,
// POLYLINE entities before R14; ezdxf and OGR read each, with the same geometry.
TEST(DxfWriter, EachReleaseAsAsked)
{
    const group root = model();
    std::vector<fs::path> files;
    for (int index = 0; index <= 7; ++index) {
        SCOPED_TRACE(index);
        const std::string text = write_drawing_text(root, dwg_write_options(), index);
        const document doc = parse(text);
        EXPECT_EQ(doc.header.version, requested_version(index));
        // The code is searched as a line of its own, so that a longer number containing 420 or 370
        // does not count.
        const bool has420 = text.find("\n420\n") != std::string::npos;
        const bool has370 = text.find("\n370\n") != std::string::npos;
        EXPECT_EQ(has420, index >= 3);
        EXPECT_EQ(has370, index >= 2);
        // Both sides are truth values: the entity is absent exactly when the index is 0.
        EXPECT_EQ(text.find("LWPOLYLINE") == std::string::npos, index == 0);
        group back;
        convert_document(
            doc, back, {}, [](int) { return true; }, true);
        std::map<int, int> kinds;
        for (const auto& p : dynamic_cast<group&>(*back.children.at(2)).children)
            ++kinds[p->kind()];
        EXPECT_EQ(kinds[kind_area], 1);
        EXPECT_EQ(kinds[kind_line], 3);
        // Files are added in the order of the release index, and the loop after the oracle run
        // relies on this to find each one again.
        files.push_back(scratch("release-" + std::to_string(index) + ".dxf"));
        write_drawing(files.back(), root, dwg_write_options(), index, true);
    }
    // The oracle reads every release in one run.
    const auto read = oracle(files);
    if (!read)
        TAMSORA_ORACLE_MISSING("ezdxf is not installed");
    for (int index = 0; index <= 7; ++index) {
        SCOPED_TRACE(index);
        const auto found = read->find(files[static_cast<std::size_t>(index)].string());
        ASSERT_NE(found, read->end());
        const std::string* out = &found->second;
        EXPECT_NE(out->find("audit-errors 0\n"), std::string::npos) << *out;
        // ezdxf raises drawings older than R2000 to that release as it loads them, so the version
        // it prints is compared from index 2 on.
        if (index >= 2) {
            EXPECT_NE(out->find("version " + requested_version(index)), std::string::npos) << *out;
        }
        if (out->find("ogrinfo-status") != std::string::npos) {
            EXPECT_NE(out->find("ogr Outline POLYGON ((0 0,10 0,10 10,0 10,0 0),(2 2,4 2,4 4,2 2))"), std::string::npos)
                << *out;
            // R13's POLYLINE is read with heights.
            EXPECT_NE(out->find(index == 0 ? "ogr Outline LINESTRING Z (20 0 0,30 0 0,30 10 0,20 0 0)"
                                           : "ogr Outline LINESTRING (20 0,30 0,30 10,20 0)"),
                      std::string::npos)
                << *out;
        }
    }
}

// A filled ring with an island is one polygon with a hole to ezdxf and OGR: its area is the
// ring's less the island's (200 m2 less 16 m2).
TEST(DxfPolylines, AFilledRingKeepsItsIslandsAsHoles)
{
    std::vector<polyline_layer> layers(1);
    layers[0].name = "Hull";
    polyline ring;
    ring.points = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    ring.closed = ring.filled = ring.has_colour = true;
    ring.colour = ring.fill_colour = color{1, 0, 0, 1};
    ring.holes = {{{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}}};
    polyline island;
    // The island is also given as an outline of its own. It must stay a line and not come out as a
    // second polygon on top of the hole.
    island.points = ring.holes[0];
    island.closed = island.has_colour = true;
    island.colour = color{1, 0, 0, 1};
    polyline open;
    // The last point repeats the first, but the polyline is not marked closed. It has to be read
    // as a line, with no area.
    open.points = {{30, 0, 0}, {40, 0, 0}, {40, 10, 0}, {30, 0, 0}};
    open.has_colour = true;
    layers[0].lines = {ring, island, open};
    const fs::path file = scratch("island.dxf");
    write_polylines(file, layers);
    const auto out = oracle(file);
    if (!out)
        TAMSORA_ORACLE_MISSING("ezdxf is not installed");
    EXPECT_NE(out->find("audit-errors 0\n"), std::string::npos) << *out;
    EXPECT_NE(out->find("HATCH Hull loops=2 SOLID"), std::string::npos) << *out;
    if (out->find("ogrinfo-status") == std::string::npos)
        TAMSORA_ORACLE_MISSING("GDAL's python bindings are not installed");
    if (out->find("ogr-area") == std::string::npos)
        TAMSORA_ORACLE_MISSING("shapely is not installed");
    std::vector<std::string> areas;
    for (std::size_t at = 0; (at = out->find("ogr-area ", at)) != std::string::npos; ++at)
        areas.push_back(out->substr(at, out->find('\n', at) - at));
    // One entry for the whole drawing: neither the island's outline nor the open line may add an
    // area.
    EXPECT_EQ(areas, std::vector<std::string>{"ogr-area Hull 184.000000"}) << *out;
}

TEST(DxfPolylines, WriteAndReadBack)
{
    std::vector<polyline_layer> layers(2);
    layers[0].name = "Side view";
    layers[0].colour = color{0, 1, 0, 1};
    polyline outline;
    outline.points = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    outline.closed = true;
    outline.filled = true;
    outline.has_colour = true;
    outline.colour = color{1, 0, 0, 1};
    outline.fill_colour = color{1, 0, 0, 1};
    layers[0].lines.push_back(outline);
    polyline raised;
    // Both points share the height 2.5, while the line on \"Plan\" changes height along its way.
    // The two cases must each come back with their heights unchanged.
    raised.points = {{0, 0, 2.5}, {1, 1, 2.5}};
    layers[0].lines.push_back(raised);
    layers[1].name = "Plan";
    polyline spatial;
    spatial.points = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}};
    layers[1].lines.push_back(spatial);

    const fs::path file = scratch("polylines.dxf");
    write_polylines(file, layers);
    const auto back = read_polylines(file);
    ASSERT_EQ(back.size(), 3u);  // with layer "0"
    EXPECT_EQ(back[1].name, "Side view");
    EXPECT_EQ(back[1].index, 1);
    // The ring before its hatch comes back filled.
    ASSERT_EQ(back[1].lines.size(), 2u);
    EXPECT_EQ(back[1].lines[0].points, outline.points);
    EXPECT_TRUE(back[1].lines[0].closed);
    EXPECT_TRUE(back[1].lines[0].filled);
    EXPECT_TRUE(back[1].lines[0].has_colour);
    EXPECT_EQ(back[1].lines[0].colour, (color{1, 0, 0, 1}));
    EXPECT_EQ(back[1].lines[1].points, raised.points);
    EXPECT_FALSE(back[1].lines[1].closed);
    EXPECT_EQ(back[2].lines.at(0).points, spatial.points);
    // The layer filter.
    const auto only_plan = read_polylines(file, 0.01, false, [](int i) { return i == 2; });
    ASSERT_EQ(only_plan.size(), 1u);
    EXPECT_EQ(only_plan[0].name, "Plan");

    // Curves come back flattened.
    group root;
    auto& g = root.add_group();
    g.strings.get_or_insert(four_cc("name")) = "Curves";
    auto l = std::make_unique<line>();
    l->geometry.push_back(std::make_unique<geom::arc>(0.0, kPi, 10.0, vertex<double>{0, 0}, 0));
    g.children.push_back(std::move(l));
    const fs::path curves = scratch("curves.dxf");
    write_drawing(curves, root, dwg_write_options(), 7, true);
    const auto flat = read_polylines(curves, 0.1);
    ASSERT_EQ(flat.at(1).lines.size(), 1u);
    const auto& pts = flat[1].lines[0].points;
    // With a radius of 10, a chord strays 0.1 from the arc when it spans about 0.283 radians. Half
    // a circle thus takes at least 12 chords, or 13 points.
    EXPECT_GT(pts.size(), 10u);
    for (const auto& p : pts)
        EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-9);
}

}  // namespace dxf_writer_test

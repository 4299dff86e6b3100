/*
 * Exercises a CZgfFile from the outside: each test builds its own object, fills it through the
 * layer, line and point calls or from a file in the temporary directory, then reads the result
 * back by id or name. Ids tie the steps together, since a lookup or collection yields the id that
 * later edits, conversions and removals take. Some tests push primitives straight into the tree;
 * these call GetLayer again before using ids, because that call numbers what was added. Output
 * arguments are preset to marker values to show whether a failing call writes to them.
 */
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/zgf/ZgfWriter.h"
#include "survey/zgfmodel/ZgfFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Zel;
using namespace Zel::cad;
namespace fs = std::filesystem;

namespace {

const std::uint32_t kName = four_cc("name");

// The tests share one temporary directory, so each needs a file name of its own; a leftover from
// an earlier run may still be there.
std::string temp_path(const std::string& name) { return (fs::path(testing::TempDir()) / name).string(); }

// Builds a line with a single geometry piece. An empty name leaves the name property absent
// instead of storing an empty string.
std::unique_ptr<line> make_line(std::vector<vertex<double>> points, const std::string& name)
{
    auto l = std::make_unique<line>();
    auto g = std::make_unique<geom::line>();
    g->vertices = std::move(points);
    l->geometry.push_back(std::move(g));
    if (!name.empty())
        l->strings.get_or_insert(kName) = name;
    return l;
}

// The triangles index this mesh's own vertices from 0, which BuildMesh has to shift when it merges
// meshes. No name is set, so a summary falls back to the type's name.
std::unique_ptr<triangle_mesh> make_mesh(std::vector<vertex3d<double, double>> vertices,
                                         std::vector<std::array<std::uint32_t, 3>> triangles)
{
    auto m = std::make_unique<triangle_mesh>();
    m->vertices = std::move(vertices);
    m->triangles = std::move(triangles);
    return m;
}

// A file with a named layer "Design" holding lines of 1, 2 and 3 vertices, an arc line, an
// unnamed mesh and an unnamed point cloud, a named point and an area; and a layer "Other".
std::string write_model(const std::string& name)
{
    // The order of the children matters: tests reach into Design by position, with the one-vertex
    // line at 0, the mesh at 4 and the point cloud at 5. Append new primitives at the end and
    // adjust the expected count of 8. The root stays unnamed on purpose, as the layer counts
    // depend on it.
    group root;
    group& design = root.add_group();
    design.strings.get_or_insert(kName) = "Design";
    design.children.push_back(make_line({{0, 0}}, "one"));
    design.children.push_back(make_line({{0, 0}, {1, 0}}, "two"));
    design.children.push_back(make_line({{0, 0}, {1, 0}, {1, 1}}, "three"));
    auto arc_line = make_line({{0, 0}, {0, 5}}, "arc");
    // The second geometry piece makes this a polyline although its first piece has just two
    // vertices: 2 vertices + 1 arc = 3.
    arc_line->geometry.push_back(std::make_unique<geom::arc>(0.0, 1.0, 5.0, vertex<double>{0, -5}, 0));
    design.children.push_back(std::move(arc_line));
    design.children.push_back(make_mesh({{0, 0, 1}, {10, 0, 1}, {0, 10, 1}}, {{0, 1, 2}}));
    design.children.push_back(std::make_unique<point_cloud>());
    auto p = std::make_unique<point_3d>();
    p->strings.get_or_insert(kName) = "P1";
    design.children.push_back(std::move(p));
    area& a = design.add_area();
    a.edges.emplace_back(geom::line{}, false);
    root.add_group().strings.get_or_insert(kName) = "Other";
    const std::string path = temp_path(name);
    // Writes with the zgf writer directly, so the loading tests don't depend on CZgfFile's own
    // saving.
    zgf::write_file(path, root);
    return path;
}

}  // namespace

TEST(ZgfFile, NewModelHasTheSurveyLinesLayer)
{
    CZgfFile file;
    ASSERT_EQ(file.Root().children.size(), 1u);
    const group* layer = file.FindLayer("surveylines", false);
    ASSERT_TRUE(layer);
    EXPECT_EQ(file.FindLayer("surveylines", true), nullptr);
    EXPECT_EQ(layer->get_colour_property(four_cc("lcol"), {}), (color{1, 1, 0, 1}));
    EXPECT_EQ(file.CountLayers(), 1);
    // Asking for an existing layer returns its id; a second layer of the same name would have a
    // different one.
    EXPECT_EQ(file.GetLayer("SURVEYLINES", {0, 0, 0, 0}), static_cast<std::int32_t>(layer->id));
    EXPECT_FALSE(file.IsLoaded());
}

// Load separates a file without a readable status, which counts as an empty model, from one that
// exists but can't be opened, parsed or reprojected, which fails with a message.
TEST(ZgfFile, LoadReportsErrorsAndToleratesMissingFiles)
{
    std::ostringstream errors;
    CZgfFile file;
    file.SetErrorStream(errors);

    EXPECT_TRUE(file.Load(temp_path("does-not-exist.zgf")));
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_TRUE(file.Root().children.empty());  // the survey-lines layer went with the load
    EXPECT_EQ(file.GetFileType(), "Lineplanning");
    EXPECT_TRUE(errors.str().empty());

    const std::string junk = temp_path("junk.zgf");
    std::ofstream(junk) << "not a zgf file at all";
    EXPECT_FALSE(file.Load(junk));
    // The failed load also resets the loaded flag that the previous, successful load had set.
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(errors.str(), "There's something fishy with your ZGF: file stream does not start with a zgf header\n");

    // The stream collects text across loads, so it is emptied before each new message is compared.
    errors.str("");
    // A socket has a status but cannot be opened as a file.
    const std::string socket_path = temp_path("a \"quoted\" & socket.zgf");
    // bind fails when the path already exists, so a socket left by an aborted run has to go first.
    fs::remove(socket_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array. Strictly less leaves room for the terminating zero, which
    // the value-initialised address already holds.
    ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_FALSE(file.Load(socket_path));
    ::close(fd);
    fs::remove(socket_path);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message holds the temporary directory, which varies.
    EXPECT_EQ(errors.str().rfind("Cannot open \"", 0), 0u) << errors.str();
    // The path is printed in quotes, with & as the escape character: each inner quote becomes &"
    // and the & itself becomes &&.
    EXPECT_NE(errors.str().find("a &\"quoted&\" && socket.zgf\"\n"), std::string::npos) << errors.str();

    errors.str("");
    const std::string model = write_model("reprojected.zgf");
    // An exception from the reprojection callback doesn't leave Load; it is reported and turned
    // into false.
    EXPECT_FALSE(file.Load(model, [](group&) { throw std::runtime_error("no datum"); }));
    EXPECT_EQ(errors.str(), "Something went wrong: no datum\n");
    int calls = 0;
    // Adds up the root's children over all calls: one call with two layers gives 2, while a second
    // call would give 4.
    EXPECT_TRUE(file.Load(model, [&calls](group& g) { calls += static_cast<int>(g.children.size()); }));
    EXPECT_EQ(calls, 2);
}

// The kind follows from the content and not just from the type: the same line class gives no
// summary for one vertex, a line for two, and a polyline for three or for a line with an arc
// piece.
TEST(ZgfFile, SummariesAndCollections)
{
    CZgfFile file;
    ASSERT_TRUE(file.Load(write_model("summaries.zgf")));
    EXPECT_EQ(file.CountLayers(), 2);
    std::vector<group*> layers;
    file.GetLayers(layers);
    ASSERT_EQ(layers.size(), 2u);
    const auto design = static_cast<std::int32_t>(layers[0]->id);

    ZgfPrimitiveInfo info;
    ASSERT_TRUE(file.GetPrimitiveInfo(design, info));
    EXPECT_EQ(info.kind, CZgfFile::kLayer);
    // Counts direct children of every type, including the one-vertex line that has no summary
    // itself: 4 lines, mesh, cloud, point and area.
    EXPECT_EQ(info.count, 8);
    EXPECT_EQ(info.layer, design);
    EXPECT_TRUE(info.has_mesh);

    std::vector<ZgfPrimitiveInfo> infos;
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kLine, infos), 1);
    EXPECT_EQ(infos[0].name, "two");
    EXPECT_EQ(infos[0].count, 2);
    EXPECT_EQ(infos[0].layer, design);
    // The vector is reused without clearing, as each collection replaces its content; an unknown
    // kind further down leaves it empty.
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kPolyline, infos), 2);
    EXPECT_EQ(infos[0].name, "three");
    EXPECT_EQ(infos[1].name, "arc");
    EXPECT_EQ(infos[1].count, 3);  // two vertices and one for the arc piece
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kMesh, infos), 1);
    EXPECT_EQ(infos[0].name, "triangle mesh");
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kPointCloud, infos), 1);
    EXPECT_EQ(infos[0].name, "point cloud");
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kPoint, infos), 1);
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kArea, infos), 1);
    EXPECT_EQ(infos[0].count, 1);
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kLayer, infos), 2);  // the root has no name
    // Naming the root makes it count as a layer, so both the collection and CountLayers rise from
    // 2 to 3.
    file.Root().strings.get_or_insert(kName) = "root";
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kLayer, infos), 3);
    EXPECT_EQ(file.CountLayers(), 3);
    EXPECT_EQ(file.CollectPrimitives(7, infos), 0);
    EXPECT_TRUE(infos.empty());

    // A line of one vertex has no summary.
    const auto one = static_cast<std::int32_t>(layers[0]->children[0]->id);
    ZgfPrimitiveInfo none;
    // The preset 99 shows that a primitive without a summary still has its general fields written:
    // the name is filled in and the layer is reset to 0, with kind -1 marking the failure. An
    // unknown id, in contrast, leaves the info as it was.
    none.layer = 99;
    EXPECT_FALSE(file.GetPrimitiveInfo(one, none));
    EXPECT_EQ(none.kind, -1);
    EXPECT_EQ(none.layer, 0);
    EXPECT_EQ(none.name, "one");
    ZgfPrimitiveInfo untouched;
    untouched.name = "keep";
    EXPECT_FALSE(file.GetPrimitiveInfo(123456, untouched));
    EXPECT_EQ(untouched.name, "keep");

    // The stale 42 must vanish: GetMeshIds replaces the list, even with an empty one.
    // GetPointCloudId behaves differently and keeps the caller's value when the layer has no
    // cloud.
    std::vector<std::int32_t> ids{42};
    file.GetMeshIds(design, ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], static_cast<std::int32_t>(layers[0]->children[4]->id));
    std::int32_t cloud = -5;
    file.GetPointCloudId(static_cast<std::int32_t>(layers[1]->id), cloud);
    EXPECT_EQ(cloud, -5);
    file.GetPointCloudId(design, cloud);
    EXPECT_EQ(cloud, static_cast<std::int32_t>(layers[0]->children[5]->id));
    file.GetMeshIds(static_cast<std::int32_t>(layers[1]->id), ids);
    EXPECT_TRUE(ids.empty());
}

TEST(ZgfFile, LayersAreFoundCreatedClearedAndRemoved)
{
    CZgfFile file;
    const auto roads = file.GetLayer("Roads", {0, 1, 0, 1});
    // The colour applies only on creation. The second call asks for red, but the layer stays
    // green.
    EXPECT_EQ(file.GetLayer("Roads", {1, 0, 0, 1}), roads);
    EXPECT_EQ(file.FindLayer("Roads", true)->get_colour_property(four_cc("lcol"), {}), (color{0, 1, 0, 1}));
    EXPECT_EQ(file.FindLayer("ROADS", false), file.FindLayer("Roads", true));
    // An inexact search ignores case but still compares the whole name, so a prefix finds nothing.
    EXPECT_EQ(file.FindLayer("ROAD", false), nullptr);

    file.Root().children.push_back(make_line({{0, 0}, {1, 1}}, "NotALayer"));
    // The inner try checks the message and rethrows, so that the outer macro can check the type.
    EXPECT_THROW(
        {
            try {
                file.GetLayer("NotALayer", {});
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "found cad primitive is not of the expected type");
                throw;
            }
        },
        std::runtime_error);
    // FindLayer treats a name held by a non-group as not found, where GetLayer throws.
    EXPECT_EQ(file.FindLayer("NotALayer", true), nullptr);

    const double x[] = {0, 10, 20}, y[] = {0, 0, 5}, z[] = {0, 0, 0};
    file.AddSurveyLine(roads, "centre", {1, 0, 0, 1}, x, y, z, 3);
    EXPECT_EQ(file.FindLayer("Roads", true)->children.size(), 1u);
    EXPECT_TRUE(file.ClearLayer("roads", false));
    EXPECT_TRUE(file.FindLayer("Roads", true)->children.empty());
    // Clearing an already empty layer succeeds; false means that there is no such layer.
    EXPECT_TRUE(file.ClearLayer(roads));
    EXPECT_FALSE(file.ClearLayer(987654));
    EXPECT_FALSE(file.ClearLayer("nothing", true));

    EXPECT_FALSE(file.RemoveLayer(987654));
    EXPECT_TRUE(file.RemoveLayer(roads));
    EXPECT_EQ(file.FindLayer("Roads", true), nullptr);
}

// Once the root's FileType is Annotation, a point's description is read as JSON: several records
// become "Name: Description" joined by " | ", a single one gives its description alone, and text
// that isn't JSON gives an empty string.
TEST(ZgfFile, AnnotationFilesDescribeByTheirRecords)
{
    CZgfFile file;
    const auto layer = file.GetLayer("Notes", {});
    const std::string two = R"({"Annotations": [{"ID": 1, "Name": "Wreck", "Description": "old"},)"
                            R"( {"ID": 2, "Name": "Buoy", "Description": "red"}]})";
    file.AddPoint("A", layer, 0, 0, 0, {}, 0, 0, 0, 0, two, "", "");
    file.AddPoint("B", layer, 1, 0, 0, {}, 0, 0, 0, 0,
                  R"({"Annotations": [{"ID": 1, "Name": "W", "Description": "only"}]})", "", "");
    ZgfPointInfo a, b;
    ASSERT_TRUE(file.GetPointByName(layer, "A", true, a));
    ASSERT_TRUE(file.GetPointByName(layer, "B", true, b));

    ZgfPrimitiveInfo info;
    ASSERT_TRUE(file.GetPrimitiveInfo(a.id, info));
    EXPECT_EQ(info.description, two);  // not an annotation file
    file.Root().customs.get_or_insert("FileType") = "Annotation";
    EXPECT_EQ(file.GetFileType(), "Annotation");
    ASSERT_TRUE(file.GetPrimitiveInfo(a.id, info));
    EXPECT_EQ(info.description, "Wreck: old | Buoy: red");
    ASSERT_TRUE(file.GetPrimitiveInfo(b.id, info));
    EXPECT_EQ(info.description, "only");
    // The lambda runs at once and edits a copy, so b keeps its id and its original description.
    file.SetPoint([&] {
        auto p = b;
        p.description = "no json";
        return p;
    }());
    ASSERT_TRUE(file.GetPrimitiveInfo(b.id, info));
    EXPECT_EQ(info.description, "");
}

// All vertices lie on one plane, so interpolation in whichever triangle holds the point must give
// the plane's value, for example 0.5 * 15 - 0.25 * 2 + 3 = 10 at (15, 2).
TEST(ZgfFile, HeightsOnTheMergedMeshesOfALayer)
{
    CZgfFile file;
    const auto layer = file.GetLayer("Bottom", {});
    // z = 0.5 x - 0.25 y + 3 on two meshes of 3 and 4 vertices.
    const auto z = [](double x, double y) { return 0.5 * x - 0.25 * y + 3; };
    group* g = file.FindLayer("Bottom", true);
    g->children.push_back(make_mesh({{0, 0, z(0, 0)}, {10, 0, z(10, 0)}, {0, 10, z(0, 10)}}, {{0, 1, 2}}));
    // The meshes meet along the edge from (10, 0) to (0, 10). Its end points appear in both and
    // aren't merged, hence 3 + 4 = 7 vertices.
    g->children.push_back(make_mesh({{10, 0, z(10, 0)}, {20, 0, z(20, 0)}, {20, 10, z(20, 10)}, {0, 10, z(0, 10)}},
                                    {{0, 1, 2}, {0, 2, 3}}));
    file.GetLayer("Bottom", {});  // numbers the meshes

    triangle_mesh merged;
    ASSERT_TRUE(file.BuildMesh(layer, merged, false));
    EXPECT_EQ(merged.vertices.size(), 7u);
    ASSERT_EQ(merged.triangles.size(), 3u);
    // The second mesh's indices are shifted by the 3 vertices before it: {0, 1, 2} becomes {3, 4,
    // 5} and {0, 2, 3} becomes {3, 5, 6}.
    EXPECT_EQ(merged.triangles[1], (std::array<std::uint32_t, 3>{3, 4, 5}));
    EXPECT_EQ(merged.triangles[2], (std::array<std::uint32_t, 3>{3, 5, 6}));
    triangle_mesh first;
    ASSERT_TRUE(file.BuildMesh(layer, first, true));
    EXPECT_EQ(first.vertices.size(), 3u);

    double h = -1;
    // One point in each of the three triangles, plus (5, 5), which lies exactly on the shared
    // edge.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{1, 1}, {15, 2}, {5, 5}, {12, 7}}) {
        ASSERT_TRUE(file.GetHeight(layer, x, y, h)) << x << " " << y;
        EXPECT_NEAR(h, z(x, y), 1e-9);
    }
    h = -1;
    EXPECT_FALSE(file.GetHeight(layer, -1, 5, h));    // on the widened border, in no triangle
    EXPECT_FALSE(file.GetHeight(layer, 25, 5, h));    // outside the box
    EXPECT_FALSE(file.GetHeight(layer, 1, 10.5, h));  // inside the box, beyond the triangles
    EXPECT_EQ(h, -1);

    const auto empty = file.GetLayer("Empty", {});
    EXPECT_FALSE(file.BuildMesh(empty, merged, false));
    EXPECT_FALSE(file.GetHeight(empty, 1, 1, h));

    // Vertices so far out that the margin cannot widen the box: no height, no grid.
    const auto far = file.GetLayer("Far", {});
    // Near 1e16 neighbouring doubles are 2 apart, so adding or subtracting 1 changes nothing. As
    // the three vertices share one x, the box keeps a width of zero.
    file.FindLayer("Far", true)
        ->children.push_back(make_mesh({{1e16, 0, 1}, {1e16, 10, 2}, {1e16, 5, 3}}, {{0, 1, 2}}));
    file.GetLayer("Far", {});
    EXPECT_FALSE(file.GetHeight(far, 1e16, 5, h));
}

TEST(ZgfFile, SurveyLinesInAndOut)
{
    CZgfFile file;
    const auto layer = file.GetLayer("Lines", {});
    const double x[] = {0, 10, 20}, y[] = {0, 0, 5}, z[] = {1, 2, 3};
    // A line needs two points; with one, nothing is added and no error is raised.
    file.AddSurveyLine(layer, "one point", {1, 0, 0, 1}, x, y, z, 1);
    EXPECT_TRUE(file.FindLayer("Lines", true)->children.empty());
    file.AddSurveyLine(layer, "centre", {1, 0.3f, 0.35f, 1}, x, y, z, 3);
    std::vector<ZgfPrimitiveInfo> lines;
    ASSERT_EQ(file.CollectPrimitives(CZgfFile::kPolyline, lines), 1);
    EXPECT_EQ(lines[0].name, "centre");
    EXPECT_EQ(lines[0].colour, ega_color(12));  // the nearest of the 16 colours, light red
    EXPECT_EQ(lines[0].layer, layer);

    CSurveyLine out;
    ZgfPrimitiveInfo info;
    ASSERT_TRUE(file.GetSurveyLine(lines[0].id, out, &info));
    EXPECT_EQ(out.Name(), "centre");
    EXPECT_EQ(out.FirstCode(), lines[0].id);
    EXPECT_EQ(out.SecondCode(), 12);
    // Three vertices give two sections, each running from one vertex to the next, so the second
    // ends at the last vertex.
    ASSERT_EQ(out.Sections().size(), 2u);
    EXPECT_EQ(out.Sections()[1].GetRecord().x2, 20);
    EXPECT_EQ(out.Sections()[1].GetRecord().z2, 3);
    EXPECT_EQ(info.count, 3);
    EXPECT_FALSE(file.GetSurveyLine(layer, out));

    // Colour values of lines from zgf files are packed colours; others palette indices.
    CSurveyLine from_zgf = out;
    // The packed value holds alpha in the top byte, then blue, green and red: 0x80FF0000 is blue
    // with alpha 128/255. The cast is needed because the constant exceeds the range of a signed
    // 32-bit integer.
    from_zgf.SetAttributes("model.zgfdes", "packed", 0, static_cast<std::int32_t>(0x80FF0000u));
    CSurveyLine black = out;
    // A packed 0 would have alpha 0, yet it comes out as opaque black.
    black.SetAttributes("model.zgf", "black", 0, 0);
    CSurveyLine indexed = out;
    indexed.SetAttributes("lines.svl", "indexed", 0, 2);
    CSurveyLine beyond = out;
    // The palette has indices 0 to 15; 16 gives the default colour.
    beyond.SetAttributes("lines.svl", "beyond", 0, 16);
    for (const auto* l : {&from_zgf, &black, &indexed, &beyond})
        file.AddSurveyLine(layer, *l);
    ASSERT_EQ(file.CollectPrimitives(CZgfFile::kPolyline, lines), 5);
    EXPECT_EQ(lines[1].colour, (color{0, 0, 1, 128.0f / 255}));
    EXPECT_EQ(lines[2].colour, (color{0, 0, 0, 1}));
    EXPECT_EQ(lines[3].colour, (color{0, 170.0f / 255, 0, 1}));
    EXPECT_EQ(lines[4].colour, (color{}));

    // An unknown layer and a line without sections are both ignored silently, so the count stays
    // at 5.
    file.AddSurveyLine(987654, out);
    file.AddSurveyLine(layer, CSurveyLine());
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kPolyline, lines), 5);
}

TEST(ZgfFile, PointsAndAreas)
{
    CZgfFile file;
    const auto layer = file.GetLayer("Marks", {});
    file.AddPoint("Mark 1", layer, 1, 2, 3, {0, 0, 1, 1}, 4, 5, 6, 7, "info", "http://x", "flag");
    file.AddPoint("Mark 1", 987654, 0, 0, 0, {}, 0, 0, 0, 0, "", "", "");  // no such layer
    ZgfPointInfo p;
    ASSERT_TRUE(file.GetPointByName(layer, "mark 1", false, p));
    // The failed lookup leaves p untouched; the checks below rely on the values from the
    // successful one before it.
    EXPECT_FALSE(file.GetPointByName(layer, "mark 1", true, p));
    EXPECT_EQ(p.kind, CZgfFile::kPoint);
    EXPECT_EQ(p.layer, layer);
    EXPECT_EQ((std::array{p.x, p.y, p.z, p.radius1, p.radius2, p.attribute1, p.attribute2}),
              (std::array<double, 7>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(p.description, "info");
    EXPECT_EQ(p.hyperlink, "http://x");
    EXPECT_EQ(p.icon_name, "flag");
    const primitive* stored = file.FindById(p.id);
    EXPECT_EQ(stored->ints.get(four_cc("icid"), 0), 5);
    EXPECT_EQ(stored->get_string_property(four_cc("text"), ""), "Mark 1");

    CSurveyLine as_line;
    ZgfPointInfo again;
    ASSERT_TRUE(file.GetPointAsSurveyLine(p.id, as_line, &again));
    EXPECT_EQ(as_line.Name(), "Mark 1");
    EXPECT_EQ(as_line.SecondCode(), 1);  // blue
    ASSERT_EQ(as_line.Sections().size(), 1u);
    EXPECT_EQ(as_line.Sections()[0].GetRecord().x1, 1);
    EXPECT_EQ(again.id, p.id);
    EXPECT_FALSE(file.GetPointAsSurveyLine(layer, as_line));

    // Placements of -1 leave the icon and label settings alone.
    ZgfPrimitiveInfo edit = p;
    edit.name = "Renamed";
    edit.visible = false;
    file.SetPrimitiveInfo(edit);
    EXPECT_FALSE(file.FindById(p.id)->has_int(four_cc("icpl")));
    EXPECT_EQ(file.FindById(p.id)->ints.get(four_cc("icid"), 0), 5);
    // Visibility is stored inverted, as a hide flag.
    EXPECT_EQ(file.FindById(p.id)->ints.get(four_cc("hide"), 0), 1);
    edit.icon_placement = 3;
    edit.label_placement = 2;
    file.SetPrimitiveInfo(edit);
    EXPECT_EQ(file.FindById(p.id)->ints.get(four_cc("icid"), 0), 7);
    EXPECT_EQ(file.FindById(p.id)->ints.get(four_cc("icpl"), 0), 3);
    EXPECT_EQ(file.FindById(p.id)->ints.get(four_cc("lbpl"), 0), 2);

    // The copy still carries the old name, so SetPoint also undoes the renaming above: it writes
    // the general properties as well as the position.
    ZgfPointInfo moved = p;
    moved.x = 100;
    moved.radius2 = 9;
    file.SetPoint(moved);
    ASSERT_TRUE(file.GetPoint(p.id, p));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.radius2, 9);
    EXPECT_EQ(p.name, "Mark 1");

    // Both entries carry the id of the existing point. AddPoints doesn't reuse it but gives each
    // new point an id of its own.
    std::vector<ZgfPointInfo> batch(2, p);
    batch[1].name = "Mark 2";
    EXPECT_TRUE(file.AddPoints(layer, batch));
    EXPECT_FALSE(file.AddPoints(987654, batch));
    std::vector<ZgfPrimitiveInfo> points;
    EXPECT_EQ(file.CollectPrimitives(CZgfFile::kPoint, points), 3);
    EXPECT_NE(points[1].id, points[2].id);

    area& a = file.FindLayer("Marks", true)->add_area();
    a.edges.emplace_back(geom::line{}, false);
    // Numbers the new area; its id is used from here on.
    file.GetLayer("Marks", {});
    std::vector<CSurveyLine> rings;
    EXPECT_TRUE(file.GetAreaAsSurveyLines(static_cast<std::int32_t>(a.id), rings));
    EXPECT_EQ(rings.size(), 1u);
    EXPECT_FALSE(file.GetAreaAsSurveyLines(p.id, rings));

    EXPECT_FALSE(file.RemovePoint(layer, 987654));
    // The id exists but belongs to a point: removal also checks the type.
    EXPECT_FALSE(file.RemoveArea(layer, p.id));
    EXPECT_TRUE(file.RemovePoint(layer, "MARK 2", false));
    EXPECT_TRUE(file.RemovePoint(layer, p.id));
    EXPECT_TRUE(file.RemoveArea(layer, static_cast<std::int32_t>(a.id)));
    // Of the original point, its two batch copies and the area, only the batch copy named "Mark 1"
    // is left.
    EXPECT_EQ(file.FindLayer("Marks", true)->children.size(), 1u);
}

TEST(ZgfFile, SaveLoadAndChangesOnDisk)
{
    const std::string path = temp_path("saved.zgfdes");
    fs::remove(path);
    CZgfFile file;
    const auto layer = file.GetLayer("Marks", {});
    file.AddPoint("M", layer, 1, 2, 3, {1, 1, 1, 1}, 0, 0, 0, 0, "", "", "");
    file.SaveAs(path);
    EXPECT_EQ(file.Path(), path);
    // Saving records the file's status, so the object's own write doesn't count as a change.
    EXPECT_FALSE(file.HasChangedOnDisk());
    EXPECT_EQ(file.GetFileType(), "Lineplanning");  // repaired: the content is lines and points

    CZgfFile other;
    ASSERT_TRUE(other.Load(path));
    ZgfPointInfo p;
    ASSERT_TRUE(other.GetPointByName(static_cast<std::int32_t>(other.FindLayer("Marks", true)->id), "M", true, p));
    EXPECT_EQ(p.z, 3);
    // The layer every new model starts with is saved along with "Marks".
    EXPECT_EQ(other.CountLayers(), 2);

    // Moves the time by whole seconds, so that a coarse file system clock can't hide the
    // difference. The size stays the same, so the time alone must be enough.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_TRUE(file.HasChangedOnDisk());
    fs::remove(path);
    // A file that has disappeared counts as unchanged.
    EXPECT_FALSE(file.HasChangedOnDisk());
}

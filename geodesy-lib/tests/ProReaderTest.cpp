#include "geodesy-lib/operations/pro/ProReader.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"

#include "cad/geometry/FourCC.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "terrain/TMProjectFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Zel;

namespace {

class ProReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(TAMSORA_TEST_HOME) / "pro-reader" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        terrain::SetTerrainProgramFolder(std::string(TAMSORA_SOURCE_DIR) + "/terrain/data");
        previous = SetPrompt(prompt);
    }
    void TearDown() override
    {
        SetPrompt(previous);
        terrain::SetTerrainProgramFolder({});
    }
    std::string File(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    std::shared_ptr<ScriptedPrompt> prompt = std::make_shared<ScriptedPrompt>();
    std::shared_ptr<IPrompt> previous;
};

int AddPoint(terrain::CTMProjectFile& p, int layer, double x, double y, double z, const std::string& name,
             int colour = 7)
{
    terrain::TMRecordInfo info;
    info.layer = layer;
    info.name = name;
    info.colour = colour;
    terrain::TMSetPoint sp;
    sp.x = x;
    sp.y = y;
    sp.z = z;
    sp.attributes.radius1 = 2.5;
    sp.attributes.attr1 = 4;
    return p.NewPoint(info, sp);
}

std::vector<const cad::primitive*> Members(const cad::group& g, int kind)
{
    std::vector<const cad::primitive*> out;
    for (const auto& c : g.children)
        if (c->kind() == kind)
            out.push_back(c.get());
    return out;
}

const cad::group& Layer(const cad::group& root, std::size_t i)
{
    return dynamic_cast<const cad::group&>(*root.children.at(i));
}

}  // namespace

TEST_F(ProReader, LinkedLayersGiveTrianglesAndNamedPointsGivePoints)
{
    {
        terrain::CTMProjectFile p(File("tri.pro").c_str(), true, false, true);
        const int layer = p.FindOrCreateLayer("GEOIDPOINTS");
        AddPoint(p, layer, 0, 0, 1, "A");
        AddPoint(p, layer, 10, 0, 2, "");
        AddPoint(p, layer, 0, 10, 3, "C", 20);
        std::int32_t slot = 0;
        ASSERT_TRUE(p.LinkDtm(layer, slot));
        AddPoint(p, 0, 5, 5, 0, "free", 3);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    cad::pro::reader r;
    cad::group root;
    r.read(File("tri.pro"), root, geo2::identity());
    ASSERT_EQ(root.children.size(), 3u);  // layers 0, SURVEYLINES, GEOIDPOINTS
    const cad::group& geoid = Layer(root, 2);
    EXPECT_EQ(geoid.get_string_property(four_cc("name"), ""), "GEOIDPOINTS");
    EXPECT_EQ(geoid.ints.get(four_cc("idnr"), -1), 2);
    const auto meshes = Members(geoid, cad::kind_triangle_mesh);
    ASSERT_EQ(meshes.size(), 1u);
    const auto& mesh = dynamic_cast<const cad::triangle_mesh&>(*meshes[0]);
    EXPECT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.triangles.size(), 6u);  // each corner gives both orders of the other two
    // The unnamed vertex is not a point again; the named ones are.
    const auto points = Members(geoid, cad::kind_point_3d);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->get_string_property(four_cc("name"), ""), "A");
    EXPECT_EQ(points[0]->doubles.get(four_cc("rad1"), 0), 2.5);
    EXPECT_EQ(points[0]->doubles.get(four_cc("zga1"), 0), 4);
    EXPECT_EQ(points[0]->doubles.get(four_cc("lpox"), 0), 0.0015);
    EXPECT_TRUE(points[0]->has_colour(four_cc("fncl")));
    EXPECT_FALSE(points[1]->has_colour(four_cc("lcol")));  // colour 20
    EXPECT_EQ(Members(Layer(root, 0), cad::kind_point_3d).size(), 1u);
    EXPECT_NE(r.log_text.find(" name: 'GEOIDPOINTS', color: 14 [linked]\n"), std::string::npos);
    EXPECT_NE(r.log_text.find("Reading layer (3/3)\n"), std::string::npos);
    EXPECT_NE(r.log_text.find("Read trianglemesh. Triangles: 6\n"), std::string::npos);
    EXPECT_EQ(r.log_text.find("Linking layer"), std::string::npos);
    EXPECT_EQ(r.log_text.substr(r.log_text.size() - 20), "Conversion finished\n");
}

TEST_F(ProReader, UnlinkedLayersAreLinkedOnlyWithALinkDistance)
{
    {
        terrain::CTMProjectFile p(File("plain.pro").c_str(), true, false, true);
        const int layer = p.FindOrCreateLayer("DEPTHS");
        AddPoint(p, layer, 0, 0, 1, "");
        AddPoint(p, layer, 10, 0, 2, "");
        AddPoint(p, layer, 0, 10, 3, "");
        AddPoint(p, layer, 10, 10, 3, "");
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    {
        cad::pro::reader r;
        cad::group root;
        r.read(File("plain.pro"), root, geo2::identity());
        EXPECT_TRUE(Members(Layer(root, 2), cad::kind_triangle_mesh).empty());
        EXPECT_NE(r.log_text.find("color: 14 [not linked]\n"), std::string::npos);
    }
    cad::pro::reader r;
    r.link_distance = 1010;
    r.link_angle = 160;
    cad::group root;
    r.read(File("plain.pro"), root, geo2::identity());
    EXPECT_NE(r.log_text.find("Linking layer using distance 1010.000000 angle 160.000000\n"), std::string::npos);
    const auto meshes = Members(Layer(root, 2), cad::kind_triangle_mesh);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(dynamic_cast<const cad::triangle_mesh&>(*meshes[0]).vertices.size(), 4u);
}

TEST_F(ProReader, LinesKeepTheirPathAcrossArcs)
{
    {
        terrain::CTMProjectFile p(File("lines.pro").c_str(), true, false, true);
        const double x[4] = {0, 10, 20, 30}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0};
        const int line = p.NewSetFromArrays(x, y, z, 4, "PQRT", 1, 5);
        terrain::TMSetPoint q;
        ASSERT_TRUE(p.GetSetPointData(line, q, 2));
        q.attributes.radius1 = -8;
        ASSERT_TRUE(p.SetSetPointData(line, q, 2));
        ASSERT_TRUE(p.RegenerateRadiusPoints(line));  // projects keep arcs as radius points
        const double x2[3] = {0, 10, 20}, y2[3] = {5, 5, 5};
        p.NewSetFromArrays(x2, y2, z, 3, "straight", 1, 5);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    cad::pro::reader r;
    cad::group root;
    r.read(File("lines.pro"), root, geo2::identity());
    const auto lines = Members(Layer(root, 1), cad::kind_line);
    ASSERT_EQ(lines.size(), 2u);
    const auto& pqrt = dynamic_cast<const cad::line&>(*lines[0]);
    ASSERT_EQ(pqrt.geometry.size(), 3u);
    const auto* p1 = dynamic_cast<const cad::geom::line_3d*>(pqrt.geometry[0].get());
    const auto* arc = dynamic_cast<const cad::geom::arc_3d*>(pqrt.geometry[1].get());
    const auto* p2 = dynamic_cast<const cad::geom::line_3d*>(pqrt.geometry[2].get());
    ASSERT_TRUE(p1 && arc && p2);
    ASSERT_EQ(p1->vertices.size(), 1u);
    EXPECT_EQ(p1->vertices[0].x, 0);
    ASSERT_EQ(p2->vertices.size(), 1u);
    EXPECT_EQ(p2->vertices[0].x, 30);
    EXPECT_EQ(arc->radius, 8);
    EXPECT_EQ(arc->reversed, 1);
    EXPECT_NEAR(arc->centre.x, 15, 1e-9);  // chord 10 < 16: centre left of the chord
    EXPECT_GT(arc->centre.y, 0);
    EXPECT_EQ(pqrt.strings.get(four_cc("name"), ""), "PQRT");
    const auto& straight = dynamic_cast<const cad::line&>(*lines[1]);
    ASSERT_EQ(straight.geometry.size(), 1u);
    EXPECT_EQ(dynamic_cast<const cad::geom::line_3d&>(*straight.geometry[0]).vertices.size(), 3u);
}

TEST_F(ProReader, ArcsAndUnreadableProjects)
{
    // A chord longer than the diameter puts the centre on the chord's bearing.
    const auto arc = cad::geom::make_arc_3d({0, 0, 0}, {10, 0, 2}, 2);
    EXPECT_NEAR(arc.centre.x, 2, 1e-12);
    EXPECT_NEAR(arc.centre.y, 0, 1e-12);
    EXPECT_EQ(arc.centre.z, 1);
    EXPECT_EQ(arc.reversed, 0);

    {
        std::ofstream(File("junk.pro")) << "junk";
    }
    cad::pro::reader r;
    cad::group root;
    r.read(File("junk.pro"), root, geo2::identity());
    EXPECT_TRUE(root.children.empty());
    EXPECT_NE(r.log_text.find("CTMProjectFile " + File("junk.pro") + " cannot be read\n"), std::string::npos);
    EXPECT_NE(r.log_text.find("Error reading file " + File("junk.pro") + " error " + File("junk.pro") +
                              " cannot be read: \"" + File("junk.pro") +
                              "\": not a terrain project (file is not a database)\n"),
              std::string::npos)
        << r.log_text;
}

TEST_F(ProReader, ANegativeLayerColourEndsTheConversion)
{
    {
        terrain::CTMProjectFile p(File("neg.pro").c_str(), true, false, true);
        p.SetLayerColours(1, -3, -3);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    cad::pro::reader r;
    cad::group root;
    r.read(File("neg.pro"), root, geo2::identity());
    EXPECT_EQ(root.children.size(), 2u);  // layer 0, and the group of the refused layer
    EXPECT_NE(r.log_text.find("ega_color: palette index must be 0..15"), std::string::npos);
}

TEST_F(ProReader, TinLoaderTakesTheMeshOfTheGeoidLayerAndLinksUnlinkedLayers)
{
    {
        terrain::CTMProjectFile p(File("model.pro").c_str(), true, false, true);
        const int layer = p.FindOrCreateLayer("GEOIDPOINTS");
        AddPoint(p, layer, 0, 0, 1, "");
        AddPoint(p, layer, 10, 0, 2, "");
        AddPoint(p, layer, 0, 10, 3, "");
        AddPoint(p, layer, 10, 10, 4, "");
        AddPoint(p, p.FindOrCreateLayer("DEPTHS"), 5, 5, -20, "");
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    geo2::pro::pro_loader().register_prototype();
    const geo2::loader* prototype = geo2::find_tin_loader("pro");
    ASSERT_NE(prototype, nullptr);

    struct Case {
        std::string file;
        std::size_t vertices;
        const char* error;  // what error_text holds when the project cannot be read
    };
    {
        std::ofstream(File("junk.pro")) << "junk";
    }
    // The geoid layer is triangulated with the link settings and never adds areas; a project
    // that is missing or cannot be read is an error with its cause, not an empty mesh.
    for (const Case& c : {Case{File("model.pro"), 4, nullptr}, Case{File("missing.pro"), 0, "not found"},
                          Case{File("junk.pro"), 0, "cannot be read"}}) {
        SCOPED_TRACE(c.file);
        auto l = prototype->clone_loader();
        auto& tin = dynamic_cast<geo2::tin_loader&>(*l);
        tin.set_file(c.file);
        cg::mesh3d mesh;
        if (c.error) {
            geo2::tin_areas areas(1);
            EXPECT_FALSE(tin.read(mesh, areas));
            EXPECT_FALSE(tin.loaded);
            EXPECT_NE(tin.error_text().find(c.file), std::string::npos) << tin.error_text();
            EXPECT_NE(tin.error_text().find(c.error), std::string::npos) << tin.error_text();
            continue;
        }
        mesh.vertices.push_back({99, 99, 99});
        geo2::tin_areas areas(1);
        EXPECT_TRUE(tin.read(mesh, areas));
        EXPECT_TRUE(tin.loaded);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_FALSE(mesh.triangles.empty());
        for (const auto& v : mesh.vertices)
            EXPECT_GT(v.z, 0.0);  // none of the DEPTHS layer
        EXPECT_EQ(areas.size(), 1u);
    }
}

#include "cad/geometry/zgf/ZgfWriter.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"
#include "geodesy-lib/operations/grids/ShiftModels.h"
#include "geodesy-lib/operations/grids/TinShift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include <unistd.h>

using namespace Zel::geo2;
namespace cg = Zel::cg;
using Zel::spatial_grid;

namespace {

cg::mesh3d one_triangle(double offset)
{
    cg::mesh3d m;
    m.vertices = {{0, 0, offset}, {10, 0, offset}, {0, 10, offset}};
    m.triangles = {{0, 1, 2}};
    return m;
}

// A regular lattice of points (no triangles), offsets growing with x.
cg::mesh3d lattice(int n, double spacing)
{
    cg::mesh3d m;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m.vertices.push_back({c * spacing, r * spacing, 0.01 * c});
    return m;
}

// A TIN "file" format whose loader hands out a fixed lattice.
class lattice_loader : public tin_loader {
public:
    void register_prototype() const override { register_tin_format("test-lattice", lattice_loader()); }
    std::unique_ptr<loader> clone_loader() const override { return std::make_unique<lattice_loader>(*this); }
    bool read(cg::mesh3d& mesh, tin_areas& areas) override
    {
        mesh = lattice(11, 100.0);
        areas.clear();
        areas.emplace_back();  // an empty area is dropped
        return loaded = true;
    }
};

}  // namespace

TEST(TinShift, PlaneOffsetForwardAndReverse)
{
    tin_shift s;
    s.set_mesh(one_triangle(1.0), {});
    point3d p{2, 2, 5};
    ASSERT_TRUE(s.prepare_point(p, kind_projected));
    EXPECT_DOUBLE_EQ(s.forward(p).z, 4.0);
    const auto reverse = s.inverse();
    auto* r = dynamic_cast<reverse_tin_shift*>(reverse.get());
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->prepare_point(p, kind_projected));
    EXPECT_DOUBLE_EQ(r->forward(p).z, 6.0);
    const auto again = r->inverse();
    EXPECT_EQ(again->type_code(), four_cc("ftin"));
    auto* plain = dynamic_cast<tin_shift*>(again.get());
    ASSERT_TRUE(plain->prepare_point(p, kind_projected));
    EXPECT_DOUBLE_EQ(plain->forward(p).z, 4.0);
    // Outside the triangle (inside the extent) no triangle holds the point.
    point3d outside{9, 9, 0};
    EXPECT_FALSE(s.prepare_point(outside, kind_projected));
    point3d on_edge{5, 0, 0};
    EXPECT_TRUE(s.prepare_point(on_edge, kind_projected));
}

TEST(TinShift, LinkFiltersAndTheTriangleIndex)
{
    // Links of 1010 m stay, of 1010.5 m go (default settings).
    tin_shift kept;
    cg::mesh3d m;
    m.vertices = {{0, 0, 0}, {1010, 0, 0}, {0, 1010, 0}, {1010, 1010, 0}};
    kept.set_mesh(m, {});
    kept.filter_links(true);
    EXPECT_EQ(kept.mesh().triangles.size(), 2u);
    cg::mesh3d wide;
    wide.vertices = {{0, 0, 0}, {1010.5, 0, 0}, {0, 1010.5, 0}, {1010.5, 1010.5, 0}};
    tin_shift undone;
    undone.set_mesh(wide, {});
    undone.filter_links(true);
    // Every triangle too long: the unfiltered triangulation stays.
    EXPECT_EQ(undone.mesh().triangles.size(), 2u);

    // A 20 x 20 lattice holds 722 triangles; 1000 triangles give a 12 x 12 index (+1 each way).
    tin_shift big;
    big.set_mesh(lattice(20, 10.0), {});
    big.filter_links(true);
    ASSERT_EQ(big.mesh().triangles.size(), 722u);
    const int k = static_cast<int>(std::sqrt(722.0 / 7.5)) + 1;
    ASSERT_NE(big.triangle_index(), nullptr);
    EXPECT_EQ(big.triangle_index()->stride(), k + 1);
    cg::mesh3d thousand = lattice(20, 10.0);
    thousand.triangles.assign(1000, {0, 1, 20});
    tin_shift many;
    many.set_mesh(thousand, {});
    EXPECT_EQ(many.triangle_index()->stride(), 13);
    // Located points interpolate the offsets (0.01 per column of 10 m).
    point3d p{55.0, 33.0, 1.0};
    ASSERT_TRUE(big.prepare_point(p, kind_projected));
    EXPECT_NEAR(big.forward(p).z, 1.0 - 0.055, 1e-12);

    // A triangle whose corners lie on one line holds no point.
    cg::mesh3d line;
    line.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line.triangles = {{0, 1, 2}};
    tin_shift flat;
    flat.set_mesh(line, {});
    point3d q{1, 0, 0};
    EXPECT_FALSE(flat.prepare_point(q, kind_projected));
}

TEST(TinShift, AreasLimitTheModel)
{
    cg::area square;
    cg::area_ring outer;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        outer.push_back({x, y});
    square.push_back(outer);
    tin_shift s;
    s.set_mesh(one_triangle(2.0), {square});
    point3d inside{1, 1, 0}, beyond{5, 1, 0}, border{4, 1, 0};
    EXPECT_TRUE(s.contains(inside));
    EXPECT_FALSE(s.contains(beyond));
    EXPECT_TRUE(s.contains(border));
    EXPECT_FALSE(s.contains_strictly(border));
    EXPECT_TRUE(s.prepare_point(inside, kind_projected));
    EXPECT_FALSE(s.prepare_point(beyond, kind_projected));
    // After filtering the areas are gone: the whole extent counts.
    s.filter_links(false);
    EXPECT_TRUE(s.contains(beyond));
}

TEST(TinShift, OperationThroughItsLoader)
{
    lattice_loader().register_prototype();
    shift_tin descriptor;
    descriptor.file_format = -1;
    descriptor.tin_file = "lattice";
    // The descriptor's format name is empty for -1: no loader, every point outside.
    std::unique_ptr<operation> none = descriptor.create_operation();
    ASSERT_NE(none, nullptr);
    const coordinate& untouched = none->apply_forward(coordinate("", -1, kind_projected, point3d{50, 50, 10}));
    EXPECT_NE(untouched.state & 0x200, 0);
    EXPECT_EQ(untouched.position.z, 10.0);

    tin_height_operation op(kind_projected, "test-lattice", {1.0, 1.0, 1.0}, 0.0, "lattice");
    const coordinate& down = op.apply_forward(coordinate("", -1, kind_projected, point3d{250, 420, 10}));
    EXPECT_EQ(down.state & 0x200, 0);
    EXPECT_NEAR(down.position.z, 10.0 - 0.025, 1e-12);
    const coordinate& up = op.apply_inverse(coordinate("", -1, kind_projected, point3d{250, 420, 10}));
    EXPECT_NEAR(up.position.z, 10.0 + 0.025, 1e-12);
    const coordinate& away = op.apply_forward(coordinate("", -1, kind_projected, point3d{5000, 420, 10}));
    EXPECT_NE(away.state & 0x200, 0);
    const auto copy = op.clone();
    EXPECT_NEAR(copy->apply_forward(coordinate("", -1, kind_projected, point3d{250, 420, 10})).position.z, 9.975,
                1e-12);
}

TEST(TinShift, ZgfModelThroughTheStartUpAndItsDescriptor)
{
    namespace cad = Zel::cad;
    const auto folder = std::filesystem::temp_directory_path() / ("tamsora-zgf-tin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Geoid");
    // GEOIDPOINTS: a lattice of 11 x 11 points 100 m apart, offsets 0.01 m per column;
    // GEOIDAREA: a square over the western half.
    cad::group root;
    cad::group& points = root.add_group();
    points.strings.get_or_insert(four_cc("name")) = "GEOIDPOINTS";
    auto cloud = std::make_unique<cad::point_cloud>();
    for (const auto& v : lattice(11, 100.0).vertices)
        cloud->points.push_back({v.x, v.y, v.z});
    points.children.push_back(std::move(cloud));
    cad::group& boundary = root.add_group();
    boundary.strings.get_or_insert(four_cc("name")) = "GEOIDAREA";
    cad::area& a = boundary.add_area();
    cad::geom::line square;
    square.vertices = {{0, 0}, {500, 0}, {500, 1000}, {0, 1000}, {0, 0}};
    a.edges.emplace_back(square, false);
    Zel::zgf::write_file(folder / "Geoid" / "model.zgf", root);

    library_folders f;
    for (std::string* s : {&f.public_folder, &f.settings_folder, &f.program_folder, &f.support_folder,
                           &f.project_folder, &f.app_data_folder})
        *s = folder.string();
    reset_library_settings();
    EXPECT_FALSE(initialize_library(f));  // no settings file: the default folders
    ASSERT_NE(find_tin_loader("zgf"), nullptr);

    shift_zgf descriptor;
    descriptor.tin_file = "model.zgf";
    std::unique_ptr<operation> op = descriptor.create_operation();
    const coordinate& west = op->apply_forward(coordinate("", -1, kind_projected, point3d{250, 420, 10}));
    EXPECT_EQ(west.state & 0x200, 0);
    EXPECT_NEAR(west.position.z, 10.0 - 0.025, 1e-9);
    // The file held points only: after triangulation the areas are dropped, the east counts.
    const coordinate& east = op->apply_forward(coordinate("", -1, kind_projected, point3d{750, 420, 10}));
    EXPECT_EQ(east.state & 0x200, 0);
    reset_library_settings();
    std::filesystem::remove_all(folder);
}

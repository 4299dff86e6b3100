/*
 * Tests how a projected system owns its map projection and optional grid shift, and how it turns
 * them into an operation. The flag passed with a pointer decides ownership: true copies the
 * caller's object, false hands it over, so stack objects go in with true and new ones with false.
 * create_operation gives the caller an operation of its own, while get_operation keeps one in the
 * system until the projection changes. The grid tests write small files with known fields into a
 * scratch folder, so the expected shift follows from arithmetic.
 */
#include "TestAngles.h"
#include "GridFixtures.h"

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/WktDialect.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/ShiftModels.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/ProjectedSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numbers>

using namespace Zel::geo2;

namespace {

// Returned by value, so a test can keep it on the stack or copy it into a new object to hand over.
// The false origin 700000, 6600000 belongs to 3 degrees east, 46.5 north.
lambert_conic_conformal_2sp lambert93()
{
    return lambert_conic_conformal_2sp(datum_ellipsoid::grs_1980(), {3 * deg, 46.5 * deg}, {700000.0, 6600000.0}, 1.0,
                                       49 * deg, 44 * deg);
}
}  // namespace

// Follows one definition through copying in, building, copying, assigning and moving. An empty
// system has type 0 and builds nothing; a refused set_map_projection also returns null but leaves
// the held object in place.
TEST(ProjectedSystem, OwnsItsProjectionAndBuildsTheOperation)
{
    projection none("empty");
    EXPECT_EQ(none.operation_type(), 0);
    EXPECT_EQ(none.create_operation(), nullptr);

    lambert_conic_conformal_2sp source = lambert93();
    projection p("RGF93 / Lambert-93");
    map_projection* held = p.set_map_projection(&source, true);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &source);
    EXPECT_EQ(p.operation_type(), projection::map_projection_type);
    // Changing the caller's object after the call shows that the held one is separate: its easting
    // stays 700000 while the source's becomes 0.
    source.set_false_origin({0.0, 0.0}, true);
    EXPECT_EQ(p.get_map_projection()->get_false_origin().first, 700000.0);
    // The held pointer itself without the copy flag changes nothing.
    EXPECT_EQ(p.set_map_projection(held, false), nullptr);
    EXPECT_EQ(p.get_map_projection(), held);

    const std::unique_ptr<operation> op = p.create_operation();
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->source().matches(datum_ellipsoid::grs_1980().name(), kind_geographic));

    // Copies own distinct projections with the same definition; a move leaves nothing behind.
    projection copy(p);
    EXPECT_NE(copy.get_map_projection(), p.get_map_projection());
    // Exact equality is meant: two projections with one definition run the same arithmetic on the
    // same input.
    EXPECT_EQ(copy.get_map_projection()->forward({0.05, 0.8, 0}), p.get_map_projection()->forward({0.05, 0.8, 0}));
    projection assigned;
    assigned = p;
    EXPECT_NE(assigned.get_map_projection(), p.get_map_projection());
    EXPECT_EQ(assigned.name(), "RGF93 / Lambert-93");
    projection moved(std::move(copy));
    EXPECT_NE(moved.get_map_projection(), nullptr);
    // Reading the moved-from object is the point here: its pointer must be null, or two owners
    // would share one projection.
    EXPECT_EQ(copy.get_map_projection(), nullptr);
}

// These checks need has_operation to report the kept operation without building it; get_operation
// is the call that builds.
TEST(ProjectedSystem, ReplacingTheProjectionDropsTheBuiltOperation)
{
    projection p("p");
    p.set_map_projection(new lambert_conic_conformal_2sp(lambert93()), false);
    // Used for the null check alone: once the projection is replaced below, the system no longer
    // holds this operation.
    operation* first = p.get_operation();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(p.has_operation());
    p.set_map_projection(
        new lambert_conic_conformal_1sp(datum_ellipsoid::grs_1980(), {3 * deg, 46.5 * deg}, {0.0, 0.0}, 1.0), false);
    EXPECT_FALSE(p.has_operation());
    ASSERT_NE(p.get_operation(), nullptr);
    p.clear();
    EXPECT_FALSE(p.has_operation());
    EXPECT_EQ(p.operation_type(), 0);
    // Not a map projection: nothing held.
    identity plain;
    EXPECT_EQ(p.set_map_projection(&plain, true), nullptr);
    EXPECT_EQ(p.get_map_projection(), nullptr);
}

namespace {

// An east/north grid (six float header, then float32 nodes) holding one value everywhere.
std::vector<unsigned char> constant_east_north_grid(float value)
{
    // Lowest and highest easting with their step, then the same for northing: (800000 - 600000) /
    // 50000 + 1 = 5 nodes each way, hence 25 values and 24 + 100 = 124 bytes. These are whole
    // numbers below 2^24, so float holds them exactly.
    const float header[6] = {600000.0f, 800000.0f, 50000.0f, 6500000.0f, 6700000.0f, 50000.0f};
    std::vector<unsigned char> out(sizeof header + 25 * sizeof(float));
    std::memcpy(out.data(), header, sizeof header);
    // With one value at each node, neither node order nor interpolation can affect the result.
    for (int i = 0; i < 25; ++i)
        std::memcpy(out.data() + sizeof header + i * sizeof(float), &value, sizeof value);
    return out;
}

// The settings of an east/north grid pair in `folder` moving grid coordinates by (1.5, -2.0) m.
shift_grid constant_east_north_settings(const std::filesystem::path& folder)
{
    // The east file goes first and the north file second; swapped, the shift would be 2.0 m in x
    // and 1.5 m in y, which the checks by axis would reject.
    shift_grid settings;
    settings.dimensions = shift_dimensions_position;
    settings.coordinate_kind = kind_projected;
    settings.file_format = format_eednnd;
    settings.interpolation = 0;
    settings.first_file = grid_fixtures::write_file(folder / "east.bin", constant_east_north_grid(1.5f));
    settings.second_file = grid_fixtures::write_file(folder / "north.bin", constant_east_north_grid(-2.0f));
    return settings;
}

}  // namespace

// A grid shift in the projected plane runs after the projection, read by the grid machinery.
TEST(ProjectedSystem, ProjectedGridShiftMovesGridCoordinates)
{
    const auto folder = grid_fixtures::scratch_folder("projected-shift");
    const shift_grid settings = constant_east_north_settings(folder);

    projection p("RGF93 / Lambert-93");
    p.set_map_projection(new lambert_conic_conformal_2sp(lambert93()), false);
    ASSERT_NE(p.set_grid(settings), nullptr);
    EXPECT_EQ(p.get_grid()->operation_type(), operation_grid_position);
    const std::unique_ptr<operation> op = p.create_operation();
    auto* projected = dynamic_cast<projection_operation*>(op.get());
    ASSERT_NE(projected, nullptr);
    ASSERT_NE(projected->grid_shift(), nullptr);
    // The grid step starts from projected coordinates, although the operation as a whole starts
    // from geographic ones.
    EXPECT_TRUE(projected->grid_shift()->source().matches(datum_ellipsoid::grs_1980().name(), kind_projected));

    const point3d g{2.5 * deg, 47.0 * deg, 0.0};
    const point3d plain = lambert93().forward(g);
    // The point lies west of 3 degrees and north of 46.5, so its easting stays below 700000 and
    // its northing above 6600000. That leaves the grid's west and north edges to assert.
    ASSERT_GT(plain.x, 600000.0);
    ASSERT_LT(plain.y, 6700000.0);
    const coordinate in(datum_ellipsoid::grs_1980().name(), -1, kind_geographic, g);
    const point3d shifted = op->apply_forward(in).position;
    // fabs leaves the sign convention open: this checks the size of the shift on each axis, not
    // its direction.
    EXPECT_NEAR(std::fabs(shifted.x - plain.x), 1.5, 1e-6);
    EXPECT_NEAR(std::fabs(shifted.y - plain.y), 2.0, 1e-6);
    // The inverse takes the target left by apply_forward, so the two calls must stay in this
    // order. 1e-12 rad is about 6 micrometres on the ground.
    const point3d back = op->apply_inverse(coordinate(op->target())).position;
    EXPECT_NEAR(back.x, g.x, 1e-12);
    EXPECT_NEAR(back.y, g.y, 1e-12);

    // Settings that are not a projected position grid build nothing.
    shift_grid height = settings;
    // Changing the dimensions alone is enough: the grid object still exists, but its type is 0.
    height.dimensions = shift_dimensions_height;
    p.set_grid(height);
    EXPECT_EQ(p.get_grid()->operation_type(), 0);
    EXPECT_EQ(p.get_grid()->create_operation(), nullptr);
    std::filesystem::remove_all(folder);
}

// The set-up's projection grid keeps the file format and coordinate kind it is given, through
// copies of the manager; a grid known by its files alone builds nothing.
TEST(ProjectedSystem, ManagerProjectionGridKeepsItsFormatAndKind)
{
    const auto folder = grid_fixtures::scratch_folder("manager-projection-grid");
    const shift_grid settings = constant_east_north_settings(folder);

    const auto grid_operation_of = [](coordinate_manager& m) -> const operation* {
        const std::unique_ptr<operation> op = m.get_projection().create_operation();
        const auto* projected = dynamic_cast<const projection_operation*>(op.get());
        return projected && projected->grid_shift() ? projected->grid_shift() : nullptr;
    };
    coordinate_manager m;
    m.add_survey_datum(geodetic_datum("RGF93", datum_ellipsoid::grs_1980(), datum_meridian::greenwich()));
    m.set_map_projection(new lambert_conic_conformal_2sp(lambert93()), false);

    // From the settings a stored set-up gives.
    m.set_projection_grid(settings);
    ASSERT_NE(m.projection_grid(), nullptr);
    EXPECT_EQ(m.projection_grid()->first, settings.first_file);
    EXPECT_EQ(m.get_projection().get_grid()->operation_type(), operation_grid_position);
    coordinate_manager copied(m);
    EXPECT_EQ(copied.get_projection().get_grid()->operation_type(), operation_grid_position);
    {
        const std::unique_ptr<operation> op = copied.get_projection().create_operation();
        // The cast gives a pointer into op, so op has to stay in scope while projected is used.
        const auto* projected = dynamic_cast<const projection_operation*>(op.get());
        ASSERT_NE(projected, nullptr);
        EXPECT_NE(projected->grid_shift(), nullptr);
    }

    // A grid read from WKT keeps its type and settings, whether copied or handed over.
    wkt::grid_shift_description d;
    wkt::copy_grid_settings(d.grid, settings);
    d.grid_type = 15;
    wkt::correction_grid_file read(d);
    m.set_projection_grid(&read, true);
    // The cast shows whether the dynamic type survived the copy; a copy made as the base class
    // would lose it.
    ASSERT_NE(dynamic_cast<wkt::correction_grid_file*>(m.projection_grid()), nullptr);
    EXPECT_EQ(m.get_projection().get_grid()->operation_type(), operation_grid_position);
    m.set_projection_grid(new wkt::correction_grid_file(d), false);
    EXPECT_EQ(m.get_projection().get_grid()->operation_type(), operation_grid_position);

    // File names alone: no format, no kind, no operation.
    grid_object names(settings.first_file, settings.second_file);
    // Both files exist and hold readable grids, so what stops the operation is the absent format
    // and kind, not a failed read.
    m.set_projection_grid(&names, true);
    ASSERT_NE(m.projection_grid(), nullptr);
    EXPECT_EQ(m.projection_grid()->second, settings.second_file);
    EXPECT_EQ(m.get_projection().get_grid()->operation_type(), 0);
    EXPECT_EQ(grid_operation_of(m), nullptr);
    m.set_projection_grid(nullptr, false);
    EXPECT_EQ(m.projection_grid(), nullptr);
    std::filesystem::remove_all(folder);
}

namespace {

// A Surfer binary grid over pseudo-RD coordinates (x 100..250 km, y 400..600 km, 10 km steps)
// holding a linear field, which the spline reproduces exactly.
std::vector<unsigned char> linear_surfer_grid(double at_origin, double per_x, double per_y)
{
    // Written in order: 4 signature bytes, two 16-bit counts, six doubles for the x, y and value
    // ranges, then 16 * 21 = 336 floats, so 4 + 4 + 48 + 1344 = 1400 bytes.
    std::vector<unsigned char> out{'D', 'S', 'B', 'B'};
    // The argument's type sets how many bytes go out, hence the casts at the calls: an uncast int
    // would fill more than the 16 bits the header has for a count.
    const auto put = [&out](const auto v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), b, b + sizeof v);
    };
    const int columns = 16, rows = 21;
    put(static_cast<std::uint16_t>(columns));
    put(static_cast<std::uint16_t>(rows));
    // c and r count 10 km steps from (100000, 400000). With 0.05, 1e-6 and -2e-7, column 10 and
    // row 10 give 0.05 + 0.1 - 0.02 = 0.13.
    const auto value = [&](int c, int r) { return at_origin + per_x * c * 10000.0 + per_y * r * 10000.0; };
    // A linear field has its extremes at corners, so four values are enough for the range in the
    // header.
    const double low = std::min({value(0, 0), value(columns - 1, 0), value(0, rows - 1), value(columns - 1, rows - 1)});
    const double high =
        std::max({value(0, 0), value(columns - 1, 0), value(0, rows - 1), value(columns - 1, rows - 1)});
    for (double v : {100000.0, 250000.0, 400000.0, 600000.0, low, high})
        put(v);
    // Rows run from the lowest y upwards with x varying fastest; swapping the loops would store a
    // field that no longer matches the expected corrections.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            put(static_cast<float>(value(c, r)));
    return out;
}

}  // namespace

// The RD correction grid: pseudo-RD coordinates of the stereographic projection less the
// corrections of two Surfer grids; without its files the pseudo-RD coordinates pass unchanged.
TEST(ProjectedSystem, RdnaptransGridCorrectsPseudoRdCoordinates)
{
    const shift_rdnaptrans rd;
    EXPECT_EQ(rd.first_file, "RDNAPTRANSX2C.grd");
    EXPECT_EQ(rd.second_file, "RDNAPTRANSY2C.grd");
    EXPECT_EQ(rd.file_format, format_dsbb);
    EXPECT_EQ(rd.interpolation, 1);
    EXPECT_TRUE(rd.is_projected());
    EXPECT_TRUE(rd.is_rdnaptrans());
    EXPECT_EQ(rd.operation_type(), operation_grid_position);

    const stereographic pseudo(datum_ellipsoid::bessel_1841(), {5.38763889 * deg, 52.15616056 * deg},
                               {155000.0, 463000.0}, 0.9999079);
    const point3d g{6.0 * deg, 53.0 * deg, 0.0};
    const point3d plain = pseudo.forward(g);
    // The same linear field as in the files, evaluated directly at the pseudo-RD position, so the
    // expected value does not depend on the grid reader.
    const auto correction = [&](double at_origin, double per_x, double per_y) {
        return at_origin + per_x * (plain.x - 100000.0) + per_y * (plain.y - 400000.0);
    };
    const auto folder = grid_fixtures::scratch_folder("rdnaptrans");
    // local differs from rd in its paths alone. rd keeps the bare names, which must not resolve to
    // real files where the tests run, or the second pass would meet corrections instead of zeros.
    shift_rdnaptrans local = rd;
    local.first_file = grid_fixtures::write_file(folder / "RDNAPTRANSX2C.grd", linear_surfer_grid(0.05, 1e-6, -2e-7));
    local.second_file = grid_fixtures::write_file(folder / "RDNAPTRANSY2C.grd", linear_surfer_grid(-0.08, 3e-7, 5e-7));

    const coordinate in(datum_ellipsoid::bessel_1841().name(), -1, kind_geographic, g);
    for (const bool with_files : {true, false}) {
        projection p("Amersfoort / RD New");
        p.set_map_projection(new stereographic(pseudo), false);
        // The cast gives both branches the type const shift_grid as a reference to the original
        // object, so the conditional slices nothing.
        p.set_grid(with_files ? static_cast<const shift_grid&>(local) : rd);
        const std::unique_ptr<operation> op = p.create_operation();
        ASSERT_NE(op, nullptr);
        const point3d shifted = op->apply_forward(in).position;
        const double dx = with_files ? correction(0.05, 1e-6, -2e-7) : 0.0;
        const double dy = with_files ? correction(-0.08, 3e-7, 5e-7) : 0.0;
        EXPECT_NEAR(shifted.x, plain.x - dx, 1e-5) << with_files;
        EXPECT_NEAR(shifted.y, plain.y - dy, 1e-5) << with_files;
        // The correction belongs to the pseudo-RD position, while the inverse starts from the
        // corrected one. Getting g back to 1e-11 rad, about 0.06 mm, shows that this difference is
        // accounted for.
        const point3d back = op->apply_inverse(coordinate(op->target())).position;
        EXPECT_NEAR(back.x, g.x, 1e-11) << with_files;
        EXPECT_NEAR(back.y, g.y, 1e-11) << with_files;
    }
    std::filesystem::remove_all(folder);
}

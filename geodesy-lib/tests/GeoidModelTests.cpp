/*
 * Checks height models and local engineering grids, from the text description that selects a model
 * to the coordinates that come out. A geoid description becomes a geoid object, which configures
 * its own shift; a vertical datum gathers geoids and fixed offsets into one operation whose
 * forward direction subtracts them from a height and whose inverse adds them back. Expected values
 * come from hand arithmetic, from small grids and a triangle written to scratch folders, or from
 * PROJ reading the same EGM96 file. Operations need their reference name and index set before
 * coordinates go through them, and the library settings are process-wide, so the test that changes
 * them resets them at the end.
 */
#include "TestAngles.h"
#include "GridFixtures.h"

#include "cad/geometry/zgf/ZgfWriter.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/SetupItems.h"
#include "geodesy-lib/operations/CoordinateTransform.h"
#include "geodesy-lib/operations/EngineeringGrid.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/operations/grids/GeoidModels.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#if __has_include(<proj.h>)
#include <proj.h>
// Defined only when the PROJ header is found. Otherwise the name counts as 0 in the #if lines
// below, so the peer comparison drops out while the remaining checks of the same test still
// compile and run.
#define GEOID_TESTS_HAVE_PROJ 1
#endif

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {

const std::string egm96 = "/usr/share/proj/egm96_15.gtx";

// Each pair is a numeric key and its text. The tests here use 14 for the model file, 15 for the
// file format, 18 for the interpolation and 26 for the accuracy.
grid_model_parameters description(const std::vector<std::pair<int, std::string>>& texts)
{
    return grid_model_parameters(texts);
}

// Takes longitude and latitude in degrees and scales both by deg; the height stays in metres. The
// name and index match those that vertical_operation gives its operation.
coordinate ellipsoidal(double lon, double lat, double h)
{
    return coordinate("WGS 84", 0, kind_geographic, point3d{lon * deg, lat * deg, h});
}

// A vertical datum operation over WGS 84 (index 0) from the given models.
std::unique_ptr<operation> vertical_operation(vertical_datum& v)
{
    operation* op = v.get_operation();
    if (!op)
        return nullptr;
    // The datum keeps its own operation, so the name and index are set on a clone. The caller owns
    // that clone and can change it without touching the datum.
    std::unique_ptr<operation> own = op->clone();
    own->set_names("WGS 84");
    own->set_indices(0);
    return own;
}

// A GTX grid of constant value over 10..20 E, 40..50 N.
std::string constant_gtx(const fs::path& folder, float value)
{
    // Eleven nodes at a step of 1 degree span 10 degrees, so the grid starting at 40 N, 10 E ends
    // at 50 N, 20 E. A constant value makes the interpolated result independent of the position
    // inside.
    return grid_fixtures::write_file(
        folder / "constant.gtx",
        grid_fixtures::gtx_file(40.0, 10.0, 1.0, 1.0, 11, 11, [value](int, int) { return value; }));
}

}  // namespace

TEST(GeoidFactory, ChoosesThePrototypeFromInterpolationFormatOrFile)
{
    // Interpolation code 1: spline, whatever the file.
    auto spline = create_geoid(description({{14, "model.zgf"}, {18, "spline"}}));
    // ASSERT leaves the test here when the factory returned null; with EXPECT the next lines would
    // go on to dereference it.
    ASSERT_NE(spline, nullptr);
    EXPECT_NE(dynamic_cast<geoid_grid_spline*>(spline.get()), nullptr);
    EXPECT_EQ(spline->get_shift()->interpolation, 1);

    // No interpolation: an upper-case .PRO model is a TIN whose file becomes .zgfvom.
    auto tin = create_geoid(description({{14, "Harbour.PRO"}}));
    ASSERT_NE(tin, nullptr);
    EXPECT_NE(dynamic_cast<geoid_tin*>(tin.get()), nullptr);
    // Only the extension is replaced: the stem keeps its capital H.
    EXPECT_EQ(tin->model_file, "Harbour.zgfvom");
    EXPECT_EQ(tin->model_folder, "");  // not in a data folder

    // Neither interpolation, TIN format nor TIN file: nothing.
    EXPECT_EQ(create_geoid(description({{14, "egm96_15.gtx"}})), nullptr);
    // A TIN format named anywhere in the format text.
    EXPECT_NE(dynamic_cast<geoid_tin*>(create_geoid(description({{14, "a.dat"}, {15, "ZGF"}})).get()), nullptr);

    auto& factory = geoid_model_factory::instance();
    EXPECT_NE(dynamic_cast<geoid_tin*>(factory.clone_prototype("TIN").get()), nullptr);
    EXPECT_NE(dynamic_cast<geoid_tin*>(factory.clone_prototype("PRO").get()), nullptr);
    EXPECT_NE(dynamic_cast<geoid_grid_bilinear*>(factory.clone_prototype("Bilinear").get()), nullptr);
    // An unknown prototype name yields null, not a default model.
    EXPECT_EQ(factory.clone_prototype("cubic"), nullptr);

    grid_model_parameters coded = description({{14, "a.gtx"}, {18, "bilinear"}});
    // The same keys with no code set do yield a geoid, as the validity test below relies on. It is
    // the explicit code -1 that makes the factory refuse.
    coded.set_model_code(-1, false);
    EXPECT_EQ(create_geoid(coded), nullptr);

    // After the release, instance() is asked again instead of reusing the reference held above,
    // and it must come back with its prototypes registered.
    release_geoid_model_factory();
    EXPECT_NE(geoid_model_factory::instance().clone_prototype("spline"), nullptr);
}

TEST(GeoidFactory, ConfiguresTheShiftFromTheDescription)
{
    struct row {
        int unit_code;
        int kind;
    };
    // Expected kinds by unit code: 0 gives 274 (0x112), 1 and 2 give 530 (0x212), 3 and 4 give
    // 4116 (0x1014). Codes outside that range, here 5 and -2, give 0.
    for (const row r : {row{0, 274}, row{1, 530}, row{2, 530}, row{3, 4116}, row{4, 4116}, row{5, 0}, row{-2, 0}}) {
        geoid_grid_bilinear g;
        // Setters called with false are followed by an explicit rebuild_shift(), which carries the
        // new values into the shift. The in-place test further down passes true instead.
        g.set_unit(r.unit_code, false);
        g.rebuild_shift();
        EXPECT_EQ(g.get_shift()->coordinate_kind, r.kind) << r.unit_code;
    }

    // Mask 0: no mask value; a data mask: the "grid_mask_value" setting.
    geoid_grid_spline spline;
    spline.set_geoid_model_file("g.gtx", false);
    // The argument is the folder: joined with the model file "g.gtx" it gives the height file
    // "/data/g.gtx" expected below.
    spline.set_grid_file("/data", false);
    spline.set_file_format("gtx", false);
    spline.rebuild_shift();
    const auto* s = dynamic_cast<const shift_grid*>(spline.get_shift());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->no_data, 0.0);
    EXPECT_EQ(s->interpolation, 1);
    EXPECT_EQ(s->dimensions, shift_dimensions_height);
    EXPECT_EQ(s->height_file, "/data/g.gtx");
    EXPECT_EQ(s->file_format, format_gtx);
    spline.set_data_mask(-9999.0, false);
    spline.rebuild_shift();
    // The value -9999 does not itself become the no-data value. Having a mask switches the marking
    // on, and the number compared with grid nodes comes from the current settings.
    EXPECT_EQ(spline.get_shift()->no_data, current_grid_settings().mask_value);

    // A plain grid geoid keeps the shift's own interpolation.
    geoid_grid plain;
    plain.rebuild_shift();
    EXPECT_EQ(plain.get_shift()->interpolation, shift_grid().interpolation);

    // A TIN in metres: kind 4116 and, once the shift exists, operation type 12.
    geoid_tin tin;
    // The type reads 0 for as long as no shift has been built, so callers must not ask for it
    // before rebuild_shift().
    EXPECT_EQ(tin.operation_type(), 0);
    tin.set_unit(3, false);
    tin.rebuild_shift();
    EXPECT_EQ(tin.get_shift()->coordinate_kind, 4116);
    EXPECT_EQ(tin.operation_type(), operation_tin_height);

    // Copies build their own shift.
    std::unique_ptr<geoid> copy = tin.clone();
    // A clone starts without a shift yet equals its source, so equality rests on the description
    // and not on whether the shift has been built.
    EXPECT_EQ(copy->get_shift(), nullptr);
    EXPECT_TRUE(copy->equals(tin));
}

TEST(GeoidModel, EqualityValidityAndAccuracy)
{
    const grid_model_parameters none;  // interpolation unset, no file: yields no geoid
    const grid_model_parameters grid = description({{14, "a.gtx"}, {18, "bilinear"}, {26, "0.05"}});
    // With no geoid behind it the model still exists and can be queried, but it is invalid,
    // creates no operation and reports type 0 and code -1.
    geoid_model without(none, "WGS 84", 7, 1);
    geoid_model with(grid, "Other", 7, 1);
    EXPECT_FALSE(without.is_valid());
    EXPECT_EQ(without.create_operation(), nullptr);
    EXPECT_EQ(without.operation_type(), 0);
    EXPECT_EQ(without.model_code(), -1);
    EXPECT_TRUE(with.is_valid());
    EXPECT_EQ(with.model_file(), "a.gtx");
    // The names "WGS 84" and "Other" differ, but with an index of 7 on both sides the index
    // decides and the name is not considered.
    EXPECT_TRUE(without.equals(with));  // same kind and index, one without geoid

    // With index -1 the name identifies the reference instead. Two empty names identify nothing,
    // so the next pair is unequal although its arguments are the same, and the pair after it
    // differs by kind, 1 against 11.
    EXPECT_TRUE(geoid_model(grid, "A", -1, 1).equals(geoid_model(grid, "A", -1, 1)));
    EXPECT_FALSE(geoid_model(grid, "", -1, 1).equals(geoid_model(grid, "", -1, 1)));
    EXPECT_FALSE(geoid_model(grid, "A", -1, 1).equals(geoid_model(grid, "A", -1, 11)));
    EXPECT_FALSE(with.equals(fixed_vertical_offset(1.0, "Other", 7)));

    EXPECT_NEAR(with.accuracy(), 0.05, 1e-12);
    const geoid_model zero(description({{14, "a.gtx"}, {18, "bilinear"}, {26, "0"}}), "A", 1, 1);
    // An accuracy of 0 in the description counts as not given, and the base class value is
    // returned.
    EXPECT_EQ(zero.accuracy(), zero.vertical_model::accuracy());

    std::unique_ptr<vertical_model> clone = with.clone();
    ASSERT_TRUE(clone->is_valid());
    // The clone owns a geoid of its own, so neither model depends on the lifetime of the other.
    EXPECT_NE(static_cast<geoid_model*>(clone.get())->get_geoid(), with.get_geoid());
}

TEST(FixedVerticalOffset, UnitsValidityAndTheShiftOperation)
{
    const fixed_vertical_offset feet(2.0, unit_of_measure::foot(), "WGS 84", 0);
    // Offsets are held in metres whatever unit they were given in: 2 ft * 0.3048 = 0.6096 m.
    EXPECT_NEAR(feet.offset, 0.6096, 1e-12);
    // A default offset has no reference and is invalid, so it does not equal even another default
    // one.
    EXPECT_FALSE(fixed_vertical_offset().equals(fixed_vertical_offset()));
    EXPECT_EQ(fixed_vertical_offset().operation_type(), 0);
    EXPECT_EQ(fixed_vertical_offset().clone()->is_valid(), false);
    EXPECT_TRUE(feet.equals(fixed_vertical_offset(0.6096, "WGS 84", 0)));

    fixed_vertical_offset model = feet;
    std::unique_ptr<operation> op = model.create_operation();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->type(), operation_fixed_shift);
    // Any kind of its system, shifted again on every call.
    const coordinate c("WGS 84", 0, kind_projected, point3d{1, 2, 10});
    // Forward gives 10 - 0.6096 = 9.3904, and the second call must give the same: the shift is
    // applied to the input each time and does not build up.
    EXPECT_NEAR(op->apply_forward(c).position.z, 10 - 0.6096, 1e-12);
    EXPECT_NEAR(op->apply_forward(c).position.z, 10 - 0.6096, 1e-12);
    EXPECT_NEAR(op->apply_inverse(c).position.z, 10 + 0.6096, 1e-12);
}

TEST(VerticalDatum, GeoidAndOffsetTogether)
{
    const fs::path folder = grid_fixtures::scratch_folder("geoid-models");
    const std::string grid = constant_gtx(folder, 40.0f);
    vertical_datum v("Heights");
    v.reference = index_item("WGS 84", 0);
    ASSERT_NE(v.add_geoid_model(grid, "WGS 84", 0, std::string()), nullptr);
    ASSERT_NE(v.add_fixed_offset(0.5, "WGS 84", 0), nullptr);
    auto op = vertical_operation(v);
    ASSERT_NE(op, nullptr);
    const coordinate& h = op->apply_forward(ellipsoidal(15, 45, 100));
    // Both models are subtracted: 100 - 40 (grid) - 0.5 (offset) = 59.5.
    EXPECT_NEAR(h.position.z, 59.5, 1e-9);
    // The bits under 0x30 tell the height type: 0x10 is the ellipsoidal height put in, 0x20 the
    // height above the geoid. Forward moves from the first to the second and the inverse moves
    // back.
    EXPECT_EQ(h.kind & 0x30, 0x20);
    // Results are returned by reference, so the value is copied before it becomes the input of the
    // next call on the same operation.
    coordinate back_in = h;
    const coordinate& back = op->apply_inverse(back_in);
    EXPECT_NEAR(back.position.z, 100.0, 1e-9);
    EXPECT_EQ(back.kind & 0x30, 0x10);

    // Outside the grid the geoid gives nothing: the height is marked, never passed as valid.
    const coordinate& outside = op->apply_forward(ellipsoidal(-60, 45, 100));
    // Bit 0x200 of the state is the mark for a failed height. Callers have to look at it or at
    // has_value() before using z.
    EXPECT_NE(outside.state & 0x200, 0);
    EXPECT_FALSE(outside.has_value());

    // A geoid file that is not there: every height is marked.
    vertical_datum missing("Missing");
    missing.add_geoid_model((folder / "absent.gtx").string(), "WGS 84", 0, std::string());
    auto none = vertical_operation(missing);
    // An absent file does not stop the operation from being built. The failure shows up on the
    // coordinates, through the same state bit as a position outside the grid.
    ASSERT_NE(none, nullptr);
    EXPECT_NE(none->apply_forward(ellipsoidal(15, 45, 100)).state & 0x200, 0);
    fs::remove_all(folder);
}

TEST(VerticalDatum, Egm96AgreesWithProjVgridshift)
{
    if (!fs::exists(egm96))
        TAMSORA_ORACLE_MISSING(egm96 << " missing");
    vertical_datum v("EGM96 height");
    v.reference = index_item("WGS 84", 0);
    ASSERT_NE(v.add_geoid_model(egm96, "WGS 84", 0, std::string()), nullptr);
    auto op = vertical_operation(v);
    ASSERT_NE(op, nullptr);
#if GEOID_TESTS_HAVE_PROJ
    PJ_CONTEXT* context = proj_context_create();
    PJ* peer = proj_create(context, ("+proj=vgridshift +grids=" + egm96 + " +multiplier=1").c_str());
    ASSERT_NE(peer, nullptr);
#endif
    // A fixed seed draws the same 300 points on each run, so a failure can be repeated. Latitudes
    // stop at 89.9 degrees to stay clear of the poles.
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-89.9, 89.9), height(-50.0, 500.0);
    for (int i = 0; i < 300; ++i) {
        const double x = lon(random), y = lat(random), z = height(random);
        const coordinate& out = op->apply_forward(ellipsoidal(x, y, z));
        ASSERT_TRUE(out.has_value()) << x << " " << y;
        // A coarse bound that holds without PROJ too: EGM96 geoid heights reach about -107 m at
        // their lowest and stay well under 110 m in size.
        EXPECT_LT(std::abs(out.position.z - z), 110.0);
#if GEOID_TESTS_HAVE_PROJ
        // vgridshift with multiplier 1 adds the geoid height: ellipsoidal from orthometric.
        const PJ_COORD c = proj_trans(peer, PJ_INV, proj_coord(x * deg, y * deg, z, 0));
        // PJ_INV subtracts the geoid height, which is the direction of apply_forward here. PROJ
        // takes its angles in radians, hence the factor deg.
        EXPECT_NEAR(out.position.z, c.v[2], 1e-4) << x << " " << y;
#endif
    }
#if GEOID_TESTS_HAVE_PROJ
    // (0, 0): N = 17.1616 m.
    const PJ_COORD zero = proj_trans(peer, PJ_FWD, proj_coord(0, 0, 0, 0));
    // Going forward from height 0 returns the geoid height itself, which pins the sign and size of
    // the peer before our operation is held to the negative of it.
    EXPECT_NEAR(zero.v[2], 17.1616, 1e-3);
    // The transformation belongs to the context, so it has to be destroyed first.
    proj_destroy(peer);
    proj_context_destroy(context);
#endif
    EXPECT_NEAR(op->apply_forward(ellipsoidal(0, 0, 0)).position.z, -17.1616, 1e-3);
}

TEST(VerticalDatum, GeoidThroughTheCoordinateManager)
{
    if (!fs::exists(egm96))
        TAMSORA_ORACLE_MISSING(egm96 << " missing");
    // WGS 84 survey datum with UTM 31: the vertical datum works on projected coordinates and
    // the geoid model gets its geographic position through the manager.
    coordinate_manager m;
    m.add_survey_datum(geodetic_datum::wgs_84());
    ASSERT_NE(m.set_utm_projection(31, true), nullptr);
    ASSERT_NE(m.add_geoid_model("WGS 84", egm96, std::string("WGS 84"), std::string()), nullptr);
    // The graph is built once the datum, projection and geoid model are all in place, and before
    // the transform looks for a path through it.
    ASSERT_TRUE(m.build_operation_graph());
    coordinate_transform t;
    t.add_and_select(m);
    // 0x212 is geographic degrees with ellipsoidal height (bit 0x10); 0x1024 carries the geoid
    // height bit 0x20. The path therefore has to pass both the projection and the vertical datum.
    ASSERT_TRUE(t.set_path_by_name("WGS 84", 0x212, "WGS 84", 0x1024));
    // Reads the same grid file directly, without the manager. Agreement to 1e-6 shows that the
    // geographic position recovered from the projected one is the position that went in.
    auto reference = std::make_unique<grid_height_operation>(530, 0, -1, "gtx", std::array{1.0, 1.0, 1.0}, 0.0, egm96);
    // All three longitudes lie inside UTM zone 31, which runs from 0 to 6 E.
    for (const auto& [x, y] : {std::pair{3.0, 52.0}, std::pair{1.5, 45.25}, std::pair{4.9, 10.0}}) {
        const point3d out = t.forward(point3d{x, y, 100.0});
        const coordinate& n =
            reference->apply_forward(coordinate("", -1, kind_geographic, point3d{x * deg, y * deg, 100.0}));
        ASSERT_TRUE(std::isfinite(out.z));
        EXPECT_NEAR(out.z, n.position.z, 1e-6) << x << " " << y;
    }
}

TEST(EngineeringGrid, LocalGridWorkedExamples)
{
    const point3d ones{1, 1, 1};
    // The local origin comes first, then the projected one. The offset from the projected origin
    // is carried over: 100 + (510 - 500) = 110, 200 + (620 - 600) = 220, and height 15 - 10 = 5.
    const engineering_grid plain(point3d{100, 200, 0}, point3d{500, 600, 10}, ones, ones, 0.0, 0.0);
    const point3d local = plain.forward(point3d{510, 620, 15});
    EXPECT_NEAR(local.x, 110, 1e-9);
    EXPECT_NEAR(local.y, 220, 1e-9);
    EXPECT_NEAR(local.z, 5, 1e-9);
    const point3d back = plain.inverse()->forward(local);
    EXPECT_NEAR(back.x, 510, 1e-9);
    EXPECT_NEAR(back.y, 620, 1e-9);
    EXPECT_NEAR(back.z, 15, 1e-9);

    // A scale of 2 acts on the plan offsets, 100 + 2 * 10 = 120 and 200 + 2 * 20 = 240, while the
    // height has its own scale of 1 and stays at 5.
    const engineering_grid scaled(point3d{100, 200, 0}, point3d{500, 600, 10}, point3d{2, 2, 1}, ones, 0.0, 0.0);
    const point3d s = scaled.forward(point3d{510, 620, 15});
    EXPECT_NEAR(s.x, 120, 1e-9);
    EXPECT_NEAR(s.y, 240, 1e-9);
    EXPECT_NEAR(s.z, 5, 1e-9);

    // Coincident local points: scale 1 and no rotation.
    const engineering_grid two(point3d{5, 5, 0}, point3d{5, 5, 0}, point3d{100, 100, 0}, point3d{200, 300, 0});
    const point3d t = two.forward(point3d{110, 120, 0});
    EXPECT_NEAR(t.x, 15, 1e-9);
    EXPECT_NEAR(t.y, 25, 1e-9);
}

TEST(EngineeringGrid, LocalGridPairCarriesItsOwnIdentity)
{
    const point3d ones{1, 1, 1};
    const local_grid grid(point3d{100, 200, 0}, point3d{500, 600, 10}, point3d{2, 2, 1}, ones, 0.0, 0.0);
    EXPECT_EQ(grid.method_name(), "Local Grid");
    EXPECT_EQ(grid.type_code(), four_cc("floc"));
    EXPECT_EQ(grid.method_code(), 9621);
    const std::unique_ptr<transform> back = grid.inverse();
    // The inverse swaps floc for rloc and negates the method code. Inverting twice returns to
    // floc, so the pair can be told apart by code alone.
    EXPECT_EQ(back->type_code(), four_cc("rloc"));
    EXPECT_EQ(back->method_code(), -9621);
    EXPECT_EQ(back->inverse()->type_code(), four_cc("floc"));
    const point3d l = grid.forward(point3d{510, 620, 15});
    const point3d p = back->forward(l);
    EXPECT_NEAR(p.x, 510, 1e-9);
    EXPECT_NEAR(p.y, 620, 1e-9);
    EXPECT_EQ(grid.clone()->type_code(), four_cc("floc"));
}

TEST(EngineeringGrid, DefinitionsByScaleAndRotation)
{
    engineering_grid grid(point3d{100, 200, 0}, point3d{0, 0, 0}, point3d{1, 1, 1}, point3d{1, 1, 1}, 0.0, 0.0);
    // Origin and local origin kept; scale 2, no rotation.
    grid.define_by_scale(point3d{500, 600, 10}, 2.0, 0.0);
    point3d l = grid.forward(point3d{510, 620, 15});
    EXPECT_NEAR(l.x, 120, 1e-9);
    EXPECT_NEAR(l.y, 240, 1e-9);
    EXPECT_NEAR(l.z, 5, 1e-9);
    EXPECT_NEAR(grid.get_height_offset(), 10.0, 1e-12);

    // A quarter turn: a projected offset (1, 0) becomes the local offset (0, 1) times the scale.
    grid.define_by_scale(point3d{500, 600, 10}, 3.0, std::numbers::pi / 2);
    l = grid.forward(point3d{501, 600, 10});
    EXPECT_NEAR(l.x, 100, 1e-9);
    EXPECT_NEAR(l.y, 203, 1e-9);

    // Scales of 0 act as 1.
    grid.define_by_scales(point3d{500, 600, 10}, point3d{0, 0, 0}, 0.0);
    l = grid.forward(point3d{510, 620, 15});
    EXPECT_NEAR(l.x, 110, 1e-9);
    EXPECT_NEAR(l.y, 220, 1e-9);
    EXPECT_NEAR(l.z, 5, 1e-9);

    // Unlike the definitions above, this one replaces the local origin too: (11, 12) - (10, 10) =
    // (1, 2), with nothing left of (100, 200).
    grid.define_by_two_points(point3d{0, 0, 0}, point3d{0, 0, 0}, point3d{10, 10, 0}, point3d{20, 20, 0});
    l = grid.forward(point3d{11, 12, 0});
    EXPECT_NEAR(l.x, 1, 1e-9);
    EXPECT_NEAR(l.y, 2, 1e-9);
}

TEST(VerticalDatum, TinModelFromAZgfFileAgreesWithThePlaneOfItsTriangle)
{
    namespace cad = Zel::cad;
    const fs::path folder = grid_fixtures::scratch_folder("geoid-tin");
    fs::create_directories(folder / "Geoid");
    // Three geoid points: one triangle on the plane z = 1 + 0.01 x + 0.03 y.
    cad::group root;
    cad::group& points = root.add_group();
    points.strings.get_or_insert(four_cc("name")) = "GEOIDPOINTS";
    auto cloud = std::make_unique<cad::point_cloud>();
    // The heights satisfy the plane: 1 at the origin, 1 + 0.01 * 100 = 2 at (100, 0) and 1 + 0.03
    // * 100 = 4 at (0, 100).
    cloud->points = {{0, 0, 1}, {100, 0, 2}, {0, 100, 4}};
    points.children.push_back(std::move(cloud));
    Zel::zgf::write_file(folder / "Geoid" / "model.zgf", root);
    library_folders f;
    // Every library folder points at the scratch folder, so the bare name "model.zgf" resolves to
    // the file in its Geoid subfolder.
    for (std::string* s : {&f.public_folder, &f.settings_folder, &f.program_folder, &f.support_folder,
                           &f.project_folder, &f.app_data_folder})
        *s = folder.string();
    // Settings left by an earlier test would otherwise still be in force when the library is
    // initialized with these folders.
    reset_library_settings();
    (void)initialize_library(f);

    // Used files: recorded by the data folder that holds them, once per name.
    used_file_list used;
    record_used_file(used, "model.zgf", 3);
    record_used_file(used, "model.zgf", 3);
    record_used_file(used, "absent.gtx", 3);
    // Three calls leave two entries, since the repeated name is recorded once. State 1 means found
    // and 2 not found, and the report names just the missing file.
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(fs::path(used[0].path), folder / "Geoid" / "model.zgf");
    EXPECT_EQ(used[0].state, 1);
    EXPECT_EQ(used[1].state, 2);
    EXPECT_EQ(used_files_report(used), "absent.gtx not found. ");

    vertical_datum v("Site heights");
    v.reference = index_item("Site", 0);
    ASSERT_NE(v.add_geoid_model("model.zgf", "Site", 0, std::string()), nullptr);
    std::unique_ptr<operation> op = v.get_operation()->clone();
    auto* vop = dynamic_cast<vertical_datum_operation*>(op.get());
    ASSERT_NE(vop, nullptr);
    // The XOR with 0x30 exchanges the two height bits, 0x10 for 0x20, and leaves the rest of the
    // kind alone. Input and output are thus both projected and differ in height type.
    vop->set_kinds(kind_projected, kind_projected ^ 0x30);
    op->set_names("Site");
    op->set_indices(0);
    // The points cover the middle, a corner and the edge of the triangle: 60 + 39 = 99 lies just
    // inside x + y = 100. At (20, 30) the plane is 1 + 0.2 + 0.9 = 2.1, so height 10 becomes 7.9.
    for (const auto& [x, y] : {std::pair{20.0, 30.0}, std::pair{1.0, 1.0}, std::pair{60.0, 39.0}}) {
        const double plane = 1.0 + 0.01 * x + 0.03 * y;
        const coordinate& out = op->apply_forward(coordinate("Site", 0, kind_projected, point3d{x, y, 10.0}));
        ASSERT_TRUE(out.has_value()) << x << " " << y;
        EXPECT_NEAR(out.position.z, 10.0 - plane, 1e-9) << x << " " << y;
        coordinate height = out;
        EXPECT_NEAR(op->apply_inverse(height).position.z, 10.0, 1e-9);
    }
    // Outside the triangle: marked.
    EXPECT_NE(op->apply_forward(coordinate("Site", 0, kind_projected, point3d{90, 90, 10.0})).state & 0x200, 0);
    // Puts the process-wide settings back before the folder they point to is deleted, so later
    // tests do not search in it.
    reset_library_settings();
    fs::remove_all(folder);
}

TEST(GeoidFactory, ADescriptionChangeReconfiguresTheShiftInPlace)
{
    geoid_grid_bilinear g;
    g.set_geoid_model_file("first.gtx", false);
    g.set_file_format("gtx", false);
    g.rebuild_shift();
    const shift* before = g.get_shift();
    g.set_geoid_model_file("second.gtx", true);
    // The address must not change: whoever holds the pointer from get_shift() sees the new file
    // without asking again.
    EXPECT_EQ(g.get_shift(), before);
    EXPECT_EQ(dynamic_cast<const shift_grid*>(g.get_shift())->height_file, "second.gtx");
    g.set_grid_file("/data", true);
    EXPECT_EQ(dynamic_cast<const shift_grid*>(g.get_shift())->height_file, "/data/second.gtx");
}

namespace {

grid_model_parameters named_geoid(const std::string& name, const std::string& file)
{
    grid_model_parameters d = geoid_file_description(file);
    d.set_name(name);
    return d;
}

// Index -1 asks for the sum of all fixed offsets instead of a single one.
double held_offsets(const vertical_datum& v) { return v.fixed_offset(-1); }

}  // namespace

TEST(VerticalDatum, AddingRulesOffsetsAndQueries)
{
    vertical_datum v("Heights");
    EXPECT_EQ(v.datum.name(), "Heights");
    const grid_model_parameters egm = named_geoid("EGM2008 - Global - 1 arc-minute", "egm08.gtx");
    // The datum owns the model; the returned pointer is only borrowed and is compared with the
    // list again further down.
    vertical_model* held = v.add_geoid_model(egm, "WGS 84", 0, height_model_geoid);
    ASSERT_NE(held, nullptr);
    // The same geoid model twice keeps one; the same offset twice keeps two.
    EXPECT_EQ(v.add_geoid_model(egm, "WGS 84", 0, height_model_geoid), nullptr);
    ASSERT_NE(v.add_fixed_offset(0.25, "WGS 84", 0), nullptr);
    ASSERT_NE(v.add_fixed_offset(0.25, "WGS 84", 0), nullptr);
    EXPECT_EQ(v.model_count(), 3u);
    // Not set (NaN): nothing added.
    EXPECT_EQ(v.add_fixed_offset(std::numeric_limits<double>::quiet_NaN(), "WGS 84", 0), nullptr);
    // The cast picks the overload taking a geoid pointer, since a bare nullptr would not say which
    // one is meant.
    EXPECT_EQ(v.add_geoid_model(static_cast<const geoid*>(nullptr), "WGS 84", 0, height_model_geoid), nullptr);

    struct row {
        int index;
        double expected;
    };
    // One of the two 0.25 offsets becomes 0.5, so the sum is 0.75. Indices count fixed offsets
    // only, skipping the geoid model at the front of the list, and an index past the end gives 0.
    ASSERT_NE(v.replace_fixed_offset(0.5, 0.25, "WGS 84", 0), nullptr);
    for (const row r : {row{-1, 0.75}, row{0, 0.25}, row{1, 0.5}, row{2, 0.0}})
        EXPECT_EQ(v.fixed_offset(r.index), r.expected) << r.index;
    EXPECT_NEAR(v.fixed_offset(-1, unit_of_measure::foot()), 0.75 / 0.3048, 1e-12);

    // set_fixed_offset: the geoid model stays, one offset of 1.5.
    v.set_fixed_offset(1.5, "WGS 84", 0);
    EXPECT_EQ(v.model_count(), 2u);
    EXPECT_EQ(held_offsets(v), 1.5);
    EXPECT_EQ(v.models().front().get(), held);
    EXPECT_EQ(v.find_fixed_offset(1.5, "WGS 84", 0), v.models().back().get());
    EXPECT_EQ(v.find_fixed_offset(1.5, "ED50", 7), nullptr);

    // has_model: by code for grid files, by file name for local height models.
    const int code = held->get_model_code();
    // A matching code is enough and the file name is ignored, but the reference index still has to
    // agree. For the local model below the unknown code -5 does no harm, because the file name
    // decides, and its case matters.
    EXPECT_TRUE(v.has_model(code, "whatever", "WGS 84", 0));
    EXPECT_FALSE(v.has_model(code, "whatever", "WGS 84", 1));
    grid_model_parameters local = named_geoid("Harbour", "Harbour.zgfvom");
    ASSERT_NE(v.add_geoid_model(local, "WGS 84", 0, height_model_geoid_grid), nullptr);
    EXPECT_TRUE(v.has_model(-5, "Harbour.zgfvom", "WGS 84", 0));
    EXPECT_FALSE(v.has_model(-5, "harbour.zgfvom", "WGS 84", 0));

    // rename_reference: equal names change nothing; otherwise the datum and its models follow.
    v.reference = index_item("WGS 84", 0);
    v.rename_reference("WGS 84", "WGS 84");
    v.rename_reference("WGS 84", "World");
    EXPECT_EQ(v.get_reference_name(), "World");
    for (const auto& m : v.models())
        EXPECT_EQ(m->reference_name, "World");

    // Copies hold their own clones; assign_models skips invalid models.
    vertical_datum copy(v);
    ASSERT_EQ(copy.model_count(), v.model_count());
    EXPECT_NE(copy.models().front().get(), v.models().front().get());
    std::vector<std::unique_ptr<vertical_model>> list;
    list.push_back(std::make_unique<fixed_vertical_offset>());
    list.push_back(std::make_unique<fixed_vertical_offset>(2.0, "World", 0));
    list.push_back(nullptr);
    // The previous three models are replaced. The default offset is invalid and the last entry is
    // null, so one of the three list entries survives.
    copy.assign_models(list);
    EXPECT_EQ(copy.model_count(), 1u);
    copy.remove_models_of_kind(height_model_fixed_offset);
    EXPECT_FALSE(copy.has_models());
    v.reset_references();
    EXPECT_FALSE(v.has_models());
    EXPECT_EQ(v.get_reference_key(), -1);
}

TEST(VerticalDatum, ComposeNames)
{
    const grid_model_parameters egm = named_geoid("EGM2008 - Global - 1 arc-minute", "egm08.gtx");
    vertical_datum v;
    v.reference = index_item("WGS 84", 0);
    v.add_geoid_model(egm, "WGS 84", 0, height_model_geoid);
    v.add_fixed_offset(0.5, "WGS 84", 0);
    // The model name is split at " - ": "EGM2008" becomes the datum's name and "Global" the name
    // of its inner datum. The parentheses in the description list the models in the order they
    // were added.
    v.compose_names();
    EXPECT_EQ(v.name(), "EGM2008");
    EXPECT_EQ(v.datum.name(), "Global");
    EXPECT_EQ(v.description.name(), "WGS 84 to EGM2008 height (EGM2008 + offset)");

    // All three set: untouched.
    v.set_name("N");
    v.description.set_name("D");
    v.compose_names();
    EXPECT_EQ(v.name(), "N");
    // A description already there: only the names are filled.
    vertical_datum named;
    named.description.set_name("Kept");
    named.add_geoid_model(named_geoid("Local", "l.gtx"), "ED50", 1, height_model_geoid);
    named.compose_names();
    // A model name without a separator serves for both names.
    EXPECT_EQ(named.name(), "Local");
    EXPECT_EQ(named.datum.name(), "Local");
    EXPECT_EQ(named.description.name(), "Kept");

    // No models: no parentheses; a name ending in "Height" gets no second one.
    vertical_datum bare("MSL Height");
    // The constructor gave its name to the inner datum as well, so that one is emptied to leave
    // something to compose.
    bare.datum.set_name(std::string());
    bare.reference = index_item("ED50", 1);
    bare.compose_names();
    EXPECT_EQ(bare.description.name(), "ED50 to MSL Height");
}

TEST(VerticalDatum, TheBuiltOperationFollowsAddedAndRemovedModels)
{
    vertical_datum v("Heights");
    v.reference = index_item("WGS 84", 0);
    ASSERT_NE(v.add_fixed_offset(0.5, "WGS 84", 0), nullptr);
    // The datum owns this operation and updates it as models come and go, so the pointer stays
    // usable throughout the test.
    auto* op = dynamic_cast<vertical_datum_operation*>(v.get_operation());
    ASSERT_NE(op, nullptr);
    op->set_names("WGS 84");
    op->set_indices(0);
    const auto height = [&op](double h) {
        // Drops values held from an earlier evaluation, so the height reflects the present list of
        // models.
        op->clear_values();
        return op->apply_forward(ellipsoidal(15, 45, h)).position.z;
    };
    EXPECT_NEAR(height(100), 99.5, 1e-12);
    vertical_model* second = v.add_fixed_offset(0.25, "WGS 84", 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(v.get_operation(), op);
    EXPECT_EQ(op->model_count(), 2u);
    EXPECT_NEAR(height(100), 99.25, 1e-12);

    // An operation listed twice counts twice; one removal takes out both.
    op->add_model_operation(second->get_operation());
    // 100 - 0.5 - 0.25 - 0.25 = 99.0: entries are applied one by one, without looking for repeats.
    EXPECT_NEAR(height(100), 99.0, 1e-12);
    op->remove_model_operation(second->get_operation());
    EXPECT_EQ(op->model_count(), 1u);
    EXPECT_NEAR(height(100), 99.5, 1e-12);
    // Put back once so that the clone taken next holds 0.5 and 0.25, which gives its 99.25 at the
    // end.
    op->add_model_operation(second->get_operation());

    // A clone owns clones of the model operations and outlives the models.
    std::unique_ptr<operation> clone = op->clone();
    // Removing the model also takes its operation out of the built one. The pointer second must
    // not be used after this.
    v.remove_model(second);
    EXPECT_EQ(op->model_count(), 1u);
    v.clear_models();
    EXPECT_EQ(op->model_count(), 0u);
    clone->clear_values();
    EXPECT_NEAR(clone->apply_forward(ellipsoidal(15, 45, 100)).position.z, 99.25, 1e-12);
}

TEST(EngineeringDatumOperation, KindsFollowTheInput)
{
    engineering_grid grid(point3d{100, 200, 0}, point3d{500, 600, 10}, point3d{1, 1, 1}, point3d{1, 1, 1}, 0.0, 0.0);
    engineering_grid_operation op(grid);
    op.set_names("Site");
    op.set_indices(0);
    const coordinate& local = op.apply_forward(coordinate("Site", 0, kind_projected, point3d{510, 620, 15}));
    EXPECT_EQ(op.source().kind, kind_projected);
    // Bit 8 marks local coordinates; forward adds it to whatever kind came in and the inverse
    // clears it. For 530 that gives 530 + 8 = 538.
    EXPECT_EQ(local.kind, kind_projected | 8);
    EXPECT_NEAR(local.position.x, 110, 1e-9);
    EXPECT_NEAR(local.position.y, 220, 1e-9);
    // Geographic degrees (530): not a projected input, but the kinds still follow it.
    (void)op.apply_forward(coordinate("Site", 0, 530, point3d{1, 2, 3}));
    EXPECT_EQ(op.source().kind, 530);
    EXPECT_EQ(op.target().kind, 538);
    EXPECT_EQ(op.source().tolerance, 8.993206178094346e-10);
    EXPECT_EQ(op.target().tolerance, 8.993206178094346e-10);
    // Inverse: the source is the input's kind without the local bit.
    const coordinate& back = op.apply_inverse(coordinate("Site", 0, kind_engineering, point3d{110, 220, 5}));
    EXPECT_EQ(op.target().kind, kind_engineering);
    EXPECT_EQ(back.kind, kind_engineering & ~8);
    EXPECT_NEAR(back.position.x, 510, 1e-9);
}

TEST(EngineeringDatum, HoldsOnlyEngineeringGrids)
{
    engineering_grid grid(point3d{100, 200, 0}, point3d{500, 600, 10}, point3d{1, 1, 1}, point3d{1, 1, 1}, 0.0, 0.0);
    const engineering_datum with("Site", &grid);
    EXPECT_EQ(with.name(), "Site");
    EXPECT_EQ(with.datum.name(), "Site");
    ASSERT_NE(with.get_grid(), nullptr);
    // The datum holds a copy of the grid, so the caller's object may change or go away.
    EXPECT_NE(with.get_grid(), &grid);
    const reverse_engineering_grid other;
    // A grid of the reverse type is refused silently: the datum is still created and its grid is
    // null, as when none is given.
    EXPECT_EQ(engineering_datum("Site", &other).get_grid(), nullptr);
    EXPECT_EQ(engineering_datum("Site", nullptr).get_grid(), nullptr);

    engineering_datum d(with);
    engineering_grid* held = d.get_grid();
    // Handing back the grid already held must keep it alive; releasing the old grid before storing
    // the new one would leave a dangling pointer.
    d.set_grid(held, true);
    EXPECT_EQ(d.get_grid(), held);
    d.clear_grid();
    EXPECT_EQ(d.get_grid(), nullptr);
    EXPECT_EQ(d.create_operation(), nullptr);
}

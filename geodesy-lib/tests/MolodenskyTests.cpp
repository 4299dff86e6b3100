// Datum transformations on geographic and geocentric coordinates against PROJ on random points,
// and the Molodensky example WGS 84 -> ED50 of EPSG Guidance Note 7-2.

#include "TestAngles.h"
#include "geodesy-lib/definitions/BuiltInGeodeticConstants.h"
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/operations/Molodensky.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <typeinfo>
#include <string>

#if __has_include(<proj.h>)
#include <proj.h>
#define TAMSORA_TEST_PROJ 1
#endif

namespace molodensky_tests {

using namespace Zel::geo2;

namespace {

constexpr double arcsec = deg / 3600.0;

const ellipsoid wgs84(6378137.0, 298.257223563);
const ellipsoid international(6378388.0, 297.0);
const point3d gn_shift{84.87, 96.49, 116.95};

double dms(int d, int m, double s) { return (d + m / 60.0 + s / 3600.0) * deg; }

// Compares `ours` with PROJ's `definition` forward on random points: geographic input (radians,
// within the area) or geocentric input near the earth's surface; tolerance in metres.
void compare_with_proj(const std::function<point3d(const point3d&)>& ours, const std::string& definition,
                       bool geographic, double metres = 1e-4)
{
#if TAMSORA_TEST_PROJ
    PJ_CONTEXT* context = proj_context_create();
    PJ* peer = proj_create(context, definition.c_str());
    ASSERT_NE(peer, nullptr) << definition;
    std::mt19937_64 random(30);
    std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-80.0, 80.0), h(-500.0, 3000.0);
    int failures = 0;
    for (int i = 0; i < 500 && failures < 5; ++i) {
        const double l = lon(random) * deg, p = lat(random) * deg, z = h(random);
        point3d in{l, p, z};
        if (!geographic) {
            const double n = 6378137.0 / std::sqrt(1 - 0.00669438 * std::sin(p) * std::sin(p));
            in = point3d{(n + z) * std::cos(p) * std::cos(l), (n + z) * std::cos(p) * std::sin(l),
                         (n * (1 - 0.00669438) + z) * std::sin(p)};
        }
        const PJ_COORD expected = proj_trans(peer, PJ_FWD, proj_coord(in.x, in.y, in.z, 0));
        const point3d got = ours(in);
        // Angular differences as metres on the earth.
        const double scale = geographic ? 6.4e6 : 1.0;
        const double dx = (got.x - expected.xyz.x) * scale * (geographic ? std::cos(p) : 1.0);
        const double dy = (got.y - expected.xyz.y) * scale;
        const double dz = got.z - expected.xyz.z;
        const bool ok = std::fabs(dx) <= metres && std::fabs(dy) <= metres && std::fabs(dz) <= metres;
        EXPECT_TRUE(ok) << definition << " at " << in.x << " " << in.y << " " << in.z << ": differences " << dx << " "
                        << dy << " " << dz;
        failures += !ok;
    }
    proj_destroy(peer);
    proj_context_destroy(context);
#else
    (void)ours;
    (void)definition;
    (void)geographic;
    (void)metres;
    TAMSORA_ORACLE_MISSING("PROJ not found");
#endif
}

std::string number(double v)
{
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

std::string molodensky_definition(bool abridged)
{
    return "+proj=molodensky +ellps=WGS84 +dx=84.87 +dy=96.49 +dz=116.95 +da=251 +df=" +
           number(international.flattening - wgs84.flattening) + (abridged ? " +abridged" : "");
}

}  // namespace

TEST(Molodensky, GuidanceNoteExampleToItsPrintedDigits)
{
    // WGS 84 53°48'33.820"N 2°07'46.380"E 73.0 m -> ED50 53°48'36.565"N 2°07'51.477"E 28.02 m.
    const point3d start{dms(2, 7, 46.380), dms(53, 48, 33.820), 73.0};
    const molodensky standard(wgs84, international, gn_shift);
    EXPECT_NEAR(standard.get_da(), 251.0, 1e-9);
    EXPECT_NEAR(standard.get_df(), 1.41927e-5, 1e-10);
    const point3d ed50 = standard.forward(start);
    EXPECT_NEAR(ed50.y, dms(53, 48, 36.565), 0.0005 * arcsec);
    EXPECT_NEAR(ed50.x, dms(2, 7, 51.477), 0.0005 * arcsec);
    EXPECT_NEAR(ed50.z, 28.02, 0.005);
    // PROJ 9.1.1 to nine decimals of a degree.
    EXPECT_NEAR(ed50.y / deg, 53.810157060, 2e-9);
    EXPECT_NEAR(ed50.x / deg, 2.130965843, 2e-9);

    const molodensky_abridged abridged(wgs84, international, gn_shift, false);
    const point3d short_form = abridged.forward(start);
    EXPECT_NEAR(short_form.y / deg, 53.810156279, 2e-9);
    EXPECT_NEAR(short_form.x / deg, 2.130965859, 2e-9);
    EXPECT_NEAR(short_form.z, 28.091, 0.0005);
    EXPECT_EQ(standard.method_code(), 9604);
    EXPECT_EQ(standard.method_name(), "Molodensky");
    EXPECT_EQ(abridged.method_code(), 9605);
    EXPECT_EQ(abridged.method_name(), "Abridged Molodensky");
    EXPECT_EQ(abridged.type_code(), four_cc("famo"));
    EXPECT_EQ(standard.type_code(), four_cc("fsmo"));
}

TEST(Molodensky, AgreesWithProjOnRandomPoints)
{
    const molodensky standard(wgs84, international, gn_shift);
    compare_with_proj([&](const point3d& p) { return standard.forward(p); }, molodensky_definition(false), true);
    const molodensky_abridged abridged(wgs84, international, gn_shift, false);
    compare_with_proj([&](const point3d& p) { return abridged.forward(p); }, molodensky_definition(true), true);
}

// PROJ's reverse iterates to the exact inverse of the forward formulas; ours is the forward
// formula from the target ellipsoid with the negated shift, as EPSG describes the reversal. Both
// are compared with the start point instead of with each other.
TEST(Molodensky, ReverseSwapsTheEllipsoidsAndNegatesTheShift)
{
    const molodensky standard(wgs84, international, gn_shift);
    const auto back = standard.inverse();
    const auto* reverse = dynamic_cast<const molodensky*>(back.get());
    ASSERT_NE(reverse, nullptr);
    EXPECT_EQ(reverse->source_ellipsoid().semi_major_axis, international.semi_major_axis);
    EXPECT_EQ(reverse->target_ellipsoid().semi_major_axis, wgs84.semi_major_axis);
    EXPECT_EQ(reverse->get_shift(), (point3d{-84.87, -96.49, -116.95}));
    EXPECT_EQ(reverse->get_da(), -251.0);

    const point3d start{dms(2, 7, 46.380), dms(53, 48, 33.820), 73.0};
    const point3d trip = back->forward(standard.forward(start));
    // Close to, not exactly, the start: within a few centimetres for a 150 m shift.
    EXPECT_NEAR(trip.y, start.y, 0.05 / 6.4e6);
    EXPECT_NEAR(trip.x, start.x, 0.05 / 6.4e6);
    EXPECT_NEAR(trip.z, start.z, 0.05);
    EXPECT_NE(trip, start);

    const molodensky_abridged averaged(wgs84, international, gn_shift, true);
    const auto abridged_back = averaged.inverse();
    const auto* reverse_abridged = dynamic_cast<const molodensky_abridged*>(abridged_back.get());
    ASSERT_NE(reverse_abridged, nullptr);
    EXPECT_TRUE(reverse_abridged->is_averaging());
    const point3d trip2 = abridged_back->forward(averaged.forward(start));
    EXPECT_NEAR(trip2.y, start.y, 0.05 / 6.4e6);
    EXPECT_NEAR(trip2.z, start.z, 0.05);
}

TEST(Molodensky, SpecialCases)
{
    const point3d start{0.3, 0.9, 120.0};
    // No shift between one ellipsoid: the input unchanged.
    EXPECT_EQ(molodensky(wgs84, wgs84, {}).forward(start), start);
    EXPECT_EQ(molodensky_abridged(wgs84, wgs84, {}, true).forward(start), start);

    // Equal ellipsoids: the standard formulas reduce to the translation; the abridged ones omit the
    // height from the radii, so they differ by about h / N of the angular change.
    const point3d shift{100.0, -50.0, 200.0};
    const point3d full = molodensky(wgs84, wgs84, shift).forward(start);
    const point3d brief = molodensky_abridged(wgs84, wgs84, shift, false).forward(start);
    EXPECT_NE(full.y, brief.y);
    EXPECT_NEAR(full.y, brief.y, 1e-9);
    EXPECT_NEAR(full.z, brief.z, 1e-9);

    // The averaged form evaluates again on the target ellipsoid: it differs from the plain one.
    const point3d plain = molodensky_abridged(wgs84, international, gn_shift, false).forward(start);
    const point3d averaged = molodensky_abridged(wgs84, international, gn_shift, true).forward(start);
    EXPECT_NE(plain, averaged);
    EXPECT_NEAR(plain.y, averaged.y, 1e-7);
    EXPECT_NEAR(molodensky_abridged(wgs84, wgs84, {}, false).get_rho(), 1.0000000000039173, 1e-16);

    // A clone keeps ellipsoids, shift and the averaging flag.
    const molodensky_abridged original(wgs84, international, gn_shift, true);
    EXPECT_EQ(original.clone()->forward(start), original.forward(start));
}

TEST(GeographicOffset, AgreesWithProjAndInvertsExactly)
{
    const geographic_offset offset(-2.81 * arcsec, 0.763 * arcsec, 12.5);
    compare_with_proj([&](const point3d& p) { return offset.forward(p); },
                      "+proj=geogoffset +dlon=-2.81 +dlat=0.763 +dh=12.5", true);
    const point3d start{0.1, 0.9, 4.0};
    const point3d there = offset.forward(start);
    const point3d back = offset.inverse()->forward(there);
    EXPECT_NEAR(back.x, start.x, 1e-17);
    EXPECT_NEAR(back.y, start.y, 1e-17);
    EXPECT_NEAR(back.z, start.z, 1e-15);

    struct row {
        double dh;
        int code;
        const char* name;
    };
    const row rows[] = {{0.0, 9619, "Geographic2D Offsets"},
                        {1e-17, 9660, "Geographic3D Offsets"},
                        {std::nan(""), 9660, "Geographic3D Offsets"}};
    for (const row& r : rows) {
        const geographic_offset o(1e-6, 2e-6, r.dh);
        EXPECT_EQ(o.method_code(), r.code) << r.dh;
        EXPECT_EQ(o.method_name(), r.name) << r.dh;
    }
    EXPECT_EQ(offset.type_code(), four_cc("goff"));
    EXPECT_EQ(offset.source_kind(), kind_geographic);
}

TEST(TransformationGeoOperation, RunsTheShiftBothWaysAndRefusesWithoutOne)
{
    transformation_geo_operation op(std::make_unique<molodensky>(wgs84, international, gn_shift));
    EXPECT_EQ(op.type(), operation_transformation_geo);
    const point3d start{dms(2, 7, 46.380), dms(53, 48, 33.820), 73.0};
    const point3d ed50 = op.apply_forward(coordinate("", -1, kind_geographic, start)).position;
    EXPECT_NEAR(ed50.z, 28.02, 0.005);
    const std::unique_ptr<operation> copy = op.clone();
    const point3d back = copy->apply_inverse(coordinate("", -1, kind_geographic, ed50)).position;
    EXPECT_NEAR(back.y, start.y, 0.05 / 6.4e6);
    EXPECT_NEAR(back.z, start.z, 0.05);

    transformation_geo_operation empty(nullptr);
    EXPECT_THROW((void)empty.apply_forward(coordinate("", -1, kind_geographic, start)), invalid_transformation);
    EXPECT_THROW((void)empty.apply_inverse(coordinate("", -1, kind_geographic, start)), invalid_transformation);
    op.release_steps();
    EXPECT_EQ(op.forward_step(), nullptr);
    EXPECT_THROW((void)op.apply_forward(coordinate("", -1, kind_geographic, start)), invalid_transformation);
}

// The Helmert matrices in every mode on random geocentric points against PROJ: the linearised
// matrix (mode 1) is PROJ's default, the exact rotation (mode 0) its +exact, mode 2 (the linearised
// matrix again) an affine, the evaluation point its molobadekas.
TEST(HelmertModes, AgreeWithProjOnRandomPoints)
{
    const point3d t{-82.981, -99.719, -110.709};
    const point3d r_arcsec{-0.5076, 0.1503, 0.3898};
    const double ppm = -0.3143;
    const point3d r{r_arcsec.x * arcsec, r_arcsec.y * arcsec, r_arcsec.z * arcsec};
    const std::string parameters = " +x=-82.981 +y=-99.719 +z=-110.709 +rx=-0.5076 +ry=0.1503 +rz=0.3898 +s=-0.3143";
    for (const int mode : {0, 1}) {
        const affine cf(build_helmert_affine({}, t, r, ppm * 1e-6, mode));
        const affine pv(build_helmert_affine({}, t, point3d{-r.x, -r.y, -r.z}, ppm * 1e-6, mode));
        const std::string exact = mode == 0 ? " +exact" : "";
        compare_with_proj([&](const point3d& p) { return cf.forward(p); },
                          "+proj=helmert +convention=coordinate_frame" + exact + parameters, false);
        compare_with_proj([&](const point3d& p) { return pv.forward(p); },
                          "+proj=helmert +convention=position_vector" + exact + parameters, false);
    }

    // Mode 2: the linearised matrix of mode 1 forward, k·[[1, rz, -ry], [-rz, 1, rx], [ry, -rx, 1]] in
    // column form, then the translation; it differs from mode 1 only in how it is reversed.
    const double k = 1 + 25e-6;
    const point3d big{20 * arcsec, -30 * arcsec, 40 * arcsec};
    const affine diagonal(build_helmert_affine({}, t, big, 25e-6, 2));
    const std::string affine_definition = "+proj=affine +xoff=-82.981 +yoff=-99.719 +zoff=-110.709 +s11=" + number(k) +
                                          " +s12=" + number(k * big.z) + " +s13=" + number(-k * big.y) +
                                          " +s21=" + number(-k * big.z) + " +s22=" + number(k) +
                                          " +s23=" + number(k * big.x) + " +s31=" + number(k * big.y) +
                                          " +s32=" + number(-k * big.x) + " +s33=" + number(k);
    compare_with_proj([&](const point3d& p) { return diagonal.forward(p); }, affine_definition, false);

    const point3d pivot{2464351.59, -5783466.61, 974809.81};
    const affine badekas(build_helmert_affine(pivot, {-270.933, 115.599, -360.226},
                                              point3d{-5.266 * arcsec, -1.238 * arcsec, 2.381 * arcsec}, -5.109e-6, 1));
    compare_with_proj([&](const point3d& p) { return badekas.forward(p); },
                      "+proj=molobadekas +convention=coordinate_frame +x=-270.933 +y=115.599 +z=-360.226 "
                      "+rx=-5.266 +ry=-1.238 +rz=2.381 +s=-5.109 +px=2464351.59 +py=-5783466.61 +pz=974809.81",
                      false);
}

// The four Norway offshore sets, position-vector rotations built as exact matrices, one by one.
// PROJ's +exact composes the three rotations in another order: for the set with rotations near 0.9"
// the second-order terms (omega^2 * R, about 0.13 mm) part the two, so the tolerance is 0.3 mm.
TEST(HelmertModes, NorwayOffshoreSetsAgreeWithProj)
{
    using builtin::HelmertParameters;
    const HelmertParameters* sets[] = {&builtin::kNorwayOffshoreSet1, &builtin::kNorwayOffshoreSet2,
                                       &builtin::kNorwayOffshoreSet3, &builtin::kNorwayOffshoreSet4};
    for (const HelmertParameters* s : sets) {
        const affine m(build_helmert_affine({}, {s->tx, s->ty, s->tz}, point3d{-s->rx, -s->ry, -s->rz}, s->scale, 0));
        const std::string definition = "+proj=helmert +convention=position_vector +exact +x=" + number(s->tx) +
                                       " +y=" + number(s->ty) + " +z=" + number(s->tz) +
                                       " +rx=" + number(s->rx / arcsec) + " +ry=" + number(s->ry / arcsec) +
                                       " +rz=" + number(s->rz / arcsec) + " +s=" + number(s->scale * 1e6);
        compare_with_proj([&](const point3d& p) { return m.forward(p); }, definition, false, 3e-4);
    }
}

TEST(TransformationGeographic, VariantsMethodsAndReversal)
{
    const datum_ellipsoid w("WGS 84", 6378137.0, 298.257223563);
    const datum_ellipsoid intl("International 1924", 6378388.0, 297.0);
    const point3d start{dms(2, 7, 46.380), dms(53, 48, 33.820), 73.0};

    struct row {
        bool abridged, averaging;
        int variant, code;
        const char* name;
        const std::type_info& made;
    };
    const row rows[] = {{false, false, 1, 9604, "Molodensky", typeid(molodensky)},
                        {true, false, 2, 9605, "Abridged Molodensky", typeid(molodensky_abridged)},
                        {true, true, 3, 9605, "Abridged Molodensky", typeid(molodensky_abridged)}};
    for (const row& r : rows) {
        transformation_geographic t(w, intl, gn_shift, r.abridged, r.averaging);
        EXPECT_EQ(t.get_variant(), r.variant);
        EXPECT_EQ(t.method_code(), r.code);
        EXPECT_EQ(t.method_name(), r.name);
        EXPECT_EQ(t.operation_type(), operation_transformation_geo);
        const auto made = t.create_transform();
        EXPECT_EQ(made->type_descriptor(), r.made) << r.name;
        EXPECT_NEAR(made->forward(start).z, 28.05, 0.05) << r.name;
        // Reversed twice: the same descriptor.
        t.swap_direction();
        EXPECT_EQ(t.get_source_ellipsoid().semi_major_axis, 6378388.0);
        EXPECT_EQ(t.get_offsets(), (point3d{-84.87, -96.49, -116.95}));
        const point3d back = t.create_transform()->forward(made->forward(start));
        EXPECT_NEAR(back.z, start.z, 0.05) << r.name;
        t.swap_direction();
        EXPECT_EQ(t.get_source_ellipsoid().semi_major_axis, 6378137.0);
        EXPECT_EQ(t.get_offsets(), gn_shift);
        EXPECT_EQ(t.get_scale(), 1.0);
    }

    // Offsets between equal ellipsoids: identity when zero; a 1e-17 height offset is 2-D for the
    // descriptor and 3-D for the transform it makes.
    EXPECT_TRUE(transformation_geographic(0, 0, 0).is_identity());
    EXPECT_EQ(transformation_geographic(0, 0, 0).create_transform()->type_code(), four_cc("iden"));
    const transformation_geographic tiny(1e-6, 2e-6, 1e-17);
    EXPECT_EQ(tiny.method_code(), 9619);
    EXPECT_EQ(tiny.method_name(), "Geographic2D Offsets");
    EXPECT_EQ(tiny.create_transform()->method_code(), 9660);
    EXPECT_EQ(transformation_geographic(1e-6, 2e-6, 3.0).method_name(), "Geographic3D Offsets");
    // Zero shift between different ellipsoids is still a Molodensky shift.
    const transformation_geographic between(w, intl, {}, false, false);
    EXPECT_FALSE(between.is_identity());
    EXPECT_EQ(between.create_transform()->method_code(), 9604);

    // The operation around the transform.
    transformation_geographic offsets(-2.81 * arcsec, 0.763 * arcsec, 0.0);
    const std::unique_ptr<operation> op = offsets.create_operation();
    EXPECT_EQ(op->type(), operation_transformation_geo);
    const point3d moved = op->apply_forward(coordinate("", -1, kind_geographic, start)).position;
    EXPECT_NEAR(moved.x - start.x, -2.81 * arcsec, 1e-15);
    EXPECT_NEAR(moved.y - start.y, 0.763 * arcsec, 1e-15);
    const std::unique_ptr<transformation> copy = offsets.clone();
    EXPECT_EQ(copy->method_code(), 9619);
}

}  // namespace molodensky_tests

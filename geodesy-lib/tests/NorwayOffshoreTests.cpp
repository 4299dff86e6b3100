/*
 * Checks the two Norway offshore transforms by rebuilding each latitude band from its parts: the
 * North Sea polynomial and the numbered Helmert sets. The transforms take and give geocentric
 * metres while the polynomial works on longitude and latitude in radians, so expected values go
 * through to_llh and to_xyz around it. Later tests climb one layer at a time, from the bare
 * transforms to the operations built from a model number and then to a definition run by the
 * coordinate manager. That last test compares with PROJ and is compiled in full when its header is
 * found.
 */
#include "TestAngles.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/CoordinateTransform.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/NorwayOffshore.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <cmath>
#include <numbers>
#include <string>

#if __has_include(<proj.h>)
#include <proj.h>
// Selects the body of the manager test; without it that test reports the absent oracle instead of
// comparing anything.
#define NORWAY_HAVE_PROJ 1
#endif

using namespace Zel::geo2;

namespace {

// The two converters below are built from this ellipsoid. Constants in one file are initialised in
// the order they are declared, so it has to stay above them.
const ellipsoid intl(6378388.0, 297.0);
const geographic_to_geocentric to_xyz(intl);
const geocentric_to_geographic to_llh(intl);

// Takes degrees and gives geocentric metres on the International ellipsoid, the form the
// transforms expect. Band limits can thus be written as plain latitudes.
point3d at(double lon_deg, double lat_deg, double h = 50.0)
{
    return to_xyz.forward({lon_deg * deg, lat_deg * deg, h});
}

// Compares each axis on its own, so the tolerance bounds a component and not the distance. For
// geocentric points it is in metres.
void expect_near(const point3d& a, const point3d& b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace

TEST(NorthSeaPolynomial, ConstantTermsAt55North)
{
    // At this point the expected shift is just the constant terms, about -5.56e-06 degrees in
    // latitude and 1.49e-05 in longitude. The flag sets the sign: true adds the shift, false takes
    // the same amounts away. Height is not touched, hence the exact comparison with 7.
    const point3d g{0.0, 55.0 * deg, 7.0};
    const point3d added = apply_north_sea_polynomial(g, true);
    EXPECT_NEAR(added.y / deg - 55.0, -5.56098e-06, 1e-15);
    EXPECT_NEAR(added.x / deg, 1.48944e-05, 1e-15);
    EXPECT_EQ(added.z, 7.0);
    const point3d taken = apply_north_sea_polynomial(g, false);
    EXPECT_NEAR(taken.y / deg - 55.0, 5.56098e-06, 1e-15);
    EXPECT_NEAR(taken.x / deg, -1.48944e-05, 1e-15);
}

TEST(NorwayOffshore1991, LatitudeBands)
{
    const norway_offshore_1991 interpolation(0);
    const affine& h1 = norway_offshore_helmert(1);
    const affine& h2 = norway_offshore_helmert(2);

    // 62°N exactly and below: the polynomial, then H1.
    const point3d p62 = at(3.0, 62.0);
    // The input is geocentric, so the expected value is formed by going to geographic, adding the
    // polynomial, returning to geocentric and applying H1 last.
    expect_near(interpolation.forward(p62),
                h1.forward(to_xyz.forward(apply_north_sea_polynomial(to_llh.forward(p62), true))), 1e-6, "62N");
    // 65°N exactly: H2, then H1.
    const point3d p65 = at(3.0, 65.0);
    expect_near(interpolation.forward(p65), h1.forward(h2.forward(p65)), 1e-6, "65N");
    // 63.5°N: halfway between the polynomial at 62° and H2 at 65°, in every component.
    const point3d mid = at(3.0, 63.5, 50.0);
    // The lower end of the interpolation is taken at 62°N and the upper end at 65°N, both at the
    // longitude and height of the point itself and not at its own latitude.
    const point3d a = apply_north_sea_polynomial({3.0 * deg, 62.0 * deg, 50.0}, true);
    const point3d b = to_llh.forward(h2.forward(at(3.0, 65.0, 50.0)));
    // The weight is (63.5 - 62) / (65 - 62) = 0.5, so a plain mean serves. It is formed in
    // longitude, latitude and height; H1 follows after the return to geocentric.
    const point3d half{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    expect_near(interpolation.forward(mid), h1.forward(to_xyz.forward(half)), 1e-6, "63.5N");
    // Model 1 keeps the polynomial at 70°N.
    const point3d p70 = at(10.0, 70.0);
    expect_near(norway_offshore_1991(1).forward(p70),
                h1.forward(to_xyz.forward(apply_north_sea_polynomial(to_llh.forward(p70), true))), 1e-6, "model 1");

    // The reverse class returns close to the start (the polynomial is reversed at the shifted point).
    for (const double lat : {56.0, 62.0, 63.5, 66.0}) {
        // The four latitudes reach each branch: 56 and 62 use the polynomial, 63.5 the
        // interpolation and 66 H2. The 0.01 m tolerance leaves room for the reverse working from
        // the shifted point.
        const point3d start = at(4.0, lat);
        const point3d back = interpolation.inverse()->forward(interpolation.forward(start));
        expect_near(back, start, 0.01, "round trip");
    }
    EXPECT_EQ(interpolation.method_code(), 9620);
    // A reverse class reports the forward method code with its sign changed.
    EXPECT_EQ(interpolation.inverse()->method_code(), -9620);
    EXPECT_EQ(interpolation.inverse()->type_code(), four_cc("rnor"));
    EXPECT_EQ(interpolation.clone()->forward(mid), interpolation.forward(mid));
}

TEST(NorwayOffshore2001, BandsAndModels)
{
    const affine& h1 = norway_offshore_helmert(1);
    const affine& h3 = norway_offshore_helmert(3);
    const affine& h4 = norway_offshore_helmert(4);
    // North of 62° both models give H3 alone. They part further south, where model 2 takes the
    // polynomial and H1 while model 3 applies H4.
    const norway_offshore_2001 recommendation(2), approximation(3);
    const point3d north = at(5.0, 64.0), south = at(2.0, 58.0), edge = at(2.0, 62.0);
    expect_near(recommendation.forward(north), h3.forward(north), 1e-9, "north of 62");
    expect_near(approximation.forward(north), h3.forward(north), 1e-9, "north of 62, model 3");
    expect_near(approximation.forward(south), h4.forward(south), 1e-9, "model 3 south");
    // 62°N exactly takes the polynomial.
    expect_near(recommendation.forward(edge),
                h1.forward(to_xyz.forward(apply_north_sea_polynomial(to_llh.forward(edge), true))), 1e-9, "62N");
    // The reverse decides the band after the inverse of H1 but applies H3's inverse to its input.
    const reverse_norway_offshore_2001 reverse(2);
    const point3d shifted = recommendation.forward(north);
    // Comparing with the plain inverse of H3 shows that the trial step through H1 selects the band
    // and leaves no trace in the result.
    expect_near(reverse.forward(shifted), inverse_affine(h3).forward(shifted), 1e-9, "reverse north");
    expect_near(reverse.forward(shifted), north, 1e-6, "reverse north trip");
    // The southern trip is held to 0.01 m and the northern one to 1e-6 m: the north undoes one
    // affine exactly, whereas the south evaluates the polynomial at a slightly different point.
    expect_near(reverse.forward(recommendation.forward(south)), south, 0.01, "reverse south trip");
    EXPECT_EQ(recommendation.method_code(), 9920);
    EXPECT_EQ(recommendation.type_code(), four_cc("fno1"));
    EXPECT_EQ(reverse.type_code(), four_cc("rno1"));
}

TEST(NorwayOffshoreTransformation, ModelsBuildTheirOperations)
{
    // Pairs a model number with the method name it must report and with the operation class it
    // must build.
    struct row {
        int model;
        const char* name;
        bool year2001;
    };
    // Numbers outside 0 to 3 still build a working operation: 4 falls to the 2001 class and -1 to
    // the 1991 class, and both report the unknown name.
    const row rows[] = {{0, "Norway Offshore Interpolation", false}, {1, "Norway North Sea Polynomial", false},
                        {2, "Norway Offshore Recommendation", true}, {3, "Norway Offshore Approximation", true},
                        {4, "unknown transformation", true},         {-1, "unknown transformation", false}};
    const point3d p = at(3.0, 63.0);
    for (const row& r : rows) {
        norway_offshore_transformation t(r.model);
        EXPECT_EQ(t.method_name(), r.name);
        EXPECT_EQ(t.operation_type(), operation_norway_offshore);
        // This transformation offers no bare transform; callers have to go through
        // create_operation and must expect null here.
        EXPECT_EQ(t.create_transform(), nullptr);
        const std::unique_ptr<operation> op = t.create_operation();
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->type(), operation_norway_offshore);
        EXPECT_EQ(dynamic_cast<norway_offshore_operation_2001*>(op.get()) != nullptr, r.year2001) << r.model;
        // Forward runs the transform; inverse the reverse transform.
        const point3d out = op->apply_forward(coordinate("", -1, kind_geocentric, p)).position;
        // Maps a number outside the range to the model whose result is expected: 4 to 2 and -1 to
        // 0. At 63°N models 2 and 3 agree, so for the 2001 class either would give the same
        // expected point.
        const int same = r.model > 3 ? 2 : (r.model < 0 ? 0 : r.model);
        if (r.year2001)
            EXPECT_EQ(out, norway_offshore_2001(same).forward(p)) << r.model;
        else
            EXPECT_EQ(out, norway_offshore_1991(same).forward(p)) << r.model;
        // The way back runs on the clone, which shows that a copy carries a usable reverse
        // transform as well.
        const std::unique_ptr<operation> copy = op->clone();
        const point3d back = copy->apply_inverse(coordinate("", -1, kind_geocentric, out)).position;
        expect_near(back, p, 0.01, r.name);
    }
}

// A definition ED50 -> WGS 84, as the EPSG records of the Helmert sets run, carries ED50 points to
// WGS 84: north of 65 deg model 0 is EPSG 8047 (1147 then 1146), north of 62 deg model 2 is EPSG 1612
// (rotations as the library stores them, in arc-seconds).
TEST(NorwayOffshoreInManager, DefinitionFromEd50ToWgs84RunsAsTheEpsgRecords)
{
#if NORWAY_HAVE_PROJ
    // The helmert text is the middle of a PROJ pipeline and sits between the two cart steps.
    struct row {
        int model;
        double lon, lat;
        const char* helmert;
    };
    // The pieces are joined without separators, so this string and each helmert text must end in a
    // space.
    const std::string cart_in = "+step +proj=cart +ellps=intl ";
    const std::string cart_out = "+step +inv +proj=cart +ellps=WGS84";
    const row rows[] = {
        {0, 6.0, 67.5,
         "+step +proj=helmert +convention=position_vector +exact +x=-1.51 +y=-0.84 +z=-3.5 +rx=-0.390459278 "
         "+ry=-0.141703922 +rz=-0.570115924 +s=0.609 "
         "+step +proj=helmert +convention=position_vector +exact +x=-82.981 +y=-99.719 +z=-110.709 "
         "+rx=-0.104700016 +ry=0.0310016 +rz=0.080402021 +s=-0.3143 "},
        {2, 4.0, 64.0,
         "+step +proj=helmert +convention=position_vector +exact +x=-116.641 +y=-56.931 +z=-110.559 +rx=0.893002852 "
         "+ry=0.920992986 +rz=-0.916991449 +s=-3.52 "},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.model);
        coordinate_manager m;
        m.add_survey_datum(geodetic_datum("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
        m.add_geodetic_datum(geodetic_datum("WGS 84", datum_ellipsoid::wgs_84(), datum_meridian::greenwich()));
        norway_offshore_transformation model(r.model);
        transformation_definition d;
        d.set_item_names("ED50", "WGS 84");
        d.set_transformation(&model, true);
        ASSERT_GE(m.add_transformation_definition(d), 0);
        coordinate_transform t;
        // The manager is moved into the transform, so both datums and the definition have to be
        // added before this point. Each row builds a new one.
        t.add_and_select(std::move(m));
        // Used for both ends, so the transform takes and returns degrees, as the comparison below
        // relies on.
        constexpr int geographic_degrees = 0x212;
        ASSERT_TRUE(t.set_path_by_name("ED50", geographic_degrees, "WGS 84", geographic_degrees));

        PJ_CONTEXT* context = proj_context_create();
        PJ* peer = proj_create(context, ("+proj=pipeline " + cart_in + r.helmert + cart_out).c_str());
        ASSERT_NE(peer, nullptr);
        const point3d ours = t.forward({r.lon, r.lat, 30.0});
        // The pipeline begins and ends with cart, which works in radians here. Its input is
        // therefore multiplied by deg and its angles divided by deg, while v[2] is a height in
        // metres.
        const PJ_COORD e = proj_trans(peer, PJ_FWD, proj_coord(r.lon * deg, r.lat * deg, 30.0, 0));
        // 0.3 mm: PROJ composes the exact rotations in another order (see the Helmert set test).
        EXPECT_NEAR(ours.x, e.v[0] / deg, 3e-4 / 111000.0 / std::cos(r.lat * deg));
        // A degree of latitude is about 111000 m, so 0.3 mm is about 2.7e-9 degrees. A degree of
        // longitude shrinks with the cosine of the latitude, so the limit above grows, to about
        // 7.1e-9 at 67.5°N.
        EXPECT_NEAR(ours.y, e.v[1] / deg, 3e-4 / 111000.0);
        EXPECT_NEAR(ours.z, e.v[2], 3e-4);
        // And back.
        const point3d back = t.inverse()->forward(ours);
        // In latitude 1e-9 degrees is about 0.1 mm, so the return trip is held tighter than the
        // comparison with PROJ.
        EXPECT_NEAR(back.x, r.lon, 1e-9);
        EXPECT_NEAR(back.y, r.lat, 1e-9);
        proj_destroy(peer);
        proj_context_destroy(context);
    }
#else
    TAMSORA_ORACLE_MISSING("PROJ not found");
#endif
}

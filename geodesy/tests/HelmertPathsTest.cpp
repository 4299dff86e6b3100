// The seven-parameter shift as the three paths apply it: the set-up's conversions (what the
// test tool computes with), the classic shift objects and the geodesy library's matrix, for
// each matrix kind, both rotation conventions and rotations of 1" to 30" on every axis,
// against PROJ (linked as an oracle only):
// - kind 0, the exact rotation Rz·Ry·Rx: the pipeline of three single-axis +exact Helmert
//   steps, x first, then the translation and scale (PROJ's single +exact step composes the
//   axes the other way round; the difference is printed, not checked);
// - kinds 1 and 2 forward: PROJ's linearised Helmert;
// - back: kinds 0 and 1 undo the forward shift exactly; kind 2 is PROJ's forward step with
//   every parameter negated (also the library's inverted parameters of kind 2).
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#if !defined(TAMSORA_HAVE_PROJ) && __has_include(<proj.h>)
// A build that has already defined the macro keeps its own value, even 0, because only an
// undefined macro is set here. If it stays undefined, the later #if reads it as 0 and the PROJ
// code is left out.
#define TAMSORA_HAVE_PROJ 1
#endif
#if TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "database/codecs/HelmertParameters.h"
#include "database/codesets/Units.h"
#include "database/records/HdrList.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/DatumShift.h"
#include "geodesy/DatumShiftFactory.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/Ellipsoid.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "RecordTestSupport.h"

using namespace classictest;
using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::HelmertParameters;

namespace {

using Vec = std::array<double, 3>;

// The result is in metres, as the coordinates are.
double Distance(const Vec& a, const Vec& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// A record 206 from datum 1 to datum 2.
Bytes ShiftImage(const std::array<double, 7>& p, bool coordinateFrame, std::int32_t kind, std::int32_t unit)
{
    // The array p holds the translation in metres at 0 to 2, the rotations in the given unit at 3
    // to 5, and the scale in parts per million at 6. The rotations are stored as passed, so the
    // caller must convert them to the unit first.
    DatumShiftRecord s;
    s.source = 1;
    s.target = 2;
    s.convention = coordinateFrame ? 1 : 0;
    s.rotationUnit = unit;
    s.inversion = kind;
    s.translation = {p[0], p[1], p[2]};
    s.rotation = {p[3], p[4], p[5]};
    s.scalePpm = p[6];
    return s.ToImage();
}

// Seventeen significant digits are enough for a double to survive the trip through text, so PROJ
// works with the same numbers as the record. std::to_string would stop at six decimals.
std::string Number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

#if TAMSORA_HAVE_PROJ
// Holds one PROJ context for its lifetime, while each Forward call builds and frees its own
// transformation. This is slow for many points but lets every call name a different definition.
struct Proj {
    PJ_CONTEXT* context = proj_context_create();
    ~Proj() { proj_context_destroy(context); }
    Vec Forward(const std::string& definition, const Vec& x) const
    {
        PJ* p = proj_create(context, definition.c_str());
        EXPECT_NE(p, nullptr) << definition;
        // After a definition that PROJ refuses, the NaN result also fails the later EXPECT_LE
        // checks, since no comparison with NaN is true.
        if (!p)
            return {NAN, NAN, NAN};
        const PJ_COORD out = proj_trans(p, PJ_FWD, proj_coord(x[0], x[1], x[2], 0));
        proj_destroy(p);
        return {out.xyz.x, out.xyz.y, out.xyz.z};
    }
};
#endif

}  // namespace

// Every combination of 4 angles, 2 conventions, 3 kinds and 2 units gives one record, 48 in all,
// and each is applied to 25 points. All paths are built from that same record image or its
// parameters, so a difference comes from how a path reads or applies them.
TEST(HelmertPaths, EveryPathAppliesTheKindOfTheRecordAsProjDoes)
{
#if !TAMSORA_HAVE_PROJ
    TAMSORA_ORACLE_MISSING("PROJ (libproj-dev) for the Helmert steps");
#else
    const Proj proj;
    const Vec translation{-87.0, -98.0, -121.0};
    const double ppm = 2.5;
    // Earth-centred points over the globe, 100 m above a sphere of the ellipsoid's size.
    std::vector<Vec> points;
    // The order matters to the printout at the end, which picks a point by index: there are five
    // longitudes for each latitude, with longitude running fastest.
    for (double lat : {-80.0, -35.0, 0.0, 47.0, 89.0})
        for (double lon : {-170.0, -60.0, 0.0, 10.0, 135.0}) {
            const double r = 6378237.0, f = lat * kClassicPi / 180.0, l = lon * kClassicPi / 180.0;
            points.push_back({r * std::cos(f) * std::cos(l), r * std::cos(f) * std::sin(l), r * std::sin(f)});
        }
    CEllipsoid source("International 1924", 6378388.0, 297.0), target("WGS 84", 6378137.0, 298.257223563);
    // Keys hold the angle, the kind and the direction but not the convention or unit, so each
    // figure is the worst over those. A new key starts at 0.0 through operator[].
    std::map<std::string, double> worst;
    for (const double seconds : {1.0, 5.0, 10.0, 30.0})
        for (const bool frame : {false, true})
            for (const std::int32_t kind : {0, 1, 2})
                for (const std::int32_t unit : {0, 1}) {
                    // Rotations of `seconds` on each axis, the signs mixed, in the record's unit.
                    const double perUnit = unit == 0 ? 1.0 : Zel::geo2::codecs::ArcSecondsPerRotationUnit(1);
                    const Vec arcsec{seconds, -seconds, seconds};
                    // Dividing by the arc-seconds in one stored unit turns the angle into that
                    // unit: 30 arc-seconds in microradians is 30 / 0.2062648 = 145.44. Both units
                    // therefore describe the same rotation and share one expected result.
                    const std::array<double, 7> p{translation[0],
                                                  translation[1],
                                                  translation[2],
                                                  arcsec[0] / perUnit,
                                                  arcsec[1] / perUnit,
                                                  arcsec[2] / perUnit,
                                                  ppm};
                    const Bytes image = ShiftImage(p, frame, kind, unit);
                    const std::string label = std::to_string(static_cast<int>(seconds)) + "\" kind " +
                                              std::to_string(kind) + (frame ? " CF" : " PV") +
                                              (unit == 1 ? " urad" : " arcsec");
                    // PROJ's definitions of the forward step and of the way back.
                    const std::string convention =
                        frame ? " +convention=coordinate_frame" : " +convention=position_vector";
                    // Each step turns about a single axis, so PROJ's own order of axes cannot
                    // matter within it. The order of the steps in the pipeline alone decides the
                    // composition.
                    const auto rot = [&](const char* axis, double v) {
                        return "+step +proj=helmert +exact" + convention + " +" + axis + "=" + Number(v) + " ";
                    };
                    // Translation and scale carry no convention here, because PROJ needs one only
                    // where rotations are given. The linearised definition adds it itself.
                    const std::string move =
                        " +x=" + Number(p[0]) + " +y=" + Number(p[1]) + " +z=" + Number(p[2]) + " +s=" + Number(ppm);
                    // PROJ takes rotations in arc-seconds, so the definitions use arcsec and not
                    // the stored values in p, which may be microradians.
                    const std::string forward =
                        kind == 0 ? "+proj=pipeline " + rot("rx", arcsec[0]) + rot("ry", arcsec[1]) +
                                        rot("rz", arcsec[2]) + "+step +proj=helmert" + move
                                  : "+proj=helmert" + convention + move + " +rx=" + Number(arcsec[0]) +
                                        " +ry=" + Number(arcsec[1]) + " +rz=" + Number(arcsec[2]);
                    // This is used for kind 2 alone. It always is the linearised step, and it does
                    // not lead back exactly to the start, which is why kind 2 has its own expected
                    // point on the way back.
                    const std::string negated = "+proj=helmert" + convention + " +x=" + Number(-p[0]) +
                                                " +y=" + Number(-p[1]) + " +z=" + Number(-p[2]) +
                                                " +s=" + Number(-ppm) + " +rx=" + Number(-arcsec[0]) +
                                                " +ry=" + Number(-arcsec[1]) + " +rz=" + Number(-arcsec[2]);

                    // The set-up's path: earth-centred on datum 1 to datum 2 and back.
                    CHdrList header;
                    const Bytes d1 = DatumRecord(1, "ED50", "International 1924", 6378388.0, 297.0);
                    const Bytes d2 = DatumRecord(2, "WGS 84", "WGS 84", 6378137.0, 298.257223563);
                    const Bytes projection = ProjectionRecord(1);
                    // The datum with id 1 is added first and is addressed as index 0 in the
                    // conversions below, and the datum with id 2 as index 1. Swapping these two
                    // entries would turn the direction round.
                    header.AddEntry(13, static_cast<std::int32_t>(d1.size()), d1.data());
                    header.AddEntry(13, static_cast<std::int32_t>(d2.size()), d2.data());
                    header.AddEntry(206, static_cast<std::int32_t>(image.size()), image.data());
                    header.AddEntry(16, static_cast<std::int32_t>(projection.size()), projection.data());
                    CDatumTrafo trafo;
                    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), false, 0, 1, 0)) << label;
                    // The classic shift object and the library's matrix.
                    const std::unique_ptr<CDatumShift> shift =
                        CreateDatumShift(1, 0, image, Bytes(40, 0), {}, {}, &source, &target, nullptr, {});
                    ASSERT_TRUE(shift) << label;
                    // From gives radians in the position-vector sense, having already changed the
                    // sign for a coordinate-frame record.
                    const HelmertParameters h = HelmertParameters::From(DatumShiftRecord::Read(image));
                    // The library's transformation of the record, in base units (coordinate-frame radians).
                    using Zel::geo2::unit_of_measure;
                    // The matrix is told that its rotations are coordinate-frame ones, so the sign
                    // is turned once more. A position-vector record of 30 arc-seconds about x has
                    // h.rotation[0] = 1.454e-4 and cf.x = -1.454e-4.
                    const Zel::geo2::point3d cf{-h.rotation[0], -h.rotation[1], -h.rotation[2]};
                    const Zel::geo2::transformation_matrix library(
                        {translation[0], translation[1], translation[2]}, cf, ppm, unit_of_measure::meter(),
                        unit_of_measure::radian(), unit_of_measure::part_per_million(), Zel::geo2::coordinate_frame,
                        kind);
                    const std::unique_ptr<Zel::geo2::transform> matrix = library.create_transform();

                    for (const Vec& x : points) {
                        const Vec expected = proj.Forward(forward, x);
                        // ConvertPoint works in place: a holds the source point before the call
                        // and the shifted one after it.
                        ClassicPoint a{x[0], x[1], x[2]};
                        ASSERT_TRUE(
                            trafo.ConvertPoint(a, CoordinateKind::kCartesian, CoordinateKind::kCartesian, 0, 1, false))
                            << label;
                        CGeocentricPoint in, b;
                        // The ellipsoid of the input point tells the shift object which way to go.
                        // With the source ellipsoid it shifts forward, and the way back below uses
                        // the same object with the target ellipsoid.
                        in.ellipsoid = &source;
                        in.x = x[0], in.y = x[1], in.z = x[2];
                        ASSERT_TRUE(shift->ShiftGeocentric(in, b)) << label;
                        const Zel::geo2::point3d c = matrix->forward(Zel::geo2::point3d{x[0], x[1], x[2]});
                        const double paths[] = {Distance({a.first, a.second, a.third}, expected),
                                                Distance({b.x, b.y, b.z}, expected),
                                                Distance({c.x, c.y, c.z}, expected)};
                        for (const double d : paths) {
                            // The limit is 0.1 mm. At 30 arc-seconds the product of two angles is
                            // about 2.1e-8, or 0.13 m at the earth's radius, so a path that took
                            // the exact matrix for the linearised one would be far outside it.
                            EXPECT_LE(d, 1e-4) << label << " forward";
                            worst[std::to_string(static_cast<int>(seconds)) + "\" kind " + std::to_string(kind)] =
                                std::max(worst[std::to_string(static_cast<int>(seconds)) + "\" kind " +
                                               std::to_string(kind)],
                                         d);
                        }

                        // Back from PROJ's target: kinds 0 and 1 to the start, kind 2 by the negated step.
                        const Vec back = kind == 2 ? proj.Forward(negated, expected) : x;
                        // The way back starts from PROJ's target point and not from each path's
                        // own forward result, so an error made forward cannot cancel out against
                        // the same error made backward.
                        ClassicPoint e{expected[0], expected[1], expected[2]};
                        ASSERT_TRUE(
                            trafo.ConvertPoint(e, CoordinateKind::kCartesian, CoordinateKind::kCartesian, 1, 0, false));
                        CGeocentricPoint there, f;
                        there.ellipsoid = &target;
                        there.x = expected[0], there.y = expected[1], there.z = expected[2];
                        ASSERT_TRUE(shift->ShiftGeocentric(there, f));
                        const std::string backKey =
                            std::to_string(static_cast<int>(seconds)) + "\" kind " + std::to_string(kind) + " back";
                        for (const double d :
                             {Distance({e.first, e.second, e.third}, back), Distance({f.x, f.y, f.z}, back)})
                            worst[backKey] = std::max(worst[backKey], d);
                        EXPECT_LE(Distance({e.first, e.second, e.third}, back), 1e-4) << label << " back, set-up";
                        EXPECT_LE(Distance({f.x, f.y, f.z}, back), 1e-4) << label << " back, shift object";
                        const Zel::geo2::point3d g =
                            matrix->inverse()->forward(Zel::geo2::point3d{expected[0], expected[1], expected[2]});
                        EXPECT_LE(Distance({g.x, g.y, g.z}, back), 1e-4) << label << " back, library matrix";
                        worst[backKey] = std::max(worst[backKey], Distance({g.x, g.y, g.z}, back));
                        if (kind == 2) {
                            // Its inverted parameters are the negated ones.
                            Zel::geo2::point3d pivot{}, t{translation[0], translation[1], translation[2]}, w = cf;
                            // The inversion works on the scale difference, not on the factor: 2.5
                            // parts per million gives h.scale = 1.0000025 and d = 2.5e-6.
                            double d = h.scale - 1.0;
                            // The parameters are inverted in place, and the matrix below is built
                            // from the changed values. It is then applied forward, since the
                            // inverse is already in the parameters.
                            Zel::geo2::invert_helmert_parameters(pivot, t, w, d, 0, kind, 1.0, 1.0, 1.0);
                            const Zel::geo2::point3d k =
                                Zel::geo2::affine(Zel::geo2::build_helmert_affine(pivot, t, w, d, kind))
                                    .forward({expected[0], expected[1], expected[2]});
                            EXPECT_LE(Distance({k.x, k.y, k.z}, back), 1e-4) << label << " back, inverted parameters";
                        }
                    }
                }
    // The map is sorted as text, so the figures for 10 and 30 arc-seconds are printed before those
    // for 5.
    for (const auto& [what, d] : worst)
        std::cout << "[ figures  ] " << what << ": worst " << d * 1e3 << " mm from PROJ\n";

    // What the other composition and the small angles would have given, at the first point.
    for (const double seconds : {1.0, 5.0, 10.0, 30.0}) {
        const std::string r = " +rx=" + Number(seconds) + " +ry=" + Number(-seconds) + " +rz=" + Number(seconds);
        // Index 8 is the fourth longitude of the second latitude, that is latitude -35 and
        // longitude 10.
        const Vec x = points[8];
        const Vec exact = proj.Forward("+proj=helmert +exact +convention=position_vector" + r, x);
        const Vec linear = proj.Forward("+proj=helmert +convention=position_vector" + r, x);
        // The same three single-axis steps as the kind 0 pipeline above, but without translation
        // and scale, so the printed distances come from the rotation alone.
        const Vec ours = proj.Forward(
            "+proj=pipeline " + std::string("+step +proj=helmert +exact +convention=position_vector +rx=") +
                Number(seconds) + " +step +proj=helmert +exact +convention=position_vector +ry=" + Number(-seconds) +
                " +step +proj=helmert +exact +convention=position_vector +rz=" + Number(seconds),
            x);
        std::cout << "[ figures  ] " << seconds << "\": exact against small-angle " << Distance(ours, linear) * 1e3
                  << " mm, against PROJ's single +exact step " << Distance(ours, exact) * 1e3 << " mm\n";
    }
#endif
}

// Ten parameters of matrix kind 2, in the set-up and in the shift object: forward PROJ's
// molobadekas; back the first-order inverse about the centre moved by the translation, that is
// PROJ's molobadekas with every parameter negated and the pivot at C + T. A centre at the
// earth's centre is moved too (the way back differs from the seven-parameter one there).
TEST(HelmertPaths, TenParametersOfKindTwoGoBackAboutTheMovedCentre)
{
#if !TAMSORA_HAVE_PROJ
    TAMSORA_ORACLE_MISSING("PROJ (libproj-dev) for the Molodensky-Badekas steps");
#else
    const Proj proj;
    // The rotations differ in size on each axis and one is negative, so exchanged axes or a lost
    // sign would show in the result.
    const std::array<double, 7> p{-87.0, -98.0, -121.0, 5.0, -3.0, 8.0, 2.5};
    CEllipsoid source("International 1924", 6378388.0, 297.0), target("WGS 84", 6378137.0, 298.257223563);
    // The array q has the same layout as in ShiftImage, with rotations in arc-seconds. The pivot
    // is passed separately because it is moved for the way back.
    const auto badekas = [](const std::array<double, 7>& q, const Vec& pivot) {
        return "+proj=molobadekas +convention=position_vector +x=" + Number(q[0]) + " +y=" + Number(q[1]) +
               " +z=" + Number(q[2]) + " +rx=" + Number(q[3]) + " +ry=" + Number(q[4]) + " +rz=" + Number(q[5]) +
               " +s=" + Number(q[6]) + " +px=" + Number(pivot[0]) + " +py=" + Number(pivot[1]) +
               " +pz=" + Number(pivot[2]);
    };
    for (const Vec& centre : {Vec{3900000.0, 300000.0, 5000000.0}, Vec{0.0, 0.0, 0.0}}) {
        Bytes image = ShiftImage(p, false, 2, 0);
        // ShiftImage has no argument for the method, so the image is read, given method 10 and
        // written over itself, which leaves its other values as they were.
        DatumShiftRecord record = DatumShiftRecord::Read(image);
        record.method = 10;
        record.WriteTo(image);
        Zel::geo2::codecs::RotationPointRecord rotation;
        // The point names the same pair of datums as the shift record.
        rotation.source = 1, rotation.target = 2, rotation.used = 1;
        rotation.x = centre[0], rotation.y = centre[1], rotation.z = centre[2];
        const auto pointImage = rotation.ToImage();
        const Bytes point(pointImage.begin(), pointImage.end());
        CHdrList header;
        const Bytes d1 = DatumRecord(1, "ED50", "International 1924", 6378388.0, 297.0);
        const Bytes d2 = DatumRecord(2, "WGS 84", "WGS 84", 6378137.0, 298.257223563);
        const Bytes projection = ProjectionRecord(1);
        for (const auto& [id, r] : {std::pair{13, &d1}, {13, &d2}, {206, &image}, {188, &point}, {16, &projection}})
            header.AddEntry(id, static_cast<std::int32_t>(r->size()), r->data());
        CDatumTrafo trafo;
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), false, 0, 1, 0));
        // The method is passed here as an argument besides standing in the record, and the two
        // must agree. The set-up gets no such argument and has the header records alone to go by.
        const std::unique_ptr<CDatumShift> shift =
            CreateDatumShift(1, 10, image, point, {}, {}, &source, &target, nullptr, {});
        ASSERT_TRUE(shift);
        const std::string forward = badekas(p, centre);
        // The first centre moves to (3899913, 299902, 4999879) and the zero centre to (-87, -98,
        // -121). The second move matters too: 8 arc-seconds acting on the 98 m translation is
        // about 3.8 mm, against a limit of a thousandth of a millimetre.
        const std::string back = badekas({-p[0], -p[1], -p[2], -p[3], -p[4], -p[5], -p[6]},
                                         {centre[0] + p[0], centre[1] + p[1], centre[2] + p[2]});
        for (double lat : {-60.0, 0.0, 47.0, 80.0})
            for (double lon : {-150.0, 10.0, 100.0}) {
                const double r = 6378237.0, f = lat * kClassicPi / 180.0, l = lon * kClassicPi / 180.0;
                const Vec x{r * std::cos(f) * std::cos(l), r * std::cos(f) * std::sin(l), r * std::sin(f)};
                // The expected point of the way back is home and not x, because a first-order
                // inverse leaves second-order terms. The square of 8 arc-seconds times the earth's
                // radius is about 9.6 mm.
                const Vec there = proj.Forward(forward, x), home = proj.Forward(back, there);
                ClassicPoint a{x[0], x[1], x[2]}, b{there[0], there[1], there[2]};
                ASSERT_TRUE(trafo.ConvertPoint(a, CoordinateKind::kCartesian, CoordinateKind::kCartesian, 0, 1, false));
                ASSERT_TRUE(trafo.ConvertPoint(b, CoordinateKind::kCartesian, CoordinateKind::kCartesian, 1, 0, false));
                CGeocentricPoint in, out, onTarget, returned;
                in.ellipsoid = &source, in.x = x[0], in.y = x[1], in.z = x[2];
                // As in the test above, the target ellipsoid on the input makes the shift object
                // go back.
                onTarget.ellipsoid = &target, onTarget.x = there[0], onTarget.y = there[1], onTarget.z = there[2];
                ASSERT_TRUE(shift->ShiftGeocentric(in, out));
                ASSERT_TRUE(shift->ShiftGeocentric(onTarget, returned));
                EXPECT_LE(Distance({a.first, a.second, a.third}, there), 1e-6) << lat << " " << lon;
                EXPECT_LE(Distance({out.x, out.y, out.z}, there), 1e-6) << lat << " " << lon;
                EXPECT_LE(Distance({b.first, b.second, b.third}, home), 1e-6) << lat << " " << lon << " back";
                EXPECT_LE(Distance({returned.x, returned.y, returned.z}, home), 1e-6) << lat << " " << lon << " back";
            }
    }
#endif
}

// The record's rotation unit read once: arc-seconds, microradians, and radians for any other code;
// a coordinate-frame record negates the rotations; unknown matrix kinds read as the exact one.
TEST(HelmertPaths, RecordParametersInWorkingUnits)
{
    // The fields stored and radians are the first rotation as the record holds it and as it must
    // be read, sign included. The field readKind is the matrix kind expected after reading.
    struct Case {
        std::int32_t unit, convention, kind;
        double stored, radians;
        std::int32_t readKind;
    };
    // The fourth row stores 3600 arc-seconds, which is one degree, and convention 1 makes it
    // -pi/180. Its kind 7, like the -1 in the next row, reads as 0. Unit codes 2 and 9 give the
    // same factor as 0.
    const Case cases[] = {
        {0, 0, 0, 1.0, kClassicPi / 648000.0, 0},  {1, 0, 1, 1.0, 1e-6, 1},   {2, 0, 2, 1.0, kClassicPi / 648000.0, 2},
        {0, 1, 7, 3600.0, -kClassicPi / 180.0, 0}, {1, 3, -1, 5.0, -5e-6, 0}, {9, 1, 0, 2.0, -kClassicPi / 324000.0, 0},
    };
    for (const Case& c : cases) {
        DatumShiftRecord r;
        r.rotationUnit = c.unit;
        r.convention = c.convention;
        r.inversion = c.kind;
        r.rotation = {c.stored, -c.stored, 2 * c.stored};
        r.scalePpm = -4.0;
        const HelmertParameters h = HelmertParameters::From(r);
        // The tolerance is tighter than it looks: near one degree, neighbouring doubles are about
        // 3.5e-18 apart, so the fourth row passes only if both values are equal.
        EXPECT_NEAR(h.rotation[0], c.radians, 1e-20) << c.unit << " " << c.convention;
        EXPECT_NEAR(h.rotation[2], 2 * c.radians, 1e-20);
        EXPECT_EQ(h.matrixKind, c.readKind) << c.kind;
        // A stored scale of -4 parts per million becomes the factor 0.999996, so the field is a
        // multiplier and not a difference.
        EXPECT_DOUBLE_EQ(h.scale, 1.0 - 4e-6);
    }
    // One microradian is 1e-6 * 648000 / pi arc-seconds, the factor by which the first test
    // divides its angles.
    EXPECT_NEAR(Zel::geo2::codecs::ArcSecondsPerRotationUnit(1), 0.20626480624709636, 1e-15);
    EXPECT_EQ(Zel::geo2::codecs::ArcSecondsPerRotationUnit(0), 1.0);
    // Every code but 1 is arc-seconds, in the shift and in what the pane and report show.
    for (const std::int32_t code : {0, 2, 7}) {
        // The factor and the unit kind come from separate functions, so both are checked for the
        // same codes. If they disagreed, a rotation would be shown in one unit and applied in
        // another.
        EXPECT_EQ(Zel::geo2::codecs::ArcSecondsPerRotationUnit(code), 1.0) << code;
        EXPECT_EQ(RotationUnitKind(code), ukArcSeconds) << code;
    }
    EXPECT_EQ(RotationUnitKind(1), ukMicroradians);
}

/*
 * Checks the WKT 1 writer, reader and formatter against each other, against fixed text and against
 * published numbers. The main path builds a coordinate_manager in code, writes it to text, reads
 * that text into a second manager and writes again; equal texts mean nothing the writer emits was
 * lost on the way. Because equal texts cannot show a value that was dropped both times, the tests
 * also search the text for expected nodes or query the manager that was read. Other tests start
 * from hand-written text, including fixture files and broken input whose error messages are
 * compared whole. Helpers in the unnamed namespace supply a common ED50 and WGS 84 set-up and two
 * GEOGCS strings, which later texts refer to by name.
 */
#include "TestAngles.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/definitions/wkt/ManagerWkt.h"
#include "geodesy-lib/definitions/wkt/WktFormatter.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"
#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/NorwayOffshore.h"
#include "geodesy-lib/operations/Polynomial.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/projections/MapProjection.h"

#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {

// Writes the whole set-up as extended WKT. The metadata name and timestamp are fixed, so two
// writes of equal set-ups give equal texts; a current timestamp would make the comparison in
// expect_round_trip depend on the clock.
std::string write_setup(coordinate_manager& m)
{
    wkt_writer writer(true);
    writer.metadata.name = "setup";
    writer.metadata.timestamp = "2024-01-02T03:04:05";
    return writer.write_coordinate_manager(m, false);
}

// Write, read, write again: the two texts are the same.
std::string expect_round_trip(coordinate_manager& m)
{
    // The text of the first write is also the return value, so a caller can search it for the
    // nodes it expects. That search matters: a part the writer leaves out both times still gives
    // two equal texts.
    const std::string first = write_setup(m);
    EXPECT_FALSE(first.empty());
    coordinate_manager read;
    wkt_reader reader;
    // EXPECT is used because the fatal ASSERT macros need a function returning void. After a
    // failed read the function goes on, and the second comparison then fails as well; the reader's
    // message printed here is the one to look at first.
    EXPECT_TRUE(reader.read_into_copy(first, read, false)) << reader.error_text() << "\n" << first;
    const std::string second = write_setup(read);
    EXPECT_EQ(first, second);
    return first;
}

// Reads text into a fresh manager and reports a failure with the reader's message. The manager is
// returned even when the read failed, so callers check the pointers they take from it before using
// them.
coordinate_manager read_text(const std::string& text)
{
    coordinate_manager m;
    wkt_reader reader;
    EXPECT_TRUE(reader.read_into_copy(text, m, false)) << reader.error_text() << "\n" << text;
    return m;
}

// Returns the whole content of one fixture file. A file that cannot be opened gives an empty
// string rather than an error here; read_text then fails on it with the message for an empty WKT
// object.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(TAMSORA_SOURCE_DIR) + "/geodesy-lib/tests/data/proj_wkt1/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Common starting point: ED50 is the survey datum, WGS 84 is a second geodetic datum, and a UTM
// projection is set. The tests that add a transformation name the two datums as "ED50" and "WGS
// 84", so these names must stay as they are.
coordinate_manager ed50_utm()
{
    coordinate_manager m;
    m.add_survey_datum(geodetic_datum("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
    m.add_geodetic_datum(geodetic_datum::wgs_84());
    EXPECT_NE(m.set_utm_projection(31, true), nullptr);
    return m;
}

// Complete ED50 definition put in front of hand-written texts. A later GEOGCS["ED50"] without
// content refers back to it by name, so it has to come first in the text and keep this name.
const std::string geogcs_ed50 =
    R"(GEOGCS["ED50",DATUM["European_Datum_1950",SPHEROID["International 1924",6378388,297,AUTHORITY["EPSG","7022"]],AUTHORITY["EPSG","6230"]],PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]],UNIT["degree",0.0174532925199433,AUTHORITY["EPSG","9122"]],AUTHORITY["EPSG","4230"]])";
// The second datum for texts with a transformation from ED50. Here the prime meridian and the
// degree unit carry no authority, unlike in the ED50 string.
const std::string geogcs_wgs84 =
    R"(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563,AUTHORITY["EPSG","7030"]],AUTHORITY["EPSG","6326"]],PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433],AUTHORITY["EPSG","4326"]])";

}  // namespace

// --- dialect and formatter -----------------------------------------------------------------------

TEST(WktDialect, UnitsAuthoritiesAndNamesWithQuotes)
{
    // A unit built with 0 as its second argument gives no text, while one built with 1 gives a
    // UNIT node even without a name, using a placeholder in the name's position. The spelling
    // "metre" is written as "meter" together with its EPSG code.
    wkt_writer w;
    EXPECT_EQ(w.write_unit(unit_of_measure(1.0, 0)), "");
    unit_of_measure metre = unit_of_measure::meter();
    metre.set_name("metre");
    EXPECT_EQ(w.write_unit(metre), R"(UNIT["meter",1,AUTHORITY["EPSG","9001"]])");
    EXPECT_EQ(w.write_unit(unit_of_measure(0.3048, 1)), R"(UNIT["***UNKNOWN NAME***",0.3048])");
    // The first 32 characters run up to the last digit of the factor, so this check pins the name
    // and the 16 decimals without depending on what follows them in the node.
    EXPECT_EQ(w.write_unit(unit_of_measure::degree()).substr(0, 32), R"(UNIT["degree",0.0174532925199433)");
    // An authority needs both a name and a code other than 0. If one of them is missing the result
    // is empty, so no half-filled AUTHORITY node reaches the text.
    EXPECT_EQ(w.write_authority(authority("EPSG", 0)), "");
    EXPECT_EQ(w.write_authority(authority("", 5)), "");

    // A name with a double quote is written doubled and reads back whole.
    coordinate_manager m;
    m.add_survey_datum(geodetic_datum("The \"best\" datum", datum_ellipsoid::wgs_84(), datum_meridian::greenwich()));
    const std::string text = expect_round_trip(m);
    EXPECT_NE(text.find(R"(GEOGCS["The ""best"" datum")"), std::string::npos);
    const coordinate_manager read = read_text(text);
    EXPECT_EQ(const_cast<coordinate_manager&>(read).get_datum(0)->name(), "The \"best\" datum");
}

// Pins how numbers become text, on which all fixed strings in these tests depend. Trailing zeros
// are dropped, so 1.0 gives "1" and 298.257223563 written with 10 decimals ends after the ninth. A
// value as small as 1e-20 becomes "0", while 2.5e-6 switches to an exponent with eight decimals,
// where zeros are kept.
TEST(WktDialect, NumberTexts)
{
    wkt_writer w;
    EXPECT_EQ(w.format_number(1.0, -1), "1");
    EXPECT_EQ(w.format_number(0.5, -1), "0.5");
    EXPECT_EQ(w.format_number(1e-20, -1), "0");
    EXPECT_EQ(w.format_number(2.5e-6, -1), "2.50000000e-06");
    EXPECT_EQ(w.format_number(298.257223563, 10), "298.257223563");
    EXPECT_EQ(w.format_number(123456.789, -1), "123456.789");
    // A negative number of extra decimals is stored as 0, not as given and not as an error.
    w.set_extra_decimals(-3);
    EXPECT_EQ(w.get_extra_decimals(), 0);
}

TEST(WktFormatter, LaysOutNodesAndKeepsInlineKeywordsTogether)
{
    // One compact line with three levels of nesting. The AUTHORITY inside UNIT is the interesting
    // node: whether it gets a line of its own depends on the formatter having been initialized.
    const std::string compact =
        R"(VERT_CS["Local Height Level",VERT_DATUM["Local Height Level Model",2005],AXIS["height",UP],UNIT["meter",1,AUTHORITY["EPSG","9001"]]])";
    wkt_formatter f;
    // initialize() makes the difference between f and the formatter named plain below. With it,
    // AUTHORITY stays on the line of its UNIT; without it, AUTHORITY is broken onto a line of its
    // own like other nodes.
    f.initialize();
    const std::string laid_out = f.format(compact);
    EXPECT_EQ(laid_out, "VERT_CS[\"Local Height Level\",\n    VERT_DATUM[\"Local Height Level Model\",2005],\n"
                        "    AXIS[\"height\",UP],\n    UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]]");
    // Already laid out: the same; compact again: the input.
    EXPECT_EQ(f.format(laid_out), laid_out);
    // Formatting and compacting are inverse here: the laid-out text goes back to exactly the
    // input. This would fail if the formatter changed a character inside a name or left white
    // space behind.
    EXPECT_EQ(wkt_formatter::compact(laid_out), compact);

    wkt_formatter plain;
    // Without inline keywords, AUTHORITY sits two levels below VERT_CS, and at four spaces a level
    // that gives the eight spaces searched for.
    EXPECT_NE(plain.format(compact).find("\n        AUTHORITY[\"EPSG\",\"9001\"]]]"), std::string::npos);
    EXPECT_EQ(plain.format(""), "");

    // Brackets kept or mapped; lower-case inline keywords still kept on one line.
    EXPECT_EQ(f.format("unit(\"m\",1,authority(\"EPSG\",\"9001\"))"), "unit(\"m\",1,authority(\"EPSG\",\"9001\"))");
    // Style 1 turns round brackets into square ones. It is set after the check above, which needs
    // the brackets kept as given, and it stays in force for later calls on f.
    f.bracket_style = 1;
    EXPECT_EQ(f.format("A(B(1))"), "A[\n    B[1]]");
    // Top-level nodes of a set-up start their own lines.
    EXPECT_EQ(plain.format("A[1],B[2]"), "A[1],\nB[2]");
}

TEST(WktDefaults, ItemDefaults)
{
    // A default-constructed ellipsoid is a complete WGS 84, with name, EPSG code, metre unit and
    // axes, not an empty object. Code that wants to detect missing data cannot do so by comparing
    // with a default one.
    const datum_ellipsoid e;
    EXPECT_EQ(e.name(), "WGS 84");
    EXPECT_EQ(e.authority_name(), "EPSG");
    EXPECT_EQ(e.authority_code(), 7030);
    EXPECT_EQ(e.unit().name(), unit_of_measure::meter().name());
    EXPECT_DOUBLE_EQ(e.semi_major_axis, 6378137.0);
    EXPECT_NEAR(e.inverse_flattening(), 298.257223563, 1e-9);

    // The default area of a datum covers the whole globe in radians: west is -pi and north is
    // pi/2. A degree_area, checked next, keeps its limits in degrees, so the two must not be
    // mixed.
    const geodetic_datum d;
    EXPECT_EQ(static_cast<const geodetic_item&>(d).status(), 0);
    EXPECT_EQ(d.area().west, -std::numbers::pi);
    EXPECT_EQ(d.area().north, std::numbers::pi / 2);

    // The constructor takes name, west, east, south, north, in that order. The four limits differ
    // from each other, so a swapped pair would show up in the checks.
    const degree_area area(std::string(), -180.0, 180.0, -90.0, 90.0);
    EXPECT_EQ(area.west, -180.0);
    EXPECT_EQ(area.south, -90.0);
    EXPECT_EQ(area.east, 180.0);
    EXPECT_EQ(area.north, 90.0);

    // An ellipsoid known just by name has both axes at -1 and a flattening of 0. The negative axes
    // tell it apart from a real sphere, which also has a flattening of 0.
    const datum_ellipsoid unset = datum_ellipsoid_from_name("Mystery");
    EXPECT_EQ(unset.name(), "Mystery");
    EXPECT_EQ(unset.semi_major_axis, -1.0);
    EXPECT_EQ(unset.semi_minor_axis, -1.0);
    EXPECT_EQ(unset.flattening, 0.0);
}

// --- writer --------------------------------------------------------------------------------------

TEST(WktWriter, SetUpWalkAndGeneratedNames)
{
    // A set-up with a single datum and no projection is written as a bare GEOGCS, followed by the
    // METADATA node.
    coordinate_manager wgs;
    wgs.add_survey_datum(geodetic_datum::wgs_84());
    const std::string only = write_setup(wgs);
    // Searching backwards from position 0 can match at index 0 and nowhere else, so rfind(prefix,
    // 0) == 0 is a "starts with" test. The same idiom is used in the tests below.
    EXPECT_EQ(only.rfind("GEOGCS[\"WGS 84\"", 0), 0u) << only;
    EXPECT_NE(only.find(",METADATA[\"WGS 84\",PARAMETER[\"version\",2]"), std::string::npos) << only;

    // With a projection the survey datum moves inside a PROJCS, which comes first, and WGS 84
    // follows as a GEOGCS of its own.
    coordinate_manager m = ed50_utm();
    // Translation alone: the rotations and the scale difference are zero. The object is built with
    // the position-vector convention, yet it has to be written as "geocentric_translation" without
    // rotation parameters, which the missing "ex" confirms.
    transformation_matrix h(point3d{-87, -98, -121}, point3d{0, 0, 0}, 0.0, unit_of_measure::meter(),
                            unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector, 0);
    // A result below 0 means the transformation was not added. The test stops here in that case,
    // because the text searched below would have no TRANSFORM for it.
    ASSERT_GE(m.add_grid_transformation("ED50", "WGS 84", &h, true), 0);
    const std::string text = expect_round_trip(m);
    EXPECT_EQ(text.rfind("PROJCS[\"ED50 / ", 0), 0u) << text;
    EXPECT_NE(text.find(",GEOGCS[\"WGS 84\""), std::string::npos);
    EXPECT_NE(text.find("PARAM_MT[\"geocentric_translation\",PARAMETER[\"dx\",-87"), std::string::npos) << text;
    EXPECT_EQ(text.find("PARAMETER[\"ex\""), std::string::npos);
    // The generated projected-system name is kept for the next write.
    EXPECT_EQ(m.get_item_name(setup_item_projection, false).rfind("ED50 / ", 0), 0u);

    // Not extended: no ellipsoid unit, axis in metres.
    wkt_writer plain(false);
    // A writer built with false leaves the unit out of the SPHEROID, and one built with true
    // writes it. The axis of International 1924 is in metres already, so its number stays 6378388.
    const std::string spheroid = plain.write_ellipsoid(datum_ellipsoid::international_1924());
    EXPECT_EQ(spheroid.find("UNIT"), std::string::npos);
    EXPECT_NE(spheroid.find(",6378388,297"), std::string::npos) << spheroid;
    EXPECT_NE(wkt_writer(true).write_ellipsoid(datum_ellipsoid::international_1924()).find("UNIT[\"meter\""),
              std::string::npos);
}

TEST(WktWriter, MatrixConventionsAndTowgs84)
{
    wkt_writer w;
    // A matrix with coordinate-frame rotations: 1 about x and 0 about the other two axes, with a
    // scale difference of 0.5. It is written in both forms below to show when the rotation signs
    // change.
    const transformation_matrix cf(point3d{1, 2, 3}, point3d{1, 0, 0}, 0.5, unit_of_measure::meter(),
                                   unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), coordinate_frame,
                                   0);
    // TOWGS84 holds position-vector rotations, so a coordinate-frame rotation of 1 is written as
    // -1. The two zero rotations must still come out as "0", although negating a floating-point
    // zero gives -0.
    EXPECT_EQ(w.write_transformation(&cf, true), "TOWGS84[1,2,3,-1,0,0,0.5]");
    // With false as the second argument the same object becomes a PARAM_MT. That form names its
    // convention, so the rotation keeps its own sign and "ex" is 1.
    const std::string param = w.write_transformation(&cf, false);
    EXPECT_EQ(param.rfind("PARAM_MT[\"coordinate_frame\"", 0), 0u);
    EXPECT_NE(param.find("PARAMETER[\"ex\",1,"), std::string::npos) << param;

    // Same numbers, but with a method code the writer does not handle for this class. The result
    // is an empty text instead of a node labelled with a different method.
    transformation_matrix unknown(cf);
    unknown.set_method_authority(authority("EPSG", 9604));
    EXPECT_EQ(w.write_transformation(&unknown, false), "");

    // Molodensky-Badekas with position-vector rotations reads back with the same rotations.
    coordinate_manager m = ed50_utm();
    // The third point is the pivot. The rotations differ in size and sign and are exact binary
    // fractions, so a changed sign or order would be visible after the round trip.
    transformation_matrix mb(point3d{1, 2, 3}, point3d{0.5, -0.25, 0.125}, point3d{3900000, 300000, 5000000}, 1.5,
                             unit_of_measure::meter(), unit_of_measure::arcsecond(),
                             unit_of_measure::part_per_million(), position_vector, 0);
    ASSERT_GE(m.add_grid_transformation("ED50", "WGS 84", &mb, true), 0);
    const std::string text = expect_round_trip(m);
    const coordinate_manager read = read_text(text);
    // The cast removes const from the local manager so that find_transformation can be called. The
    // dynamic_cast gives null both when nothing was found and when another kind of transformation
    // was read.
    auto* t = dynamic_cast<transformation_matrix*>(
        const_cast<coordinate_manager&>(read).find_transformation("ED50", "WGS 84"));
    ASSERT_NE(t, nullptr);
    // Equal texts do not prove that the reader understood the convention, so the object itself is
    // asked. A rotation stored with the opposite sign would be harmless only if the convention had
    // changed with it.
    EXPECT_EQ(t->rotation_conv(), position_vector);
    EXPECT_NEAR(t->get_rotation().x, 0.5, 1e-12);
    EXPECT_NEAR(t->get_pivot().z, 5000000, 1e-6);
}

TEST(WktWriter, TransformationKindsRoundTrip)
{
    // Puts a transformation between ED50 and WGS 84 of a fresh set-up. The clone supplies a
    // non-const pointer for add_grid_transformation and is destroyed when the lambda returns, so
    // these tests rely on the manager not keeping that pointer.
    const auto with = [](const transformation& t) {
        coordinate_manager m = ed50_utm();
        std::unique_ptr<transformation> copy = t.clone();
        EXPECT_GE(m.add_grid_transformation("ED50", "WGS 84", copy.get(), true), 0);
        return m;
    };
    // Runs the round trip and then looks for a piece of text typical of the kind. Without this
    // search a transformation that the writer skipped would pass, since both texts would lack it
    // equally.
    const auto expect_kind = [&](const transformation& t, const char* marker) {
        coordinate_manager m = with(t);
        const std::string text = expect_round_trip(m);
        EXPECT_NE(text.find(marker), std::string::npos) << text;
    };

    // The last constructor argument is the matrix variant. Variant 1 is written as "helmert_ra";
    // variant 0, used in the last test of these, appears as "affine_zyx".
    transformation_matrix pv(point3d{1, 2, 3}, point3d{0.1, 0.2, 0.3}, 0.4, unit_of_measure::meter(),
                             unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector, 1);
    // The extra length of 2.5 set here is what appears in the text as "transformation_accuracy".
    pv.set_extra_length(2.5, false);
    expect_kind(pv, "PARAM_MT[\"position_vector\",PARAMETER[\"matrix\",\"helmert_ra\"]");
    expect_kind(pv, "PARAMETER[\"transformation_accuracy\",2.5");

    // An epoch type of 1 with the epoch 2020.5 belongs to the transformation itself, so the text
    // has to carry it as "t_trans", next to the reference epoch 2010.
    transformation_matrix_epoch td(1, 2010.0, 2020.5, point3d{1, 2, 3}, point3d{0.1, 0.2, 0.3}, 0.4,
                                   point3d{0.001, 0.002, 0.003}, point3d{0.0001, 0, 0}, 0.01, unit_of_measure::meter(),
                                   unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), coordinate_frame,
                                   0);
    expect_kind(td, "PARAMETER[\"t_trans\",2020.5");
    // An epoch type of 2 has no epoch of its own, here 0. The writer must leave "t_trans" out,
    // since a written 0 would read back as a fixed year; the reference epoch "t_0" is still needed
    // and still written.
    transformation_matrix_epoch today(2, 2010.0, 0.0, point3d{1, 2, 3}, point3d{0.1, 0.2, 0.3}, 0.4,
                                      point3d{0.001, 0.002, 0.003}, point3d{}, 0.0, unit_of_measure::meter(),
                                      unit_of_measure::arcsecond(), unit_of_measure::part_per_million(),
                                      position_vector, 0);
    // Built with the first lambda instead of expect_kind, because this case also has to show that
    // a parameter is absent.
    coordinate_manager tdm = with(today);
    const std::string tdtext = expect_round_trip(tdm);
    EXPECT_EQ(tdtext.find("t_trans"), std::string::npos);
    EXPECT_NE(tdtext.find("PARAMETER[\"t_0\",2010"), std::string::npos);

    expect_kind(*make_nadcon_transformation("conus"), "PARAM_MT[\"NADCON\",PARAMETER[\"latitude_difference_file\"");
    // NTv2 uses the parameter name the reader knows.
    expect_kind(*make_ntv2_transformation("BETA2007.gsb"),
                "PARAM_MT[\"NTV2\",PARAMETER[\"latitude_longitude_difference_file\",\"BETA2007.gsb\"]");

    // A shift grid described through its settings. The text shows how the values are named:
    // kind_projected is written as "topocentric" and interpolation 1 as "spline". The two grid
    // files are given by name and are not created by this test.
    transformation_grid grid(0);
    shift_grid settings;
    settings.coordinate_kind = kind_projected;
    settings.file_format = format_eednnd;
    settings.interpolation = 1;
    settings.scales = {1.0, 2.0, 1.0};
    settings.first_file = "shiftE.grd";
    settings.second_file = "shiftN.grd";
    grid.set_shift(settings);
    expect_kind(grid, "PARAMETER[\"coordinates\",\"topocentric\"],PARAMETER[\"interpolation_method\",\"spline\"]");

    // The height offset decides the method name: 0 gives "geographic_offset_2d" and 4 gives
    // "geographic_offset_3d". The first two offsets are the same in both calls.
    expect_kind(transformation_geographic(0.001, -0.002, 0.0), "PARAM_MT[\"geographic_offset_2d\"");
    expect_kind(transformation_geographic(0.001, -0.002, 4.0), "PARAM_MT[\"geographic_offset_3d\"");
    // The two flags select one of three Molodensky names. Averaging is combined with the abridged
    // form here and gives the iterative method. The marker is just the name, so the search does
    // not depend on the order of the parameters.
    for (const auto& [abridged, averaging, name] :
         {std::tuple{false, false, "standard_molodensky"}, std::tuple{true, false, "abridged_molodensky"},
          std::tuple{true, true, "iterative_molodensky"}})
        expect_kind(transformation_geographic(datum_ellipsoid::international_1924(), datum_ellipsoid::wgs_84(),
                                              point3d{-87, -98, -121}, abridged, averaging),
                    name);
    expect_kind(norway_offshore_transformation(3), "PARAMETER[\"option\",3]");
    expect_kind(null_transformation(4113), "PARAM_MT[\"null\"]");

    // Nine coefficients make a 3 by 3 table, hence "dim" 3. The power of v runs fastest: the first
    // value is A0 and the second is Au0v1, which the marker checks with the values 1 and 2.
    const std::vector<double> a{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> b{9, 8, 7, 6, 5, 4, 3, 2, 1};
    transformation_polynomial poly(polynomial_osi_osni, a, b, point3d{53.5, -8, 0}, 0.1, 2.0,
                                   degree_area("Ireland", -10.5, -5.5, 51.0, 55.5), nullptr);
    expect_kind(poly, "PARAMETER[\"dim\",3],PARAMETER[\"A0\",1],PARAMETER[\"Au0v1\",2]");
}

// Every table shape is written and read back as it was: the triangular tables of the general
// and reversible polynomials (6 and 10 terms, neither a square) and the square OSi/OSNI table.
TEST(WktWriter, PolynomialTablesOfEveryShapeRoundTrip)
{
    // One table shape: the label shown on failure, the polynomial variant, the number of
    // coefficients in each table, the name of the area and the "dim" text expected in the output.
    struct Case {
        const char* what;
        int variant;
        std::size_t terms;
        const char* area;
        const char* dim;
    };
    // "dim" is the degree plus 1, not the number of terms. A triangular table of degree n holds
    // (n+1)(n+2)/2 terms, so degree 2 gives 6 terms and "dim" 3, and degree 3 gives 10 terms and
    // "dim" 4. The square table of degree 3 holds 4 times 4, or 16 terms, also with "dim" 4.
    const Case cases[] = {
        {"general, degree 2", polynomial_general, 6, "North Sea", "PARAMETER[\"dim\",3]"},
        {"general, degree 3", polynomial_general, 10, "North Sea", "PARAMETER[\"dim\",4]"},
        {"reversible, degree 2", polynomial_reversible, 6, "North Sea", "PARAMETER[\"dim\",3]"},
        {"OSi/OSNI, degree 3", polynomial_osi_osni, 16, "Ireland", "PARAMETER[\"dim\",4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Table a holds 0.5, 1.5, 2.5 and so on, table b holds -0.25, -0.5, -0.75 and so on. No
        // value occurs twice, so a moved or swapped term is noticed, and multiples of 0.25 are
        // exact in binary, which allows the vectors to be compared with EXPECT_EQ.
        std::vector<double> a, b;
        for (std::size_t t = 0; t < c.terms; ++t) {
            a.push_back(0.5 + static_cast<double>(t));
            b.push_back(-0.25 * static_cast<double>(t + 1));
        }
        const transformation_polynomial poly(c.variant, a, b, point3d{4.5, 55.0, 0}, 0.1, 3600.0,
                                             degree_area(c.area, -10.5, 10.5, 50.0, 60.0), nullptr);
        // A new set-up for each case, so that no transformation from the case before lies between
        // the same two datums.
        coordinate_manager m = ed50_utm();
        std::unique_ptr<transformation> copy = poly.clone();
        ASSERT_GE(m.add_grid_transformation("ED50", "WGS 84", copy.get(), true), 0);
        const std::string text = expect_round_trip(m);
        EXPECT_NE(text.find(c.dim), std::string::npos) << text;
        const coordinate_manager read = read_text(text);
        const auto* back = dynamic_cast<const transformation_polynomial*>(
            const_cast<coordinate_manager&>(read).find_transformation("ED50", "WGS 84"));
        ASSERT_NE(back, nullptr) << text;
        // The variant is compared as well as the tables, because 6 or 10 terms are a valid size
        // for both the general and the reversible polynomial. A mix-up of the two would keep the
        // coefficients and change the meaning.
        EXPECT_EQ(back->get_variant(), c.variant);
        EXPECT_EQ(back->get_degree(), poly.get_degree());
        EXPECT_EQ(back->get_a(), a);
        EXPECT_EQ(back->get_b(), b);
        // Both objects are turned into working transforms and run on the same point. The results
        // are compared for exact equality: with identical coefficients and settings the arithmetic
        // is the same, so a difference points to a setting such as the origin or a scale that did
        // not survive.
        const std::unique_ptr<transform> before = poly.create_transform();
        const std::unique_ptr<transform> after = back->create_transform();
        ASSERT_TRUE(before && after);
        const point3d at{0.3, -0.7, 0};
        EXPECT_EQ(after->forward(at).x, before->forward(at).x);
        EXPECT_EQ(after->forward(at).y, before->forward(at).y);
    }
}

// A general polynomial given as a square of named powers evaluates the named terms.
TEST(WktReader, GeneralPolynomialNamedBySquarePowers)
{
    // With "dim" 2 the names run up to Au1v1. Terms that are not listed, such as Bu0v1 and Bu1v0,
    // count as zero.
    const std::string text = geogcs_ed50 + "," + geogcs_wgs84 +
                             R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["WGS 84"],PARAM_MT["polynomial_transformation",)"
                             R"(PARAMETER["dim",2],PARAMETER["A0",1],PARAMETER["Au0v1",2],PARAMETER["Au1v0",3],)"
                             R"(PARAMETER["Au1v1",4],PARAMETER["B0",5],PARAMETER["Bu1v1",6]]])";
    const coordinate_manager m = read_text(text);
    const auto* p = dynamic_cast<const transformation_polynomial*>(
        const_cast<coordinate_manager&>(m).find_transformation("ED50", "WGS 84"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->get_variant(), polynomial_general);
    // u v has the total degree 2: terms 1, u, v, u^2, u v, v^2.
    EXPECT_EQ(p->get_degree(), 2);
    // The table is ordered by total degree while the text uses names, so the values change places:
    // Au1v0 = 3 moves to index 1 (u), Au0v1 = 2 to index 2 (v) and Au1v1 = 4 to index 4 (u v). The
    // squares at index 3 and 5 were not named and stay 0.
    EXPECT_EQ(p->get_a(), (std::vector<double>{1, 3, 2, 0, 4, 0}));
    EXPECT_EQ(p->get_b(), (std::vector<double>{5, 0, 0, 0, 6, 0}));
    // At u = 2 and v = 3 the first polynomial gives 1 + 6 + 6 + 24 = 37 and the second 5 + 36 =
    // 41. Had u and v been exchanged, the linear part of the first would be 2*2 + 3*3 = 13 instead
    // of 12.
    const point3d out = p->create_transform()->forward(point3d{2, 3, 0});
    EXPECT_EQ(out.x, 1 + 2 * 3 + 3 * 2 + 4 * 2 * 3);
    EXPECT_EQ(out.y, 5 + 6 * 2 * 3);
}

// A general polynomial written as a full square whose terms past the total degree are zero
// is a polynomial of that degree; the zero terms are not stored past its table.
TEST(WktReader, GeneralPolynomialFullSquareWithZeroHighTerms)
{
    // Builds the 18 parameters of two full 3 by 3 tables, one for A and one for B, with the power
    // of v running fastest.
    std::string terms;
    for (const char* c : {"A", "B"})
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // The terms u v^2, u^2 v and u^2 v^2 have a total degree above 2 and get 0. The
                // other six get 1 + i + 2 j, so u^2 gives 3 and v^2 gives 5.
                const int value = i + j > 2 ? 0 : 1 + i + 2 * j;
                // The constant term is named "A0" or "B0", not "Au0v0", so it needs a case of its
                // own.
                const std::string name = i + j == 0
                                             ? std::string(c) + "0"
                                             : std::string(c) + "u" + std::to_string(i) + "v" + std::to_string(j);
                terms += ",PARAMETER[\"" + name + "\"," + std::to_string(value) + "]";
            }
    const std::string text = geogcs_ed50 + "," + geogcs_wgs84 +
                             R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["WGS 84"],PARAM_MT["polynomial_transformation",)"
                             R"(PARAMETER["dim",3])" +
                             terms + R"(,AREA["Kent",BBOX[0,0,1,1]]]])";
    const coordinate_manager m = read_text(text);
    const auto* p = dynamic_cast<const transformation_polynomial*>(
        const_cast<coordinate_manager&>(m).find_transformation("ED50", "WGS 84"));
    ASSERT_NE(p, nullptr);
    // A nonzero u^2 v^2 term would need the total degree 4. As the high terms are zero the degree
    // stays 2, and the stored table has 6 entries instead of 9.
    EXPECT_EQ(p->get_degree(), 2);
    // By total degree: 1, u, v, u^2, u v, v^2 with the value 1 + i + 2 j.
    EXPECT_EQ(p->get_a(), (std::vector<double>{1, 2, 3, 3, 4, 5}));
    // The loop gave both letters the same values, so the tables must be equal; a difference would
    // mean that the A and B names are handled differently.
    EXPECT_EQ(p->get_b(), p->get_a());
}

// Builds the most nested set-up of these tests: an engineering grid around a projected system that
// is combined with a vertical one. The expected text reflects this nesting, with FITTED_CS first
// and COMPD_CS further inside.
TEST(WktWriter, VerticalModelsLocalGridAndCompoundSystems)
{
    coordinate_manager m = ed50_utm();
    vertical_datum* v = m.add_vertical_datum("MSL", "ED50");
    ASSERT_NE(v, nullptr);
    // Three names are involved and must not be confused. "MSL" names the VERT_CS, this one names
    // the VERT_DATUM inside it, and the name of the height transformation becomes the name of the
    // TRANSFORM node.
    v->datum.set_name("Mean Sea Level");
    v->height_transformation.set_name("ED50 to MSL");
    v->height_transformation.set_authority("ZEL", 17);
    // Describes a geoid grid with values for format, interpolation, data mask, accuracy and code,
    // so that the round trip covers them. The datum is given by name and by index 0, the position
    // of ED50 in this set-up.
    height_model geoid;
    geoid.kind = height_model_geoid_grid;
    geoid.datum = index_item("ED50", 0);
    geoid.file_name = "egm08.gtx";
    geoid.name = "EGM2008";
    geoid.file_format = "gtx";
    geoid.interpolation = "bilinear";
    geoid.data_mask = -88.8888;
    geoid.accuracy = 0.05;
    geoid.code = 42;
    // Two height models are attached to one vertical datum. The text joins them in a CONCAT_MT
    // that starts with the geoid model, the one added first, and the fixed offset appears as a
    // Vertical_Offset node.
    ASSERT_NE(v->add_candidate(*make_vertical_model(geoid)), nullptr);
    ASSERT_NE(v->add_fixed_offset(1.5, "ED50", 0), nullptr);
    // Local and survey origins, scales and a rotation of 12.5 degrees passed in radians. The grid
    // is given no name, so the writer has to make one starting with "Local Grid ".
    engineering_grid grid(point3d{1000, 2000, 0}, point3d{500000, 6000000, 0}, point3d{1.0001, 1.0001, 1},
                          point3d{1, 1, 1}, 0.0, 12.5 * deg);
    m.set_engineering_grid(&grid, true);

    const std::string text = expect_round_trip(m);
    // The engineering grid encloses the rest of the system, so FITTED_CS must be the first node of
    // the text.
    EXPECT_EQ(text.rfind("FITTED_CS[\"Local Grid ", 0), 0u) << text;
    EXPECT_NE(text.find("COMPD_CS["), std::string::npos);
    EXPECT_NE(text.find("VERT_CS[\"MSL\",VERT_DATUM[\"Mean Sea Level\",2005],AXIS[\"height\",UP]"), std::string::npos);
    EXPECT_NE(text.find("TRANSFORM[\"ED50 to MSL\",CONCAT_MT[PARAM_MT[\"Geoid_Height_Model\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("PARAM_MT[\"Vertical_Offset\",PARAMETER[\"vertical_offset\",1.5"), std::string::npos);

    // The same grid gets the same generated name.
    wkt_writer w;
    // The name depends on the content of the grid and not on the object, so a copy gets the same
    // one. Otherwise the second write of a round trip could differ from the first.
    EXPECT_EQ(w.local_grid_name(grid), w.local_grid_name(engineering_grid(grid)));

    // A depth datum points down.
    vertical_datum depth("Chart Datum");
    // Nothing but names is set on this datum and no axis direction is given, yet it is written
    // with a depth axis pointing down, in contrast to the UP axis of the mean sea level datum
    // above.
    depth.datum.set_name("depth below chart datum");
    EXPECT_NE(w.write_vertical_crs(depth).find("AXIS[\"depth\",DOWN]"), std::string::npos);
}

TEST(WktWriter, MetadataAndAreas)
{
    wkt_writer w;
    // Fills the metadata with values that are awkward to write: a negative code, an area with a
    // negative limit and an epoch with a fraction.
    wkt_metadata data;
    data.name = "m";
    data.timestamp = "2020-01-01T00:00:00";
    data.source = "EPSG";
    // The code is written as an unsigned 32-bit number, so -1 appears as 4294967295, which is 2^32
    // - 1. The reader turns it back into -1, as checked further down.
    data.code = -1;
    // Both the constructor and the written BBOX use the order west, east, south, north. These
    // numbers are all different, so an exchange of two limits cannot pass.
    data.area = degree_area("North Sea", -5, 10, 50, 62);
    data.t = 2015.5;
    data.comment = "c";
    const std::string text = w.write_metadata(data);
    EXPECT_NE(text.find("PARAMETER[\"code\",4294967295]"), std::string::npos) << text;
    EXPECT_NE(text.find("AREA[\"North Sea\",BBOX[-5,10,50,62]]"), std::string::npos) << text;
    EXPECT_NE(text.find("PARAMETER[\"t\",2015.5"), std::string::npos);
    // Version 0 switches the metadata off and gives an empty text. The variable text was filled
    // before this change, so the read below still sees the complete node.
    data.version = 0;
    EXPECT_EQ(w.write_metadata(data), "");
    // West 10 lies east of east 5, and such an area is not written at all.
    EXPECT_EQ(w.write_area_of_use(degree_area("x", 10, 5, 0, 1)), "");

    // A reader object is used directly instead of read_text, because the metadata is kept by the
    // reader and not looked up in the manager.
    wkt_reader r;
    coordinate_manager m;
    ASSERT_TRUE(r.read_text(geogcs_wgs84 + "," + text, m, false)) << r.error_text();
    EXPECT_EQ(r.metadata().area.west, -5.0);
    EXPECT_EQ(r.metadata().area.north, 62.0);
    EXPECT_EQ(r.metadata().t, 2015.5);
    EXPECT_EQ(r.metadata().code, -1);
    EXPECT_EQ(r.metadata().source, "EPSG");
}

// --- projections ---------------------------------------------------------------------------------

TEST(WktReader, ProjectionsRoundTrip)
{
    // Each entry is a method name and its parameters, with angles in degrees and lengths in
    // metres. Methods differ in what they need: the 2SP conics take two standard parallels and no
    // scale factor, and Hotine takes a centre, an azimuth and a rectified grid angle.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Transverse Mercator",
         R"(PARAMETER["latitude_of_origin",0],PARAMETER["central_meridian",3],PARAMETER["scale_factor",0.9996],PARAMETER["false_easting",500000],PARAMETER["false_northing",0])"},
        {"Transverse Mercator South Orientated",
         R"(PARAMETER["latitude_of_origin",0],PARAMETER["central_meridian",29],PARAMETER["scale_factor",1],PARAMETER["false_easting",0],PARAMETER["false_northing",0])"},
        {"Lambert Conformal Conic 2SP",
         R"(PARAMETER["latitude_of_origin",46.5],PARAMETER["central_meridian",3],PARAMETER["standard_parallel_1",49],PARAMETER["standard_parallel_2",44],PARAMETER["false_easting",700000],PARAMETER["false_northing",6600000])"},
        {"Lambert Conformal Conic 1SP",
         R"(PARAMETER["latitude_of_origin",49.5],PARAMETER["central_meridian",5.4],PARAMETER["scale_factor",0.99987742],PARAMETER["false_easting",150000],PARAMETER["false_northing",250000])"},
        {"Albers Conic Equal Area",
         R"(PARAMETER["latitude_of_origin",23],PARAMETER["central_meridian",-96],PARAMETER["standard_parallel_1",29.5],PARAMETER["standard_parallel_2",45.5],PARAMETER["false_easting",0],PARAMETER["false_northing",0])"},
        {"Oblique Stereographic",
         R"(PARAMETER["latitude_of_origin",52.1561605555556],PARAMETER["central_meridian",5.38763888888889],PARAMETER["scale_factor",0.9999079],PARAMETER["false_easting",155000],PARAMETER["false_northing",463000])"},
        {"Mercator 1SP",
         R"(PARAMETER["central_meridian",110],PARAMETER["scale_factor",0.997],PARAMETER["false_easting",3900000],PARAMETER["false_northing",900000])"},
        {"Cassini Soldner",
         R"(PARAMETER["latitude_of_origin",10.4416666666667],PARAMETER["central_meridian",-61.3333333333333],PARAMETER["false_easting",86501.46392052],PARAMETER["false_northing",65379.0134283])"},
        {"Lambert Azimuthal Equal Area",
         R"(PARAMETER["latitude_of_origin",52],PARAMETER["central_meridian",10],PARAMETER["false_easting",4321000],PARAMETER["false_northing",3210000])"},
        {"Polyconic",
         R"(PARAMETER["latitude_of_origin",0],PARAMETER["central_meridian",-54],PARAMETER["false_easting",5000000],PARAMETER["false_northing",10000000])"},
        {"Polar Stereographic (Variant A)",
         R"(PARAMETER["latitude_of_origin",90],PARAMETER["central_meridian",0],PARAMETER["scale_factor",0.994],PARAMETER["false_easting",2000000],PARAMETER["false_northing",2000000])"},
        {"New Zealand Map Grid",
         R"(PARAMETER["latitude_of_origin",-41],PARAMETER["central_meridian",173],PARAMETER["false_easting",2510000],PARAMETER["false_northing",6023150])"},
        {"Hotine Oblique Mercator",
         R"(PARAMETER["latitude_of_center",4],PARAMETER["longitude_of_center",115],PARAMETER["azimuth",53.3158204722222],PARAMETER["rectified_grid_angle",53.1301023611111],PARAMETER["scale_factor",0.99984],PARAMETER["false_easting",590476.87],PARAMETER["false_northing",442857.65])"},
    };
    for (const auto& [method, parameters] : cases) {
        SCOPED_TRACE(method);
        // Puts the pieces in WKT 1 order: name, geographic system, PROJECTION, parameters, then
        // the linear unit. The method name also appears in the system's own name, so a search for
        // the bare name would prove little.
        const std::string text = "PROJCS[\"test / " + method + "\"," + geogcs_ed50 + ",PROJECTION[\"" + method +
                                 "\"]," + parameters + ",UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]]]";
        coordinate_manager m = read_text(text);
        ASSERT_NE(m.get_map_projection(), nullptr);
        const std::string written = expect_round_trip(m);
        // The search includes the PROJECTION keyword and stops after the closing quote of the
        // name, so it also matches when an authority follows inside the node.
        EXPECT_NE(written.find("PROJECTION[\"" + method + "\""), std::string::npos) << written;
    }
}

// A Mercator 1SP whose latitude of origin with scale 1 is its parallel of true scale is written as the
// same projection in the form other readers take (they drop a 1SP latitude of origin): origin on the
// equator, scaled there. Oracle: PROJ 9.1.1 cct +proj=merc +lat_ts=55 +lon_0=4 +x_0=500000 +y_0=100000
// +ellps=intl at 4.35 E 50.85 N.
TEST(WktWriter, MercatorWithATrueScaleLatitudeOfOriginIsWrittenOnTheEquator)
{
    // Turns degrees into radians; forward() takes longitude first and then latitude, both in
    // radians.
    const double deg = std::numbers::pi / 180.0;
    // A latitude of origin of 55 together with a scale of 1. On International 1924 the equivalent
    // scale on the equator is the radius of the 55 degree parallel divided by the semi-major axis,
    // about 0.575.
    const std::string text = "PROJCS[\"test / Mercator\"," + geogcs_ed50 +
                             R"(,PROJECTION["Mercator 1SP"],PARAMETER["latitude_of_origin",55],)"
                             R"(PARAMETER["central_meridian",4],PARAMETER["scale_factor",1],)"
                             R"(PARAMETER["false_easting",500000],PARAMETER["false_northing",100000],)"
                             R"(UNIT["metre",1,AUTHORITY["EPSG","9001"]]])";
    coordinate_manager m = read_text(text);
    ASSERT_NE(m.get_map_projection(), nullptr);
    const point3d g{4.35 * deg, 50.85 * deg, 0.0};
    const point3d p = m.get_map_projection()->forward(g);
    // Tied to numbers from another library, because a round trip alone would also pass if reading
    // and writing shared the same wrong idea of the latitude of origin.
    EXPECT_NEAR(p.x, 522399.040244, 1e-5);
    EXPECT_NEAR(p.y, 3872191.385626, 1e-5);

    const std::string written = expect_round_trip(m);
    // The comma after the 0 makes the search strict: it matches a latitude of exactly 0 and not a
    // value that merely starts with 0.
    EXPECT_NE(written.find(R"(PARAMETER["latitude_of_origin",0,)"), std::string::npos) << written;
    // In the same way the comma after the 1 excludes just the scale 1. With the origin moved to
    // the equator, a scale of 1 would describe a different projection.
    EXPECT_EQ(written.find(R"(PARAMETER["scale_factor",1,)"), std::string::npos) << written;
    const coordinate_manager back = read_text(written);
    ASSERT_NE(back.get_map_projection(), nullptr);
    // The written scale keeps the digits of every WKT scale: 0.3 mm here.
    const point3d q = back.get_map_projection()->forward(g);
    EXPECT_NEAR(q.x, p.x, 5e-4);
    EXPECT_NEAR(q.y, p.y, 5e-4);
}

TEST(WktReader, GridTransformationBetweenProjectionsRoundTrips)
{
    // OSTN15-like: the grid runs between two projections, named by their methods.
    const std::string text =
        geogcs_ed50 + "," + geogcs_wgs84 +
        R"(,TRANSFORM["grid",GEOGCS["ED50"],GEOGCS["WGS 84"],CONCAT_MT[PARAM_MT["Albers Conic Equal Area",PARAMETER["latitude_of_origin",23],PARAMETER["central_meridian",-96],PARAMETER["standard_parallel_1",29.5],PARAMETER["standard_parallel_2",45.5],PARAMETER["false_easting",0],PARAMETER["false_northing",0],PARAMETER["semi_major",6378388],PARAMETER["semi_minor",6356911.94612794]],PARAM_MT["grid_shift",PARAMETER["coordinates","topocentric"],PARAMETER["interpolation_method","bilinear"],PARAMETER["file_format","eednnd"],PARAMETER["easting_difference_file","OSTN15_E.txt"],PARAMETER["northing_difference_file","OSTN15_N.txt"]],INVERSE_MT["British National Grid",PARAMETER["latitude_of_origin",49],PARAMETER["central_meridian",-2],PARAMETER["scale_factor",0.9996012717],PARAMETER["false_easting",400000],PARAMETER["false_northing",-100000],PARAMETER["semi_major",6378137],PARAMETER["semi_minor",6356752.31414036]]]])";
    // The manager and reader are declared here, not hidden in read_text, because this first read
    // is meant to fail and its message is examined.
    coordinate_manager m;
    wkt_reader r;
    // "British National Grid" names no projection method: the grid cannot be built.
    EXPECT_FALSE(r.read_text(text, m, false));
    EXPECT_NE(r.error_text().find("Construction of grid transformation failed. "), std::string::npos);

    std::string fixed = text;
    // The number 21 is the length of "British National Grid" and must match the searched text, or
    // part of the old name would stay or the quote after it would be lost. The name occurs once,
    // in the INVERSE_MT node.
    fixed.replace(fixed.find("British National Grid"), 21, "Transverse Mercator");
    coordinate_manager good = read_text(fixed);
    auto* g = dynamic_cast<transformation_grid*>(good.find_transformation("ED50", "WGS 84"));
    ASSERT_NE(g, nullptr);
    // The text does not state the variant outright; the reader derives it from the definition of
    // the grid and the projections around it.
    EXPECT_EQ(g->get_variant(), grid_ostn15);
    ASSERT_NE(g->get_source_projection(), nullptr);
    // 9822 is the EPSG code of Albers Equal Area, the method named in the first step of the chain.
    // The sign is ignored by the comparison, as in the fixture test below.
    EXPECT_EQ(std::abs(g->get_source_projection()->method_code()), 9822);
    const std::string written = expect_round_trip(good);
    // The chain projects to plane coordinates, applies the grid there and goes back to geographic
    // coordinates. The last step must therefore be written as an inverse, or it would project a
    // second time.
    EXPECT_NE(written.find("INVERSE_MT[\"Transverse Mercator\""), std::string::npos) << written;
}

// --- reader: PROJ's WKT 1 -------------------------------------------------------------------------

TEST(WktReader, ProjWkt1Fixtures)
{
    // What one fixture must yield: start of the datum name, semi-major axis and inverse
    // flattening, EPSG method code, origin in degrees, scale factor and false origin in metres.
    struct expected {
        const char* file;
        const char* datum;
        double a;
        double rf;
        int method_code;
        double lon0, lat0, k, fe, fn;
    };
    // National and UTM systems covering four methods: Transverse Mercator 9807, Oblique
    // Stereographic 9809, Lambert Conic 2SP 9802 and Lambert Azimuthal Equal Area 9820. The last
    // two define no scale factor, so 1 is expected for them.
    const expected cases[] = {
        {"epsg_27700.wkt", "OSGB36", 6377563.396, 299.3249646, 9807, -2, 49, 0.9996012717, 400000, -100000},
        {"epsg_32631.wkt", "WGS 84", 6378137, 298.257223563, 9807, 3, 0, 0.9996, 500000, 0},
        {"epsg_28992.wkt", "Amersfoort", 6377397.155, 299.1528128, 9809, 5.38763888888889, 52.1561605555556, 0.9999079,
         155000, 463000},
        {"epsg_2154.wkt", "RGF93 v1", 6378137, 298.257222101, 9802, 3, 46.5, 1, 700000, 6600000},
        {"epsg_3035.wkt", "ETRS89", 6378137, 298.257222101, 9820, 10, 52, 1, 4321000, 3210000},
        {"epsg_2193.wkt", "NZGD2000", 6378137, 298.257222101, 9807, 173, 0, 0.9996, 1600000, 10000000},
    };
    for (const expected& c : cases) {
        SCOPED_TRACE(c.file);
        coordinate_manager m = read_text(fixture(c.file));
        const geodetic_datum* d = m.get_datum(0);
        ASSERT_NE(d, nullptr);
        // Compares the beginning of the name, so a longer name that starts with the expected one
        // also passes.
        EXPECT_EQ(d->name().rfind(c.datum, 0), 0u) << d->name();
        EXPECT_NEAR(d->ellipsoid.semi_major_axis, c.a, 1e-6);
        EXPECT_NEAR(d->ellipsoid.inverse_flattening(), c.rf, 1e-7);
        EXPECT_EQ(d->meridian.longitude, 0.0);
        EXPECT_EQ(d->authority_name(), "EPSG");
        const map_projection* p = m.get_map_projection();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::abs(p->method_code()), c.method_code);
        // The origin is a pair with the longitude first, in radians. Dividing by deg brings it
        // back to the degrees of the table.
        EXPECT_NEAR(p->get_origin().first / deg, c.lon0, 1e-12);
        EXPECT_NEAR(p->get_origin().second / deg, c.lat0, 1e-12);
        EXPECT_NEAR(p->get_scale_factor(), c.k, 1e-12);
        EXPECT_NEAR(p->get_false_origin().first, c.fe, 1e-9);
        EXPECT_NEAR(p->get_false_origin().second, c.fn, 1e-9);
        // A tolerance of 0 demands exactly 1, so a unit factor that is merely close to a metre
        // fails here.
        EXPECT_NEAR(m.linear_unit().factor, 1.0, 0.0);
        EXPECT_NEAR(m.angular_unit().factor, deg, 1e-15);
    }
    // The Lambert 2SP standard parallels.
    coordinate_manager lambert = read_text(fixture("epsg_2154.wkt"));
    // The table has no columns for standard parallels, so the one Lambert 2SP fixture is read
    // again for them.
    EXPECT_NEAR(lambert.get_map_projection()->get_standard_parallel_1() / deg, 49, 1e-12);
    EXPECT_NEAR(lambert.get_map_projection()->get_standard_parallel_2() / deg, 44, 1e-12);

    // Geographic systems and TOWGS84 (position-vector rotations in arc-seconds).
    coordinate_manager ed50 = read_text(fixture("epsg_4230.wkt"));
    // The object has two names: the datum member carries the name and code of the DATUM node,
    // while name() of the object itself is that of the enclosing system.
    EXPECT_EQ(ed50.get_datum(0)->datum.name(), "European_Datum_1950");
    EXPECT_EQ(ed50.get_datum(0)->datum.authority_code(), 6230);
    EXPECT_NEAR(ed50.get_datum(0)->ellipsoid.inverse_flattening(), 297, 1e-9);
    coordinate_manager dhdn = read_text(fixture("epsg_4314_towgs84.wkt"));
    // The TOWGS84 node brings in a second datum as the target of the shift, although the text
    // defines one system.
    ASSERT_EQ(dhdn.datum_count(), 2u);
    // The names are taken from the manager instead of being spelled out, so the lookup does not
    // depend on how the fixture or the reader words them.
    auto* shift = dynamic_cast<transformation_matrix*>(
        dhdn.find_transformation(dhdn.get_datum(0)->name(), dhdn.get_datum(1)->name()));
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->rotation_conv(), position_vector);
    EXPECT_NEAR(shift->get_translation().x, 598.1, 1e-12);
    // Converts the stored rotation to radians with its own unit and then to arc-seconds, so the
    // check holds whichever angle unit the object keeps.
    EXPECT_NEAR(shift->get_rotation().z * shift->get_angle_unit().factor / unit_of_measure::arcsecond().factor, -2.455,
                1e-12);
    EXPECT_NEAR(shift->get_scale_difference(), 6.7, 1e-12);
    coordinate_manager wgs = read_text(fixture("epsg_4326.wkt"));
    EXPECT_EQ(wgs.datum_count(), 1u);
}

// --- reader: failures ----------------------------------------------------------------------------

TEST(WktReader, FailuresCarryTheirMessagesAndLeaveTheSetUpAlone)
{
    // Pairs of broken text and the complete message. The message starts with the innermost cause,
    // and the enclosing steps append theirs, so a bad SPHEROID also names the geographic system
    // that could not be built. The comparison covers the whole string, so a changed word, space or
    // order of the parts fails the test.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "WKT object is empty."},
        {"GEOGCS[\"x\"", "WKT object is empty."},
        {R"(GEOGCS["x",DATUM["d",SPHEROID["s",6378137]]])",
         "Not enough parameters in ellipsoid. Could not construct Geographic CRSCreation of Geographic Survey CRS "
         "failed. "},
        {R"(GEOGCS["x",DATUM["d",SPHEROID["s",1,2]],PRIMEM["p"]])",
         "Not enough parameters in meridian. Could not construct Geographic CRSCreation of Geographic Survey CRS "
         "failed. "},
        {R"(PROJCS["p",PROJECTION["Transverse Mercator"],PARAMETER["scale_factor",1]])",
         "Not of type proj_cs. Creation of Projected Survey CRS failed. "},
        {"PROJCS[\"p\"," + geogcs_ed50 + R"(,PROJECTION["No Such Method"],PARAMETER["scale_factor",1]])",
         "Projection could not be created. Projection could not be created. Creation of Projected Survey CRS failed. "},
        {geogcs_ed50 + R"(,TRANSFORM["t",GEOGCS["ED50"],PARAM_MT["null"]])",
         "Transformation definition does not have both from and to datum (geog_cs). "},
        {geogcs_ed50 + R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["W"],PARAM_MT["helmert"]])",
         "Transformation not of param_mt type."},
        {geogcs_ed50 + R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["W"],PARAM_MT["foo",PARAMETER["a",1]]])",
         "Transformation not supported."},
        {geogcs_ed50 + R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["W"],PARAM_MT["NTv2",PARAMETER["x",1]]])",
         "Empty or no file specified in NTv2 shift. "},
        {geogcs_ed50 +
             R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["W"],PARAM_MT["time_specific_position_vector",PARAMETER["dx",1]]])",
         "Time specific transformations not yet implemented. "},
        {R"(GEOGCS["x",DATUM["d",SPHEROID["s",1,2],TOWGS84[1,2,3]]])",
         "Construction of matrix transformation from towgs84 failed. Could not construct Geographic CRSCreation of "
         "Geographic Survey CRS failed. "},
        {R"(TRANSFORM["v",PARAM_MT["Vertical_Offset",PARAMETER["vertical_offset",1.5]],VERT_CS["h"]])",
         "No geographic CRS found - Vertical to vertical transformations are not currently supported. "},
        {R"(TRANSFORM["v",GEOGCS["nowhere"],PARAM_MT["Vertical_Offset",PARAMETER["vertical_offset",1.5]],VERT_CS["h"]])",
         "Vertical transformation referred to a non-existent horizontal CRS. "},
        {geogcs_ed50 + R"(,COMPD_CS["c",VERT_CS[]])",
         "Not enough parameters in vertical_cs parameter list. Vertical CRS failure inside a Compound CRS. Creation "
         "of Compound Survey CRS failed. "},
        {geogcs_ed50 + R"(,TRANSFORM["e",PARAM_MT["engineering",PARAMETER["x_local",1]]])",
         "Not enough parameters in engineering grid. "},
        {geogcs_ed50 +
             R"(,TRANSFORM["v",GEOGCS["ED50"],PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_file","../../etc/passwd"]],VERT_CS["h"]])",
         "Geoid model file name is missing or names a folder outside the geoid folder. "},
        {geogcs_ed50 +
             R"(,TRANSFORM["v",GEOGCS["ED50"],PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_file","g.bin"],PARAMETER["file_format","nosuch"]],VERT_CS["h"]])",
         "Could not construct geoid object - file type or interpolation method not supported. "},
        // A format the library names but cannot load.
        {geogcs_ed50 +
             R"(,TRANSFORM["v",GEOGCS["ED50"],PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_file","g.bin"],PARAMETER["file_format","ife"]],VERT_CS["h"]])",
         "Could not construct geoid object - file type or interpolation method not supported. "},
        {geogcs_ed50 +
             R"(,TRANSFORM["v",GEOGCS["ED50"],PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_file","g.gtx"],PARAMETER["file_format","gtx"],PARAMETER["interpolation_method","cubic"]],VERT_CS["h"]])",
         "Could not construct geoid object - file type or interpolation method not supported. "},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // Starts from a filled set-up instead of an empty one, so that a partly applied read would
        // be visible. Several texts begin with a valid ED50 definition and fail later, which is
        // where such a partial change could happen.
        coordinate_manager m = ed50_utm();
        const std::string before = write_setup(m);
        // A new reader for each case keeps the message of one failure out of the next comparison.
        wkt_reader r;
        EXPECT_FALSE(r.read_into_copy(text, m, false));
        EXPECT_EQ(r.error_text(), message);
        // The set-up is compared through its text before and after the failed read, which covers
        // the datums, the projection and the transformations in one step.
        EXPECT_EQ(write_setup(m), before);
    }
    // A root with a keyword.
    wkt_reader r;
    coordinate_manager m;
    // read() expects the nameless root that holds the top-level nodes. Its first child is the
    // GEOGCS node itself, which has a keyword, so it is refused even though its content is valid.
    EXPECT_FALSE(r.read(wkt_object(geogcs_ed50).children.front(), m, false));
    EXPECT_EQ(r.error_text(), "Incorrect root WKT object submitted");
}

TEST(WktReader, GeoidModelFileIsFoundInTheGeoidDataFolder)
{
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes running at the same time from using
    // or deleting each other's files.
    const fs::path root = fs::temp_directory_path() / ("wkt_geoid_" + std::to_string(::getpid()));
    fs::create_directories(root / "project" / "Geoid");
    // The temporary stream closes the file at the end of the statement, so the file exists on disk
    // before the reader looks for it. One letter is enough as content, since the grid is not
    // loaded here.
    std::ofstream(root / "project" / "Geoid" / "egm.gtx") << "x";
    // The data paths are shared library settings and not part of a manager. They are reset first,
    // so that what an earlier test set cannot influence the search, and then pointed at the new
    // folder.
    reset_library_settings();
    set_data_path(path_project, (root / "project").string());
    set_data_directory(directory_geoid, "Geoid");

    // Reads a text with one geoid model and returns its description. ED50 comes first in the text
    // because the TRANSFORM refers to it by name.
    const auto model_of = [](const std::string& file) {
        coordinate_manager m =
            read_text(geogcs_ed50 +
                      R"(,TRANSFORM["v",GEOGCS["ED50"],PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_file",")" +
                      file + R"("],PARAMETER["file_format","gtx"]],VERT_CS["h"]])");
        const vertical_datum* vd = m.survey_vertical_datum();
        EXPECT_NE(vd, nullptr);
        // Returns an empty description if the model is missing, so that the comparisons below fail
        // normally instead of the index access going wrong.
        if (!vd || vd->model_count() != 1)
            return height_model();
        return describe_vertical_model(*vd->models()[0]);
    };
    const height_model found = model_of("egm.gtx");
    // The name stays as it was in the text, and the place where the file was found is kept
    // separately in grid_path. A set-up that is written again therefore need not contain a folder
    // of this machine.
    EXPECT_EQ(found.file_name, "egm.gtx");
    EXPECT_EQ(fs::path(found.grid_path), root / "project" / "Geoid" / "egm.gtx");
    // A file that is not there yet is kept by name (the grid is loaded on first use).
    const height_model missing = model_of("later.gtx");
    EXPECT_EQ(missing.file_name, "later.gtx");
    EXPECT_EQ(missing.grid_path, "");

    // Puts the shared settings back before the folder disappears, so that later tests do not
    // search in it. The checks above are non-fatal, so a failed one does not skip this clean-up.
    reset_library_settings();
    fs::remove_all(root);
}

TEST(WktReader, GeographicDetailsAndVerticalOffsets)
{
    // Semi-minor axis instead of inverse flattening; an ellipsoid in feet.
    coordinate_manager axes = read_text(R"(GEOGCS["a",DATUM["d",SPHEROID["s",6378206.4,6356583.8]]])");
    EXPECT_NEAR(axes.get_datum(0)->ellipsoid.semi_minor_axis, 6356583.8, 1e-6);
    // A reader object is needed here to ask afterwards whether the ellipsoid unit came from the
    // text or was assumed. The text names the foot, so the answer must be false.
    wkt_reader r;
    coordinate_manager feet;
    ASSERT_TRUE(r.read_text(
        R"(GEOGCS["f",DATUM["d",SPHEROID["s",20925646.325,294.978698213898,UNIT["foot",0.3048]]],PRIMEM["p",2.5],UNIT["grad",0.015707963267949]])",
        feet, false));
    EXPECT_FALSE(r.ellipsoid_unit_defaulted());
    // The axis is stored in metres: 20925646.325 feet times 0.3048 is about 6378137. The inverse
    // flattening is a ratio and needs no conversion.
    EXPECT_NEAR(feet.get_datum(0)->ellipsoid.semi_major_axis, 20925646.325 * 0.3048, 1e-6);
    EXPECT_NEAR(feet.get_datum(0)->meridian.longitude, 2.5 * deg, 1e-15);

    // A vertical offset referring to the datum read before.
    coordinate_manager v = read_text(
        geogcs_ed50 +
        R"(,TRANSFORM["v",PARAM_MT["Vertical_Offset",PARAMETER["vertical_offset",1.5],UNIT["metre",1]],VERT_CS["h",VERT_DATUM["hd",2005]]])");
    // The TRANSFORM names no geographic system, so the offset attaches to the datum read before
    // it, which has index 0. Without such a datum the read fails, as the failure cases show.
    const vertical_datum* vd = v.survey_vertical_datum();
    ASSERT_NE(vd, nullptr);
    ASSERT_EQ(vd->model_count(), 1u);
    const height_model offset = describe_vertical_model(*vd->models()[0]);
    EXPECT_EQ(offset.kind, height_model_fixed_offset);
    EXPECT_EQ(offset.offset, 1.5);
    EXPECT_EQ(offset.datum.index(), 0);

    // A TOWGS84 adds WGS 84 and the shift to it.
    coordinate_manager shifted =
        read_text(R"(GEOGCS["x",DATUM["d",SPHEROID["s",6378388,297],TOWGS84[-87,-98,-121,0,0,0,0]]])");
    // One GEOGCS gives two datums and one transformation. The system from the text remains the
    // survey datum; the added WGS 84 must not take its place.
    ASSERT_EQ(shifted.datum_count(), 2u);
    EXPECT_EQ(shifted.transformation_count(), 1u);
    EXPECT_EQ(shifted.survey_datum_name(), "x");
}

// Covers the two entry points that use the WKT classes indirectly. The fingerprint has 32
// characters, and try_create_manager returns the error text, so an empty string stands for
// success.
TEST(WktReader, ManagerFingerprintUsesTheLibraryWriter)
{
    coordinate_manager m = ed50_utm();
    EXPECT_EQ(manager_fingerprint(m).size(), 32u);
    EXPECT_EQ(try_create_manager(write_setup(m)), "");
    EXPECT_EQ(try_create_manager("GEOGCS[\"x\""), "WKT object is empty.");
}

TEST(WktReader, TransformationMethodTable)
{
    // Wraps one PARAM_MT in a complete text and returns the transformation that was read. The
    // manager is local and ends with the lambda, so a clone is returned instead of the pointer
    // found in it. When nothing is found the result is null.
    const auto read_method = [](const std::string& param_mt) {
        const std::string text =
            geogcs_ed50 + "," + geogcs_wgs84 + R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["WGS 84"],)" + param_mt + "]";
        coordinate_manager m = read_text(text);
        std::unique_ptr<transformation> t;
        if (transformation* found = m.find_transformation("ED50", "WGS 84"))
            t = found->clone();
        return t;
    };
    // Three of the seven Helmert parameters are given. The missing ones do not stop the read.
    const std::string seven = R"(PARAMETER["dx",1],PARAMETER["ex",1],PARAMETER["ppm",1])";
    // The method name is recognised regardless of case, and the plain name "helmert" stands for
    // coordinate-frame rotations.
    auto helmert = read_method("PARAM_MT[\"HeLmErT\"," + seven + "]");
    ASSERT_NE(dynamic_cast<transformation_matrix*>(helmert.get()), nullptr);
    EXPECT_EQ(dynamic_cast<transformation_matrix*>(helmert.get())->rotation_conv(), coordinate_frame);
    // Here the name is not a known method, so the code decides: EPSG 9606 means position-vector
    // rotations. The result differs from the case above although the name contains "helmert", and
    // the authority name is accepted in lower case.
    auto by_code = read_method("PARAM_MT[\"my helmert variant\"," + seven + ",AUTHORITY[\"epsg\",\"9606\"]]");
    ASSERT_NE(dynamic_cast<transformation_matrix*>(by_code.get()), nullptr);
    EXPECT_EQ(dynamic_cast<transformation_matrix*>(by_code.get())->rotation_conv(), position_vector);

    // Both file names contain "hpgn" and the HPGN variant is chosen. In the next case just the
    // longitude file has such a name, and that is not enough: the variant stays plain NADCON.
    auto hpgn = read_method(
        R"(PARAM_MT["NADCON",PARAMETER["latitude_difference_file","wohpgn.las"],PARAMETER["longitude_difference_file","wohpgn.los"]])");
    EXPECT_EQ(hpgn->get_variant(), grid_nadcon_hpgn);
    auto plain = read_method(
        R"(PARAM_MT["NADCON",PARAMETER["latitude_difference_file","conus.las"],PARAMETER["longitude_difference_file","wohpgn.los"]])");
    EXPECT_EQ(plain->get_variant(), grid_nadcon);

    // The area name selects the variant: it contains "Ireland" in a different case and makes this
    // an OSi/OSNI polynomial. No A coefficient is given at all, and a single B coefficient is
    // enough.
    auto poly = read_method(
        R"(PARAM_MT["polynomial_transformation",PARAMETER["dim",3],PARAMETER["Bu1v0",7.5],AREA["Northern IRELAND",BBOX[-8,-5,54,55.5]]])");
    auto* p = dynamic_cast<transformation_polynomial*>(poly.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->get_variant(), polynomial_osi_osni);
    // "dim" 3 gives a full table of 3 times 3 = 9 entries. With the power of v running fastest,
    // Bu1v0 sits at 1*3 + 0 = 3, and the size is checked first so that this index exists.
    ASSERT_EQ(p->get_b().size(), 9u);
    EXPECT_EQ(p->get_b()[3], 7.5);

    // Time-dependent without t_trans: the set-up's epoch from the metadata.
    const std::string timed =
        geogcs_ed50 + "," + geogcs_wgs84 +
        R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["WGS 84"],PARAM_MT["time_dependent_position_vector",PARAMETER["dx",1],PARAMETER["rate_dx",0.1],PARAMETER["t_0",2010]]],METADATA["m",PARAMETER["version",2],PARAMETER["t",2020.25]])";
    // METADATA stands at the end of the text, after the transformation that needs its epoch. The
    // value 2020.25 must still arrive there, with epoch type 2 marking that it belongs to the
    // set-up and not to the transformation.
    coordinate_manager tm = read_text(timed);
    auto* e = dynamic_cast<transformation_matrix_epoch*>(tm.find_transformation("ED50", "WGS 84"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->epoch_type, 2);
    EXPECT_EQ(e->epoch, 2020.25);
    EXPECT_EQ(e->reference_epoch, 2010.0);
}

TEST(WktReader, ItemsByAuthority)
{
    wkt_reader r;
    datum_ellipsoid e;
    const std::vector<std::string> texts{R"(SPHEROID["Airy 1830",6377563.396,299.3249646,AUTHORITY["EPSG","7001"]])",
                                         R"(SPHEROID["Bessel 1841",6377397.155,299.1528128,AUTHORITY["EPSG","7004"]])"};
    // The wanted entry is the second text, so the search has to go past one with a different code.
    // A code that occurs in neither text gives false.
    ASSERT_TRUE(r.read_spheroid_by_authority(texts, "EPSG", 7004, e));
    EXPECT_EQ(e.name(), "Bessel 1841");
    EXPECT_FALSE(r.read_spheroid_by_authority(texts, "EPSG", 7030, e));
    datum_meridian m;
    ASSERT_TRUE(r.read_prime_meridian_by_authority({R"(PRIMEM["Paris",2.33722917,AUTHORITY["EPSG","8903"]])"}, "EPSG",
                                                   8903, m));
    // The longitude in the text is in degrees and the stored one in radians.
    EXPECT_NEAR(m.longitude, 2.33722917 * deg, 1e-15);
}

// The Helmert examples of EPSG Guidance Note 7-2, read as the EPSG dataset writes its methods
// (no matrix named), each to the digits the note prints: EPSG defines these methods with the
// linearised rotation matrix. The note rounds its intermediate values: the centimetre examples
// come within one unit of their last digit (6 mm at most), the millimetre ones within half.
TEST(WktReader, HelmertMethodsFollowEpsgToTheGuidanceNoteDigits)
{
    // Same idea as in the method table test: read one method between the two datums and return a
    // clone that outlives the local manager, or null if none was read.
    const auto read_method = [](const std::string& param_mt) {
        const std::string text =
            geogcs_ed50 + "," + geogcs_wgs84 + R"(,TRANSFORM["t",GEOGCS["ED50"],GEOGCS["WGS 84"],)" + param_mt + "]";
        coordinate_manager m = read_text(text);
        transformation* found = m.find_transformation("ED50", "WGS 84");
        return found ? found->clone() : nullptr;
    };
    // One published example: label, method text, the point to transform, the printed result and
    // the tolerance that its number of digits allows.
    struct example {
        const char* what;
        std::string param_mt;
        point3d source, printed;
        double tolerance;  // metres
    };
    // The parameters shared by four examples. The string ends with a comma because the callers
    // append "ez", whose sign depends on the convention: 0.554 for position vector and -0.554 for
    // coordinate frame. Both must lead to the same printed point.
    const std::string wgs72 =
        R"(PARAMETER["dx",0],PARAMETER["dy",0],PARAMETER["dz",4.5],PARAMETER["ex",0],PARAMETER["ey",0],)";
    // Here the pivot is given as cx, cy, cz. This string has no comma at the end, so the example
    // that uses it starts its continuation with one.
    const std::string la_canoa =
        R"(PARAMETER["cx",2464351.59],PARAMETER["cy",-5783466.61],PARAMETER["cz",974809.81],PARAMETER["dx",-270.933],)"
        R"(PARAMETER["dy",115.599],PARAMETER["dz",-360.226],PARAMETER["ex",-5.266],PARAMETER["ey",-1.238],)"
        R"(PARAMETER["ez",2.381],PARAMETER["ppm",-5.109])";
    // ITRF2008 to GDA94 at epoch 2013.90, parameters at 1994.00 (coordinate-frame signs).
    const auto itrf2008 = [](double r) {
        // The factor r is 1 for coordinate-frame and -1 for position-vector rotations; it is
        // applied to the rotations and their rates and to nothing else. std::to_string keeps six
        // decimals, so the rate 0.0015461 is passed as 0.001546. Over the 19.9 years from 1994 to
        // 2013.9 that is 2e-6 arc-seconds, less than 0.1 mm on the ground.
        return R"(PARAMETER["dx",-0.08468],PARAMETER["dy",-0.01942],PARAMETER["dz",0.03201],PARAMETER["ex",)" +
               std::to_string(-0.0004254 * r) + R"(],PARAMETER["ey",)" + std::to_string(0.0022578 * r) +
               R"(],PARAMETER["ez",)" + std::to_string(0.0024015 * r) +
               R"(],PARAMETER["ppm",0.00971],PARAMETER["rate_dx",0.00142],PARAMETER["rate_dy",0.00134],)"
               R"(PARAMETER["rate_dz",0.0009],PARAMETER["rate_ex",)" +
               std::to_string(0.0015461 * r) + R"(],PARAMETER["rate_ey",)" + std::to_string(0.0011820 * r) +
               R"(],PARAMETER["rate_ez",)" + std::to_string(0.0011551 * r) +
               R"(],PARAMETER["rate_ppm",0.000109],PARAMETER["t_0",1994],PARAMETER["t_trans",2013.9])";
    };
    // Source point of the translation example, easy to follow by hand: 3771793.97 + 84.87 =
    // 3771878.84, the printed x.
    const point3d north_sea{3771793.97, 140253.34, 5124304.35};
    const point3d wgs72_point{3657660.66, 255768.55, 5201382.11};
    const point3d wgs84_point{3657660.78, 255778.43, 5201387.75};
    // Source point and result of the time-dependent examples. The parameters are first moved by
    // 19.9 years: dx becomes -0.08468 + 19.9 * 0.00142 = -0.056422 m. Leaving this out would miss
    // the half-millimetre tolerance by far.
    const point3d alice{-3789470.710, 4841770.404, -1690893.952};
    const point3d gda94{-3789470.004, 4841770.686, -1690895.108};
    // The rows marked "by code only" carry the long EPSG method names. Their raw strings use the
    // delimiter w because these names contain a closing round bracket followed by a quote, which
    // would end a plain raw string too early.
    const example examples[] = {
        {"geocentric translations 9603",
         R"(PARAM_MT["geocentric_translation",PARAMETER["dx",84.87],PARAMETER["dy",96.49],PARAMETER["dz",116.95],)"
         R"(AUTHORITY["EPSG","9603"]])",
         north_sea,
         {3771878.84, 140349.83, 5124421.30},
         0.005},
        {"position vector 9606",
         R"(PARAM_MT["position_vector",)" + wgs72 +
             R"(PARAMETER["ez",0.554],PARAMETER["ppm",0.219],AUTHORITY["EPSG","9606"]])",
         wgs72_point, wgs84_point, 0.01},
        {"position vector 1033 by code only",
         R"w(PARAM_MT["Position Vector transformation (geocentric domain)",)w" + wgs72 +
             R"(PARAMETER["ez",0.554],PARAMETER["ppm",0.219],AUTHORITY["EPSG","1033"]])",
         wgs72_point, wgs84_point, 0.01},
        {"coordinate frame 9607",
         R"(PARAM_MT["coordinate_frame",)" + wgs72 +
             R"(PARAMETER["ez",-0.554],PARAMETER["ppm",0.219],AUTHORITY["EPSG","9607"]])",
         wgs72_point, wgs84_point, 0.01},
        {"coordinate frame 1032 by code only",
         R"w(PARAM_MT["Coordinate Frame rotation (geocentric domain)",)w" + wgs72 +
             R"(PARAMETER["ez",-0.554],PARAMETER["ppm",0.219],AUTHORITY["EPSG","1032"]])",
         wgs72_point, wgs84_point, 0.01},
        {"Molodensky-Badekas 1034",
         R"(PARAM_MT["molodensky_badekas",)" + la_canoa + R"(,AUTHORITY["EPSG","1034"]])",
         {2550408.96, -5749912.26, 1054891.11},
         {2550138.45, -5749799.87, 1054530.82},
         0.01},
        {"time-dependent coordinate frame 1056",
         R"(PARAM_MT["time_dependent_coordinate_frame",)" + itrf2008(1) + R"(,AUTHORITY["EPSG","1056"]])", alice, gda94,
         0.0005},
        {"time-dependent position vector 1053",
         R"(PARAM_MT["time_dependent_position_vector",)" + itrf2008(-1) + R"(,AUTHORITY["EPSG","1053"]])", alice, gda94,
         0.0005},
    };
    for (const example& e : examples) {
        const std::unique_ptr<transformation> t = read_method(e.param_mt);
        auto* m = dynamic_cast<transformation_matrix*>(t.get());
        ASSERT_NE(m, nullptr) << e.what;
        // None of the examples names a matrix, so the reader has to choose variant 1, the
        // linearised one. This is checked apart from the coordinates, because with such small
        // rotations the two variants may agree within the tolerance.
        EXPECT_EQ(m->matrix_variant(), 1) << e.what;
        const point3d out = m->create_transform()->forward(e.source);
        EXPECT_NEAR(out.x, e.printed.x, e.tolerance) << e.what;
        EXPECT_NEAR(out.y, e.printed.y, e.tolerance) << e.what;
        EXPECT_NEAR(out.z, e.printed.z, e.tolerance) << e.what;
    }

    // The exact rotation where the text names it; TOWGS84 is EPSG 9606.
    const std::string large = R"(PARAMETER["dx",1],PARAMETER["ex",300],PARAMETER["ey",-200],PARAMETER["ez",500])";
    // The same rotations of several hundred arc-seconds are read with and without a named matrix.
    // "affine_zyx" must give variant 0, and without the name the result is variant 1.
    const auto exact = read_method(R"(PARAM_MT["position_vector",PARAMETER["matrix","affine_zyx"],)" + large + "]");
    // The cast to a reference throws if the object is of another type, so a wrong kind cannot pass
    // unnoticed.
    EXPECT_EQ(dynamic_cast<transformation_matrix&>(*exact).matrix_variant(), 0);
    const auto plain = read_method(R"(PARAM_MT["position_vector",)" + large + "]");
    EXPECT_EQ(dynamic_cast<transformation_matrix&>(*plain).matrix_variant(), 1);
    coordinate_manager dhdn = read_text(fixture("epsg_4314_towgs84.wkt"));
    ASSERT_EQ(dhdn.datum_count(), 2u);
    const auto* towgs84 = dynamic_cast<transformation_matrix*>(
        dhdn.find_transformation(dhdn.get_datum(0)->name(), dhdn.get_datum(1)->name()));
    ASSERT_NE(towgs84, nullptr);
    EXPECT_EQ(towgs84->matrix_variant(), 1);

    // An exact matrix written and read back stays exact.
    coordinate_manager m = ed50_utm();
    // The last argument, 0, asks for the exact matrix. As a text without a matrix name is read as
    // linearised, the writer has to name the matrix here, or the round trip would silently change
    // the variant.
    transformation_matrix written(point3d{1, 2, 3}, point3d{0.1, 0.2, 0.3}, 0.4, unit_of_measure::meter(),
                                  unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector,
                                  0);
    ASSERT_GE(m.add_grid_transformation("ED50", "WGS 84", &written, true), 0);
    const std::string text = expect_round_trip(m);
    EXPECT_NE(text.find("PARAMETER[\"matrix\",\"affine_zyx\"]"), std::string::npos) << text;
    const coordinate_manager back = read_text(text);
    EXPECT_EQ(dynamic_cast<transformation_matrix*>(
                  const_cast<coordinate_manager&>(back).find_transformation("ED50", "WGS 84"))
                  ->matrix_variant(),
              0);
}

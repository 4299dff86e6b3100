/*
 * Feeds small drawings, written out as tag text or taken from fixture files, to the parser and the
 * converter and compares the resulting layers, primitives and tags with exact expected values.
 * Text drawings start from one frame with the layers "0" and "L", so the entities under test
 * usually end up in the second group of the root. Small accessors with throwing casts then reach
 * into the tree, and a wrong kind or a missing child ends the test with an exception. Errors,
 * logged messages and skipped kinds are checked along with the geometry. Each test builds its own
 * document and tree, so the tests need no order among themselves.
 */
#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/dxf/MText.h"
#include "cad/dxf/TextCodec.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"

#include <gtest/gtest.h>
#include <tamsora/HandledErrors.h>
#include <tamsora/TestPaths.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>

namespace dxf_reader_test {

using namespace Zel;
using namespace Zel::cad;
using namespace Zel::cad::dxf;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;

fs::path fixture(const std::string& name) { return fs::path(TAMSORA_TEST_DATA_DIR) / "dxf" / name; }

// A layer filter that turns nothing away.
const auto kAll = [](int) { return true; };

// A drawing with the layers "0" (colour 7) and "L" (colour 1) holding `entities`.
std::string drawing(const std::string& entities, const std::string& header = "")
{
    // `header` lands inside the HEADER section and has to consist of whole code and value lines;
    // `entities` must end with a line end, because the next group code follows it directly. The
    // order of the layer table makes "L" the group with index 1.
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n" + header +
           "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
           "0\nLAYER\n2\n0\n70\n0\n62\n7\n0\nLAYER\n2\nL\n70\n0\n62\n1\n0\nENDTAB\n0\nENDSEC\n" +
           "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The layer group "L" of a drawing converted with scale 1 and no transform.
std::unique_ptr<group> convert(const std::string& text, const vertex_transform& t = {}, bool ignore_units = true)
{
    // Hands back the whole root, from which callers take layer(*root, 1). The document is
    // destroyed on return, so the tree must not depend on it. With `ignore_units` left at true,
    // coordinates come out as they were typed.
    const document doc = parse(text);
    auto root = std::make_unique<group>();
    convert_document(doc, *root, t, kAll, ignore_units);
    return root;
}

// Both at() and the cast to a reference throw, so a tree of the wrong shape fails the test instead
// of reading out of bounds. The two templates below work the same way.
group& layer(group& root, std::size_t i) { return dynamic_cast<group&>(*root.children.at(i)); }

template <typename T>
T& child(group& g, std::size_t i)
{
    return dynamic_cast<T&>(*g.children.at(i));
}

template <typename T>
const T& part(const geom::primitive_vector& parts, std::size_t i)
{
    return dynamic_cast<const T&>(*parts.at(i));
}

// The fallback of -1 in each channel matches no expected colour, so a property that is absent
// fails the comparison.
color lcol(const primitive& p) { return p.colours.get(four_cc("lcol"), color{-1, -1, -1, -1}); }

color fcol(const primitive& p) { return p.colours.get(four_cc("fcol"), color{-1, -1, -1, -1}); }

}  // namespace

TEST(DxfDocument, HeaderLayersAndBrokenFiles)
{
    const document doc = read_file(fixture("entities.dxf"));
    EXPECT_EQ(doc.header.version, "AC1032");
    // The document keeps the number from the file, where 6 stands for metres; scaling is a matter
    // for the conversion.
    EXPECT_EQ(doc.header.insertion_units, 6);
    // ezdxf adds the layer "Defpoints".
    ASSERT_EQ(doc.layers.size(), 11u);
    EXPECT_EQ(doc.layers[0].name, "0");
    EXPECT_EQ(doc.layers[2].name, "Lines");
    EXPECT_EQ(doc.layers[5].name, "Off");
    // A layer that is switched off has a negative colour index, and the parser keeps the sign.
    EXPECT_LT(doc.layers[5].colour, 0);
    // Red is in the highest of the three bytes: 0x0A141E is red 10, green 20, blue 30.
    EXPECT_EQ(doc.layers[6].true_colour, 0x0A141E);
    EXPECT_TRUE(doc.block("INNER"));

    EXPECT_THROW(read_file(fixture("not-dxf.dxf")), dxf_error);
    EXPECT_THROW(read_file(fixture("missing.dxf")), dxf_error);
    // Caught by hand, not with EXPECT_THROW, because the wording shown to the user is checked as
    // well as the type.
    try {
        read_file(fixture("drawing.dwg"));
        FAIL();
    } catch (const dwg_not_supported& e) {
        EXPECT_STREQ(e.what(), "DWG drawings are not supported; save the drawing as DXF and read that file");
    }
    // Truncated inside a section; a value missing after its code.
    EXPECT_THROW(parse("0\nSECTION\n2\nENTITIES\n0\nLINE\n"), dxf_error);
    // A code whose value line is missing. Two lines further down, a letter stands where a group
    // code has to be.
    EXPECT_THROW(parse("0\nSECTION\n2\nENTITIES\n0\n"), dxf_error);
    // Ending right after the section name, without a line end.
    EXPECT_THROW(parse("0\nSECTION\n2\nENTITIES"), dxf_error);
    EXPECT_THROW(parse("0\nSECTION\n2\nENTITIES\nx\nLINE\n"), dxf_error);
    EXPECT_THROW(parse(""), dxf_error);

    const document empty = read_file(fixture("empty.dxf"));
    // A drawing without entities is valid and still brings its layers.
    ASSERT_EQ(empty.layers.size(), 2u);
    EXPECT_TRUE(empty.entities.empty());
}

TEST(DxfDocument, VersionsCodePagesAndBinary)
{
    // Drawings before version 2007 hold text in a code page and later ones in UTF-8. The expected
    // strings are the same UTF-8 for all, so the decoding has to follow the version of each file,
    // the binary R12 one included.
    for (const char* v : {"r12", "r12-binary", "r2000", "r2004", "r2007", "r2010", "r2013", "r2018"}) {
        SCOPED_TRACE(v);
        group root;
        drawing_reader reader;
        reader.read_drawing(fixture(std::string("version-") + v + ".dxf"), root, {}, false, kAll, false);
        ASSERT_EQ(root.children.size(), 3u);
        auto& g = layer(root, 2);
        EXPECT_EQ(g.get_string_property(four_cc("name"), ""), "Gr\xC3\xBCn");
        ASSERT_EQ(g.children.size(), 3u);
        const auto& text = child<point_3d>(g, 2);
        EXPECT_EQ(text.get_string_property(four_cc("text"), ""), "Ma\xC3\x9F");
        const auto& l = child<line>(g, 0);
        EXPECT_EQ(part<geom::line_3d>(l.geometry, 0).vertices.back(), (vertex3d<double, double>{3, 4, 0}));
    }
    group root;
    // Cyrillic letters in code page 1251: the same bytes taken as 1252 would come out as accented
    // Latin letters.
    drawing_reader().read_drawing(fixture("codepage-1251.dxf"), root, {}, false, kAll, false);
    auto& g = layer(root, 2);
    EXPECT_EQ(g.get_string_property(four_cc("name"), ""), "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB9");
    EXPECT_EQ(child<point_3d>(g, 0).get_string_property(four_cc("text"), ""),
              "\xD0\x93\xD0\xBB\xD1\x83\xD0\xB1\xD0\xB8\xD0\xBD\xD0\xB0");

    // Binary DXF gives the same tree as ASCII.
    group ascii, binary;
    drawing_reader().read_drawing(fixture("entities.dxf"), ascii, {}, false, kAll, false);
    drawing_reader().read_drawing(fixture("entities-binary.dxf"), binary, {}, false, kAll, false);
    // Compared first, because the loop indexes both trees by the same number. The comparison goes
    // by the number of primitives in each layer.
    ASSERT_EQ(ascii.children.size(), binary.children.size());
    for (std::size_t i = 0; i < ascii.children.size(); ++i)
        EXPECT_EQ(layer(ascii, i).children.size(), layer(binary, i).children.size()) << i;
}

TEST(DxfText, DecodingAndEncoding)
{
    // The expected literal is split in two because a hexadecimal escape takes in all hexadecimal
    // digits that follow it, and "\x8510" would be one escape.
    EXPECT_EQ(decode_text("%%c10"), "\xE2\x88\x85"
                                    "10");
    // The letter after %% counts in either case, and a sequence that is none of the known ones
    // stays as written.
    EXPECT_EQ(decode_text("20%%D %%p1 %%%"), "20\xC2\xB0 \xC2\xB1"
                                             "1 %%%");
    // Two escapes form a surrogate pair and must be joined before they are turned into UTF-8: D83D
    // and DE00 give U+1F600, four bytes. Taken one by one they would give two invalid sequences.
    EXPECT_EQ(decode_file_text("\\U+00E9t\\U+D83D\\U+DE00", false, "ANSI_1252"), "\xC3\xA9t\xF0\x9F\x98\x80");
    EXPECT_EQ(decode_file_text("\xE9", false, ""), "\xC3\xA9");
    EXPECT_EQ(decode_file_text("\xE9", true, ""), "\xC3\xA9");  // malformed UTF-8 read as 1252
    EXPECT_EQ(decode_file_text("\xC3\xA9", true, ""), "\xC3\xA9");
    // The reverse way: a character above U+FFFF is split into two escapes again, and the line end
    // becomes a blank, since a raw one would end the value and shift all tags after it.
    EXPECT_EQ(encode_file_text("\xC3\xA9\xF0\x9F\x98\x80\n", false), "\\U+00E9\\U+D83D\\U+DE00 ");
    EXPECT_EQ(encode_file_text("\xC3\xA9", true), "\xC3\xA9");

    // Braces and the font switch disappear, \P starts a new line, \~ becomes a blank and the
    // stacked 1^2 is written as 1/2.
    EXPECT_EQ(mtext_lines("{\\fArial|b1;A}\\PB\\~C\\S1^2;"), (std::vector<std::string>{"A", "B C1/2"}));
    const auto parts = explode_mtext("a\\Pb", {0, 0, 0}, 3, 1, 1, 0);
    ASSERT_EQ(parts.size(), 2u);
    // Attachment 1 is the top left corner, so the first base line lies one text height, 3, below
    // it. Lines are 5/3 of the height apart, which is 5 here, and the second is at -8.
    EXPECT_DOUBLE_EQ(parts[0].position.y, -3);
    EXPECT_DOUBLE_EQ(parts[1].position.y, -8);
    // Centred at the bottom, turned a quarter: the lines' centres above one another along the
    // text, the last base line through the attachment point.
    const auto centred = explode_mtext("long line\\Pb", {10, 0, 0}, 3, 1, 8, kPi / 2);
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_EQ(centred[0].column, 1);
    // In the text's own directions the first line stands 5 above the last. A quarter turn takes
    // (0, 5) to (-5, 0), and from the attachment point (10, 0) that is (5, 0).
    EXPECT_NEAR(centred[0].position.x, 5, 1e-12);
    EXPECT_NEAR(centred[0].position.y, 0, 1e-12);
    EXPECT_NEAR(centred[1].position.x, 10, 1e-12);
    EXPECT_NEAR(centred[1].position.y, 0, 1e-12);
}

// A text justified other than left on its base line stands at its alignment point with its
// alignment; a fitted one runs from its insertion point towards the second point; an attribute
// keeps its vertical justification in 74. Written and read again, each keeps place and alignment.
TEST(DxfReader, TextsAtTheirAlignmentPoints)
{
    // Codes 72 and 73 give the horizontal and vertical justification, and 11 and 21 the second
    // point. The last text has a second point but no justification, so that point must be ignored.
    const std::string text =
        drawing("0\nTEXT\n8\nL\n10\n0\n20\n0\n30\n0\n40\n1\n1\ncentre\n72\n1\n11\n5\n21\n5\n31\n0\n73\n2\n"
                "0\nTEXT\n8\nL\n10\n1\n20\n1\n30\n0\n40\n1\n1\nfit\n50\n30\n72\n5\n11\n1\n21\n4\n31\n0\n"
                "0\nTEXT\n8\nL\n10\n2\n20\n2\n30\n0\n40\n1\n1\nright top\n72\n2\n11\n7\n21\n8\n31\n0\n73\n3\n"
                "0\nTEXT\n8\nL\n10\n3\n20\n3\n30\n0\n40\n1\n1\nplain\n11\n9\n21\n9\n31\n0\n");
    auto root = convert(text);
    // Used on the tree as read and again on the tree read back from the written drawing, so both
    // have to meet the same values.
    const auto check = [](group& g) {
        ASSERT_EQ(g.children.size(), 4u);
        const auto& centre = child<point_3d>(g, 0);
        EXPECT_EQ(centre.position, (vertex3d<double, double>{5, 5, 0}));
        // "lbal" counts row by row from the top left: 3 * row + column. Middle row and centre
        // column give 3 * 1 + 1 = 4, top right gives 2 and bottom left 6.
        EXPECT_EQ(centre.ints.get(four_cc("lbal"), 0), 4);  // centre column, middle row
        const auto& fit = child<point_3d>(g, 1);
        EXPECT_EQ(fit.position, (vertex3d<double, double>{1, 1, 0}));
        EXPECT_EQ(fit.ints.get(four_cc("lbal"), 0), 6);
        // The direction from (1, 1) to (1, 4) is straight up, a quarter turn counter-clockwise,
        // and "lbag" holds it with the opposite sign. The 30 degrees in code 50 do not count for a
        // fitted text.
        EXPECT_NEAR(fit.doubles.get(four_cc("lbag"), 0), -kPi / 2, 1e-6);
        const auto& right = child<point_3d>(g, 2);
        EXPECT_EQ(right.position, (vertex3d<double, double>{7, 8, 0}));
        EXPECT_EQ(right.ints.get(four_cc("lbal"), 0), 2);  // right column, top row
        const auto& plain = child<point_3d>(g, 3);
        EXPECT_EQ(plain.position, (vertex3d<double, double>{3, 3, 0}));
    };
    check(layer(*root, 1));
    group back;
    convert_document(parse(write_drawing_text(*root, dwg_write_options(), 7)), back, {}, kAll, true);
    // The layer is found by name, so the test does not depend on the order in which the writer
    // puts out layers.
    for (auto& l : back.children)
        if (dynamic_cast<group&>(*l).get_string_property(four_cc("name"), "") == "L")
            check(dynamic_cast<group&>(*l));
}

TEST(DxfReader, UnitsAndLayers)
{
    struct row {
        const char* file;
        bool metres;
        const char* message;
    };
    for (const row& r : {row{"units-m.dxf", true, ""}, row{"units-mm.dxf", false, "Unit scaling is set to Millimeters"},
                         row{"units-cm.dxf", false, "Unit scaling is set to Centimeters"},
                         row{"units-feet.dxf", false, "Unit scaling is set to Feet (not supported)"},
                         row{"units-inch.dxf", false, "Unit scaling is set to Inches (not supported)"},
                         row{"units-unset.dxf", false, "Unit scaling is set to Undefined (not supported)"}}) {
        // Starts with text in it, so the row for metres proves that the message is cleared and not
        // merely left alone.
        std::string message = "x";
        EXPECT_EQ(drawing_reader().check_units(fixture(r.file), message), r.metres) << r.file;
        EXPECT_EQ(message, r.message);
    }
    // Millimetres: the base point is taken off, then the scale 0.001 applies.
    group root;
    drawing_reader().read_drawing(fixture("units-mm.dxf"), root, {}, true, kAll, false);
    auto& g = layer(root, 2);
    const auto& l = child<line>(g, 0);
    // The line starts 1000 mm from the base point in x and y, which gives 1 after scaling. Were
    // the scale applied before the base point was taken off, the result would be far away.
    EXPECT_EQ(part<geom::line_3d>(l.geometry, 0).vertices[0], (vertex3d<double, double>{1, 1, 0}));
    const auto& circle = part<geom::arc>(child<line>(g, 1).geometry, 0);
    EXPECT_DOUBLE_EQ(circle.radius, 0.002);
    EXPECT_EQ(circle.centre, (vertex<double>{0, 0}));
    EXPECT_DOUBLE_EQ(circle.end_angle, 2 * kPi);
    EXPECT_EQ(circle.reversed, 0);
    // Ids from 1 upwards over the root, the groups and the primitives.
    EXPECT_EQ(root.id, 1u);
    EXPECT_EQ(layer(root, 0).id, 2u);
    EXPECT_EQ(l.id, 5u);

    group unscaled;
    drawing_reader().read_drawing(fixture("units-mm.dxf"), unscaled, {}, false, kAll, true);
    EXPECT_DOUBLE_EQ(part<geom::arc>(child<line>(layer(unscaled, 2), 1).geometry, 0).radius, 2);

    // Ids continue above those present.
    group numbered;
    // The highest id present is 40, so the root gets 41 and the first new group 42. That group has
    // index 1 because the existing one stays in front.
    numbered.add_group().id = 40;
    drawing_reader().read_layers(fixture("entities.dxf"), numbered, true, kAll);
    EXPECT_EQ(numbered.id, 41u);
    EXPECT_EQ(layer(numbered, 1).id, 42u);

    // A filter rejecting layer 2: its group and its entities are left out.
    group filtered;
    drawing_reader().read_drawing(
        fixture("entities.dxf"), filtered, {}, false, [](int i) { return i != 3; }, false);
    ASSERT_EQ(filtered.children.size(), 10u);
    // "Areas" moves up one place in the tree when a layer before it is left out, but "idnr" keeps
    // its number from the layer table. The number, not the position, identifies the layer.
    EXPECT_EQ(layer(filtered, 3).ints.get(four_cc("idnr"), -1), 4);
    EXPECT_EQ(layer(filtered, 3).get_string_property(four_cc("name"), ""), "Areas");
    EXPECT_EQ(lcol(layer(filtered, 2)), (color{1, 0, 0, 1}));
    EXPECT_EQ(lcol(layer(filtered, 4)), (color{0, 0, 0, 1}));  // layer off: negative index
    EXPECT_EQ(layer(filtered, 9).get_string_property(four_cc("name"), ""), "\xE2\x88\x85"
                                                                           "10");
    EXPECT_EQ(layer(filtered, 9).children.size(), 1u);

    // The caller's transform comes last.
    group moved;
    drawing_reader().read_drawing(
        fixture("units-m.dxf"), moved,
        [](const point& p) {
            return point{p.x + 1, p.y, 7};
        },
        false, kAll, false);
    // The line starts at (1000, 1000) in the file; the transform adds 1 to x and sets z to 7. No
    // base point is taken off here.
    EXPECT_EQ(part<geom::line_3d>(child<line>(layer(moved, 2), 0).geometry, 0).vertices[0],
              (vertex3d<double, double>{1001, 1000, 7}));

    try {
        group r;
        drawing_reader().read_drawing(fixture("not-dxf.dxf"), r, {}, false, kAll, false);
        FAIL();
    } catch (const std::runtime_error& e) {
        // Failures come out of the reader as a runtime_error whose text starts with this prefix,
        // and the test leaves the rest of the wording open.
        EXPECT_EQ(std::string(e.what()).rfind("DXF error: ", 0), 0u) << e.what();
    }
}

TEST(DxfReader, PolylinesAndBulges)
{
    // 2-D polyline with bulge 1 at vertex 1: a run [(0,0)], then the half circle.
    auto root = convert(drawing("0\nPOLYLINE\n8\nL\n66\n1\n70\n0\n"
                                "0\nVERTEX\n8\nL\n10\n0\n20\n0\n"
                                "0\nVERTEX\n8\nL\n10\n10\n20\n0\n42\n1\n"
                                "0\nVERTEX\n8\nL\n10\n10\n20\n10\n0\nSEQEND\n"));
    {
        const auto& l = child<line>(layer(*root, 1), 0);
        ASSERT_EQ(l.geometry.size(), 2u);
        // The run holds (0, 0) alone: the straight piece ends at (10, 0), which is stored only as
        // the start of the arc. Code that draws or measures the pieces one by one has to join
        // them.
        EXPECT_EQ(part<geom::line>(l.geometry, 0).vertices, (std::vector<vertex<double>>{{0, 0}}));
        const auto& a = part<geom::arc>(l.geometry, 1);
        // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle, and
        // positive means counter-clockwise. From (10, 0) to (10, 10) the centre is (10, 5). The
        // start lies due south of it, bearing pi, and the end due north, bearing 0; going round by
        // the east the bearing falls, hence `reversed` 1.
        EXPECT_DOUBLE_EQ(a.radius, 5);
        EXPECT_EQ(a.reversed, 1);
        EXPECT_EQ(a.centre, (vertex<double>{10, 5}));
        EXPECT_DOUBLE_EQ(a.start_angle, kPi);
        EXPECT_DOUBLE_EQ(a.end_angle, 0);
    }
    // Two consecutive bulges and a closing bulge all give arcs; the first vertex's bulge
    // gives an empty first run.
    root = convert(drawing("0\nPOLYLINE\n8\nL\n66\n1\n70\n1\n"
                           "0\nVERTEX\n8\nL\n10\n0\n20\n0\n42\n0.5\n"
                           "0\nVERTEX\n8\nL\n10\n10\n20\n0\n42\n0.5\n"
                           "0\nVERTEX\n8\nL\n10\n10\n20\n10\n42\n-2\n0\nSEQEND\n"));
    {
        const auto& l = child<line>(layer(*root, 1), 0);
        // The empty run, the arcs from the first and second vertices, and the arc of the last
        // vertex, which closes the ring back to (0, 0).
        ASSERT_EQ(l.geometry.size(), 4u);
        EXPECT_TRUE(part<geom::line>(l.geometry, 0).vertices.empty());
        EXPECT_EQ(part<geom::arc>(l.geometry, 2).start_point, (vertex<double>{10, 0}));
        const auto& closing = part<geom::arc>(l.geometry, 3);
        EXPECT_EQ(closing.end_point, (vertex<double>{0, 0}));
        EXPECT_EQ(closing.reversed, 0);  // negative bulge: clockwise
        // |bulge| 2: the larger arc, radius h (1 + b^2) / (2 |b|).
        EXPECT_NEAR(closing.radius, std::hypot(10, 10) / 2 * 5 / 4, 1e-12);
    }
    // Lightweight polyline: the same vertices; then closed with four vertices.
    root = convert(drawing("0\nLWPOLYLINE\n8\nL\n90\n3\n70\n0\n10\n0\n20\n0\n10\n10\n20\n0\n42\n1\n10\n10\n20\n10\n"
                           "0\nLWPOLYLINE\n8\nL\n90\n4\n70\n1\n43\n0.3\n38\n2.5\n"
                           "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n4\n10\n0\n20\n4\n"
                           "0\nLWPOLYLINE\n8\nL\n90\n2\n70\n0\n39\n10\n210\n0\n220\n0\n230\n-1\n"
                           "10\n1\n20\n1\n42\n1\n10\n3\n20\n1\n"));
    {
        auto& g = layer(*root, 1);
        const auto& l = child<line>(g, 0);
        // Unlike the POLYLINE above, the lightweight form ends with a run holding the last vertex,
        // although the arc already ends there. Its straight runs are 3-D lines, since the
        // elevation has to go with them.
        ASSERT_EQ(l.geometry.size(), 3u);
        EXPECT_EQ(part<geom::line_3d>(l.geometry, 0).vertices, (std::vector<vertex3d<double, double>>{{0, 0, 0}}));
        EXPECT_EQ(part<geom::arc>(l.geometry, 1).centre, (vertex<double>{10, 5}));
        EXPECT_EQ(part<geom::line_3d>(l.geometry, 2).vertices, (std::vector<vertex3d<double, double>>{{10, 10, 0}}));
        EXPECT_DOUBLE_EQ(l.doubles.get(four_cc("comd"), -1), 0);

        const auto& closed = child<line>(g, 1);
        // Closing adds a second run with the first vertex alone instead of repeating it in the
        // first run. The elevation 2.5 from code 38 appears as z and in "comd".
        ASSERT_EQ(closed.geometry.size(), 2u);
        EXPECT_EQ(part<geom::line_3d>(closed.geometry, 0).vertices.size(), 4u);
        EXPECT_EQ(part<geom::line_3d>(closed.geometry, 1).vertices,
                  (std::vector<vertex3d<double, double>>{{0, 0, 2.5}}));
        EXPECT_DOUBLE_EQ(closed.doubles.get(four_cc("lwid"), -1), 0.0015);
        EXPECT_DOUBLE_EQ(closed.doubles.get(four_cc("comd"), -1), 2.5);

        // Extrusion (0,0,-1): x mirrored, and the bulge turns the other way.
        const auto& mirrored = child<line>(g, 2);
        const auto& arc = part<geom::arc>(mirrored.geometry, 0);
        // With the normal (0, 0, -1) the drawing plane's x axis points to -x, so (1, 1) becomes
        // (-1, 1) and (3, 1) becomes (-3, 1). The arc is the first piece here: a lightweight
        // polyline that starts with a bulge has no empty run in front.
        EXPECT_EQ(arc.start_point, (vertex<double>{-1, 1}));
        EXPECT_EQ(arc.end_point, (vertex<double>{-3, 1}));
        EXPECT_EQ(arc.reversed, 0);
        EXPECT_DOUBLE_EQ(mirrored.doubles.get(four_cc("lwid"), -1), 0.00025);
    }
}

TEST(DxfReader, LinesCurvesPointsAndDimensions)
{
    auto root =
        convert(drawing("0\nLINE\n8\nL\n62\n256\n39\n100\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
                        "0\nARC\n8\nL\n62\n0\n420\n16744448\n10\n1\n20\n1\n40\n3\n50\n0\n51\n90\n230\n-1\n"
                        "0\nCIRCLE\n8\nL\n62\n3\n10\n0\n20\n0\n40\n2\n"
                        "0\nSPLINE\n8\nL\n71\n0\n"
                        "0\nSPLINE\n8\nL\n70\n4\n71\n2\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
                        "10\n0\n20\n0\n30\n0\n41\n1\n10\n1\n20\n2\n30\n0\n41\n5\n10\n2\n20\n0\n30\n0\n41\n1\n"
                        "0\nPOINT\n8\nL\n10\n7\n20\n8\n30\n9\n"
                        "0\nDIMENSION\n8\nL\n70\n32\n10\n10\n20\n5\n13\n0\n23\n0\n14\n10\n24\n0\n"
                        "0\nPOLYLINE\n8\nL\n66\n1\n70\n9\n370\n50\n0\nVERTEX\n8\nL\n10\n0\n20\n0\n30\n0\n70\n32\n"
                        "0\nVERTEX\n8\nL\n10\n1\n20\n0\n30\n1\n70\n32\n0\nSEQEND\n"
                        "0\nELLIPSE\n8\nL\n10\n1\n20\n1\n11\n4\n21\n0\n40\n0.5\n41\n0\n42\n3.14\n"
                        "0\nATTDEF\n8\nL\n"));
    auto& g = layer(*root, 1);
    // Ten entities go in and eight primitives come out: the SPLINE without points and the ATTDEF
    // leave nothing, and no empty line takes up an index.
    ASSERT_EQ(g.children.size(), 8u);
    const auto& l = child<line>(g, 0);
    EXPECT_EQ(part<geom::line_3d>(l.geometry, 0).vertices,
              (std::vector<vertex3d<double, double>>{{1, 2, 3}, {4, 5, 6}}));
    // Colour 256 means by layer, so the line carries no colour of its own and follows its group.
    EXPECT_FALSE(l.has_colour(four_cc("lcol")));
    EXPECT_DOUBLE_EQ(l.doubles.get(four_cc("lwid"), -1), 0.001);

    // Normal (0,0,-1), 0..90 degrees: mirrored to 90..180, clockwise seen from above from
    // bearing -pi/2 to 0.
    const auto& arc_line = child<line>(g, 1);
    const auto& a = part<geom::arc>(arc_line.geometry, 0);
    EXPECT_DOUBLE_EQ(a.start_angle, -kPi / 2);
    EXPECT_NEAR(a.end_angle, 0, 1e-15);
    EXPECT_EQ(a.reversed, 0);
    EXPECT_EQ(a.centre, (vertex<double>{-1, 1}));
    // In its own plane the arc runs from (4, 1) to (1, 4) about (1, 1). Mirroring x gives (-4, 1)
    // to (-1, 4) about (-1, 1), that is from due west to due north.
    EXPECT_NEAR(a.start_point.x, -4, 1e-12);
    EXPECT_NEAR(a.end_point.y, 4, 1e-12);
    // 16744448 is 0xFF8000, so red 255, green 128, blue 0.
    EXPECT_EQ(lcol(arc_line), (color{1, 128 / 255.0f, 0, 1}));  // by block: the true colour

    const auto& circle = part<geom::arc>(child<line>(g, 2).geometry, 0);
    EXPECT_DOUBLE_EQ(circle.radius, 2);
    EXPECT_EQ(lcol(child<line>(g, 2)), (color{0, 1, 0, 1}));
    // Circles get their end points, so a writer sees the whole circle.
    EXPECT_EQ(circle.start_point, (vertex<double>{0, 2}));

    const auto& sp = part<geom::spline>(child<line>(g, 3).geometry, 0);
    EXPECT_EQ(sp.degree, 2);
    // Three control points and degree 2 need 3 + 2 + 1 = 6 knots.
    EXPECT_EQ(sp.knots.size(), 6u);
    // The third coordinate of a control point holds the weight from code 41, here 5, and not the
    // height, which is 0 in the file. Treating it as z would lift the curve.
    EXPECT_EQ(sp.control_points[1], (vertex3d<double, double>{1, 2, 5}));  // its weight

    const auto& p = child<point_3d>(g, 4);
    EXPECT_EQ(p.position, (vertex3d<double, double>{7, 8, 9}));
    EXPECT_EQ(p.ints.get(four_cc("icid"), 0), 1);

    // Dimension line point straight above the second extension point: foot (x1.x, d.y).
    const auto& dim = child<line>(g, 5);
    // This dimension names no block, so it is drawn as a single line from its definition point
    // (10, 5) to the point level with it above the first extension point.
    EXPECT_EQ(part<geom::line_3d>(dim.geometry, 0).vertices,
              (std::vector<vertex3d<double, double>>{{10, 5, 0}, {0, 5, 0}}));

    const auto& p3 = child<line>(g, 6);
    // Flags 9 are 8 for a 3-D polyline and 1 for closed. Two vertices give three points, where the
    // lightweight polyline would add a separate run.
    EXPECT_EQ(part<geom::line_3d>(p3.geometry, 0).vertices.size(), 3u);  // closed: first repeated
    // Code 370 counts hundredths of a millimetre and "lwid" is in metres: 50 is 0.5 mm, or 0.0005.
    EXPECT_DOUBLE_EQ(p3.doubles.get(four_cc("lwid"), -1), 0.0005);

    // Semi-axes 4 along x and 2, the minor axis counter-clockwise of the major one: from
    // (5, 1) over (1, 3) to the parameter 3.14.
    const auto& e = part<geom::elliptical_arc>(child<line>(g, 7).geometry, 0);
    // Taken by larger and smaller because the test leaves open which of the two fields holds the
    // major axis. The points computed below settle the position on the curve.
    EXPECT_DOUBLE_EQ(std::max(e.semi_axis_x, e.semi_axis_y), 4);
    EXPECT_DOUBLE_EQ(std::min(e.semi_axis_x, e.semi_axis_y), 2);
    const auto start = e.point_at(e.start_parameter);
    const auto end = e.point_at(e.end_parameter);
    EXPECT_NEAR(start.x, 5, 1e-12);
    EXPECT_NEAR(start.y, 1, 1e-12);
    EXPECT_NEAR(end.x, 1 + 4 * std::cos(3.14), 1e-12);
    EXPECT_NEAR(end.y, 1 + 2 * std::sin(3.14), 1e-12);
    const auto flat = flatten_elliptical_arc(e, 1e-4);
    ASSERT_TRUE(flat);
    // The ends alone do not tell which way round the arc goes. Over the top it reaches y = 1 + 2 =
    // 3; through the lower half no point would rise much above 1.
    double top = -1;
    for (const auto& v : flat->vertices)
        top = std::max(top, v.y);
    EXPECT_NEAR(top, 3, 1e-4);
}

TEST(DxfReader, ABrokenHatchLoopIsDroppedWithItsReasonLogged)
{
    // A closed polyline path without bulges: four corners, then a count of 0 boundary objects. It
    // stands complete, so it can be appended as one loop of a hatch.
    const std::string square =
        "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n97\n0\n";
    // Has to exist before the conversion, since it collects the errors logged while it lives.
    TamsoraTest::HandledErrors handled;
    // First loop: an edge of type 9, which no path has; the second loop is whole.
    auto root = convert(drawing("0\nHATCH\n5\n2A\n8\nL\n62\n1\n70\n1\n71\n0\n91\n2\n92\n1\n93\n1\n72\n9\n" + square));
    const auto& a = child<area>(layer(*root, 1), 0);
    // The hatch announces two loops. The unknown edge type costs only its own loop; the reader has
    // to find the start of the next one and go on from there.
    ASSERT_EQ(a.edges.size(), 1u);
    EXPECT_EQ(part<geom::line>(a.edges.front().geometry, 0).vertices.size(), 4u);
    // The message names the kind and the handle 2A, by which the entity can be found in the
    // drawing.
    EXPECT_EQ(handled.Texts(),
              std::vector<std::string>{
                  "DXF HATCH 2A: a boundary loop is dropped: DXF: unknown edge type in a boundary path"});
}

TEST(DxfReader, Areas)
{
    const std::string square =
        "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n97\n0\n";
    auto root = convert(drawing(
        // solid fill by layer (red), pattern fill, bulged loop
        "0\nHATCH\n8\nL\n62\n256\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n" + square +
        "75\n0\n76\n1\n98\n0\n"
        "0\nHATCH\n8\nL\n62\n3\n70\n0\n71\n0\n91\n2\n" +
        square +
        "92\n2\n72\n1\n73\n1\n93\n3\n10\n0\n20\n0\n42\n0\n10\n10\n20\n0\n42\n1\n10\n10\n20\n10\n42\n0\n97\n0\n"
        // associative hatch before its boundary (handle 1F)
        "0\nHATCH\n8\nL\n62\n5\n70\n1\n71\n1\n91\n1\n92\n3\n72\n0\n73\n1\n93\n3\n"
        "10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n97\n1\n330\n1F\n"
        "0\nLWPOLYLINE\n5\n1F\n8\nL\n90\n2\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n"
        // solids of four and three corners
        "0\nSOLID\n8\nL\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
        "0\nSOLID\n8\nL\n62\n2\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n1\n23\n1\n"
        // edge-type loop: line, arc, line, line
        "0\nHATCH\n8\nL\n62\n1\n70\n1\n71\n0\n91\n1\n92\n1\n93\n4\n"
        "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n72\n2\n10\n10\n20\n5\n40\n5\n50\n-90\n51\n90\n73\n1\n"
        "72\n1\n10\n10\n20\n10\n11\n0\n21\n10\n72\n1\n10\n0\n20\n10\n11\n0\n21\n0\n97\n0\n"));
    auto& g = layer(*root, 1);
    // One primitive for each entity, in file order, the boundary polyline of the associative hatch
    // included.
    ASSERT_EQ(g.children.size(), 7u);

    const auto& solid_fill = child<area>(g, 0);
    ASSERT_EQ(solid_fill.edges.size(), 1u);
    EXPECT_FALSE(solid_fill.edges.front().inner);
    EXPECT_EQ(part<geom::line>(solid_fill.edges.front().geometry, 0).vertices.size(), 4u);
    // Colour 256 means by layer here too, but an area gets the layer's red written into its own
    // fill colour, whereas a line by layer is left without one.
    EXPECT_EQ(fcol(solid_fill), (color{1, 0, 0, 1}));

    const auto& pattern = child<area>(g, 1);
    // A pattern fill has no pattern in the model: it becomes a plain fill in the hatch's colour,
    // green, at a quarter of full opacity.
    EXPECT_EQ(fcol(pattern), (color{0, 1, 0, 0.25f}));
    ASSERT_EQ(pattern.edges.size(), 2u);
    const auto& bulged = pattern.edges.back().geometry;
    // The corner (10, 0) is stored only as the start of the arc, while (10, 10) appears both as
    // its end and as a run of its own.
    ASSERT_EQ(bulged.size(), 3u);
    EXPECT_EQ(part<geom::line>(bulged, 0).vertices, (std::vector<vertex<double>>{{0, 0}}));
    EXPECT_EQ(part<geom::arc>(bulged, 1).centre, (vertex<double>{10, 5}));
    EXPECT_EQ(part<geom::line>(bulged, 2).vertices, (std::vector<vertex<double>>{{10, 10}}));

    // The associative hatch is an area, and its boundary a line of its own.
    const auto& associative = child<area>(g, 2);
    EXPECT_EQ(fcol(associative), (color{0, 0, 1, 1}));
    ASSERT_EQ(associative.edges.size(), 1u);
    EXPECT_EQ(part<geom::line>(associative.edges.front().geometry, 0).vertices.size(), 3u);
    EXPECT_FALSE(child<line>(g, 3).geometry.empty());

    const auto& four = child<area>(g, 4);
    // A SOLID lists its corners in zigzag order, so the last two are exchanged: (0,0), (1,0),
    // (0,1), (1,1) in the file becomes a ring round the square. In file order the outline would
    // cross itself.
    EXPECT_EQ(part<geom::line_3d>(four.edges.front().geometry, 0).vertices,
              (std::vector<vertex3d<double, double>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    EXPECT_DOUBLE_EQ(four.doubles.get(four_cc("lwid"), -1), 0.0);
    const auto& three = child<area>(g, 5);
    // Third and fourth corner are equal, which is how a triangle is written; the repeated corner
    // is dropped.
    EXPECT_EQ(part<geom::line_3d>(three.edges.front().geometry, 0).vertices.size(), 3u);
    EXPECT_EQ(fcol(three), (color{1, 1, 0, 1}));

    const auto& edges = child<area>(g, 6);
    ASSERT_EQ(edges.edges.size(), 1u);
    const auto& pieces = edges.edges.front().geometry;
    // Four edges make three pieces, because the two straight edges after the arc are joined into
    // one run.
    ASSERT_EQ(pieces.size(), 3u);
    const auto& arc = part<geom::arc>(pieces, 1);
    // Centre (10, 5), radius 5, from -90 to 90 degrees counter-clockwise: it starts at (10, 0) and
    // ends at (10, 10).
    EXPECT_NEAR(arc.start_point.x, 10, 1e-12);
    EXPECT_NEAR(arc.start_point.y, 0, 1e-12);
    EXPECT_NEAR(arc.end_point.y, 10, 1e-12);
    EXPECT_EQ(arc.reversed, 1);
}

// A boundary of an associative hatch on another layer stays there, a line in its own colour,
// before or after its hatch; the hatch is an area on its layer.
TEST(DxfReader, AnAssociativeHatchLeavesItsBoundaryOnItsLayer)
{
    // Neither HULL nor FILL is in the layer table, so their groups arise from the entities
    // themselves. Code 5 gives the handle 1F that the hatch refers to.
    const std::string boundary = "0\nLWPOLYLINE\n5\n1F\n8\nHULL\n62\n3\n90\n4\n70\n1\n"
                                 "10\n0\n20\n0\n10\n40\n20\n0\n10\n40\n20\n10\n10\n0\n20\n10\n";
    // Code 71 marks the hatch as associative, and 97 with 330 names its one boundary object. The
    // path also carries its own four corners.
    const std::string hatch = "0\nHATCH\n5\n20\n8\nFILL\n62\n1\n70\n1\n71\n1\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n"
                              "10\n0\n20\n0\n10\n40\n20\n0\n10\n40\n20\n10\n10\n0\n20\n10\n97\n1\n330\n1F\n"
                              "75\n0\n76\n1\n98\n0\n";
    // In the second order the hatch names a handle that has not been read yet, and the outcome has
    // to be the same.
    for (const std::string& entities : {boundary + hatch, hatch + boundary}) {
        auto root = convert(drawing(entities));
        std::map<std::string, std::vector<int>> kinds;
        for (const auto& c : root->children) {
            const auto& g = dynamic_cast<const group&>(*c);
            auto& k = kinds[g.get_string_property(four_cc("name"), "")];
            for (const auto& p : g.children)
                k.push_back(p->kind());
        }
        // Whole lists are compared, so a boundary swallowed by the hatch, moved to its layer or
        // added twice would show.
        EXPECT_EQ(kinds["HULL"], std::vector<int>{kind_line});
        EXPECT_EQ(kinds["FILL"], std::vector<int>{kind_area});
        for (const auto& c : root->children) {
            auto& g = dynamic_cast<group&>(*c);
            const std::string name = g.get_string_property(four_cc("name"), "");
            if (name == "HULL") {
                EXPECT_EQ(lcol(child<line>(g, 0)), (color{0, 1, 0, 1}));
            } else if (name == "FILL") {
                EXPECT_EQ(fcol(child<area>(g, 0)), (color{1, 0, 0, 1}));
            }
        }
    }
}

TEST(DxfReader, TextsBlocksAndMeshes)
{
    // SELF inserts itself, and both drawings of this test contain it. The first never refers to it
    // and is read normally: the definition is accepted, and using it is what fails.
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nC\n10\n0\n20\n0\n30\n0\n"
                               "0\nCIRCLE\n8\n0\n10\n1\n20\n0\n40\n1\n0\nENDBLK\n"
                               "0\nBLOCK\n2\nSELF\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nSELF\n0\nENDBLK\n0\nENDSEC\n";
    std::string text = drawing(
        "0\nTEXT\n8\nL\n62\n1\n10\n1000\n20\n2000\n30\n0\n40\n2.5\n50\n28.64788975654116\n1\n%%c5\n"
        "0\nINSERT\n8\nL\n2\nC\n10\n100\n20\n0\n41\n2\n42\n2\n50\n90\n"
        "0\n3DFACE\n8\nL\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n"
        "0\n3DFACE\n8\nL\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n"
        "0\nMESH\n8\nL\n71\n2\n72\n0\n91\n0\n92\n5\n10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n"
        "10\n0\n20\n1\n30\n0\n10\n2\n20\n0\n30\n0\n93\n9\n90\n4\n90\n0\n90\n1\n90\n2\n90\n3\n90\n3\n90\n1\n90\n4\n90\n2"
        "\n"
        "0\nMESH\n8\nL\n92\n1\n10\n0\n20\n0\n30\n0\n93\n5\n90\n3\n90\n0\n90\n0\n90\n7\n90\n-1\n",
        "9\n$INSUNITS\n70\n4\n");
    text.insert(text.find("0\nSECTION\n2\nENTITIES"), blocks);
    // With units taken into account and $INSUNITS 4, millimetres, all lengths below come out
    // multiplied by 0.001.
    const auto root = convert(text, {}, false);
    auto& g = layer(*root, 1);
    ASSERT_EQ(g.children.size(), 6u);

    const auto& t = child<point_3d>(g, 0);
    EXPECT_EQ(t.get_string_property(four_cc("text"), ""), "\xE2\x88\x85"
                                                          "5");
    EXPECT_EQ(t.get_string_property(four_cc("name"), ""), "\xE2\x88\x85"
                                                          "5");
    // 28.6479 degrees is 0.5 radians, kept with the opposite sign and in single precision.
    EXPECT_DOUBLE_EQ(t.doubles.get(four_cc("lbag"), 0), static_cast<float>(-0.5));
    EXPECT_DOUBLE_EQ(t.doubles.get(four_cc("lbas"), 0), 0.0025);
    EXPECT_EQ(t.ints.get(four_cc("lbar"), 0), 2);
    EXPECT_EQ(t.ints.get(four_cc("lbal"), 0), 6);
    // A text has its colour under "fncl"; "lcol" stays unset.
    EXPECT_EQ(t.colours.get(four_cc("fncl"), color{}), (color{1, 0, 0, 1}));
    EXPECT_FALSE(t.has_colour(four_cc("lcol")));
    EXPECT_EQ(t.position, (vertex3d<double, double>{1, 2, 0}));

    // Block circle of radius 1 at (1, 0), inserted at (100, 0) scaled 2 and turned 90 degrees.
    const auto& c = part<geom::arc>(child<line>(g, 1).geometry, 0);
    // Scaling takes (1, 0) to (2, 0), the turn to (0, 2), and the insertion point to (100, 2); in
    // metres that is (0.1, 0.002). In another order the offset would be scaled or turned along
    // with the block.
    EXPECT_NEAR(c.radius, 0.002, 1e-15);
    EXPECT_NEAR(c.centre.x, 0.1, 1e-12);
    EXPECT_NEAR(c.centre.y, 0.002, 1e-12);

    const auto& faces = child<triangle_mesh>(g, 2);
    // The last two corners coincide, so the face is a single triangle with three vertices, without
    // one of no area beside it.
    EXPECT_EQ(faces.vertices.size(), 3u);
    ASSERT_EQ(faces.triangles.size(), 1u);
    const auto& quad = child<triangle_mesh>(g, 3);
    EXPECT_EQ(quad.vertices.size(), 4u);
    EXPECT_EQ(quad.triangles, (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {0, 2, 3}}));

    const auto& mesh = child<triangle_mesh>(g, 4);
    // The face list has 9 numbers, each face led by its corner count: 4 with 0 1 2 3, then 3 with
    // 1 4 2. The count in code 93 covers the leading numbers too.
    EXPECT_EQ(mesh.vertices.size(), 5u);
    // The quadrilateral face as two triangles, then the triangle.
    EXPECT_EQ(mesh.triangles, (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {0, 2, 3}, {1, 4, 2}}));
    // A mesh naming a vertex it lacks, then a count of -1: no triangle, and the walk stops.
    EXPECT_TRUE(child<triangle_mesh>(g, 5).triangles.empty());

    // A block inserting itself is refused.
    std::string self = drawing("0\nINSERT\n8\nL\n2\nSELF\n10\n0\n20\n0\n");
    self.insert(self.find("0\nSECTION\n2\nENTITIES"), blocks);
    EXPECT_THROW(convert(self), dxf_error);
}

// Blocks that each insert the next twice grow as 2^depth: a reference placing more than the
// limit is refused before anything is placed; one within it is read whole.
TEST(DxfReader, NestedBlockExpansionIsBounded)
{
    // B0 holds one line and each further block inserts the one before it twice, so a reference to
    // block B<depth> places 2^depth lines while the text grows only in proportion to the depth.
    const auto doubling = [](int depth) {
        std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n10\n0\n20\n0\n30\n0\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
        for (int k = 1; k <= depth; ++k) {
            const std::string inner = "0\nINSERT\n8\n0\n2\nB" + std::to_string(k - 1) + "\n10\n0\n20\n0\n";
            blocks += "0\nBLOCK\n2\nB" + std::to_string(k) + "\n10\n0\n20\n0\n30\n0\n" + inner + inner + "0\nENDBLK\n";
        }
        blocks += "0\nENDSEC\n";
        std::string text = drawing("0\nINSERT\n8\nL\n2\nB" + std::to_string(depth) + "\n10\n0\n20\n0\n");
        text.insert(text.find("0\nSECTION\n2\nENTITIES"), blocks);
        return text;
    };
    auto root = convert(doubling(6));
    // 2^6 lines, far below the limit.
    EXPECT_EQ(layer(*root, 1).children.size(), 64u);
    // 2^40 is about 10^12 entities, so a reader that noticed the limit only while placing them
    // would already have built millions. The limit in the message, 4194304, is 2^22.
    try {
        convert(doubling(40));
        ADD_FAILURE() << "a reference placing 2^40 entities was read";
    } catch (const dxf_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"B40\" places more than 4194304 entities"), std::string::npos)
            << error.what();
    }
}

// A 2 x 3 multiple insert turned 90 degrees steps along the turned axes; attribute values
// come where the reference put them (the invisible one not); a polyface mesh gives its faces;
// kinds the model holds nothing of are counted by type.
TEST(DxfReader, MultipleInsertsAttributesMeshesAndUnreadKinds)
{
    // The ATTDEF in the block is a template; its text must not appear where the block is inserted.
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nC\n10\n0\n20\n0\n30\n0\n"
                               "0\nCIRCLE\n8\n0\n10\n1\n20\n0\n40\n0.5\n"
                               "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\n\n2\nDEPTH\n70\n0\n0\nENDBLK\n0\nENDSEC\n";
    std::string text =
        drawing("0\nINSERT\n8\nL\n2\nC\n10\n100\n20\n0\n50\n90\n70\n2\n71\n3\n44\n10\n45\n20\n"
                "0\nINSERT\n8\nL\n66\n1\n2\nC\n10\n0\n20\n50\n"
                "0\nATTRIB\n8\nL\n10\n2\n20\n51\n40\n1\n1\n12.3\n2\nDEPTH\n70\n0\n"
                "0\nATTRIB\n8\nL\n10\n2\n20\n52\n40\n1\n1\nhidden\n2\nNOTE\n70\n1\n0\nSEQEND\n"
                "0\nPOLYLINE\n8\nL\n66\n1\n70\n64\n71\n4\n72\n2\n"
                "0\nVERTEX\n8\nL\n10\n0\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n8\nL\n10\n1\n20\n0\n30\n0\n70\n192\n"
                "0\nVERTEX\n8\nL\n10\n1\n20\n1\n30\n1\n70\n192\n0\nVERTEX\n8\nL\n10\n0\n20\n1\n30\n1\n70\n192\n"
                "0\nVERTEX\n8\nL\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n-3\n74\n4\n"
                "0\nVERTEX\n8\nL\n10\n0\n20\n0\n30\n0\n70\n128\n71\n2\n72\n9\n73\n3\n0\nSEQEND\n"
                "0\nRAY\n8\nL\n10\n0\n20\n0\n11\n1\n21\n0\n0\nRAY\n8\nL\n10\n0\n20\n0\n11\n0\n21\n1\n"
                "0\nXLINE\n8\nL\n10\n0\n20\n0\n11\n1\n21\n1\n");
    text.insert(text.find("0\nSECTION\n2\nENTITIES"), blocks);
    const document doc = parse(text);
    group root;
    std::map<std::string, std::size_t> skipped;
    convert_document(doc, root, {}, kAll, true, skipped);
    auto& g = layer(root, 1);
    // Six circles from the 2 x 3 insert, the circle of the second insert, its one visible
    // attribute and the polyface mesh.
    ASSERT_EQ(g.children.size(), 6u + 1u + 1u + 1u);
    // Column j, row i at (100, 0) + R(90) (10 j, 20 i) + R(90) (1, 0).
    std::vector<std::pair<double, double>> centres;
    for (std::size_t k = 0; k < 6; ++k) {
        const auto& c = part<geom::arc>(child<line>(g, k).geometry, 0);
        // A turn by 90 degrees leaves residues around 1e-15, so the centres are rounded before
        // they are compared as a list. Column 1, row 1: (10, 20) + (1, 0) = (11, 20), turned to
        // (-20, 11), moved to (80, 11).
        centres.emplace_back(std::round(c.centre.x * 1e9) / 1e9, std::round(c.centre.y * 1e9) / 1e9);
    }
    EXPECT_EQ(centres,
              (std::vector<std::pair<double, double>>{{100, 1}, {100, 11}, {80, 1}, {80, 11}, {60, 1}, {60, 11}}));
    EXPECT_EQ(part<geom::arc>(child<line>(g, 6).geometry, 0).centre, (vertex<double>{1, 50}));
    const auto& value = child<point_3d>(g, 7);
    EXPECT_EQ(value.get_string_property(four_cc("text"), ""), "12.3");
    // An attribute's coordinates are already those of the drawing: (2, 51) stays, without the
    // insertion point (0, 50) added again.
    EXPECT_EQ(value.position, (vertex3d<double, double>{2, 51, 0}));
    // Faces (1, 2, 3, 4) and (2, 9, 3): the second names a vertex the mesh lacks and keeps
    // its two others.
    const auto& mesh = child<triangle_mesh>(g, 8);
    // Vertex records with flags 192 are positions and those with 128 are faces, so six records
    // give four vertices. Faces count from 1, and a negative number marks a hidden edge: 1, 2, -3,
    // 4 means 0, 1, 2, 3 here. Two corners are too few for a triangle, so the second face adds
    // none.
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangles, (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(skipped, (std::map<std::string, std::size_t>{{"RAY", 2}, {"XLINE", 1}}));
    // One message for each type, with singular and plural wording told apart.
    EXPECT_EQ(skipped_messages(skipped),
              (std::vector<std::string>{"2 RAY entities not read: the drawing model holds no such kind",
                                        "1 XLINE entity not read: the drawing model holds no such kind"}));
}

TEST(DxfReader, FixtureOfEveryKind)
{
    group root;
    drawing_reader().read_drawing(fixture("entities.dxf"), root, {}, false, kAll, false);
    const std::vector<std::pair<std::string, std::vector<int>>> expected{
        {"0", {}},
        {"Defpoints", {}},
        // Ten lines, then the two dimensions as their blocks: lines, arrow heads, text and
        // definition points.
        {"Lines",
         {kind_line,     kind_line,     kind_line,     kind_line,     kind_line,     kind_line,     kind_line,
          kind_line,     kind_line,     kind_line,     kind_area,     kind_area,     kind_line,     kind_line,
          kind_point_3d, kind_point_3d, kind_point_3d, kind_point_3d, kind_line,     kind_line,     kind_area,
          kind_area,     kind_line,     kind_line,     kind_point_3d, kind_point_3d, kind_point_3d, kind_point_3d}},
        {"Curves", {kind_line, kind_line, kind_line, kind_line, kind_line, kind_line, kind_point_3d}},
        // The associative hatch's boundary is a line of its own.
        {"Areas", {kind_area, kind_area, kind_area, kind_area, kind_area, kind_area, kind_area, kind_line}},
        {"Off", {kind_line}},
        {"TrueColour", {kind_line}},
        {"Texts", {kind_point_3d, kind_point_3d, kind_point_3d, kind_point_3d}},
        {"Blocks", {kind_line, kind_line}},
        {"Meshes", {kind_triangle_mesh, kind_triangle_mesh, kind_triangle_mesh}},
        {"\xE2\x88\x85"
         "10",
         {kind_line}},
    };
    ASSERT_EQ(root.children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto& g = layer(root, i);
        EXPECT_EQ(g.get_string_property(four_cc("name"), ""), expected[i].first);
        // Kinds are compared in sequence, so a primitive that changes its place within the layer
        // fails as well as one that is lost.
        std::vector<int> kinds;
        for (const auto& p : g.children)
            kinds.push_back(p->kind());
        EXPECT_EQ(kinds, expected[i].second) << expected[i].first;
    }
    // Blocks: INNER's circle (1,0) r 1 at (100,100) scaled 2; through OUTER turned 90 degrees.
    const auto& c1 = part<geom::arc>(child<line>(layer(root, 8), 0).geometry, 0);
    // The circle's centre (1, 0) doubled and moved by (100, 100).
    EXPECT_NEAR(c1.centre.x, 102, 1e-12);
    EXPECT_NEAR(c1.centre.y, 100, 1e-12);
    EXPECT_DOUBLE_EQ(c1.radius, 2);
    const auto& c2 = part<geom::arc>(child<line>(layer(root, 8), 1).geometry, 0);
    EXPECT_NEAR(c2.centre.x, 0, 1e-12);
    EXPECT_NEAR(c2.centre.y, 12, 1e-12);
    EXPECT_DOUBLE_EQ(c2.radius, 2);
    // The associative hatch (red) is an area with its boundary after it.
    EXPECT_EQ(fcol(child<area>(layer(root, 4), 6)), (color{1, 0, 0, 1}));
    // MTEXT split in two lines, formatting removed.
    EXPECT_EQ(child<point_3d>(layer(root, 7), 1).get_string_property(four_cc("text"), ""), "First");
    EXPECT_EQ(child<point_3d>(layer(root, 7), 2).get_string_property(four_cc("text"), ""), "Second big");
    // The MESH keeps its triangle and its quadrilateral face as two.
    EXPECT_EQ(child<triangle_mesh>(layer(root, 9), 2).triangles.size(), 3u);
}

TEST(DxfDocument, ManyTagsAndLongEntities)
{
    // Entities of many tags, one longer than a block of the tag store.
    std::string entities;
    // Each y is the number of the entity and each x the number of the vertex, so a tag that ended
    // up in the wrong entity or place would show in the coordinates.
    for (int k = 0; k < 300; ++k) {
        entities += "0\nLWPOLYLINE\n8\nL\n90\n20\n70\n0\n";
        for (int i = 0; i < 20; ++i)
            entities += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(k) + "\n";
    }
    // Five thousand vertices make more than 10,000 tags in one entity, which have to remain one
    // unbroken sequence.
    entities += "0\nLWPOLYLINE\n8\nL\n90\n5000\n70\n0\n";
    for (int i = 0; i < 5000; ++i)
        entities += "10\n" + std::to_string(i) + "\n20\n1\n";
    const auto root = convert(drawing(entities));
    auto& g = layer(*root, 1);
    ASSERT_EQ(g.children.size(), 301u);
    EXPECT_EQ(part<geom::line_3d>(child<line>(g, 299).geometry, 0).vertices.back(),
              (vertex3d<double, double>{19, 299, 0}));
    const auto& last = part<geom::line_3d>(child<line>(g, 300).geometry, 0);
    ASSERT_EQ(last.vertices.size(), 5000u);
    EXPECT_EQ(last.vertices.back(), (vertex3d<double, double>{4999, 1, 0}));
}

TEST(DxfDocument, TagValuesAsTheFileHoldsThem)
{
    // One tag after a LINE on layer L: the value its code gives, found again from the text.
    struct value_case {
        // `tag` is a code line with its value line. Line ends belong to the format and lose one CR
        // at most; blanks are part of a text value but are trimmed from a name, code 2.
        const char* name;
        std::string tag;
        int code;
        std::string_view value;
    };
    const value_case cases[] = {
        {"line end CR LF", "1\nabc\r\n", 1, "abc"},
        {"one CR dropped", "1\nabc\r\r\n", 1, "abc\r"},
        {"blanks kept", "1\n  padded \t\n", 1, "  padded \t"},
        {"empty", "1\n\n", 1, ""},
        {"name trimmed", "2\n \tNAME \t\r\n", 2, "NAME"},
        {"negative code", "-5\nx\n", -5, "x"},
        {"largest code", "32767\ny\n", 32767, "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const document doc = parse(drawing("0\nLINE\n8\nL\n" + c.tag));
        ASSERT_EQ(doc.entities.size(), 1u);
        // The pointer leads into the document, which therefore has to stay alive while the value
        // is looked at.
        const tag* t = doc.entities[0].find(c.code);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->value.view(), c.value);
        // The tag in front must keep its value whatever the trimming of the one after it does.
        EXPECT_EQ(doc.entities[0].string(8), "L");
    }

    // Codes beyond 16 bits are kept apart from every group code, not cut to one.
    const document wide = parse(drawing("0\nLINE\n8\nL\n65546\n99\n-65526\n98\n10\n1\n20\n2\n11\n3\n21\n4\n"));
    // Cut to 16 bits, both 65546 and -65526 would become 10, and the point would take 99 as its x.
    // The seven tags are the layer, these two and four coordinates; the entity's own 0 is not
    // among them.
    const entity& e = wide.entities.at(0);
    ASSERT_EQ(e.tags.size(), 7u);
    EXPECT_EQ(e.tags[1].code, tag::kOtherCode);
    EXPECT_EQ(e.tags[1].value.view(), "99");
    EXPECT_EQ(e.tags[2].code, tag::kOtherCode);
    // Code 30 is absent, so z is 0.
    EXPECT_EQ(e.point_at(10), (point{1, 2, 0}));

    // A text that ends inside an entity, its last line without a line end: the values read
    // on the way stay inside the text, from memory and from a file.
    const std::string cut = "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB\n66\n1";
    EXPECT_THROW(parse(cut), dxf_error);
    const fs::path file = fs::path(TAMSORA_TEST_HOME) / "dxf-reader-cut.dxf";
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(file, std::ios::binary) << cut;
    EXPECT_THROW(read_file(file), dxf_error);
}

}  // namespace dxf_reader_test

/*
 * Checks the zgf reader and writer against each other, against hand-built bytes and against a
 * fixture from another source. Small helpers join a signature, tags and sized blocks into byte
 * strings, which go through the stream reader into a group tree that the tests then inspect or
 * write out again. Whole trees are mostly compared by their written bytes, so a field lost on the
 * way shows up without a tree comparison. Ids must be unique before such a comparison, because
 * reading renumbers repeats. Other tests cover damaged input, failing writes, container files and
 * the size limit for reading in memory.
 */
#include "cad/geometry/model/Visitors.h"
#include "cad/geometry/zgf/ZgfProperties.h"
#include "cad/geometry/zgf/ZgfReader.h"
#include "cad/geometry/zgf/ZgfWriter.h"
#include "foundation/text/FileOpenError.h"

#include <gtest/gtest.h>
#include <tamsora/TestPaths.h>
#include <tamsora/WriteFault.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace zgf_read_write_test {

using namespace Zel;
using namespace Zel::cad;
namespace fs = std::filesystem;

namespace {

// The explicit length makes this exactly eight bytes. The tests that corrupt or shorten the
// signature rely on that size.
const std::string kSignature("\x81ZGF\r\n\x1A\n", 8);

// Copies the value's bytes in the order the host keeps them, so the result is little-endian only
// on a little-endian host. T has to be trivially copyable for the memcpy to be valid.
template <typename T>
std::string le(T v)
{
    // Sized up front, because memcpy writes into the string's existing storage and does not grow
    // it.
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &v, sizeof(T));
    return s;
}

// Takes an array of five chars, so a tag literal must be four characters plus its terminator;
// other lengths do not compile. Used alone, it starts the fixed-size entries such as Idnr, which
// have no flags or size field.
std::string tag_bytes(const char (&t)[5]) { return le(four_cc(t)); }

// A block with the ten-byte header.
std::string block(const char (&t)[5], std::uint16_t flags, const std::string& payload)
{
    // The header is a four-byte tag, two bytes of flags and a four-byte size. The size counts the
    // payload without the header, so an empty block is 10 bytes long and says 0.
    return tag_bytes(t) + le(flags) + le(static_cast<std::uint32_t>(payload.size())) + payload;
}

// Flag 1 marks a block whose payload is itself a run of blocks. Nesting calls to this helper
// builds nested groups.
std::string group_block(const std::string& payload) { return block("grup", 1, payload); }

std::string doubles(std::initializer_list<double> v)
{
    std::string s;
    for (double d : v)
        s += le(d);
    return s;
}

// Errors from the reader pass straight through to the caller, which is what expect_error depends
// on. The group is local, so a test that wants the partly read tree after an error has to call
// read_stream itself.
group read_bytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    group g;
    zgf::read_stream(in, 0, 0, g);
    return g;
}

// Passes when the reader throws E, or a class derived from it, with exactly this message. Any
// other exception type leaves the function and ends the calling test, while a missing error is
// recorded and lets the test go on.
template <typename E>
void expect_error(const std::string& bytes, const char* message)
{
    try {
        read_bytes(bytes);
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const E& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

// The stream is a temporary that dies at the end of its statement, so the file is flushed and
// closed before the path is returned. Binary mode keeps the line-end bytes in the signature as
// they are.
std::string write_temp(const std::string& name, const std::string& bytes)
{
    const fs::path p = fs::path(testing::TempDir()) / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

// A tree holding every primitive kind, geometry kind and property block.
std::unique_ptr<group> full_tree()
{
    // The order of the children matters, because the round-trip test finds them by index: line,
    // area, point, cloud, label and mesh are 0 to 5 inside the one layer.
    auto root = std::make_unique<group>();
    root->strings.get_or_insert(four_cc("name")) = "root";
    root->customs.get_or_insert("FileType") = "DTM";
    group& layer = root->add_group();
    layer.id = 4;
    layer.ints.get_or_insert(four_cc("idnr")) = 2;
    layer.strings.get_or_insert(four_cc("name")) = "LAYER";
    layer.strings.get_or_insert(four_cc("wkte")) = "GEOGCS[]";
    layer.strings.get_or_insert(four_cc("wktp")) = "PROJCS[]";
    layer.doubles.get_or_insert(four_cc("lwid")) = 0.25;
    // Each tag gets the code of its own first letter as value, so lstx holds 'l' and icid holds
    // 'i'. The cast turns the pointer back into the five-char array that four_cc takes, so every
    // entry here must have exactly four letters.
    for (const char* t : {"hide", "gtyp", "styl", "lstx", "lscp", "lecp", "icid", "ital", "ffam", "fsla", "fwgt",
                          "lblg", "lbal", "lbpl", "lbhd", "icpl"})
        layer.ints.get_or_insert(four_cc(*reinterpret_cast<const char(*)[5]>(t))) = static_cast<std::int32_t>(t[0]);
    // These keys are plain numbers and not packed tags. Each stores itself as its value.
    for (std::uint32_t n : {1400u, 1401u, 1402u})
        layer.ints.get_or_insert(n) = static_cast<std::int32_t>(n);
    // Each string property holds its own tag name, so a value that ends up under a wrong key can
    // be seen.
    for (const char* t : {"text", "info", "hlnk", "cscl", "icnn"})
        layer.strings.get_or_insert(four_cc(*reinterpret_cast<const char(*)[5]>(t))) = t;
    // The sum is updated before it is stored, so comd gets 1.5, scam 2.0 and the last tag, htsd,
    // 10.5. Steps of 0.5 are exact in binary, and no two tags share a value.
    double d = 1;
    for (const char* t : {"comd", "scam", "cmsc", "zga1", "zga2", "time", "tbrn", "gbrn", "fsiz", "lbag", "lbar",
                          "lbas", "lpox", "lpoy", "icag", "icar", "ipox", "ipoy", "htsd"})
        layer.doubles.get_or_insert(four_cc(*reinterpret_cast<const char(*)[5]>(t))) = d += 0.5;
    layer.colours.get_or_insert(four_cc("lcol")) = {1, 0, 0, 1};
    layer.colours.get_or_insert(four_cc("fcol")) = {0, 1, 0, 1};
    layer.colours.get_or_insert(four_cc("fncl")) = {0, 0, 1, 1};

    auto l = std::make_unique<line>();
    l->colours.get_or_insert(four_cc("lcol")) = {1, 1, 0, 1};
    l->doubles.get_or_insert(four_cc("lwid")) = 0.5;
    auto pl = std::make_unique<geom::line>();
    // Two vertices go with two values in each attribute list below. The reader rejects a line
    // whose attributes do not cover its vertices.
    pl->vertices = {{0, 0}, {1, 2}};
    pl->int_attributes[four_cc("abcd")] = {1, 2};
    pl->double_attributes[four_cc("zga1")] = {0.5, 1.5};
    l->geometry.push_back(std::move(pl));
    auto l3 = std::make_unique<geom::line_3d>();
    l3->vertices = {{0, 0, 1}, {1, 2, 3}};
    l->geometry.push_back(std::move(l3));
    // The round trip expects this arc to start at (10, 22): from centre (10, 20), angle 0 points
    // straight up by the radius of 2.
    l->geometry.push_back(std::make_unique<geom::arc>(0, 1, 2, vertex<double>{10, 20}, 1));
    auto a3 = std::make_unique<geom::arc_3d>();
    a3->end_angle = 1;
    a3->radius = 3;
    // Start and end heights of 1 and 3 differ so that the centre height can be checked; it reads
    // back as 2, halfway between them.
    a3->start_point.z = 1;
    a3->end_point.z = 3;
    l->geometry.push_back(std::move(a3));
    auto ea = std::make_unique<geom::elliptical_arc>();
    ea->end_parameter = 2;
    ea->semi_axis_x = 3;
    ea->semi_axis_y = 1;
    ea->rotation = 0.5;
    ea->reversed = 1;
    l->geometry.push_back(std::move(ea));
    // Four control points and eight knots give degree 8 - 4 - 1 = 3, which the round trip checks
    // after reading.
    l->geometry.push_back(std::make_unique<geom::spline>(
        std::vector<vertex3d<double, double>>{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}},
        std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    layer.children.push_back(std::move(l));

    area& a = layer.add_area();
    a.colours.get_or_insert(four_cc("fcol")) = {0.5f, 0.5f, 0.5f, 1};
    auto outer = std::make_unique<geom::line>();
    outer->vertices = {{0, 0}, {10, 0}, {10, 10}};
    // The second argument is the inner flag: the first edge is an outer boundary and the second an
    // inner one. Using a line for one and an arc for the other shows that edges keep their
    // geometry kind.
    a.edges.emplace_back(*outer, false);
    a.edges.emplace_back(geom::arc(0, 6, 1, {5, 5}, 0), true);

    auto p = std::make_unique<point_3d>();
    p->position = {1, 2, 3};
    p->doubles.get_or_insert(four_cc("rad1")) = 4;
    p->doubles.get_or_insert(four_cc("rad2")) = 5;
    layer.children.push_back(std::move(p));

    auto cloud = std::make_unique<point_cloud>();
    cloud->points = {{1, 2, 3}, {4, 5, 6}};
    cloud->ints.get_or_insert(1021) = 1;
    cloud->ints.get_or_insert(1024) = 2;
    cloud->doubles.get_or_insert(four_cc("fsiz")) = 3;
    layer.children.push_back(std::move(cloud));

    // flag_2 is not set here, and the round trip expects it to read as true, so the test also
    // covers its default.
    auto label = std::make_unique<text_label>();
    label->position = {7, 8, 9};
    label->text = "depth";
    label->font_style_1 = 2;
    label->font_style_2 = 3;
    label->font_size = 12;
    label->alignment = 5;
    label->angle = 0.25f;
    label->offset = {1, -1};
    label->flag_1 = true;
    label->height = 2.5;
    layer.children.push_back(std::move(label));

    auto mesh = std::make_unique<triangle_mesh>();
    mesh->vertices = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
    mesh->triangles = {{0, 1, 2}};
    mesh->colours.get_or_insert(four_cc("lcol")) = {0, 0, 0, 1};
    layer.children.push_back(std::move(mesh));
    return root;
}

}  // namespace

TEST(ZgfWriter, SmallTreesByteForByte)
{
    // An empty tree still writes one group block after the signature, 18 bytes in all.
    group empty;
    EXPECT_EQ(zgf::write_to_string(empty), kSignature + group_block(""));
    group outer;
    outer.add_group();
    EXPECT_EQ(zgf::write_to_string(outer), kSignature + group_block(group_block("")));
    EXPECT_EQ(zgf::write_to_string(outer).size(), 8u + 10u + 10u);
    // A single primitive is written directly after the signature, with no group around it.
    point_3d p;
    p.position = {1, 2, 3};
    EXPECT_EQ(zgf::write_to_string(p), kSignature + block("icon", 1, block("pos3", 0, doubles({1, 2, 3}))));
    group with_id;
    // The empty groups above write no Idnr entry, but an id of 7 does: the tag followed at once by
    // four bytes, without flags or size.
    with_id.id = 7;
    with_id.colours.get_or_insert(four_cc("lcol")) = {1, 0, 0, 1};
    // Colours are packed with alpha in the top byte, then red, green and blue. A channel of 0.5
    // gives 127.5, which is cut to 127, hence 7F and not 80.
    with_id.colours.get_or_insert(four_cc("fcol")) = {0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(zgf::write_to_string(with_id),
              kSignature + group_block(tag_bytes("Idnr") + le<std::uint32_t>(7) + block("lcol", 0, le(0xFFFF0000u)) +
                                       block("fcol", 0, le(0xFF7F7F7Fu))));
    // The stream has failed before the call, so the writer must notice its state at the start and
    // throw instead of silently writing nothing.
    std::ostringstream failed;
    failed.setstate(std::ios::failbit);
    try {
        zgf::write_to_stream(failed, empty);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot open stream for writing");
    }
}

TEST(ZgfReadWrite, FullTreeRoundTripsToIdenticalBytes)
{
    const auto tree = full_tree();
    assign_missing_ids(*tree);  // the reader renumbers repeated ids, 0 included
    const std::string bytes = zgf::write_to_string(*tree);
    // Writing the tree that was read and comparing bytes checks every stored property at once. The
    // single checks further down catch an error that reading and writing would both make in the
    // same way.
    group back = read_bytes(bytes);
    EXPECT_EQ(zgf::write_to_string(back), bytes);

    const auto path = fs::path(testing::TempDir()) / "full.zgf";
    zgf::write_file(path, *tree);
    // Reads the raw file back through a buffer iterator, which skips no whitespace, so the file
    // can be compared byte for byte with the in-memory output.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    group from_file = read_group(path);
    EXPECT_EQ(zgf::write_to_string(from_file), bytes);

    ASSERT_EQ(back.children.size(), 1u);
    EXPECT_EQ(back.customs.get("FileType", ""), "DTM");
    // The two defaults differ on purpose: if key 1500 were missing on both sides, 0 would be
    // compared with -1 and the test would fail.
    EXPECT_EQ(back.ints.get(1500, 0), tree->ints.get(1500, -1));
    const auto& layer = static_cast<const group&>(*back.children[0]);
    EXPECT_EQ(layer.ints.get(four_cc("lstx"), 0), 'l');
    EXPECT_EQ(layer.ints.get(four_cc("icid"), 0), 'i');
    EXPECT_EQ(layer.strings.get(four_cc("cscl"), ""), "cscl");
    // The size must be checked before the casts below, which index children 0 to 4. These static
    // casts do not check the kind, whereas the dynamic casts on the geometry throw if the kind is
    // wrong.
    ASSERT_EQ(layer.children.size(), 6u);
    const auto& l = static_cast<const line&>(*layer.children[0]);
    EXPECT_NEAR(l.doubles.get(four_cc("lwid"), 0), 0.5, 1e-7);
    const auto& pl = dynamic_cast<const geom::line&>(*l.geometry[0]);
    EXPECT_EQ(pl.int_attributes.at(four_cc("abcd")), (std::vector<std::int32_t>{1, 2}));
    const auto& arc = dynamic_cast<const geom::arc&>(*l.geometry[2]);
    EXPECT_NEAR(arc.start_point.x, 10, 1e-12);
    EXPECT_NEAR(arc.start_point.y, 22, 1e-12);
    const auto& arc3 = dynamic_cast<const geom::arc_3d&>(*l.geometry[3]);
    EXPECT_EQ(arc3.centre.z, 2);
    EXPECT_EQ(dynamic_cast<const geom::spline&>(*l.geometry[5]).degree, 3);
    const auto& a = static_cast<const area&>(*layer.children[1]);
    ASSERT_EQ(a.edges.size(), 2u);
    EXPECT_FALSE(a.edges.front().inner);
    EXPECT_TRUE(a.edges.back().inner);
    EXPECT_NE(dynamic_cast<const geom::arc*>(a.edges.back().geometry[0].get()), nullptr);
    const auto& label = static_cast<const text_label&>(*layer.children[4]);
    EXPECT_TRUE(label.flag_1);
    EXPECT_TRUE(label.flag_2);
    EXPECT_EQ(label.height, 2.5);
    EXPECT_EQ(label.font_style_2, 3u);
}

// Every combination of the two label flags reads back as written, both clear included (a label
// without its flag block reads as the second flag alone).
TEST(ZgfReadWrite, LabelFlagsRoundTripInEveryCombination)
{
    // Both flags take both values, so four labels are written and read, and the trace names the
    // pair that failed. Reading the flags back tells more than equal bytes would, since swapped
    // flags could be swapped again on writing.
    for (const bool first : {false, true})
        for (const bool second : {false, true}) {
            SCOPED_TRACE(std::to_string(first) + std::to_string(second));
            group root;
            group& layer = root.add_group();
            auto label = std::make_unique<text_label>();
            label->flag_1 = first;
            label->flag_2 = second;
            layer.children.push_back(std::move(label));
            assign_missing_ids(root);
            const std::string bytes = zgf::write_to_string(root);
            const group back = read_bytes(bytes);
            ASSERT_EQ(back.children.size(), 1u);
            const auto& read =
                static_cast<const text_label&>(*static_cast<const group&>(*back.children[0]).children[0]);
            EXPECT_EQ(read.flag_1, first);
            EXPECT_EQ(read.flag_2, second);
            EXPECT_EQ(zgf::write_to_string(back), bytes);
        }
}

TEST(ZgfWriter, AFailedWriteKeepsTheOldFile)
{
    // A directory of its own keeps files of other tests out of the search for leftover temporaries
    // below.
    const fs::path dir = fs::path(testing::TempDir()) / "zgf-failed-write";
    fs::create_directories(dir);
    const fs::path path = dir / "kept.zgf";
    const auto tree = full_tree();
    // The old content is an empty group and the new one a full tree, so even a partial overwrite
    // would change the bytes. As every step must leave the file alone, this one baseline serves
    // all four rounds.
    zgf::write_file(path, group());
    const std::string old = zgf::write_to_string(group());
    for (const char* step : {"create", "write", "flush", "rename"}) {
        // The fault object lives for one pass of the loop, so each round makes a different step of
        // the write fail with EIO.
        TamsoraTest::WriteFault fault(step, EIO);
        try {
            zgf::write_file(path, *tree);
            ADD_FAILURE() << step << " did not fail";
        } catch (const Zel::FileException& e) {
            // The error must name the file the caller asked for, not a temporary one used on the
            // way.
            EXPECT_EQ(e.GetFileName(), path.string());
            EXPECT_EQ(e.GetOsError(), EIO) << step;
        }
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old) << step;
        EXPECT_TRUE(TamsoraTest::LeftTemporaries(dir).empty()) << step;
    }
}

TEST(ZgfReader, TopLevelRulesAndIdRepair)
{
    // A signature with nothing after it is a valid empty tree. The root has id 0, so the next free
    // id, kept under key 1500, is 1.
    group only_signature = read_bytes(kSignature);
    EXPECT_TRUE(only_signature.children.empty());
    EXPECT_EQ(only_signature.ints.get(1500, 0), 1);

    // Top-level groups are merged into the one root: layers A and B become its children, and the
    // later name "second" replaces "first". The line directly inside the first group and the icon
    // beside the groups are dropped, and the last group, with flags 0 and no content, adds
    // nothing.
    const std::string line_block = block("line", 1, "");
    const std::string layer_a = group_block(block("name", 0, "A"));
    const std::string layer_b = group_block(block("name", 0, "B"));
    group merged =
        read_bytes(kSignature + group_block(block("name", 0, "first") + line_block + layer_a) + block("icon", 1, "") +
                   group_block(block("name", 0, "second") + layer_b) + block("grup", 0, ""));
    ASSERT_EQ(merged.children.size(), 2u);
    EXPECT_EQ(merged.children[0]->strings.get(four_cc("name"), ""), "A");
    EXPECT_EQ(merged.children[1]->strings.get(four_cc("name"), ""), "B");
    EXPECT_EQ(merged.strings.get(four_cc("name"), ""), "second");

    // Pre-order ids: root 0, then 5, 5, 0 below.
    const std::string id5 = tag_bytes("Idnr") + le<std::uint32_t>(5);
    // The first 5 stays. The second becomes 6, one past the highest id in use, and the 0 that
    // clashes with the root becomes 7, which leaves 8 as the next free id.
    group ids = read_bytes(kSignature + group_block(group_block(id5) + group_block(id5) + group_block("")));
    EXPECT_EQ(ids.id, 0u);
    EXPECT_EQ(ids.children[0]->id, 5u);
    EXPECT_EQ(ids.children[1]->id, 6u);
    EXPECT_EQ(ids.children[2]->id, 7u);  // the second 0 (the root holds the first)
    EXPECT_EQ(ids.ints.get(1500, 0), 8);

    // Ids at the top of the range: a repeat takes the lowest unused id, and the next free id
    // stays a positive 32-bit value.
    const std::string id_top = tag_bytes("Idnr") + le<std::uint32_t>(0x7FFFFFFEu);
    const std::string id1 = tag_bytes("Idnr") + le<std::uint32_t>(1);
    group top = read_bytes(kSignature + group_block(group_block(id_top) + group_block(id_top) + group_block(id1)));
    EXPECT_EQ(top.children[0]->id, 0x7FFFFFFEu);
    // One past the highest id would leave no room for the next free id, so the repeat takes a gap
    // instead. It gets 2 and not 1, although the group holding 1 comes later, so ids further on in
    // the tree are taken into account before a gap is chosen.
    EXPECT_EQ(top.children[1]->id, 2u);
    EXPECT_EQ(top.children[2]->id, 1u);
    EXPECT_EQ(top.ints.get(1500, 0), 0x7FFFFFFF);

    // An id the next free id cannot follow (0xFFFFFFFF) is renumbered like a repeated one, and a
    // mesh the top level drops does not raise the next free id: a second write gives the same bytes.
    const std::string top_mesh =
        "815a47460d0a1a0a7075726701001c00000068736d74010008000000726e6449ffffffff70757267010000000000";
    std::string top_mesh_bytes;
    // Each pair of hex digits becomes one byte, so the text can hold bytes that a string literal
    // could not show plainly.
    for (std::size_t i = 0; i < top_mesh.size(); i += 2)
        top_mesh_bytes += static_cast<char>(std::stoi(top_mesh.substr(i, 2), nullptr, 16));
    group wrapped = read_bytes(top_mesh_bytes);
    ASSERT_EQ(wrapped.children.size(), 1u);
    EXPECT_NE(wrapped.children[0]->id, wrapped.id);
    EXPECT_GT(wrapped.ints.get(1500, 0), static_cast<std::int32_t>(std::max(wrapped.id, wrapped.children[0]->id)));
    // Once the ids are repaired, reading and writing again must change nothing.
    const std::string written = zgf::write_to_string(wrapped);
    EXPECT_EQ(zgf::write_to_string(read_bytes(written)), written);

    // Unknown and fixed-size tags are walked over; 'pos2' keeps a label's z.
    group walked = read_bytes(
        kSignature + group_block(group_block(
                         block("abcd", 0, std::string(12, 'x')) + tag_bytes("Styl") + "s" +
                         block("labl", 1, block("pos3", 0, doubles({1, 2, 3})) + block("pos2", 0, doubles({4, 5}))) +
                         block("icon", 1, block("pos3", 0, doubles({1, 2, 3})) + block("pos2", 0, doubles({4, 5}))) +
                         block("name", 0, ""))));
    const auto& layer = static_cast<const group&>(*walked.children[0]);
    // Both primitives get (1, 2, 3) and then the two-value position (4, 5). The label keeps its
    // height of 3, while the icon's height goes back to 0.
    EXPECT_EQ(static_cast<const text_label&>(*layer.children[0]).position, (vertex3d<double, double>{4, 5, 3}));
    EXPECT_EQ(static_cast<const point_3d&>(*layer.children[1]).position, (vertex3d<double, double>{4, 5, 0}));
    // An empty name counts as present, so the test asks for the key; a lookup with an empty
    // default could not tell the two cases apart.
    EXPECT_TRUE(layer.strings.contains(four_cc("name")));

    // With several primitives at the top level the last one is returned, here the area, and the
    // loose name block after it is applied to that primitive.
    std::istringstream two(kSignature + block("line", 1, "") + block("area", 1, "") + block("name", 0, "x"));
    const auto last = zgf::read_primitive(two);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->kind(), kind_area);
    EXPECT_EQ(last->strings.get(four_cc("name"), ""), "x");

    // The payload is a count, then for each entry a length and the key, a length and the value.
    // The entries are b=2, a=1, b=3: the later b wins, so two properties remain out of three.
    group customs = read_bytes(
        kSignature + group_block(block("cstm", 0,
                                       le<std::uint32_t>(3) + le<std::uint32_t>(1) + "b" + le<std::uint32_t>(1) + "2" +
                                           le<std::uint32_t>(1) + "a" + le<std::uint32_t>(1) + "1" +
                                           le<std::uint32_t>(1) + "b" + le<std::uint32_t>(1) + "3")));
    EXPECT_EQ(customs.customs, (custom_property_map{{{"a", "1"}, {"b", "3"}}}));
}

TEST(ZgfReader, DamagedFilesGiveTheirErrors)
{
    const char* structure = "file has an inconsistent internal structure";
    const char* attributes = "zgf::read_line: missing vertex attributes";
    // Damage is placed two groups deep because primitives directly in the top-level group are
    // dropped, and the test would then not be about the primitive's content.
    const auto in_layer = [](const std::string& primitive) { return kSignature + group_block(group_block(primitive)); };
    // Two vertices of two doubles each, 32 bytes, as a valid line for the cases that break
    // something else.
    const std::string glin = block("glin", 0, doubles({0, 0, 1, 1}));
    expect_error<zgf::not_zgf_error>("\x01ZGF\r\n\x1A\n", "file stream does not start with a zgf header");
    expect_error<zgf::not_zgf_error>(kSignature.substr(0, 7), "file stream does not start with a zgf header");
    // The header promises one payload byte, but the cut at 10 leaves just the header.
    expect_error<zgf::unexpected_eof_error>(kSignature + group_block("x").substr(0, 10),
                                            "file stream ends unexpectedly");
    // Array blocks must divide evenly into elements: 40 bytes is two and a half 16-byte vertices,
    // 25 is one 24-byte vertex and a byte, and 13 is one 12-byte triangle and a byte.
    expect_error<zgf::structure_error>(in_layer(block("line", 1, block("glin", 0, std::string(40, '\0')))), structure);
    expect_error<zgf::structure_error>(in_layer(block("tmsh", 1, block("vtcs", 0, std::string(25, '\0')))), structure);
    expect_error<zgf::structure_error>(in_layer(block("tmsh", 1, block("trgs", 0, std::string(13, '\0')))), structure);
    // With a single vertex, index 0 is the highest valid one. The first triangle block is fine and
    // the second uses index 1, so later blocks are checked as well.
    expect_error<zgf::structure_error>(
        in_layer(block("tmsh", 1,
                       block("vtcs", 0, doubles({0, 0, 0})) + block("trgs", 0, std::string(12, '\0')) +
                           block("trgs", 0, le(0u) + le(0u) + le(1u)))),
        structure);
    // The attribute block names its tag but holds no values for the two vertices.
    expect_error<std::runtime_error>(in_layer(block("line", 1, glin + block("glat", 0, tag_bytes("abcd")))),
                                     attributes);
    expect_error<std::runtime_error>(
        in_layer(block("line", 1,
                       tag_bytes("Colr") + le(0u) + block("glat", 0, tag_bytes("abcd")) + block("glvi", 0, le(1)))),
        attributes);
    // Builds a point count, 24 bytes per control point, a knot count and 8 bytes per knot, then
    // takes cut bytes off the end. For 4 points and 8 knots that is 4 + 96 + 4 + 64 = 168 bytes.
    const auto spline = [&](std::uint32_t n, std::uint32_t m, std::size_t cut = 0) {
        std::string s = le(n) + std::string(24 * n, '\0') + le(m) + std::string(8 * m, '\0');
        return in_layer(block("line", 1, block("gnur", 0, s.substr(0, s.size() - cut))));
    };
    // The degree is knots minus points minus one. Three and three give -1; seven knots with three
    // points give 3, which would need at least four points.
    expect_error<std::logic_error>(spline(3, 3), "spline degree must be positive");
    expect_error<std::logic_error>(spline(3, 7),
                                   "spline does not have enough control points for the given polynomial degree");
    // Here the last knot is one byte short. In the next case four control points are announced and
    // three bytes follow.
    expect_error<array_read_error>(spline(4, 8, 1), "read_checked_buffer: read past end of buffer");
    expect_error<end_of_buffer_read_error>(in_layer(block("line", 1, block("gnur", 0, le(4u) + "abc"))),
                                           "read_checked_buffer: read past end of buffer");
    // The same spline without the cut loads, so the failure above comes from the missing byte and
    // not from the all-zero content.
    EXPECT_NO_THROW(read_bytes(spline(4, 8)));
    expect_error<zgf::descend_error>(in_layer(block("line", 0, "")), "cannot descend into non-hierarchical block");
    expect_error<zgf::structure_error>(in_layer(block("area", 1, glin)), structure);
    expect_error<zgf::structure_error>(in_layer(block("icon", 1, block("pos3", 0, doubles({1, 2})))), structure);
    expect_error<zgf::structure_error>(in_layer(block("line", 1, block("garc", 0, std::string(45, '\0')))), structure);
    // A count of 1000 with 12 bytes behind it, and below it a key length of 99 with 8 bytes left:
    // counts and lengths are held against the bytes that are there.
    expect_error<zgf::structure_error>(in_layer(block("cstm", 0, le(1000u) + std::string(12, '\0'))), structure);
    expect_error<zgf::structure_error>(in_layer(block("cstm", 0, le(1u) + le(99u) + std::string(8, '\0'))), structure);
    std::string deep;
    // Wraps from the inside out into 300 nested groups. Each level is well formed, so it is the
    // depth that makes the reader give up.
    for (int i = 0; i < 300; ++i)
        deep = group_block(deep);
    expect_error<zgf::structure_error>(kSignature + deep, structure);

    // What was read before the error stays in the target.
    group partial;
    std::istringstream in(in_layer(block("line", 1, glin + block("glin", 0, "abc"))));
    EXPECT_THROW(zgf::read_stream(in, 0, 0, partial), zgf::structure_error);
    ASSERT_EQ(partial.children.size(), 1u);
}

TEST(ZgfReader, FilesContainersAndTheInMemoryThreshold)
{
    EXPECT_THROW(read_group(fs::path(testing::TempDir()) / "no-such.zgf"), file_open_error);

    const std::string model = kSignature + group_block(group_block(block("name", 0, "IN SD")));
    const std::string header = "%% TDR 2.1 Binary\n%%\f\n";
    // A record header of 32 bytes with the type in bytes 0 to 3 and the size in bytes 4 to 7,
    // highest byte first, unlike the zgf blocks. Type 1600, hex 640, is stored as 00 00 06 40; the
    // rest stays zero.
    const auto record = [](std::int32_t t, std::int32_t size) {
        std::string h(32, '\0');
        for (int i = 0; i < 4; ++i) {
            h[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(t) >> (24 - 8 * i)) & 0xFF);
            h[static_cast<std::size_t>(4 + i)] =
                static_cast<char>((static_cast<std::uint32_t>(size) >> (24 - 8 * i)) & 0xFF);
        }
        return h;
    };
    // The model sits in the record of type 1600. The record before it has four bytes of content
    // that must be stepped over by its size, or the search for the next record would start in the
    // wrong place.
    const std::string sd = header + record(10640, 4) + "head" + record(1600, static_cast<std::int32_t>(model.size())) +
                           model + record(999999999, 0);
    group from_sd = read_group(write_temp("model.sd", sd));
    ASSERT_EQ(from_sd.children.size(), 1u);
    EXPECT_EQ(from_sd.children[0]->strings.get(four_cc("name"), ""), "IN SD");
    const std::string other = header + record(10572, 0) + record(999999999, 0);
    // A container without a model record is no error and leaves the target alone. The size of 1
    // shows that not even key 1500 was added.
    group untouched;
    untouched.ints.get_or_insert(7) = 7;
    EXPECT_NO_THROW(zgf::read_file(write_temp("other.sd", other), untouched));
    EXPECT_EQ(untouched.ints.size(), 1u);

    // A mesh sized so the file is exactly the threshold, then one byte less (via a name).
    const auto sized = [&](std::int64_t total) {
        const std::int64_t fixed_part = 8 + 10 + 10 + 10 + 10 + 10;  // signature, grup, grup, tmsh, vtcs, name
        const std::int64_t vertices = (total - fixed_part) / 24;
        const std::int64_t name = total - fixed_part - vertices * 24;
        const std::string vtcs = block("vtcs", 0, std::string(static_cast<std::size_t>(vertices * 24), '\0'));
        return kSignature +
               group_block(group_block(block("tmsh", 1, vtcs) +
                                       block("name", 0, std::string(static_cast<std::size_t>(name), 'n'))));
    };
    const std::string at = sized(zgf::in_memory_limit);
    const std::string below = sized(zgf::in_memory_limit - 1);
    ASSERT_EQ(static_cast<std::int64_t>(at.size()), zgf::in_memory_limit);
    ASSERT_EQ(static_cast<std::int64_t>(below.size()), zgf::in_memory_limit - 1);
    // One file is at the limit and the other a byte below, so both sides of the size switch are
    // read. Their vertex counts agree because the one-byte difference falls in the name.
    const group big = read_group(write_temp("at.zgf", at));
    const group small = read_group(write_temp("below.zgf", below));
    EXPECT_EQ(
        static_cast<const triangle_mesh&>(*static_cast<const group&>(*big.children[0]).children[0]).vertices.size(),
        static_cast<const triangle_mesh&>(*static_cast<const group&>(*small.children[0]).children[0]).vertices.size());
    // With an error code, a failed removal does not throw, so cleaning up cannot fail the test.
    std::error_code ec;
    fs::remove(fs::path(testing::TempDir()) / "at.zgf", ec);
    fs::remove(fs::path(testing::TempDir()) / "below.zgf", ec);

    std::string head;
    const auto path = write_temp("ten.bin", "0123456789");
    // Asking for 4 of 10 bytes succeeds with the first four. Asking for 11 returns false but still
    // hands over the ten bytes that exist.
    EXPECT_TRUE(read_file_to_string(path, head, 4));
    EXPECT_EQ(head, "0123");
    EXPECT_FALSE(read_file_to_string(path, head, 11));
    EXPECT_EQ(head, "0123456789");
}

// The fixture written byte by byte by scripts/make-zgf-fixtures.py, apart from the writer.
TEST(ZgfReader, IndependentFixtureOfEveryKind)
{
    const fs::path corpus = fs::path(TamsoraTest::DataDir()).parent_path().parent_path() / "fuzz/corpus/zgf_reader";
    // A mistake made alike by reader and writer survives a round trip, but not a comparison with
    // bytes that the writer did not produce.
    const group root = read_group(corpus / "every-kind.zgf");
    EXPECT_EQ(root.customs, (custom_property_map{{{"FileType", "DTM"}, {"a", "1"}}}));
    ASSERT_EQ(root.children.size(), 1u);  // the top-level line is dropped
    const auto& layer = static_cast<const group&>(*root.children[0]);
    EXPECT_EQ(layer.strings.get(four_cc("name"), ""), "LAYER");
    EXPECT_EQ(layer.ints.get(four_cc("icid"), 0), 9);
    EXPECT_EQ(layer.ints.get(1401, 0), 1);
    EXPECT_EQ(layer.strings.get(four_cc("cscl"), ""), "0 0 0 1");
    ASSERT_EQ(layer.children.size(), 6u);
    const auto& l = static_cast<const line&>(*layer.children[0]);
    EXPECT_EQ(l.colours.get(four_cc("lcol"), {}), (color{1, 0, 0, 1}));
    EXPECT_EQ(l.doubles.get(four_cc("lwid"), 0), 0.5);
    EXPECT_EQ(l.ints.get(four_cc("lstx"), 0), 3);
    ASSERT_EQ(l.geometry.size(), 6u);
    EXPECT_EQ(dynamic_cast<const geom::line&>(*l.geometry[0]).int_attributes.at(four_cc("abcd")),
              (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(dynamic_cast<const geom::arc&>(*l.geometry[2]).reversed, 1);
    EXPECT_EQ(dynamic_cast<const geom::arc_3d&>(*l.geometry[3]).centre.z, 2);
    EXPECT_EQ(dynamic_cast<const geom::elliptical_arc&>(*l.geometry[4]).rotation, 0.5);
    EXPECT_EQ(dynamic_cast<const geom::spline&>(*l.geometry[5]).control_points[3].z, 11);
    const auto& a = static_cast<const area&>(*layer.children[1]);
    // The byte 127 is divided by 255, the counterpart of the writer's cut from 127.5. The expected
    // value uses the same float division, so exact equality is fair here.
    EXPECT_EQ(a.colours.get(four_cc("fcol"), {}).red, 127.0f / 255.0f);
    EXPECT_TRUE(a.edges.back().inner);
    const auto& cloud = static_cast<const point_cloud&>(*layer.children[3]);
    EXPECT_EQ(cloud.ints.get(1021, 0), 1);
    EXPECT_EQ(cloud.ints.get(1024, 0), 2);
    EXPECT_EQ(cloud.points.size(), 2u);
    const auto& label = static_cast<const text_label&>(*layer.children[4]);
    EXPECT_EQ(label.text, "-12.3");
    // The two flags differ in this label, so reading them in swapped order would be noticed.
    EXPECT_TRUE(label.flag_1);
    EXPECT_FALSE(label.flag_2);
    EXPECT_EQ(label.font_style_2, 2u);
    EXPECT_EQ(label.alignment, 5u);
    EXPECT_EQ(static_cast<const triangle_mesh&>(*layer.children[5]).triangles.size(), 1u);

    const group ids = read_group(corpus / "ids-5-5-0.zgf");
    EXPECT_EQ(ids.children[0]->id, 5u);
    EXPECT_EQ(ids.children[1]->id, 6u);
    EXPECT_EQ(ids.children[2]->id, 7u);  // the root keeps the first 0
    EXPECT_THROW(read_group(corpus / "glin-40.zgf"), zgf::structure_error);
}

}  // namespace zgf_read_write_test

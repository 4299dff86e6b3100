/*
 * Pins down the numeric file types of zgf data, how they are named, stored in a group, derived
 * from its content and compared with a file's extension, and also how colour ramps are parsed.
 * Types are bit values that can be combined, so several expectations are sums. The group tests
 * build small trees in memory, with layers as child groups; the file tests write to the temporary
 * directory and read the result back.
 */
#include "cad/geometry/FourCC.h"
#include "cad/geometry/zgf/ZgfFileType.h"
#include "cad/geometry/zgf/ZgfWriter.h"
#include "foundation/misc/Hex.h"
#include "tamsora/HandledErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zgf_file_type_test {

using namespace Zel;
using namespace Zel::cad;
namespace fs = std::filesystem;

TEST(ZgfFileType, NamesAndValues)
{
    // Combined values yield a single name: 4 | 2 is named after the 4, and 3 is not named after
    // its 2. In two's complement -128 has bit 128 set and the lower bits clear, hence Bathymetry.
    const std::pair<int, const char*> names[] = {{3, "Lineplanning"}, {2, "Background"},    {0, "Unknown"},
                                                 {4096, "Unknown"},   {-128, "Bathymetry"}, {4 | 2, "Design_model"}};
    for (const auto& [value, name] : names)
        EXPECT_EQ(zgf::file_type_name(value), name) << value;
    EXPECT_EQ(zgf::file_type_from_name("design_MODEL"), 4);
    EXPECT_EQ(zgf::file_type_from_name("Unknown"), 0);
    // An unrecognised name gives 4096, while the literal name Unknown gives 0. Both values print
    // as Unknown, so the name alone does not lead back to the value.
    EXPECT_EQ(zgf::file_type_from_name("Roads"), 4096);
    group g;
    // A group without a FileType entry counts as 2.
    EXPECT_EQ(zgf::file_type_of_group(g), 2);
    // The result tells whether the entry changed. A stored name that differs only in case is the
    // same type, so the later call returns false.
    EXPECT_TRUE(zgf::set_file_type(g, 4));
    EXPECT_EQ(g.customs.get("FileType", ""), "Design_model");
    g.customs.get_or_insert("FileType") = "DESIGN_model";
    EXPECT_FALSE(zgf::set_file_type(g, 4));
}

TEST(ZgfFileType, DetectionAndGuess)
{
    group empty;
    // 67 is 64 + 2 + 1. The 2 matches the value of a group without an entry.
    EXPECT_EQ(zgf::detect_file_type(empty), 67);
    EXPECT_EQ(zgf::file_type_name(zgf::detect_file_type(empty)), "Lineplanning");

    group points;
    points.add_group().children.push_back(std::make_unique<point_3d>());
    EXPECT_EQ(zgf::detect_file_type(points), 3);
    EXPECT_EQ(zgf::guess_file_type(points), 1);

    group mesh;
    mesh.add_group().children.push_back(std::make_unique<triangle_mesh>());
    // 22 is 16 + 4 + 2. Once Design_model is stored below, the 2 gives way to 4, which is already
    // present, and 20 remains. The guess settles on one value.
    EXPECT_EQ(zgf::detect_file_type(mesh), 22);
    EXPECT_EQ(zgf::guess_file_type(mesh), 4);
    mesh.customs.get_or_insert("FileType") = "Design_model";
    EXPECT_EQ(zgf::detect_file_type(mesh), 20);

    group geoid;
    group& layer = geoid.add_group();
    // The layer's name decides here: the same kind of content guessed 4 above and now gives 16.
    layer.strings.get_or_insert(four_cc("name")) = "GEOIDPOINTS";
    layer.children.push_back(std::make_unique<triangle_mesh>());
    EXPECT_EQ(zgf::guess_file_type(geoid), 16);

    group areas;
    area& a = areas.add_group().add_area();
    EXPECT_EQ(zgf::guess_file_type(areas), 64);
    EXPECT_FALSE(zgf::has_heights(areas));
    auto ring = std::make_unique<geom::line_3d>();
    // A single vertex with a height other than zero is enough; an area without edges has none.
    ring->vertices = {{0, 0, 0}, {1, 0, 2}};
    a.edges.emplace_back(*ring, false);
    EXPECT_TRUE(zgf::has_heights(areas));
    group contours;
    // No geometry at all, so the guess rests on the name. The mask below leaves other bits of the
    // detected value open.
    contours.add_group().strings.get_or_insert(four_cc("name")) = "SPOTSOUNDINGS";
    EXPECT_EQ(zgf::guess_file_type(contours), 128);
    EXPECT_EQ(zgf::detect_file_type(contours) & 128, 128);

    group names;
    for (const char* n : {"Road", "Road", "", "Road", ""})
        names.add_group().strings.get_or_insert(four_cc("name")) = n;
    std::vector<std::string> renamed;
    for (const auto& c : names.children)
        renamed.push_back(c->strings.get(four_cc("name"), "?"));
    // Not yet renamed; then renamed.
    zgf::make_layer_names_unique(names);
    // Without clearing, the old names would stay in front of the new ones and the comparison would
    // fail.
    renamed.clear();
    for (const auto& c : names.children)
        renamed.push_back(c->strings.get(four_cc("name"), "?"));
    // The first layer keeps its name and later ones are numbered per name. Empty names are counted
    // too, so the second becomes _1.
    EXPECT_EQ(renamed, (std::vector<std::string>{"Road", "Road_1", "", "Road_2", "_1"}));
}

TEST(ZgfFileType, KindOfTheExtensionAgainstTheStoredType)
{
    group g;
    g.customs.get_or_insert("FileType") = "Design_model";
    const fs::path des = fs::path(testing::TempDir()) / "model.zgfdes";
    const fs::path plain = fs::path(testing::TempDir()) / "model.zgf";
    // The same group goes into both files, so only the extension can explain different answers.
    zgf::write_file(des, g);
    zgf::write_file(plain, g);
    EXPECT_TRUE(zgf::is_file_kind_consistent(des));
    EXPECT_FALSE(zgf::is_file_kind_consistent(plain));
    EXPECT_FALSE(zgf::is_file_kind_consistent(fs::path(testing::TempDir()) / "missing.zgfdes"));
    EXPECT_EQ(zgf::file_type_of_file(des), 4);
}

TEST(ZgfFileType, AnUnreadableFileIsInconsistentWithItsReasonLogged)
{
    const fs::path damaged = fs::path(testing::TempDir()) / "damaged.zgfdes";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before it is checked.
    std::ofstream(damaged, std::ios::binary) << "not a zgf file at all";
    TamsoraTest::HandledErrors handled;
    EXPECT_FALSE(zgf::is_file_kind_consistent(damaged));
    const std::string logged = handled.Joined();
    // Only the start of the message is compared; the reason after the colon may vary.
    EXPECT_NE(logged.find("The file type of " + damaged.string() + " cannot be checked: "), std::string::npos)
        << logged;

    // A missing file also gives false but logs nothing, unlike a damaged one.
    TamsoraTest::HandledErrors none;
    EXPECT_FALSE(zgf::is_file_kind_consistent(fs::path(testing::TempDir()) / "missing.zgfdes"));
    EXPECT_TRUE(none.Texts().empty()) << none.Joined();
}

TEST(ColorRamp, Parsing)
{
    // The first and last fields colour everything below and above the stops. They are stored
    // 0.00001 outside the stops 0 and 10, which makes four entries.
    const color_ramp ramp = ParseColorRamp("0000FF|0 #00FF00|10 #FF0000|FFFFFF");
    ASSERT_EQ(ramp.size(), 4u);
    auto it = ramp.begin();
    EXPECT_FLOAT_EQ(it->first, -0.00001f);
    EXPECT_EQ(it->second, (color{0, 0, 1, 1}));
    EXPECT_EQ((++it)->second, (color{0, 1, 0, 1}));
    EXPECT_EQ((++it)->first, 10.0f);
    EXPECT_EQ(it->second, (color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ((++it)->first, 10.00001f);
    EXPECT_EQ(it->second, (color{1, 1, 1, 1}));

    // Without a middle field there is no stop and the ramp is empty. An empty middle field counts
    // as black at 0. Short colours fill from the right, so FF is blue.
    EXPECT_TRUE(ParseColorRamp("FF|00").empty());
    const color_ramp gap = ParseColorRamp("FF||00");
    ASSERT_EQ(gap.size(), 3u);
    EXPECT_EQ(gap.begin()->second, (color{0, 0, 1, 1}));
    EXPECT_EQ(gap.at(0.0f), (color{0, 0, 0, 1}));
    // Two stops at the same value must not lose the key just above it; only the keys are tested,
    // not their colours.
    const color_ramp twice = ParseColorRamp("0|5 #FF0000|5 #00FF00|0");
    EXPECT_TRUE(twice.contains(5.0f));
    EXPECT_TRUE(twice.contains(5.0f + 0.00001f));
    EXPECT_THROW(ParseColorRamp("0|5 #GG|0"), hex_error);
    // Nine hex digits need 36 bits and do not fit into 32, which is a different error from an
    // invalid digit.
    EXPECT_THROW(ParseColorRamp("0|5 #123456789|0"), hex_overflow);
}

}  // namespace zgf_file_type_test

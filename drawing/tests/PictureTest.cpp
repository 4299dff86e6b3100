#include "PictureFixture.h"

#include "drawing/QuickDraw.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every canvas call of the fixture's drawing, compared with the recorded one line by line;
// the drawing of this build is written to the build folder when they differ.
TEST(Picture, FixtureDrawsTheRecordedCalls)
{
    const Zel::cad::group root = drawing_test::picture_fixture();
    drawing_test::recording_canvas canvas;
    Zel::cad::draw2d::draw_cad_group(root, canvas, {0, 0, 0.2, 0.15}, {1, 1, 1, 1}, false);
    const std::string drawn = drawing_test::dump_calls(canvas);
    const std::string recorded = read_text(std::string(TAMSORA_TEST_DATA_DIR) + "/drawing/fixture.calls");
    if (drawn != recorded)
        std::ofstream(TamsoraTest::InBuild("fixture.calls"), std::ios::binary) << drawn;
    ASSERT_FALSE(recorded.empty());
    std::istringstream a(drawn), b(recorded);
    std::string la, lb;
    for (int line = 1; std::getline(b, lb); ++line) {
        ASSERT_TRUE(std::getline(a, la)) << "missing call " << line << ": " << lb;
        ASSERT_EQ(la, lb) << "call " << line;
    }
    EXPECT_FALSE(std::getline(a, la)) << "extra call: " << la;
}

}  // namespace

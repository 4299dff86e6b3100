/*
 * Writes small drawings to DXF files under the test home and reads them back through the same
 * exchange object, comparing layers, vertices and colours. It also covers the refusal of a DWG
 * file and a cancel given through the progress hook.
 */
#include "objects/outline/DxfDrawingExchange.h"

#include <gtest/gtest.h>
#include <tamsora/TestPaths.h>

#include <filesystem>

using namespace Zel::Objects;
namespace fs = std::filesystem;

TEST(DxfDrawingExchange, WriteReadAndRefuseDwg)
{
    Drawing d;
    DrawingLayer side;
    side.name = "Side";
    DrawingLine hull;
    hull.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {0, 0, 0}};
    hull.lineColour = Rgb(255, 0, 0);
    hull.fillColour = Rgb(255, 0, 0);
    hull.style = 2;
    side.lines.push_back(hull);
    DrawingLine mast;
    mast.vertices = {{5, 3, 0}, {5, 8, 0}};
    // No fill is set here, and the read must bring back none, not a default colour.
    mast.lineColour = Rgb(0, 0, 255);
    side.lines.push_back(mast);
    d.layers.push_back(side);

    const fs::path dir = fs::path(TAMSORA_TEST_HOME) / "dxf-exchange";
    fs::create_directories(dir);
    const std::string file = (dir / "outline.dxf").string();
    DxfDrawingExchange io;
    io.Write(file, d);
    EXPECT_EQ(io.ReadUnits(file), 6);
    // The filter is given layer ids. The drawing never set one, so the 1 comes from the exchange.
    const Drawing back = io.Read(
        file, [](int id) { return id == 1; }, false);
    ASSERT_EQ(back.layers.size(), 1u);
    EXPECT_EQ(back.layers[0].name, "Side");
    EXPECT_EQ(back.layers[0].id, 1);
    ASSERT_EQ(back.layers[0].lines.size(), 2u);
    EXPECT_EQ(back.layers[0].lines[0].vertices, hull.vertices);
    EXPECT_EQ(back.layers[0].lines[0].lineColour, Rgb(255, 0, 0));
    EXPECT_EQ(back.layers[0].lines[0].fillColour, Rgb(255, 0, 0));
    EXPECT_EQ(back.layers[0].lines[1].vertices, mast.vertices);
    EXPECT_EQ(back.layers[0].lines[1].lineColour, Rgb(0, 0, 255));
    EXPECT_FALSE(back.layers[0].lines[1].fillColour);

    const std::string dwg = (fs::path(TAMSORA_TEST_DATA_DIR) / "dxf" / "drawing.dwg").string();
    // The message is compared as well as the type, hence the try block; FAIL catches a read that
    // returns normally.
    try {
        io.Read(
            dwg, [](int) { return true; }, false);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DWG drawings are not supported; save the drawing as DXF and read that file");
    }
}

// Once the file is read, making its lines still asks the hook: a Cancel there stops the read
// (ReadCancelled, nothing returned), whichever of the later questions it answers.
TEST(DxfDrawingExchange, ACancelAfterTheFileIsReadStillStopsTheRead)
{
    Drawing d;
    DrawingLayer top;
    top.name = "Top";
    for (int i = 0; i < 2000; ++i) {
        DrawingLine l;
        l.vertices = {{double(i), 0, 0}, {double(i), 1, 0}};
        top.lines.push_back(l);
    }
    d.layers.push_back(top);
    const fs::path dir = fs::path(TAMSORA_TEST_HOME) / "dxf-exchange";
    fs::create_directories(dir);
    const std::string file = (dir / "many.dxf").string();
    DxfDrawingExchange io;
    io.Write(file, d);
    int afterRead = 0;
    io.readProgress = [&](double fraction) {
        // A fraction of 1.0 marks the file as read, so only the later questions are counted.
        if (fraction >= 1.0)
            ++afterRead;
        return true;
    };
    // With an empty filter, Top is found at index 1, not 0.
    EXPECT_EQ(io.Read(file, {}, false).layers.at(1).lines.size(), 2000u);
    // More than two such questions are needed, or the stops at 2 and 3 below would never be
    // reached.
    ASSERT_GT(afterRead, 2) << "the making of the lines asks too";
    // The second: the first of the polylines'; the third: the first of the drawing's lines.
    for (int stopAt : {2, 3}) {
        int seen = 0;
        // Returning false cancels. The && leaves seen alone until the fraction reaches 1.0, so
        // stopAt counts only questions asked after the read.
        io.readProgress = [&](double fraction) { return !(fraction >= 1.0 && ++seen == stopAt); };
        EXPECT_THROW(io.Read(file, {}, false), DxfDrawingExchange::ReadCancelled) << stopAt;
    }
}

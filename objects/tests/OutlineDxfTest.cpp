/*
 * Checks DXF reading and writing through real files on disk. The first test feeds a hand-written
 * drawing to DxfDrawingExchange; the other two build a shape list, export it with
 * DxfOutlineExchange and examine the result, once by importing it again and once by handing it to
 * a Python script that uses ezdxf and GDAL. A ScriptedPrompt takes the place of dialogs, so an
 * unexpected question shows up in its record. Each test removes its folder as its last step, so a
 * fatal assertion leaves the files there to look at.
 */
#include "objects/outline/DxfDrawingExchange.h"

#include "platform/Prompt.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/TestPaths.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

using namespace Zel::Objects;

namespace {

// DXF text is a sequence of line pairs, a group code and then its value. $INSUNITS 4 means
// millimetres. The layer table names TOP and SIDE, while AFT appears just on the POLYLINE, so the
// reader has to add it. Flag 70 = 1 closes the LWPOLYLINE, which lists three points.
const char* kMillimetres = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nTOP\n0\nLAYER\n2\nSIDE\n"
                           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nLWPOLYLINE\n8\nTOP\n90\n3\n70\n1\n10\n0\n20\n0\n10\n1000\n20\n0\n10\n1000\n20\n5000\n"
                           "0\nLINE\n8\nSIDE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n2\n31\n3\n"
                           "0\nPOLYLINE\n8\nAFT\n66\n1\n70\n8\n420\n16711680\n0\nVERTEX\n10\n1.5\n20\n2\n30\n-1\n"
                           "0\nVERTEX\n10\n3\n20\n4\n30\n-1\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n";

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path goes to a reader.
std::string WriteText(const std::filesystem::path& path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(OutlineDxf, ReadsLayersPolylinesAndUnits)
{
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("outline_dxf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = WriteText(folder / "mm.dxf", kMillimetres);
    DxfDrawingExchange io;
    EXPECT_EQ(io.ReadUnits(path), 4);
    // A null filter takes in all layers, and false as the last argument asks for metres: y 5000 in
    // the file comes back as 5.0. With true, as further down, the numbers stay as written.
    const Drawing d = io.Read(path, nullptr, false);
    ASSERT_EQ(d.layers.size(), 3u);
    EXPECT_EQ(d.layers[0].name, "TOP");
    EXPECT_EQ(d.layers[2].name, "AFT");  // not in the table: added after it
    EXPECT_EQ(d.layers[2].id, 2);
    ASSERT_EQ(d.layers[0].lines.size(), 1u);
    const auto& top = d.layers[0].lines[0].vertices;
    ASSERT_EQ(top.size(), 4u);         // closed: the first point again
    EXPECT_DOUBLE_EQ(top[2][1], 5.0);  // millimetres scaled to metres
    EXPECT_EQ(top[3], top[0]);
    const DrawingLine& aft = d.layers[2].lines.at(0);
    // Group 420 holds 16711680 = 0xFF0000, with red in the high byte, while Rgb keeps red in the
    // low byte. Passing the number through unchanged would turn this line blue.
    EXPECT_EQ(aft.lineColour, Rgb(255, 0, 0));
    EXPECT_DOUBLE_EQ(aft.vertices.at(1)[2], -0.001);

    // Unscaled and filtered by layer id.
    const Drawing side = io.Read(
        path, [](int id) { return id == 1; }, true);
    // Ids count from 0 in layer order (TOP 0, SIDE 1, AFT 2), so the filter leaves SIDE alone.
    // Layers that are filtered out are absent from the result, not present and empty.
    ASSERT_EQ(side.layers.size(), 1u);
    EXPECT_EQ(side.layers[0].name, "SIDE");
    ASSERT_EQ(side.layers[0].lines.size(), 1u);
    EXPECT_DOUBLE_EQ(side.layers[0].lines[0].vertices[1][2], 3.0);

    // Three ways to be malformed: a group code that is no number, a file that ends between a code
    // and its value, and a coordinate with text after its digits.
    for (const char* bad : {"0\nSECTION\nx\nbad\n", "0\nSECTION\n2\n", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e5x\n"})
        EXPECT_THROW(io.Read(WriteText(folder / "bad.dxf", bad), nullptr, false), std::exception) << bad;
    std::filesystem::remove_all(folder);
}

TEST(OutlineDxf, OutlineExportedAndImportedAgain)
{
    const auto folder = std::filesystem::temp_directory_path() / ("outline_dxf_rt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "hull.dxf").string();

    CShapeList shapes;
    CShape& hull = shapes.AddNew();
    // These points form an open line: the last differs from the first, so three vertices must come
    // back, not four.
    for (auto [x, y] : {std::pair{-2.f, -10.f}, {2.f, -10.f}, {2.f, 10.f}})
        hull.AddVertex(x, y, 0);
    hull.m_crPen = Rgb(0, 70, 187);
    DxfDrawingExchange io;
    Zel::ScriptedPrompt prompt;
    DxfSettings settings;
    settings.fileName = path;
    settings.views[0].layerName = "Top";
    DxfOutlineExchange out(io, prompt, 1.0, "Meter");
    out.SetFromShapes(shapes);
    ASSERT_TRUE(out.ExportToDxf(settings));
    // The export may leave no ".tmp" file beside its result, and $INSUNITS 6 stands for metres,
    // matching the "Meter" given to the exchange.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(io.ReadUnits(path), 6);

    // The id is looked up by name, since the position of "Top" in the exported layer table is not
    // taken for granted; -1 remains if the layer is absent.
    int top = -1;
    for (const DrawingLayer& layer : io.Read(path, nullptr, true).layers)
        if (layer.name == "Top")
            top = layer.id;
    ASSERT_GE(top, 0);
    settings.chosenLayers = {top};
    settings.views[0].layerIndex = top;
    settings.views[1].layerIndex = top + 90;  // no such layers: only the top view reads
    settings.views[2].layerIndex = top + 91;
    settings.skipThreshold = 0;
    DxfOutlineExchange in(io, prompt, 1.0, "Meter");
    ASSERT_EQ(in.ImportFromDxf(settings), 1);
    const auto polylines = in.SelectPolylines(0, 0);
    ASSERT_EQ(polylines[0].size(), 3u);
    EXPECT_FLOAT_EQ(polylines[0][2].y, 10.f);
    EXPECT_EQ(polylines[0][0].colour, Rgb(0, 70, 187));
    // The same prompt served export and import, so this covers both.
    EXPECT_TRUE(prompt.Questions().empty());

    EXPECT_THROW(io.Read((folder / "missing.dxf").string(), nullptr, false), std::exception);
    std::filesystem::remove_all(folder);
}

// An outline keeps single precision: its export writes the decimals the values stand for
// (2.18, not 2.180000066757202), in all three views, and ezdxf and GDAL read the file as
// written. Oracle: ezdxf 0.18's audit and GDAL 3.6's OGR DXF driver (cad/tests/dxf-splines.py).
TEST(OutlineDxf, ExportWritesTheOutlinesDecimalsAndPassesEzdxfAndGdal)
{
    const auto folder = std::filesystem::path(TAMSORA_TEST_HOME) / "outline-dxf-decimals";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "hull.dxf").string();
    CShapeList shapes;
    CShape& hull = shapes.AddNew();
    hull.AddVertex(2.18f, -10.3f, 0.1f);
    hull.AddVertex(12.42f, 41.22f, 0.1f);
    hull.AddVertex(-3.7f, 41.22f, 0.1f);
    DxfDrawingExchange io;
    Zel::ScriptedPrompt prompt;
    DxfSettings settings;
    settings.fileName = path;
    settings.views[0].layerName = "Top";
    settings.views[1].layerName = "Side";
    settings.views[2].layerName = "Aft";
    DxfOutlineExchange out(io, prompt, 1.0, "Meter");
    out.SetFromShapes(shapes);
    ASSERT_TRUE(out.ExportToDxf(settings));

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    // The line breaks on both sides make each search match a whole line: "2.180000066757202" would
    // not pass for "2.18".
    for (const char* value : {"\n2.18\n", "\n-10.3\n", "\n0.1\n", "\n12.42\n", "\n41.22\n", "\n-3.7\n"})
        EXPECT_NE(written.find(value), std::string::npos) << value;
    // No value with the noise of a widened float (seven or more digits after a run of zeros or nines).
    EXPECT_FALSE(std::regex_search(written, std::regex(R"(\.\d*(0000|9999)\d{3,}\n)"))) << written;

    int code = -1;
    // The script's error output is merged into its normal output, so the failure messages below
    // can show it.
    const std::string oracle = TamsoraTest::RunOracleCommand(TamsoraTest::OraclePython() + " '" + TAMSORA_SOURCE_DIR +
                                                                 "/cad/tests/dxf-splines.py' check '" + path + "' 2>&1",
                                                             code);
    // Exit code 77 is the script's sign that ezdxf could not be used; it is handled before the
    // check for 0 so that it does not count as a failed audit.
    if (code == 77)
        TAMSORA_ORACLE_MISSING("ezdxf is not installed");
    ASSERT_EQ(code, 0) << oracle;
    EXPECT_NE(oracle.find("audit-errors 0\n"), std::string::npos) << oracle;
    // An absent status line means GDAL did not run, which differs from a status other than 0. The
    // ezdxf results are checked first, so they count even where GDAL is not installed.
    if (oracle.find("gdal-status") == std::string::npos)
        TAMSORA_ORACLE_MISSING("GDAL's Python binding (python3-gdal) is not installed");
    EXPECT_NE(oracle.find("gdal-status 0\n"), std::string::npos) << oracle;
    // The top view as GDAL reads it: x y of each point, z 0.1 as the polyline's elevation.
    EXPECT_NE(oracle.find("2.18 -10.3 0.1,12.42 41.22 0.1,-3.7 41.22 0.1"), std::string::npos) << oracle;
    std::filesystem::remove_all(folder);
}

}  // namespace

#include "objects/outline/DxfDrawingExchange.h"

#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

using namespace Zel::Objects;

namespace {

const char* kMillimetres = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nTOP\n0\nLAYER\n2\nSIDE\n"
                           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nLWPOLYLINE\n8\nTOP\n90\n3\n70\n1\n10\n0\n20\n0\n10\n1000\n20\n0\n10\n1000\n20\n5000\n"
                           "0\nLINE\n8\nSIDE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n2\n31\n3\n"
                           "0\nPOLYLINE\n8\nAFT\n66\n1\n70\n8\n420\n16711680\n0\nVERTEX\n10\n1.5\n20\n2\n30\n-1\n"
                           "0\nVERTEX\n10\n3\n20\n4\n30\n-1\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n";

std::string WriteText(const std::filesystem::path& path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(OutlineDxf, ReadsLayersPolylinesAndUnits)
{
    const auto folder = std::filesystem::temp_directory_path() / ("outline_dxf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = WriteText(folder / "mm.dxf", kMillimetres);
    DxfDrawingExchange io;
    EXPECT_EQ(io.ReadUnits(path), 4);
    const Drawing d = io.Read(path, nullptr, false);
    ASSERT_EQ(d.layers.size(), 3u);
    EXPECT_EQ(d.layers[0].name, "TOP");
    EXPECT_EQ(d.layers[2].name, "AFT");  // not in the table: added after it
    EXPECT_EQ(d.layers[2].id, 2);
    ASSERT_EQ(d.layers[0].lines.size(), 1u);
    const auto& top = d.layers[0].lines[0].vertices;
    ASSERT_EQ(top.size(), 4u);  // closed: the first point again
    EXPECT_DOUBLE_EQ(top[2][1], 5.0);  // millimetres scaled to metres
    EXPECT_EQ(top[3], top[0]);
    const DrawingLine& aft = d.layers[2].lines.at(0);
    EXPECT_EQ(aft.lineColour, Rgb(255, 0, 0));
    EXPECT_DOUBLE_EQ(aft.vertices.at(1)[2], -0.001);

    // Unscaled and filtered by layer id.
    const Drawing side = io.Read(path, [](int id) { return id == 1; }, true);
    ASSERT_EQ(side.layers.size(), 1u);
    EXPECT_EQ(side.layers[0].name, "SIDE");
    ASSERT_EQ(side.layers[0].lines.size(), 1u);
    EXPECT_DOUBLE_EQ(side.layers[0].lines[0].vertices[1][2], 3.0);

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
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(io.ReadUnits(path), 6);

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
    EXPECT_TRUE(prompt.Questions().empty());

    EXPECT_THROW(io.Read((folder / "missing.dxf").string(), nullptr, false), std::exception);
    std::filesystem::remove_all(folder);
}

}  // namespace

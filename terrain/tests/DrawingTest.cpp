#include "TerrainTestSupport.h"

#include "terrain/drawing/PenTable.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <limits>

using namespace Zel::terrain;

TEST(PenTable, EgaColoursRepeatAndIndicesAreLimited)
{
    PenTable pens;
    EXPECT_EQ(EgaColour(18), EgaColour(2));
    EXPECT_EQ(EgaColour(2), 0x00AA00u);  // green
    EXPECT_EQ(EgaColour(-3), 0u);
    EXPECT_EQ(pens.Colour(70), 0xFFFFFFu);  // entry 63: white
    EXPECT_EQ(pens.Colour(9), 0xFF5555u);   // light blue, red in the low byte
    EXPECT_EQ(pens.Colour(-1), pens.Colour(63));
}

TEST(PenTable, ColourMapFillsThePaletteEntries)
{
    std::string ini =
        "[Colormaps]\nCurrentColormap=Sea\n[Colormap.Sea]\nColormapSize=4\n0=3\n1=2\n2=1\n3=0\n"
        "[Palettes]\nCurrentPalette=Four\n[Palette.Four]\nPaletteSize=16\n0=0 0 0\n1=255 0 0\n2=0 255 0\n3=0 0 255\n";
    for (int i = 4; i < 16; ++i)
        ini += std::to_string(i) + "=1 1 1\n";
    PenTable pens;
    const std::uint32_t before16 = pens.Colour(16);
    ASSERT_TRUE(pens.ApplyColourMap(ini));
    const std::uint32_t blue = 0xFF0000u, green = 0x00FF00u, red = 0x0000FFu, white = 0xFFFFFFu;
    const std::uint32_t expected[4] = {blue, green, red, white};  // three zeros read as white
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pens.Colour(i), expected[i % 4]) << i;
    EXPECT_EQ(pens.Colour(16), before16);
    // A map entry beyond the palette leaves its pen alone; no map changes nothing.
    PenTable other;
    EXPECT_TRUE(other.ApplyColourMap(
        "[Colormaps]\nCurrentColormap=M\n[Colormap.M]\nColormapSize=1\n0=40\n[Palettes]\nCurrentPalette=P\n"
        "[Palette.P]\nPaletteSize=2\n0=1 2 3\n1=4 5 6\n"));
    EXPECT_EQ(other.Colour(0), PenTable().Colour(0));
    EXPECT_FALSE(other.ApplyColourMap("[Colormaps]\n"));
}

// A colour map file that is a folder or past the size of any colour map (sparse, never read)
// changes no pen and is named with its cause; a missing one is no error.
TEST(PenTable, UnreadableColourMapFilesAreNamedWithTheirCause)
{
    const auto base = std::filesystem::temp_directory_path() / ("pen-table-" + std::to_string(::getpid()));
    const auto folders = base / "folder";
    std::filesystem::create_directories(folders / kColourMapFileName);
    const auto large = base / "large";
    std::filesystem::create_directories(large);
    const auto huge = large / kColourMapFileName;
    std::ofstream(huge) << "[Colormaps]\nCurrentColormap=M\n[Colormap.M]\nColormapSize=1\n0=1\n[Palettes]\n"
                           "CurrentPalette=P\n[Palette.P]\nPaletteSize=2\n0=1 2 3\n1=4 5 6\n";
    std::filesystem::resize_file(huge, kMaxColourMapFileBytes + 1);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folders, (folders / kColourMapFileName).string() + " is a folder"},
        {large, huge.string() + " holds 262145 bytes, more than the 256 KiB of a colour map file"},
        {base / "none", ""},
    };
    for (const auto& [folder, error] : cases) {
        PenTable pens;
        EXPECT_FALSE(pens.LoadColourMap(folder.string())) << folder;
        EXPECT_EQ(pens.Error(), error);
        EXPECT_EQ(pens.Colour(0), PenTable().Colour(0));
    }
    std::filesystem::remove_all(base);
}

TEST(ViewWindow, PixelsAndWorldConvertBothWays)
{
    ViewWindow v;
    v.xmin = 100;
    v.xmax = 300;
    v.ymin = 50;
    v.ymax = 150;
    v.width = 400;
    v.height = 200;
    double x = 0, y = 0;
    v.PixelToWorld(100, 50, x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 125);
    const PixelPoint p = v.WorldToPixel(150, 125);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(v.GetWorldAspect(), 2);
    v.Pan(3, 0.5);
    EXPECT_EQ(v.xmin, 200);
    v.CentreOn(0, 0);
    EXPECT_EQ(v.xmin, -100);
    EXPECT_EQ(v.ymax, 50);
    ViewWindow empty;
    empty.PixelToWorld(3, 4, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(empty.WorldToPixel(1, 1).x, 0);
    EXPECT_EQ(empty.GetWorldAspect(), 0);
}

// The window comes from the project file: a size that is no number of pixels (NaN from an
// infinite window or aspect) leaves w and h as they were.
TEST(ViewWindow, FitAspectKeepsTheSizeWhenTheWindowGivesNoNumber)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width, height, aspect;
        std::int32_t w, h;
    };
    const Case cases[] = {
        {200, 100, 1, 400, 200},  // wider than the viewport: width kept, height fitted
        {100, 200, 1, 200, 400}, {inf, inf, 1, 400, 400}, {200, 100, nan, 400, 400}, {nan, 100, 1, 400, 400},
    };
    for (const Case& c : cases) {
        ViewWindow v;
        v.xmax = c.width;
        v.ymax = c.height;
        v.aspect = c.aspect;
        std::int32_t w = 400, h = 400;
        v.FitAspect(w, h);
        EXPECT_EQ(w, c.w) << c.width << " " << c.height << " " << c.aspect;
        EXPECT_EQ(h, c.h) << c.width << " " << c.height << " " << c.aspect;
    }
}

namespace {

struct Recorder : ITMPlotDevice {
    std::vector<std::string> calls;
    void SetPen(std::uint32_t c) override { calls.push_back("pen " + std::to_string(c)); }
    void MoveTo(int x, int y) override { calls.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
    void LineTo(int x, int y) override { calls.push_back("line " + std::to_string(x) + " " + std::to_string(y)); }
    void Rect(int& l, int& t, int& r, int& b) const override
    {
        l = t = 0;
        r = 100;
        b = 100;
    }
};

}  // namespace

TEST_F(TerrainTest, PlotDrawsTheViewThroughTheCallbacksAndViewsStack)
{
    CTMProjectFile p(File("plot.pro").c_str(), true, false, true);
    const double x[2] = {0, 10}, y[2] = {0, 10}, z[2] = {0, 0};
    p.NewSetFromArrays(x, y, z, 2, "diagonal", p.FindLayer("SURVEYLINES"), -1);
    EXPECT_FALSE(p.PopView());
    Recorder device;
    ASSERT_TRUE(p.Plot(device, nullptr, true));
    EXPECT_EQ(p.plot.width, 100);
    EXPECT_EQ(p.plot.height, 100);
    // the window is square about the line with a margin of 1.2: (-1, -1) .. (11, 11)
    EXPECT_NEAR(p.plot.xmin, -1, 1e-9);
    EXPECT_NEAR(p.plot.ymax, 11, 1e-9);
    bool line = false, dot = false;
    for (const std::string& c : device.calls) {
        line = line || c.rfind("line ", 0) == 0;
        dot = dot || c == "move 8 92";
    }
    EXPECT_TRUE(line);
    EXPECT_TRUE(dot);  // the first point, drawn as a dot
    p.PushView();
    p.Pan(2, 0.5);
    ASSERT_TRUE(p.PopView());
    EXPECT_NEAR(p.plot.xmin, -1, 1e-9);
    EXPECT_EQ(p.GetPointSymbol(), 1);
    EXPECT_TRUE(p.SetPointSymbol(7));
    EXPECT_EQ(p.GetPointSymbol(), 3);
}

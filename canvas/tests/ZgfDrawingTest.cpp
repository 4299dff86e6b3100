#include "canvas/ZgfDrawing.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Geometry.h"
#include "cad/geometry/zgf/ZgfWriter.h"
#include "survey/zgfmodel/ZgfFile.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ZgfDrawing, DrawsAFileIntoAnImage)
{
    // an L: a filled 10 x 2 bar along the bottom and a 2 x 10 bar up the left side
    Zel::cad::group root;
    Zel::cad::area& a = root.add_group().add_area();  // a file keeps only top-level groups
    auto ring = std::make_unique<Zel::cad::geom::line>();
    ring->vertices = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
    a.edges.emplace_back(*ring, false);
    a.colours.get_or_insert(Zel::four_cc("fcol")) = {1, 0, 0, 1};
    a.doubles.get_or_insert(Zel::four_cc("lwid")) = 0.0;

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zgf_drawing_test.zgf";
    Zel::zgf::write_file(file, root);
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        Zel::canvas::draw_zgf_file(file, p, QRect(0, 0, 100, 100), {1, 1, 1, 1}, false);
    }
    std::filesystem::remove(file);
    const auto red = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60;
    };
    const auto white = [&](int x, int y) { return img.pixelColor(x, y) == QColor(Qt::white); };
    // 95 % of 100 px, centred: the drawing spans 2.5 .. 97.5 px, y up
    EXPECT_TRUE(red(10, 90));    // bottom-left corner of the L
    EXPECT_TRUE(red(90, 93));    // the foot runs right along the bottom
    EXPECT_TRUE(red(6, 10));     // the stem goes up along the left
    EXPECT_TRUE(white(60, 30));  // the open upper right
    EXPECT_TRUE(white(1, 50));   // the 2.5 % margin
}

TEST(ZgfDrawing, DrawsAModelFile)
{
    CZgfFile file;
    const auto layer = file.GetLayer("Marks", {});
    const double x[] = {0, 10}, y[] = {0, 10}, z[] = {0, 0};
    file.AddSurveyLine(layer, "diagonal", {1, 85 / 255.0f, 85 / 255.0f, 1}, x, y, z, 2);
    file.FindLayer("Marks", true)->children.front()->doubles.get_or_insert(Zel::four_cc("lwid")) = 0.002;
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        Zel::canvas::draw_zgf_model(file, p, QRect(0, 0, 100, 100), {1, 1, 1, 1}, true);
    }
    const QColor middle = img.pixelColor(50, 50);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 150);
    EXPECT_GT(img.pixelColor(80, 20).red(), 200);  // y up: the diagonal runs to the upper right
    EXPECT_EQ(img.pixelColor(80, 80), QColor(Qt::white));
}

}  // namespace

#include "canvas/TerrainPlotDevice.h"

#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Zel;

TEST(TerrainPlotDevice, AProjectLineIsPaintedInItsPenColour)
{
    const std::filesystem::path folder = std::filesystem::path(TAMSORA_TEST_HOME) / "terrain-plot";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    terrain::SetTerrainProgramFolder(std::string(TAMSORA_SOURCE_DIR) + "/terrain/data");
    terrain::CTMProjectFile project((folder / "plot.pro").string().c_str(), true, false, true);
    ASSERT_EQ(project.status, 0);
    const double x[2] = {0, 100}, y[2] = {50, 50}, z[2] = {0, 0};
    project.NewSetFromArrays(x, y, z, 2, "across", project.FindLayer("SURVEYLINES"), 12);  // light red

    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        canvas::TerrainPlotDevice device(painter);
        ASSERT_TRUE(project.Plot(device, nullptr, true));
    }
    // the line runs across the middle of the square window
    const QColor c = image.pixelColor(60, 60);
    EXPECT_EQ(c, QColor(255, 85, 85));
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::black));
    terrain::SetTerrainProgramFolder({});
}

#include "canvas/TerrainItemModel.h"

#include "tamsora/TestPaths.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Zel;

TEST(TerrainItemModel, LayerAndRecordListsFillModelsThatViewsShow)
{
    const std::filesystem::path folder = std::filesystem::path(TAMSORA_TEST_HOME) / "terrain-item-model";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    terrain::SetTerrainProgramFolder(std::string(TAMSORA_SOURCE_DIR) + "/terrain/data");
    {
        terrain::CTMProjectFile project((folder / "lists.pro").string().c_str(), true, false, true);
        ASSERT_EQ(project.status, 0);
        const int depths = project.FindOrCreateLayer("DEPTHS");
        const double x[2] = {0, 100}, y[2] = {50, 50}, z[2] = {0, 0};
        const int line = project.NewSetFromArrays(x, y, z, 2, "across", depths, 12);
        ASSERT_GT(line, 0);

        QStandardItemModel layers;
        canvas::TerrainItemModel layerList(layers);
        layers.appendRow(new QStandardItem("stale"));
        EXPECT_EQ(project.FillLayerListBox(layerList, true), 2);
        ASSERT_EQ(layers.rowCount(), 2);
        EXPECT_EQ(layers.item(0)->text(), "SURVEYLINES");
        EXPECT_EQ(layers.item(1)->text(), "DEPTHS");
        EXPECT_EQ(layers.item(1)->data(canvas::TerrainItemModel::kDataRole).toLongLong(), depths);

        // A combo box shows the model; the current item's data is the layer index.
        QComboBox box;
        box.setModel(&layers);
        box.setCurrentIndex(1);
        EXPECT_EQ(box.currentData(canvas::TerrainItemModel::kDataRole).toLongLong(), depths);

        QStandardItemModel records;
        canvas::TerrainItemModel recordList(records);
        EXPECT_EQ(project.FillRecordListCtrl(recordList, 1, true), 1);
        ASSERT_EQ(records.columnCount(), 2);
        EXPECT_EQ(records.horizontalHeaderItem(1)->text(), "Layer");
        ASSERT_EQ(records.rowCount(), 1);
        EXPECT_EQ(records.item(0, 0)->text(), "across");
        EXPECT_EQ(records.item(0, 1)->text(), "DEPTHS");
        EXPECT_EQ(records.item(0, 0)->data(canvas::TerrainItemModel::kDataRole).toLongLong(), line);
    }
    terrain::SetTerrainProgramFolder({});
    std::filesystem::remove_all(folder);
}

/*
 * Checks how a row container and a grid exchange values. Fill builds one grid line for each
 * visible row, with the name in column 0 and the value in column 1; refresh updates the values
 * shown, and read takes the cell texts back into the container. Since a value can show or hide
 * another row, the grid has to be filled again after such a change before it can be read.
 */
#include "controls/grid/PropertyRowsGrid.h"

#include <gtest/gtest.h>

namespace {

// Port is visible only while row 11, Count, holds 4, and ShowUI="0" keeps the fourth row out of
// the grid. The fill therefore starts with three lines.
const char* kSettings = R"(<S><Rows>
  <Row><Type>Int</Type><Name>Count</Name><ID>11</ID>
    <ViewProperties Tooltip="How many" UseCustomBckColor="1" CustomBckColor="255"/>
    <Properties Value="4" Min="1" Max="10"/></Row>
  <Row><Type>Enum</Type><Name>Mode</Name><ID>12</ID><Properties Value="7"/>
    <EnumOptions><Option Name="Fast" Value="1"/><Option Name="Slow" Value="2"/></EnumOptions></Row>
  <Row><Type>String</Type><Name>Port</Name><ID>13</ID>
    <ViewProperties ReadOnly="1" VisibilityRow="11" VisibilityValue="4"/><Properties Value="COM3"/></Row>
  <Row><Type>Double</Type><Name>Hidden</Name><ID>14</ID><ViewProperties ShowUI="0"/><Properties/></Row>
</Rows></S>)";

struct RowsGrid : ::testing::Test {
    GridView grid;
    GridModel& model = *grid.gridModel();
    CGridRowContainer rows;
    void SetUp() override
    {
        ASSERT_TRUE(rows.LoadFromXmlText(kSettings, GRM_REPLACE_ALL));
        FillGridFromRowContainer(grid, rows);
    }
};

}  // namespace

TEST_F(RowsGrid, FillShowsVisibleRowsAsNameAndValue)
{
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.text(0, 0), "Count");
    EXPECT_EQ(model.cell(0, 0)->kind, uint32_t(GCK_LABEL));
    EXPECT_EQ(model.text(0, 1), "4");
    EXPECT_EQ(model.cell(0, 1)->itemData, 11);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), "How many");
    // The custom colour 255 is pure red, because red is in the lowest byte.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // A choice whose value is no option: empty after the fill, the first option after the refresh.
    EXPECT_EQ(model.text(1, 1), "");
    EXPECT_EQ(model.cell(1, 1)->options, (QStringList{"Fast", "Slow"}));
    RefreshGridFromRowContainer(grid, rows);
    EXPECT_EQ(model.text(1, 1), "Fast");
    // Showing the first option is a matter of display: the container keeps 7 through the refresh.
    EXPECT_EQ(rows.FindRowById("12")->GetValueText(), "7");
    EXPECT_TRUE(model.cell(2, 1)->readOnly);
}

TEST_F(RowsGrid, ReadTakesEditedValuesClamped)
{
    model.setText(0, 1, "25");
    EXPECT_TRUE(ReadGridIntoRowContainer(grid, rows));
    // 25 is above Max="10" and is stored as 10. Count is then no longer 4, so Port drops out and
    // two visible rows face three grid lines.
    EXPECT_EQ(rows.FindRowById("11")->GetValueText(), "10");
    // The port row is hidden now: the grid no longer matches and nothing is read.
    model.setText(2, 1, "COM9");
    EXPECT_FALSE(ReadGridIntoRowContainer(grid, rows));
    EXPECT_EQ(rows.FindRowById("13")->GetValueText(), "COM3");
    FillGridFromRowContainer(grid, rows);
    EXPECT_EQ(model.rowCount(), 2);
    RefreshGridFromRowContainer(grid, rows);
    EXPECT_EQ(model.text(0, 1), "10");
}

TEST_F(RowsGrid, ReadJudgesVisibilityBeforeTheRead)
{
    // Count leaves 4, which hides Port, but Port's cell is still read in this pass.
    model.setText(0, 1, "5");
    model.setText(2, 1, "COM4");
    EXPECT_TRUE(ReadGridIntoRowContainer(grid, rows));
    EXPECT_EQ(rows.FindRowById("13")->GetValueText(), "COM4");
    // Text that is no number leaves the value.
    FillGridFromRowContainer(grid, rows);
    model.setText(0, 1, "many");
    EXPECT_FALSE(ReadGridIntoRowContainer(grid, rows));
    RefreshGridFromRowContainer(grid, rows);
    EXPECT_EQ(model.text(0, 1), "5");
}

/*
 * Checks colour cells in the grid and the two colour combo boxes outside it. A cell gets a shared
 * ColourCellSetup and a colour number; the model turns the number into a name, the view draws it,
 * and editing opens a ColourComboBox whose choice goes back into the model as a number. The last
 * test fills the combo and the S52 selector directly, without a grid.
 */
#include "controls/grid/ColourWidgets.h"
#include "controls/grid/GridView.h"

#include "foundation/misc/ColorPalettes.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QColor CentreOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

}  // namespace

TEST(ColourCell, S52CellShowsTheNamedColour)
{
    GridView view;
    view.initGrid(2, 2, 0, 0, nullptr, false);
    auto setup = std::make_shared<ColourCellSetup>(ColourCellSetup{ColourSet::S52(1), {}, false});
    ASSERT_TRUE(view.gridModel()->setColourCell(0, 1, setup, 3));
    EXPECT_EQ(view.gridModel()->text(0, 1), "Orange Red");
    EXPECT_TRUE(view.gridModel()->flags(view.gridModel()->index(0, 1)) & Qt::ItemIsEditable);
    // Drawn without trouble, swatch included.
    view.resize(300, 100);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    // The expected colour is looked up for the cell's value 3 instead of being written out, and
    // the scan accepts an exact match at any pixel, so the test does not depend on where the
    // swatch sits.
    const QColor orange = ColourFromRef(GetDefaultObjectColor(3, 1));
    bool found = false;
    for (int x = 0; x < image.width() && !found; ++x)
        for (int y = 0; y < image.height() && !found; ++y)
            found = image.pixelColor(x, y) == orange;
    EXPECT_TRUE(found);
}

TEST(ColourCell, EditingStoresTheSelectionAndEndsTheEdit)
{
    GridView view;
    view.initGrid(1, 1, 0, 0, nullptr, false);
    view.resize(300, 100);
    view.show();
    QSignalSpy edited(&view, &GridView::cellEdited);
    // Colour numbers hold red in the lowest byte, so navy, 0x800000, is blue 0x80 without green or
    // red. Extra items come first in the combo: None is index 0, snow 1, navy 2.
    auto setup = std::make_shared<ColourCellSetup>(
        ColourCellSetup{ColourSet::Rgb({{"snow", 0xFAFAFF}, {"navy", 0x800000}}), {{0, "None", -1}}, false});
    GridModel& model = *view.gridModel();
    model.setColourCell(0, 0, setup, 0xFAFBFE);  // within one of snow
    // 0xFAFBFE differs from 0xFAFAFF by one up in green and one down in red. The combo opened
    // below must settle on snow by the same tolerance.
    EXPECT_EQ(model.text(0, 0), "snow");
    view.edit(model.index(0, 0));
    auto* combo = view.findChild<ColourComboBox*>("colourCombo");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "None");
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.colourValue(0, 0), 0x800000);
    EXPECT_EQ(model.text(0, 0), "navy");
    EXPECT_EQ(edited.count(), 1);
    // processEvents does not deliver deferred deletes here, since no event loop is running.
    // Without this call findChild could still return the closed combo, also after the second edit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChild<ColourComboBox*>("colourCombo"), nullptr);  // the edit has ended
    // An extra item stores its negative value and shows its name.
    view.edit(model.index(0, 0));
    combo = view.findChild<ColourComboBox*>("colourCombo");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.colourValue(0, 0), -1);
    EXPECT_EQ(model.text(0, 0), "None");
}

TEST(ColourCell, MissingRgbFileGivesQuestionMarks)
{
    GridView view;
    view.initGrid(1, 1, 0, 0, nullptr, false);
    auto setup = std::make_shared<ColourCellSetup>(
        ColourCellSetup{ColourSet::Rgb(LoadRgbFile("/nonexistent/Rgb.txt")), {}, false});
    view.gridModel()->setColourCell(0, 0, setup, 0x123456);
    EXPECT_EQ(view.gridModel()->text(0, 0), "?");
}

TEST(ColourCell, ComboSwatchesAndS52Selector)
{
    ColourComboBox combo;
    combo.fill(ColourCellSetup{ColourSet::Vga(), {{0, "None", -1}}, true}, 12);
    // One extra item plus the 16 VGA colours.
    ASSERT_EQ(combo.count(), 17);
    EXPECT_EQ(combo.currentText(), "Red");
    EXPECT_EQ(CentreOf(combo.itemIcon(combo.currentIndex())), ColourFromRef(GetVgaColor(12)));
    EXPECT_TRUE(combo.itemIcon(0).isNull());  // no swatch for extra items

    S52ColourSelector selector(1);
    ASSERT_EQ(selector.count(), 24);
    EXPECT_EQ(selector.currentIndex(), 0);
    EXPECT_EQ(selector.value(), 0);
    selector.selectValue(3);
    EXPECT_EQ(selector.currentText(), "Light Red");
    EXPECT_EQ(selector.value(), 3);
    EXPECT_EQ(selector.itemData(1).toInt(), 6);  // listed in its own order
    // With nothing selected the selector reports 0, the same value as its first item, so a caller
    // cannot tell the two apart by value.
    selector.setCurrentIndex(-1);
    EXPECT_EQ(selector.value(), 0);
}

#pragma once
// Colour swatches, the colour combo box (the colour cells' editor) and the
// stand-alone selector of the 24 named colours.
#include "controls/core/ColourTables.h"

#include <QComboBox>
#include <QIcon>

// A swatch filled with the colour (0x00BBGGRR) in a black frame.
QIcon ColourSwatchIcon(uint32_t colour, int size = 16);
// The swatch of an extra item: grey, cross-hatched, in a black frame.
QIcon ExtraItemSwatchIcon(int size = 16);
QColor ColourFromRef(uint32_t colour);

// What a colour cell shows and offers.
struct ColourCellSetup {
    ColourSet set;
    std::vector<ColourExtraItem> extras;
    bool noSwatch = false;  // extra items without a swatch
};

// A drop-down list of a colour set with swatches; the item with data -1 is
// underlined by a dotted line that separates it from the colours below.
class ColourComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColourComboBox(QWidget* parent = nullptr);
    // Fills the list and selects the item for `value` (ColourEditorList).
    void fill(const ColourCellSetup& setup, int32_t value);
    // The item datum of the selection; `fallback` without one.
    int32_t value(int32_t fallback = 0) const;
};

// The 24 named colours in their selector order, each with its index as data.
class S52ColourSelector : public QComboBox {
    Q_OBJECT
public:
    explicit S52ColourSelector(unsigned palette = 1, QWidget* parent = nullptr);
    // Selects the (last) item whose data equals the value.
    void selectValue(int32_t value);
    // The data of the selected item, 0 when none is selected.
    int32_t value() const;
};

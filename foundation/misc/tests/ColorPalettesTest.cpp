#include "foundation/misc/ColorPalettes.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedColors, TableAndFallbacks)
{
    EXPECT_EQ(GetNamedColor(0), 0x000000u);
    EXPECT_EQ(GetNamedColor(2), 0x0800DBu);  // red 219 in the low byte
    EXPECT_EQ(GetNamedColor(23), 0xB450AAu);
    EXPECT_EQ(GetNamedColor(24), 0x00FF00u);
    EXPECT_EQ(GetColorName(0), "Black");
    EXPECT_EQ(GetColorName(19), "Steel Blue");
    EXPECT_EQ(GetColorName(23), "Purple");
    EXPECT_EQ(GetColorName(24), "");
}

TEST(NamedColors, EveryColourIsClosestToItself)
{
    for (unsigned i = 0; i < 24; ++i)
        EXPECT_EQ(FindClosestNamedColor(GetNamedColor(i)), static_cast<int>(i)) << i;
}

TEST(NamedColors, ClosestColour)
{
    EXPECT_EQ(FindClosestNamedColor(0x00FF00), 20);
    EXPECT_EQ(FindClosestNamedColor(0x808080), 17);
    EXPECT_EQ(FindClosestNamedColor(0x000000), 0);
    EXPECT_EQ(FindClosestNamedColor(0x010101), 0);
    EXPECT_EQ(FindClosestNamedColor(0xFEFEFE), 1);
    // Channels are compared per byte: pure blue (0xFF0000) is nearest to
    // "Blue" (0, 70, 187): 70 + 68 = 138, against "Steel Blue" 70 + 130 + 75.
    EXPECT_EQ(FindClosestNamedColor(0xFF0000), 6);
}

TEST(ObjectPalettes, KindsAndIndices)
{
    EXPECT_EQ(GetDefaultObjectColor(5, 1), GetNamedColor(5));
    EXPECT_EQ(GetDefaultObjectColor(30, 1), 0x00FF00u);
    EXPECT_EQ(GetDefaultObjectColor(0, 0), 0x000000u);
    EXPECT_EQ(GetDefaultObjectColor(0, 2), 0xAAA0B9u);
    EXPECT_EQ(GetDefaultObjectColor(30, 3), 0x414141u);
    EXPECT_EQ(GetDefaultObjectColor(1, 4), 0u);
    EXPECT_EQ(GetDefaultObjectColor(1, 0), 0x787387u);
    EXPECT_EQ(GetDefaultObjectColor(23, 0), 0xC77CBFu);
    EXPECT_EQ(GetDefaultObjectColor(1, 2), 0x0A0A0Au);
    EXPECT_EQ(GetDefaultObjectColor(23, 3), 0x550055u);
    EXPECT_EQ(GetDefaultObjectColor(24, 2), 0xAAA0B9u);
    for (unsigned kind : {0u, 2u, 3u}) {
        EXPECT_EQ(GetDefaultObjectColor(6, kind), GetDefaultObjectColor(19, kind)) << kind;
        EXPECT_EQ(GetDefaultObjectColor(8, kind), GetDefaultObjectColor(9, kind)) << kind;
    }
}

TEST(VgaPalette, WrapsAndClamps)
{
    EXPECT_EQ(GetVgaColor(0), 0x000000u);
    EXPECT_EQ(GetVgaColor(9), 0xFF0000u);
    EXPECT_EQ(GetVgaColor(15), 0xFFFFFFu);
    EXPECT_EQ(GetVgaColor(17), GetVgaColor(1));
    EXPECT_EQ(GetVgaColor(32), GetVgaColor(0));
    EXPECT_EQ(GetVgaColor(-3), 0x000000u);
}

}  // namespace

#include "foundation/text/ZgfFileExtension.h"

#include <gtest/gtest.h>

TEST(ZgfFileExtension, OneExtensionPerKindBit)
{
    const std::pair<int, const char*> cases[] = {
        {1, "zgfline"}, {2, "zgfback"}, {4, "zgfdes"},  {8, "zgfanno"},  {16, "zgfvom"},
        {32, "zgdhom"}, {64, "zgfarea"}, {128, "zgfcont"}, {0, "zgf"},    {3, "zgf"},
        {256, "zgf"},   {4096, "zgf"},  {-1, "zgf"},
    };
    for (const auto& [kind, extension] : cases)
        EXPECT_EQ(Zel::zgf::file_extension(kind), extension) << kind;
}

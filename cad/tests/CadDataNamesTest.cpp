#include "cad/CadDataNames.h"

#include <gtest/gtest.h>

namespace {

// A file of several kinds is named after the first kind of the test order, which puts
// the background (bit 1) last.
TEST(CadDataNames, KindNameTakesTheFirstKindInTestOrder)
{
    struct Case {
        std::uint32_t flags;
        std::string_view name;
    } const cases[] = {
        {0x0, "Unknown"},      {0x100, "Unknown"},
        {0x1, "Lineplanning"}, {0x2, "Background"},
        {0x4, "Design_model"}, {0x80, "Bathymetry"},
        {0x82, "Bathymetry"},  {0x83, "Lineplanning"},
        {0x42, "Areas"},       {0x30, "Vertical_correction_model"},
        {0x102, "Background"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CadDataNames::kind_name(c.flags), c.name) << std::hex << c.flags;
    static_assert(CadDataNames::kind_name(0x8) == "Annotation", "usable in constant expressions");
}

}  // namespace

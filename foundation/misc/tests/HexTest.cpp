#include "foundation/misc/Hex.h"

#include <gtest/gtest.h>

namespace {

TEST(HexToUint, Values)
{
    const std::pair<const char*, uint32_t> cases[] = {{"", 0},
                                                      {"0", 0},
                                                      {"FF", 255},
                                                      {"ff", 255},
                                                      {"aB", 0xAB},
                                                      {"FFFFFFFF", 4294967295u},
                                                      {"00000001", 1},
                                                      {"80000000", 0x80000000u},
                                                      {"1234abcd", 0x1234ABCD}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Zel::hex_to_uint(text), value) << text;
}

TEST(HexToUint, Errors)
{
    EXPECT_THROW(Zel::hex_to_uint("100000000"), Zel::hex_overflow);
    // Length is checked before any character: nine bad characters overflow.
    EXPECT_THROW(Zel::hex_to_uint("zzzzzzzzz"), Zel::hex_overflow);
    for (const char* text : {"12G", "-1", "+1", " 1", "0x1", "1 ", "g"})
        EXPECT_THROW(Zel::hex_to_uint(text), Zel::hex_error) << text;
    try {
        Zel::hex_to_uint("G");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "illegal character in hex conversion");
    }
    try {
        Zel::hex_to_uint("123456789");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "value overflow in hex conversion");
    }
}

}  // namespace

/*
 * Checks that the point and line readers take their fields from fixed places in a byte image, and
 * that they refuse an image that is too short without changing the output. Both tests share two
 * constant images, 48 bytes for a point and 24 for a line.
 */
#include "terrain/TMAttributeImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Zel::terrain;

namespace {

// A point's image: kp 1.5, radius1 -250, radius2 0, setrec 77 and four bytes of padding,
// attr1 2, attr2 0.25.
const std::vector<std::uint8_t> kPointImage = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x6F, 0xC0,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x4D, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0x3F,
};

// A line's image: eight unread bytes, kp scale factor 1.25, 3 radius points, padding.
const std::vector<std::uint8_t> kLineImage = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x3F,  //
    0x03, 0x00, 0x00, 0x00, 0xEE, 0xEE, 0xEE, 0xEE,
};

}  // namespace

TEST(AttributeImages, PointAndLineImagesReadTheirFields)
{
    TMPointAttributes p;
    ASSERT_TRUE(ReadPointImage(kPointImage, p));
    EXPECT_EQ(p.kp, 1.5);
    EXPECT_EQ(p.radius1, -250.0);
    EXPECT_EQ(p.radius2, 0.0);
    EXPECT_EQ(p.setrec, 77);
    EXPECT_EQ(p.attr1, 2.0);
    EXPECT_EQ(p.attr2, 0.25);

    TMLineAttributes l;
    // The image holds no such field, so the value set here must survive a successful read.
    l.scaled = 1;
    ASSERT_TRUE(ReadLineImage(kLineImage, l));
    EXPECT_EQ(l.kpscalefactor, 1.25);
    EXPECT_EQ(l.radiuspoints, 3);
    EXPECT_EQ(l.scaled, 1);
}

TEST(AttributeImages, ShortImagesAreRefusedAndLeaveTheValues)
{
    // An empty image and one that lacks just its last byte: 47 of 48 and 23 of 24. The values set
    // before each call show that a refused read writes nothing.
    const struct {
        std::size_t pointBytes, lineBytes;
    } cases[] = {{0, 0}, {47, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointBytes);
        TMPointAttributes p;
        p.kp = 9;
        EXPECT_FALSE(ReadPointImage(std::span(kPointImage).first(c.pointBytes), p));
        EXPECT_EQ(p.kp, 9.0);
        TMLineAttributes l;
        l.radiuspoints = 4;
        EXPECT_FALSE(ReadLineImage(std::span(kLineImage).first(c.lineBytes), l));
        EXPECT_EQ(l.radiuspoints, 4);
    }
}

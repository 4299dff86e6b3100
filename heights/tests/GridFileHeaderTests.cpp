/*
 * Checks that the header readers take each field from the right byte offset. Every case fills a
 * zeroed buffer at explicit offsets with values that differ from field to field, so that two
 * swapped fields show up, and then compares what Read returns. The chosen fractions are exact in
 * binary, which allows comparison without a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "heights/geoid/GridFileHeaders.h"

using namespace Zel::Heights;
namespace le = Zel::le;

namespace {

std::vector<std::uint8_t> Zeros(std::size_t n) { return std::vector<std::uint8_t>(n, 0); }

// Each header from bytes laid out as its format gives them, and a header
// shorter than its size refused.
TEST(GridFileHeaders, FieldsComeFromTheirFormatPlaces)
{
    {
        auto b = Zeros(LimitsHeader::kSize);
        for (std::size_t i = 0; i < 6; ++i)
            le::SetF32(b, 4 * i, 1.5f + static_cast<float>(i));
        const LimitsHeader h = LimitsHeader::Read(b);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(h.limits[i], 1.5f + static_cast<float>(i)) << i;
    }
    {
        auto b = Zeros(IfeHeader::kSize);
        // Each angle takes three int32, so byte 12 starts the second one. Seconds are stored times
        // 10000, so 180000 means 18. The sign stands on the degrees but covers the whole angle:
        // -52.505.
        le::SetI32(b, 12, -52);  // north: -52 degrees 30 minutes 18 seconds
        le::SetI32(b, 16, 30);
        le::SetI32(b, 20, 180000);
        // Byte 60 is 5 * 12, the degrees of the sixth angle.
        le::SetI32(b, 60, 1);  // longitude step
        const IfeHeader h = IfeHeader::Read(b);
        EXPECT_DOUBLE_EQ(h.angles[1].Degrees(), -(52.0 + 30.0 / 60.0 + 18.0 / 3600.0));
        EXPECT_DOUBLE_EQ(h.angles[5].Degrees(), 1.0);
        EXPECT_DOUBLE_EQ(h.angles[0].Degrees(), 0.0);
    }
    {
        auto b = Zeros(NgsHeader::kSize);
        le::SetF64(b, 0, 24.0), le::SetF64(b, 8, 230.0), le::SetF64(b, 16, 0.25), le::SetF64(b, 24, 0.5);
        le::SetI32(b, 32, 7), le::SetI32(b, 36, 9), le::SetI32(b, 40, 1);
        const NgsHeader h = NgsHeader::Read(b);
        EXPECT_EQ(h.south, 24.0);
        EXPECT_EQ(h.west, 230.0);
        EXPECT_EQ(h.latitudeStep, 0.25);
        EXPECT_EQ(h.longitudeStep, 0.5);
        EXPECT_EQ(h.rows, 7);
        EXPECT_EQ(h.columns, 9);
        EXPECT_EQ(h.byteOrder, 1);
        // One byte less than the full header must throw rather than read past the end of the span.
        EXPECT_THROW(NgsHeader::Read(std::span(b).first(NgsHeader::kSize - 1)), std::out_of_range);
    }
    {
        auto b = Zeros(NgaHeader::kSize);
        le::SetI32(b, 0, 4 * 8640);
        EXPECT_EQ(NgaHeader::Read(b).recordLength, 4 * 8640);
    }
    {
        auto b = Zeros(NrcanHeader::kSize);
        le::SetI32(b, 0, 1), le::SetI32(b, 4, 2), le::SetI32(b, 8, 3), le::SetI32(b, 12, 4);
        // Bytes 20 to 23 stay zero: the double for the scale starts at 24, not directly behind the
        // steps.
        le::SetU16(b, 16, 5), le::SetU16(b, 18, 6), le::SetF64(b, 24, 1000.0), le::SetU16(b, 32, 4);
        const NrcanHeader h = NrcanHeader::Read(b);
        EXPECT_EQ(h.south, 1);
        EXPECT_EQ(h.north, 2);
        EXPECT_EQ(h.west, 3);
        EXPECT_EQ(h.east, 4);
        EXPECT_EQ(h.latitudeStep, 5);
        EXPECT_EQ(h.longitudeStep, 6);
        EXPECT_EQ(h.valuesPerMetre, 1000.0);
        EXPECT_EQ(h.valueBytes, 4);
    }
    {
        auto b = Zeros(SurferHeader::kSize);
        std::copy_n("DSBB", 4, b.begin());
        // Columns come before rows in this format, the reverse of the NGS header.
        le::SetI16(b, 4, 11), le::SetI16(b, 6, 12);
        // Six doubles from byte 8 to byte 55: the x range, the y range, then the z range.
        for (std::size_t i = 0; i < 6; ++i)
            le::SetF64(b, 8 + 8 * i, 10.0 + static_cast<double>(i));
        const SurferHeader h = SurferHeader::Read(b);
        EXPECT_EQ(h.columns, 11);
        EXPECT_EQ(h.rows, 12);
        EXPECT_EQ(h.xMin, 10.0);
        EXPECT_EQ(h.xMax, 11.0);
        EXPECT_EQ(h.yMin, 12.0);
        EXPECT_EQ(h.yMax, 13.0);
        EXPECT_EQ(h.zMin, 14.0);
        EXPECT_EQ(h.zMax, 15.0);
    }
}

// A GTX header is read in either byte order.
TEST(GridFileHeaders, GtxHeaderInEitherByteOrder)
{
    auto little = Zeros(GtxHeader::kSize);
    le::SetF64(little, 0, 40.0), le::SetF64(little, 8, 250.0), le::SetF64(little, 16, 0.125),
        le::SetF64(little, 24, 0.25);
    le::SetU32(little, 32, 300), le::SetU32(little, 36, 400);
    auto big = little;
    // Offset and width of each field. Bytes are reversed within a field while the fields keep
    // their places: 300 goes from 2C 01 00 00 to 00 00 01 2C.
    const std::pair<int, int> fields[] = {{0, 8}, {8, 8}, {16, 8}, {24, 8}, {32, 4}, {36, 4}};
    for (const auto& [at, width] : fields)
        std::reverse(big.begin() + at, big.begin() + at + width);
    for (const auto& b : {little, big}) {
        bool bigEndian = false;
        const GtxHeader h = GtxHeader::Read(b, bigEndian);
        // Read reports the order it found through the second argument, and the values must be
        // equal in both passes.
        EXPECT_EQ(bigEndian, b == big);
        EXPECT_EQ(h.south, 40.0);
        EXPECT_EQ(h.west, 250.0);
        EXPECT_EQ(h.latitudeStep, 0.125);
        EXPECT_EQ(h.longitudeStep, 0.25);
        EXPECT_EQ(h.rows, 300u);
        EXPECT_EQ(h.columns, 400u);
    }
}

}  // namespace

// Records changed through the record editing of BlockRecords.h: the codec writes the
// named fields, bytes behind the record stay, and a short buffer is left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/codecs/GeodeticRecords.h"
#include "document/BlockRecords.h"

namespace {

using Zel::geo2::codecs::DmsOf;
using Zel::geo2::codecs::MercatorParams;

MercatorParams Sample()
{
    MercatorParams p;
    p.latitude = DmsOf(-41.25, true);
    p.longitude = DmsOf(173.5, false);
    p.falseEasting = 2510000.0;
    p.falseNorthing = 6023150.0;
    p.scale = 0.9996;
    return p;
}

// The buffer the codec itself writes over `before`.
std::vector<std::uint8_t> CodecImage(std::vector<std::uint8_t> before, const MercatorParams& p)
{
    p.WriteTo(before);
    return before;
}

// A record with bytes of its own behind it, as a longer block has.
std::vector<std::uint8_t> RecordWithTail(std::uint8_t first)
{
    std::vector<std::uint8_t> b(MercatorParams::kSize + 4);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

TEST(BlockRecords, StoreAndEditWriteWhatTheCodecWritesAndLeaveShortBuffersAlone)
{
    const std::vector<std::uint8_t> before = RecordWithTail(0xA0);
    const MercatorParams p = Sample();

    auto stored = before;
    EXPECT_TRUE(subblockfields::StoreIn(stored, p));
    EXPECT_EQ(stored, CodecImage(before, p));

    // Editing changes only the named fields set; the rest is what the codec read.
    auto edited = before;
    EXPECT_TRUE(subblockfields::EditIn<MercatorParams>(edited, [](MercatorParams& r) { r.scale = 0.5; }));
    MercatorParams expected = MercatorParams::Read(before);
    expected.scale = 0.5;
    EXPECT_EQ(edited, CodecImage(before, expected));

    // A change that declines writes nothing.
    auto declined = before;
    EXPECT_FALSE(subblockfields::EditIn<MercatorParams>(declined, [](MercatorParams& r) {
        r.scale = 2.0;
        return false;
    }));
    EXPECT_EQ(declined, before);

    // A buffer shorter than the record: refused, untouched.
    std::vector<std::uint8_t> shortBuffer(before.begin(), before.begin() + MercatorParams::kSize - 1);
    const auto shortBefore = shortBuffer;
    EXPECT_FALSE(subblockfields::StoreIn(shortBuffer, p));
    EXPECT_FALSE(subblockfields::EditIn<MercatorParams>(shortBuffer, [](MercatorParams& r) { r.scale = 1.0; }));
    EXPECT_EQ(shortBuffer, shortBefore);
}

TEST(BlockRecords, RewritePutAndNewRecordWriteTheCodecImageAndKeepItsErrorForAShortBuffer)
{
    const std::vector<std::uint8_t> before = RecordWithTail(0x30);
    const MercatorParams p = Sample();

    auto put = before;
    subblockfields::Put(put, p);
    EXPECT_EQ(put, CodecImage(before, p));

    auto rewritten = before;
    subblockfields::Rewrite<MercatorParams>(rewritten, [](MercatorParams& r) { r.falseEasting = 500000.0; });
    MercatorParams expected = MercatorParams::Read(before);
    expected.falseEasting = 500000.0;
    EXPECT_EQ(rewritten, CodecImage(before, expected));

    // A new image: zero bytes of the size asked for, the record written over them.
    EXPECT_EQ(subblockfields::NewRecord(p), CodecImage(std::vector<std::uint8_t>(MercatorParams::kSize), p));
    EXPECT_EQ(subblockfields::NewRecord(p, MercatorParams::kSize + 8),
              CodecImage(std::vector<std::uint8_t>(MercatorParams::kSize + 8), p));

    // A buffer short of the record is the caller's fault: the codec's error, not a skip.
    std::vector<std::uint8_t> shortBuffer(before.begin(), before.begin() + MercatorParams::kSize - 1);
    EXPECT_ANY_THROW(subblockfields::Rewrite<MercatorParams>(shortBuffer, [](MercatorParams& r) { r.scale = 1.0; }));
    EXPECT_ANY_THROW(subblockfields::Put(shortBuffer, p));
    EXPECT_ANY_THROW(subblockfields::NewRecord(p, MercatorParams::kSize - 1));
}

}  // namespace

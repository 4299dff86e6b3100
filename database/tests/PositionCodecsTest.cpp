/*
 * Checks how a PositionRecord is read from and written to three block layouts, picked by block id.
 * The table tests wrap the record in a Form, which fixes id and size at compile time, and hand
 * Check a list of rows, each tying a byte offset to the member expected there. The other tests
 * call PositionRecord directly for what the tables leave out: members a layout lacks, refused ids,
 * short blocks and writing the node offsets in place.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "database/codecs/PositionRecords.h"
#include "database/tests/CodecCases.h"

namespace position_codecs_test {

namespace {

using namespace codec_cases;
using Zel::Codecs::PositionRecord;

// One form of the record as the table test takes it.
template <std::int32_t Block, std::size_t Size>
struct Form : PositionRecord {
    static constexpr std::size_t kSize = Size;
    // Read and WriteTo leave no room for a block id in their signatures, so the template argument
    // supplies it.
    static Form Read(Zel::le::ConstBytes b)
    {
        Form f;
        // PositionRecord::Read returns the base type, which doesn't convert to Form, so only the
        // base part is assigned. Form adds no data of its own, so nothing stays unset.
        static_cast<PositionRecord&>(f) = PositionRecord::Read(Block, b);
        return f;
    }
    void WriteTo(Zel::le::Bytes b) const { PositionRecord::WriteTo(Block, b); }
};

// Collects rows in a chain. The methods return a reference to the same object, and the temporary
// that starts the chain lives until the Check call it is an argument of has ended.
template <typename R>
struct Rows {
    std::vector<Field<R>> rows;
    // The members are inherited, so &R::node has the type of a pointer to a PositionRecord member.
    // That is why R is named explicitly for Number.
    Rows& Int(const char* name, std::size_t at, std::int32_t PositionRecord::*m)
    {
        rows.push_back(Number<R, std::int32_t>(name, at, m));
        return *this;
    }
    Rows& Float(const char* name, std::size_t at, float PositionRecord::*m)
    {
        rows.push_back(Number<R, float>(name, at, m));
        return *this;
    }
    // The capacity is a parameter because the layouts differ: 37 bytes in the current and old
    // forms, 41 in the oldest.
    Rows& Name(std::size_t at, std::size_t capacity)
    {
        rows.push_back(Text<R>("name", at, capacity, &R::name));
        return *this;
    }
    Rows& ReceiverText(std::size_t at)
    {
        rows.push_back(Text<R>("receiverText", at, PositionRecord::kReceiverTextCapacity, &R::receiverText));
        return *this;
    }
    Rows& Offsets(std::size_t at)
    {
        // One row per float, so a swapped pair shows up. With a start of 608 the elements lie at
        // 608, 612 and 616, and the next field follows at 620.
        for (std::size_t i = 0; i < 3; ++i)
            rows.push_back(Element<R, float, 3>("nodeOffsets", at, &R::nodeOffsets, i));
        return *this;
    }
    Rows& HeightReference(std::size_t at)
    {
        // Its first and last bytes and one inside.
        for (std::size_t i : {std::size_t{0}, std::size_t{300}, PositionRecord::kHeightReferenceSize - 1})
            rows.push_back(Element<R, std::uint8_t, PositionRecord::kHeightReferenceSize>("heightReference", at,
                                                                                          &R::heightReference, i));
        return *this;
    }
};

TEST(PositionCodecs, CurrentFormFields)
{
    using R = Form<PositionRecord::kId, PositionRecord::kSize>;
    Check<R>(Rows<R>{}
                 .Int("created", 0, &R::created)
                 .Int("systemId", 4, &R::systemId)
                 .Int("datumId", 8, &R::datumId)
                 .Int("node", 12, &R::node)
                 .Int("receiver", 16, &R::receiver)
                 .Int("objectId", 20, &R::objectId)
                 .Int("unit", 24, &R::unit)
                 .Int("gridFlag", 28, &R::gridFlag)
                 .HeightReference(32)
                 .Offsets(608)
                 .Float("sdHorizontal", 620, &R::sdHorizontal)
                 .Float("sdHorizontalCopy", 624, &R::sdHorizontalCopy)
                 .Float("sdVertical", 628, &R::sdVertical)
                 .Name(632, 37)
                 .ReceiverText(669)
                 .rows);
}

// Without created and systemId the datum moves from 8 to 0. Without unit and gridFlag as well,
// everything from the height reference on lies 16 bytes lower, so the name is at 616 and not 632.
TEST(PositionCodecs, OldFormFields)
{
    using R = Form<PositionRecord::kOldId, PositionRecord::kOldSize>;
    Check<R>(Rows<R>{}
                 .Int("datumId", 0, &R::datumId)
                 .Int("node", 4, &R::node)
                 .Int("receiver", 8, &R::receiver)
                 .Int("objectId", 12, &R::objectId)
                 .HeightReference(16)
                 .Offsets(592)
                 .Float("sdHorizontal", 604, &R::sdHorizontal)
                 .Float("sdHorizontalCopy", 608, &R::sdHorizontalCopy)
                 .Float("sdVertical", 612, &R::sdVertical)
                 .Name(616, 37)
                 .ReceiverText(653)
                 .rows);
}

// There is no height reference here, so the offsets follow objectId directly and end at 28, where
// the name begins.
TEST(PositionCodecs, OldestFormFields)
{
    using R = Form<PositionRecord::kOldestId, PositionRecord::kOldestSize>;
    Check<R>(Rows<R>{}
                 .Int("datumId", 0, &R::datumId)
                 .Int("node", 4, &R::node)
                 .Int("receiver", 8, &R::receiver)
                 .Int("objectId", 12, &R::objectId)
                 .Offsets(16)
                 .Name(28, 41)
                 .rows);
}

// The fields a form lacks are neither read nor written, and a block that is no
// position record is refused.
TEST(PositionCodecs, FormsTouchOnlyTheirOwnFields)
{
    auto bytes = Fixture(PositionRecord::kOldestSize);
    PositionRecord r = PositionRecord::Read(PositionRecord::kOldestId, bytes);
    EXPECT_EQ(r.unit, 0);
    EXPECT_TRUE(r.receiverText.empty());
    // These three members have no place in the oldest form, so writing them must leave the block
    // byte for byte as it was.
    r.unit = 5;
    r.sdVertical = 2.0f;
    r.receiverText = "slot";
    r.WriteTo(PositionRecord::kOldestId, bytes);
    EXPECT_EQ(bytes, Fixture(PositionRecord::kOldestSize));
    EXPECT_EQ(PositionRecord::MinimumSize(PositionRecord::kOldId), PositionRecord::kOldSize);
    EXPECT_EQ(PositionRecord::MinimumSize(206), 0u);
    // The block is long enough, so the refusal comes from the id alone. A known id with too few
    // bytes throws out_of_range instead.
    EXPECT_THROW(PositionRecord::Read(206, Fixture(PositionRecord::kSize)), std::invalid_argument);
    EXPECT_THROW(PositionRecord::Read(PositionRecord::kId, Fixture(PositionRecord::kOldSize)), std::out_of_range);
}

}  // namespace

namespace {

// The node and its offsets alone reach a block that ends before the other fields.
TEST(PositionCodecs, NodeOffsetsOfShortBlocks)
{
    for (const std::int32_t form : {PositionRecord::kId, PositionRecord::kOldId, PositionRecord::kOldestId}) {
        SCOPED_TRACE(form);
        // The block stops right after the last offset, the shortest one the two node calls must
        // accept.
        auto bytes = Fixture(PositionRecord::NodeOffsetsEnd(form));
        const auto full = PositionRecord::Read(form, Fixture(PositionRecord::kSize));
        EXPECT_EQ(PositionRecord::ReadNode(form, bytes), full.node);
        PositionRecord::WriteNodeOffsets(form, bytes, {1.0f, 2.0f, 3.0f});
        auto whole = Fixture(PositionRecord::kSize);
        // Read needs a complete block, so the short one is laid over the start of a full fixture
        // before it is decoded.
        std::copy(bytes.begin(), bytes.end(), whole.begin());
        const auto changed = PositionRecord::Read(form, whole);
        EXPECT_EQ(changed.nodeOffsets, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
        // The lowest offsets start at 16, in the oldest form, so the first 12 bytes must survive
        // in all three forms.
        EXPECT_EQ(std::vector<std::uint8_t>(whole.begin(), whole.begin() + 12), Fixture(12));
        // One byte less cuts into the third float, and the write must throw.
        EXPECT_THROW(PositionRecord::WriteNodeOffsets(form, std::span(bytes).first(bytes.size() - 1), {}),
                     std::out_of_range);
    }
    EXPECT_EQ(PositionRecord::NodeOffsetsEnd(PositionRecord::kId), 620u);
}

}  // namespace

}  // namespace position_codecs_test

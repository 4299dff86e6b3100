/*
 * Reads and writes one position struct in three stored layouts, chosen by block id at run time.
 * Two dispatchers turn the id into a layout: WithTable hands over the full field table for Read
 * and WriteTo, and WithNodeFields hands over just the node and its offsets for the short
 * accessors. Both throw for an unknown id, whereas MinimumSize answers 0. The node and offsets
 * constants are also entries of the full tables, so short and full access use the same positions.
 */
#include "database/codecs/PositionRecords.h"

#include <stdexcept>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// The node and its offsets of each form, shared with the full tables.
constexpr Fields::Number kCurrentNode{12, &PositionRecord::node};
// Three floats take 12 bytes, so the offsets end at 620, where sdHorizontal begins.
constexpr Fields::Array kCurrentOffsets{608, &PositionRecord::nodeOffsets};
constexpr Fields::Number kOldNode{4, &PositionRecord::node};
// Ends at 592 + 12 = 604, again where sdHorizontal begins in this form.
constexpr Fields::Array kOldOffsets{592, &PositionRecord::nodeOffsets};
constexpr Fields::Number kOldestNode{4, &PositionRecord::node};
// Ends at 16 + 12 = 28, where the name of this form begins.
constexpr Fields::Array kOldestOffsets{16, &PositionRecord::nodeOffsets};
// NodeOffsetsEnd is the one length a caller checks before ReadNode as well as WriteNodeOffsets.
// That covers the node only while it lies in front of the offsets, so a layout that breaks this
// order must not compile.
static_assert(kCurrentNode.offset < kCurrentOffsets.offset && kOldNode.offset < kOldOffsets.offset &&
              kOldestNode.offset < kOldestOffsets.offset);

// The height reference fills 32 to 607 (32 + 576 = 608). The texts end at 669 + 11 = 680, so bytes
// 680 to 711 of the 712 are named by no field and stay as they are on a write.
const auto kCurrentFields = std::tuple{
    Fields::Number{0, &PositionRecord::created},
    Fields::Number{4, &PositionRecord::systemId},
    Fields::Number{8, &PositionRecord::datumId},
    kCurrentNode,
    Fields::Number{16, &PositionRecord::receiver},
    Fields::Number{20, &PositionRecord::objectId},
    Fields::Number{24, &PositionRecord::unit},
    Fields::Number{28, &PositionRecord::gridFlag},
    Fields::Array{32, &PositionRecord::heightReference},
    kCurrentOffsets,
    Fields::Number{620, &PositionRecord::sdHorizontal},
    Fields::Number{624, &PositionRecord::sdHorizontalCopy},
    Fields::Number{628, &PositionRecord::sdVertical},
    Fields::Text{632, PositionRecord::kNameCapacity, &PositionRecord::name},
    Fields::Text{669, PositionRecord::kReceiverTextCapacity, &PositionRecord::receiverText},
};

// There is no created, systemId, unit or gridFlag here, so the fields sit at other offsets than in
// block 258. The last text ends at 653 + 11 = 664, which is kOldSize.
const auto kOldFields = std::tuple{
    Fields::Number{0, &PositionRecord::datumId},
    kOldNode,
    Fields::Number{8, &PositionRecord::receiver},
    Fields::Number{12, &PositionRecord::objectId},
    Fields::Array{16, &PositionRecord::heightReference},
    kOldOffsets,
    Fields::Number{604, &PositionRecord::sdHorizontal},
    Fields::Number{608, &PositionRecord::sdHorizontalCopy},
    Fields::Number{612, &PositionRecord::sdVertical},
    Fields::Text{616, PositionRecord::kNameCapacity, &PositionRecord::name},
    Fields::Text{653, PositionRecord::kReceiverTextCapacity, &PositionRecord::receiverText},
};

// The name has its own, longer capacity in this form and ends at 28 + 41 = 69, which is
// kOldestSize.
const auto kOldestFields = std::tuple{
    Fields::Number{0, &PositionRecord::datumId},
    kOldestNode,
    Fields::Number{8, &PositionRecord::receiver},
    Fields::Number{12, &PositionRecord::objectId},
    kOldestOffsets,
    Fields::Text{28, PositionRecord::kOldestNameCapacity, &PositionRecord::name},
};

// Calls `f` with the node field and the offsets field of the form.
template <typename F>
decltype(auto) WithNodeFields(std::int32_t block, F&& f)
{
    switch (block) {
    case PositionRecord::kId: return f(kCurrentNode, kCurrentOffsets);
    case PositionRecord::kOldId: return f(kOldNode, kOldOffsets);
    case PositionRecord::kOldestId: return f(kOldestNode, kOldestOffsets);
    default: throw std::invalid_argument("Block " + std::to_string(block) + " is no position record");
    }
}

// Calls `f` with the field table of the form.
template <typename F>
decltype(auto) WithTable(std::int32_t block, F&& f)
{
    // The three tables are tuples of different types, so `f` has to be a generic callable, and it
    // must return the same type for each of them.
    switch (block) {
    case PositionRecord::kId: return f(kCurrentFields);
    case PositionRecord::kOldId: return f(kOldFields);
    case PositionRecord::kOldestId: return f(kOldestFields);
    default: throw std::invalid_argument("Block " + std::to_string(block) + " is no position record");
    }
}

}  // namespace

std::size_t PositionRecord::MinimumSize(std::int32_t block)
{
    switch (block) {
    case kId: return kSize;
    case kOldId: return kOldSize;
    case kOldestId: return kOldestSize;
    // Zero marks an unknown id and is no usable minimum: every block length passes a comparison
    // with it, so test for 0 first.
    default: return 0;
    }
}

PositionRecord PositionRecord::Read(std::int32_t block, std::span<const std::uint8_t> b)
{
    PositionRecord r;
    WithTable(block, [&](const auto& table) {
        // Reads the fields in table order into a record that starts with its defaults. Members
        // without a field in this form keep those defaults; for block 73, unit stays 0 and
        // receiverText stays empty.
        std::apply([&](const auto&... f) { (Fields::ReadField(f, r, b), ...); }, table);
    });
    return r;
}

void PositionRecord::WriteTo(std::int32_t block, std::span<std::uint8_t> b) const
{
    WithTable(block, [&](const auto& table) { Fields::Write(*this, b, table); });
}

std::size_t PositionRecord::NodeOffsetsEnd(std::int32_t block)
{
    // Gives 620 for block 258, 604 for 205 and 28 for 73, less than MinimumSize in each case.
    return WithNodeFields(
        block, [](const auto&, const auto& offsets) { return offsets.offset + sizeof(PositionRecord::nodeOffsets); });
}

std::int32_t PositionRecord::ReadNode(std::int32_t block, std::span<const std::uint8_t> b)
{
    // A table of one field, so the bytes behind the node are not decoded.
    return WithNodeFields(
        block, [&](const auto& node, const auto&) { return Fields::Read<PositionRecord>(b, std::tuple{node}).node; });
}

void PositionRecord::WriteNodeOffsets(std::int32_t block, std::span<std::uint8_t> b,
                                      const std::array<float, 3>& offsets)
{
    WithNodeFields(block, [&](const auto&, const auto& field) {
        // The temporary record only carries the offsets. Its other members hold defaults, which do
        // not reach the block because the table passed to Write names this one field.
        PositionRecord r;
        r.nodeOffsets = offsets;
        Fields::Write(r, b, std::tuple{field});
    });
}

}  // namespace Zel::Codecs

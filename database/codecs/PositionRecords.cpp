#include "database/codecs/PositionRecords.h"

#include <stdexcept>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using P = PositionRecord;

// The node and its offsets of each form, shared with the full tables.
constexpr Fields::Number kCurrentNode{12, &P::node};
constexpr Fields::Array kCurrentOffsets{608, &P::nodeOffsets};
constexpr Fields::Number kOldNode{4, &P::node};
constexpr Fields::Array kOldOffsets{592, &P::nodeOffsets};
constexpr Fields::Number kOldestNode{4, &P::node};
constexpr Fields::Array kOldestOffsets{16, &P::nodeOffsets};
static_assert(kCurrentNode.offset < kCurrentOffsets.offset && kOldNode.offset < kOldOffsets.offset &&
              kOldestNode.offset < kOldestOffsets.offset);

const auto kCurrentFields = std::tuple{
    Fields::Number{0, &P::created},
    Fields::Number{4, &P::systemId},
    Fields::Number{8, &P::datumId},
    kCurrentNode,
    Fields::Number{16, &P::receiver},
    Fields::Number{20, &P::objectId},
    Fields::Number{24, &P::unit},
    Fields::Number{28, &P::gridFlag},
    Fields::Array{32, &P::heightReference},
    kCurrentOffsets,
    Fields::Number{620, &P::sdHorizontal},
    Fields::Number{624, &P::sdHorizontalCopy},
    Fields::Number{628, &P::sdVertical},
    Fields::Text{632, P::kNameCapacity, &P::name},
    Fields::Text{669, P::kReceiverTextCapacity, &P::receiverText},
};

const auto kOldFields = std::tuple{
    Fields::Number{0, &P::datumId},
    kOldNode,
    Fields::Number{8, &P::receiver},
    Fields::Number{12, &P::objectId},
    Fields::Array{16, &P::heightReference},
    kOldOffsets,
    Fields::Number{604, &P::sdHorizontal},
    Fields::Number{608, &P::sdHorizontalCopy},
    Fields::Number{612, &P::sdVertical},
    Fields::Text{616, P::kNameCapacity, &P::name},
    Fields::Text{653, P::kReceiverTextCapacity, &P::receiverText},
};

const auto kOldestFields = std::tuple{
    Fields::Number{0, &P::datumId},   kOldestNode,    Fields::Number{8, &P::receiver},
    Fields::Number{12, &P::objectId}, kOldestOffsets, Fields::Text{28, P::kOldestNameCapacity, &P::name},
};

// Calls `f` with the node field and the offsets field of the form.
template <typename F>
decltype(auto) WithNodeFields(std::int32_t block, F&& f)
{
    switch (block) {
    case P::kId: return f(kCurrentNode, kCurrentOffsets);
    case P::kOldId: return f(kOldNode, kOldOffsets);
    case P::kOldestId: return f(kOldestNode, kOldestOffsets);
    default: throw std::invalid_argument("Block " + std::to_string(block) + " is no position record");
    }
}

// Calls `f` with the field table of the form.
template <typename F>
decltype(auto) WithTable(std::int32_t block, F&& f)
{
    switch (block) {
    case P::kId: return f(kCurrentFields);
    case P::kOldId: return f(kOldFields);
    case P::kOldestId: return f(kOldestFields);
    default: throw std::invalid_argument("Block " + std::to_string(block) + " is no position record");
    }
}

}  // namespace

std::size_t P::MinimumSize(std::int32_t block)
{
    switch (block) {
    case kId: return kSize;
    case kOldId: return kOldSize;
    case kOldestId: return kOldestSize;
    default: return 0;
    }
}

P P::Read(std::int32_t block, std::span<const std::uint8_t> b)
{
    P r;
    WithTable(block, [&](const auto& table) {
        std::apply([&](const auto&... f) { (Fields::ReadField(f, r, b), ...); }, table);
    });
    return r;
}

void P::WriteTo(std::int32_t block, std::span<std::uint8_t> b) const
{
    WithTable(block, [&](const auto& table) { Fields::Write(*this, b, table); });
}

std::size_t P::NodeOffsetsEnd(std::int32_t block)
{
    return WithNodeFields(block,
                          [](const auto&, const auto& offsets) { return offsets.offset + sizeof(P::nodeOffsets); });
}

std::int32_t P::ReadNode(std::int32_t block, std::span<const std::uint8_t> b)
{
    return WithNodeFields(block,
                          [&](const auto& node, const auto&) { return Fields::Read<P>(b, std::tuple{node}).node; });
}

void P::WriteNodeOffsets(std::int32_t block, std::span<std::uint8_t> b, const std::array<float, 3>& offsets)
{
    WithNodeFields(block, [&](const auto&, const auto& field) {
        P r;
        r.nodeOffsets = offsets;
        Fields::Write(r, b, std::tuple{field});
    });
}

}  // namespace Zel::Codecs

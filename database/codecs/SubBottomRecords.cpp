#include "database/codecs/SubBottomRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using P = ProfilerRecord;
const auto kProfilerFields = std::tuple{
    Fields::Number{0, &P::created},
    Fields::Number{4, &P::systemId},
    Fields::Number{8, &P::objectId},
    Fields::Number{12, &P::channels},
};

using C = ProfilerChannelRecord;
const auto kChannelFields = std::tuple{
    Fields::Number{0, &C::nodeId},
    Fields::Number{4, &C::systemId},
    Fields::Number{8, &C::index},
    Fields::Text{12, C::kSlotCapacity, &C::slot},
};

}  // namespace

P P::Read(std::span<const std::uint8_t> b) { return Fields::Read<P>(b, kProfilerFields); }
void P::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kProfilerFields); }
C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kChannelFields); }
void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kChannelFields); }

}  // namespace Zel::Codecs

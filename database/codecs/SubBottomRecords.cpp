#include "database/codecs/SubBottomRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kProfilerFields = std::tuple{
    Fields::Number{0, &ProfilerRecord::created},
    Fields::Number{4, &ProfilerRecord::systemId},
    Fields::Number{8, &ProfilerRecord::objectId},
    Fields::Number{12, &ProfilerRecord::channels},
};

const auto kProfilerChannelFields = std::tuple{
    Fields::Number{0, &ProfilerChannelRecord::nodeId},
    Fields::Number{4, &ProfilerChannelRecord::systemId},
    Fields::Number{8, &ProfilerChannelRecord::index},
    Fields::Text{12, ProfilerChannelRecord::kSlotCapacity, &ProfilerChannelRecord::slot},
};

}  // namespace

ProfilerRecord ProfilerRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ProfilerRecord>(b, kProfilerFields);
}
void ProfilerRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kProfilerFields); }
ProfilerChannelRecord ProfilerChannelRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ProfilerChannelRecord>(b, kProfilerChannelFields);
}
void ProfilerChannelRecord::WriteTo(std::span<std::uint8_t> b) const
{
    Fields::Write(*this, b, kProfilerChannelFields);
}

}  // namespace Zel::Codecs

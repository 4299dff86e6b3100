#include "database/codecs/PpsRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using A = PpsAdapterLinkRecord;
const Fields::Number kAdapterId{4, &A::adapterId};
const auto kAdapterFields = std::tuple{
    Fields::Number{0, &A::word0},
    kAdapterId,
    Fields::Number{8, &A::systemId},
};

using T = TimeSyncRecord;
const auto kTimeSyncFields = std::tuple{
    Fields::Number{0, &T::word0},
    Fields::Number{4, &T::systemId},
    Fields::Number{8, &T::adapterId},
};

using O = PpsOptionsRecord;
const Fields::Number kOptionsSystemId{4, &O::systemId};
const auto kOptionsFields = std::tuple{
    Fields::Number{0, &O::word0},
    kOptionsSystemId,
    Fields::Number{8, &O::adapterId},
    Fields::Number{12, &O::method},
    Fields::Number{16, &O::clockSyncDisabled},
};

using E = PpsEventRecord;
const auto kEventFields = std::tuple{
    Fields::Number{0, &E::word0},
    Fields::Number{4, &E::timeKind},
};

}  // namespace

E E::Read(std::span<const std::uint8_t> b) { return Fields::Read<E>(b, kEventFields); }
void E::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kEventFields); }
A A::Read(std::span<const std::uint8_t> b) { return Fields::Read<A>(b, kAdapterFields); }
void A::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdapterFields); }
std::int32_t A::ReadAdapterId(std::span<const std::uint8_t> b) { return le::Get<std::int32_t>(b, kAdapterId.offset); }
T T::Read(std::span<const std::uint8_t> b) { return Fields::Read<T>(b, kTimeSyncFields); }
void T::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTimeSyncFields); }
O O::Read(std::span<const std::uint8_t> b) { return Fields::Read<O>(b, kOptionsFields); }
void O::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kOptionsFields); }
std::int32_t O::ReadSystemId(std::span<const std::uint8_t> b)
{
    return le::Get<std::int32_t>(b, kOptionsSystemId.offset);
}

}  // namespace Zel::Codecs

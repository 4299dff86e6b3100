#include "database/codecs/AccuracyRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using A = AccuracyRecord;
const auto kAccuracyFields = std::tuple{
    Fields::Number{0, &A::typeWord},
    Fields::Array{4, &A::values},
    Fields::Array{68, &A::codes},
};

}  // namespace

A A::Read(std::span<const std::uint8_t> b) { return Fields::Read<A>(b, kAccuracyFields); }
void A::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAccuracyFields); }

}  // namespace Zel::Codecs

#include "database/codecs/LegacyRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using D = DatumShiftOldRecord;
const auto kDatumShiftOldFields = std::tuple{
    Fields::Number{D::kCarriedSize, &D::flags},
};

using F = DatumShiftSplitFlags;
const auto kSplitFlagFields = std::tuple{
    Fields::Number{68, &F::flag},
    Fields::Number{72, &F::low},
    Fields::Number{76, &F::high},
};

// The angle's parts, in order, from its offset.
constexpr std::size_t kAngleSize = 16;
using A = WholeSecondsAngle;
const auto kAngleFields = std::tuple{
    Fields::Number{0, &A::degrees},
    Fields::Number{4, &A::minutes},
    Fields::Number{8, &A::seconds},
    Fields::Number{12, &A::hemisphere},
};

using P = ProjectionAnglesOldRecord;
constexpr std::size_t kFirstAngleAt = 0, kSecondAngleAt = kFirstAngleAt + kAngleSize;

using C = ConvertedProjectionAngles;
const auto kConvertedFields = std::tuple{
    Fields::Number{0, &C::first},
    Fields::Number{8, &C::second},
};

using S = SystemRecord512;
const auto kSystem512Fields = std::tuple{
    Fields::Array{0, &S::body},     Fields::Array{S::kBodySize, &S::text}, Fields::Number{412, &S::marker},
    Fields::Array{416, &S::values}, Fields::Number{432, &S::filterSource},
};

}  // namespace

double A::Degrees() const
{
    const double v = degrees + minutes / 60.0 + seconds / 3600.0;
    return hemisphere == 'S' || hemisphere == 's' ? -v : v;
}

D D::Read(std::span<const std::uint8_t> b) { return Fields::Read<D>(b, kDatumShiftOldFields); }
void D::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDatumShiftOldFields); }

F F::Split(std::uint32_t flags)
{
    F f;
    f.flag = static_cast<std::int32_t>(flags & 1);
    f.low = static_cast<std::int32_t>((flags >> 1) & 0x7F);
    f.high = static_cast<std::int32_t>((flags >> 8) & 0xFF);
    return f;
}
F F::Read(std::span<const std::uint8_t> b) { return Fields::Read<F>(b, kSplitFlagFields); }
void F::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSplitFlagFields); }

P P::Read(std::span<const std::uint8_t> b)
{
    le::CheckRange(b.size(), kFirstAngleAt, 2 * kAngleSize);
    P p;
    p.first = Fields::Read<A>(b.subspan(kFirstAngleAt, kAngleSize), kAngleFields);
    p.second = Fields::Read<A>(b.subspan(kSecondAngleAt, kAngleSize), kAngleFields);
    return p;
}
void P::WriteTo(std::span<std::uint8_t> b) const
{
    le::CheckRange(b.size(), kFirstAngleAt, 2 * kAngleSize);
    Fields::Write(first, b.subspan(kFirstAngleAt, kAngleSize), kAngleFields);
    Fields::Write(second, b.subspan(kSecondAngleAt, kAngleSize), kAngleFields);
}

C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kConvertedFields); }
void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kConvertedFields); }

S S::Read(std::span<const std::uint8_t> b) { return Fields::Read<S>(b, kSystem512Fields); }
void S::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSystem512Fields); }

}  // namespace Zel::Codecs

#include "heights/geoid/GridFileHeaders.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Heights {

namespace Fields = Zel::Codecs::Fields;

namespace {

// Every header is read whole or not at all.
void CheckSize(HeaderBytes b, std::size_t size) { Zel::le::CheckRange(b.size(), 0, size); }

const auto kLimits = std::tuple{Fields::Array{0, &LimitsHeader::limits}};

using N = NgsHeader;
const auto kNgs = std::tuple{
    Fields::Number{0, &N::south},          Fields::Number{8, &N::west},  Fields::Number{16, &N::latitudeStep},
    Fields::Number{24, &N::longitudeStep}, Fields::Number{32, &N::rows}, Fields::Number{36, &N::columns},
    Fields::Number{40, &N::byteOrder},
};

const auto kNga = std::tuple{Fields::Number{0, &NgaHeader::recordLength}};

using C = NrcanHeader;
const auto kNrcan = std::tuple{
    Fields::Number{0, &C::south},           Fields::Number{4, &C::north},         Fields::Number{8, &C::west},
    Fields::Number{12, &C::east},           Fields::Number{16, &C::latitudeStep}, Fields::Number{18, &C::longitudeStep},
    Fields::Number{24, &C::valuesPerMetre}, Fields::Number{32, &C::valueBytes},
};

using S = SurferHeader;
const auto kSurfer = std::tuple{
    Fields::Number{4, &S::columns}, Fields::Number{6, &S::rows},  Fields::Number{8, &S::xMin},
    Fields::Number{16, &S::xMax},   Fields::Number{24, &S::yMin}, Fields::Number{32, &S::yMax},
    Fields::Number{40, &S::zMin},   Fields::Number{48, &S::zMax},
};

using G = GtxHeader;
const auto kGtx = std::tuple{
    Fields::Number{0, &G::south},          Fields::Number{8, &G::west},  Fields::Number{16, &G::latitudeStep},
    Fields::Number{24, &G::longitudeStep}, Fields::Number{32, &G::rows}, Fields::Number{36, &G::columns},
};

template <typename Header, typename Table>
Header ReadHeader(HeaderBytes b, const Table& table)
{
    CheckSize(b, Header::kSize);
    return Fields::Read<Header>(b, table);
}

}  // namespace

LimitsHeader LimitsHeader::Read(HeaderBytes b) { return ReadHeader<LimitsHeader>(b, kLimits); }
NgsHeader NgsHeader::Read(HeaderBytes b) { return ReadHeader<NgsHeader>(b, kNgs); }
NgaHeader NgaHeader::Read(HeaderBytes b) { return ReadHeader<NgaHeader>(b, kNga); }
NrcanHeader NrcanHeader::Read(HeaderBytes b) { return ReadHeader<NrcanHeader>(b, kNrcan); }
SurferHeader SurferHeader::Read(HeaderBytes b) { return ReadHeader<SurferHeader>(b, kSurfer); }
GtxHeader GtxHeader::Read(HeaderBytes b, bool& bigEndian)
{
    GtxHeader h = ReadHeader<GtxHeader>(b, kGtx);
    bigEndian = (h.rows >> 16) != 0 || (h.columns >> 16) != 0;
    if (!bigEndian)
        return h;
    // Each field's bytes reversed.
    std::array<std::uint8_t, kSize> swapped{};
    std::copy_n(b.begin(), kSize, swapped.begin());
    std::apply(
        [&](const auto&... f) {
            (std::reverse(swapped.begin() + static_cast<std::ptrdiff_t>(f.offset),
                          swapped.begin() + static_cast<std::ptrdiff_t>(f.offset + sizeof(h.*f.member))),
             ...);
        },
        kGtx);
    return Fields::Read<GtxHeader>(swapped, kGtx);
}

IfeHeader IfeHeader::Read(HeaderBytes b)
{
    CheckSize(b, kSize);
    constexpr std::size_t kAngleSize = 12;
    const auto kAngle = std::tuple{Fields::Number{0, &Angle::degrees}, Fields::Number{4, &Angle::minutes},
                                   Fields::Number{8, &Angle::tenThousandthSeconds}};
    IfeHeader h;
    for (std::size_t i = 0; i < h.angles.size(); ++i)
        h.angles[i] = Fields::Read<Angle>(b.subspan(i * kAngleSize, kAngleSize), kAngle);
    return h;
}

double IfeHeader::Angle::Degrees() const
{
    const double v = std::abs(static_cast<double>(degrees)) + std::abs(static_cast<double>(minutes)) / 60.0 +
                     std::abs(static_cast<double>(tenThousandthSeconds)) / 3600.0 / 10000.0;
    return degrees < 0 ? -v : v;
}

}  // namespace Zel::Heights

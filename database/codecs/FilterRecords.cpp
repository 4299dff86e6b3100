#include "database/codecs/FilterRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using P = PositionFilterRecord;
const Fields::Number kMajor{4, &P::major};
const Fields::Number kMinor{5, &P::minor};
const auto kPositionFields = std::tuple{
    Fields::Number{0, &P::size},
    kMajor,
    kMinor,
    Fields::Number{8, &P::key1},
    Fields::Number{12, &P::key2},
    Fields::Number{16, &P::mask},
    Fields::Number{20, &P::flags},
    Fields::Number{24, &P::length24},
    Fields::Number{32, &P::value32},
    Fields::Number{44, &P::count44},
    Fields::Number{48, &P::value48},
    Fields::Number{56, &P::value56},
    Fields::Number{64, &P::length64},
    Fields::Number{72, &P::length72},
    Fields::Number{80, &P::length80},
    Fields::Number{88, &P::factor88},
    Fields::Number{96, &P::length96},
    Fields::Number{104, &P::factor104},
    Fields::Number{112, &P::length112},
    Fields::Number{120, &P::ref1},
    Fields::Number{124, &P::ref2},
    Fields::Number{128, &P::ref3},
    Fields::Number{132, &P::mask2},
    Fields::Number{136, &P::length136},
    Fields::Number{144, &P::length144},
    Fields::Number{152, &P::length152},
    Fields::Number{160, &P::bit1Angle},
    Fields::Number{168, &P::bit2Value},
    Fields::Number{176, &P::bit3Value},
    Fields::Number{184, &P::bit1Number},
    Fields::Number{188, &P::bit2Number},
    Fields::Number{192, &P::bit3Number},
    Fields::Number{196, &P::count196},
    Fields::Number{200, &P::length200},
    Fields::Number{208, &P::value208},
    Fields::Number{216, &P::count216},
    Fields::Number{220, &P::flags2},
    Fields::Number{224, &P::value224},
    Fields::Number{232, &P::value232},
    Fields::Number{240, &P::value240},
    Fields::Number{252, &P::value252},
    Fields::Number{256, &P::value256},
    Fields::Number{260, &P::marker},
};

using V0 = PositionFilterV0Record;
const auto kV0Fields = std::tuple{
    Fields::Number{0, &V0::key1},       Fields::Number{4, &V0::key2},       Fields::Number{8, &V0::mask},
    Fields::Number{16, &V0::length24},  Fields::Number{24, &V0::flag0},     Fields::Number{40, &V0::flags123},
    Fields::Number{48, &V0::length64},  Fields::Number{64, &V0::value48},   Fields::Number{72, &V0::ref1},
    Fields::Number{76, &V0::ref1Used},  Fields::Number{80, &V0::ref2},      Fields::Number{84, &V0::ref2Used},
    Fields::Number{88, &V0::length200}, Fields::Number{96, &V0::count196},  Fields::Number{104, &V0::value224},
    Fields::Number{112, &V0::value232}, Fields::Number{120, &V0::value240}, Fields::Number{132, &V0::ref3},
};

using V12 = PositionFilterV12Record;
const auto kV12Fields = std::tuple{
    Fields::Number{8, &V12::key1},        Fields::Number{12, &V12::key2},       Fields::Number{16, &V12::mask},
    Fields::Number{24, &V12::length24},   Fields::Number{32, &V12::flag0},      Fields::Number{40, &V12::value48},
    Fields::Number{48, &V12::flag2},      Fields::Number{56, &V12::length64},   Fields::Number{64, &V12::flag1},
    Fields::Number{72, &V12::value56},    Fields::Number{80, &V12::ref1},       Fields::Number{84, &V12::ref2},
    Fields::Number{88, &V12::length144},  Fields::Number{96, &V12::bit1Number}, Fields::Number{100, &V12::bit2Number},
    Fields::Number{104, &V12::length200}, Fields::Number{112, &V12::count196},  Fields::Number{116, &V12::flags2On},
    Fields::Number{120, &V12::value224},  Fields::Number{128, &V12::value232},  Fields::Number{136, &V12::value240},
};

using V30 = PositionFilterV30Head;
const auto kV30Fields = std::tuple{
    Fields::Number{44, &V30::flag0},     Fields::Number{48, &V30::value48},  Fields::Number{56, &V30::flag2},
    Fields::Number{64, &V30::length64},  Fields::Number{72, &V30::flag1},    Fields::Number{80, &V30::value56},
    Fields::Number{88, &V30::flag3},     Fields::Number{96, &V30::length72}, Fields::Number{104, &V30::flag4},
    Fields::Number{112, &V30::length80},
};

using O = ObservationFilterRecord;
const auto kObservationFields = std::tuple{
    Fields::Number{0, &O::key1},
    Fields::Number{4, &O::observationId},
    Fields::Number{12, &O::flags},
};

}  // namespace

P P::Read(std::span<const std::uint8_t> b) { return Fields::Read<P>(b, kPositionFields); }
void P::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kPositionFields); }
void P::ReadVersion(std::span<const std::uint8_t> b, int& major, int& minor)
{
    major = le::Get<std::uint8_t>(b, kMajor.offset);
    minor = le::Get<std::uint8_t>(b, kMinor.offset);
}
V0 V0::Read(std::span<const std::uint8_t> b) { return Fields::Read<V0>(b, kV0Fields); }
V12 V12::Read(std::span<const std::uint8_t> b) { return Fields::Read<V12>(b, kV12Fields); }
V30 V30::Read(std::span<const std::uint8_t> b) { return Fields::Read<V30>(b, kV30Fields); }
O O::Read(std::span<const std::uint8_t> b) { return Fields::Read<O>(b, kObservationFields); }
void O::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kObservationFields); }

}  // namespace Zel::Codecs

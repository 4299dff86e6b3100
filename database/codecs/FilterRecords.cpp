#include "database/codecs/FilterRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const Fields::Number kMajor{4, &PositionFilterRecord::major};
const Fields::Number kMinor{5, &PositionFilterRecord::minor};
const auto kPositionFields = std::tuple{
    Fields::Number{0, &PositionFilterRecord::size},
    kMajor,
    kMinor,
    Fields::Number{8, &PositionFilterRecord::key1},
    Fields::Number{12, &PositionFilterRecord::key2},
    Fields::Number{16, &PositionFilterRecord::mask},
    Fields::Number{20, &PositionFilterRecord::flags},
    Fields::Number{24, &PositionFilterRecord::length24},
    Fields::Number{32, &PositionFilterRecord::value32},
    Fields::Number{44, &PositionFilterRecord::count44},
    Fields::Number{48, &PositionFilterRecord::value48},
    Fields::Number{56, &PositionFilterRecord::value56},
    Fields::Number{64, &PositionFilterRecord::length64},
    Fields::Number{72, &PositionFilterRecord::length72},
    Fields::Number{80, &PositionFilterRecord::length80},
    Fields::Number{88, &PositionFilterRecord::factor88},
    Fields::Number{96, &PositionFilterRecord::length96},
    Fields::Number{104, &PositionFilterRecord::factor104},
    Fields::Number{112, &PositionFilterRecord::length112},
    Fields::Number{120, &PositionFilterRecord::ref1},
    Fields::Number{124, &PositionFilterRecord::ref2},
    Fields::Number{128, &PositionFilterRecord::ref3},
    Fields::Number{132, &PositionFilterRecord::mask2},
    Fields::Number{136, &PositionFilterRecord::length136},
    Fields::Number{144, &PositionFilterRecord::length144},
    Fields::Number{152, &PositionFilterRecord::length152},
    Fields::Number{160, &PositionFilterRecord::bit1Angle},
    Fields::Number{168, &PositionFilterRecord::bit2Value},
    Fields::Number{176, &PositionFilterRecord::bit3Value},
    Fields::Number{184, &PositionFilterRecord::bit1Number},
    Fields::Number{188, &PositionFilterRecord::bit2Number},
    Fields::Number{192, &PositionFilterRecord::bit3Number},
    Fields::Number{196, &PositionFilterRecord::count196},
    Fields::Number{200, &PositionFilterRecord::length200},
    Fields::Number{208, &PositionFilterRecord::value208},
    Fields::Number{216, &PositionFilterRecord::count216},
    Fields::Number{220, &PositionFilterRecord::flags2},
    Fields::Number{224, &PositionFilterRecord::value224},
    Fields::Number{232, &PositionFilterRecord::value232},
    Fields::Number{240, &PositionFilterRecord::value240},
    Fields::Number{252, &PositionFilterRecord::value252},
    Fields::Number{256, &PositionFilterRecord::value256},
    Fields::Number{260, &PositionFilterRecord::marker},
};

const auto kV0Fields = std::tuple{
    Fields::Number{0, &PositionFilterV0Record::key1},       Fields::Number{4, &PositionFilterV0Record::key2},
    Fields::Number{8, &PositionFilterV0Record::mask},       Fields::Number{16, &PositionFilterV0Record::length24},
    Fields::Number{24, &PositionFilterV0Record::flag0},     Fields::Number{40, &PositionFilterV0Record::flags123},
    Fields::Number{48, &PositionFilterV0Record::length64},  Fields::Number{64, &PositionFilterV0Record::value48},
    Fields::Number{72, &PositionFilterV0Record::ref1},      Fields::Number{76, &PositionFilterV0Record::ref1Used},
    Fields::Number{80, &PositionFilterV0Record::ref2},      Fields::Number{84, &PositionFilterV0Record::ref2Used},
    Fields::Number{88, &PositionFilterV0Record::length200}, Fields::Number{96, &PositionFilterV0Record::count196},
    Fields::Number{104, &PositionFilterV0Record::value224}, Fields::Number{112, &PositionFilterV0Record::value232},
    Fields::Number{120, &PositionFilterV0Record::value240}, Fields::Number{132, &PositionFilterV0Record::ref3},
};

const auto kV12Fields = std::tuple{
    Fields::Number{8, &PositionFilterV12Record::key1},         Fields::Number{12, &PositionFilterV12Record::key2},
    Fields::Number{16, &PositionFilterV12Record::mask},        Fields::Number{24, &PositionFilterV12Record::length24},
    Fields::Number{32, &PositionFilterV12Record::flag0},       Fields::Number{40, &PositionFilterV12Record::value48},
    Fields::Number{48, &PositionFilterV12Record::flag2},       Fields::Number{56, &PositionFilterV12Record::length64},
    Fields::Number{64, &PositionFilterV12Record::flag1},       Fields::Number{72, &PositionFilterV12Record::value56},
    Fields::Number{80, &PositionFilterV12Record::ref1},        Fields::Number{84, &PositionFilterV12Record::ref2},
    Fields::Number{88, &PositionFilterV12Record::length144},   Fields::Number{96, &PositionFilterV12Record::bit1Number},
    Fields::Number{100, &PositionFilterV12Record::bit2Number}, Fields::Number{104, &PositionFilterV12Record::length200},
    Fields::Number{112, &PositionFilterV12Record::count196},   Fields::Number{116, &PositionFilterV12Record::flags2On},
    Fields::Number{120, &PositionFilterV12Record::value224},   Fields::Number{128, &PositionFilterV12Record::value232},
    Fields::Number{136, &PositionFilterV12Record::value240},
};

const auto kV30Fields = std::tuple{
    Fields::Number{44, &PositionFilterV30Head::flag0},  Fields::Number{48, &PositionFilterV30Head::value48},
    Fields::Number{56, &PositionFilterV30Head::flag2},  Fields::Number{64, &PositionFilterV30Head::length64},
    Fields::Number{72, &PositionFilterV30Head::flag1},  Fields::Number{80, &PositionFilterV30Head::value56},
    Fields::Number{88, &PositionFilterV30Head::flag3},  Fields::Number{96, &PositionFilterV30Head::length72},
    Fields::Number{104, &PositionFilterV30Head::flag4}, Fields::Number{112, &PositionFilterV30Head::length80},
};

const auto kObservationFields = std::tuple{
    Fields::Number{0, &ObservationFilterRecord::key1},
    Fields::Number{4, &ObservationFilterRecord::observationId},
    Fields::Number{12, &ObservationFilterRecord::flags},
};

}  // namespace

PositionFilterRecord PositionFilterRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<PositionFilterRecord>(b, kPositionFields);
}
void PositionFilterRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kPositionFields); }
void PositionFilterRecord::ReadVersion(std::span<const std::uint8_t> b, int& major, int& minor)
{
    major = le::Get<std::uint8_t>(b, kMajor.offset);
    minor = le::Get<std::uint8_t>(b, kMinor.offset);
}
PositionFilterV0Record PositionFilterV0Record::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<PositionFilterV0Record>(b, kV0Fields);
}
PositionFilterV12Record PositionFilterV12Record::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<PositionFilterV12Record>(b, kV12Fields);
}
PositionFilterV30Head PositionFilterV30Head::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<PositionFilterV30Head>(b, kV30Fields);
}
ObservationFilterRecord ObservationFilterRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ObservationFilterRecord>(b, kObservationFields);
}
void ObservationFilterRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kObservationFields); }

}  // namespace Zel::Codecs

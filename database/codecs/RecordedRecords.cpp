#include "database/codecs/RecordedRecords.h"

#include "database/codecs/FieldTable.h"

namespace Zel::Codecs {

namespace {

using DT = DayTime;
const auto kDayTimeFields = std::tuple{
    Fields::Number{0, &DT::day},
    Fields::Number{8, &DT::seconds},
};

using RF = RecordedFix;
const auto kFixFields = std::tuple{
    Fields::Number{4, &RF::number},
    Fields::SubRecord{RF::kTimeOffset, &RF::time},
};

using RV = RecordedVersionEvent;
const auto kVersionEventFields = std::tuple{
    Fields::SubRecord{RV::kTimeOffset, &RV::time},
    Fields::Number{24, &RV::kind},
};

using MT = MetaDataTimes;
const auto kMetaDataTimeFields = std::tuple{
    Fields::SubRecord{16, &MT::first},
    Fields::SubRecord{56, &MT::last},
};

const auto kTimeWindowFields = std::tuple{
    Fields::SubRecord{16, &TimeWindow::start},
    Fields::SubRecord{32, &TimeWindow::end},
    Fields::SubRecord{56, &TimeWindow::time},
};

using MP = MetaDataProgram;
const auto kMetaDataProgramFields = std::tuple{
    Fields::PaddedText{608, MP::kProductTextCapacity, &MP::productText},
    Fields::Array{868, &MP::osBlock},
};

using NL = NodeLink;
const auto kNodeLinkFields = std::tuple{
    Fields::Number{0, &NL::firstNodeId},
    Fields::Number{4, &NL::secondNodeId},
};

}  // namespace

std::int32_t ReadNextRecordOffset(ConstBytes b) { return le::I32(b, 0); }

DT DT::Read(ConstBytes b) { return Fields::Read<DT>(b, kDayTimeFields); }
void DT::WriteTo(Bytes b) const { Fields::Write(*this, b, kDayTimeFields); }

RF RF::Read(ConstBytes b) { return Fields::Read<RF>(b, kFixFields); }

RV RV::Read(ConstBytes b) { return Fields::Read<RV>(b, kVersionEventFields); }

MT MT::Read(ConstBytes b) { return Fields::Read<MT>(b, kMetaDataTimeFields); }

TimeWindow TimeWindow::Read(ConstBytes b) { return Fields::Read<TimeWindow>(b, kTimeWindowFields); }

MP MP::Read(ConstBytes b) { return Fields::Read<MP>(b, kMetaDataProgramFields); }
void MP::WriteTo(Bytes b) const { Fields::Write(*this, b, kMetaDataProgramFields); }

NL NL::Read(ConstBytes b) { return Fields::Read<NL>(b, kNodeLinkFields); }
void NL::WriteTo(Bytes b) const { Fields::Write(*this, b, kNodeLinkFields); }

std::vector<std::uint8_t> NL::New()
{
    struct Unset {
        std::array<std::int32_t, 3> words{-1, -1, -1};
    };
    std::vector<std::uint8_t> b(kRecordSize, 0);
    NL{-1, -1}.WriteTo(b);
    Fields::Write(Unset{}, b, std::tuple{Fields::Array{20, &Unset::words}});
    return b;
}

}  // namespace Zel::Codecs

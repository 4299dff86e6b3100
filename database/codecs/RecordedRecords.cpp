#include "database/codecs/RecordedRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using DT = DayTime;
const auto kDayTimeFields = std::tuple{
    Fields::Number{0, &DT::day},
    Fields::Number{4, &DT::reserved},
    Fields::Number{8, &DT::seconds},
};

using RF = RecordedFix;
const auto kFixFields = std::tuple{
    Fields::Number{4, &RF::number},
    Fields::SubRecord{RF::kTimeOffset, &RF::time},
};

const auto kRecordedObservationFields = std::tuple{
    Fields::Number{4, &RecordedObservation::number},
    Fields::SubRecord{48, &RecordedObservation::time},
};
const auto kRecordedHeartbeatFields = std::tuple{Fields::SubRecord{8, &RecordedHeartbeat::time}};
const auto kFixChainHeadFields = std::tuple{
    Fields::Number{0, &FixChainHead::first},
    Fields::Number{4, &FixChainHead::last},
};
const auto kFixEventFields = std::tuple{
    Fields::SubRecord{4, &FixEvent::time},
    Fields::Number{20, &FixEvent::number},
};
const auto kNodeChainHeadFields = std::tuple{Fields::Number{8, &NodeChainHead::first}};
const auto kNodeEventFields = std::tuple{Fields::SubRecord{4, &NodeEvent::time}};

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

using MS = MetaDataStamp;
const auto kMetaDataStampFields = std::tuple{
    Fields::Number{4, &MS::valueA},
    Fields::Number{8, &MS::valueB},
    Fields::SubRecord{16, &MS::time1},
    Fields::SubRecord{32, &MS::time2},
    Fields::SubRecord{56, &MS::time3},
    Fields::SubRecord{72, &MS::time4},
    Fields::Text{88, MS::kTextCapacity, &MS::releaseVersion},
    Fields::Text{348, MS::kTextCapacity, &MS::secondText},
    Fields::PaddedText{608, MS::kTextCapacity, &MS::productText},
    Fields::Array{868, &MS::osBlock},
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

RecordedObservation RecordedObservation::Read(ConstBytes b)
{
    return Fields::Read<RecordedObservation>(b, kRecordedObservationFields);
}
RecordedHeartbeat RecordedHeartbeat::Read(ConstBytes b)
{
    return Fields::Read<RecordedHeartbeat>(b, kRecordedHeartbeatFields);
}
FixChainHead FixChainHead::Read(ConstBytes b) { return Fields::Read<FixChainHead>(b, kFixChainHeadFields); }
FixEvent FixEvent::Read(ConstBytes b) { return Fields::Read<FixEvent>(b, kFixEventFields); }
NodeChainHead NodeChainHead::Read(ConstBytes b) { return Fields::Read<NodeChainHead>(b, kNodeChainHeadFields); }
NodeEvent NodeEvent::Read(ConstBytes b) { return Fields::Read<NodeEvent>(b, kNodeEventFields); }

RV RV::Read(ConstBytes b) { return Fields::Read<RV>(b, kVersionEventFields); }

MT MT::Read(ConstBytes b) { return Fields::Read<MT>(b, kMetaDataTimeFields); }

TimeWindow TimeWindow::Read(ConstBytes b) { return Fields::Read<TimeWindow>(b, kTimeWindowFields); }

MS MS::Read(ConstBytes b) { return Fields::Read<MS>(b, kMetaDataStampFields); }
void MS::WriteTo(Bytes b) const { Fields::Write(*this, b, kMetaDataStampFields); }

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

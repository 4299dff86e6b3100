#include "database/codecs/RecordedRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kDayTimeFields = std::tuple{
    Fields::Number{0, &DayTime::day},
    Fields::Number{4, &DayTime::reserved},
    Fields::Number{8, &DayTime::seconds},
};

const auto kFixFields = std::tuple{
    Fields::Number{4, &RecordedFix::number},
    Fields::SubRecord{RecordedFix::kTimeOffset, &RecordedFix::time},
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

const auto kVersionEventFields = std::tuple{
    Fields::SubRecord{RecordedVersionEvent::kTimeOffset, &RecordedVersionEvent::time},
    Fields::Number{24, &RecordedVersionEvent::kind},
};

const auto kMetaDataTimeFields = std::tuple{
    Fields::SubRecord{16, &MetaDataTimes::first},
    Fields::SubRecord{56, &MetaDataTimes::last},
};

const auto kTimeWindowFields = std::tuple{
    Fields::SubRecord{16, &TimeWindow::start},
    Fields::SubRecord{32, &TimeWindow::end},
    Fields::SubRecord{56, &TimeWindow::time},
};

const auto kMetaDataProgramFields = std::tuple{
    Fields::PaddedText{608, MetaDataProgram::kProductTextCapacity, &MetaDataProgram::productText},
    Fields::Array{868, &MetaDataProgram::osBlock},
};

const auto kMetaDataStampFields = std::tuple{
    Fields::Number{4, &MetaDataStamp::valueA},
    Fields::Number{8, &MetaDataStamp::valueB},
    Fields::SubRecord{16, &MetaDataStamp::time1},
    Fields::SubRecord{32, &MetaDataStamp::time2},
    Fields::SubRecord{56, &MetaDataStamp::time3},
    Fields::SubRecord{72, &MetaDataStamp::time4},
    Fields::Text{88, MetaDataStamp::kTextCapacity, &MetaDataStamp::releaseVersion},
    Fields::Text{348, MetaDataStamp::kTextCapacity, &MetaDataStamp::secondText},
    Fields::PaddedText{608, MetaDataStamp::kTextCapacity, &MetaDataStamp::productText},
    Fields::Array{868, &MetaDataStamp::osBlock},
};

const auto kRecordedNodeLinkFields = std::tuple{
    Fields::Number{0, &NodeLink::firstNodeId},
    Fields::Number{4, &NodeLink::secondNodeId},
};

}  // namespace

std::int32_t ReadNextRecordOffset(ConstBytes b) { return le::I32(b, 0); }

DayTime DayTime::Read(ConstBytes b) { return Fields::Read<DayTime>(b, kDayTimeFields); }
void DayTime::WriteTo(Bytes b) const { Fields::Write(*this, b, kDayTimeFields); }

RecordedFix RecordedFix::Read(ConstBytes b) { return Fields::Read<RecordedFix>(b, kFixFields); }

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

RecordedVersionEvent RecordedVersionEvent::Read(ConstBytes b)
{
    return Fields::Read<RecordedVersionEvent>(b, kVersionEventFields);
}

MetaDataTimes MetaDataTimes::Read(ConstBytes b) { return Fields::Read<MetaDataTimes>(b, kMetaDataTimeFields); }

TimeWindow TimeWindow::Read(ConstBytes b) { return Fields::Read<TimeWindow>(b, kTimeWindowFields); }

MetaDataStamp MetaDataStamp::Read(ConstBytes b) { return Fields::Read<MetaDataStamp>(b, kMetaDataStampFields); }
void MetaDataStamp::WriteTo(Bytes b) const { Fields::Write(*this, b, kMetaDataStampFields); }

MetaDataProgram MetaDataProgram::Read(ConstBytes b) { return Fields::Read<MetaDataProgram>(b, kMetaDataProgramFields); }
void MetaDataProgram::WriteTo(Bytes b) const { Fields::Write(*this, b, kMetaDataProgramFields); }

NodeLink NodeLink::Read(ConstBytes b) { return Fields::Read<NodeLink>(b, kRecordedNodeLinkFields); }
void NodeLink::WriteTo(Bytes b) const { Fields::Write(*this, b, kRecordedNodeLinkFields); }

std::vector<std::uint8_t> NodeLink::New()
{
    struct Unset {
        std::array<std::int32_t, 3> words{-1, -1, -1};
    };
    std::vector<std::uint8_t> b(kRecordSize, 0);
    NodeLink{-1, -1}.WriteTo(b);
    Fields::Write(Unset{}, b, std::tuple{Fields::Array{20, &Unset::words}});
    return b;
}

}  // namespace Zel::Codecs

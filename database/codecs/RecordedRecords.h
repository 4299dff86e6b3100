#pragma once
// Codecs of the recorded data records read by the database: the chain link
// every recorded record begins with, its day-and-seconds time stamp, the fix
// (215) and version (151) records, and the recording times of the meta data
// record (233). Conventions as in ObjectRecords.h.
#include <array>

#include "database/codecs/HistoryRecords.h"

#include "database/codecs/ObjectRecords.h"

namespace Zel::Codecs {

// The first int32 of a recorded record: the offset of the next record of the
// chain in the events block, -1 at its end.
std::int32_t ReadNextRecordOffset(ConstBytes b);

// A 16-byte time stamp: int32 day number, 4 bytes, float64 seconds of the day.
struct DayTime {
    static constexpr std::size_t kSize = 16;
    std::int32_t day = 0;
    std::int32_t reserved = 0;  // 0 when written here
    double seconds = 0;
    static DayTime Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Recorded fix record 215.
struct RecordedFix {
    static constexpr std::int32_t kId = 215;
    static constexpr std::size_t kSize = 56;
    static constexpr std::size_t kTimeOffset = 32;
    std::int32_t number = 0;
    DayTime time;
    static RecordedFix Read(ConstBytes b);
};

// Recorded observation record 125, the older form of 215.
struct RecordedObservation {
    static constexpr std::int32_t kId = 125;
    static constexpr std::size_t kSize = 64;
    std::int32_t number = 0;
    DayTime time;
    static RecordedObservation Read(ConstBytes b);
};

// Recorded heartbeat record 149.
struct RecordedHeartbeat {
    static constexpr std::int32_t kId = 149;
    static constexpr std::size_t kSize = 24;
    DayTime time;
    static RecordedHeartbeat Read(ConstBytes b);
};

// The head of the fix definition block (9): the offsets of the first and the
// last record of the fix event chain (-1: none).
struct FixChainHead {
    static constexpr std::size_t kSize = 8;
    std::int32_t first = -1, last = -1;
    static FixChainHead Read(ConstBytes b);
};

// A record of the fix event block (13): the chain link, its calendar time and
// the fix number.
struct FixEvent {
    static constexpr std::size_t kSize = 24;
    SystemTimeRecord time;
    std::int32_t number = 0;
    static FixEvent Read(ConstBytes b);
};

// The head of the node definitions block (12): the offset of the first record
// of the node event chain (-1: none).
struct NodeChainHead {
    static constexpr std::size_t kSize = 20;
    std::int32_t first = -1;
    static NodeChainHead Read(ConstBytes b);
};

// A record of the node event block (16), as far as these fields go: the chain
// link and its calendar time.
struct NodeEvent {
    static constexpr std::size_t kSize = 152;
    SystemTimeRecord time;
    static NodeEvent Read(ConstBytes b);
};

// Recorded version event record 151.
struct RecordedVersionEvent {
    static constexpr std::int32_t kId = 151;
    static constexpr std::size_t kSize = 112;
    static constexpr std::size_t kTimeOffset = 8;
    DayTime time;
    std::int32_t kind = 0;  // 1 and 2 start a recording, 5 resumes it
    static RecordedVersionEvent Read(ConstBytes b);
};

// The first and last recording times of the meta data record 233.
struct MetaDataTimes {
    static constexpr std::int32_t kId = 233;
    static constexpr std::size_t kSize = 72;  // as far as these fields go
    DayTime first;                            // at 16
    DayTime last;                             // at 56
    static MetaDataTimes Read(ConstBytes b);
};

// A record of 72 bytes holding a time window and a time: the start at 16, the
// end at 32 and the time at 56.
struct TimeWindow {
    static constexpr std::size_t kSize = 72;
    DayTime start, end, time;
    static TimeWindow Read(ConstBytes b);
};

// The program that last saved the template, in the meta data record 233.
struct MetaDataProgram {
    static constexpr std::int32_t kId = 233;
    static constexpr std::size_t kSize = 1280;
    static constexpr std::size_t kProductTextCapacity = 260;
    static constexpr std::size_t kOsBlockSize = 156;
    std::string productText;                           // "version (file version)", written whole, at most 259 bytes
    std::array<std::uint8_t, kOsBlockSize> osBlock{};  // the operating system's version record
    static MetaDataProgram Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// What a save stamps into the meta data record 233: two values, four times
// (each the time of the save; all zero for none), the release version, a
// second text, the product text and the operating system's version record.
// Texts are the legacy code page's bytes; the product text is written whole.
struct MetaDataStamp {
    static constexpr std::int32_t kId = 233;
    static constexpr std::size_t kSize = MetaDataProgram::kSize;
    static constexpr std::size_t kTextCapacity = 260;
    std::int32_t valueA = 0, valueB = 0;
    DayTime time1, time2, time3, time4;  // at 16, 32, 56 and 72
    std::string releaseVersion, secondText, productText;
    std::array<std::uint8_t, MetaDataProgram::kOsBlockSize> osBlock{};
    static MetaDataStamp Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Record 230, a link between two nodes.
struct NodeLink {
    static constexpr std::int32_t kId = 230;
    static constexpr std::size_t kSize = 8;  // as far as these fields go
    static constexpr std::size_t kRecordSize = 112;
    std::int32_t firstNodeId = 0;
    std::int32_t secondNodeId = 0;  // ids of 10000 and above stand for the id modulo 10000
    static NodeLink Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    // A new record of kRecordSize bytes: no nodes (-1), the three words from
    // byte 20 -1 as well, all else zero.
    static std::vector<std::uint8_t> New();
};

}  // namespace Zel::Codecs

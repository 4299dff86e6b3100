/*
 * Answers questions about block files and maintains their history block. The time-range functions
 * share one pattern: find the block that holds the records, take the offset of the first record
 * from a definition block or a header record, and follow the links through a CChainReader. A link
 * of -1 ends a chain. Links must otherwise grow from record to record, which keeps a damaged chain
 * from looping forever. Several functions move the file position and leave it there.
 */
#include "database/file/BlockFileQueries.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <utility>

#include "database/codecs/RecordedRecords.h"
#include "database/file/RecordedChain.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/records/HisList.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "platform/units/SurveyUnits.h"

namespace {

bool IsReadOnlyFile(const std::string& path)
{
    // A path that cannot be examined counts as read-only, so AddHistoryEntry leaves it alone.
    // Otherwise one write bit for owner, group or others is enough to count as writable: mode 0444
    // is read-only, 0644 is not. Whether this process may write shows only when the file is
    // opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return true;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

using Zel::Codecs::ReadNextRecordOffset;

}  // namespace

std::int32_t CopyTemplateBlocksTo(CZELFile& source, CZELFile* destination, int headerReadMode, bool clearLinks)
{
    // Without a destination the source is not read at all, and 0 blocks are reported.
    if (!destination)
        return 0;
    CHdrList header;
    header.Read(source, false, headerReadMode);
    CSysDefList systems;
    systems.ReadBlock(source);
    CHisList history;
    history.Read(source);
    history.Reset();
    history.SetEntry(CHisList::kSaveAction, 0);
    // The blocks go to wherever the destination stands. The 3 returned is the number of blocks
    // written; the count at the start of the file is not touched here, so that is left to the
    // caller.
    header.Write(*destination, clearLinks);
    systems.WriteBlock(*destination);
    history.Write(*destination);
    return 3;
}

void AddHistoryEntry(const std::string& path, std::int32_t action, std::int32_t key)
{
    // A read-only file stays untouched: its attribute is the owner's decision.
    if (IsReadOnlyFile(path))
        return;
    CZELFile file;
    if (!file.Open(path, Zel::File::modeReadWrite))
        return;
    try {
        // Read before anything changes, because the append branch below needs the old number.
        std::int32_t count = file.GetBlockCount();
        CHisList history;
        const int found = history.Read(file);
        history.SetEntry(action, key);
        // A block in the present format is overwritten where it stands, and the block count stays
        // the same.
        if (found == blockHistoryInformation) {
            file.FindBlock(blockHistoryInformation);
            history.Write(file);
        } else {
            // A history in the old format is not overwritten. Its block is marked unused and the
            // history is appended as a new block.
            if (found == blockHistoryInformationOld && file.FindBlock(blockHistoryInformationOld)) {
                sBlockHeader header;
                file.ReadBlockHeader(header);
                // Reading the header moved the file past it, so step back by its size to overwrite
                // it. Only the id changes; the other fields are written back as they were read.
                file.Seek(-static_cast<std::int64_t>(sBlockHeader::kSize), Zel::File::current);
                header.id = blockUnused;
                file.WriteBlockHeader(header);
            }
            file.SeekPastLastBlock();
            // Cuts off whatever lies behind the last block, so the new block begins at the very
            // end of the file.
            file.SetLength(file.GetPosition());
            history.Write(file);
            // The count is raised last: if writing the block throws, the file still states its old
            // number of blocks. A retired old block keeps being counted, so 7 blocks become 8.
            file.SeekToBegin();
            file.WriteInt32(count + 1);
        }
        file.Flush();
        file.Close();
    } catch (const Zel::FileException& e) {
        file.Close();
        ZLog::LogMessage(ZLog::Error, "Unable to write to database %s: %s", path.c_str(), e.what());
    }
}

void ReadSurveyUnitName(std::string& name, const std::string& path)
{
    // Cleared first, so the caller gets an empty name when the file cannot be opened or read.
    name.clear();
    CZELFile file;
    if (!file.Open(path, Zel::File::modeRead))
        return;
    try {
        CHdrList header;
        header.Read(file);
        file.Close();
        name = header.GetUnitNameText();
    } catch (const Zel::FileException&) {
        file.Close();
    }
}

std::int32_t GetDatabaseVersion(CZELFile& file)
{
    CHdrList header;
    // The header is read from the start wherever the caller left the file. The position is not
    // restored afterwards.
    file.SeekToBegin();
    header.Read(file);
    return header.GetFormatVersion();
}

std::string GetDatabaseVersionText(CZELFile& file)
{
    CHdrList header;
    file.SeekToBegin();
    header.Read(file);
    return header.GetVersionText();
}

double GetRecordingDuration(const CHdrList& header)
{
    const sHdrEntry* meta = header.FirstEntry(recMetaData);
    using Zel::Codecs::MetaDataTimes;
    if (!meta || meta->data.size() < MetaDataTimes::kSize)
        return 0.0;
    const MetaDataTimes m = MetaDataTimes::Read(meta->data);
    // Day 0 means that a time was never set, and the duration is then 0.
    if (m.first.day == 0 || m.last.day == 0)
        return 0.0;
    // Days and seconds are subtracted separately. From day 100, second 86000 to day 101, second
    // 200 is 86400 - 85800 = 600 seconds.
    return static_cast<double>(m.last.day - m.first.day) * 86400.0 + (m.last.seconds - m.first.seconds);
}

double GetRecordingDuration(CZELFile& file)
{
    const std::uint64_t position = file.GetPosition();
    CHdrList header;
    header.Read(file);
    // Puts the file back where the caller had it, unlike the version queries above.
    file.Seek(static_cast<std::int64_t>(position), Zel::File::begin);
    return GetRecordingDuration(header);
}

bool GetFixEventTimeRange(CZELFile& file, std::int32_t& firstNumber, SYSTEMTIME& firstTime, std::int32_t& lastNumber,
                          SYSTEMTIME& lastTime)
{
    // The outputs are cleared at the start but filled step by step, so after a false result the
    // first event may be set while the last is not. Use them only on true.
    firstNumber = lastNumber = 0;
    firstTime = lastTime = SYSTEMTIME{};
    std::uint64_t start = 0, size = 0;
    if (!LocateBlock(file, blockFixDefinition, start, size) || size < 8)
        return false;
    using Zel::Codecs::FixChainHead;
    using Zel::Codecs::FixEvent;
    std::array<std::uint8_t, FixChainHead::kSize> def{};
    if (file.Read(def.data(), def.size()) != def.size())
        return false;
    const FixChainHead head = FixChainHead::Read(def);
    if (head.first == -1 || !LocateBlock(file, blockFixEvents, start, size))
        return false;
    CChainReader chain(file, start, size);
    std::array<std::uint8_t, FixEvent::kSize> rec{};
    if (!chain.Read(head.first, rec.data(), rec.size()))
        return false;
    // If the first event carries no time, the one after it supplies both time and number. Only
    // this one step is tried. The test on `next` also rejects -1, the end of the chain.
    if (!HasSystemTime(FixEvent::Read(rec).time.time)) {
        const std::int32_t next = ReadNextRecordOffset(rec);
        if (next <= head.first || !chain.Read(next, rec.data(), rec.size()))
            return false;
    }
    const FixEvent first = FixEvent::Read(rec);
    firstTime = first.time.time;
    firstNumber = first.number;
    if (!chain.Read(head.last, rec.data(), rec.size()))
        return false;
    const FixEvent last = FixEvent::Read(rec);
    lastTime = last.time.time;
    lastNumber = last.number;
    return true;
}

bool GetNodeEventTimeRange(CZELFile& file, SYSTEMTIME& firstTime, SYSTEMTIME& lastTime)
{
    firstTime = lastTime = SYSTEMTIME{};
    std::uint64_t start = 0, size = 0;
    if (!LocateBlock(file, blockNodeDefinitions12, start, size))
        return false;
    using Zel::Codecs::NodeChainHead;
    using Zel::Codecs::NodeEvent;
    std::array<std::uint8_t, NodeChainHead::kSize> def{};
    if (size < def.size() || file.Read(def.data(), def.size()) != def.size())
        return false;
    std::int32_t offset = NodeChainHead::Read(def).first;
    if (offset == -1 || !LocateBlock(file, blockNodeEvents, start, size))
        return false;
    CChainReader chain(file, start, size);
    std::array<std::uint8_t, NodeEvent::kSize> rec{};
    bool haveFirst = false, read = false;
    // The definition gives only the first offset, so the whole chain is walked to reach the last
    // event. firstTime is the first time that is set, while lastTime follows each record read,
    // even one without a time. A failed read ends the walk and still counts as success once a
    // record was read.
    while (chain.Read(offset, rec.data(), rec.size())) {
        read = true;
        const SYSTEMTIME t = NodeEvent::Read(rec).time.time;
        if (!haveFirst && HasSystemTime(t)) {
            firstTime = t;
            haveFirst = true;
        }
        lastTime = t;
        const std::int32_t next = ReadNextRecordOffset(rec);
        if (next == -1)
            break;
        if (next <= offset)
            return false;
        offset = next;
    }
    return read;
}

bool GetObservationTimeRange(CZELFile& file, const CHdrList& header, std::int32_t& firstNumber, SYSTEMTIME& firstTime,
                             std::int32_t& lastNumber, SYSTEMTIME& lastTime)
{
    firstNumber = lastNumber = 0;
    firstTime = lastTime = SYSTEMTIME{};
    using Zel::Codecs::RecordedFix;
    using Zel::Codecs::RecordedObservation;
    // Records 215, or the older 125.
    std::size_t recordSize = RecordedFix::kSize;
    bool older = false;
    std::int32_t offset = -1;
    // The older record is used when the newer one is missing or has no chain. `recordSize` and
    // `older` must change together, because `stamp` picks the layout by one and the length by the
    // other.
    if (const sHdrEntry* e = header.FirstEntry(RecordedFix::kId); e && e->link != -1) {
        offset = e->link;
    } else if (const sHdrEntry* e125 = header.FirstEntry(RecordedObservation::kId); e125 && e125->link != -1) {
        offset = e125->link;
        recordSize = RecordedObservation::kSize;
        older = true;
    }
    const auto stamp = [&](const std::uint8_t* r) {
        const std::span<const std::uint8_t> b(r, recordSize);
        if (older) {
            const RecordedObservation o = RecordedObservation::Read(b);
            return std::pair{o.number, o.time};
        }
        const RecordedFix f = RecordedFix::Read(b);
        return std::pair{f.number, f.time};
    };
    std::uint64_t start = 0, size = 0;
    if (offset == -1 || !LocateBlock(file, blockObservationEvents, start, size))
        return false;
    CChainReader chain(file, start, size);
    // The buffer has the size of the larger layout and serves both; the assertion below guards
    // that.
    std::array<std::uint8_t, RecordedObservation::kSize> rec{};
    static_assert(RecordedObservation::kSize >= RecordedFix::kSize);
    if (!chain.Read(offset, rec.data(), recordSize))
        return false;
    const auto [number, time] = stamp(rec.data());
    firstNumber = number;
    firstTime = TimeToSystemTime(RecordDayTime(time));
    // The last record taken; its time is converted once, at the end of the walk.
    std::array<std::uint8_t, RecordedObservation::kSize> last = rec;
    bool result = true;
    for (;;) {
        const std::int32_t next = ReadNextRecordOffset(rec);
        if (next == -1)
            break;
        if (next <= offset) {
            result = false;
            break;
        }
        if (!chain.Read(next, rec.data(), recordSize))
            break;
        offset = next;
        const std::int32_t following = ReadNextRecordOffset(rec);
        // A record whose own link is 0 is not accepted, and the one before it stays the last. With
        // records at 40, 140 and 240, where the one at 240 links to 0, the last number comes from
        // 140.
        if (following == 0)
            break;
        last = rec;
        // Here the record is kept as the last one although its link points beyond the block; only
        // the walk stops.
        if (following != -1 && static_cast<std::uint64_t>(following) > size)
            break;
    }
    const auto [lastNo, lastStamp] = stamp(last.data());
    lastNumber = lastNo;
    lastTime = TimeToSystemTime(RecordDayTime(lastStamp));
    return result;
}

bool GetEventTimeRange(CZELFile& file, const CHdrList& header, SYSTEMTIME& firstTime, SYSTEMTIME& lastTime)
{
    firstTime = lastTime = SYSTEMTIME{};
    const sHdrEntry* e = header.FirstEntry(recHeartbeat);
    std::uint64_t start = 0, size = 0;
    if (!e || e->link == -1 || !LocateBlock(file, blockObservationEvents, start, size))
        return false;
    std::int32_t offset = e->link;
    CChainReader chain(file, start, size);
    using Zel::Codecs::RecordedHeartbeat;
    std::array<std::uint8_t, RecordedHeartbeat::kSize> rec{};
    if (!chain.Read(offset, rec.data(), rec.size()))
        return false;
    firstTime = TimeToSystemTime(RecordDayTime(RecordedHeartbeat::Read(rec).time));
    for (;;) {
        const std::int32_t next = ReadNextRecordOffset(rec);
        // Unlike in the observation walk, a record whose link is 0, below -1 or beyond the block
        // does not supply the last time. If that is already the first record, lastTime stays
        // cleared although the result is true.
        if ((next != -1 && next <= 0) || (next != -1 && static_cast<std::uint64_t>(next) > size))
            return true;
        lastTime = TimeToSystemTime(RecordDayTime(RecordedHeartbeat::Read(rec).time));
        if (next == -1)
            return true;
        // By now lastTime holds this record's time, so it is set even though a backward link makes
        // the result false.
        if (next <= offset)
            return false;
        if (!chain.Read(next, rec.data(), rec.size()))
            return true;
        offset = next;
    }
}

void DumpBlockFile(CZELFile& file, const std::function<void(const std::string&)>& sink)
{
    const std::int32_t count = file.GetBlockCount();
    sink(FormatString("---------- ZEL File contains %d blocks ----------", count));
    sBlockHeader header;
    for (std::int32_t i = 0; i < count; ++i) {
        // Stops at the first header that cannot be read, so fewer blocks may be listed than the
        // count states.
        if (!(i == 0 ? file.GetFirstBlockHeader(header) : file.GetNextBlockHeader(header)))
            break;
        sink(FormatString(" Block Id %d '%s' Offset %llu Size %d", header.id,
                          CZELFile::GetBlockTypeName(header.id).c_str(),
                          static_cast<unsigned long long>(file.GetPosition()), header.size));
    }
    sink("---------- History list -------------------------");
    CHisList history;
    history.Read(file);
    for (int i = 1; i < CHisList::kSlots; ++i) {
        const sHisEntry& e = history.GetEntry(i);
        // Action 0 marks a slot without an entry.
        if (e.Action() == 0)
            continue;
        auto text = [](const SYSTEMTIME& t) { return HasSystemTime(t) ? FormatDateAndTime(t, 3) : std::string("-"); };
        sink(FormatString(" %2d Version %d Action %d Key %d Start %s", i, e.Version(), e.Action(), e.Key(),
                          text(e.FirstTime()).c_str()));
        sink(FormatString("    End %s User '%s' Comment '%s'", text(e.LastTime()).c_str(), e.User().c_str(),
                          e.Comment().c_str()));
    }
    sink("---------- ZEL File end -------------------------");
}

/*
 * Walks linked event records through a row of files, reading one record per step into a shared
 * buffer. AddFile checks a file and appends it, Start places the walk on the first file's first
 * link, and Next reads, checks the following link and moves on, entering the next file when a
 * chain ends. Offsets count from the start of the block's data, and an offset of -1 means the walk
 * is over. The entries hold bare pointers to definitions and files, so both must outlive the
 * iterator or its Reset.
 */
#include "database/file/DbIterator.h"

#include <algorithm>

#include "database/codecs/RecordedRecords.h"
#include "database/codesets/RecordIds.h"
#include "database/records/HeaderEntryQueries.h"
#include "database/file/DatabaseContainers.h"
#include "database/records/HdrList.h"

CDbIterator::CDbIterator(CZELFile& file, const CHdrList& header, HeaderRecordId recordId, int n)
{
    // When AddFile refuses the file, Start finds no entries and leaves the status alone, so
    // GetStatus still tells the reason.
    AddFile(header.FindEntry(recordId, n), file);
    Start();
}

CDbIterator::CDbIterator(CZELFile& file, const sHdrEntry* definition)
{
    AddFile(definition, file);
    Start();
}

CDbIterator::CDbIterator(CZELContainerCollection& collection, HeaderRecordId recordId, int n)
{
    // Files are walked in collection order, which is what makes the stream run forward in time. A
    // file that cannot be added is passed over, and Start sets the status back to iterOk if at
    // least one other was accepted.
    for (std::size_t i = 0; i < collection.GetCount(); ++i) {
        CZELContainer& c = collection[i];
        AddFile(c.header.FindEntry(recordId, n), c.database);
    }
    Start();
}

CDbIterator::CDbIterator(CZELContainerCollection& collection, std::span<const std::uint8_t> observation)
{
    for (std::size_t i = 0; i < collection.GetCount(); ++i) {
        CZELContainer& c = collection[i];
        AddFile(FindHeaderEntryOfObservation(observation, c.header, &c.systems), c.database);
    }
    Start();
}

namespace {

// Reads the whole file once and goes back to where it was.
void PreRead(CZELFile& file)
{
    constexpr std::uint64_t kBufferSize = 209715200;  // 200 MiB
    const std::uint64_t position = file.GetPosition();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(file.GetLength(), kBufferSize)));
    file.SeekToBegin();
    // A short read marks the end: a 500 MiB file gives 200, 200 and then 100 MiB. If the length is
    // an exact multiple of the buffer, a final read of nothing ends the loop.
    while (!buffer.empty() && file.Read(buffer.data(), buffer.size()) == buffer.size()) {
    }
    file.Seek(static_cast<std::int64_t>(position), Zel::File::begin);
}

}  // namespace

bool CDbIterator::AddFile(const sHdrEntry* definition, CZELFile& file, bool takeRecordFormat, bool preRead)
{
    // A link of -1 means the definition has no recorded chain.
    if (!definition || definition->link == -1) {
        m_status = iterNoDefinition;
        return false;
    }
    // One record format serves all entries, so the last file added with this flag sets it. With
    // the flag off an earlier format stays in force, and Start refuses to run if there is none.
    if (takeRecordFormat) {
        const std::int32_t id = GetDataRecordIdOfEntry(*definition);
        std::int32_t size = 0;
        bool variable = false;
        if (id == 0 || !GetDataRecordLayout(id, size, variable) || size < 4) {
            m_status = iterNoDefinition;
            return false;
        }
        m_dataRecordId = id;
        m_recordSize = size;
        m_variable = variable;
        m_record.assign(static_cast<std::size_t>(size), 0);
    }
    if (!file.IsOpen()) {
        m_status = iterNotOpen;
        return false;
    }
    if (preRead && !file.IsMemory())
        PreRead(file);
    sDbEntry entry;
    if (!LocateBlock(file, blockObservationEvents, entry.dataStart, entry.blockSize)) {
        m_status = iterNoEvents;
        return false;
    }
    entry.definition = definition;
    entry.file = &file;
    entry.reader = std::make_shared<CChainReader>(file, entry.dataStart, entry.blockSize);
    m_entries.push_back(std::move(entry));
    return true;
}

bool CDbIterator::Start()
{
    // Needs at least one file and a known record format; otherwise nothing changes, the status
    // included.
    if (m_entries.empty() || m_recordSize < 4)
        return false;
    m_totalBytes = 0;
    for (const auto& e : m_entries)
        m_totalBytes += e.file->GetLength();
    m_bytesBefore = 0;
    m_fileIndex = 0;
    m_offset = m_entries[0].definition->link;
    // Until Next has run there is no last record, and ReadAgain returns false.
    m_lastOffset = m_lastFile = -1;
    m_status = iterOk;
    return true;
}

bool CDbIterator::Finish(std::int32_t status, bool result)
{
    // An iterOk argument leaves the stored status as it is; the offset of -1 is what makes later
    // calls of Next return false.
    if (status != iterOk)
        m_status = status;
    m_offset = -1;
    return result;
}

bool CDbIterator::ReadRecordAt(std::size_t index, std::int64_t offset, bool variable)
{
    sDbEntry& e = m_entries[index];
    // The buffer may still have the length of a longer record, so it goes back to the fixed size
    // first. The fixed part must be read before the full size can be worked out from it.
    m_record.resize(static_cast<std::size_t>(m_recordSize));
    if (!e.reader->Read(offset, m_record.data(), m_record.size()))
        return false;
    if (variable && m_variable) {
        const std::int64_t full = GetDataRecordSize(m_dataRecordId, m_record);
        // The full size must lie inside the block; it is never taken on trust.
        if (full < m_recordSize || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(full) > e.blockSize)
            return false;
        m_record.resize(static_cast<std::size_t>(full));
        if (!e.reader->Read(offset, m_record.data(), m_record.size()))
            return false;
    }
    // Turns the offset within the block into a position in the file.
    e.position = e.dataStart + static_cast<std::uint64_t>(offset);
    return true;
}

bool CDbIterator::RecordTime(CZELTime& time) const { return GetDataRecordTime(m_dataRecordId, m_record, time); }

bool CDbIterator::EnterFile(std::size_t index)
{
    m_bytesBefore = 0;
    for (std::size_t i = 0; i < index; ++i)
        m_bytesBefore += m_entries[i].file->GetLength();
    m_fileIndex = static_cast<std::int64_t>(index);
    m_offset = m_entries[index].definition->link;
    if (!m_boundarySkip)
        return true;
    // With the boundary skip on, records up to and including the last time are passed over: after
    // 12:00:10, a record at 12:00:10 is skipped and one at 12:00:11 is where the walk goes on.
    const CZELTime last = m_lastTime;
    for (;;) {
        if (!ReadRecordAt(index, m_offset, false))
            return Finish(iterBadRecord, false);
        CZELTime t;
        if (!RecordTime(t))
            return Finish(iterBadRecord, false);
        if (t.DayNumber() > last.DayNumber() ||
            (t.DayNumber() == last.DayNumber() && t.SecondsOfDay() > last.SecondsOfDay()))
            return true;
        const std::int32_t next = Zel::Codecs::ReadNextRecordOffset(m_record);
        // A file whose chain ends without a later record stops the walk here; files after it are
        // not tried.
        if (next == -1 || next == 0 || next <= m_offset)
            return Finish(iterBadRecord, false);
        m_offset = next;
    }
}

bool CDbIterator::Next(bool readVariablePart)
{
    if (m_entries.empty() || m_offset < 0 || m_fileIndex < 0)
        return false;
    const auto index = static_cast<std::size_t>(m_fileIndex);
    // The place is noted before reading, so ReadAgain can return to it once the offset has moved
    // on.
    m_lastOffset = m_offset;
    m_lastFile = m_fileIndex;
    if (!ReadRecordAt(index, m_offset, readVariablePart))
        return Finish(iterBadRecord, false);
    CZELTime t;
    if (RecordTime(t))
        m_lastTime = t;
    const std::int32_t next = Zel::Codecs::ReadNextRecordOffset(m_record);
    // Both -1 and 0 end a chain. After the last file this call still returns true, and the next
    // one returns false.
    if (next == -1 || next == 0) {
        if (index + 1 >= m_entries.size())
            return Finish(iterOk, true);
        return EnterFile(index + 1);
    }
    // Requiring a larger offset each time rules out endless loops. The fixed part must also fit:
    // with 100-byte records in a block of 1000, a link to 920 is refused. The call then fails even
    // though its own record was read.
    if (next <= m_offset ||
        static_cast<std::uint64_t>(next) + static_cast<std::uint64_t>(m_recordSize) > m_entries[index].blockSize)
        return Finish(iterBadRecord, false);
    m_offset = next;
    return true;
}

bool CDbIterator::ReadAgain(bool readVariablePart)
{
    if (m_lastFile < 0 || m_lastOffset < 0)
        return false;
    // Does not move the walk, so a caller can step with Next(false) and fetch the variable part
    // only for records it wants.
    return ReadRecordAt(static_cast<std::size_t>(m_lastFile), m_lastOffset, readVariablePart);
}

bool CDbIterator::SkipToTime(const CZELTime& time, std::size_t fileIndex)
{
    if (fileIndex >= m_entries.size())
        return false;
    // The search begins at the file's first record, not at the present place, so it can also go
    // back.
    std::int64_t offset = m_entries[fileIndex].definition->link;
    for (;;) {
        if (!ReadRecordAt(fileIndex, offset, false))
            return false;
        CZELTime t;
        if (!RecordTime(t))
            return false;
        if (t.DayNumber() > time.DayNumber() ||
            (t.DayNumber() == time.DayNumber() && t.SecondsOfDay() > time.SecondsOfDay())) {
            // The walk is placed on the found record itself, so the following Next reads it. When
            // the search fails, the place stays as it was, but the record buffer has been
            // overwritten.
            m_fileIndex = static_cast<std::int64_t>(fileIndex);
            m_offset = offset;
            return true;
        }
        const std::int32_t next = Zel::Codecs::ReadNextRecordOffset(m_record);
        if (next == -1 || next <= offset)
            return false;
        offset = next;
    }
}

std::int32_t CDbIterator::GetProgress() const
{
    if (m_entries.empty() || m_totalBytes == 0)
        return 0;
    // A finished walk counts as complete, also when a bad record ended it.
    if (m_offset < 0)
        return 100;
    // Two files of 1000 and 3000 bytes, with the walk at offset 500 of the second, give (1000 +
    // 500) * 100 / 4000 = 37. Multiplying first keeps the integer division from cutting the result
    // to 0.
    return static_cast<std::int32_t>((m_bytesBefore + static_cast<std::uint64_t>(m_offset)) * 100 / m_totalBytes);
}

std::string CDbIterator::GetCurrentFileName() const
{
    // Names the file Next last read from, which may already differ from the one it will read next.
    if (m_lastFile < 0)
        return "none";
    return m_entries[static_cast<std::size_t>(m_lastFile)].file->GetFileTitle();
}

void CDbIterator::Reset()
{
    // The record format, boundary skip setting and last time survive, so files can be added again
    // without taking the format anew.
    m_entries.clear();
    m_status = iterOk;
    m_fileIndex = m_lastFile = -1;
    m_offset = m_lastOffset = -1;
    m_record.clear();
    m_bytesBefore = m_totalBytes = 0;
}

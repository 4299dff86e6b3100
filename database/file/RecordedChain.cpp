/*
 * Supplies bounded reads of records by block offset, plus helpers that find a block and convert a
 * stamp. LocateBlock yields the start and size that a CChainReader is built with.
 */
#include "database/file/RecordedChain.h"

#include <algorithm>
#include <cstring>

#include "database/codecs/RecordedRecords.h"

CChainReader::CChainReader(Zel::File& file, std::uint64_t dataStart, std::uint64_t dataSize)
    : m_file(file), m_start(dataStart), m_size(dataSize)
{
}

bool CChainReader::Read(std::int64_t offset, void* destination, std::size_t size)
{
    // The size is compared with the bytes left after `offset`, not added to it, so a huge size
    // can't wrap past the test.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > m_size || size > m_size - static_cast<std::uint64_t>(offset))
        return false;
    const auto off = static_cast<std::uint64_t>(offset);
    if (off < m_bufferOffset || off + size > m_bufferOffset + m_buffer.size()) {
        // The window starts at the requested record and stops at the block's end; a record larger
        // than kWindow gets a window of its own size.
        const std::uint64_t want = std::min<std::uint64_t>(std::max(kWindow, size), m_size - off);
        m_buffer.resize(static_cast<std::size_t>(want));
        m_file.Seek(static_cast<std::int64_t>(m_start + off), Zel::File::begin);
        const std::size_t got = m_file.Read(m_buffer.data(), m_buffer.size());
        m_buffer.resize(got);
        m_bufferOffset = off;
        if (got < size)
            return false;
    }
    std::memcpy(destination, m_buffer.data() + (off - m_bufferOffset), size);
    return true;
}

bool LocateBlock(CZELFile& file, std::int32_t id, std::uint64_t& dataStart, std::uint64_t& dataSize)
{
    if (!file.FindBlock(id))
        return false;
    sBlockHeader header;
    if (!file.ReadBlockHeader(header))
        return false;
    dataStart = file.GetPosition();
    // Capped at what the file still holds, in case the header claims more.
    dataSize = std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
    return true;
}

CZELTime RecordDayTime(const Zel::Codecs::DayTime& stamp)
{
    DayAndSeconds v;
    v.day = stamp.day;
    v.seconds = stamp.seconds;
    return CZELTime(v);
}

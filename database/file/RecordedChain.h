#pragma once
// Reading the records of recorded-data chains inside one block. Reads go through a
// window buffer, so a chain whose links point forward is read without a seek per
// record; the buffer never grows beyond the window, whatever the block size.
#include <cstdint>
#include <vector>

#include "database/codecs/RecordedRecords.h"
#include "database/codecs/ZelFile.h"
#include "foundation/text/ZelTime.h"

class CChainReader {
public:
    static constexpr std::size_t kWindow = 1 << 20;

    // The block data starts at `dataStart` and holds `dataSize` bytes.
    CChainReader(Zel::File& file, std::uint64_t dataStart, std::uint64_t dataSize);

    // Copies `size` bytes of the record at `offset` (inside the block); false when
    // the record does not lie inside the block or the file ends first.
    bool Read(std::int64_t offset, void* destination, std::size_t size);
    std::uint64_t DataSize() const { return m_size; }

private:
    Zel::File& m_file;
    std::uint64_t m_start;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_bufferOffset = 0;  // block offset of m_buffer[0]
};

// Finds block `id` and returns its data start and size; false when absent.
bool LocateBlock(CZELFile& file, std::int32_t id, std::uint64_t& dataStart, std::uint64_t& dataSize);

// The time of a record's day-and-seconds stamp.
CZELTime RecordDayTime(const Zel::Codecs::DayTime& stamp);

/*
 * Walks and edits a file made of an int32 block count followed by blocks, each a header with id
 * and data size and then the data. There is no index: finding a block means stepping from header
 * to header, and the file position is the state that the methods share. Many of them move it, so
 * callers must mind where a call leaves it. Some walks stop at the stored count, while recounting
 * and retiring run until no further header can be read.
 */
#include "database/codecs/ZelFile.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;

// Indexed by block id, so the order is part of the format and new names go at the end. Names
// repeat (ids 7 and 15 are both Observation Events), so a name does not identify an id.
const char* const kBlockNames[] = {
    "Unused block type",
    "Header Definitions (old)",
    "System Definitions (old)",
    "Adjustment Definitions (old)",
    "Observation Definitions (old)",
    "Object Definitions",
    "Node Definitions (old)",
    "Observation Events",
    "History Information (old)",
    "Fix Definition",
    "Adjustment Definitions",
    "Observation Definitions",
    "Node Definitions",
    "Fix Events",
    "Adjustment Events",
    "Observation Events",
    "Node Events",
    "Filter Definitions (old)",
    "Filter Definitions (old)",
    "Observation Filter Definitions",
    "Position Filter Definitions (old)",
    "Echosounder Adjustment id (old)",
    "Echosounder Definitions (old)",
    "Echosounder Definitions",
    "Height Definitions (old)",
    "Height Definitions (old)",
    "Version Information",
    "System Definitions (old)",
    "Height Definitions (old)",
    "Anchor Definitions (old)",
    "Height Definitions (old)",
    "Height Definitions",
    "Position Filter Definitions",
    "Header Definitions",
    "Adjustment Definitions",
    "History Information",
    "Snippet Definitions",
    "Observation Definitions (old)",
    "Node Definitions",
    "Anchor Definitions",
    "Observation Definitions",
    "ADCP Definitions",
    "Monitor Definitions",
    "System Definitions",
    "Tide Definitions",
};

}  // namespace

// On a short read the value is left unchanged.
bool CZELFile::ReadInt32(std::int32_t& value)
{
    std::array<std::uint8_t, Zel::BlockFile::FileWord::kSize> b{};
    if (Read(b.data(), b.size()) != b.size())
        return false;
    value = Zel::BlockFile::FileWord::Read(b).value;
    return true;
}

void CZELFile::WriteInt32(std::int32_t value)
{
    std::array<std::uint8_t, Zel::BlockFile::FileWord::kSize> b{};
    Zel::BlockFile::FileWord{value}.WriteTo(b);
    Write(b.data(), b.size());
}

bool CZELFile::ReadBlockHeader(sBlockHeader& header)
{
    std::array<std::uint8_t, sBlockHeader::kSize> b{};
    if (Read(b.data(), b.size()) != b.size())
        return false;
    header = sBlockHeader::Read(b);
    return true;
}

void CZELFile::WriteBlockHeader(const sBlockHeader& header)
{
    std::array<std::uint8_t, sBlockHeader::kSize> b{};
    header.WriteTo(b);
    Write(b.data(), b.size());
}

// Block sizes are not checked when skipping, so the position can lie past the end; the comparison
// keeps the unsigned subtraction from wrapping.
std::uint64_t CZELFile::RemainingBytes()
{
    const std::uint64_t length = GetLength();
    const std::uint64_t pos = GetPosition();
    return pos < length ? length - pos : 0;
}

// On success the position is at the start of the block's header, not its data, so the caller reads
// or skips the header next. The first block with the id wins, and a search that finds none rewinds
// to the start.
bool CZELFile::FindBlock(std::int32_t id)
{
    SeekToBegin();
    std::int32_t count = 0;
    if (!ReadInt32(count)) {
        SeekToBegin();
        return false;
    }
    if (count > kMaxSearchedBlocks)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint64_t pos = GetPosition();
        sBlockHeader header;
        if (!ReadBlockHeader(header))
            break;
        Seek(header.DataSize(), current);
        if (header.id == id) {
            Seek(static_cast<std::int64_t>(pos), begin);
            return true;
        }
    }
    SeekToBegin();
    return false;
}

// Writes an empty placeholder header and returns where the data starts. Keep that value for
// EndBlock, which fills in the header once the size is known. Neither changes the block count.
std::uint64_t CZELFile::BeginBlock()
{
    WriteBlockHeader(sBlockHeader{});
    return GetPosition();
}

void CZELFile::EndBlock(std::uint64_t dataStart, std::uint64_t dataSize, std::int32_t id)
{
    Seek(static_cast<std::int64_t>(dataStart) - static_cast<std::int64_t>(sBlockHeader::kSize), begin);
    // The size is stored as the bit pattern of an unsigned 32-bit number: 3,000,000,000 bytes
    // become -1,294,967,296 in the signed field.
    WriteBlockHeader(sBlockHeader{id, static_cast<std::int32_t>(static_cast<std::uint32_t>(dataSize))});
    // Returns to the end of the data so that the next block can follow directly.
    Seek(static_cast<std::int64_t>(dataStart + static_cast<std::uint32_t>(dataSize)), begin);
}

// Leaves the position behind the count, at the first header, which the walks below rely on. A file
// too short to hold a count gives 0, as an empty one does.
std::int32_t CZELFile::GetBlockCount()
{
    SeekToBegin();
    std::int32_t count = 0;
    if (!ReadInt32(count))
        return 0;
    return count;
}

bool CZELFile::GetFirstBlockHeader(sBlockHeader& header)
{
    if (GetBlockCount() < 1)
        return false;
    return ReadBlockHeader(header);
}

// The header is input as well as output: its size is used to skip the current data. The position
// must still be at the start of that data, so a caller that has read some must seek back first.
// The stored count is not consulted.
bool CZELFile::GetNextBlockHeader(sBlockHeader& header)
{
    Seek(header.DataSize(), current);
    return ReadBlockHeader(header);
}

bool CZELFile::SkipToEndOfBlock(std::int32_t id) { return FindBlock(id) && SkipBlock(); }

bool CZELFile::SkipBlock()
{
    sBlockHeader header;
    if (!ReadBlockHeader(header))
        return false;
    Seek(header.DataSize(), current);
    return true;
}

bool CZELFile::SeekPastLastBlock()
{
    const std::int32_t count = GetBlockCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (!SkipBlock())
            return false;
    }
    return true;
}

// Counts the headers that can really be read and stores the result, then restores the position.
// With a stored count of 3 and five readable headers, 5 is written. A stored count of 0 is left
// alone.
void CZELFile::RecountBlocks()
{
    const std::uint64_t saved = GetPosition();
    if (GetBlockCount() > 0) {
        std::int32_t found = 0;
        while (SkipBlock())
            ++found;
        SeekToBegin();
        WriteInt32(found);
    }
    Seek(static_cast<std::int64_t>(saved), begin);
}

// Gives each matching block the unused id but keeps its size and data, so nothing moves and later
// walks still step over it. The block count stays the same and the caller's position is restored.
template <typename Match>
void CZELFile::RetireMatching(Match match)
{
    if (GetLength() <= Zel::BlockFile::FileWord::kSize)
        return;
    const std::uint64_t saved = GetPosition();
    if (GetBlockCount() > 0) {
        sBlockHeader header;
        while (ReadBlockHeader(header)) {
            if (match(header.id)) {
                // Reading the header moved past it, so step back to overwrite it in place.
                // Afterwards the position is at the data again, as for a block that did not match.
                Seek(-static_cast<std::int64_t>(sBlockHeader::kSize), current);
                WriteBlockHeader(sBlockHeader{blockUnused, header.size});
            }
            Seek(header.DataSize(), current);
        }
    }
    Seek(static_cast<std::int64_t>(saved), begin);
}

void CZELFile::ClearBlocksOfType(std::int32_t id)
{
    RetireMatching([id](std::int32_t blockId) { return blockId == id; });
}

void CZELFile::ClearBlocksExceptEvents()
{
    RetireMatching(
        [](std::int32_t blockId) { return blockId != blockObservationEvents && blockId != blockObservationEvents15; });
}

// Appends header and data at the destination's current position; the destination's block count is
// left to the caller. A false return means nothing was written, but an exception during the copy
// leaves a partial block behind.
bool CZELFile::CopyBlock(Zel::File* destination, std::int32_t id)
{
    if (!destination || !FindBlock(id))
        return false;
    sBlockHeader header;
    if (!ReadBlockHeader(header) || header.DataSize() > RemainingBytes())
        return false;
    std::array<std::uint8_t, sBlockHeader::kSize> raw{};
    header.WriteTo(raw);
    destination->Write(raw.data(), raw.size());
    // A block of 150,000 bytes goes in pieces of 65,536, 65,536 and 18,928. An empty block gets an
    // empty buffer and skips the loop.
    std::vector<std::uint8_t> buffer(std::min<std::size_t>(kCopyChunk, header.DataSize()));
    std::uint64_t left = header.DataSize();
    while (left > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        if (Read(buffer.data(), n) != n)
            throw Zel::FileException(Zel::FileException::endOfFile, 0, GetFilePath(),
                                     "Unexpected end of file while copying block " + std::to_string(id));
        destination->Write(buffer.data(), n);
        left -= n;
    }
    return true;
}

// Collects the blocks behind the first observation events block, each as header plus data in one
// buffer. The result tells whether that events block was met, so true with an empty list means
// that nothing follows it.
bool CZELFile::ReadBlocksAfterEvents(std::vector<std::vector<std::uint8_t>>& blocks)
{
    blocks.clear();
    const std::int32_t count = GetBlockCount();
    bool eventsPassed = false;
    for (std::int32_t i = 0; i < count; ++i) {
        sBlockHeader header;
        if (!ReadBlockHeader(header))
            break;
        if (!eventsPassed) {
            Seek(header.DataSize(), current);
            eventsPassed = header.id == blockObservationEvents;
            continue;
        }
        // Checked before the buffer is allocated, so a damaged size raises an error instead of a
        // huge allocation.
        if (header.DataSize() > RemainingBytes())
            throw Zel::FileException(Zel::FileException::endOfFile, 0, GetFilePath(),
                                     "Block " + std::to_string(header.id) + " runs past the end of \"" + GetFilePath() +
                                         "\"");
        std::vector<std::uint8_t> block(sBlockHeader::kSize + header.DataSize());
        header.WriteTo(block);
        if (Read(block.data() + sBlockHeader::kSize, header.DataSize()) != header.DataSize())
            throw Zel::FileException(Zel::FileException::endOfFile, 0, GetFilePath(),
                                     "Unexpected end of \"" + GetFilePath() + "\"");
        blocks.push_back(std::move(block));
    }
    return eventsPassed;
}

// Appends a record to a linked list inside a block. Links are offsets from the block's data start,
// and the first int32 of each record holds the next one's offset, so a record needs at least four
// bytes. Start with first at -1. With data at 1000 and records at 1000 and 1040, the second call
// writes 40 at 1000 and leaves first 0 and last 40.
bool CZELFile::WriteChainedRecord(const void* data, std::size_t length, std::int32_t& first, std::int32_t& last,
                                  std::uint64_t blockDataStart)
{
    const auto offset = static_cast<std::int32_t>(GetPosition() - blockDataStart);
    Write(data, length);
    if (first != -1) {
        const std::uint64_t after = GetPosition();
        Seek(static_cast<std::int64_t>(blockDataStart) + last, begin);
        WriteInt32(offset);
        // Back behind the new record, where the next one is appended.
        Seek(static_cast<std::int64_t>(after), begin);
    }
    last = offset;
    if (first == -1)
        first = offset;
    return true;
}

// Returns 0 both when the block is missing and when its value cannot be read.
std::int32_t CZELFile::GetVersionInformation()
{
    if (!FindBlock(blockVersionInformation))
        return 0;
    Seek(sBlockHeader::kSize, current);
    std::int32_t value = 0;
    return ReadInt32(value) ? value : 0;
}

std::string CZELFile::GetBlockTypeName(std::int32_t id)
{
    constexpr auto known = static_cast<std::int32_t>(std::size(kBlockNames));
    if (id < 0 || id >= known)
        return "Unknown block type";
    return kBlockNames[id];
}

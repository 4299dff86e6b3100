#pragma once
// The template database block file: an int32 block count followed by blocks
// of {int32 id, int32 size, data}. CZELFile works at the file's current
// position and never opens or closes the file itself.
#include <cstdint>
#include <string>
#include <vector>

#include "database/codecs/BlockFileFormat.h"
#include "platform/File.h"

enum DatabaseBlockId : std::int32_t {
    blockUnused = 0,
    blockHeaderDefinitionsOld = 1,
    blockSystemDefinitionsOld2 = 2,
    blockAdjustmentDefinitionsOld = 3,
    blockObservationDefinitionsOld4 = 4,
    blockObjectDefinitions = 5,
    blockNodeDefinitionsOld = 6,
    blockObservationEvents = 7,
    blockHistoryInformationOld = 8,
    blockFixDefinition = 9,
    blockAdjustmentDefinitions10 = 10,
    blockObservationDefinitions11 = 11,
    blockNodeDefinitions12 = 12,
    blockFixEvents = 13,
    blockAdjustmentEvents = 14,
    blockObservationEvents15 = 15,
    blockNodeEvents = 16,
    blockFilterDefinitionsOld17 = 17,
    blockFilterDefinitionsOld18 = 18,
    blockObservationFilterDefinitions = 19,
    blockPositionFilterDefinitionsOld = 20,
    blockEchosounderAdjustmentIdOld = 21,
    blockEchosounderDefinitionsOld = 22,
    blockEchosounderDefinitions = 23,
    blockHeightDefinitionsOld24 = 24,
    blockHeightDefinitionsOld25 = 25,
    blockVersionInformation = 26,
    blockSystemDefinitionsOld27 = 27,
    blockHeightDefinitionsOld28 = 28,
    blockAnchorDefinitionsOld = 29,
    blockHeightDefinitionsOld30 = 30,
    blockHeightDefinitions = 31,
    blockPositionFilterDefinitions = 32,
    blockHeaderDefinitions = 33,
    blockAdjustmentDefinitions = 34,
    blockHistoryInformation = 35,
    blockSnippetDefinitions = 36,
    blockObservationDefinitionsOld37 = 37,
    blockNodeDefinitions = 38,
    blockAnchorDefinitions = 39,
    blockObservationDefinitions = 40,
    blockAdcpDefinitions = 41,
    blockMonitorDefinitions = 42,
    blockSystemDefinitions = 43,
    blockTideDefinitions = 44,
};

class CZELFile : public Zel::File {
public:
    // Searching refuses files that claim more blocks than this.
    static constexpr std::int32_t kMaxSearchedBlocks = 10000;

    using Zel::File::File;

    // Searches the counted blocks for the first block `id`. Found: positioned at its
    // header. Not found: at offset 0. A count above 10000: just after the count.
    bool FindBlock(std::int32_t id);
    // Writes an 8-byte placeholder header; returns the position of the block data.
    std::uint64_t BeginBlock();
    // Fills the header in front of `dataStart` and moves behind the block data.
    void EndBlock(std::uint64_t dataStart, std::uint64_t dataSize, std::int32_t id);
    // The stored count (0 when unreadable); positioned at offset 4.
    std::int32_t GetBlockCount();
    bool GetFirstBlockHeader(sBlockHeader& header);
    // Skips the data of `header` (the previous block) and reads the next header.
    bool GetNextBlockHeader(sBlockHeader& header);
    bool SkipToEndOfBlock(std::int32_t id);
    bool SkipBlock();
    bool SeekPastLastBlock();
    void RecountBlocks();
    void ClearBlocksOfType(std::int32_t id);
    void ClearBlocksExceptEvents();
    bool CopyBlock(Zel::File* destination, std::int32_t id);
    // Collects {id, size, data} of every counted block behind the first block 7.
    // A block that runs past the end of the file raises a FileException.
    bool ReadBlocksAfterEvents(std::vector<std::vector<std::uint8_t>>& blocks);
    bool WriteChainedRecord(const void* data, std::size_t length, std::int32_t& first, std::int32_t& last,
                            std::uint64_t blockDataStart);
    std::int32_t GetVersionInformation();

    static std::string GetBlockTypeName(std::int32_t id);

    // Reads one block header at the current position; false on a short read.
    bool ReadBlockHeader(sBlockHeader& header);
    void WriteBlockHeader(const sBlockHeader& header);
    // Reads an int32; false on a short read.
    bool ReadInt32(std::int32_t& value);
    void WriteInt32(std::int32_t value);
    // Bytes between the current position and the end of the file.
    std::uint64_t RemainingBytes();

private:
    template <typename Match>
    void RetireMatching(Match match);
};

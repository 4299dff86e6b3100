#pragma once
// The recorded event records of one definition (one chain in block 7) read
// across one or more database files in turn, as one time-ordered stream.
// Links must point forward: a backward or self link ends the walk with status 4.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "database/file/RecordedChain.h"
#include "database/codecs/ZelFile.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "foundation/text/ZelTime.h"

class CHdrList;
struct sHdrEntry;
class CZELContainerCollection;

struct sDbEntry {
    const sHdrEntry* definition = nullptr;
    std::uint64_t dataStart = 0;
    std::uint64_t blockSize = 0;
    std::uint64_t position = 0;
    CZELFile* file = nullptr;
    std::shared_ptr<CChainReader> reader;
};

enum DbIteratorStatus : std::int32_t {
    iterOk = 0,
    iterNotOpen = 1,
    iterNoEvents = 2,
    iterNoDefinition = 3,
    iterBadRecord = 4,
};

class CDbIterator {
public:
    CDbIterator() = default;
    // The n-th (from 1) header entry of `recordId` is the definition.
    CDbIterator(CZELFile& file, const CHdrList& header, HeaderRecordId recordId, int n);
    CDbIterator(CZELFile& file, const sHdrEntry* definition);
    CDbIterator(CZELContainerCollection& collection, HeaderRecordId recordId, int n);
    // The observation definition `observation` (240 bytes, as the observation list holds it)
    // finds its header entry in each container's header and system lists.
    CDbIterator(CZELContainerCollection& collection, std::span<const std::uint8_t> observation);
    virtual ~CDbIterator() = default;

    // `preRead`: the whole file is read once first, through a buffer of up to 200 MiB, so that
    // the system's file cache holds it for the walk.
    bool AddFile(const sHdrEntry* definition, CZELFile& file, bool takeRecordFormat = true, bool preRead = false);
    bool Start();
    bool Next(bool readVariablePart = true);
    bool ReadAgain(bool readVariablePart = true);
    bool SkipToTime(const CZELTime& time, std::size_t fileIndex);
    std::int32_t GetProgress() const;
    std::string GetCurrentFileName() const;
    void Reset();

    void SetBoundarySkip(bool on) { m_boundarySkip = on; }
    std::int32_t GetStatus() const { return m_status; }
    const std::vector<std::uint8_t>& Record() const { return m_record; }
    const CZELTime& LastTime() const { return m_lastTime; }

private:
    bool Finish(std::int32_t status, bool result);
    // Reads the record at `offset` of file `index` into the buffer.
    bool ReadRecordAt(std::size_t index, std::int64_t offset, bool variable);
    bool RecordTime(CZELTime& time) const;
    bool EnterFile(std::size_t index);

    std::vector<sDbEntry> m_entries;
    std::uint64_t m_bytesBefore = 0;
    std::uint64_t m_totalBytes = 0;
    std::int64_t m_fileIndex = -1;
    std::int64_t m_offset = -1;
    std::int32_t m_status = iterOk;
    std::int32_t m_recordSize = 0;
    std::int32_t m_dataRecordId = 0;
    bool m_variable = false;
    std::int64_t m_lastOffset = -1;
    std::int64_t m_lastFile = -1;
    std::vector<std::uint8_t> m_record;
    CZELTime m_lastTime;
    bool m_boundarySkip = false;
};

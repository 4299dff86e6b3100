#pragma once
// Header records: the typed records of block 33 ("Header Definitions") and of
// its predecessor block 1, held in file order by CHdrList.
//
// On disk (block 33): int32 size, uint8 flag, int32 record id, data, int32 link.
// Old layout (block 1, read only): int32 record id, data of the id's fixed
// size, int32 link, int32 second link.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "database/codesets/HeaderRecordSizes.h"

class CZELFile;
class CHdrSubList;
struct sSysEntry;
struct sItemData;
namespace Zel {
class SurveyUnits;
}

// The bytes of a header entry: a buffer of its own, or a part of the block its list read
// them from. Growing, a copy or a move gives the entry a buffer of its own; writes that keep
// or shrink the size stay in the part.
class HdrEntryBytes {
public:
    HdrEntryBytes() = default;
    HdrEntryBytes(const HdrEntryBytes& other) : m_own(other.begin(), other.end()) {}
    HdrEntryBytes(HdrEntryBytes&& other) noexcept;
    HdrEntryBytes& operator=(const HdrEntryBytes& other);
    HdrEntryBytes& operator=(HdrEntryBytes&& other) noexcept;
    HdrEntryBytes& operator=(std::vector<std::uint8_t> bytes);
    ~HdrEntryBytes() = default;

    std::uint8_t* data() { return m_part ? m_part : m_own.data(); }
    const std::uint8_t* data() const { return m_part ? m_part : m_own.data(); }
    std::size_t size() const { return m_part ? m_partSize : m_own.size(); }
    bool empty() const { return size() == 0; }
    std::uint8_t* begin() { return data(); }
    std::uint8_t* end() { return data() + size(); }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size(); }
    std::uint8_t& operator[](std::size_t i) { return data()[i]; }
    std::uint8_t operator[](std::size_t i) const { return data()[i]; }

    // A range no larger is copied into the part; a larger one makes a buffer of its own.
    template <typename It>
    void assign(It first, It last)
    {
        if (const auto count = static_cast<std::size_t>(std::distance(first, last)); m_part && count <= m_partSize) {
            std::copy(first, last, m_part);
            m_partSize = count;
            return;
        }
        m_own.assign(first, last);
        m_part = nullptr;
    }
    void assign(std::size_t count, std::uint8_t value);
    void resize(std::size_t count, std::uint8_t value = 0);
    void clear() { resize(0); }

    friend bool operator==(const HdrEntryBytes& a, const HdrEntryBytes& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const HdrEntryBytes& a, const std::vector<std::uint8_t>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    friend class CHdrList;
    // Refers to `size` bytes at `part`, held by the list.
    void Refer(std::uint8_t* part, std::size_t size);
    // Takes the bytes referred to into a buffer of its own.
    void Own();

    std::vector<std::uint8_t> m_own;
    std::uint8_t* m_part = nullptr;
    std::size_t m_partSize = 0;
};

struct sHdrEntry {
    HdrEntryBytes data;
    HeaderRecordId recordId = 0;
    std::int32_t link = -1;
    std::int32_t secondLink = -1;
    // Position just behind the data when last read or written; -1 when created in memory.
    std::int64_t filePosition = -1;
    std::uint8_t flag = 0;

    std::int32_t Size() const { return static_cast<std::int32_t>(data.size()); }
    std::span<std::uint8_t> Bytes() { return data; }
    std::span<const std::uint8_t> Bytes() const { return data; }
};

// Releases an entry of a list: deleted, or (an entry of the store a list reads a block into)
// only destroyed, its storage going with the list's store.
struct HdrEntryRelease {
    bool stored = false;
    void operator()(sHdrEntry* e) const
    {
        if (stored)
            e->~sHdrEntry();
        else
            delete e;
    }
};
using HdrEntryPtr = std::unique_ptr<sHdrEntry, HdrEntryRelease>;

// Ids of 10000 and above stand for the id modulo 10000 in some records.
inline std::int32_t ReduceRecordKey(std::int32_t v) { return v >= 10000 ? v % 10000 : v; }

// Read modes of CHdrList::Read.
enum HdrReadMode : int {
    hdrReadOnly = 0,
    hdrReadNormalise = 1,     // normalise, but keep records tied to recorded data
    hdrReadNormaliseAll = 2,  // normalise everything
};

class CHdrList {
public:
    static constexpr double kDefaultGpsUtc = 18.0;
    static constexpr double kDefaultLengthFactor = 1.0;
    static constexpr std::uint32_t kCurrentVersionNumber = 700;
    static constexpr std::uint32_t kCurrentFormatBuild = 18;

    CHdrList() = default;
    CHdrList(const CHdrList& other);
    CHdrList& operator=(const CHdrList& other);
    CHdrList(CHdrList&& other) noexcept { *this = std::move(other); }
    CHdrList& operator=(CHdrList&& other) noexcept;
    ~CHdrList() = default;

    // ---- Entries -------------------------------------------------------
    void DeleteAllEntries();
    // Empties the list but keeps its entries' storage for the AddEntry calls
    // that follow, which reuse it in the old list order; the storage left over
    // is freed by ReleaseSpareEntries (or the next DeleteAllEntries). For a
    // list rebuilt whole, as a save does.
    void ClearForRefill();
    void ReleaseSpareEntries();
    std::size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    // All entries in list order.
    const std::vector<HdrEntryPtr>& Entries() const { return m_entries; }
    // The entries of one id in list order.
    std::vector<sHdrEntry*> EntriesOf(HeaderRecordId id) const;

    int CountEntries(HeaderRecordId id) const;
    // The data of the n-th (1-based) entry of `id`, nullptr when there are fewer;
    // `counted` receives the number of entries of the id counted until the search stopped.
    std::uint8_t* FindNthEntry(HeaderRecordId id, int n, int* counted = nullptr) const;
    std::uint8_t* GetNthData(HeaderRecordId id, int n) const { return FindNthEntry(id, n); }
    std::uint8_t* FindNthEntryWithLink(HeaderRecordId id, int n, std::int32_t& link) const;
    sHdrEntry* FindEntry(HeaderRecordId id, int n) const;
    // The first entry of `id`, or nullptr.
    sHdrEntry* FirstEntry(HeaderRecordId id) const { return FindEntry(id, 1); }

    // Appends an entry of `size` bytes, copied from `source` when given (zero otherwise).
    std::uint8_t* AddEntry(HeaderRecordId id, std::int32_t size, const void* source = nullptr, std::int32_t link = -1);
    bool DeleteNthEntry(HeaderRecordId id, int n);
    // Removes the entries of `id`; for 210 only those whose second int32 is `key`,
    // for 269 and 270 only those whose first int32 is `key`.
    void DeleteEntries(HeaderRecordId id, std::int32_t key = -1);
    // Removes one entry (by identity); false when it is not in the list.
    bool DeleteEntry(const sHdrEntry* entry);
    // Removes the given entries in one pass.
    void DeleteEntries(const std::vector<const sHdrEntry*>& entries);
    // Makes the entries of `id` equal to the buffers of `subList`, in its order.
    bool ReplaceEntries(const CHdrSubList& subList, HeaderRecordId id, std::int32_t size);

    // ---- File ----------------------------------------------------------
    // Appends the entries of block 33 (or block 1). On failure returns false with
    // GetLastError() set; with `report` the message also goes to the log.
    // Modes 1 and 2 normalise (see Normalise). `units`, when given, receives the
    // survey unit of record 153.
    bool Read(CZELFile& file, bool report = false, int mode = hdrReadOnly, Zel::SurveyUnits* units = nullptr);
    // Writes the list as one block 33 at the current position.
    bool Write(CZELFile& file, bool clearLinks = false);
    const std::string& GetLastError() const { return m_lastError; }
    // Writes a line per entry with a non-positive id or an empty record to a text
    // file at `path`; true when there was none.
    bool CheckIntegrity(const std::string& path) const;

    // ---- Cached values ---------------------------------------------------
    double GetGpsUtcCorrection() const { return m_gpsUtc; }
    double GetLengthUnitFactor() const { return m_lengthFactor; }

    // ---- Version (record 151) and normalisation --------------------------
    int GetFormatVersion() const;
    bool SetCurrentVersion(bool force);
    bool SetVersion(std::uint32_t first, std::uint32_t second);
    std::string GetVersionText() const;
    // The load-time normalisation of old record generations.
    void Normalise(int mode, bool hasRecordedData, Zel::SurveyUnits* units = nullptr);

    // ---- Stored objects (records 269 and 270) ----------------------------
    std::int32_t GetFreeObjectId() const;
    void WriteObjectBlob(std::int32_t objectId, const std::string& contentType,
                         const std::vector<std::uint8_t>& payload);
    void ReadObjectBlob(std::int32_t objectId, std::string& contentType, std::vector<std::uint8_t>& payload) const;
    void DeleteObjectBlob(std::int32_t objectId);

    // ---- Typed finders -----------------------------------------------------
    // The data of the first entry of `id` whose int32 at `offset` equals `value`
    // (values of 10000 and above reduced modulo 10000 when `mod` is set).
    std::uint8_t* FindRecordByInt(HeaderRecordId id, std::size_t offset, std::int32_t value, bool mod = false,
                                  std::int32_t* link = nullptr) const;
    // The data of the first entry of `id` holding the pair (a, b) at 0 and 4, either order.
    std::uint8_t* FindRecordByPair(HeaderRecordId id, std::int32_t a, std::int32_t b) const;

    std::uint8_t* FindRecord13ById(std::int32_t datumId) const;
    std::uint8_t* FindDatumShiftParameters(std::int32_t a, std::int32_t b) const
    {
        return FindRecordByPair(recDatumShiftParameters, a, b);
    }
    std::uint8_t* FindDatumEpochPair(std::int32_t a, std::int32_t b) const
    {
        return FindRecordByPair(recDatumEpochPair, a, b);
    }
    bool HasDatumPair(std::int32_t a, std::int32_t b) const { return FindRecordByPair(recDatumShift, a, b) != nullptr; }
    // Record 241 by its system id.
    std::uint8_t* FindRecord241ById(std::int32_t id) const;
    std::uint8_t* FindRecord197ById(std::int32_t objectId) const;
    // Record 201 by its node id (ids of 10000 and above reduced modulo 10000).
    std::uint8_t* FindRecord201ById(std::int32_t id) const;
    std::uint8_t* FindRecord201ByValues(std::int32_t value, float a, float b, float c) const;
    // Record 71 by its datum id.
    std::uint8_t* FindRecord71ById(std::int32_t id) const;
    // Record 220 by its first word.
    std::uint8_t* FindRecord220ByCode(std::int32_t code, std::int32_t* link = nullptr) const;
    std::uint8_t* FindBlobDirectoryByObjectId(std::int32_t objectId) const;
    // Records 166 to 169 by the object id at 40; a negative id gives the first record.
    std::uint8_t* FindShapeRecord(std::int32_t objectId, HeaderRecordId id = 166) const;
    // Record 268 of an object and slot; a negative object id gives the first record 268.
    std::uint8_t* FindShapeDescriptor(std::int32_t objectId, std::int32_t slot) const;
    // Record 230: with flag bit 0 the int32 at 0, with bit 1 the int32 at 4 (mod 10000).
    // Searches `subList` (records of 112 bytes) instead of the list when given.
    bool IsIdUsedInRecord230(std::int32_t id, int flags, const CHdrSubList* subList = nullptr) const;

    // ---- Composite operations ----------------------------------------------
    // Shape points are 28-byte images.
    void ReadObjectShapePoints(std::int32_t objectId, std::vector<std::uint8_t>& points) const;
    void WriteObjectShapePoints(std::int32_t objectId, const std::vector<std::uint8_t>& points);
    void ReadSettingsText(std::string& text, std::int32_t& blobObjectId) const;
    void WriteSettingsText(const std::string& text, std::int32_t blobObjectId = -1);
    // One 384-byte object record per object found in the header records.
    void CollectObjectRecords(std::vector<std::vector<std::uint8_t>>& objects) const;
    bool ApplyUnits(Zel::SurveyUnits& units) const;
    // The unit name of record 153 (UTF-8), or the name of unit 1.
    std::string GetUnitNameText() const;
    bool IsPrimaryDatumDefined() const { return FindRecord13ById(1) != nullptr; }
    bool FindWgs84Datum(std::int32_t& datumId, bool allowItrf) const;
    int GetWgs84DatumIndex(bool allowItrf) const;
    void CreateDatumPairRecords();
    bool ResetPositioningDatumReferences();
    bool ResetOldPositioningDatumReferences();
    bool ResetFixedNodeDatumReferences();
    bool SetPairEpoch(double epoch, bool force);
    // The current UTC time as a decimal year.
    bool SetPairEpochNow(bool force);
    // Copies of the records 241, 249 and 251 of an owner; `found` gets bits 1, 2, 4.
    void GetRecordWithTexts(std::int32_t ownerId, std::vector<std::uint8_t>& record241,
                            std::vector<std::uint8_t>& record249, std::vector<std::uint8_t>& record251,
                            int& found) const;
    // The datum id of a system of type 12 through records 73/205/258 and 71; -1 when missing.
    std::int32_t GetDatumIdForItem(const sSysEntry& system) const;
    std::int32_t GetDatumIdForItem(const sItemData& item) const;
    // Record 219 of a system of type 1 or 35; `code` is 85 or 222.
    std::uint8_t* FindRecord219ForItem(const sSysEntry& system, std::int32_t& link, std::int32_t& code) const;
    std::uint8_t* FindRecord219ForItem(const sItemData& item, std::int32_t& link, std::int32_t& code) const;
    void ReplaceDatumId(std::int32_t oldId, std::int32_t newId);
    void ReplaceOwnerId(std::int32_t oldId, std::int32_t newId);

private:
    void UpdateCachedValues(const sHdrEntry& entry);
    void RecomputeCachedValues();
    sHdrEntry& Append(HdrEntryPtr entry);
    // A new entry from the store of entries read from a block.
    HdrEntryPtr StoredEntry();
    bool Fail(bool report, const std::string& message);
    // Datum indices past the datums of the list become 0; with `patchOwner` the
    // record's key then becomes that of the survey datum.
    bool ResetDatumReferences(HeaderRecordId id, bool patchOwner);
    // The data of the first entry of `id` of at least Codec::kSize bytes whose
    // record `match` accepts.
    template <typename Codec, typename Match>
    std::uint8_t* FindFirstOf(HeaderRecordId id, Match match, std::int32_t* link = nullptr) const;

    // Normalisation steps.
    void NormaliseLineNames();
    void NormaliseOldGenerations(bool convertRecorded, const Zel::SurveyUnits* units);
    class COldGenerations;
    void NormaliseOldSystems();
    void NormaliseGnssHeights();
    void NormaliseObservationPairs();
    void NormaliseProjectionAngles();
    void NormalisePairConsistency();
    void NormaliseQuality();

    // Storage of the entries read from blocks, and the blocks their bytes refer to: freed with
    // the last entry (declared before the entries, so destroyed after them).
    union EntrySlot {
        sHdrEntry entry;
        EntrySlot() {}
        ~EntrySlot() {}
    };
    struct Store {
        std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
        std::vector<std::unique_ptr<EntrySlot[]>> entries;
        std::size_t entriesLeft = 0;
    };
    Store m_store;
    std::vector<HdrEntryPtr> m_entries;
    // Entries of the list before ClearForRefill, from m_nextSpare on not yet reused.
    std::vector<HdrEntryPtr> m_spare;
    std::size_t m_nextSpare = 0;
    double m_gpsUtc = kDefaultGpsUtc;
    double m_lengthFactor = kDefaultLengthFactor;
    std::string m_lastError;
};

// Copies of the records of one or two ids, each buffer of the size asked for.
class CHdrSubList {
public:
    CHdrSubList() = default;
    CHdrSubList(HeaderRecordId id, const CHdrList& list, std::int32_t size) { Fill(id, list, size); }
    CHdrSubList(HeaderRecordId first, HeaderRecordId second, const CHdrList& list, std::int32_t size)
    {
        FillTwoIds(first, second, list, size);
    }

    void Fill(HeaderRecordId id, const CHdrList& list, std::int32_t size);
    void FillTwoIds(HeaderRecordId first, HeaderRecordId second, const CHdrList& list, std::int32_t size);
    void DeleteAll() { m_buffers.clear(); }
    // Appends a zeroed buffer of `size` bytes (copied from `source` when given).
    std::vector<std::uint8_t>& Add(std::int32_t size, const void* source = nullptr);

    std::size_t GetCount() const { return m_buffers.size(); }
    bool IsEmpty() const { return m_buffers.empty(); }
    std::vector<std::uint8_t>& operator[](std::size_t i) { return m_buffers[i]; }
    const std::vector<std::uint8_t>& operator[](std::size_t i) const { return m_buffers[i]; }
    auto begin() { return m_buffers.begin(); }
    auto end() { return m_buffers.end(); }
    auto begin() const { return m_buffers.begin(); }
    auto end() const { return m_buffers.end(); }

private:
    std::vector<std::vector<std::uint8_t>> m_buffers;
};

// Sub-list searches: the first buffer whose int32 at 4 equals a positive id.
std::vector<std::uint8_t>* FindHdrSubListEntry(CHdrSubList& list, std::int32_t id);
// The int32 at 4 equals a non-zero key.
std::vector<std::uint8_t>* FindPtrListEntryByKey(CHdrSubList& list, std::int32_t key);
// ... and the int32 at 8 equals `key2`.
std::vector<std::uint8_t>* FindPtrListEntryByKeys(CHdrSubList& list, std::int32_t key, std::int32_t key2);
// The int32 at 0 and at 4 equal (a, b).
std::vector<std::uint8_t>* FindPairInList(CHdrSubList& list, std::int32_t a, std::int32_t b);

// Shape points (28 bytes each) and texts as stored in blobs.
constexpr std::size_t kShapePointSize = 28;
void EncodeShapePoints(const std::vector<std::uint8_t>& points, std::vector<std::uint8_t>& bytes);
void DecodeShapePoints(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& points);
void EncodeText(const std::string& text, std::vector<std::uint8_t>& bytes);
void DecodeText(const std::vector<std::uint8_t>& bytes, std::string& text);

inline constexpr const char* kVesselShapeContentType = "application/vnd.zel.vessel_shape";
inline constexpr const char* kWkt1ContentType = "application/vnd.zel.wkt1";

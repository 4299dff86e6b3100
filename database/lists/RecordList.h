#pragma once
// The common shape of the definition lists: fixed-size records owned by the
// list, in file order, each read from and written to one block.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"

// A record image of N bytes.
template <std::size_t N>
struct FixedRecord {
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> bytes{};
    std::span<std::uint8_t> Bytes() { return bytes; }
    std::span<const std::uint8_t> Bytes() const { return bytes; }
    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }
    bool operator==(const FixedRecord&) const = default;
};

// Changes the named fields of a record through its codec: `change` gets the fields
// ReadFields (declared with the record's list) gives, and they are written back.
template <std::size_t N, typename Change>
void EditFields(FixedRecord<N>& r, Change change)
{
    auto fields = ReadFields(r);
    change(fields);
    fields.WriteTo(r.bytes);
}

// Releases a record of a list: deleted, or (one of the store a list reads a block into) only
// destroyed, its storage going with the list's store.
template <typename Record>
struct ListRecordRelease {
    bool stored = false;
    void operator()(Record* r) const
    {
        if (stored)
            r->~Record();
        else
            delete r;
    }
};

// A list of records keyed by the int32 `KeyOfRecord` reads.
template <typename Record, std::int32_t (*KeyOfRecord)(const Record&)>
class CRecordList {
public:
    static constexpr std::size_t kRecordSize = Record::kSize;
    using RecordPtr = std::unique_ptr<Record, ListRecordRelease<Record>>;

    CRecordList() = default;
    explicit CRecordList(const CRecordList* other)
    {
        if (other)
            CopyFrom(*other);
    }
    CRecordList(const CRecordList& other) { CopyFrom(other); }
    CRecordList& operator=(const CRecordList& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    CRecordList(CRecordList&& other) noexcept { *this = std::move(other); }
    CRecordList& operator=(CRecordList&& other) noexcept
    {
        if (this != &other) {
            // The records go before the store they may lie in.
            DeleteAll();
            m_store = std::move(other.m_store);
            m_records = std::move(other.m_records);
            other.m_store = Store();
            other.m_records.clear();
        }
        return *this;
    }
    ~CRecordList() = default;

    void CopyFrom(const CRecordList& other)
    {
        if (this == &other)
            return;
        DeleteAll();
        for (const auto& r : other.m_records)
            Add(*r);
    }
    void DeleteAll()
    {
        m_records.clear();
        m_store = Store();
    }
    std::size_t GetCount() const { return m_records.size(); }
    bool IsEmpty() const { return m_records.empty(); }
    Record& operator[](std::size_t i) { return *m_records[i]; }
    const Record& operator[](std::size_t i) const { return *m_records[i]; }

    Record* Add(const Record& r)
    {
        m_records.push_back(RecordPtr(new Record(r)));
        return m_records.back().get();
    }
    // As Add, the copy made in the list's store, which is freed with the list's records (not
    // record by record): for the many records a block read adds.
    Record* AddToStore(const Record& r)
    {
        if (m_store.left == 0) {
            m_store.chunks.push_back(std::make_unique<Slot[]>(kRecordsPerChunk));
            m_store.left = kRecordsPerChunk;
        }
        Slot& slot = m_store.chunks.back()[kRecordsPerChunk - m_store.left--];
        m_records.push_back(RecordPtr(new (&slot.record) Record(r), ListRecordRelease<Record>{true}));
        return m_records.back().get();
    }
    // Removes (and frees) one record; false when it is not in the list.
    bool Remove(const Record* r)
    {
        auto it = std::find_if(m_records.begin(), m_records.end(), [r](const auto& p) { return p.get() == r; });
        if (it == m_records.end())
            return false;
        m_records.erase(it);
        return true;
    }
    template <typename Pred>
    void RemoveIf(Pred pred)
    {
        std::erase_if(m_records, [&](const auto& p) { return pred(*p); });
    }

    static std::int32_t KeyOf(const Record& r) { return KeyOfRecord(r); }

    // The first record whose key equals `id`; nullptr for ids below 1.
    Record* FindById(std::int32_t id) const
    {
        if (id <= 0)
            return nullptr;
        return FindFirst([id](const Record& r) { return KeyOf(r) == id; });
    }

    template <typename Pred>
    Record* FindFirst(Pred pred) const
    {
        for (const auto& r : m_records)
            if (pred(*r))
                return r.get();
        return nullptr;
    }
    template <typename Pred>
    Record* FindNth(int n, Pred pred) const
    {
        if (n < 1)
            return nullptr;
        for (const auto& r : m_records)
            if (pred(*r) && --n == 0)
                return r.get();
        return nullptr;
    }
    template <typename Pred>
    int CountIf(Pred pred) const
    {
        return static_cast<int>(
            std::count_if(m_records.begin(), m_records.end(), [&](const auto& p) { return pred(*p); }));
    }
    // Appends copies of the records of `source` that pass `pred`.
    template <typename Pred>
    void CopyIf(const CRecordList& source, Pred pred)
    {
        for (const auto& r : source.m_records)
            if (pred(*r))
                Add(*r);
    }

    // The count difference when counts differ; else 999 for a record whose key is
    // below 1 or missing in `other`, -1/1 at the first differing byte, 0 when equal.
    std::int32_t Compare(const CRecordList& other) const
    {
        if (GetCount() != other.GetCount())
            return static_cast<std::int32_t>(GetCount()) - static_cast<std::int32_t>(other.GetCount());
        for (const auto& r : m_records) {
            const Record* o = other.FindById(KeyOf(*r));
            if (KeyOf(*r) <= 0 || !o)
                return 999;
            const int c = std::memcmp(r->bytes.data(), o->bytes.data(), kRecordSize);
            if (c != 0)
                return c < 0 ? -1 : 1;
        }
        return 0;
    }

    auto begin() { return m_records.begin(); }
    auto end() { return m_records.end(); }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

protected:
    // Writes every record (after `prepare`) as one block `blockId`.
    void WriteRecords(CZELFile& file, std::int32_t blockId, const std::function<void(Record&)>& prepare = {})
    {
        const std::uint64_t start = file.BeginBlock();
        for (auto& r : m_records) {
            if (prepare)
                prepare(*r);
            file.Write(r->bytes.data(), kRecordSize);
        }
        file.EndBlock(start, file.GetPosition() - start, blockId);
    }

    // Reads the block header at the current position, then calls `readOne` for
    // every stored record of `storedSize` bytes inside the block (whole records only;
    // the block is cut at the end of the file). Returns the block id, or -1 when no
    // header could be read.
    static std::int32_t ReadRecords(CZELFile& file, std::size_t storedSize,
                                    const std::function<bool(std::span<const std::uint8_t>)>& readOne,
                                    const std::function<std::size_t(std::int32_t)>& sizeOfBlock = {})
    {
        sBlockHeader header;
        if (!file.ReadBlockHeader(header))
            return -1;
        if (sizeOfBlock)
            storedSize = sizeOfBlock(header.id);
        if (storedSize == 0)
            return header.id;
        const std::uint64_t start = file.GetPosition();
        const std::uint64_t end = start + std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
        std::vector<std::uint8_t> buffer(storedSize);
        while (file.GetPosition() + storedSize <= end) {
            if (file.Read(buffer.data(), storedSize) != storedSize)
                break;
            if (!readOne(buffer))
                break;
        }
        return header.id;
    }

    // Storage of the records AddToStore makes (declared before the records, so destroyed after them).
    static constexpr std::size_t kRecordsPerChunk = 256;
    union Slot {
        Record record;
        Slot() {}
        ~Slot() {}
    };
    struct Store {
        std::vector<std::unique_ptr<Slot[]>> chunks;
        std::size_t left = 0;
    };
    Store m_store;
    std::vector<RecordPtr> m_records;
};

/*
 * Keeps the header records of a file as an ordered list of entries and reads, writes, searches and
 * edits them. Read loads the whole block into a buffer owned by the list's store, and the entries
 * refer to their bytes inside it until they outgrow their part or are copied. The store must
 * therefore outlive the entries, which sets the order in every clearing and moving step. New
 * entries pass through Append, which keeps the cached GPS-UTC difference and length factor in
 * step. Sub-lists hold separate fixed-size copies of the records of one or two ids.
 */
#include "database/records/HdrList.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "database/codecs/BlobRecords.h"
#include "database/codecs/DredgeRecords.h"
#include "database/codecs/HeaderBlockRecords.h"
#include "database/codecs/KeyWords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/ZelFile.h"
#include "database/records/SurveyUnitRecord.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/FileReplace.h"

namespace {

using Zel::Codecs::HeaderEntryHead;

HdrEntryPtr CloneEntry(const sHdrEntry& e) { return HdrEntryPtr(new sHdrEntry(e)); }

// Entries of a store's chunk.
constexpr std::size_t kStoredEntriesPerChunk = 4096;

}  // namespace

// ---- Entry bytes ------------------------------------------------------------

HdrEntryBytes::HdrEntryBytes(HdrEntryBytes&& other) noexcept : m_own(std::move(other.m_own))
{
    // Bytes that lie in a list's block are copied, not handed over, because the block may be
    // released before the new owner.
    if (other.m_part)
        m_own.assign(other.m_part, other.m_part + other.m_partSize);
    other.m_part = nullptr;
    other.m_own.clear();
}

HdrEntryBytes& HdrEntryBytes::operator=(const HdrEntryBytes& other)
{
    if (this != &other) {
        // The copy owns its bytes even when the source only refers to a block.
        m_own.assign(other.begin(), other.end());
        m_part = nullptr;
    }
    return *this;
}

HdrEntryBytes& HdrEntryBytes::operator=(HdrEntryBytes&& other) noexcept
{
    // Without this test a self-move would clear its own bytes at the end.
    if (this != &other) {
        if (other.m_part)
            m_own.assign(other.m_part, other.m_part + other.m_partSize);
        else
            m_own = std::move(other.m_own);
        m_part = nullptr;
        other.m_part = nullptr;
        other.m_own.clear();
    }
    return *this;
}

HdrEntryBytes& HdrEntryBytes::operator=(std::vector<std::uint8_t> bytes)
{
    m_own = std::move(bytes);
    m_part = nullptr;
    return *this;
}

void HdrEntryBytes::assign(std::size_t count, std::uint8_t value)
{
    // A count that fits is written in place, and the part shrinks for good: after a part of 12
    // bytes is assigned 8, a later count of 12 no longer fits and goes to own memory.
    if (m_part && count <= m_partSize) {
        std::fill_n(m_part, count, value);
        m_partSize = count;
        return;
    }
    m_own.assign(count, value);
    m_part = nullptr;
}

void HdrEntryBytes::resize(std::size_t count, std::uint8_t value)
{
    // Shrinking keeps the bytes where they are. Growing a part from 12 to 16 bytes first copies
    // the 12 and then adds four of `value`, so the bytes of the next record in the block are not
    // touched.
    if (m_part && count <= m_partSize) {
        m_partSize = count;
        return;
    }
    Own();
    m_own.resize(count, value);
}

// Takes no ownership: the memory must outlive this object or the next call that gives it its own
// bytes. Writing through it changes the block.
void HdrEntryBytes::Refer(std::uint8_t* part, std::size_t size)
{
    m_own.clear();
    m_part = part;
    m_partSize = size;
}

void HdrEntryBytes::Own()
{
    if (!m_part)
        return;
    m_own.assign(m_part, m_part + m_partSize);
    m_part = nullptr;
}

// ---- Construction ---------------------------------------------------------

CHdrList::CHdrList(const CHdrList& other) { *this = other; }

// Entries are cloned one by one, so the copy does not depend on the other list's store. The cached
// values are worked out again from the clones.
CHdrList& CHdrList::operator=(const CHdrList& other)
{
    if (this == &other)
        return *this;
    DeleteAllEntries();
    m_entries.reserve(other.m_entries.size());
    for (const auto& e : other.m_entries)
        m_entries.push_back(CloneEntry(*e));
    RecomputeCachedValues();
    m_lastError = other.m_lastError;
    return *this;
}

CHdrList& CHdrList::operator=(CHdrList&& other) noexcept
{
    if (this != &other) {
        // The entries go before the store they may lie in.
        DeleteAllEntries();
        // The buffers and chunks keep their addresses when the store moves, so entries that refer
        // to them stay valid.
        m_store = std::move(other.m_store);
        m_entries = std::move(other.m_entries);
        m_spare = std::move(other.m_spare);
        m_nextSpare = std::exchange(other.m_nextSpare, 0);
        m_gpsUtc = other.m_gpsUtc;
        m_lengthFactor = other.m_lengthFactor;
        m_lastError = std::move(other.m_lastError);
        // A moved-from store could still count free slots while its chunk list is empty, and
        // StoredEntry would then use a chunk that is not there. A fresh store starts at none left.
        other.m_store = Store();
        other.m_entries.clear();
        other.m_spare.clear();
    }
    return *this;
}

// Entries and spares go first because both may lie in the store or refer to its blocks. The cached
// values are left as they are; RecomputeCachedValues resets them.
void CHdrList::DeleteAllEntries()
{
    m_entries.clear();
    ReleaseSpareEntries();
    m_store = Store();
}

HdrEntryPtr CHdrList::StoredEntry()
{
    if (m_store.entriesLeft == 0) {
        m_store.entries.push_back(std::make_unique<EntrySlot[]>(kStoredEntriesPerChunk));
        m_store.entriesLeft = kStoredEntriesPerChunk;
    }
    // Slots are handed out from the front: with 4096 left the index is 0, with 4095 left it is 1.
    // Chunks do not move when another is added, so entry addresses stay fixed.
    EntrySlot& slot = m_store.entries.back()[kStoredEntriesPerChunk - m_store.entriesLeft--];
    // The flag marks an entry whose memory belongs to the store.
    return HdrEntryPtr(new (&slot.entry) sHdrEntry(), HdrEntryRelease{true});
}

// Sets the present entries aside so that AddEntry can reuse them and the capacity of their data.
// The store is kept because spares may still lie in it.
void CHdrList::ClearForRefill()
{
    ReleaseSpareEntries();
    // The spare list was just emptied, so the swap also leaves the list of entries empty.
    m_spare.swap(m_entries);
    m_entries.reserve(m_spare.size());
}

void CHdrList::ReleaseSpareEntries()
{
    m_spare.clear();
    m_nextSpare = 0;
}

// A record too short for its value leaves the cached one unchanged. The last entry handled wins.
void CHdrList::UpdateCachedValues(const sHdrEntry& entry)
{
    if (entry.recordId == recUtcToGps && entry.data.size() >= 4)
        m_gpsUtc = Zel::Codecs::UtcToGpsRecord::Read(entry.data).gpsMinusUtc;
    else if (entry.recordId == recSurveyUnit && SurveyUnitRecord::Holds(entry.data))
        m_lengthFactor = SurveyUnitRecord::Factor(entry.data);
}

// Starts from the defaults, so a list without these records does not keep values from earlier
// contents.
void CHdrList::RecomputeCachedValues()
{
    m_gpsUtc = kDefaultGpsUtc;
    m_lengthFactor = kDefaultLengthFactor;
    for (const auto& e : m_entries)
        UpdateCachedValues(*e);
}

sHdrEntry& CHdrList::Append(HdrEntryPtr entry)
{
    // Reads the record id and data, so both must be set before an entry is appended.
    UpdateCachedValues(*entry);
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

// ---- Entries ----------------------------------------------------------------

std::vector<sHdrEntry*> CHdrList::EntriesOf(HeaderRecordId id) const
{
    // The pointers stay valid when entries are added, since the list holds each one by pointer,
    // but not once their entry is deleted.
    std::vector<sHdrEntry*> out;
    for (const auto& e : m_entries)
        if (e->recordId == id)
            out.push_back(e.get());
    return out;
}

int CHdrList::CountEntries(HeaderRecordId id) const
{
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [id](const auto& e) { return e->recordId == id; }));
}

sHdrEntry* CHdrList::FindEntry(HeaderRecordId id, int n) const
{
    // Counting starts at 1; 0 and negative numbers find nothing.
    if (n < 1)
        return nullptr;
    int seen = 0;
    for (const auto& e : m_entries)
        if (e->recordId == id && ++seen == n)
            return e.get();
    return nullptr;
}

std::uint8_t* CHdrList::FindNthEntry(HeaderRecordId id, int n, int* counted) const
{
    int seen = 0;
    sHdrEntry* found = nullptr;
    if (n >= 1) {
        for (const auto& e : m_entries) {
            if (e->recordId == id && ++seen == n) {
                found = e.get();
                break;
            }
        }
    }
    // When the entry is found this is `n`, otherwise the number of entries with that id: with
    // three entries and n = 5 the caller gets null and a count of 3. For n below 1 the count is 0.
    if (counted)
        *counted = seen;
    return found ? found->data.data() : nullptr;
}

std::uint8_t* CHdrList::FindNthEntryWithLink(HeaderRecordId id, int n, std::int32_t& link) const
{
    sHdrEntry* e = FindEntry(id, n);
    if (!e)
        return nullptr;
    // Set only on success; otherwise the caller's value stays.
    link = e->link;
    return e->data.data();
}

// Without a source the data is filled with zeros, and a negative size counts as 0. The returned
// pointer leads into the entry's data and lasts until that data is resized or the entry goes.
std::uint8_t* CHdrList::AddEntry(HeaderRecordId id, std::int32_t size, const void* source, std::int32_t link)
{
    HdrEntryPtr e;
    if (m_nextSpare < m_spare.size()) {
        // Every field as a new entry has it; the data keeps its capacity.
        e = std::move(m_spare[m_nextSpare++]);
        e->secondLink = -1;
        e->filePosition = -1;
        e->flag = 0;
    } else {
        e = HdrEntryPtr(new sHdrEntry());
    }
    e->recordId = id;
    if (source && size > 0)
        e->data.assign(static_cast<const std::uint8_t*>(source), static_cast<const std::uint8_t*>(source) + size);
    else
        e->data.assign(static_cast<std::size_t>(std::max(size, 0)), 0);
    e->link = link;
    // Comes last because Append reads the finished id and data for the cached values.
    return Append(std::move(e)).data.data();
}

// The pointer is only compared, never followed, so null or an entry of another list gives false.
bool CHdrList::DeleteEntry(const sHdrEntry* entry)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [entry](const auto& e) { return e.get() == entry; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

void CHdrList::DeleteEntries(const std::vector<const sHdrEntry*>& entries)
{
    if (entries.empty())
        return;
    // The set allows a single pass over the list however many entries are to go. Pointers that are
    // not in the list have no effect.
    const std::unordered_set<const sHdrEntry*> doomed(entries.begin(), entries.end());
    std::erase_if(m_entries, [&doomed](const auto& e) { return doomed.count(e.get()) != 0; });
}

bool CHdrList::DeleteNthEntry(HeaderRecordId id, int n) { return DeleteEntry(FindEntry(id, n)); }

// The key counts only for head model cells and the two blob records, and one of these too short to
// hold its object id is kept. For other ids every entry with the id goes.
void CHdrList::DeleteEntries(HeaderRecordId id, std::int32_t key)
{
    std::erase_if(m_entries, [id, key](const auto& e) {
        if (e->recordId != id)
            return false;
        if (id == recHeadModelCell)
            return e->data.size() >= 8 && Zel::Codecs::HeadModelCell::ReadObjectId(e->data) == key;
        if (id == recBlobDirectory || id == recBlobPiece)  // both have the object id at 0
            return e->data.size() >= 4 && Zel::Codecs::BlobDirectory::ReadObjectId(e->data) == key;
        return true;
    });
}

// First brings the number of entries to that of the sub-list, then overwrites them in list order.
// With 5 entries and 3 wanted, the first two are deleted and the remaining three are filled;
// missing ones are added at the end of the list. Links of entries that stay are kept.
bool CHdrList::ReplaceEntries(const CHdrSubList& subList, HeaderRecordId id, std::int32_t size)
{
    int have = CountEntries(id);
    const int want = static_cast<int>(subList.GetCount());
    while (have > want) {
        if (!DeleteNthEntry(id, 1))
            return false;
        --have;
    }
    for (; have < want; ++have)
        AddEntry(id, size);
    std::size_t i = 0;
    for (sHdrEntry* e : EntriesOf(id)) {
        const auto& src = subList[i++];
        // Zeroing first gives a shorter source a tail of zeros; a longer one is cut off at `size`.
        e->data.assign(static_cast<std::size_t>(std::max(size, 0)), 0);
        std::copy_n(src.begin(), std::min(src.size(), e->data.size()), e->data.begin());
        // These bytes were changed without going through Append, so the cached values must be
        // updated here.
        UpdateCachedValues(*e);
    }
    return true;
}

// ---- File -----------------------------------------------------------------

bool CHdrList::Fail(bool report, const std::string& message)
{
    // The message is kept even when it is not logged. The result is always false, so callers can
    // return it directly.
    m_lastError = message;
    if (report)
        ZLog::LogMessage(ZLog::Warning, "%s", message.c_str());
    return false;
}

// Adds to the entries already held and does not clear them. After a failure partway, the entries
// read before it stay in the list.
bool CHdrList::Read(CZELFile& file, bool report, int mode, Zel::SurveyUnits* units)
{
    m_lastError.clear();
    const std::string title = file.GetFileTitle();
    if (file.GetBlockCount() > CZELFile::kMaxSearchedBlocks)
        return Fail(report,
                    FormatString("Damaged file %s: more than %d blocks", title.c_str(), CZELFile::kMaxSearchedBlocks));
    // Asked before the header block is looked up, because the block header is then read from where
    // the last search left the file.
    const bool hasRecordedData = file.FindBlock(blockObservationEvents);

    if (file.FindBlock(blockHeaderDefinitions) || file.FindBlock(blockHeaderDefinitionsOld)) {
        sBlockHeader block;
        if (!file.ReadBlockHeader(block))
            return Fail(report, FormatString("No header records found in file %s", title.c_str()));
        const bool current = block.id == blockHeaderDefinitions;
        const std::uint64_t start = file.GetPosition();
        const std::uint64_t blockSize = block.DataSize();
        // Checked before the buffer is allocated, so a damaged size cannot ask for more memory
        // than the file has bytes.
        if (blockSize > file.RemainingBytes())
            return Fail(report, FormatString("Header records run past the end of file %s", title.c_str()));
        // The block is read whole into a buffer the read fills (not zeroed first); its
        // entries are taken from memory.
        // The entries' bytes stay in it: it is kept in the list's store (also when the read
        // fails after some entries) unless no entry refers to it.
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(blockSize));
        const std::span<std::uint8_t> bytes(buffer.get(), static_cast<std::size_t>(blockSize));
        if (file.Read(buffer.get(), bytes.size()) != bytes.size())
            return Fail(report, FormatString("Truncated header record in file %s", title.c_str()));
        // Moving the buffer does not change its address, so `bytes` stays valid. It goes into the
        // store before any entry refers to it, which covers the early returns below.
        m_store.blocks.push_back(std::move(buffer));
        bool referred = false;
        std::size_t at = 0;
        // Cannot wrap below 0, since `at` only moves on after the size has been checked against
        // what is left.
        auto left = [&]() { return blockSize - at; };
        auto readInt32 = [&](std::int32_t& value) {
            using Zel::BlockFile::FileWord;
            if (left() < FileWord::kSize)
                return false;
            value = FileWord::Read(bytes.subspan(at, FileWord::kSize)).value;
            at += FileWord::kSize;
            return true;
        };

        while (at + Zel::BlockFile::FileWord::kSize <= blockSize) {
            HdrEntryPtr e = StoredEntry();
            std::uint64_t size = 0;
            if (current) {
                if (left() < HeaderEntryHead::kSize)
                    return Fail(report, FormatString("Truncated header record in file %s", title.c_str()));
                const HeaderEntryHead head = HeaderEntryHead::Read(bytes.subspan(at, HeaderEntryHead::kSize));
                at += HeaderEntryHead::kSize;
                const std::int32_t stored = head.size;
                e->flag = head.flag;
                e->recordId = head.recordId;
                // 0 means that the id has no fixed size; the size stored in the file is then taken
                // as it is.
                const int fixed = GetHeaderRecordSize(e->recordId);
                if (stored < 0 || (fixed != 0 && fixed != stored))
                    return Fail(report, FormatString("Unsupported header record in file %s: record %d of %d bytes, "
                                                     "%s",
                                                     title.c_str(), e->recordId, stored,
                                                     stored < 0 ? "a size below 0"
                                                                : FormatString("its size is %d bytes", fixed).c_str()));
                size = static_cast<std::uint64_t>(stored);
            } else {
                if (!readInt32(e->recordId))
                    break;
                const int fixed = GetHeaderRecordSize(e->recordId);
                if (fixed == 0)
                    return Fail(report, FormatString("Unsupported header record in file %s: record %d, whose size "
                                                     "an entry without a size field cannot give",
                                                     title.c_str(), e->recordId));
                size = static_cast<std::uint64_t>(fixed);
            }
            if (size > left())
                return Fail(report, FormatString("Header record %d runs past its block in file %s", e->recordId,
                                                 title.c_str()));
            // No bytes are copied; the entry works directly on the block's memory.
            e->data.Refer(bytes.data() + at, static_cast<std::size_t>(size));
            referred = true;
            at += static_cast<std::size_t>(size);
            // The position just behind the data, where the link is stored: for a block starting at
            // 1000 and data ending at offset 60, this is 1060. Write sets the same position.
            e->filePosition = static_cast<std::int64_t>(start + at);
            // The block may end right after the last entry's data; the missing link then becomes
            // -1.
            if (!readInt32(e->link))
                e->link = -1;
            if (!current && !readInt32(e->secondLink))
                e->secondLink = -1;
            Append(std::move(e));
        }
        // Without entries nothing needs the buffer, so it is released at once.
        if (!referred)
            m_store.blocks.pop_back();
        // Where reading entry by entry would have stopped.
        file.Seek(static_cast<std::int64_t>(start + at), Zel::File::begin);
    } else {
        return Fail(report, FormatString("No header records found in file %s", title.c_str()));
    }

    // Without a block of observation events the links are dropped, also for entries that were in
    // the list before.
    if (!hasRecordedData)
        for (auto& e : m_entries)
            e->link = -1;
    if (mode == hdrReadNormalise || mode == hdrReadNormaliseAll)
        Normalise(mode, hasRecordedData, units);
    return true;
}

// Writes the current form whichever form was read, so second links are not stored. It also changes
// the entries: their file positions are set anew, and with `clearLinks` their links become -1 in
// memory too.
bool CHdrList::Write(CZELFile& file, bool clearLinks)
{
    using Zel::BlockFile::FileWord;
    const std::uint64_t start = file.BeginBlock();
    // Each entry (head, data, link) is put together here and written at once.
    std::vector<std::uint8_t> image;
    for (auto& e : m_entries) {
        const std::size_t size = e->data.size();
        // The buffer is reused, and resizing keeps old bytes, so the head and link areas are
        // zeroed before they are filled.
        image.resize(HeaderEntryHead::kSize + size + FileWord::kSize);
        const std::span<std::uint8_t> out(image);
        std::fill_n(out.begin(), HeaderEntryHead::kSize, std::uint8_t{0});
        std::fill_n(out.end() - FileWord::kSize, FileWord::kSize, std::uint8_t{0});
        HeaderEntryHead{e->Size(), e->flag, e->recordId}.WriteTo(out.first(HeaderEntryHead::kSize));
        std::copy(e->data.begin(), e->data.end(), out.begin() + HeaderEntryHead::kSize);
        if (clearLinks)
            e->link = -1;
        FileWord{e->link}.WriteTo(out.last(FileWord::kSize));
        e->filePosition = static_cast<std::int64_t>(file.GetPosition() + HeaderEntryHead::kSize + size);
        file.Write(image.data(), image.size());
    }
    file.EndBlock(start, file.GetPosition() - start, blockHeaderDefinitions);
    return true;
}

// The report replaces the file at `path`; a report that cannot be written throws
// Zel::FileException and keeps the last one.
bool CHdrList::CheckIntegrity(const std::string& path) const
{
    std::string report;
    bool clean = true;
    int index = 0;
    for (const auto& e : m_entries) {
        ++index;
        // An entry passes when its id is above 0 and it has data. The index in the report counts
        // from 1 over all entries.
        if (e->recordId > 0 && e->Size() != 0)
            continue;
        clean = false;
        report += FormatString("pHdrEntry %d Size %d RecId %d \n", index, e->Size(), e->recordId);
    }
    // Also written when nothing was found; the file is then empty.
    Zel::ReplaceFileContent(path, report);
    return clean;
}

// ---- Sub-lists ----------------------------------------------------------------

std::vector<std::uint8_t>& CHdrSubList::Add(std::int32_t size, const void* source)
{
    auto& b = m_buffers.emplace_back(static_cast<std::size_t>(std::max(size, 0)), 0);
    if (source && size > 0)
        std::copy_n(static_cast<const std::uint8_t*>(source), size, b.begin());
    return b;
}

// Giving the same id twice does not duplicate entries, since each one is tested once against both.
void CHdrSubList::Fill(HeaderRecordId id, const CHdrList& list, std::int32_t size) { FillTwoIds(id, id, list, size); }

// Drops the earlier contents and takes the matching entries in list order, each brought to `size`
// bytes. With size 8, a 12-byte entry is cut to its first 8 bytes and a 5-byte entry gets three
// zeros at the end.
void CHdrSubList::FillTwoIds(HeaderRecordId first, HeaderRecordId second, const CHdrList& list, std::int32_t size)
{
    m_buffers.clear();
    for (const auto& e : list.Entries()) {
        if (e->recordId != first && e->recordId != second)
            continue;
        auto& b = Add(size);
        std::copy_n(e->data.begin(), std::min(e->data.size(), b.size()), b.begin());
    }
}

namespace {

// Returns the first match as a pointer into the list, so changes made through it reach the
// sub-list but not the header list it was filled from.
template <typename Pred>
std::vector<std::uint8_t>* FindInSubList(CHdrSubList& list, Pred pred)
{
    for (auto& b : list)
        if (pred(b))
            return &b;
    return nullptr;
}

bool IntAt(const std::vector<std::uint8_t>& b, std::size_t off, std::int32_t v)
{
    return Zel::Codecs::KeyWord(b, off) == v;
}

}  // namespace

std::vector<std::uint8_t>* FindHdrSubListEntry(CHdrSubList& list, std::int32_t id)
{
    // Ids start at 1, so a buffer that is still all zeros is never taken for a match.
    if (id < 1)
        return nullptr;
    return FindInSubList(list, [id](const auto& b) { return IntAt(b, 4, id); });
}

std::vector<std::uint8_t>* FindPtrListEntryByKey(CHdrSubList& list, std::int32_t key)
{
    // Only 0 stands for no key; negative keys are searched for, unlike in FindHdrSubListEntry.
    if (key == 0)
        return nullptr;
    return FindInSubList(list, [key](const auto& b) { return IntAt(b, 4, key); });
}

std::vector<std::uint8_t>* FindPtrListEntryByKeys(CHdrSubList& list, std::int32_t key, std::int32_t key2)
{
    // Only the first key is tested for 0; `key2` may be 0 and must then match a 0 at offset 8.
    if (key == 0)
        return nullptr;
    return FindInSubList(list, [=](const auto& b) { return IntAt(b, 4, key) && IntAt(b, 8, key2); });
}

// Compares the words at 0 and 4 instead of 4 and 8, and excludes no value: the pair 0, 0 finds a
// zero-filled buffer.
std::vector<std::uint8_t>* FindPairInList(CHdrSubList& list, std::int32_t a, std::int32_t b)
{
    return FindInSubList(list, [=](const auto& r) { return IntAt(r, 0, a) && IntAt(r, 4, b); });
}

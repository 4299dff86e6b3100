/*
 * Converts database lists to and from buffers of a CIpcBufferSet. The header list becomes one run
 * of bytes, because its entries differ in length, while the other lists use equal-sized elements,
 * most of them through WriteRecords and ReadRecords. Loading appends to the list it is given, so a
 * caller that wants a replacement empties the list first. The caller holds the set's lock around
 * each call, in writing mode for saving, and the slot must already exist.
 */
#include "database/file/IpcListExchange.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "database/codecs/IpcRecords.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/SnippetSettings.h"
#include "database/records/HdrList.h"

using Zel::Codecs::IpcHeaderEntry;
using Zel::Codecs::IpcOutputDefinition;
// The loader advances by one constant and decodes with the other, so they must agree.
static_assert(IpcHeaderEntry::kSize == kIpcHeaderEntrySize);

bool SaveHdrListToIpcBuffer(const CHdrList& list, CIpcBufferSet& set, int slot)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& e : list.Entries()) {
        std::array<std::uint8_t, IpcHeaderEntry::kSize> image{};
        // The data pointer stays 0: nothing of this process's memory is shared.
        IpcHeaderEntry entry;
        entry.recordId = e->recordId;
        // The loader steps over the data by this size, so it has to equal the number of bytes
        // appended from e->data below.
        entry.size = e->Size();
        entry.link = e->link;
        entry.secondLink = e->secondLink;
        entry.filePosition = static_cast<std::int32_t>(e->filePosition);
        entry.flag = e->flag;
        entry.WriteTo(image);
        bytes.insert(bytes.end(), image.begin(), image.end());
        bytes.insert(bytes.end(), e->data.begin(), e->data.end());
    }
    // The count stored is of entries, not bytes; the byte image has no end mark, so the loader
    // relies on it to know when to stop.
    return set.WriteBytes(slot, bytes, static_cast<std::uint32_t>(list.GetCount()));
}

bool LoadHdrListFromIpcBuffer(CHdrList& list, CIpcBufferSet& set, int slot)
{
    std::vector<std::uint8_t> bytes;
    if (!set.ReadBytes(slot, bytes))
        return false;
    const std::int32_t count = set.GetElementCount(slot);
    struct Parsed {
        std::int32_t id, link;
        std::size_t offset, size;
    };
    // Positions are collected first and the list is changed only once the whole image has parsed.
    // Two entries with 10 and 0 data bytes take 28 + 10 + 28 = 66 bytes, with data offsets 28 and
    // 66.
    std::vector<Parsed> parsed;
    std::size_t pos = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // `pos` never exceeds the image size, so this subtraction can't wrap.
        if (bytes.size() - pos < kIpcHeaderEntrySize)
            return false;
        const IpcHeaderEntry entry = IpcHeaderEntry::Read(std::span(bytes).subspan(pos, IpcHeaderEntry::kSize));
        const std::int32_t size = entry.size;
        pos += kIpcHeaderEntrySize;
        // The sign is tested before the cast, which would turn a negative size into a huge one. A
        // size of 0 is valid, even at the very end of the image.
        if (size < 0 || static_cast<std::size_t>(size) > bytes.size() - pos)
            return false;
        parsed.push_back({entry.recordId, entry.link, pos, static_cast<std::size_t>(size)});
        pos += static_cast<std::size_t>(size);
    }
    for (const auto& p : parsed)
        list.AddEntry(p.id, static_cast<std::int32_t>(p.size), bytes.data() + p.offset, p.link);
    return true;
}

bool SaveSubListToIpcBuffer(const CHdrSubList& list, CIpcBufferSet& set, int slot)
{
    int element = 1;
    for (const auto& buffer : list) {
        // An empty buffer can't be stored as an element and makes the save fail. Elements written
        // before it stay in the slot, but the count isn't updated.
        if (buffer.empty() ||
            !set.WriteElementResize(slot, element, buffer.data(), static_cast<std::uint32_t>(buffer.size())))
            return false;
        ++element;
    }
    return set.SetElementCount(slot, static_cast<std::uint32_t>(list.GetCount()));
}

bool LoadSubListFromIpcBuffer(CHdrSubList& list, CIpcBufferSet& set, int slot)
{
    // The slot's own element size is used, so ReadRecords can't fail on a size mismatch, and every
    // entry added has that same size.
    const std::uint32_t size = set.GetElementSize(slot);
    return set.ReadRecords(slot, size, [&](std::span<const std::uint8_t> data) {
        list.Add(static_cast<std::int32_t>(data.size()), data.data());
    });
}

bool SaveSnippetsToIpcBuffer(const CSnippetSettingsArray& list, CIpcBufferSet& set, int slot)
{
    std::vector<CSnippetSettings::Record> records;
    for (const auto& s : list.items)
        records.push_back(s.ToRecord());
    // The spans point into `records`, so they are made only after the last push_back, which could
    // move the records, and `records` must live until WriteRecords returns.
    const std::vector<std::span<const std::uint8_t>> images(records.begin(), records.end());
    return set.WriteRecords(slot, images, CSnippetSettings::kRecordSize);
}

bool LoadSnippetsFromIpcBuffer(CSnippetSettingsArray& list, CIpcBufferSet& set, int slot)
{
    // ReadRecords passes on spans of exactly kRecordSize bytes, so the copy fits the record. If it
    // fails partway, the items already appended stay in the list.
    return set.ReadRecords(slot, CSnippetSettings::kRecordSize, [&](std::span<const std::uint8_t> data) {
        CSnippetSettings::Record r;
        std::copy(data.begin(), data.end(), r.begin());
        CSnippetSettings s;
        s.FromRecord(r);
        list.items.push_back(std::move(s));
    });
}

bool SaveOutputDefsToIpcBuffer(const COutputDefList& list, CIpcBufferSet& set, int slot)
{
    std::vector<std::array<std::uint8_t, IpcOutputDefinition::kSize>> records;
    for (const auto& o : list.items) {
        IpcOutputDefinition d;
        std::copy(std::begin(o.values), std::end(o.values), d.values.begin());
        // emplace_back returns the new array, so the definition is encoded in place; spans are
        // taken only when `records` has stopped growing.
        d.WriteTo(records.emplace_back());
    }
    const std::vector<std::span<const std::uint8_t>> images(records.begin(), records.end());
    return set.WriteRecords(slot, images, IpcOutputDefinition::kSize);
}

bool LoadOutputDefsFromIpcBuffer(COutputDefList& list, CIpcBufferSet& set, int slot)
{
    return set.ReadRecords(slot, IpcOutputDefinition::kSize, [&](std::span<const std::uint8_t> data) {
        COutputDef o;
        const auto d = IpcOutputDefinition::Read(data);
        std::copy(d.values.begin(), d.values.end(), std::begin(o.values));
        list.items.push_back(o);
    });
}

// The filter lists exchange their records here, beside the other lists.
namespace {

// The images refer to the bytes inside the list's own records without copying them, so the list
// must not change until WriteRecords returns.
template <typename Record, typename Records>
bool SaveFilterRecords(const Records& records, CIpcBufferSet& set, int buffer)
{
    std::vector<std::span<const std::uint8_t>> images;
    for (const auto& r : records)
        images.push_back(r->bytes);
    return set.WriteRecords(buffer, images, Record::kSize);
}

// Each element is copied into a local record and handed to the list's own Add, so whatever rules
// Add applies hold for loaded records too.
template <typename Record, typename List>
bool LoadFilterRecords(List& list, CIpcBufferSet& set, int buffer)
{
    return set.ReadRecords(buffer, Record::kSize, [&list](std::span<const std::uint8_t> data) {
        Record r;
        std::copy(data.begin(), data.end(), r.bytes.begin());
        list.Add(r);
    });
}

}  // namespace

bool CFiltDefList::ExportRecords(CIpcBufferSet& set, int buffer) const
{
    return SaveFilterRecords<PosFilterRecord>(m_records, set, buffer);
}

bool CFiltDefList::ImportRecords(CIpcBufferSet& set, int buffer)
{
    return LoadFilterRecords<PosFilterRecord>(*this, set, buffer);
}

bool CObsFiltDefList::ExportRecords(CIpcBufferSet& set, int buffer) const
{
    return SaveFilterRecords<ObsFilterRecord>(m_records, set, buffer);
}

bool CObsFiltDefList::ImportRecords(CIpcBufferSet& set, int buffer)
{
    return LoadFilterRecords<ObsFilterRecord>(*this, set, buffer);
}

#pragma once
// The database lists in a slot (a buffer, numbered from 1) of a shared-memory buffer set.
#include <cstdint>
#include <cstring>

#include "database/file/IpcBufferAccess.h"
#include "database/lists/RecordList.h"

class CHdrList;
class CHdrSubList;
class CSnippetSettingsArray;
class COutputDefList;

// Header entries: per entry a 28-byte image (a zero placeholder where the data pointer
// was, record id, size, link, second link, file position, flag byte, 3 fill bytes) and its data.
constexpr std::size_t kIpcHeaderEntrySize = 28;
bool SaveHdrListToIpcBuffer(const CHdrList& list, CIpcBufferSet& set, int slot);
// Appends the slot's entries; false (nothing appended) for a damaged image.
bool LoadHdrListFromIpcBuffer(CHdrList& list, CIpcBufferSet& set, int slot);

bool SaveSubListToIpcBuffer(const CHdrSubList& list, CIpcBufferSet& set, int slot);
bool LoadSubListFromIpcBuffer(CHdrSubList& list, CIpcBufferSet& set, int slot);

bool SaveSnippetsToIpcBuffer(const CSnippetSettingsArray& list, CIpcBufferSet& set, int slot);
bool LoadSnippetsFromIpcBuffer(CSnippetSettingsArray& list, CIpcBufferSet& set, int slot);

bool SaveOutputDefsToIpcBuffer(const COutputDefList& list, CIpcBufferSet& set, int slot);
bool LoadOutputDefsFromIpcBuffer(COutputDefList& list, CIpcBufferSet& set, int slot);

// Definition record lists (and the anchor list): one element per record.
template <typename Record, std::int32_t (*Key)(const Record&)>
bool SaveToSharedBuffer(const CRecordList<Record, Key>& list, CIpcBufferSet& set, int slot)
{
    std::vector<std::span<const std::uint8_t>> images;
    for (const auto& r : list)
        images.push_back(r->bytes);
    return set.WriteRecords(slot, images, static_cast<std::uint32_t>(Record::kSize));
}

template <typename Record, std::int32_t (*Key)(const Record&)>
bool LoadFromSharedBuffer(CRecordList<Record, Key>& list, CIpcBufferSet& set, int slot)
{
    return set.ReadRecords(slot, static_cast<std::uint32_t>(Record::kSize),
                           [&list](std::span<const std::uint8_t> data) {
                               Record r;
                               std::copy(data.begin(), data.end(), r.bytes.begin());
                               list.Add(r);
                           });
}

#include "database/file/IpcListExchange.h"

#include <array>

#include "foundation/bytes/LittleEndian.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/SnippetSettings.h"
#include "database/records/HdrList.h"

namespace le = Zel::le;

namespace {
// A header entry in the buffer: its image (the data pointer at 0, never
// shared), then its data.
constexpr std::size_t kIpcIdOffset = 4, kIpcSizeOffset = 8, kIpcLinkOffset = 12, kIpcSecondLinkOffset = 16,
                      kIpcFilePositionOffset = 20, kIpcFlagOffset = 24;
// An output definition: four int32 values.
constexpr std::size_t kOutputDefSize = 16;
constexpr std::size_t kOutputValueSize = 4;
}  // namespace

bool SaveHdrListToIpcBuffer(const CHdrList& list, CIpcBufferSet& set, int slot)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& e : list.Entries()) {
        std::array<std::uint8_t, kIpcHeaderEntrySize> image{};
        // Offset 0 held the data pointer; nothing of this process's memory is shared.
        le::SetI32(image, kIpcIdOffset, e->recordId);
        le::SetI32(image, kIpcSizeOffset, e->Size());
        le::SetI32(image, kIpcLinkOffset, e->link);
        le::SetI32(image, kIpcSecondLinkOffset, e->secondLink);
        le::SetI32(image, kIpcFilePositionOffset, static_cast<std::int32_t>(e->filePosition));
        le::SetU8(image, kIpcFlagOffset, e->flag);
        bytes.insert(bytes.end(), image.begin(), image.end());
        bytes.insert(bytes.end(), e->data.begin(), e->data.end());
    }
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
    std::vector<Parsed> parsed;
    std::size_t pos = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (bytes.size() - pos < kIpcHeaderEntrySize)
            return false;
        const std::span<const std::uint8_t> image(bytes.data() + pos, kIpcHeaderEntrySize);
        const std::int32_t size = le::I32(image, kIpcSizeOffset);
        pos += kIpcHeaderEntrySize;
        if (size < 0 || static_cast<std::size_t>(size) > bytes.size() - pos)
            return false;
        parsed.push_back({le::I32(image, kIpcIdOffset), le::I32(image, kIpcLinkOffset), pos, static_cast<std::size_t>(size)});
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
        if (buffer.empty() ||
            !set.WriteElementResize(slot, element, buffer.data(), static_cast<std::uint32_t>(buffer.size())))
            return false;
        ++element;
    }
    return set.SetElementCount(slot, static_cast<std::uint32_t>(list.GetCount()));
}

bool LoadSubListFromIpcBuffer(CHdrSubList& list, CIpcBufferSet& set, int slot)
{
    const std::uint32_t size = set.GetElementSize(slot);
    return set.ReadRecords(slot, size, [&](const std::uint8_t* data) {
        list.Add(static_cast<std::int32_t>(size), data);
    });
}

bool SaveSnippetsToIpcBuffer(const CSnippetSettingsArray& list, CIpcBufferSet& set, int slot)
{
    std::vector<CSnippetSettings::Record> records;
    for (const auto& s : list.items)
        records.push_back(s.ToRecord());
    std::vector<const std::uint8_t*> images;
    for (const auto& r : records)
        images.push_back(r.data());
    return set.WriteRecords(slot, images, CSnippetSettings::kRecordSize);
}

bool LoadSnippetsFromIpcBuffer(CSnippetSettingsArray& list, CIpcBufferSet& set, int slot)
{
    return set.ReadRecords(slot, CSnippetSettings::kRecordSize, [&](const std::uint8_t* data) {
        CSnippetSettings::Record r;
        std::memcpy(r.data(), data, r.size());
        CSnippetSettings s;
        s.FromRecord(r);
        list.items.push_back(std::move(s));
    });
}

bool SaveOutputDefsToIpcBuffer(const COutputDefList& list, CIpcBufferSet& set, int slot)
{
    std::vector<std::array<std::uint8_t, kOutputDefSize>> records;
    for (const auto& o : list.items) {
        std::array<std::uint8_t, kOutputDefSize> r{};
        for (std::size_t i = 0; i < 4; ++i)
            le::SetI32(r, kOutputValueSize * i, o.values[i]);
        records.push_back(r);
    }
    std::vector<const std::uint8_t*> images;
    for (const auto& r : records)
        images.push_back(r.data());
    return set.WriteRecords(slot, images, kOutputDefSize);
}

bool LoadOutputDefsFromIpcBuffer(COutputDefList& list, CIpcBufferSet& set, int slot)
{
    return set.ReadRecords(slot, kOutputDefSize, [&](const std::uint8_t* data) {
        COutputDef o;
        const std::span<const std::uint8_t> r(data, kOutputDefSize);
        for (std::size_t i = 0; i < 4; ++i)
            o.values[i] = le::I32(r, kOutputValueSize * i);
        list.items.push_back(o);
    });
}

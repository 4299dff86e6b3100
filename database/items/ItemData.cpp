#include "database/items/ItemData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "database/codecs/DriverSettingRecord.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/records/HdrList.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"

namespace {

constexpr std::size_t kSysIdsOffset = sSysEntry::OffSystemId;  // id and three keys, 16 bytes
constexpr std::size_t kSysIdsBytes = 16;
// Sub-block buffers are parts of shared slabs: a part holds its slab, which is freed with the
// last part carved from it. One allocation serves the many small blocks an open makes; a
// larger block has a buffer of its own.
constexpr std::size_t kSlabBytes = 16384;
constexpr std::size_t kSlabPartLimit = 1024;
constexpr std::size_t kSlabPartAlignment = 16;
constexpr std::size_t kMaxNameChars = sSysEntry::kNameCapacity - 1;

DriverSettingRecord ReadDriverSetting(const sP2Block& block)
{
    if (!block.data || block.length <= 0)
        return {};
    return DriverSettingRecord::Read(block.Bytes());
}

const sP2Block* FindNth(const sItemData& record, ItemBlockType type, int ordinal)
{
    if (ordinal <= 0 || !record.blocks)
        return nullptr;
    for (const sP2Block& block : *record.blocks)
        if (block.type == type && --ordinal == 0)
            return &block;
    return nullptr;
}

void CopyArrays(sItemData& target, const sItemData& source, CItemData& owner)
{
    target.blocks.reset();
    target.sysEntries.reset();
    if (source.blocks) {
        for (const sP2Block& block : *source.blocks) {
            const BlockLinks links{block.link, block.secondLink, block.filePosition};
            AddItemRecordBlock(&target, block.type, block.Data(), block.length, &links);
        }
    }
    if (source.sysEntries)
        for (const sSysEntry& entry : *source.sysEntries)
            owner.AddSysEntry(entry);
}

// The position of " [" in a name when it is not at the start, else npos.
std::size_t SuffixMark(const std::string& name)
{
    const std::size_t pos = name.find(" [");
    return pos != std::string::npos && pos > 0 ? pos : std::string::npos;
}

// The slab the thread carves parts from.
struct Slab {
    std::shared_ptr<std::uint8_t[]> bytes;
    std::size_t used = kSlabBytes;
};

// `size` bytes (at most a slab) of the thread's slab, a new slab when it is full; `holder`
// receives the slab. Every part, an empty one too, has an address of its own.
std::uint8_t* CarvePart(std::size_t size, std::shared_ptr<std::uint8_t[]>& holder)
{
    thread_local Slab slab;
    const std::size_t taken = std::max(kSlabPartAlignment, (size + kSlabPartAlignment - 1) & ~(kSlabPartAlignment - 1));
    if (taken > kSlabBytes)
        throw std::bad_alloc();
    if (slab.used + taken > kSlabBytes) {
        slab.bytes = std::make_shared_for_overwrite<std::uint8_t[]>(kSlabBytes);
        slab.used = 0;
    }
    holder = slab.bytes;
    std::uint8_t* part = slab.bytes.get() + slab.used;
    slab.used += taken;
    return part;
}

// A buffer of `length` bytes, not zeroed.
std::shared_ptr<std::uint8_t[]> NewBlockBuffer(std::size_t length)
{
    if (length > kSlabPartLimit)
        return std::make_shared_for_overwrite<std::uint8_t[]>(length);
    std::shared_ptr<std::uint8_t[]> slab;
    std::uint8_t* part = CarvePart(length, slab);
    return std::shared_ptr<std::uint8_t[]>(std::move(slab), part);
}

// The slab part of a shared block array's control block, carved before the array is made.
// The allocator and its copies (one lives in the control block) hold the part's slab, so the
// slab outlives the array.
template <typename T>
struct SlabPartAllocator {
    using value_type = T;
    std::shared_ptr<std::uint8_t[]> slab;
    std::uint8_t* part = nullptr;
    std::size_t partSize = 0;

    SlabPartAllocator(std::shared_ptr<std::uint8_t[]> s, std::uint8_t* p, std::size_t size)
        : slab(std::move(s)), part(p), partSize(size)
    {
    }
    template <typename U>
    SlabPartAllocator(const SlabPartAllocator<U>& other) : slab(other.slab), part(other.part), partSize(other.partSize)
    {
    }
    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= kSlabPartAlignment);
        if (n * sizeof(T) > partSize)
            throw std::bad_alloc();
        return reinterpret_cast<T*>(part);
    }
    void deallocate(T*, std::size_t) {}
    template <typename U>
    bool operator==(const SlabPartAllocator<U>& other) const
    {
        return part == other.part;
    }
};

// Room for a block array's control block: the array, the counts and the allocator.
constexpr std::size_t kBlockArrayPart = 320;
static_assert(sizeof(P2BlockArray) + sizeof(SlabPartAllocator<P2BlockArray>) + 32 <= kBlockArrayPart);

std::shared_ptr<P2BlockArray> NewBlockArray()
{
    std::shared_ptr<std::uint8_t[]> slab;
    std::uint8_t* part = CarvePart(kBlockArrayPart, slab);
    return std::allocate_shared<P2BlockArray>(SlabPartAllocator<P2BlockArray>(std::move(slab), part, kBlockArrayPart));
}

}  // namespace

void FreeBlockList(std::shared_ptr<P2BlockArray>& array) { array.reset(); }

void AddItemRecordBlock(sItemData* record, ItemBlockType type, const void* data, std::int32_t length,
                        const BlockLinks* links)
{
    if (!record || type == 0 || !data || length < 0)
        return;
    sP2Block block;
    block.type = type;
    block.length = length;
    // The copy fills the buffer: it is not zeroed first.
    block.data = NewBlockBuffer(static_cast<std::size_t>(length));
    if (length > 0)
        std::memcpy(block.data.get(), data, static_cast<std::size_t>(length));
    const BlockLinks none;
    const BlockLinks& l = links ? *links : none;
    block.link = l.link;
    block.secondLink = l.secondLink;
    block.filePosition = l.filePosition;
    block.flag = 0;
    if (!record->blocks)
        record->blocks = NewBlockArray();
    record->blocks->push_back(std::move(block));
}

void AddItemRecordBlockCopy(sItemData* record, const sHdrEntry* entry)
{
    if (!entry)
        return;
    const BlockLinks links{entry->link, entry->secondLink, static_cast<std::int32_t>(entry->filePosition)};
    AddItemRecordBlock(record, entry->recordId, entry->data.data(), entry->Size(), &links);
}

const sP2Block* GetItemRecordBlockEntry(const sItemData& record, ItemBlockType type, int ordinal)
{
    return FindNth(record, type, ordinal);
}

std::uint8_t* GetItemRecordBlock(const sItemData& record, ItemBlockType type, int ordinal)
{
    const sP2Block* block = GetItemRecordBlockEntry(record, type, ordinal);
    return block ? block->Data() : nullptr;
}

std::uint8_t* GetItemRecordBlockEither(const sItemData& record, ItemBlockType first, ItemBlockType second, int ordinal)
{
    std::uint8_t* data = GetItemRecordBlock(record, first, ordinal);
    return data ? data : GetItemRecordBlock(record, second, ordinal);
}

// --- CItemData ---------------------------------------------------------------------

CItemData::CItemData() = default;

CItemData::CItemData(std::int32_t itemType) { m_record.type = itemType; }

CItemData::CItemData(const sItemData& record) { AssignRecord(record); }

CItemData::CItemData(const sItemData* record) : m_owns(false), m_record(record ? *record : sItemData()) {}

CItemData::~CItemData()
{
    if (m_owns)
        Release();
}

void CItemData::Release()
{
    FreeBlockList(m_record.blocks);
    m_record.sysEntries.reset();
    ResetItemRecord(m_record);
}

void CItemData::AssignRecord(const sItemData& record)
{
    const sItemData source = record;  // keeps the source's arrays alive when record is our own
    static_cast<sItemImage&>(m_record) = static_cast<const sItemImage&>(source);
    CopyArrays(m_record, source, *this);
}

void CItemData::CopyRecord(const sItemData* record)
{
    if (record)
        AssignRecord(*record);
}

void CItemData::DetachRecord(sItemData& out)
{
    out = m_record;
    m_owns = false;
}

sItemData CItemData::DetachRecord()
{
    m_owns = false;
    return m_record;
}

sItemData&& CItemData::TakeRecord()
{
    m_owns = false;
    return std::move(m_record);
}

void CItemData::AddBlock(ItemBlockType type, const void* data, std::int32_t length, const BlockLinks* links)
{
    AddItemRecordBlock(&m_record, type, data, length, links);
}

void CItemData::AddBlockCopy(const sHdrEntry* entry) { AddItemRecordBlockCopy(&m_record, entry); }

std::uint8_t* CItemData::GetBlock(ItemBlockType type, int ordinal) const
{
    return GetItemRecordBlock(m_record, type, ordinal);
}

int CItemData::CountBlocks(ItemBlockType type) const
{
    if (!m_record.blocks)
        return 0;
    return static_cast<int>(std::count_if(m_record.blocks->begin(), m_record.blocks->end(),
                                          [type](const sP2Block& b) { return b.type == type; }));
}

void CItemData::GetFirstBlockEntry(sP2Block& entry) const
{
    if (!m_record.blocks || m_record.blocks->empty())
        entry = sP2Block{};
    else
        entry = m_record.blocks->front();
}

void CItemData::DeleteBlock(ItemBlockType type, int ordinal)
{
    if (ordinal <= 0 || !m_record.blocks)
        return;
    P2BlockArray& blocks = *m_record.blocks;
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        if (it->type == type && --ordinal == 0) {
            blocks.erase(it);
            return;
        }
    }
}

void CItemData::DeleteBlocksOfType(ItemBlockType type)
{
    if (m_record.blocks)
        EraseBlocksIf(*m_record.blocks, [type](const sP2Block& b) { return b.type == type; });
}

void CItemData::DeleteBlocksExceptType(ItemBlockType type)
{
    if (m_record.blocks)
        EraseBlocksIf(*m_record.blocks, [type](const sP2Block& b) { return b.type != type; });
}

void CItemData::DeleteBlocksExceptTypes(ItemBlockType a, ItemBlockType b)
{
    if (m_record.blocks)
        EraseBlocksIf(*m_record.blocks, [a, b](const sP2Block& x) { return x.type != a && x.type != b; });
}

void CItemData::DeleteAllBlocks() { FreeBlockList(m_record.blocks); }

std::string CItemData::GetDriverSettingsText() const
{
    std::string text;
    for (int n = 1;; ++n) {
        const sP2Block* block = GetItemRecordBlockEntry(m_record, recDriverSetting, n);
        if (!block)
            break;
        const DriverSettingRecord setting = ReadDriverSetting(*block);
        text += FormatString("%s=%s;", setting.key.c_str(), setting.value.c_str());
    }
    return text;
}

std::string CItemData::GetDriverSetting(const std::string& name) const
{
    if (!m_record.blocks)
        return {};
    for (const sP2Block& block : *m_record.blocks)
        if (block.type == recDriverSetting)
            if (DriverSettingRecord setting = ReadDriverSetting(block); setting.key == name)
                return setting.value;
    return {};
}

void CItemData::AddSysEntry(const sSysEntry& entry)
{
    if (!m_record.sysEntries)
        m_record.sysEntries = std::make_shared<SysEntryArray>();
    SysEntryArray& entries = *m_record.sysEntries;
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        entries.push_back(entry);
}

void CItemData::DeleteSysEntryById(std::int32_t systemId)
{
    if (!m_record.sysEntries)
        return;
    SysEntryArray& entries = *m_record.sysEntries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [systemId](const sSysEntry& e) { return e.SystemId() == systemId; });
    if (it != entries.end())
        entries.erase(it);
}

void CItemData::DeleteSysEntries() { m_record.sysEntries.reset(); }

void CItemData::UpdateSysEntriesFromRecord()
{
    if (!m_record.sysEntries)
        return;
    const sSysEntry& inline_ = m_record.sys;
    for (sSysEntry& element : *m_record.sysEntries) {
        const sSysEntry old = element;
        element = inline_;
        std::memcpy(element.bytes.data() + kSysIdsOffset, old.bytes.data() + kSysIdsOffset, kSysIdsBytes);
        const std::string oldName = old.RawName();
        if (SuffixMark(oldName) == std::string::npos)
            continue;
        const std::size_t open = oldName.find('[');
        const std::size_t close = oldName.find(']', open + 1);
        const std::string suffix =
            oldName.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        std::string name = inline_.RawName() + " [" + suffix + "]";
        name.resize(std::min(name.size(), kMaxNameChars));
        element.SetRawName(name);
    }
}

void CItemData::SelectSysEntry(std::int32_t systemId)
{
    if (!m_record.sysEntries)
        return;
    const SysEntryArray& entries = *m_record.sysEntries;
    auto it = systemId == -1 ? entries.begin()
                             : std::find_if(entries.begin(), entries.end(),
                                            [systemId](const sSysEntry& e) { return e.SystemId() == systemId; });
    if (it == entries.end())
        return;
    const sSysEntry element = *it;
    sSysEntry& target = m_record.sys;
    const sSysEntry own = target;
    target = element;
    std::memcpy(target.bytes.data() + kSysIdsOffset, own.bytes.data() + kSysIdsOffset, kSysIdsBytes);
    const std::string name = element.RawName();
    const std::size_t mark = SuffixMark(name);
    if (mark != std::string::npos)
        target.SetRawName(name.substr(0, std::min(mark, kMaxNameChars)));
}

/*
 * Maps buffer and element numbers counted from 1 onto the zero-based blocks and records of a
 * Zel::MultiIPCBuffer. Access goes through Valid, Writable and Element, which test the lock state
 * as well as the numbers, so a caller first calls Lock, then reads or writes, then calls Unlock.
 * Element operations work in record-size steps, while the byte operations treat a block as one run
 * of data. How many elements a buffer holds is kept apart from its capacity, and readers depend on
 * that count.
 */
#include "database/file/IpcBufferAccess.h"

#include <algorithm>
#include <cstring>

#include "foundation/ipc/IpcBuffer.h"

// Only mode 1 allows writing; with any other value Lock takes the shared lock and Writable stays
// false.
CIpcBufferSet::CIpcBufferSet(const std::string& name, std::int32_t mode)
    : m_forWriting(mode == 1), m_name(name), m_set(std::make_unique<Zel::MultiIPCBuffer>(name))
{
}

// Defined here because the unique_ptr needs the complete MultiIPCBuffer type to delete it. A lock
// still held is released first.
CIpcBufferSet::~CIpcBufferSet()
{
    if (m_set && m_set->IsLocked())
        m_set->Unlock();
}

bool CIpcBufferSet::Lock()
{
    if (m_forWriting)
        return m_set->Lock(-1);
    if (!m_set->LockShared(-1))
        return false;
    if (m_set->GetBlockCount() > 0)
        return true;
    // An empty set counts as a failed lock for a reader, so the shared lock is given back; after
    // false the caller has nothing to unlock.
    m_set->Unlock();
    return false;
}

bool CIpcBufferSet::Unlock() { return m_set->IsLocked() && m_set->Unlock(); }
bool CIpcBufferSet::IsLocked() const { return m_set->IsLocked(); }

bool CIpcBufferSet::HasBuffers()
{
    // A lock already held is used as it is and stays held; otherwise the lock is taken just for
    // this question and released again.
    if (m_set->IsLocked())
        return m_set->GetBlockCount() > 0;
    if (!Lock())
        return false;
    // For a reader Lock has already refused an empty set, so this count decides only in writing
    // mode.
    const bool any = m_set->GetBlockCount() > 0;
    m_set->Unlock();
    return any;
}

int CIpcBufferSet::GetBufferCount() const { return m_set->IsLocked() ? static_cast<int>(m_set->GetBlockCount()) : 0; }

bool CIpcBufferSet::Valid(int buffer) const
{
    // The lower bound matters for 0, which would pass the upper test and make Index wrap to
    // 4294967295.
    return m_set->IsLocked() && buffer >= 1 && static_cast<std::uint32_t>(buffer) <= m_set->GetBlockCount();
}

bool CIpcBufferSet::Writable() const { return m_forWriting && m_set->IsLocked(); }

// Returns a pointer straight into the block, or null for a bad number. It is bounded by capacity,
// not by the element count, so elements beyond the stored count can be reached. Don't keep the
// pointer past an unlock or a resize.
std::uint8_t* CIpcBufferSet::Element(int buffer, int element)
{
    if (!Valid(buffer) || element < 1)
        return nullptr;
    const std::uint32_t b = Index(buffer);
    if (m_set->GetRecordSize(b) == 0 || static_cast<std::uint32_t>(element) > m_set->GetCapacity(b))
        return nullptr;
    return m_set->GetRecord(b, static_cast<std::uint32_t>(element - 1));
}

// Copies a whole record, so `destination` needs room for GetElementSize(buffer) bytes.
bool CIpcBufferSet::ReadElement(int buffer, int element, void* destination)
{
    const std::uint8_t* p = Element(buffer, element);
    if (!p)
        return false;
    std::memcpy(destination, p, m_set->GetRecordSize(Index(buffer)));
    return true;
}

// Reads a full record from `source` and leaves the element count alone; a caller that adds
// elements sets it with SetElementCount.
bool CIpcBufferSet::WriteElement(int buffer, int element, const void* source)
{
    if (!Writable())
        return false;
    std::uint8_t* p = Element(buffer, element);
    if (!p)
        return false;
    std::memcpy(p, source, m_set->GetRecordSize(Index(buffer)));
    return true;
}

bool CIpcBufferSet::WriteElementResize(int buffer, int element, const void* source, std::uint32_t size)
{
    if (!Writable() || !Valid(buffer) || element < 1 || size == 0)
        return false;
    const std::uint32_t b = Index(buffer);
    const std::uint32_t elementSize = m_set->GetRecordSize(b);
    // A larger element widens the whole buffer while keeping its number of elements: a 40-byte
    // block with 10-byte records has 4, so a 16-byte element makes it 64 bytes with 16-byte
    // records. A smaller `size` changes no layout and overwrites just the first `size` bytes of
    // the element.
    if (size > elementSize) {
        const std::uint32_t elements = elementSize ? m_set->GetBlockSize(b) / elementSize : 0;
        m_set->ResizeBlock(b, elements * size, true);
        m_set->SetRecordSize(b, size);
    }
    // The address is taken after the resize, since both the block and the record size may have
    // changed.
    std::uint8_t* p = Element(buffer, element);
    if (!p)
        return false;
    std::memcpy(p, source, size);
    return true;
}

bool CIpcBufferSet::DefineBuffers(int count, const std::uint32_t* sizes, const std::int32_t* ids,
                                  const std::uint32_t* counts)
{
    if (!Writable() || count < 0)
        return false;
    // Adds to the blocks already there instead of replacing them; the three arrays must each hold
    // `count` values.
    for (int i = 0; i < count; ++i)
        m_set->AddBlock(ids[i], sizes[i] * counts[i], sizes[i]);
    return true;
}

bool CIpcBufferSet::RemoveBuffersFrom(int buffer)
{
    if (!Writable() || !Valid(buffer))
        return false;
    // Removes from the end so that the indices still to be visited don't shift. With 5 buffers and
    // `buffer` 3, blocks 4, 3 and 2 go and buffers 1 and 2 remain.
    for (std::uint32_t n = m_set->GetBlockCount(); n > Index(buffer); --n)
        m_set->RemoveBlock(n - 1);
    return true;
}

bool CIpcBufferSet::ClearAllBuffers()
{
    if (!Writable())
        return false;
    // Zeroes the block contents only; no block is removed or resized here, and no element count is
    // set.
    for (std::uint32_t b = 0; b < m_set->GetBlockCount(); ++b)
        std::memset(m_set->GetBlockData(b), 0, m_set->GetBlockSize(b));
    return true;
}

std::int32_t CIpcBufferSet::GetUsedBytes(int buffer) const
{
    if (!Valid(buffer))
        return 0;
    const std::uint32_t b = Index(buffer);
    if (m_set->GetBlockId(b) == kWholeSizeBufferId)
        return static_cast<std::int32_t>(m_set->GetBlockSize(b));
    // Multiplied in 64 bits so that the product can't wrap, then capped at the block size: 12
    // records of 10 bytes in a 100-byte block give 100.
    const std::uint64_t used = static_cast<std::uint64_t>(m_set->GetFillCount(b)) * m_set->GetRecordSize(b);
    return static_cast<std::int32_t>(std::min<std::uint64_t>(used, m_set->GetBlockSize(b)));
}

// `destination` must hold GetUsedBytes(buffer) bytes. A buffer with nothing used gives false, just
// as a bad number does.
bool CIpcBufferSet::CopyUsedBytes(int buffer, void* destination)
{
    const std::int32_t used = GetUsedBytes(buffer);
    if (used <= 0)
        return false;
    std::memcpy(destination, m_set->GetBlockData(Index(buffer)), static_cast<std::size_t>(used));
    return true;
}

bool CIpcBufferSet::CopyIn(int buffer, const void* data, std::uint32_t size) { return CopyAt(buffer, 0, data, size); }

bool CIpcBufferSet::CopyOut(int buffer, void* data, std::uint32_t size)
{
    if (!Valid(buffer))
        return false;
    const std::uint32_t b = Index(buffer);
    // Copies the smaller of the two sizes and still returns true, so a caller asking for more than
    // the block holds keeps its own bytes beyond the block's end.
    if (const std::uint32_t n = std::min(size, m_set->GetBlockSize(b)))
        std::memcpy(data, m_set->GetBlockData(b), n);
    return true;
}

bool CIpcBufferSet::CopyAt(int buffer, std::uint32_t offset, const void* source, std::uint32_t size)
{
    if (!Writable() || !Valid(buffer))
        return false;
    const std::uint32_t b = Index(buffer);
    const std::uint32_t total = m_set->GetBlockSize(b);
    // Tested before the subtraction below, which would otherwise wrap. An offset equal to the
    // block size is accepted and copies nothing.
    if (offset > total)
        return false;
    // Data that runs past the end is cut, and the result is still true: offset 90 in a 100-byte
    // block takes 10 of 20 bytes.
    if (const std::uint32_t n = std::min(size, total - offset))
        std::memcpy(m_set->GetBlockData(b) + offset, source, n);
    return true;
}

std::int32_t CIpcBufferSet::GetElementCount(int buffer) const
{
    if (!Valid(buffer))
        return 0;
    const std::uint32_t b = Index(buffer);
    if (m_set->GetFillCount(b) == 0)
        return 0;
    // A ring block's count comes from its write index instead of its fill count: index 4 gives 5
    // elements, and an index equal to the capacity gives 0.
    if (m_set->IsRingBlock(b)) {
        const std::uint32_t index = m_set->GetWriteIndex(b);
        return index == m_set->GetCapacity(b) ? 0 : static_cast<std::int32_t>(index + 1);
    }
    return static_cast<std::int32_t>(m_set->GetFillCount(b));
}

bool CIpcBufferSet::SetElementCount(int buffer, std::uint32_t count)
{
    if (!Writable() || !Valid(buffer))
        return false;
    m_set->SetFillCount(Index(buffer), count);
    return true;
}

std::uint32_t CIpcBufferSet::GetElementSize(int buffer) const
{
    return Valid(buffer) ? m_set->GetRecordSize(Index(buffer)) : 0;
}

// Without the lock this gives a default CZELTime, as GetBufferTime does for a bad buffer number.
CZELTime CIpcBufferSet::GetSetTime() const { return m_set->IsLocked() ? m_set->GetTime() : CZELTime(); }

CZELTime CIpcBufferSet::GetBufferTime(int buffer) const
{
    return Valid(buffer) ? m_set->GetBlockTime(Index(buffer)) : CZELTime();
}

SYSTEMTIME CIpcBufferSet::GetBufferSystemTime(int buffer) const { return TimeToSystemTime(GetBufferTime(buffer)); }

bool CIpcBufferSet::SetBufferTimeNow(int buffer)
{
    if (!Writable() || !Valid(buffer))
        return false;
    m_set->SetBlockTime(Index(buffer), GetCurrentUtcTime());
    return true;
}

bool CIpcBufferSet::WriteRecords(int buffer, const std::vector<std::span<const std::uint8_t>>& images,
                                 std::uint32_t size)
{
    if (!Writable() || !Valid(buffer) || size == 0)
        return false;
    // All images are checked before the buffer is touched, because the copy below reads `size`
    // bytes from each one.
    if (std::any_of(images.begin(), images.end(), [size](auto image) { return image.size() < size; }))
        return false;
    const std::uint32_t b = Index(buffer);
    const auto count = static_cast<std::uint32_t>(images.size());
    // The block is rebuilt only if the record size differs or the capacity is too small; a roomier
    // block is kept, and the count set at the end tells readers where the data stops. At least one
    // element is reserved, so an empty list still leaves a block of `size` bytes.
    if (m_set->GetRecordSize(b) != size || m_set->GetCapacity(b) < count) {
        m_set->ResizeBlock(b, std::max<std::uint32_t>(count, 1) * size, false);
        m_set->SetRecordSize(b, size);
    }
    for (std::uint32_t i = 0; i < count; ++i)
        std::memcpy(m_set->GetRecord(b, i), images[i].data(), size);
    m_set->SetFillCount(b, count);
    return true;
}

bool CIpcBufferSet::ReadRecords(int buffer, std::uint32_t size,
                                const std::function<void(std::span<const std::uint8_t>)>& take)
{
    if (!Valid(buffer) || GetElementSize(buffer) != size)
        return false;
    const std::int32_t count = GetElementCount(buffer);
    for (std::int32_t e = 1; e <= count; ++e) {
        const std::uint8_t* p = Element(buffer, e);
        // A count above the capacity ends here with false, after `take` has already received the
        // earlier elements.
        if (!p)
            return false;
        take({p, size});
    }
    return true;
}

bool CIpcBufferSet::ReadBytes(int buffer, std::vector<std::uint8_t>& bytes)
{
    if (!Valid(buffer))
        return false;
    const std::uint32_t b = Index(buffer);
    const std::uint8_t* p = m_set->GetBlockData(b);
    bytes.assign(p, p + m_set->GetBlockSize(b));
    return true;
}

bool CIpcBufferSet::WriteBytes(int buffer, const std::vector<std::uint8_t>& bytes, std::uint32_t elements)
{
    if (!Writable() || !Valid(buffer))
        return false;
    const std::uint32_t b = Index(buffer);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // The block is fitted exactly to `bytes`, because ReadBytes returns the whole block and would
    // otherwise add leftover bytes.
    if (m_set->GetBlockSize(b) != size)
        m_set->ResizeBlock(b, size, true);
    if (size)
        std::memcpy(m_set->GetBlockData(b), bytes.data(), size);
    m_set->SetFillCount(b, elements);
    return true;
}

// Uses its own MultiIPCBuffer, so no CIpcBufferSet is needed. The result 0 stands both for a lock
// not obtained in time and for a set without buffers.
int ProbeBufferSet(const std::string& name)
{
    Zel::MultiIPCBuffer set(name);
    if (!set.LockShared(1000))
        return 0;
    const int count = static_cast<int>(set.GetBlockCount());
    set.Unlock();
    return count;
}

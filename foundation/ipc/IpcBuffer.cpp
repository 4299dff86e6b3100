/*
 * Shares a resizable buffer of blocks between processes, with POSIX shared memory for the bytes
 * and flock on lock files for reader and writer access. A small management block holds the current
 * size and generation; a resize makes a new object under the next generation, which other
 * processes map when they next take the lock. On top lies a layout of header, descriptor table and
 * data areas, whose blocks can be added, removed, resized or filled as rings. Work on the layout
 * belongs between locking and Unlock, because locking renews the mapping and the header pointer.
 */
#include "foundation/ipc/IpcBuffer.h"

#include "foundation/bytes/LittleEndian.h"
#include "foundation/text/ZelTime.h"
#include "platform/IpcEvent.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Zel {

namespace {

// Turns a name into a single path component: "a/b c" becomes "a_b_c", ".x" becomes "_.x" and an
// empty name becomes "_". Names that differ just in replaced characters lead to the same object,
// so callers must pick names that stay distinct.
std::string Sanitize(const std::string& name)
{
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        out += plain ? c : '_';
    }
    if (out.empty() || out[0] == '.')
        out.insert(out.begin(), '_');
    return out;
}

// A lock file of the session for the object `name`.
int OpenLockFile(const std::string& name)
{
    const auto folder = CIpcEvent::Folder() / "shm";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto path = folder / (Sanitize(name) + ".lock");
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// flock with a time-out in milliseconds (-1: no limit).
bool FlockWithin(int fd, int operation, std::int32_t timeoutMs)
{
    if (fd < 0)
        return false;
    if (timeoutMs < 0) {
        // A signal can end the blocking call with EINTR, which is no failure, so the wait starts
        // again.
        while (::flock(fd, operation) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    // flock has no time-out of its own, so a limited wait polls. The attempt comes before the
    // deadline check, so a time-out of 0 still tries once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Serialises the construction of blocks of one name across processes. Without it, a second process
// could open an object that the first has created but not yet sized, and fail the size check.
class CreationLock {
public:
    explicit CreationLock(const std::string& name) : m_fd(OpenLockFile(name + "CTOR_MUX"))
    {
        FlockWithin(m_fd, LOCK_EX, -1);
    }
    ~CreationLock()
    {
        // Closing the descriptor also drops the flock, so no separate unlock is needed.
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

// Words of the shared layout at `p`, little-endian.
std::uint32_t GetU32(const std::uint8_t* p) { return le::U32({p, 4}, 0); }
void PutU32(std::uint8_t* p, std::uint32_t v) { le::SetU32({p, 4}, 0, v); }
double GetF64(const std::uint8_t* p) { return le::F64({p, 8}, 0); }
void PutF64(std::uint8_t* p, double v) { le::SetF64({p, 8}, 0, v); }

// Negative seconds stand for "no time": (0, -1.0) gives an invalid time, while (0, 0.0) is the
// start of day 0.
CZELTime TimeOf(std::int32_t day, double seconds)
{
    CZELTime t;
    if (seconds < 0.0)
        t.SetInvalid();
    else
        t.SetValue({day, seconds});
    return t;
}

[[noreturn]] void ThrowDamaged() { throw std::runtime_error("IPCBuffer: Damaged buffer layout"); }

}  // namespace

// ---------------------------------------------------------------- SharedMemoryBlock

std::string SharedMemoryBlock::ObjectName(const std::string& name)
{
    // Appended rather than "/" + ..., which g++ 12 at -O3 takes for an overlapping copy.
    std::string object = "/";
    // shm_open expects one leading slash and no others; Sanitize has already replaced those in the
    // name.
    object += Sanitize(name);
    return object;
}

// Unlinking takes away the name alone; existing mappings stay usable until they are unmapped.
void SharedMemoryBlock::Remove(const std::string& name) { ::shm_unlink(ObjectName(name).c_str()); }

// Opens the block if it exists and creates it otherwise. `initial` must hold `size` bytes and is
// copied just into a block created here; an existing block keeps its content. With `fresh`, a
// leftover object of the same name is unlinked first, so the block starts new and zero-filled.
// Size 0 creates no object and no mapping.
SharedMemoryBlock::SharedMemoryBlock(const std::string& name, std::uint32_t size, const void* initial, bool fresh)
{
    CreationLock creation(name);
    if (size == 0)
        return;
    const std::string object = ObjectName(name);
    if (fresh)
        ::shm_unlink(object.c_str());
    // O_EXCL joins the existence test and the creation in one step, so EEXIST tells an existing
    // object from a real failure.
    int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    m_created = fd >= 0;
    if (!m_created && errno == EEXIST)
        fd = ::shm_open(object.c_str(), O_RDWR, 0600);
    if (fd < 0)
        throw std::runtime_error("Could not create shared memory: " + name);
    // A new object has length 0 and needs its size before it is mapped. If that fails, the name is
    // removed again, or later openers would find the unsized object.
    if (m_created && ::ftruncate(fd, size) != 0) {
        ::close(fd);
        ::shm_unlink(object.c_str());
        throw std::runtime_error("Could not create shared memory: " + name);
    }
    struct stat st {};
    // An existing block smaller than asked for cannot be mapped whole.
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(size)) {
        ::close(fd);
        throw std::runtime_error("Could not create view of shared memory: " + name);
    }
    // The mapping outlives the descriptor, which can therefore be closed at once, whether or not
    // mmap succeeded.
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED)
        throw std::runtime_error("Could not create view of shared memory: " + name);
    m_data = static_cast<std::uint8_t*>(view);
    m_size = size;
    if (m_created && initial)
        std::memcpy(m_data, initial, size);
}

SharedMemoryBlock::~SharedMemoryBlock()
{
    if (m_data)
        ::munmap(m_data, m_size);
}

// ---------------------------------------------------------------- IpcReadWriteLock

IpcReadWriteLock::IpcReadWriteLock(const std::string& name)
    : m_name(name), m_turnstile(OpenLockFile(name + "_MUX2")), m_semaphore(OpenLockFile(name + "_SEM1"))
{
}

IpcReadWriteLock::~IpcReadWriteLock()
{
    // The locks go back before their descriptors are closed, while m_state still tells which ones
    // are held.
    Release();
    if (m_turnstile >= 0)
        ::close(m_turnstile);
    if (m_semaphore >= 0)
        ::close(m_semaphore);
}

// Takes the turnstile, then the semaphore, and keeps both. Holding the turnstile while current
// readers finish keeps new ones out, so a steady stream of readers cannot starve a writer. The
// state must be free: a second call returns false at once, and a shared lock cannot be upgraded in
// place.
bool IpcReadWriteLock::LockExclusive(std::int32_t timeoutMs)
{
    if (m_state != free)
        return false;
    const auto start = std::chrono::steady_clock::now();
    if (!FlockWithin(m_turnstile, LOCK_EX, timeoutMs))
        return false;
    // Both waits share one time budget: of 100 ms, 30 ms spent at the turnstile leave 70 ms for
    // the semaphore. A negative limit is passed on as it is.
    std::int32_t left = timeoutMs;
    if (timeoutMs >= 0) {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        left = std::max<std::int32_t>(0, timeoutMs - static_cast<std::int32_t>(spent.count()));
    }
    // If the readers do not leave in time, the turnstile must be given back, or others would stay
    // blocked behind a writer that has given up.
    if (!FlockWithin(m_semaphore, LOCK_EX, left)) {
        ::flock(m_turnstile, LOCK_UN);
        return false;
    }
    m_state = exclusive;
    return true;
}

bool IpcReadWriteLock::LockShared(std::int32_t timeoutMs)
{
    if (m_state != free)
        return false;
    const auto start = std::chrono::steady_clock::now();
    // Pass through the turnstile: a writer waiting there holds new readers back.
    if (!FlockWithin(m_turnstile, LOCK_EX, timeoutMs))
        return false;
    ::flock(m_turnstile, LOCK_UN);
    std::int32_t left = timeoutMs;
    if (timeoutMs >= 0) {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        left = std::max<std::int32_t>(0, timeoutMs - static_cast<std::int32_t>(spent.count()));
    }
    // LOCK_SH lets several readers hold the semaphore together, while a writer's LOCK_EX on it
    // waits for the last of them.
    if (!FlockWithin(m_semaphore, LOCK_SH, left))
        return false;
    m_state = shared;
    return true;
}

bool IpcReadWriteLock::Release()
{
    if (m_state == free)
        return false;
    ::flock(m_semaphore, LOCK_UN);
    // A reader gave the turnstile back while locking, so just a writer still has it to free.
    if (m_state == exclusive)
        ::flock(m_turnstile, LOCK_UN);
    m_state = free;
    return true;
}

// ---------------------------------------------------------------- ResizableIPCBuffer

ResizableIPCBuffer::ResizableIPCBuffer(const std::string& name)
    : BaseIPCBuffer(name), m_management(std::make_unique<SharedMemoryBlock>(name + "_MNGT", 8)), m_name(name)
{
}

ResizableIPCBuffer::~ResizableIPCBuffer() { m_lock.Release(); }

// Completes a lock attempt. Refresh maps the current generation before AfterLock, because a
// subclass takes its pointers from that mapping.
bool ResizableIPCBuffer::FollowLock(bool locked)
{
    if (!locked)
        return false;
    try {
        Refresh();
        AfterLock();
    } catch (...) {
        // The lock is not held past a failed refresh; the error passes on unchanged.
        m_lock.Release();
        throw;
    }
    return true;
}

bool ResizableIPCBuffer::Lock(std::int32_t timeoutMs) { return FollowLock(m_lock.LockExclusive(timeoutMs)); }

bool ResizableIPCBuffer::LockShared(std::int32_t timeoutMs) { return FollowLock(m_lock.LockShared(timeoutMs)); }

bool ResizableIPCBuffer::Unlock()
{
    if (m_lock.GetState() == IpcReadWriteLock::free)
        return false;
    // Runs while the lock is still held, because a subclass may write to shared memory here.
    BeforeUnlock();
    return m_lock.Release();
}

bool ResizableIPCBuffer::IsLocked() { return m_lock.GetState() != IpcReadWriteLock::free; }

// Returns true if the mapping was replaced, which ends the validity of pointers into the old one.
// The generation decides, not the size: removing one block and adding another of equal size gives
// the old size in a different object.
bool ResizableIPCBuffer::Refresh()
{
    const std::uint32_t size = GetU32(m_management->Data());
    const std::uint32_t generation = GetU32(m_management->Data() + 4);
    if (generation == m_generation)
        return false;
    m_data.reset();
    m_data = std::make_unique<SharedMemoryBlock>(m_name + "_" + std::to_string(generation), size);
    // Set after the mapping has succeeded. If that throws, the old number stays and the next
    // Refresh tries again.
    m_generation = generation;
    return true;
}

// Creates the next generation, publishes it in the management block and returns the old mapping,
// null if there was none, so the caller can copy from it; no content is carried over here. The
// caller must hold the exclusive lock and have refreshed, because the new number is derived from
// m_generation.
std::unique_ptr<SharedMemoryBlock> ResizableIPCBuffer::ResizeHandingBack(std::uint32_t newSize)
{
    std::uint8_t* management = m_management->Data();
    const std::uint32_t generation = m_generation + 1;
    std::unique_ptr<SharedMemoryBlock> block;
    try {
        // The new object is made before shared or own state changes, so a failure leaves the
        // current generation in use.
        block = std::make_unique<SharedMemoryBlock>(m_name + "_" + std::to_string(generation), newSize, nullptr, true);
    } catch (const std::exception& e) {
        char text[64];
        std::snprintf(text, sizeof text, "%u", newSize);
        throw IpcBuffer::ResizeError(std::string("Failed to create shared memory with size ") + text + ": " + e.what());
    }
    PutU32(management, newSize);
    PutU32(management + 4, generation);
    // Processes still mapping the old generation keep their mapping; its name is no longer needed.
    if (m_generation != 0)
        SharedMemoryBlock::Remove(m_name + "_" + std::to_string(m_generation));
    m_generation = generation;
    std::unique_ptr<SharedMemoryBlock> old = std::move(m_data);
    m_data = std::move(block);
    return old;
}

void ResizableIPCBuffer::Resize(std::uint32_t newSize)
{
    // Keeps the common front part of the content: growing from 100 to 160 bytes keeps 100 and adds
    // 60 zeros, shrinking to 60 keeps the first 60.
    Refresh();
    // Generation 0 means that no data object has been made yet, so a first call goes on even if
    // the sizes agree.
    if (newSize == GetU32(m_management->Data()) && m_generation != 0)
        return;
    auto old = ResizeHandingBack(newSize);
    // A block of size 0 has no data to copy to or from.
    const std::uint32_t common = old && m_data ? std::min(old->Size(), m_data->Size()) : 0;
    if (common)
        std::memcpy(m_data->Data(), old->Data(), common);
}

// ---------------------------------------------------------------- MultiIPCBuffer

struct MultiIPCBuffer::Descriptor {
    // A decoded copy of one table entry; changes reach shared memory through WriteDescriptor.
    std::int32_t id = 0;
    std::uint32_t size = 0;
    std::uint32_t changeCounter = 0;
    std::int32_t day = 0;
    // Negative until a time is set.
    double seconds = -1.0;
    std::uint32_t fillCount = 0;
    // The slot that takes the next ring record.
    std::uint32_t writeIndex = 0;
    std::uint32_t recordSize = 0;
    // Bit 0 marks a ring block.
    std::uint32_t flags = 0;
    // Counted from the end of the descriptor table, so it stays right when the table grows or
    // shrinks by an entry.
    std::uint32_t dataOffset = 0;
};

namespace {
// These offsets are the shared format and must agree with ReadDescriptor, FindBlock and
// MarkChanged. The memset gives defined zeros to bytes 12 to 15, 20 to 23 and from 52 on, which
// hold no field.
void EncodeDescriptor(std::uint8_t* p, const auto& d)
{
    std::memset(p, 0, MultiIPCBuffer::kDescriptorSize);
    PutU32(p + 0, static_cast<std::uint32_t>(d.id));
    PutU32(p + 4, d.size);
    PutU32(p + 8, d.changeCounter);
    PutU32(p + 16, static_cast<std::uint32_t>(d.day));
    PutF64(p + 24, d.seconds);
    PutU32(p + 32, d.fillCount);
    PutU32(p + 36, d.writeIndex);
    PutU32(p + 40, d.recordSize);
    PutU32(p + 44, d.flags);
    PutU32(p + 48, d.dataOffset);
}

// The header holds the block count at 0, the change counter at 4, the day at 8 and the seconds at
// 16. Zeros suit the first three, but the seconds need -1.0, since 0.0 would read as a valid time.
void EncodeEmptyHeader(std::uint8_t* p)
{
    std::memset(p, 0, MultiIPCBuffer::kHeaderSize);
    PutF64(p + 16, -1.0);
}
}  // namespace

MultiIPCBuffer::MultiIPCBuffer(const std::string& name) : ResizableIPCBuffer(name)
{
    // Under the exclusive lock one process lays out the header, and later ones find DataSize() set
    // and leave it alone.
    Lock(-1);
    if (DataSize() == 0) {
        Resize(kHeaderSize);
        EncodeEmptyHeader(Data());
    }
    // Resize may have replaced the mapping that AfterLock saw, so the pointer is taken again.
    m_header = Data();
    m_changed = false;
    Unlock();
}

void MultiIPCBuffer::AfterLock() { m_header = Data(); }

void MultiIPCBuffer::BeforeUnlock()
{
    // However many blocks were marked under this lock, the header counter gets a single step here.
    if (m_changed && HoldsExclusive() && m_header)
        PutU32(m_header + 4, GetU32(m_header + 4) + 1);
    m_changed = false;
}

bool MultiIPCBuffer::HasHeader() const
{
    // A data block too short for the header comes from another process: damaged.
    if (m_header && DataSize() > 0 && DataSize() < kHeaderSize)
        ThrowDamaged();
    return m_header && DataSize() >= kHeaderSize;
}

std::uint32_t MultiIPCBuffer::GetBlockCount() const
{
    if (!HasHeader())
        return 0;
    // The check below divides the room instead of multiplying the count, because a damaged count
    // times the descriptor size could overflow and pass.
    const std::uint32_t count = GetU32(m_header);
    // The count comes from another process: it must fit the block.
    if (count > (DataSize() - kHeaderSize) / kDescriptorSize)
        ThrowDamaged();
    return count;
}

std::uint32_t MultiIPCBuffer::GetChangeCounter() const { return HasHeader() ? GetU32(m_header + 4) : 0; }

CZELTime MultiIPCBuffer::GetTime() const
{
    if (!HasHeader())
        return TimeOf(0, -1.0);
    return TimeOf(static_cast<std::int32_t>(GetU32(m_header + 8)), GetF64(m_header + 16));
}

std::uint32_t MultiIPCBuffer::CheckedIndex(std::uint32_t block) const
{
    if (block >= GetBlockCount())
        throw std::out_of_range("IPCBuffer: Invalid block index");
    return block;
}

// Checks the index and that the data area lies inside the mapping, so callers can use dataOffset
// and size without further tests.
MultiIPCBuffer::Descriptor MultiIPCBuffer::ReadDescriptor(std::uint32_t block) const
{
    const std::uint32_t count = GetBlockCount();
    CheckedIndex(block);
    const std::uint8_t* p = m_header + kHeaderSize + kDescriptorSize * block;
    Descriptor d;
    d.id = static_cast<std::int32_t>(GetU32(p));
    d.size = GetU32(p + 4);
    d.changeCounter = GetU32(p + 8);
    d.day = static_cast<std::int32_t>(GetU32(p + 16));
    d.seconds = GetF64(p + 24);
    d.fillCount = GetU32(p + 32);
    d.writeIndex = GetU32(p + 36);
    d.recordSize = GetU32(p + 40);
    d.flags = GetU32(p + 44);
    d.dataOffset = GetU32(p + 48);
    // The sum is formed in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits
    // and pass.
    const std::uint64_t dataLength = DataSize() - TableEnd(count);
    if (static_cast<std::uint64_t>(d.dataOffset) + d.size > dataLength)
        ThrowDamaged();
    return d;
}

// Requires the data areas to follow one another in table order, without gaps, up to the end of the
// block: sizes 100 and 40 need offsets 0 and 100 and 140 data bytes. RemoveBlock and ResizeBlock
// rely on this when they shift the later offsets by one common amount.
void MultiIPCBuffer::CheckDataAreas() const
{
    const std::uint32_t count = GetBlockCount();
    std::uint64_t end = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Descriptor d = ReadDescriptor(i);
        if (d.dataOffset != end)
            ThrowDamaged();
        end += d.size;
    }
    if (end != DataSize() - TableEnd(count))
        ThrowDamaged();
}

// Does not check the index, because AddBlock writes the entry just past the current count.
void MultiIPCBuffer::WriteDescriptor(std::uint32_t block, const Descriptor& d)
{
    EncodeDescriptor(m_header + kHeaderSize + kDescriptorSize * block, d);
}

// Does nothing without the exclusive lock, so accessors such as GetBlockData can serve readers
// without writing to shared memory.
void MultiIPCBuffer::MarkChanged(std::uint32_t block)
{
    if (!HoldsExclusive())
        return;
    std::uint8_t* p = m_header + kHeaderSize + kDescriptorSize * block + 8;
    PutU32(p, GetU32(p) + 1);
    m_changed = true;
}

// Returns the block count if no block has the id, so callers must compare before using the index.
// With duplicate ids the first one is found.
std::uint32_t MultiIPCBuffer::FindBlock(std::int32_t id) const
{
    const std::uint32_t count = GetBlockCount();
    for (std::uint32_t i = 0; i < count; ++i)
        if (static_cast<std::int32_t>(GetU32(m_header + kHeaderSize + kDescriptorSize * i)) == id)
            return i;
    return count;
}

std::int32_t MultiIPCBuffer::GetBlockId(std::uint32_t block) const { return ReadDescriptor(block).id; }
std::uint32_t MultiIPCBuffer::GetBlockSize(std::uint32_t block) const { return ReadDescriptor(block).size; }
std::uint32_t MultiIPCBuffer::GetBlockChangeCounter(std::uint32_t block) const
{
    return ReadDescriptor(block).changeCounter;
}
CZELTime MultiIPCBuffer::GetBlockTime(std::uint32_t block) const
{
    const Descriptor d = ReadDescriptor(block);
    return TimeOf(d.day, d.seconds);
}
bool MultiIPCBuffer::IsRingBlock(std::uint32_t block) const { return (ReadDescriptor(block).flags & 1u) != 0; }
std::uint32_t MultiIPCBuffer::GetRecordSize(std::uint32_t block) const { return ReadDescriptor(block).recordSize; }
std::uint32_t MultiIPCBuffer::GetFillCount(std::uint32_t block) const { return ReadDescriptor(block).fillCount; }
std::uint32_t MultiIPCBuffer::GetWriteIndex(std::uint32_t block) const { return ReadDescriptor(block).writeIndex; }

std::uint32_t MultiIPCBuffer::GetCapacity(std::uint32_t block) const
{
    const Descriptor d = ReadDescriptor(block);
    return d.recordSize ? d.size / d.recordSize : 0;
}

// The newest record lies just before the write index: index 2 gives slot 1, and index 0 in a full
// ring of 4 gives slot 3. An empty block returns its capacity, which is no valid record index.
std::uint32_t MultiIPCBuffer::GetNewestRecordIndex(std::uint32_t block) const
{
    const Descriptor d = ReadDescriptor(block);
    if (d.fillCount == 0)
        return GetCapacity(block);
    return d.writeIndex == 0 ? d.fillCount - 1 : d.writeIndex - 1;
}

std::uint8_t* MultiIPCBuffer::GetBlockData(std::uint32_t block)
{
    const Descriptor d = ReadDescriptor(block);
    // Marked when the pointer is handed out, because later writes through it go unseen. The
    // pointer holds until the mapping is next replaced.
    MarkChanged(block);
    return m_header + TableEnd(GetBlockCount()) + d.dataOffset;
}

std::uint8_t* MultiIPCBuffer::GetRecord(std::uint32_t block, std::uint32_t record)
{
    const Descriptor d = ReadDescriptor(block);
    // The limit is the capacity, not the fill count, so a slot can be written before it is counted
    // as filled.
    if (d.recordSize == 0 || record >= d.size / d.recordSize)
        throw std::out_of_range("IPCBuffer: Invalid record index");
    MarkChanged(block);
    return m_header + TableEnd(GetBlockCount()) + d.dataOffset + static_cast<std::size_t>(d.recordSize) * record;
}

void MultiIPCBuffer::SetRecordSize(std::uint32_t block, std::uint32_t recordSize)
{
    Descriptor d = ReadDescriptor(block);
    d.recordSize = recordSize;
    WriteDescriptor(block, d);
    MarkChanged(block);
}

void MultiIPCBuffer::SetFillCount(std::uint32_t block, std::uint32_t fillCount)
{
    Descriptor d = ReadDescriptor(block);
    d.fillCount = fillCount;
    WriteDescriptor(block, d);
    MarkChanged(block);
}

void MultiIPCBuffer::SetBlockTime(std::uint32_t block, const CZELTime& time)
{
    Descriptor d = ReadDescriptor(block);
    d.day = time.IsValid() ? time.DayNumber() : 0;
    d.seconds = time.IsValid() ? time.SecondsOfDay() : 0.0;
    WriteDescriptor(block, d);
    MarkChanged(block);
    const std::int32_t headerDay = static_cast<std::int32_t>(GetU32(m_header + 8));
    const double headerSeconds = GetF64(m_header + 16);
    // The header keeps the latest block time: with day 5, 100 s in the header, a block at day 5,
    // 200 s replaces it, while one at day 4 does not.
    const bool earlier = headerSeconds < 0.0 || headerDay < d.day || (headerDay == d.day && headerSeconds < d.seconds);
    if (earlier) {
        PutU32(m_header + 8, static_cast<std::uint32_t>(d.day));
        PutF64(m_header + 16, d.seconds);
    }
}

// Appends a block behind the existing ones and returns its index; the other blocks keep their
// indexes and offsets. A record size of 0 makes the whole block one record.
std::uint32_t MultiIPCBuffer::AddBlock(std::int32_t id, std::uint32_t size, std::uint32_t recordSize)
{
    if (!HasHeader())
        ThrowDamaged();
    const std::uint32_t count = GetBlockCount();
    const std::uint32_t oldTotal = DataSize();
    const std::uint32_t oldData = oldTotal - TableEnd(count);
    // `old` keeps the previous mapping alive until the function ends, for both copies below.
    auto old = ResizeHandingBack(oldTotal + kDescriptorSize + size);
    m_header = Data();
    std::memcpy(m_header, old->Data(), TableEnd(count));
    Descriptor d;
    d.id = id;
    d.size = size;
    d.recordSize = recordSize ? recordSize : size;
    d.dataOffset = oldData;
    WriteDescriptor(count, d);
    // The data moves behind the descriptor table, now one descriptor longer.
    std::memcpy(m_header + TableEnd(count + 1), old->Data() + TableEnd(count), oldData);
    // The count goes up after the entry and the data are in place; the header copied above still
    // held the old one.
    PutU32(m_header, count + 1);
    PutU32(m_header + 4, GetU32(m_header + 4) + 1);
    m_changed = true;
    return count;
}

std::uint32_t MultiIPCBuffer::AddRingBlock(std::int32_t id, std::uint32_t size, std::uint32_t recordSize)
{
    std::uint32_t index;
    try {
        index = AddBlock(id, size, recordSize);
    } catch (const std::exception& e) {
        throw IpcBuffer::AddError(std::string("Failed to add ring block because resizing of the block failed: ") +
                                  e.what());
    }
    // The entry can be read back here because AddBlock has already raised the count.
    Descriptor d = ReadDescriptor(index);
    d.flags |= 1u;
    WriteDescriptor(index, d);
    return index;
}

// Closes the gap that the block leaves. With sizes 100, 40 and 60, removing block 1 moves the last
// area from offset 140 to 100 and its index from 2 to 1, so indexes found earlier may no longer
// hold.
void MultiIPCBuffer::RemoveBlock(std::uint32_t block)
{
    CheckDataAreas();
    const std::uint32_t count = GetBlockCount();
    const Descriptor removed = ReadDescriptor(block);
    std::vector<Descriptor> rest;
    // The entries are collected before the resize, because ReadDescriptor works on the current
    // mapping and count.
    for (std::uint32_t i = 0; i < count; ++i)
        if (i != block)
            rest.push_back(ReadDescriptor(i));
    const std::uint32_t oldTotal = DataSize();
    auto old = ResizeHandingBack(oldTotal - kDescriptorSize - removed.size);
    m_header = Data();
    const std::uint8_t* oldData = old->Data() + TableEnd(count);
    std::uint8_t* newData = m_header + TableEnd(count - 1);
    std::memcpy(m_header, old->Data(), kHeaderSize);
    PutU32(m_header, count - 1);
    for (std::uint32_t i = 0; i < rest.size(); ++i) {
        Descriptor d = rest[i];
        const std::uint32_t from = d.dataOffset;
        // `rest` lacks the removed entry, so positions from `block` on are the blocks that lay
        // behind it. Their data moves, which counts as a change to them.
        if (i >= block) {
            d.dataOffset -= removed.size;
            ++d.changeCounter;
        }
        std::memcpy(newData + d.dataOffset, oldData + from, d.size);
        WriteDescriptor(i, d);
    }
    // The header counter moves once, when the exclusive lock is released.
    m_changed = true;
}

// Changes the size of one block and shifts the areas behind it. An unchanged size returns early
// without touching a counter.
void MultiIPCBuffer::ResizeBlock(std::uint32_t block, std::uint32_t newSize, bool keepRecordSize)
{
    CheckDataAreas();
    const std::uint32_t count = GetBlockCount();
    const Descriptor old = ReadDescriptor(block);
    // Signed and 64 bits wide, since a shrinking block gives a negative difference.
    const std::int64_t delta = static_cast<std::int64_t>(newSize) - old.size;
    if (delta == 0)
        return;
    std::vector<Descriptor> all;
    for (std::uint32_t i = 0; i < count; ++i)
        all.push_back(ReadDescriptor(i));
    const std::uint32_t oldCapacity = old.recordSize ? old.size / old.recordSize : 0;
    auto oldBlock = ResizeHandingBack(static_cast<std::uint32_t>(DataSize() + delta));
    m_header = Data();
    std::memcpy(m_header, oldBlock->Data(), TableEnd(count));
    const std::uint8_t* oldData = oldBlock->Data() + TableEnd(count);
    std::uint8_t* newData = m_header + TableEnd(count);

    Descriptor d = old;
    // A ring keeps its number of slots and stretches them: 4 records in 400 bytes resized to 600
    // get 150 bytes each. Another block with keepRecordSize keeps its record size unless the block
    // becomes smaller than one record.
    if ((old.flags & 1u) || !keepRecordSize)
        d.recordSize = oldCapacity ? newSize / oldCapacity : newSize;
    else if (newSize < old.recordSize)
        d.recordSize = newSize;
    d.size = newSize;
    ++d.changeCounter;
    std::memset(newData + d.dataOffset, 0, newSize);
    // Content is carried over just when the fill count is not 0; otherwise the block stays zeroed.
    if (old.recordSize && old.fillCount && d.recordSize) {
        const std::uint32_t records = std::min(newSize / d.recordSize, oldCapacity);
        const std::uint32_t bytes = std::min(old.recordSize, d.recordSize);
        // Records are copied slot by slot because the stride may change: slot 2 moves from byte
        // 200 to 300 when records grow from 100 to 150. Slot numbers stay the same, so the write
        // index still fits a ring.
        for (std::uint32_t k = 0; k < records; ++k)
            std::memcpy(newData + d.dataOffset + static_cast<std::size_t>(k) * d.recordSize,
                        oldData + old.dataOffset + static_cast<std::size_t>(k) * old.recordSize, bytes);
    }
    all[block] = d;
    for (std::uint32_t i = 0; i < count; ++i) {
        Descriptor e = all[i];
        if (i != block) {
            const std::uint32_t from = e.dataOffset;
            if (i > block) {
                e.dataOffset = static_cast<std::uint32_t>(e.dataOffset + delta);
                ++e.changeCounter;
            }
            std::memcpy(newData + e.dataOffset, oldData + from, e.size);
        }
        WriteDescriptor(i, e);
    }
    // The header counter moves once, when the exclusive lock is released.
    m_changed = true;
}

// Writes one record, joined from up to two parts, into the next slot, growing the block if the
// record does not fit. An empty first part makes the call do nothing, even if a second part is
// given.
void MultiIPCBuffer::AddRingRecord(std::uint32_t block, const void* first, std::uint32_t firstLength,
                                   const void* second, std::uint32_t secondLength)
{
    if (!first || firstLength == 0)
        return;
    if (!second)
        secondLength = 0;
    Descriptor d = ReadDescriptor(block);
    const std::uint64_t needed = static_cast<std::uint64_t>(firstLength) + secondLength;
    // A block without room for one record grows as well.
    if (d.recordSize < needed || d.size < d.recordSize) {
        const std::uint32_t capacity = d.recordSize ? d.size / d.recordSize : 0;
        // Adds about a tenth of spare room per record, so slightly longer ones later need no new
        // resize. For 100 bytes and 8 slots this gives 110 * 8 = 880, which ResizeBlock divides
        // back into 8 slots of 110.
        const std::uint64_t newSize = needed * 11 / 10 * std::max<std::uint32_t>(capacity, 1);
        try {
            if (newSize > UINT32_MAX)
                throw IpcBuffer::ResizeError("the block would exceed 4 GiB");
            ResizeBlock(block, static_cast<std::uint32_t>(newSize), true);
        } catch (const std::exception& e) {
            throw IpcBuffer::AddError(std::string("Failed to add ring record because resizing of the block failed: ") +
                                      e.what());
        }
        // The resize has changed the record size and the counter, so the earlier copy must not be
        // written back.
        d = ReadDescriptor(block);
        // Only a ring block takes the new record size.
        if (d.recordSize < needed || d.size < d.recordSize)
            throw IpcBuffer::AddError("Failed to add ring record: the block holds no record of its size");
    }
    const std::uint32_t capacity = d.size / d.recordSize;
    // A stored index beyond the capacity starts again at slot 0, which keeps the write inside the
    // block.
    if (d.writeIndex >= capacity)
        d.writeIndex = 0;
    std::uint8_t* record =
        m_header + TableEnd(GetBlockCount()) + d.dataOffset + static_cast<std::size_t>(d.recordSize) * d.writeIndex;
    // The record's length is not stored, and a shorter record leaves the rest of its slot as it
    // was, so readers must learn the length from the content.
    std::memcpy(record, first, firstLength);
    if (second && secondLength)
        std::memcpy(record + firstLength, second, secondLength);
    // With 3 slots the index runs 0, 1, 2, 0, and the fourth record overwrites the oldest while
    // the fill count stays at 3.
    d.writeIndex = (d.writeIndex + 1) % capacity;
    if (d.fillCount < capacity)
        ++d.fillCount;
    WriteDescriptor(block, d);
    // Follows WriteDescriptor, which would otherwise put the old change counter from `d` back over
    // the new one.
    MarkChanged(block);
}

}  // namespace Zel

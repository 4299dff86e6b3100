#pragma once
// Named shared-memory buffers shared by the programs of the suite: one block under a
// cross-process readers-writer lock, a resizable block that other processes follow
// at their next lock, and a multi-block layout with rings of fixed-size records.
//
// A buffer named N uses the POSIX shared-memory objects "/N_MNGT" (size and
// generation) and "/N_<generation>" (the data), with characters other than letters,
// digits, '-', '_' and '.' in N replaced by '_'. The locks are flock() locks on files
// in the session's runtime folder, so the kernel releases them when a holder dies.
#include "foundation/ipc/SettingsBroadcaster.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class CZELTime;

namespace Zel {

namespace IpcBuffer {
class ResizeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class AddError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace IpcBuffer

// One named shared block, mapped whole. Size 0 makes an empty object.
class SharedMemoryBlock {
public:
    // Opens the block `name`, creating it with `size` bytes (a copy of `initial`, or
    // zeroes) when it does not exist. With `fresh`, an existing block of that name is
    // removed first. Throws std::runtime_error when the block cannot be made or mapped.
    SharedMemoryBlock(const std::string& name, std::uint32_t size, const void* initial = nullptr, bool fresh = false);
    ~SharedMemoryBlock();
    SharedMemoryBlock(const SharedMemoryBlock&) = delete;
    SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

    std::uint8_t* Data() const { return m_data; }
    std::uint32_t Size() const { return m_size; }

    // The object name of the block `name` ("/" and the sanitised name).
    static std::string ObjectName(const std::string& name);
    static void Remove(const std::string& name);

private:
    std::uint8_t* m_data = nullptr;
    std::uint32_t m_size = 0;
    bool m_created = false;
};

// Readers share, one writer excludes all; a waiting writer holds back new readers.
class IpcReadWriteLock {
public:
    enum State { free = 0, exclusive = 1, shared = 2 };

    explicit IpcReadWriteLock(const std::string& name);
    ~IpcReadWriteLock();
    IpcReadWriteLock(const IpcReadWriteLock&) = delete;
    IpcReadWriteLock& operator=(const IpcReadWriteLock&) = delete;

    // Time-outs in milliseconds; -1 waits without limit.
    bool LockExclusive(std::int32_t timeoutMs);
    bool LockShared(std::int32_t timeoutMs);
    bool Release();
    State GetState() const { return m_state; }

private:
    std::string m_name;
    State m_state = free;
    int m_turnstile = -1;  // N + "_MUX2"
    int m_semaphore = -1;  // N + "_SEM1"
};

class SharedLockGuard {
public:
    SharedLockGuard(IpcReadWriteLock& lock, std::int32_t timeoutMs) : m_lock(lock), m_held(lock.LockShared(timeoutMs))
    {
    }
    ~SharedLockGuard()
    {
        if (m_held)
            m_lock.Release();
    }
    bool Held() const { return m_held; }

private:
    IpcReadWriteLock& m_lock;
    bool m_held;
};

class ExclusiveLockGuard {
public:
    ExclusiveLockGuard(IpcReadWriteLock& lock, std::int32_t timeoutMs)
        : m_lock(lock), m_held(lock.LockExclusive(timeoutMs))
    {
    }
    ~ExclusiveLockGuard()
    {
        if (m_held)
            m_lock.Release();
    }
    bool Held() const { return m_held; }

private:
    IpcReadWriteLock& m_lock;
    bool m_held;
};

class BaseIPCBuffer {
public:
    explicit BaseIPCBuffer(const std::string& name) : m_lock(name) {}
    virtual ~BaseIPCBuffer() = default;

protected:
    std::unique_ptr<SharedMemoryBlock> m_data;
    IpcReadWriteLock m_lock;
};

class ResizableIPCBuffer : public BaseIPCBuffer, public virtual ILockable {
public:
    explicit ResizableIPCBuffer(const std::string& name);
    ~ResizableIPCBuffer() override;

    bool Lock(std::int32_t timeoutMs) override;
    bool LockShared(std::int32_t timeoutMs) override;
    bool Unlock() override;
    bool IsLocked() override;

    // With the exclusive lock held: gives the data block `newSize` bytes, keeping the
    // common prefix.
    void Resize(std::uint32_t newSize);
    // Follows a resize made by another buffer object; true when the block changed.
    bool Refresh();

    std::uint8_t* Data() const { return m_data ? m_data->Data() : nullptr; }
    std::uint32_t DataSize() const { return m_data ? m_data->Size() : 0; }
    std::uint32_t Generation() const { return m_generation; }
    const std::string& Name() const { return m_name; }

protected:
    // As Resize, but hands the old block back instead of copying from it.
    std::unique_ptr<SharedMemoryBlock> ResizeHandingBack(std::uint32_t newSize);
    bool HoldsExclusive() const { return m_lock.GetState() == IpcReadWriteLock::exclusive; }
    virtual void AfterLock() {}
    virtual void BeforeUnlock() {}

private:
    bool FollowLock(bool locked);

    std::unique_ptr<SharedMemoryBlock> m_management;  // uint32 size, uint32 generation
    std::string m_name;
    std::uint32_t m_generation = 0;
};

class MultiIPCBuffer : public ResizableIPCBuffer {
public:
    static constexpr std::uint32_t kHeaderSize = 24;
    static constexpr std::uint32_t kDescriptorSize = 56;

    explicit MultiIPCBuffer(const std::string& name);

    std::uint32_t GetBlockCount() const;
    std::uint32_t GetChangeCounter() const;
    CZELTime GetTime() const;
    // The index of the first block with `id`, or the block count.
    std::uint32_t FindBlock(std::int32_t id) const;

    std::int32_t GetBlockId(std::uint32_t block) const;
    std::uint32_t GetBlockSize(std::uint32_t block) const;
    std::uint32_t GetBlockChangeCounter(std::uint32_t block) const;
    CZELTime GetBlockTime(std::uint32_t block) const;
    bool IsRingBlock(std::uint32_t block) const;
    std::uint32_t GetRecordSize(std::uint32_t block) const;
    std::uint32_t GetFillCount(std::uint32_t block) const;
    std::uint32_t GetWriteIndex(std::uint32_t block) const;
    std::uint32_t GetCapacity(std::uint32_t block) const;
    std::uint32_t GetNewestRecordIndex(std::uint32_t block) const;

    // Accessors that may change the block (marked as changed under the exclusive lock).
    std::uint8_t* GetBlockData(std::uint32_t block);
    std::uint8_t* GetRecord(std::uint32_t block, std::uint32_t record);
    void SetRecordSize(std::uint32_t block, std::uint32_t recordSize);
    void SetFillCount(std::uint32_t block, std::uint32_t fillCount);
    void SetBlockTime(std::uint32_t block, const CZELTime& time);

    std::uint32_t AddBlock(std::int32_t id, std::uint32_t size, std::uint32_t recordSize = 0);
    std::uint32_t AddRingBlock(std::int32_t id, std::uint32_t size, std::uint32_t recordSize);
    void RemoveBlock(std::uint32_t block);
    void ResizeBlock(std::uint32_t block, std::uint32_t newSize, bool keepRecordSize);
    void AddRingRecord(std::uint32_t block, const void* first, std::uint32_t firstLength, const void* second = nullptr,
                       std::uint32_t secondLength = 0);

protected:
    void AfterLock() override;
    void BeforeUnlock() override;

private:
    struct Descriptor;
    // Whether the data block holds the header; throws for a block too short for it.
    bool HasHeader() const;
    Descriptor ReadDescriptor(std::uint32_t block) const;
    // The data areas follow each other in block order and fill the data part, as
    // AddBlock, RemoveBlock and ResizeBlock keep them; moving them relies on it.
    // Throws for a layout that is otherwise.
    void CheckDataAreas() const;
    void WriteDescriptor(std::uint32_t block, const Descriptor& d);
    std::uint32_t CheckedIndex(std::uint32_t block) const;
    std::uint32_t TableEnd(std::uint32_t count) const { return kHeaderSize + kDescriptorSize * count; }
    void MarkChanged(std::uint32_t block);

    std::uint8_t* m_header = nullptr;
    bool m_changed = false;
};

}  // namespace Zel

#pragma once
// Indexed access to a named set of shared-memory buffers: a guard that opens
// the set and holds its lock, and element and buffer operations numbered from 1.
// Every operation checks its buffer and element numbers and returns false (or 0)
// for numbers outside the set, and does nothing unless the lock is held.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/text/ZelTime.h"

namespace Zel {
class MultiIPCBuffer;
}

class CIpcBufferSet {
public:
    // Buffers with this id are whole-size buffers: their used bytes are their size.
    static constexpr std::int32_t kWholeSizeBufferId = 0x55;

    // Opens the set `name`; mode 1 opens it for writing.
    CIpcBufferSet(const std::string& name, std::int32_t mode);
    ~CIpcBufferSet();
    CIpcBufferSet(const CIpcBufferSet&) = delete;
    CIpcBufferSet& operator=(const CIpcBufferSet&) = delete;

    const std::string& Name() const { return m_name; }

    // Exclusive for writing; shared for reading, and then true only when the set holds a buffer.
    bool Lock();
    bool Unlock();
    bool IsLocked() const;
    bool HasBuffers();
    int GetBufferCount() const;

    bool ReadElement(int buffer, int element, void* destination);
    bool WriteElement(int buffer, int element, const void* source);
    bool WriteElementResize(int buffer, int element, const void* source, std::uint32_t size);
    bool DefineBuffers(int count, const std::uint32_t* elementSizes, const std::int32_t* ids,
                       const std::uint32_t* elementCounts);
    bool RemoveBuffersFrom(int buffer);
    bool ClearAllBuffers();
    std::int32_t GetUsedBytes(int buffer) const;
    bool CopyUsedBytes(int buffer, void* destination);
    bool CopyIn(int buffer, const void* data, std::uint32_t size);
    bool CopyOut(int buffer, void* data, std::uint32_t size);
    bool CopyAt(int buffer, std::uint32_t offset, const void* source, std::uint32_t size);
    std::int32_t GetElementCount(int buffer) const;
    bool SetElementCount(int buffer, std::uint32_t count);
    std::uint32_t GetElementSize(int buffer) const;

    CZELTime GetSetTime() const;
    CZELTime GetBufferTime(int buffer) const;
    SYSTEMTIME GetBufferSystemTime(int buffer) const;
    bool SetBufferTimeNow(int buffer);

    // Stores the first `size` bytes of each of `images` as elements 1..n of `buffer`,
    // resizing it to fit, and sets its element count; false, nothing stored, when an
    // image is shorter than `size`.
    bool WriteRecords(int buffer, const std::vector<std::span<const std::uint8_t>>& images, std::uint32_t size);
    // Calls `take` with each stored element of `buffer` (`size` bytes); false when the
    // element size is not `size`.
    bool ReadRecords(int buffer, std::uint32_t size, const std::function<void(std::span<const std::uint8_t>)>& take);
    // The buffer's whole data, and its replacement with `bytes` (with `elements` as its count).
    bool ReadBytes(int buffer, std::vector<std::uint8_t>& bytes);
    bool WriteBytes(int buffer, const std::vector<std::uint8_t>& bytes, std::uint32_t elements);

    Zel::MultiIPCBuffer& Buffers() { return *m_set; }

private:
    bool Valid(int buffer) const;
    std::uint32_t Index(int buffer) const { return static_cast<std::uint32_t>(buffer - 1); }
    std::uint8_t* Element(int buffer, int element);
    bool Writable() const;

    bool m_forWriting = false;
    std::string m_name;
    std::unique_ptr<Zel::MultiIPCBuffer> m_set;
};

// Opens the set, takes the shared lock for at most a second and counts its buffers.
int ProbeBufferSet(const std::string& name);

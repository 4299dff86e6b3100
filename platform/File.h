#pragma once
// A small binary file class with the shape of the classic CFile: explicit open
// and close, reads that may return fewer bytes than asked, 64-bit positions,
// and a FileException for every failure of the underlying file. A file can
// also live in memory, which serves tests and in-memory round trips.
// Disk files are buffered: reads come from a read-ahead buffer and consecutive
// writes are collected and written together. Pending writes go to the file
// before any read, seek elsewhere, SetLength, Flush and Close; a write error
// surfaces at the latest at Flush or Close.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FileException.h"

namespace Zel {

class File {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0,
        modeWrite = 0x1,
        modeReadWrite = 0x2,
        modeCreate = 0x1000,     // create, truncating an existing file
        modeNoTruncate = 0x2000  // with modeCreate: keep an existing file
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    File() = default;
    // Opens `path` with `flags`; throws FileException on failure.
    File(const std::string& path, unsigned flags);
    virtual ~File();

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens `path`; returns false (and fills *error when given) on failure.
    bool Open(const std::string& path, unsigned flags, FileException* error = nullptr);
    // Opens a file held in memory, starting with `content`.
    void OpenMemory(std::vector<std::uint8_t> content = {});
    void Close();
    bool IsOpen() const;
    bool IsMemory() const { return m_memory; }
    const std::string& GetFilePath() const { return m_path; }
    // The file name without its folder.
    std::string GetFileTitle() const;

    // Reads up to `count` bytes; returns how many were read (0 at the end).
    std::size_t Read(void* buffer, std::size_t count);
    // Writes all `count` bytes or throws.
    void Write(const void* buffer, std::size_t count);
    // Moves the position; a position before the start throws badSeek.
    std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    std::uint64_t SeekToBegin() { return Seek(0, begin); }
    std::uint64_t GetPosition() const;
    std::uint64_t GetLength() const;
    void SetLength(std::uint64_t length);
    void Flush();
    // Hands the written bytes to the disk a step at a time as the file grows, so that a
    // sync at the end waits for the last step alone (disk files where the system can).
    void WriteBehind(bool on) { m_writeBehind = on; }

    // The bytes of a memory file.
    const std::vector<std::uint8_t>& MemoryContent() const { return m_bytes; }

private:
    enum class BufferMode { none, reading, writing };

    void CheckOpen() const;
    // Writes the pending bytes; on failure they are dropped and the error thrown.
    void FlushWrites();
    void DropBuffer();
    void EnsureBuffer();
    std::size_t ReadAt(std::uint64_t pos, std::uint8_t* out, std::size_t count, std::size_t atLeast);
    void WriteAt(std::uint64_t pos, const std::uint8_t* in, std::size_t count);

    static constexpr std::size_t kBufferSize = 64 * 1024;
    static constexpr std::uint64_t kWriteBehindStep = 1024 * 1024;
    static constexpr std::uint64_t kUnknownOffset = ~std::uint64_t{0};

    int m_fd = -1;
    bool m_writable = false;
    std::uint64_t m_pos = 0;                 // logical position of a disk file
    std::uint64_t m_osPos = kUnknownOffset;  // the descriptor's own offset
    BufferMode m_mode = BufferMode::none;
    std::unique_ptr<std::uint8_t[]> m_buffer;  // kBufferSize bytes once used, never cleared
    std::uint64_t m_bufferStart = 0;           // file offset of m_buffer[0]
    std::size_t m_bufferLength = 0;            // bytes read ahead, or bytes pending a write
    bool m_writeBehind = false;
    std::uint64_t m_handedToDisk = 0;  // with m_writeBehind: the bytes before it were handed on
    bool m_memory = false;
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_memPos = 0;
    std::string m_path;
};

}  // namespace Zel

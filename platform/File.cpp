/*
 * Gives one interface to a disk file behind a 64 KB buffer and to a byte vector in memory. For a
 * disk file, m_pos is where the caller stands and m_osPos is where the descriptor stands;
 * MoveOffset brings the second to the first just before ReadAt or WriteAt needs it. The single
 * buffer holds either read-ahead or pending writes, as m_mode tells, so FlushWrites and DropBuffer
 * must run before its use changes.
 */
#include "platform/File.h"

#include "platform/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zel {

namespace {

// Moves the descriptor's offset to `pos` unless it is there; `osPos` tracks it.
void MoveOffset(int fd, std::uint64_t& osPos, std::uint64_t pos, const std::string& path)
{
    // In sequential access each transfer starts where the last one ended, so no seek call is made.
    if (osPos == pos)
        return;
    // The offset counts as unknown until lseek succeeds, so a failed seek makes the next transfer
    // seek again.
    osPos = ~std::uint64_t{0};
    if (::lseek(fd, static_cast<off_t>(pos), SEEK_SET) < 0)
        FileException::ThrowOsError(errno, path, "Seek");
    osPos = pos;
}

}  // namespace

File::File(const std::string& path, unsigned flags)
{
    FileException error(FileException::none, 0, path, "");
    if (!Open(path, flags, &error))
        throw error;
}

File::~File()
{
    if (m_fd >= 0) {
        // A destructor must not throw: a write error here is only logged. Callers
        // that need to know call Flush or Close first.
        try {
            // FlushWrites is called directly because Close would pass the write error on.
            FlushWrites();
        } catch (const FileException& e) {
            LogHandledError(LogLevel::error, "Pending writes lost on closing", e);
        }
        ::close(m_fd);
    }
}

// Closes the current file first, so a failed open leaves the object closed. A write error of the
// old file is thrown from that Close, not returned as false. The members are set only after every
// check has passed.
bool File::Open(const std::string& path, unsigned flags, FileException* error)
{
    Close();
    // modeRead is 0 and cannot be tested as a bit, so reading is what remains when neither write
    // flag is set.
    int oflags = O_CLOEXEC;
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    // Flags 0x1001 give write, create and truncate; 0x3001 creates a missing file but keeps the
    // content of an existing one.
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    // Non-blocking, so that a FIFO or a device never stalls the open.
    int fd;
    do {
        fd = ::open(path.c_str(), oflags | O_NONBLOCK | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int err = errno;
        if (error)
            *error = FileException(FileException::CauseOf(err), err, path,
                                   "Cannot open \"" + path + "\": " + std::strerror(err));
        return false;
    }
    struct stat st {};
    // A folder can be opened for reading without an error, so it has to be turned away here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = FileException(FileException::accessDenied, EISDIR, path,
                                   "Cannot open \"" + path + "\": it is a folder");
        return false;
    }
    // What is read must be a file; a device may still be written (a full disk stands in as /dev/full).
    if (!(flags & (modeWrite | modeReadWrite)) && !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = FileException(FileException::invalidFile, EINVAL, path,
                                   "Cannot open \"" + path +
                                       "\": it is not a regular file (a pipe, a device or a "
                                       "socket)");
        return false;
    }
    // Non-blocking mode served the open alone; later reads and writes wait as usual.
    if (const int fl = ::fcntl(fd, F_GETFL); fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    m_fd = fd;
    m_path = path;
    m_writable = (flags & (modeWrite | modeReadWrite)) != 0;
    m_pos = 0;
    // A fresh descriptor stands at offset 0, so the first transfer there needs no seek.
    m_osPos = 0;
    m_mode = BufferMode::none;
    m_bufferLength = 0;
    m_handedToDisk = 0;
    return true;
}

// Here m_fd stays -1, and m_memory alone marks the file as open.
void File::OpenMemory(std::vector<std::uint8_t> content)
{
    Close();
    m_memory = true;
    m_bytes = std::move(content);
    m_memPos = 0;
    m_path = "memory";
}

// Whatever fails, the descriptor is closed and the object reset before an error is thrown, so a
// second Close does nothing. m_path is kept for later messages.
void File::Close()
{
    if (m_fd >= 0) {
        const int fd = m_fd;
        std::exception_ptr writeError;
        try {
            FlushWrites();
        } catch (...) {
            // Kept and passed on unchanged once the descriptor is closed.
            writeError = std::current_exception();
        }
        m_fd = -1;
        m_mode = BufferMode::none;
        m_bufferLength = 0;
        m_buffer.reset();
        // On Linux the descriptor is gone even after EINTR; a second close could hit a descriptor
        // opened meanwhile by another thread.
        const bool closed = ::close(fd) == 0 || errno == EINTR;
        const int closeError = errno;
        // A write error means lost data, so it goes before an error of the close itself.
        if (writeError)
            std::rethrow_exception(writeError);
        if (!closed)
            FileException::ThrowOsError(closeError, m_path, "Close");
    }
    m_memory = false;
    m_bytes.clear();
    m_memPos = 0;
}

bool File::IsOpen() const { return m_fd >= 0 || m_memory; }

std::string File::GetFileTitle() const
{
    const auto slash = m_path.find_last_of('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

void File::CheckOpen() const
{
    if (!IsOpen())
        throw FileException(FileException::invalidFile, EBADF, m_path, "The file is not open");
}

// Takes what the buffer holds, then reads the rest directly or through a refill. With a buffer
// over bytes 0 to 65535, m_pos 65000 and count 1000, 536 bytes come from the buffer and 464 from a
// refill at 65536.
std::size_t File::Read(void* buffer, std::size_t count)
{
    CheckOpen();
    if (count == 0)
        return 0;
    if (m_memory) {
        if (m_memPos >= m_bytes.size())
            return 0;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_bytes.size() - m_memPos));
        std::memcpy(buffer, m_bytes.data() + m_memPos, n);
        m_memPos += n;
        return n;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    // The bytes asked for may be among the pending ones, and the buffer is needed for reading.
    FlushWrites();
    std::size_t done = 0;
    if (m_mode == BufferMode::reading) {
        // In reading mode m_pos lies between the buffer's start and its end, both included, so
        // neither subtraction wraps; Seek keeps this true.
        const std::size_t offset = static_cast<std::size_t>(m_pos - m_bufferStart);
        done = std::min(count, m_bufferLength - offset);
        std::memcpy(out, m_buffer.get() + offset, done);
        m_pos += done;
        if (done == count)
            return done;
    }
    const std::size_t rest = count - done;
    // A rest of at least a buffer's size goes straight into the caller's memory, which saves a
    // copy.
    if (rest >= kBufferSize) {
        DropBuffer();
        const std::size_t n = ReadAt(m_pos, out + done, rest, rest);
        m_pos += n;
        return done + n;
    }
    EnsureBuffer();
    // Set to none during the refill, so that a read that throws does not leave half-replaced bytes
    // marked as valid.
    m_mode = BufferMode::none;
    m_bufferStart = m_pos;
    // Offers room for the whole buffer but stops once `rest` bytes are in, so no further read is
    // made just to fill it.
    m_bufferLength = ReadAt(m_pos, m_buffer.get(), kBufferSize, rest);
    m_mode = BufferMode::reading;
    const std::size_t n = std::min(rest, m_bufferLength);
    std::memcpy(out + done, m_buffer.get(), n);
    m_pos += n;
    return done + n;
}

void File::Write(const void* buffer, std::size_t count)
{
    CheckOpen();
    if (count == 0)
        return;
    if (m_memory) {
        // After a seek past the end, the resize fills the gap with zeros, as a hole in a disk file
        // reads.
        if (m_memPos + count > m_bytes.size())
            m_bytes.resize(m_memPos + count);
        std::memcpy(m_bytes.data() + m_memPos, buffer, count);
        m_memPos += count;
        return;
    }
    if (!m_writable)
        FileException::ThrowOsError(EBADF, m_path, "Write");
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    if (m_mode == BufferMode::reading)
        DropBuffer();
    // With 65000 bytes pending, 1000 more would pass 65536, so the pending ones go out first and
    // the new ones start a fresh buffer.
    if (m_mode == BufferMode::writing && m_bufferLength + count > kBufferSize)
        FlushWrites();
    // Blocks of a buffer's size or more are written from the caller's memory; m_pos moves only
    // once that succeeds.
    if (count >= kBufferSize) {
        FlushWrites();
        WriteAt(m_pos, in, count);
        m_pos += count;
        return;
    }
    if (m_mode != BufferMode::writing) {
        EnsureBuffer();
        m_mode = BufferMode::writing;
        // From here on m_bufferStart + m_bufferLength equals m_pos while writing; a seek elsewhere
        // flushes, so pending bytes are one unbroken run.
        m_bufferStart = m_pos;
        m_bufferLength = 0;
    }
    std::memcpy(m_buffer.get() + m_bufferLength, in, count);
    m_bufferLength += count;
    m_pos += count;
}

std::uint64_t File::Seek(std::int64_t offset, SeekPosition from)
{
    CheckOpen();
    if (m_memory) {
        std::int64_t base = 0;
        if (from == current)
            base = static_cast<std::int64_t>(m_memPos);
        else if (from == end)
            base = static_cast<std::int64_t>(m_bytes.size());
        const std::int64_t target = base + offset;
        if ((offset > 0 && target < base) || target < 0)
            throw FileException(FileException::badSeek, EINVAL, m_path, "Seek before the start of \"" + m_path + "\"");
        m_memPos = static_cast<std::uint64_t>(target);
        return m_memPos;
    }
    // From the start or the current position the target is plain arithmetic, and the descriptor is
    // left where it is until the next transfer.
    if (from != end) {
        const std::int64_t base = from == current ? static_cast<std::int64_t>(m_pos) : 0;
        std::int64_t target = 0;
        if (__builtin_add_overflow(base, offset, &target) || target < 0)
            FileException::ThrowOsError(offset > 0 ? EOVERFLOW : EINVAL, m_path, "Seek");
        const auto pos = static_cast<std::uint64_t>(target);
        // Seeking to where the file already stands keeps pending writes collected.
        if (pos == m_pos)
            return pos;
        // Inside the read-ahead only m_pos moves. The position just past its last byte is allowed
        // too: the next Read takes 0 bytes from it and refills.
        if (m_mode == BufferMode::reading && pos >= m_bufferStart && pos <= m_bufferStart + m_bufferLength) {
            m_pos = pos;
            return pos;
        }
        FlushWrites();
        DropBuffer();
        m_pos = pos;
        return pos;
    }
    // Pending bytes may extend the file, so they must be written before its end is asked for.
    FlushWrites();
    DropBuffer();
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), SEEK_END);
    if (pos < 0) {
        m_osPos = kUnknownOffset;
        FileException::ThrowOsError(errno, m_path, "Seek");
    }
    m_osPos = static_cast<std::uint64_t>(pos);
    m_pos = m_osPos;
    return m_pos;
}

std::uint64_t File::GetPosition() const
{
    CheckOpen();
    if (m_memory)
        return m_memPos;
    return m_pos;
}

std::uint64_t File::GetLength() const
{
    CheckOpen();
    if (m_memory)
        return m_bytes.size();
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        FileException::ThrowOsError(errno, m_path, "GetLength");
    // Pending writes count as written.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // In a file of 100 bytes, 50 bytes pending at 80 give a length of 130; pending at 10 they end
    // at 60, and it stays 100.
    if (m_mode == BufferMode::writing)
        return std::max(size, m_bufferStart + m_bufferLength);
    return size;
}

// The position is not moved and may then lie past the end, where Read returns 0.
void File::SetLength(std::uint64_t length)
{
    CheckOpen();
    if (m_memory) {
        m_bytes.resize(static_cast<std::size_t>(length));
        return;
    }
    // Written after the cut, pending bytes could make the file grow again; read-ahead could still
    // show bytes that were cut off.
    FlushWrites();
    DropBuffer();
    int rc;
    do {
        rc = ::ftruncate(m_fd, static_cast<off_t>(length));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        FileException::ThrowOsError(errno, m_path, "SetLength");
}

void File::Flush()
{
    CheckOpen();
    if (m_memory)
        return;
    FlushWrites();
    // EINVAL and EROFS come from descriptors that cannot be synced, such as some devices, and do
    // not count as a failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        FileException::ThrowOsError(errno, m_path, "Flush");
}

void File::EnsureBuffer()
{
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize);
}

// Discards read-ahead alone and leaves pending writes untouched, so callers that may have some
// call FlushWrites first.
void File::DropBuffer()
{
    if (m_mode == BufferMode::reading) {
        m_mode = BufferMode::none;
        m_bufferLength = 0;
    }
}

void File::FlushWrites()
{
    if (m_mode != BufferMode::writing)
        return;
    // The buffer is marked empty before the write, so when WriteAt throws, a later Close or the
    // destructor does not try the same bytes again.
    const std::size_t length = m_bufferLength;
    m_mode = BufferMode::none;
    m_bufferLength = 0;
    if (length > 0)
        WriteAt(m_bufferStart, m_buffer.get(), length);
}

// Reads at `pos` until `atLeast` bytes are in or the file ends; returns the count read.
std::size_t File::ReadAt(std::uint64_t pos, std::uint8_t* out, std::size_t count, std::size_t atLeast)
{
    MoveOffset(m_fd, m_osPos, pos, m_path);
    std::size_t done = 0;
    while (done < atLeast) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // After a failed transfer the descriptor's offset is not relied on; the next one seeks
            // first.
            m_osPos = kUnknownOffset;
            FileException::ThrowOsError(errno, m_path, "Read");
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
        m_osPos += static_cast<std::uint64_t>(n);
    }
    return done;
}

void File::WriteAt(std::uint64_t pos, const std::uint8_t* in, std::size_t count)
{
    MoveOffset(m_fd, m_osPos, pos, m_path);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_osPos = kUnknownOffset;
            FileException::ThrowOsError(errno, m_path, "Write");
        }
        // Without this, a write that keeps taking nothing would loop forever; it is reported as a
        // full disk.
        if (n == 0) {
            m_osPos = kUnknownOffset;
            FileException::ThrowOsError(ENOSPC, m_path, "Write");
        }
        done += static_cast<std::size_t>(n);
        m_osPos += static_cast<std::uint64_t>(n);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Starts the disk writes without waiting for them; a refusal leaves them to the sync.
    const std::uint64_t end = pos + count;
    // With 64 KB writes from offset 0, the sixteenth reaches 1048576 and starts the disk write of
    // that first megabyte.
    if (m_writeBehind && end >= m_handedToDisk + kWriteBehindStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_handedToDisk), static_cast<off_t>(end - m_handedToDisk),
                          SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = end;
    }
#endif
}

}  // namespace Zel

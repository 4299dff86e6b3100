#pragma once
// An advisory lock on a file itself, seen by every program on every machine
// that shares the file's folder: an exclusive flock and an open-file-description
// write lock (fcntl F_OFD_SETLK, which NFS carries to the server and which
// programs using lockf or fcntl see) on one descriptor of the file. A file
// another process locks either way counts as held. Beside the file a small
// label (".~lock.<name>#") names the holder's user, host, process and start;
// it is only a label. A label whose file nobody locks is stale and is
// replaced or removed, unless it names another machine (whose locks may not
// reach this one) or another user whose process still runs here: that holder
// is heeded by the label alone.
//
// Writers lock the bytes [0, kViewerBytes); a viewer (a template opened
// read-only) locks nothing a writer needs: it takes a shared lock on one byte
// past them whose offset tells its user and process, so that a writer can say
// who reads the file.
#include <string>

namespace Zel {

// Who holds a file, as far as its label tells.
struct FileHolder {
    bool known = false;  // a label names the holder
    std::string user;
    std::string host;
    long pid = 0;
    std::string since;       // "YYYY-MM-DD hh:mm:ss" UTC
    bool labelOnly = false;  // no lock of this machine shows the holder: only its label
    // "<user> on <host> (process <pid>, since <since> UTC)", or "another program".
    std::string Text() const;
};

enum class FileLockResult {
    taken,   // the lock is held
    held,    // another process (or another lock of this one) holds the file
    failed,  // the file cannot be opened or locked: Problem() says why
};

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Releases a lock held, then opens `path` (without blocking, regular files
    // only, read-write where allowed) and locks it. Never waits.
    FileLockResult Take(const std::string& path);
    // Removes our label and releases the lock.
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // Why the last Take failed or found the file held.
    const std::string& Problem() const { return m_problem; }

    // Locks `fd` (the file that is about to be renamed over the held one) the
    // same way; false when that is not possible.
    static bool LockDescriptor(int fd);
    // After a file locked with LockDescriptor was renamed over the held path:
    // holds `fd` in place of the old descriptor (which is closed).
    void Adopt(int fd);

private:
    int m_fd = -1;
    std::string m_path;
    std::string m_problem;
};

// Where the viewers' marks begin: beyond any file a writer writes.
inline constexpr long long kViewerBytes = 1LL << 62;

// A viewer's mark on a file (see above); released when destroyed.
class FileViewerMark {
public:
    FileViewerMark() = default;
    ~FileViewerMark();
    FileViewerMark(const FileViewerMark&) = delete;
    FileViewerMark& operator=(const FileViewerMark&) = delete;
    // Releases a mark held, then marks `path`; false when it cannot be marked.
    bool Take(const std::string& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Who views `path` read-only elsewhere ("<user> (process <pid>)"), leaving out
// this process's own marks; empty when nobody does.
std::string ViewerOf(const std::string& path);

// Whether another process holds a flock or an fcntl/lockf lock on `path`
// (a lock of this process through another descriptor counts too).
bool IsFileLocked(const std::string& path);
// The holder named by the label beside `path`; unknown when there is none or
// it is stale, in which case a stale label is removed. A label heeded without a
// lock (see above) gives a holder with `labelOnly` set.
FileHolder HolderOf(const std::string& path);
// The label file of `path`: ".~lock.<name>#" beside the file it leads to
// (symbolic links followed), shortened with a hash of the name when that would
// pass the folder's name limit.
std::string LockLabelPath(const std::string& path);

// The lock file in this session's runtime folder that the programs of the
// session lock for `path`, named after a hash of its canonical path.
std::string SessionLockPath(const std::string& path);
// Whether a program of this session (this one through another descriptor
// included) holds the session lock of `path`.
bool IsSessionLocked(const std::string& path);

// The longest name the folder of `path` allows (pathconf), 255 when unknown.
std::size_t NameLimitOf(const std::string& folder);
// `prefix + name + suffix`, with `name` cut and followed by a hash of the whole
// name when the result would pass `limit` bytes; stable for one name.
std::string FittedName(const std::string& prefix, const std::string& name, const std::string& suffix,
                       std::size_t limit);

}  // namespace Zel

/*
 * Supplies the default surroundings of a document and the two-part lock on its database. A lock
 * attempt first takes a flock on a file in the session's lock folder, then the lock on the
 * database itself; the second one failing as held undoes the first. Trouble with the folder is
 * stored as text and does not refuse the lock, so the caller fetches it afterwards with
 * NewFolderProblem. Complete fills whatever the host's supplier left null and keeps the rest.
 */
#include "document/DocumentHost.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "document/ClassicGeodesyServices.h"
#include "document/GeodesyLibraryService.h"
#include "document/GeodeticEditors.h"
#include "document/ItemEditors.h"
#include "document/SystemEditors.h"
#include "foundation/settings/FileVersion.h"
#include "foundation/settings/OsUtils.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/Utc2GpsTable.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"

namespace Zel::Doc {

std::string BuildHostFacts::ProductVersion() const { return CFileVersion().GetProductVersion(); }
std::string BuildHostFacts::FileVersion() const { return CFileVersion().GetFileVersion(); }

// The extended version record the database's meta information writes too.
std::array<std::uint8_t, IHostFacts::kOsRecordSize> BuildHostFacts::OsVersionRecord() const
{
    static_assert(kOsRecordSize == kOsVersionInfoSize);
    OsVersionInfo info;
    GetOsVersionInfo(info);
    const std::vector<std::uint8_t> bytes = EncodeOsVersionInfo(info);
    // Zero-filled first and copied up to the smaller size: a shorter encoding leaves zeros at the
    // end, a longer one is cut.
    std::array<std::uint8_t, kOsRecordSize> r{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), r.size()), r.begin());
    return r;
}

FileDatabaseLock::~FileDatabaseLock() { Release(); }

std::string FileDatabaseLock::LockFilePath(const std::string& databasePath)
{
    return Zel::SessionLockPath(databasePath);
}

namespace {

// Lock files nobody holds, left by programs that ended without releasing them:
// each is removed while this process holds it, so a taker that opened it before
// sees it lost its name and takes the new one.
void RemoveStaleLockFiles(const std::string& folder)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Touches only names of the lock files' shape: 16 characters plus the 5 of ".lock" make
        // 21.
        if (name.size() != 21 || name.compare(16, 5, ".lock") != 0)
            continue;
        // No O_CREAT, so a file that vanished since the listing is skipped. O_NOFOLLOW refuses a
        // symbolic link, and O_NONBLOCK keeps a FIFO of that name from blocking the open.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {
        }, named{};
        // A live holder makes the non-blocking flock fail, and its file stays. The inode and
        // device check proves that the name still belongs to the locked file; without it the
        // unlink could remove a new lock file just created by another program.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::stat(it->path().c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

}  // namespace

bool FileDatabaseLock::TakeSessionLock(const std::string& path)
{
    const std::string lockPath = LockFilePath(path);
    const std::string folder = std::filesystem::path(lockPath).parent_path().string();
    const auto folderFails = [&](int error) {
        m_folderProblem = "The lock folder \"" + folder + "\" cannot be used: " + std::strerror(error) + ".";
        return true;  // the file's own lock still tells everyone
    };
    // A failure that left errno at 0 is reported as EACCES, since the text for 0 would describe
    // success.
    if (!MakeFolders(folder))
        return folderFails(errno != 0 ? errno : EACCES);
    // May also remove a stale file of this very database; the O_CREAT below makes it anew.
    RemoveStaleLockFiles(folder);
    // A releaser removes the lock file while it holds it: a lock taken on a file
    // that has lost its name is given up and taken again on the new file.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return folderFails(errno);
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int error = errno;
            ::close(fd);
            // The one outcome that means another holder. Every other error becomes a folder
            // problem and returns true, leaving the decision to the lock on the database file.
            if (error == EWOULDBLOCK)
                return false;
            return folderFails(error);
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            m_fd = fd;
            m_lockFile = lockPath;
            return true;
        }
        ::close(fd);
    }
    // Twenty locks in a row were taken on files that had lost their names; this too counts as a
    // folder problem, not as a holder.
    return folderFails(EAGAIN);
}

bool FileDatabaseLock::TryLock(const std::string& path)
{
    Release();
    m_folderProblem.clear();
    if (!TakeSessionLock(path))
        return false;
    if (m_file.Take(path) == Zel::FileLockResult::held) {
        // Gives back the session lock just taken; otherwise IsHeld would stay true after a refused
        // TryLock.
        Release();
        return false;
    }
    // A file that takes no lock (a file system without locks) is still opened.
    return true;
}

void FileDatabaseLock::Watch(const std::string& path)
{
    // A viewer holds no lock: IsHeld does not count the mark, so it is false after this call.
    Release();
    m_viewer.Take(path);
}

std::string FileDatabaseLock::ViewerElsewhere(const std::string& path) const { return Zel::ViewerOf(path); }

std::string FileDatabaseLock::LabelOnlyHolder(const std::string& path) const
{
    // A lock visible on this machine means a real holder, so the label is not treated as the only
    // evidence.
    if (Zel::IsFileLocked(path))
        return {};
    const Zel::FileHolder holder = Zel::HolderOf(path);
    return holder.labelOnly ? holder.Text() : std::string();
}

void FileDatabaseLock::Release()
{
    m_viewer.Release();
    m_file.Release();
    if (m_fd >= 0) {
        // Removed while still locked, so nobody takes the name meanwhile; a waiter
        // that locked the old file sees it lost its name.
        ::unlink(m_lockFile.c_str());
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        // Reset so that a second Release cannot close a descriptor number that the system has
        // meanwhile given to something else.
        m_fd = -1;
        m_lockFile.clear();
    }
}

std::string FileDatabaseLock::HolderElsewhere(const std::string& path) const
{
    std::error_code ec;
    // Compares the files and not the spelling, so another path to the same file is recognised as
    // our own. With the error code a missing file compares as different instead of throwing.
    if (m_file.IsHeld() && std::filesystem::equivalent(m_file.Path(), path, ec))
        return {};
    if (Zel::IsFileLocked(path))
        return Zel::HolderOf(path).Text();
    if (const Zel::FileHolder holder = Zel::HolderOf(path); holder.labelOnly)
        return holder.Text();
    // This session's programs that hold only the runtime folder's lock.
    if (m_fd >= 0 && LockFilePath(path) == m_lockFile)
        return {};
    // The session's flock carries no name, so a fixed text stands for its holder.
    return Zel::IsSessionLocked(path) ? "another instance of this session" : std::string();
}

std::string FileDatabaseLock::NewFolderProblem()
{
    // Compared with the last text given out, which TryLock does not clear: problems A, A, B over
    // three attempts yield A, nothing, B.
    if (m_folderProblem.empty() || m_folderProblem == m_folderProblemSaid)
        return {};
    m_folderProblemSaid = m_folderProblem;
    return m_folderProblem;
}

// Without a held file lock there is nothing to carry over to the new file, so the save may go on.
bool FileDatabaseLock::LockReplacement(int fd) { return !m_file.IsHeld() || Zel::FileLock::LockDescriptor(fd); }

void FileDatabaseLock::AdoptReplacement(int fd)
{
    // The caller hands the descriptor over: with no file lock to continue, the base version closes
    // it.
    if (m_file.IsHeld())
        m_file.Adopt(fd);
    else
        IDatabaseLock::AdoptReplacement(fd);
}

void IDatabaseLock::AdoptReplacement(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool TableLeapSeconds::Lookup(const SYSTEMTIME& utc, std::int32_t& seconds, SYSTEMTIME& entryTime) const
{
    // Built on the first lookup and shared by all later ones.
    static const CUTC2GPSTable table;
    double s = seconds;
    if (!table.GetLeapSeconds(utc, s, entryTime))
        return false;
    // Written only on success, with any fraction dropped: 18.0 gives 18. A failed lookup leaves
    // the caller's seconds alone.
    seconds = static_cast<std::int32_t>(s);
    return true;
}

int IDriverWarningDialog::Show(const std::string&) { return IDCANCEL; }

void DocumentHost::Complete()
{
    if (!clock)
        clock = std::make_shared<SystemClock>();
    if (!facts)
        facts = std::make_shared<BuildHostFacts>();
    if (!files)
        files = std::make_shared<NoFileChooser>();
    if (!lock)
        lock = std::make_shared<FileDatabaseLock>();
    if (!leapSeconds)
        leapSeconds = std::make_shared<TableLeapSeconds>();
    // The interface itself serves as the default here and for several members below, so a pure
    // virtual function added to one of them would break this.
    if (!project)
        project = std::make_shared<IProject>();
    if (!geodesy)
        geodesy = std::make_shared<ClassicGeodesyServices>();
    // Not tied to a null member: it runs on every Complete, even when the host brought its own
    // geodesy services.
    InstallGeodesyLibraryService();
    if (!driverWarnings)
        driverWarnings = std::make_shared<IDriverWarningDialog>();
    if (!progress)
        progress = std::make_shared<IProgress>();
    if (!geodeticEditors)
        geodeticEditors = std::make_shared<IGeodeticEditors>();
    if (!systemEditors)
        systemEditors = std::make_shared<ISystemEditors>();
    if (!itemEditors)
        itemEditors = std::make_shared<IItemEditors>();
}

}  // namespace Zel::Doc

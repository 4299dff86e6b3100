#include "document/DocumentHost.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "document/ClassicGeodesyServices.h"
#include "document/GeodesyLibraryService.h"
#include "document/GeodeticEditors.h"
#include "document/ItemEditors.h"
#include "foundation/settings/FileVersion.h"
#include "foundation/settings/OsUtils.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/Utc2GpsTable.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"

namespace Zel::Doc {

namespace {

// FNV-1a over the canonical path: a stable lock-file name per database.
std::uint64_t HashPath(const std::string& path)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}


}  // namespace

std::string BuildHostFacts::ProductVersion() const { return CFileVersion().GetProductVersion(); }
std::string BuildHostFacts::FileVersion() const { return CFileVersion().GetFileVersion(); }

// The extended version record the database's meta information writes too.
std::array<std::uint8_t, IHostFacts::kOsRecordSize> BuildHostFacts::OsVersionRecord() const
{
    static_assert(kOsRecordSize == kOsVersionInfoSize);
    OsVersionInfo info;
    GetOsVersionInfo(info);
    const std::vector<std::uint8_t> bytes = EncodeOsVersionInfo(info);
    std::array<std::uint8_t, kOsRecordSize> r{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), r.size()), r.begin());
    return r;
}

FileDatabaseLock::~FileDatabaseLock() { Release(); }

std::string FileDatabaseLock::LockFilePath(const std::string& databasePath)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(databasePath, ec);
    if (ec)
        p = std::filesystem::absolute(databasePath, ec);
    const std::string key = p.string();
    return RuntimeDir() + "/" + kMakerFolder + "/locks/" + FormatString("%016llx.lock",
                                                                        static_cast<unsigned long long>(HashPath(key)));
}

bool FileDatabaseLock::TryLock(const std::string& path)
{
    Release();
    const std::string lockPath = LockFilePath(path);
    MakeFolders(std::filesystem::path(lockPath).parent_path().string());
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void FileDatabaseLock::Release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool TableLeapSeconds::Lookup(const SYSTEMTIME& utc, std::int32_t& seconds, SYSTEMTIME& entryTime) const
{
    static const CUTC2GPSTable table;
    double s = seconds;
    if (!table.GetLeapSeconds(utc, s, entryTime))
        return false;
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
    if (!project)
        project = std::make_shared<IProject>();
    if (!geodesy)
        geodesy = std::make_shared<ClassicGeodesyServices>();
    InstallGeodesyLibraryService();
    if (!driverWarnings)
        driverWarnings = std::make_shared<IDriverWarningDialog>();
    if (!geodeticEditors)
        geodeticEditors = std::make_shared<IGeodeticEditors>();
    if (!systemEditors)
        systemEditors = std::make_shared<ISystemEditors>();
    if (!itemEditors)
        itemEditors = std::make_shared<IItemEditors>();
}

}  // namespace Zel::Doc

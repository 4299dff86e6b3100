#include "terrain/engine/LockFile.h"

#include "terrain/engine/EngineTypes.h"
#include "platform/FileReplace.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Zel::terrain {

namespace {
constexpr std::size_t kLockFileHead = 4096;
}  // namespace

std::string LockFilePath(const std::string& projectPath)
{
    const auto dot = projectPath.find_last_of('.');
    const auto slash = projectPath.find_last_of('/');
    // A dot before the last slash belongs to a directory: /jobs.v2/site becomes /jobs.v2/site.plk.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return projectPath + ".plk";
    return projectPath.substr(0, dot) + ".plk";
}

std::string LockHolderName()
{
    const char* user = std::getenv("USER");
    char host[256] = {};
    // The zeroed buffer and the size less one keep the name terminated even if it is cut.
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return std::string(user ? user : "user") + "@" + host;
}

int ProbeLock(const std::string& projectPath)
{
    const std::string lock = LockFilePath(projectPath);
    std::error_code ec;
    if (!std::filesystem::exists(lock, ec))
        return kNotLocked;
    std::ifstream file(lock, std::ios::binary);
    if (!file)
        return kLockCannotOpen;
    // Two short lines: whatever else a damaged lock holds is not read.
    std::string head(kLockFileHead, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    std::istringstream in(head);
    std::string holder, what;
    std::getline(in, holder);
    std::getline(in, what);
    if (!what.empty() && what.back() == '\r')
        what.pop_back();
    if (what == "Locked for Read")
        return kLockedForRead;
    if (what == "Locked for Write")
        return kLockedForWrite;
    const auto space = holder.find(' ');
    // The process id after the space is left out, so another process of the same user on this host
    // counts as local.
    return holder.substr(0, space) == LockHolderName() ? kLockedLocalUser : kLockedOtherUser;
}

ScopedLock::ScopedLock(const std::string& projectPath, const std::string& what) : m_path(LockFilePath(projectPath))
{
    try {
        ReplaceFileContent(m_path, LockHolderName() + ' ' + std::to_string(getpid()) + '\n' + what + '\n');
        m_held = true;
    } catch (const FileException&) {
        // Not held: the caller reports the lock as not writable.
    }
}

ScopedLock::~ScopedLock()
{
    if (m_held)
        std::remove(m_path.c_str());
}

}  // namespace Zel::terrain

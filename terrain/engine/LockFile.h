#pragma once
// The lock file beside a project: the project path with its extension replaced by ".plk".
// The engine holds it only while it reads or writes the project file: line 1 names the
// holder (user@host and process id), line 2 what it does ("Locked for Read" or "Locked for
// Write"). A lock left by a process that ended in the middle is stale; a stale read lock is
// removed before a save.
#include <string>

namespace Zel::terrain {

std::string LockFilePath(const std::string& projectPath);
// The lock status of a project (kNotLocked .. kLockedForWrite).
int ProbeLock(const std::string& projectPath);
// "user@host"
std::string LockHolderName();

class ScopedLock {
public:
    ScopedLock(const std::string& projectPath, const std::string& what);
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    bool Held() const { return m_held; }

private:
    std::string m_path;
    bool m_held = false;
};

}  // namespace Zel::terrain

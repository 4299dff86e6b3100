#pragma once
// Replacing a file's content so that readers and crashes see either the old or
// the new content in full, never a mix.
//
// The new content goes to "<target name>.tmp-XXXXXX" beside the target. The
// writer holds an exclusive flock on that temporary file from its creation
// until after the rename, so a temporary nobody holds is the orphan of a killed
// writer: RemoveStaleTemporaries deletes those, and every replacement calls it
// before it creates its own. The temporary file is written, fsynced, given the
// old file's permission bits and renamed over the target; then the folder is
// fsynced so the rename itself survives a power cut.
//
// Every failure throws Zel::FileException naming the target, the step and the
// system's reason. Until the rename the old file is untouched and the
// temporary file is removed; a failure to sync the folder is reported after
// the new content is already in place.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/File.h"

namespace Zel {

// Permission bits of a new file when the writer asks for none; the umask applies.
inline constexpr mode_t kNewFileMode = 0666;

class FileReplacement {
public:
    // Removes stale temporaries of `target`, then creates and locks a new one.
    // `newFileMode` gives the permission bits (less the umask) when `target`
    // does not exist yet; an existing target's bits are kept.
    explicit FileReplacement(std::string target, mode_t newFileMode = kNewFileMode);
    // Removes the temporary file unless Commit succeeded.
    ~FileReplacement();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& TargetPath() const { return m_target; }
    // Writers with their own file class open this path and close it before Commit.
    const std::string& TemporaryPath() const { return m_temporary; }

    // Appends `bytes` to the temporary file.
    void Write(std::string_view bytes);
    // Syncs the temporary file, gives it its mode, renames it over the target
    // and syncs the folder. Throws FileException; the temporary file is gone
    // after a failure.
    void Commit();

private:
    [[noreturn]] void Fail(int err, const char* step);
    void Discard() noexcept;

    std::string m_target;
    std::string m_temporary;
    mode_t m_newFileMode;
    int m_fd = -1;
    bool m_committed = false;
};

// Replaces the content of `target` with `bytes` (see FileReplacement).
void ReplaceFileContent(const std::string& target, std::string_view bytes, mode_t newFileMode = kNewFileMode);

// The one way to add to a file that grows (reports, logs kept by the user):
// opens `target` for appending (creating it with `newFileMode` less the umask),
// writes all of `bytes` and syncs the file. A failure throws FileException
// naming the target, the step ("open", "write", "flush") and the system's
// reason, and cuts the file back to its length before the call, so a failed
// append adds nothing. The fault hook below serves these steps too, named
// "append open", "append write" and "append flush".
void AppendFileContent(const std::string& target, std::string_view bytes, mode_t newFileMode = kNewFileMode);

// Deletes the temporary files of `target` that no live writer holds, keeping
// the held ones. File system errors are ignored; returns how many were deleted.
int RemoveStaleTemporaries(const std::string& target);

// Test seam: when set, called with the step name ("create", "lock", "write",
// "chmod", "flush", "rename", "sync folder") before each step of a replacement;
// a non-zero result makes that step fail with that errno value.
extern std::function<int(std::string_view step)> g_fileReplaceFault;

}  // namespace Zel

#pragma once
// Replacing a file's content so that readers and crashes see either the old or
// the new content in full, never a mix.
//
// A target that is a symbolic link is followed: the file it leads to is
// replaced and the link kept. The new content goes to "<target name>.tmp-XXXXXX"
// beside that file (the name cut and given a hash of it where the folder's name
// limit asks). The
// writer holds an exclusive flock on that temporary file from its creation
// until after the rename, so a temporary nobody holds is the orphan of a killed
// writer: RemoveStaleTemporaries deletes those, and every replacement calls it
// before it creates its own. The temporary file is written, fsynced, given the
// old file's permission bits and renamed over the target; then the folder is
// fsynced so the rename itself survives a power cut.
//
// A target with further hard links, or whose owner or group the new file
// cannot be given, cannot be renamed over without losing them: the complete,
// synced temporary file is then copied back into the target, which is synced
// and read back. Until the target is opened for writing a failure leaves it
// untouched; after that the temporary file is kept and named in the message,
// so the new content is never lost (a killed copy-back leaves it on disk too:
// openers remove stale temporaries only once the target reads whole).
//
// Before anything is created the write guard (platform/WriteGuard.h) is
// asked: a target that is a template open in this program or held by another
// is refused with a FileException whose text names the holder.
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
    // does not exist yet; an existing target's bits are kept. `guarded` false:
    // the writer asked the write guard itself (a template's save of its own file).
    explicit FileReplacement(std::string target, mode_t newFileMode = kNewFileMode, bool guarded = true);
    // Removes the temporary file unless Commit succeeded.
    ~FileReplacement();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Writers with their own file class open this path and close it before Commit.
    const std::string& TemporaryPath() const { return m_temporary; }

    // Appends `bytes` to the temporary file.
    void Write(std::string_view bytes);
    // The temporary file's descriptor (flock held), until Commit.
    int Descriptor() const { return m_fd; }
    // Syncs the temporary file, gives it its mode, renames it over the target
    // and syncs the folder (or copies it back, see above). Throws FileException;
    // the temporary file is gone after a failure unless the message names it.
    void Commit();
    // Asks Commit to keep the renamed file's descriptor open for ReleaseDescriptor.
    void KeepDescriptor() { m_keepDescriptor = true; }
    // Further hard links keep the old content (a copy kept on purpose by a link).
    void LeaveHardLinks() { m_leaveLinks = true; }
    // Whether Commit renamed the new file over the target (else it copied back).
    bool Renamed() const { return m_renamed; }
    // After a Commit that renamed with KeepDescriptor: the descriptor of the file
    // now at the target, for the caller to close; -1 otherwise.
    int ReleaseDescriptor();

private:
    [[noreturn]] void Fail(int err, const char* step);
    void CopyBack();
    void Discard() noexcept;

    std::string m_target;
    std::string m_temporary;
    mode_t m_newFileMode;
    int m_fd = -1;
    bool m_committed = false;
    bool m_renamed = false;
    bool m_keepDescriptor = false;
    bool m_keepTemporary = false;
    bool m_leaveLinks = false;
};

// What happens to further hard links of a target.
enum class HardLinks {
    keep,   // they see the new content (the copy-back)
    leave,  // they keep the old content: the new file is renamed over the name alone
};

// Replaces the content of `target` with `bytes` (see FileReplacement).
void ReplaceFileContent(const std::string& target, std::string_view bytes, mode_t newFileMode = kNewFileMode,
                        HardLinks links = HardLinks::keep);

// The one way to add to a file that grows (reports, logs kept by the user):
// refused by the write guard as a replacement is; else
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
// "chmod", "flush", "rename", "sync folder", and for a copy-back "copy back open",
// "copy back write", "copy back truncate", "copy back flush", "copy back verify")
// before each step of a replacement;
// a non-zero result makes that step fail with that errno value.
extern std::function<int(std::string_view step)> g_fileReplaceFault;

}  // namespace Zel

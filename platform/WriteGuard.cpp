/*
 * Decides whether an existing file may be overwritten and words the refusal. Marks put the paths
 * of open templates into a mutex-guarded list; WriteRefusal consults that list first, then file
 * locks, holder labels and the session lock, and an empty result means no objection.
 * MayWriteChosenFile turns a refusal into a message box.
 */
#include "platform/WriteGuard.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/FileLock.h"
#include "platform/Prompt.h"

namespace Zel {

namespace {

struct OpenTemplate {
    std::uint64_t id;
    std::string path;
};

std::mutex g_openMutex;
std::vector<OpenTemplate> g_open;
std::uint64_t g_nextId = 0;

// Compares the files themselves, so different spellings or links of one file match; with the error
// code, a failed lookup gives false instead of throwing.
bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

// Whether a template open here other than the mark `skip` is `target`; `own`
// tells whether `skip` is.
bool IsOpenHere(const std::string& target, std::uint64_t skip, bool& own)
{
    std::lock_guard lock(g_openMutex);
    bool other = false;
    for (const OpenTemplate& t : g_open)
        if (IsSameFile(target, t.path))
            (t.id == skip ? own : other) = true;
    return other;
}

}  // namespace

OpenTemplateMark::~OpenTemplateMark() { Clear(); }

void OpenTemplateMark::Set(const std::string& path)
{
    // Must finish before the lock below: Clear takes the same non-recursive mutex.
    Clear();
    std::lock_guard lock(g_openMutex);
    // Pre-increment makes 1 the first id, keeping 0 for "no mark".
    m_id = ++g_nextId;
    g_open.push_back({m_id, path});
}

void OpenTemplateMark::Clear()
{
    if (m_id == 0)
        return;
    std::lock_guard lock(g_openMutex);
    std::erase_if(g_open, [this](const OpenTemplate& t) { return t.id == m_id; });
    m_id = 0;
}

std::string WriteRefusal(const std::string& target, const OpenTemplateMark* own, bool ownLocked)
{
    struct stat st {};
    if (target.empty() || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    bool isOwn = false;
    std::string holder;
    // Another mark on the target refuses even if the caller's own is there too; an own mark with
    // ownLocked skips the remaining checks.
    if (IsOpenHere(target, own ? own->Id() : 0, isOwn))
        holder = kThisProgram;
    else if (isOwn && ownLocked)
        return {};
    else if (IsFileLocked(target))
        holder = HolderOf(target).Text();
    else if (const FileHolder labelled = HolderOf(target); labelled.labelOnly)
        holder = labelled.Text();
    else if (IsSessionLocked(target))
        holder = "another instance of this session";
    if (holder.empty())
        return {};
    return InUseText(target, holder);
}

std::string InUseText(const std::string& target, const std::string& holder)
{
    return "\"" + target + "\" is in use by " + holder + ": it is not replaced.";
}

bool MayWriteChosenFile(const std::string& target, const std::string& caption)
{
    const std::string refusal = WriteRefusal(target);
    if (refusal.empty())
        return true;
    ShowMessage(refusal + "\nNo file was written.", caption, MB_OK | MB_ICONERROR);
    return false;
}

}  // namespace Zel

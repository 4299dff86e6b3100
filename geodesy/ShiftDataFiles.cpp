/*
 * Finds shift files by name in a configurable list of data folders. ResolveDataFile reduces the
 * name to its file part, picks the subfolder and walks the folders from ShiftDataFolders in order,
 * so an earlier folder hides the same file in a later one. The list is shared by the whole process
 * and guarded by a mutex.
 */
#include "geodesy/ShiftDataFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "geodesy/CatalogueFolder.h"

namespace fs = std::filesystem;

namespace {
// Held for every access to g_folders below.
std::mutex g_shiftFilesMutex;
std::vector<std::string> g_folders;

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

// Returns a copy, so a caller can walk the folders without the lock while another thread replaces
// them.
std::vector<std::string> ShiftDataFolders()
{
    std::lock_guard lock(g_shiftFilesMutex);
    if (g_folders.empty())
        return {ClassicCatalogueFolder()};
    return g_folders;
}

void SetShiftDataFolders(std::vector<std::string> folders)
{
    std::lock_guard lock(g_shiftFilesMutex);
    g_folders = std::move(folders);
}

std::string FileNameOfPath(std::string_view path, bool stripExtension)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (stripExtension) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
    }
    return name;
}

// An empty part is contained in every name.
bool ContainsNoCase(std::string_view name, std::string_view part)
{
    return LowerCase(name).find(LowerCase(part)) != std::string::npos;
}

std::string ResolveDataFile(std::string_view name, std::string_view subfolder)
{
    const std::string file = FileNameOfPath(name);
    if (file.empty())
        return {};
    std::string sub(subfolder);
    if (sub.empty()) {
        const std::string lower = LowerCase(file);
        // The length test means that a file called just ".las" goes to "Shift".
        const bool nadcon = lower.size() > 4 && (lower.ends_with(".las") || lower.ends_with(".los"));
        sub = nadcon ? "NadCon" : "Shift";
    }
    // The calls that take an error code do not throw, so a missing or unreadable folder is passed
    // over and the search goes on.
    std::error_code ec;
    const std::string lowerFile = LowerCase(file);
    for (const std::string& folder : ShiftDataFolders()) {
        const fs::path dir = fs::path(folder) / sub;
        const fs::path candidate = dir / file;
        // The exact name is tried first, which saves listing the directory in the usual case.
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
        // Files copied from Windows may differ in case ("OSTN15E.BIN").
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (LowerCase(it->path().filename().string()) == lowerFile && it->is_regular_file(ec))
                return it->path().string();
    }
    // A name given with its folder (tests, user-picked files).
    if (file.size() != name.size() && fs::is_regular_file(fs::path(std::string(name)), ec))
        return std::string(name);
    return {};
}

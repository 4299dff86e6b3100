/*
 * Finds geoid, height-model and shift files by bare file name. Each search cuts the given name
 * down to its file-name part, walks an ordered list of folders and stops at the first hit, so the
 * folder order decides between files of the same name. Geoid searches go through the folders set
 * by SetGeoidDataFolders or, when none are set, the shift data folders and then the library's own
 * geoid folders; the project's folders come last. The data-folder searches report a miss as the
 * bare file name, the project search as an empty string. The folder list is shared by the whole
 * process and guarded by a mutex.
 */
#include "geodesy/FileLocation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "foundation/settings/SettingsProvider.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy/ShiftDataFiles.h"

namespace fs = std::filesystem;

namespace {

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

// Leaves one folder name without levels: "a/b" becomes "ab", and "Geoid/" becomes "Geoid", which
// the later comparisons with that word depend on.
std::string WithoutSeparators(std::string_view folder)
{
    std::string out;
    for (char c : folder)
        if (c != '\\' && c != '/')
            out += c;
    return out;
}

// An empty sub gives <folder>/<name>. operator/ would drop the folder altogether if sub or name
// were absolute, hence callers pass both already stripped of separators.
std::string Join(const std::string& folder, const std::string& sub, const std::string& name)
{
    return (fs::path(folder) / sub / name).string();
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// <folder>/<sub>/<name> when it exists, else a file of that folder whose name
// matches without regard to case; empty when none.
std::string FindInFolder(const std::string& folder, const std::string& sub, const std::string& name)
{
    const std::string exact = Join(folder, sub, name);
    if (FileExists(exact))
        return exact;
    const fs::path dir = fs::path(folder) / sub;
    const std::string wanted = Lower(name);
    std::error_code ec;
    // A missing or unreadable folder sets ec, and the search ends with nothing found. Names that
    // differ only in case come in directory order, which is unspecified; the exact spelling has
    // already been tried above.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (Lower(it->path().filename().string()) == wanted && FileExists(it->path().string()))
            return it->path().string();
    return {};
}

struct GeoidFolderState {
    std::mutex lock;
    std::vector<std::string> folders;
};

// Built on first use, so it is ready even for calls during static initialisation. The folders may
// be touched only with the lock held.
GeoidFolderState& GeoidFolders()
{
    static GeoidFolderState state;
    return state;
}

void NoteTried(std::string* tried, const std::string& path)
{
    if (tried)
        *tried += path + "\n";
}

bool IsModelLibrary(const std::string& name)
{
    const std::string lower = Lower(name);
    return lower.ends_with("dll") || lower.ends_with(".so");
}

// The first existing file of the folders; the bare name when none exists.
std::string SearchDataFolders(const std::vector<std::string>& folders, const std::string& file, const std::string& sub,
                              std::string* tried)
{
    for (const std::string& folder : folders) {
        if (std::string found = FindInFolder(folder, sub, file); !found.empty())
            return found;
        NoteTried(tried, Join(folder, sub, file));
    }
    return file;
}

// The geoid folders of the geodesy library, where its model catalogue entries lie, when no
// data folders were set: a grid installed beside an entry is found there.
std::vector<std::string> LibraryGeoidFolders()
{
    {
        std::lock_guard<std::mutex> guard(GeoidFolders().lock);
        if (!GeoidFolders().folders.empty())
            return {};
    }
    return Zel::geo2::get_data_folders(Zel::geo2::directory_geoid);
}

}  // namespace

std::vector<std::string> GeoidDataFolders()
{
    {
        // The list is copied under the lock, so a search in progress keeps its own list when
        // another thread sets new folders.
        std::lock_guard<std::mutex> guard(GeoidFolders().lock);
        if (!GeoidFolders().folders.empty())
            return GeoidFolders().folders;
    }
    return ShiftDataFolders();
}

void SetGeoidDataFolders(std::vector<std::string> folders)
{
    std::lock_guard<std::mutex> guard(GeoidFolders().lock);
    GeoidFolders().folders = std::move(folders);
}

std::string FileNameWithExtension(std::string_view path, std::string_view extension)
{
    if (extension.empty())
        return FileNameOfPath(path);
    const std::string base = FileNameOfPath(path, true);
    if (extension.front() == '.')
        return base + std::string(extension);
    return base + "." + std::string(extension);
}

std::string LocateFileInDataFolders(std::string_view name, std::string* tried, std::string_view subFolder)
{
    const std::string file = FileNameOfPath(name);
    if (file.empty() || IsModelLibrary(file))
        return file;
    std::string sub = WithoutSeparators(subFolder.empty() ? std::string_view("Geoid") : subFolder);
    const std::string found = SearchDataFolders(GeoidDataFolders(), file, sub, tried);
    // SearchDataFolders answers a miss with the bare name, so a different text means a hit. The
    // library's folders are a fallback for the "Geoid" sub-folder only; for another sub-folder the
    // search ends here.
    if (found != file || sub != "Geoid")
        return found;
    for (const std::string& folder : LibraryGeoidFolders()) {
        if (std::string there = FindInFolder(folder, "", file); !there.empty())
            return there;
        NoteTried(tried, Join(folder, "", file));
    }
    return file;
}

std::string LocateGeoidFileInDataFolders(std::string_view name, std::string_view subFolder)
{
    return LocateFileInDataFolders(name, nullptr, subFolder);
}

std::string LocateGeoidFileInProject(std::string_view name, std::string* tried, const GeoidProjectFolders* project)
{
    const std::string file = FileNameOfPath(name);
    if (file.empty())
        return {};
    const std::string found = LocateFileInDataFolders(file, tried, "Geoid");
    // An equal name is a miss or a model library. The comparison comes first because FileExists on
    // a bare name would look in the current directory and could take a stray file there for a hit.
    if (found != file && FileExists(found))
        return found;
    NoteTried(tried, found);
    if (!project)
        return {};
    const std::string sub = WithoutSeparators(project->subFolder);
    // The roots are told apart by address, not by text, so shared drops the project folder alone
    // even when both hold the same path.
    for (const std::string* root : {&project->projectFolder, &project->commonDataFolder}) {
        // A folder never given is no folder: nothing is sought relative to the current one.
        if (root->empty() || (root == &project->projectFolder && project->shared))
            continue;
        if (std::string found = FindInFolder(*root, sub, file); !found.empty())
            return found;
        NoteTried(tried, Join(*root, sub, file));
    }
    return {};
}

std::string LocateGeoidFile(std::string_view name, const GeoidProjectFolders* project)
{
    return LocateGeoidFileInProject(name, nullptr, project);
}

std::vector<std::string> GeoidSearchFolders(const GeoidProjectFolders* project, std::string_view subFolder)
{
    std::vector<std::string> folders;
    // Each folder once, however it is spelt (a trailing separator, "." or "..").
    const auto add = [&folders](const fs::path& folder) {
        // Only the text is normalised, without asking the disk: "/a/Geoid/" and "/a/./Geoid" both
        // become "/a/Geoid". The size test below keeps the root "/" from becoming empty.
        std::string text = folder.lexically_normal().string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        if (std::find(folders.begin(), folders.end(), text) == folders.end())
            folders.push_back(std::move(text));
    };
    const std::string sub = WithoutSeparators(subFolder.empty() ? std::string_view("Geoid") : subFolder);
    for (const std::string& folder : GeoidDataFolders())
        add(fs::path(folder) / sub);
    // The same condition as in LocateFileInDataFolders. The two must change together, or
    // GeoidFileForTemplate would shorten names by folders the search does not visit.
    if (sub == "Geoid")
        for (const std::string& folder : LibraryGeoidFolders())
            add(folder);
    if (!project)
        return folders;
    const std::string projectSub = WithoutSeparators(project->subFolder);
    for (const std::string* root : {&project->projectFolder, &project->commonDataFolder})
        if (!root->empty() && !(root == &project->projectFolder && project->shared))
            add(fs::path(*root) / projectSub);
    return folders;
}

std::string GeoidFileForTemplate(std::string_view path, const GeoidProjectFolders* project)
{
    const fs::path file(path);
    if (!file.has_parent_path() || !FileExists(file.string()))
        return std::string(path);
    std::error_code ec;
    // The directories themselves are compared, so links and other spellings match; a folder that
    // does not exist sets ec and is passed over. With the data folder /data, /data/Geoid/m.grd
    // becomes m.grd, while /data/Geoid/old/m.grd stays whole.
    for (const std::string& folder : GeoidSearchFolders(project))
        if (fs::equivalent(file.parent_path(), folder, ec) && !ec)
            return file.filename().string();
    return std::string(path);
}

std::string GetProjectGeoidFileExt(ISettingsProvider& settings)
{
    std::string ext;
    // A string_view need not end in a null, so the default is copied into a string that lives
    // until the call returns. The next line catches a value stored as empty.
    settings.ReadOrDefault("ProjectGeoidFileExt", ext, std::string(kDefaultProjectGeoidFileExt).c_str());
    return ext.empty() ? std::string(kDefaultProjectGeoidFileExt) : ext;
}

std::string GetShiftFolderForFile(std::string_view name)
{
    const std::string file = FileNameOfPath(name);
    const std::size_t dot = file.rfind('.');
    if (dot != std::string::npos) {
        std::string ext = file.substr(dot + 1);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == "las" || ext == "los")
            return "NadCon";
    }
    return "Shift";
}

std::string LocateShiftFileInDataFolders(std::string_view name, std::string_view subFolder)
{
    const std::string file = FileNameOfPath(name);
    if (file.empty())
        return {};
    const std::string sub = WithoutSeparators(subFolder.empty() ? GetShiftFolderForFile(file) : std::string(subFolder));
    return SearchDataFolders(ShiftDataFolders(), file, sub, nullptr);
}

std::string LocateShiftFile(std::string_view name)
{
    const std::string file = FileNameOfPath(name);
    if (file.empty())
        return {};
    const std::string path = LocateShiftFileInDataFolders(file);
    return FileExists(path) ? path : std::string();
}

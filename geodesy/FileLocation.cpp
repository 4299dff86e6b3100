#include "geodesy/FileLocation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/settings/SettingsProvider.h"
#include "geodesy/ShiftDataFiles.h"

namespace fs = std::filesystem;

namespace {

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

std::string WithoutSeparators(std::string_view folder)
{
    std::string out;
    for (char c : folder)
        if (c != '\\' && c != '/')
            out += c;
    return out;
}

std::string Join(const std::string& folder, const std::string& sub, const std::string& name)
{
    return (fs::path(folder) / sub / name).string();
}

void NoteTried(std::string* tried, const std::string& path)
{
    if (tried)
        *tried += path + "\n";
}

bool IsModelLibrary(const std::string& name)
{
    return name.ends_with("dll") || name.ends_with("DLL") || name.ends_with(".so");
}

// The first existing file of the data folders; the bare name when none exists.
std::string SearchDataFolders(const std::string& file, const std::string& sub, std::string* tried)
{
    for (const std::string& folder : ShiftDataFolders()) {
        const std::string path = Join(folder, sub, file);
        if (FileExists(path))
            return path;
        NoteTried(tried, path);
    }
    return file;
}

} // namespace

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
    return SearchDataFolders(file, sub, tried);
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
    if (FileExists(found))
        return found;
    NoteTried(tried, found);
    if (!project)
        return {};
    const std::string sub = WithoutSeparators(project->subFolder);
    if (!project->shared && !project->projectFolder.empty()) {
        const std::string path = Join(project->projectFolder, sub, file);
        if (FileExists(path))
            return path;
        NoteTried(tried, path);
    }
    const std::string path = Join(project->commonDataFolder, sub, file);
    if (FileExists(path))
        return path;
    NoteTried(tried, path);
    return {};
}

std::string LocateGeoidFile(std::string_view name, const GeoidProjectFolders* project)
{
    return LocateGeoidFileInProject(name, nullptr, project);
}

std::string GetProjectGeoidFileExt(ISettingsProvider& settings)
{
    std::string ext;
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
    return SearchDataFolders(file, sub, nullptr);
}

std::string LocateShiftFile(std::string_view name)
{
    const std::string file = FileNameOfPath(name);
    if (file.empty())
        return {};
    const std::string path = LocateShiftFileInDataFolders(file);
    return FileExists(path) ? path : std::string();
}

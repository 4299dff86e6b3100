#include "heights/geoid/GeoidFiles.h"

#include "geodesy/ShiftDataFiles.h"
#include "heights/geoid/GeoidVocabulary.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct State {
    std::mutex lock;
    std::vector<std::string> folders;
    GeoidModelFolders project;
    std::string extension = "zgfvom";
};

State& Shared()
{
    static State state;
    return state;
}

bool IsFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// <folder>/<sub>/<name> when it exists; names copied from Windows may differ in case, so a
// file whose name matches without regard to case counts too. Empty when none.
std::string FindIn(const std::string& folder, const std::string& sub, const std::string& name)
{
    fs::path dir(folder);
    if (!sub.empty())
        dir /= sub;
    const fs::path exact = dir / name;
    if (IsFile(exact))
        return exact.string();
    const std::string wanted = Lower(name);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (Lower(it->path().filename().string()) == wanted && IsFile(it->path()))
            return it->path().string();
    return {};
}

} // namespace

std::vector<std::string> GeoidDataFolders()
{
    {
        std::lock_guard<std::mutex> guard(Shared().lock);
        if (!Shared().folders.empty())
            return Shared().folders;
    }
    return ShiftDataFolders();
}

void SetGeoidDataFolders(std::vector<std::string> folders)
{
    std::lock_guard<std::mutex> guard(Shared().lock);
    Shared().folders = std::move(folders);
}

GeoidModelFolders DefaultGeoidModelFolders()
{
    std::lock_guard<std::mutex> guard(Shared().lock);
    return Shared().project;
}

void SetDefaultGeoidModelFolders(GeoidModelFolders folders)
{
    std::lock_guard<std::mutex> guard(Shared().lock);
    Shared().project = std::move(folders);
}

std::string GetProjectGeoidFileExt()
{
    std::lock_guard<std::mutex> guard(Shared().lock);
    return Shared().extension;
}

void SetProjectGeoidFileExt(std::string extension)
{
    std::lock_guard<std::mutex> guard(Shared().lock);
    Shared().extension = extension.empty() ? std::string("zgfvom") : std::move(extension);
}

std::string GeoidFileNameOfPath(std::string_view path, bool stripExtension) { return FileNameOfPath(path, stripExtension); }

std::string LocateGeoidModelFileInDataFolders(std::string_view fileName, std::string subfolder)
{
    const std::string name = FileNameOfPath(fileName);
    const std::string ext = GeoidFileExtension(name);
    if (ext == "dll" || ext == "so" || (ext.size() >= 3 && ext.compare(ext.size() - 3, 3, "dll") == 0))
        return name;
    std::string sub;
    for (char c : subfolder)
        if (c != '\\' && c != '/')
            sub += c;
    if (sub.empty())
        sub = "Geoid";
    for (const std::string& folder : GeoidDataFolders())
        if (std::string found = FindIn(folder, sub, name); !found.empty())
            return found;
    return name;
}

std::string LocateGeoidModelFile(std::string_view fileName, const GeoidModelFolders* folders)
{
    const std::string name = FileNameOfPath(fileName);
    if (name.empty())
        return {};
    const std::string inData = LocateGeoidModelFileInDataFolders(name, {});
    if (inData != name && IsFile(inData))
        return inData;
    const GeoidModelFolders project = folders ? *folders : DefaultGeoidModelFolders();
    for (const std::string* root : {&project.projectFolder, &project.commonDataFolder}) {
        if (root->empty())
            continue;
        if (std::string found = FindIn(*root, project.geoidSubfolder, name); !found.empty())
            return found;
    }
    return {};
}

std::string FormattedCount(const char* format, long long value)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string AbbreviatePath(std::string_view path)
{
    const std::size_t first = path.find_first_of("/\\");
    if (first == std::string_view::npos)
        return std::string(path);
    const std::size_t last = path.find_last_of("/\\");
    if (last == first || last == first + 1)
        return std::string(path.substr(first + 1));
    return std::string(path.substr(0, first + 1)) + "..." + std::string(path.substr(last));
}

std::string ReplaceGeoidFileExtension(std::string_view path, std::string_view extension)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    std::string stem(path);
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        stem = std::string(path.substr(0, dot));
    return stem + "." + std::string(extension);
}

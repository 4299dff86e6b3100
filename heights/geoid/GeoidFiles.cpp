#include "heights/geoid/GeoidFiles.h"

#include "geodesy/ShiftDataFiles.h"

#include <cstdio>
#include <mutex>

namespace {

struct State {
    std::mutex lock;
    GeoidModelFolders project;
    std::string extension = "zgfvom";
};

State& Shared()
{
    static State state;
    return state;
}

}  // namespace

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

std::string GeoidFileNameOfPath(std::string_view path, bool stripExtension)
{
    return FileNameOfPath(path, stripExtension);
}

std::string LocateGeoidModelFileInDataFolders(std::string_view fileName, std::string subfolder)
{
    return LocateFileInDataFolders(fileName, nullptr, subfolder);
}

std::string LocateGeoidModelFile(std::string_view fileName, const GeoidModelFolders* folders)
{
    const GeoidModelFolders project = folders ? *folders : DefaultGeoidModelFolders();
    return LocateGeoidFileInProject(fileName, nullptr, &project);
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

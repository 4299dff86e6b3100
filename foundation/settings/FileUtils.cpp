#include "foundation/settings/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/text/StringFunctions.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSeparators = "\\/";
constexpr const char* kFileNameForbidden = "\\?*/&:><\"|";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The separator to add to `path`: "\" when it already holds one, else "/".
char SeparatorFor(const std::string& path) { return path.find('\\') != std::string::npos ? '\\' : '/'; }

std::string Native(const std::string& path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// Position of the file name's extension dot, or npos.
std::size_t ExtensionDot(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t separator = path.find_last_of(kSeparators);
    if (dot == std::string::npos || (separator != std::string::npos && separator > dot))
        return std::string::npos;
    return dot;
}

std::string UpperCopy(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole-text match of a wildcard pattern ("*" any text, "?" any one
// character), without regard to case; "\" and "/" match either separator.
bool WildcardMatch(const std::string& text, const std::string& pattern)
{
    auto same = [](char p, char t) { return (IsSeparator(p) && IsSeparator(t)) || FoldAscii(p) == FoldAscii(t); };
    std::size_t t = 0, p = 0, star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The entries of a folder sorted by name; errors end the listing.
std::vector<fs::directory_entry> ListFolder(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // By name: the entries share the folder, so their whole paths order as their names do.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().native() < b.path().native(); });
    return entries;
}

bool IsRealFolder(const fs::directory_entry& entry)
{
    std::error_code ec;
    return entry.is_directory(ec) && !entry.is_symlink(ec);
}

void CollectInto(std::vector<std::string>& out, const std::string& folder, const std::string& pattern, bool recursive,
                 bool fullPath)
{
    FileFinder finder;
    finder.FindFile(CombinePath(folder, pattern));
    for (const FoundFile& entry : finder.Entries()) {
        if (!entry.isDirectory)
            continue;
        out.push_back(fullPath ? entry.path : entry.name);
        std::error_code ec;
        if (recursive && !fs::is_symlink(Native(entry.path), ec))
            CollectInto(out, entry.path, pattern, recursive, fullPath);
    }
}

}  // namespace

// --- Path text --------------------------------------------------------------

std::string ExtractFileName(const std::string& path, bool withoutExtension)
{
    const std::size_t separator = path.find_last_of(kSeparators);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (withoutExtension) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string GetFolderOfPath(const std::string& path, bool withoutSeparator)
{
    const std::size_t separator = path.find_last_of(kSeparators);
    if (separator == std::string::npos)
        return {};
    return path.substr(0, withoutSeparator ? separator : separator + 1);
}

std::string RemoveFileExtension(const std::string& path)
{
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string ExtractFileExtension(const std::string& path, bool withDot)
{
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return {};
    return path.substr(withDot ? dot : dot + 1);
}

bool ReplaceFileExtension(std::string& path, const std::string& oldExtension, const std::string& newExtension)
{
    auto dotted = [](const std::string& extension) {
        return !extension.empty() && extension.front() == '.' ? extension : "." + extension;
    };
    const std::size_t separator = path.find_last_of(kSeparators);
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::string name = path.substr(nameStart);
    for (auto fold : {ToLowerCopy, UpperCopy}) {
        const std::string oldFolded = fold(dotted(oldExtension));
        if (name.size() >= oldFolded.size() &&
            name.compare(name.size() - oldFolded.size(), oldFolded.size(), oldFolded) == 0) {
            path.replace(path.size() - oldFolded.size(), oldFolded.size(), fold(dotted(newExtension)));
            return true;
        }
    }
    return false;
}

void SplitPath(const std::string& path, std::string& drive, std::string& folder, std::string& name,
               std::string& extension)
{
    std::size_t start = 0;
    drive.clear();
    if (path.size() >= 2 && path[1] == ':') {
        drive = path.substr(0, 2);
        start = 2;
    }
    const std::size_t separator = path.find_last_of(kSeparators);
    const std::size_t nameStart = separator == std::string::npos || separator < start ? start : separator + 1;
    folder = path.substr(start, nameStart - start);
    const std::string file = path.substr(nameStart);
    const std::size_t dot = file.rfind('.');
    name = dot == std::string::npos ? file : file.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : file.substr(dot);
}

std::string SanitizeFileName(const std::string& text, bool replace, char replacement)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (std::string_view(kFileNameForbidden).find(c) == std::string_view::npos)
            result += c;
        else if (replace)
            result += replacement;
    }
    return result;
}

bool IsValidFileName(const std::string& text) { return !text.empty() && SanitizeFileName(text, false, ' ') == text; }

std::string CombinePath(const std::string& first, const std::string& second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    const bool firstEnds = IsSeparator(first.back());
    const bool secondStarts = IsSeparator(second.front());
    if (firstEnds && secondStarts)
        return first + second.substr(1);
    if (!firstEnds && !secondStarts)
        return first + SeparatorFor(first) + second;
    return first + second;
}

std::string CompactPathForWidth(const std::string& path, const IPathTextMetrics& metrics, int width)
{
    if (width == -1)
        width = metrics.ClientWidth() - 4;
    std::string drive, folder, name, extension;
    SplitPath(path, drive, folder, name, extension);
    if (metrics.TextWidth(path) <= width || folder.empty())
        return path;
    const char separator = SeparatorFor(path) == '\\' || path.find('/') == std::string::npos ? '\\' : '/';
    const std::string ellipsis = std::string(1, separator) + "..." + separator;
    const std::string file = name + extension;
    if (metrics.TextWidth(drive + ellipsis + file) > width)
        return path;
    // Folders of the path, without the leading and trailing separators.
    std::vector<std::string> folders;
    std::size_t pos = 0;
    while (pos < folder.size()) {
        const std::size_t next = folder.find_first_of(kSeparators, pos);
        const std::size_t end = next == std::string::npos ? folder.size() : next;
        if (end > pos)
            folders.push_back(folder.substr(pos, end - pos));
        pos = end + 1;
    }
    for (std::size_t dropped = 1; dropped < folders.size(); ++dropped) {
        std::string candidate = drive + ellipsis;
        for (std::size_t i = dropped; i < folders.size(); ++i)
            candidate += folders[i] + separator;
        candidate += file;
        if (metrics.TextWidth(candidate) <= width)
            return candidate;
    }
    return drive + ellipsis + file;
}

// --- Files and folders ------------------------------------------------------

bool FileFinder::FindFile(const std::string& pattern)
{
    m_entries.clear();
    const std::size_t separator = pattern.find_last_of(kSeparators);
    const std::string folderText = separator == std::string::npos ? std::string() : pattern.substr(0, separator + 1);
    std::string namePattern = pattern.substr(folderText.size());
    if (namePattern.empty() || namePattern == "*.*")
        namePattern = "*";
    const fs::path folder = folderText.empty() ? fs::path(".") : fs::path(Native(folderText));
    for (const fs::directory_entry& entry : ListFolder(folder)) {
        const std::string name = entry.path().filename().string();
        if (!WildcardMatch(name, namePattern))
            continue;
        std::error_code ec;
        m_entries.push_back({name, folderText + name, entry.is_directory(ec)});
    }
    return !m_entries.empty();
}

bool FindFileInFolder(const std::string& name, const std::string& folder, FileFinder* finder)
{
    if (folder.empty() && (name.empty() || finder != nullptr))
        return false;
    const std::string pattern = folder.empty() ? name : CombinePath(folder, name.empty() ? "*" : name);
    FileFinder local;
    return (finder != nullptr ? *finder : local).FindFile(pattern);
}

bool IsDirectory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(Native(path), ec);
}

bool GetSpecialFolder(int32_t folderId, const std::string& subPath, std::string& path, bool create)
{
    std::string base;
    switch (folderId) {
    case kFolderPersonal: base = Zel::HomeFolder(); break;
    case kFolderAppData: base = Zel::ConfigHome(); break;
    case kFolderLocalAppData: base = Zel::StateHome(); break;
    case kFolderCommonFiles:
    case kFolderCommonFilesX86: base = CombinePath(Zel::InstallPrefix(), "share"); break;
    case kFolderCommonDocuments: base = Zel::DataHome(); break;
    default: return false;
    }
    if (base.empty())
        return false;
    path = Native(CombinePath(base, subPath));
    if (create) {
        std::error_code ec;
        fs::create_directories(path, ec);
    }
    return IsDirectory(path);
}

bool FindFilesInFolder(std::vector<std::string>& out, const std::string& folder, const std::string& pattern,
                       bool recursive, bool fullPath)
{
    out.clear();
    std::vector<std::string> folders{folder};
    if (recursive) {
        std::vector<std::string> subFolders;
        CollectFolderEntries(subFolders, folder, "*.*", true, true);
        folders.insert(folders.end(), subFolders.begin(), subFolders.end());
    }
    for (const std::string& current : folders) {
        FileFinder finder;
        finder.FindFile(CombinePath(current, pattern));
        for (const FoundFile& entry : finder.Entries())
            if (!entry.isDirectory)
                out.push_back(fullPath ? entry.path : entry.name);
    }
    return !out.empty();
}

bool CollectFolderEntries(std::vector<std::string>& out, const std::string& folder, const std::string& pattern,
                          bool recursive, bool fullPath)
{
    out.clear();
    CollectInto(out, folder, pattern, recursive, fullPath);
    return !out.empty();
}

// --- Filesystem -------------------------------------------------------------

bool PathIsDirectory(const std::string& path) { return IsDirectory(path); }

bool PathExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(Native(path), ec);
}

std::string GetPathFileName(const std::string& path) { return fs::path(Native(path)).filename().string(); }

std::string GetPathParentFolder(const std::string& path) { return fs::path(Native(path)).parent_path().string(); }

std::string GetPathWithoutExtension(const std::string& path)
{
    return fs::path(Native(path)).replace_extension().string();
}

bool CreateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::create_directories(Native(path), ec) && !ec;
}

bool FindFiles(std::vector<std::string>& out, const std::string& folder, const std::string& pattern, bool recursive,
               bool fullPath)
{
    if (!PathIsDirectory(folder))
        return false;
    const std::size_t before = out.size();
    const std::string wildcard = pattern.empty() ? std::string("*") : pattern;
    for (const fs::directory_entry& entry : ListFolder(Native(folder))) {
        std::error_code ec;
        if (entry.is_directory(ec)) {
            if (recursive && IsRealFolder(entry))
                FindFiles(out, entry.path().string(), pattern, recursive, fullPath);
            continue;
        }
        if (!entry.is_regular_file(ec))
            continue;
        const std::string full = entry.path().string();
        if (WildcardMatch(full, wildcard))
            out.push_back(fullPath ? full : entry.path().filename().string());
    }
    return out.size() > before;
}

bool FindFilesInFolders(std::vector<std::string>& out, const std::vector<std::string>& folders,
                        const std::string& pattern, bool recursive, bool fullPath, bool stopAtFirst)
{
    const std::size_t before = out.size();
    for (const std::string& folder : folders) {
        if (FindFiles(out, folder, pattern, recursive, fullPath) && stopAtFirst)
            break;
    }
    return out.size() > before;
}

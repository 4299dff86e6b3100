/*
 * Decides what a file dialog starts with and which names it accepts, apart from any window. A
 * FileDialog gathers its settings into one request, DoModal hands that to a chooser, and
 * AcceptedChoice turns each returned name into a full path or refuses it. DecideChoice builds on
 * AcceptedChoice and adds the answers a dialog needs while it is still up, such as asking before
 * replacing. The chooser in use is shared by the whole program and guarded by a mutex.
 */
#include "controls/core/FileDialogRules.h"

#include "controls/core/MessageBoxRules.h"
#include "foundation/settings/ProjectSettings.h"
#include "platform/Prompt.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace Zel::Controls {

namespace {

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The part after the last '/' or '\'.
std::string NamePart(const std::string& path)
{
    const auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// Gives a path one spelling so that IsDirectlyInFolder can compare folders with ==.
// lexically_normal keeps a trailing separator, so "/a/b/" would otherwise differ from "/a/b".
fs::path Normal(const std::string& path)
{
    fs::path p = fs::path(path).lexically_normal();
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path())
        p = p.parent_path();  // "/a/b/" -> "/a/b"
    return p;
}

std::mutex g_chooserMutex;
std::shared_ptr<IFileChooser> g_chooser;
NoFileChooser g_noChooser;

}  // namespace

// Cuts the text at each '|' first, then reads the parts in pairs. "A|*.a;*.b|B|*.*||" gives four
// parts and an empty fifth, which has no partner, so two entries result.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const auto bar = filter.find('|', start);
        const auto end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(filter.substr(start, end - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::vector<FileFilterEntry> entries;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilterEntry entry{Trim(parts[i]), {}};
        std::size_t from = 0;
        const std::string& list = parts[i + 1];
        while (from <= list.size()) {
            const auto semi = list.find(';', from);
            const auto to = semi == std::string::npos ? list.size() : semi;
            const std::string pattern = Trim(list.substr(from, to - from));
            if (!pattern.empty())
                entry.patterns.push_back(pattern);
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        // An incomplete pair ends the list instead of being skipped, so the pairs after it are
        // dropped too.
        if (entry.label.empty() || entry.patterns.empty())
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Cuts from the last '(' and only when the label ends in ')', so parentheses earlier in the label
// survive.
std::string NameFilterText(const FileFilterEntry& entry)
{
    std::string label = entry.label;
    if (!label.empty() && label.back() == ')') {
        const auto open = label.rfind('(');
        if (open != std::string::npos)
            label = Trim(label.substr(0, open));
    }
    std::string text = label + " (";
    for (std::size_t i = 0; i < entry.patterns.size(); ++i)
        text += (i ? " " : "") + entry.patterns[i];
    return text + ")";
}

// Looks for the dot in the name part alone: with the extension "db", "/v1.2/site" becomes
// "/v1.2/site.db", while "site.txt" stays as typed. Without an exists callback, an open dialog
// adds the extension as a save dialog does.
std::string WithDefaultExtension(const std::string& path, const std::string& extension, bool open,
                                 const std::function<bool(const std::string&)>& exists)
{
    if (extension.empty())
        return path;
    const std::string name = NamePart(path);
    if (name.empty() || name.find('.') != std::string::npos)
        return path;
    if (open && exists && exists(path))
        return path;
    return path + "." + extension;
}

// Compares the parent of the normalised path with the folder. For "/p/db", "/p/db/x" passes,
// "/p/db/sub/x" is too deep, and "/p/db/../x" becomes "/p/x" and fails. An empty or relative
// argument gives false.
bool IsDirectlyInFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty())
        return false;
    const fs::path p = Normal(path);
    const fs::path f = Normal(folder);
    if (!p.is_absolute() || !f.is_absolute() || !p.has_filename())
        return false;
    const fs::path name = p.filename();
    if (name == "." || name == "..")
        return false;
    return p.parent_path() == f;
}

std::optional<std::string> AcceptedChoice(const FileDialogRequest& request, const std::string& path,
                                          const std::function<bool(const std::string&)>& exists)
{
    if (path.empty())
        return std::nullopt;
    std::string full = path;
    // A relative name counts from the dialog's folder and has to be joined to it before the
    // confinement test, which takes absolute paths only.
    if (!fs::path(path).is_absolute() && !request.folder.empty())
        full = (fs::path(request.folder) / path).string();
    if (!request.freeNavigation && !IsDirectlyInFolder(full, request.folder))
        return std::nullopt;
    return WithDefaultExtension(full, request.defaultExtension, request.open, exists);
}

ChoiceDecision DecideChoice(const FileDialogRequest& request, const std::string& path,
                            const std::function<bool(const std::string&)>& exists,
                            const std::function<bool(const std::string&)>& isFolder)
{
    if (path.empty())
        return {ChoiceAction::Refuse, {}};
    std::string full = path;
    if (!fs::path(path).is_absolute() && !request.folder.empty())
        full = (fs::path(request.folder) / path).string();
    // Folders are handled before AcceptedChoice, which could otherwise turn the folder name "sub"
    // into "sub.db".
    if (isFolder && isFolder(full))
        return {request.freeNavigation ? ChoiceAction::EnterFolder : ChoiceAction::Refuse, full};
    auto accepted = AcceptedChoice(request, full, exists);
    if (!accepted)
        return {ChoiceAction::Refuse, full};
    // Comes before the existence tests so that an existing pipe is refused and not offered for
    // replacement. From here on the name has its extension: saving "site" when "site.db" exists
    // asks about "site.db".
    if (IsSpecialFile(*accepted))
        return {ChoiceAction::NotRegular, *accepted};
    const bool present = exists && exists(*accepted);
    if (request.open && (request.flags & OFN_FILEMUSTEXIST) && !present)
        return {ChoiceAction::NotFound, *accepted};
    if (!request.open && (request.flags & OFN_OVERWRITEPROMPT) && present)
        return {ChoiceAction::AskReplace, *accepted};
    return {ChoiceAction::Accept, *accepted};
}

std::string ReplaceQuestion(const std::string& path)
{
    return NamePart(path) + " already exists.\nDo you want to replace it?";
}

std::string FileNotFoundMessage(const std::string& path)
{
    return NamePart(path) + "\nFile not found.\nCheck the file name and try again.";
}

// status follows symbolic links, so a link to a device counts as a device. The error_code overload
// keeps a failed lookup from throwing; failure and a missing file both give false.
bool IsSpecialFile(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

std::string NotRegularFileMessage(const std::string& path)
{
    return path + "\nis not a regular file (a pipe, a device or a socket) and cannot be used.";
}

std::optional<std::vector<std::string>> ScriptedFileChooser::ChooseFiles(const FileDialogRequest& request)
{
    m_fileRequests.push_back(request);
    if (m_files.empty())
        return std::nullopt;
    auto answer = std::move(m_files.front());
    m_files.pop_front();
    return answer;
}

std::optional<std::string> ScriptedFileChooser::ChooseFolder(const FolderRequest& request)
{
    m_folderRequests.push_back(request);
    if (m_folders.empty())
        return std::nullopt;
    auto answer = std::move(m_folders.front());
    m_folders.pop_front();
    return answer;
}

// The lock covers the lookup only. The reference does not keep the chooser alive, so an installed
// one must outlast the dialog run that uses it.
IFileChooser& FileChooser()
{
    std::scoped_lock lock(g_chooserMutex);
    return g_chooser ? *g_chooser : static_cast<IFileChooser&>(g_noChooser);
}

// After the swap the parameter holds the former chooser, or null, so the caller can put it back
// later.
std::shared_ptr<IFileChooser> SetFileChooser(std::shared_ptr<IFileChooser> chooser)
{
    std::scoped_lock lock(g_chooserMutex);
    std::swap(g_chooser, chooser);
    return chooser;
}

FileDialog::FileDialog(bool open, const std::string& defaultExtension, const std::string& fileName, std::uint32_t flags,
                       const std::string& filter)
{
    m_request.open = open;
    m_request.defaultExtension = defaultExtension;
    m_request.fileName = fileName;
    m_request.flags = flags;
    m_request.filter = filter;
}

void FileDialog::ReduceFileName()
{
    m_request.fileName = CutToCharacters(NamePart(m_request.fileName), kFileNameCharacters);
}

// SetProjectSettings has to come first: without settings the folder, name, extension and filter
// keep their values. With them the kind's extension replaces the constructor's, whatever useFilter
// says.
void FileDialog::ApplyFileKind(std::uint32_t kind, bool freeNavigation, bool useFilter)
{
    m_request.fileKind = kind;
    m_request.freeNavigation = freeNavigation;
    if (!m_settings)
        return;
    if (!freeNavigation)
        ReduceFileName();
    m_request.folder = m_settings->GetFolderPath(kind, false);
    m_request.defaultExtension = CProjectSettings::GetFileExtension(kind);
    if (useFilter)
        m_request.filter = CProjectSettings::GetFileFilter(kind);
}

// Needs no project settings, and leaves the extension and filter as they were.
void FileDialog::ApplyFileKindKeepPath(const std::string& folder, bool freeNavigation)
{
    m_request.fileKind = 0;
    m_request.freeNavigation = freeNavigation;
    if (!freeNavigation)
        ReduceFileName();
    m_request.folder = folder;
}

int FileDialog::DoModal(IFileChooser* chooser)
{
    // Cleared first so that a cancelled run does not leave the paths of an earlier one.
    m_paths.clear();
    const auto answer = (chooser ? *chooser : FileChooser()).ChooseFiles(m_request);
    if (!answer || answer->empty())
        return IDCANCEL;
    const auto exists = [](const std::string& path) {
        std::error_code ec;
        return fs::exists(path, ec);
    };
    // Collected apart from m_paths, so one refused path among several cancels the whole choice and
    // nothing partial is kept.
    std::vector<std::string> paths;
    for (const std::string& path : *answer) {
        auto accepted = AcceptedChoice(m_request, path, exists);
        if (!accepted)
            return IDCANCEL;
        if (IsSpecialFile(*accepted)) {
            ShowMessage(NotRegularFileMessage(*accepted), m_request.Caption(), MB_OK | MB_ICONWARNING);
            return IDCANCEL;
        }
        paths.push_back(std::move(*accepted));
        if (!m_request.MultiSelect())
            break;
    }
    m_paths = std::move(paths);
    return IDOK;
}

std::string FileDialog::GetFileName() const { return NamePart(GetPathName()); }

// Takes the text after the last dot: "a.tar.gz" gives "gz", while "name" and "name." give an empty
// string.
std::string FileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// An empty path counts as Cancel, and folder is written only after that test.
bool BrowseForFolder(std::string& folder, const std::string& title, bool newFolderButton, IFileChooser* chooser)
{
    const auto answer = (chooser ? *chooser : FileChooser()).ChooseFolder({folder, title, newFolderButton});
    if (!answer || answer->empty())
        return false;
    folder = *answer;
    return true;
}

}  // namespace Zel::Controls

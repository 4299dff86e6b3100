#pragma once
// The program's open and save dialog without the dialog: what it starts with
// (folder, file name, default extension, filter, taken from the project's
// file-kind table when a kind is applied), whether it keeps the user in its
// starting folder, and what it makes of the names chosen. The choosing itself
// goes through the file chooser in use (IFileChooser): the Qt program installs
// file dialogs, tests install a ScriptedFileChooser.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CProjectSettings;

namespace Zel::Controls {

// Dialog flags, with the values of the classic OPENFILENAME flags.
enum : std::uint32_t {
    OFN_OVERWRITEPROMPT = 0x2,  // save: ask before replacing an existing file
    OFN_HIDEREADONLY = 0x4,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,  // open: only existing files
};

// File kinds of the project's table that the program's callers use.
enum : std::uint32_t { kFileKindDatabase = 0x1, kFileKindSupport = 0x40, kFileKindLog = 0x800 };

// One entry of a filter: its label as shown and its patterns ("*.db").
struct FileFilterEntry {
    std::string label;
    std::vector<std::string> patterns;
    bool operator==(const FileFilterEntry&) const = default;
};
// Splits a filter of the form "label|patterns|label|patterns|" (a final "|" or
// "||" optional); patterns are separated by ';' and trimmed. A label without
// patterns, or patterns without a label, end the list.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);
// The entry as a name filter whose patterns are separated by spaces in
// parentheses, replacing a parenthesised list at the end of the label:
// "Support Files (*.lsf *.shp)". Patterns are matched without regard to case.
std::string NameFilterText(const FileFilterEntry& entry);

// What a file dialog shows and how it behaves.
struct FileDialogRequest {
    bool open = true;              // an open dialog, else a save dialog
    std::string title;             // empty: "Open" or "Save As"
    std::string folder;            // the starting folder; empty: the current one
    std::string fileName;          // the file name it starts with
    std::string defaultExtension;  // without the dot; given to a name typed without one
    std::string filter;            // "label|patterns|..." as ParseFileFilter reads it
    std::uint32_t flags = 0;       // OFN_ values
    bool freeNavigation = true;    // false: the user stays in `folder`
    std::uint32_t fileKind = 0;    // the kind applied last, 0 for none

    bool MultiSelect() const { return (flags & OFN_ALLOWMULTISELECT) != 0; }
    std::string Caption() const { return !title.empty() ? title : open ? "Open" : "Save As"; }
};

// The name as the dialog hands it back: with ".<extension>" when the file name
// part has no '.' and an extension is given. An open dialog gives it only when
// the name as typed does not exist (`exists` tells).
std::string WithDefaultExtension(const std::string& path, const std::string& extension, bool open,
                                 const std::function<bool(const std::string&)>& exists);
// Whether `path` names an entry directly inside `folder` (both absolute, '.'
// and '..' resolved lexically, a trailing '/' of the folder ignored).
bool IsDirectlyInFolder(const std::string& path, const std::string& folder);
// The path the dialog may return for a choice, or none when the choice is
// refused: a confined dialog refuses anything not directly in its folder.
// The default extension is applied as WithDefaultExtension does.
std::optional<std::string> AcceptedChoice(const FileDialogRequest& request, const std::string& path,
                                          const std::function<bool(const std::string&)>& exists);

// What the dialog does with a name the user chose and confirmed.
enum class ChoiceAction {
    Accept,       // return `path`
    Refuse,       // stay: outside the folder of a confined dialog
    EnterFolder,  // the name is a folder: show it
    NotFound,     // stay after FileNotFoundMessage: an open dialog wants an existing file
    AskReplace,   // ReplaceQuestion; Yes returns `path`, No stays
    NotRegular,   // stay after NotRegularFileMessage: a pipe, device or socket is never taken
};
struct ChoiceDecision {
    ChoiceAction action = ChoiceAction::Refuse;
    std::string path;  // absolute, with the default extension
};
ChoiceDecision DecideChoice(const FileDialogRequest& request, const std::string& path,
                            const std::function<bool(const std::string&)>& exists,
                            const std::function<bool(const std::string&)>& isFolder);
std::string ReplaceQuestion(const std::string& path);
std::string FileNotFoundMessage(const std::string& path);
// Whether `path` exists and is neither a regular file nor a folder (a FIFO, a
// device, a socket): opening one could wait for ever or read without end.
bool IsSpecialFile(const std::string& path);
std::string NotRegularFileMessage(const std::string& path);

// A folder to choose: the folder it opens at, the title, and whether the
// user may create a new folder.
struct FolderRequest {
    std::string folder;
    std::string title;
    bool newFolderButton = true;
};

// Asks the user for files and folders; an empty answer means Cancel.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // The chosen paths (one unless the request allows several).
    virtual std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseFolder(const FolderRequest& request) = 0;
};

// Cancels every question.
class NoFileChooser : public IFileChooser {
public:
    std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const FolderRequest&) override { return std::nullopt; }
};

// Answers from a script, first in first out, and records every request. With
// the script empty it cancels.
class ScriptedFileChooser : public IFileChooser {
public:
    void PushFiles(std::vector<std::string> paths) { m_files.emplace_back(std::move(paths)); }
    void PushFile(const std::string& path) { PushFiles({path}); }
    void PushFolder(const std::string& path) { m_folders.emplace_back(path); }
    void PushCancel() { m_files.emplace_back(std::nullopt); }
    void PushFolderCancel() { m_folders.emplace_back(std::nullopt); }

    std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const FolderRequest& request) override;

    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    const std::vector<FolderRequest>& FolderRequests() const { return m_folderRequests; }

private:
    std::deque<std::optional<std::vector<std::string>>> m_files;
    std::deque<std::optional<std::string>> m_folders;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<FolderRequest> m_folderRequests;
};

// The chooser in use (a NoFileChooser until one is installed).
IFileChooser& FileChooser();
// Installs `chooser`; nullptr restores the one that cancels. Returns the previous one.
std::shared_ptr<IFileChooser> SetFileChooser(std::shared_ptr<IFileChooser> chooser);

// The open and save dialog. Create it, optionally point it at the project
// settings and apply a file kind or a folder, run it, read the paths.
class FileDialog {
public:
    static constexpr std::size_t kFileNameCharacters = 259;  // what the file-name field holds

    FileDialog(bool open, const std::string& defaultExtension = {}, const std::string& fileName = {},
               std::uint32_t flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const std::string& filter = {});

    // The file-kind table; none: ApplyFileKind only records the kind.
    void SetProjectSettings(const CProjectSettings* settings) { m_settings = settings; }
    // Starts in the kind's project folder with its default extension and, with
    // `useFilter`, its filter; without free navigation the file name is cut to
    // its name and the user stays in the folder.
    void ApplyFileKind(std::uint32_t kind, bool freeNavigation, bool useFilter);
    // Starts in `folder`; without free navigation the file name is cut to its name.
    void ApplyFileKindKeepPath(const std::string& folder, bool freeNavigation);

    void SetTitle(const std::string& title) { m_request.title = title; }
    const FileDialogRequest& Request() const { return m_request; }

    // Asks the chooser (the one in use when none is given); IDOK with the paths
    // accepted, else IDCANCEL. A chooser answer the dialog refuses (outside the
    // folder of a confined dialog) counts as Cancel; one that is no regular file
    // is said (NotRegularFileMessage) and counts as Cancel.
    int DoModal(IFileChooser* chooser = nullptr);
    // The first path chosen; empty before an IDOK.
    std::string GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }
    const std::vector<std::string>& GetPathNames() const { return m_paths; }
    // The file name part of the first path, and its extension without the dot.
    std::string GetFileName() const;
    std::string GetFileExt() const;

private:
    void ReduceFileName();

    FileDialogRequest m_request;
    const CProjectSettings* m_settings = nullptr;
    std::vector<std::string> m_paths;
};

// Lets the user pick a folder, opening at `folder`; on a choice `folder` becomes
// the chosen path and the result is true. Cancel leaves `folder` unchanged.
bool BrowseForFolder(std::string& folder, const std::string& title, bool newFolderButton,
                     IFileChooser* chooser = nullptr);

}  // namespace Zel::Controls

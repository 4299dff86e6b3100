#pragma once
// Small path, file and folder helpers.
//
// Paths stored by the program may use "\" (written on Windows) or "/";
// every helper here accepts both as separators. Helpers that touch the
// filesystem treat "\" as "/" and never change the process's current folder.
// The text helpers keep the caller's separators; where they have to add one,
// they use "\" when the path already holds a backslash and "/" otherwise.
#include <cstdint>
#include <string>
#include <vector>

// --- Path text --------------------------------------------------------------

// The part after the last separator; with the flag also without an extension
// that lies in that part.
std::string ExtractFileName(const std::string& path, bool withoutExtension);
// The part before the last separator (the separator kept unless
// withoutSeparator is set); empty when there is no separator.
std::string GetFolderOfPath(const std::string& path, bool withoutSeparator);
// The path without the file name's extension.
std::string RemoveFileExtension(const std::string& path);
// The file name's extension with or without its dot; empty when there is none.
std::string ExtractFileExtension(const std::string& path, bool withDot);
// Replaces the file name's extension `oldExtension` (dot optional) by
// `newExtension`: matched in lower case (giving the new one in lower case),
// else in upper case (giving it in upper case). Folder names are never
// touched. True when the extension was replaced.
bool ReplaceFileExtension(std::string& path, const std::string& oldExtension, const std::string& newExtension);
// Drive ("X:"), folder (with its trailing separator), name and extension
// (with its dot).
void SplitPath(const std::string& path, std::string& drive, std::string& folder, std::string& name,
               std::string& extension);
// Replaces (replace set) or removes each of \ ? * / & : > < " |.
std::string SanitizeFileName(const std::string& text, bool replace, char replacement);
// Not empty and free of the characters SanitizeFileName handles.
bool IsValidFileName(const std::string& text);
// Joins two parts with exactly one separator; an empty part gives the other.
std::string CombinePath(const std::string& first, const std::string& second);

// Measures display text for CompactPathForWidth (a window's device context).
class IPathTextMetrics {
public:
    virtual ~IPathTextMetrics() = default;
    virtual int TextWidth(const std::string& text) const = 0;
    virtual int ClientWidth() const = 0;
};
// Shortens a path for display by replacing leading folders with "...";
// a width of -1 means the client width less 4 pixels.
std::string CompactPathForWidth(const std::string& path, const IPathTextMetrics& metrics, int width);

// --- Files and folders ------------------------------------------------------

// One entry found by FileFinder.
struct FoundFile {
    std::string name;  // file name
    std::string path;  // folder and name
    bool isDirectory = false;
};

// Finds the entries of one folder that match a wildcard pattern ("*", "?",
// without regard to case; "*.*" matches every name). The pattern may start
// with a folder part. "." and ".." are never reported.
class FileFinder {
public:
    bool FindFile(const std::string& pattern);
    const std::vector<FoundFile>& Entries() const { return m_entries; }
    void Close() { m_entries.clear(); }

private:
    std::vector<FoundFile> m_entries;
};

// Looks for `name` (wildcards allowed) in `folder` (empty: the name as given);
// `finder` (may be null) receives the entries. No name and no folder gives
// false; no name with a folder looks for any entry; a name without folder
// but with a finder gives false without looking.
bool FindFileInFolder(const std::string& name, const std::string& folder, FileFinder* finder);
bool IsDirectory(const std::string& path);

// Platform folders for GetSpecialFolder, with the classic folder ids.
enum SpecialFolderId : int32_t {
    kFolderPersonal = 0x05,         // the user's home folder
    kFolderAppData = 0x1A,          // user settings ($XDG_CONFIG_HOME)
    kFolderLocalAppData = 0x1C,     // user state ($XDG_STATE_HOME)
    kFolderCommonFiles = 0x2B,      // <install prefix>/share
    kFolderCommonFilesX86 = 0x2C,   // <install prefix>/share
    kFolderCommonDocuments = 0x2E,  // shared data ($XDG_DATA_HOME)
};
// The platform folder joined with `subPath`; true when that folder exists, or
// (create set) when it could be created with all parents.
bool GetSpecialFolder(int32_t folderId, const std::string& subPath, std::string& path, bool create);
// Files (not folders) matching folder + pattern, by full path or name;
// recursive: also in every sub-folder. Empties `out`; true when it is not empty.
bool FindFilesInFolder(std::vector<std::string>& out, const std::string& folder, const std::string& pattern,
                       bool recursive, bool fullPath);
// Sub-folders matching folder + pattern, descending into each when recursive.
// Empties `out`; true when it is not empty.
bool CollectFolderEntries(std::vector<std::string>& out, const std::string& folder, const std::string& pattern,
                          bool recursive, bool fullPath);

// --- Filesystem (every error gives false or an empty result) ----------------

bool PathIsDirectory(const std::string& path);
bool PathExists(const std::string& path);
// Path results use "/".
std::string GetPathFileName(const std::string& path);
std::string GetPathParentFolder(const std::string& path);
std::string GetPathWithoutExtension(const std::string& path);
// True when a folder was created.
bool CreateFolders(const std::string& path);
// Appends the regular files of `folder` whose whole path matches the
// wildcard pattern without regard to case ("\" and "/" in the pattern match
// either separator); recursive: sub-folders are searched in place of being
// matched. True when something was appended.
bool FindFiles(std::vector<std::string>& out, const std::string& folder, const std::string& pattern, bool recursive,
               bool fullPath);
// FindFiles over each folder in order; stopAtFirst ends after the first
// folder that yields a match. True when `out` grew.
bool FindFilesInFolders(std::vector<std::string>& out, const std::vector<std::string>& folders,
                        const std::string& pattern, bool recursive, bool fullPath, bool stopAtFirst);

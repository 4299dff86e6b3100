#pragma once
// Geoid, height-model and shift files named by file name alone: where they
// are sought (the data folders, then the project's folders) and the names
// they are sought under. Names are reduced to their file-name part first
// ("/" and "\" both separate folders), so a name from a template never
// reaches outside the folders searched.
#include <string>
#include <string_view>
#include <vector>

class ISettingsProvider;

// The project's geoid folders, as the project settings give them.
struct GeoidProjectFolders {
    std::string subFolder = "Geoid";  // sub-folder name of the geoid file kind
    bool shared = false;              // the geoid folder is common to all projects
    std::string projectFolder;        // empty: no project
    std::string commonDataFolder;     // empty: none
};

// The data folders geoid and height-model files are sought in, in order; by
// default the shift data folders (the classic catalogue folder).
std::vector<std::string> GeoidDataFolders();
// Replaces them (an empty list restores the default).
void SetGeoidDataFolders(std::vector<std::string> folders);

// `path` with its extension replaced: an empty extension keeps the file's own,
// ".ext" and "ext" both give "<name>.ext". Only the file-name part is kept.
std::string FileNameWithExtension(std::string_view path, std::string_view extension);

// The first existing <data folder>/<subFolder>/<file name> (subFolder empty:
// "Geoid"); a file whose name differs only in letter case counts (names come
// from Windows templates). Every path tried goes to `tried`, one a line. An
// empty name, or a model library (ending in "dll" in any case, or ".so"), is
// returned as its bare file name; a file found nowhere gives its bare file name.
std::string LocateFileInDataFolders(std::string_view name, std::string* tried, std::string_view subFolder);
std::string LocateGeoidFileInDataFolders(std::string_view name, std::string_view subFolder = {});
// The data folders first, then (with `project`) the project's geoid folder
// unless shared, then the common data folder (empty folders are skipped);
// empty when found nowhere.
std::string LocateGeoidFileInProject(std::string_view name, std::string* tried, const GeoidProjectFolders* project);
std::string LocateGeoidFile(std::string_view name, const GeoidProjectFolders* project);
// The folders those look in, in the same order: <data folder>/<subFolder> of each data
// folder, then (with `project`) the project's geoid folders.
std::vector<std::string> GeoidSearchFolders(const GeoidProjectFolders* project, std::string_view subFolder = {});
// A model file's name as a template keeps it: the file name alone when the file lies
// directly in one of those folders (it is found there again by that name on any machine),
// else the path as given.
std::string GeoidFileForTemplate(std::string_view path, const GeoidProjectFolders* project);

// "ProjectGeoidFileExt" of the settings; "zgfvom" when missing or empty.
std::string GetProjectGeoidFileExt(ISettingsProvider& settings);
inline constexpr std::string_view kDefaultProjectGeoidFileExt = "zgfvom";

// "NadCon" for the extensions las and los (any case), else "Shift".
std::string GetShiftFolderForFile(std::string_view name);
// The first existing <data folder>/<subFolder>/<file name> (subFolder empty:
// by GetShiftFolderForFile); the bare file name when found nowhere.
std::string LocateShiftFileInDataFolders(std::string_view name, std::string_view subFolder = {});
// The located path when the file exists, else empty.
std::string LocateShiftFile(std::string_view name);

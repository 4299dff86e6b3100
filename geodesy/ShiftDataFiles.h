#pragma once
// Where the classic shift files are found: the subfolders "NadCon" (.las/.los)
// and "Shift" (everything else) of a list of data folders, searched in order.
// Nothing is looked up in the process's current folder.
#include <string>
#include <string_view>
#include <vector>

// The data folders searched; by default the classic catalogue folder.
std::vector<std::string> ShiftDataFolders();
// Replaces the folders (an empty list restores the default).
void SetShiftDataFolders(std::vector<std::string> folders);

// The part after the last "/" or "\\"; without the text from the last dot when asked
// (a dot that starts the name is kept).
std::string FileNameOfPath(std::string_view path, bool stripExtension = false);
// True when `name` contains `part`, compared without regard to case.
bool ContainsNoCase(std::string_view name, std::string_view part);
// The first existing <folder>/<subfolder>/<file name of `name`>; an empty
// subfolder is "NadCon" for .las/.los and "Shift" otherwise. When none exists:
// `name` itself if that names an existing file, else an empty string.
std::string ResolveDataFile(std::string_view name, std::string_view subfolder = {});

#pragma once
// Where geoid model files are found: the "Geoid" sub-folder (or another one) of the
// geoid data folders, then the project's geoid folder. Nothing is looked up in the
// process's current folder, and the current folder is never changed.
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/FileLocation.h"

// The project folders a model file may lie in (what the project settings keep);
// the data folders are GeoidDataFolders / SetGeoidDataFolders.
using GeoidModelFolders = GeoidProjectFolders;
// The project folders used when a caller gives none (empty by default).
GeoidModelFolders DefaultGeoidModelFolders();
void SetDefaultGeoidModelFolders(GeoidModelFolders folders);

// The user setting "ProjectGeoidFileExt" (default "zgfvom").
std::string GetProjectGeoidFileExt();

// The file-name part (after the last "/" or "\\"), without the extension when asked.
std::string GeoidFileNameOfPath(std::string_view path, bool stripExtension = false);

// The first existing <data folder>/<subfolder>/<file name> (a name that differs only in
// letter case counts); an empty subfolder is "Geoid";
// a name ending in "dll" (any case) or ".so" is returned as the bare name (plug-ins are
// found in their own folder). When none exists: the bare file name.
std::string LocateGeoidModelFileInDataFolders(std::string_view fileName, std::string subfolder);
// The data-folder file when it exists; otherwise the first existing of the project's geoid
// folder (unless shared) and the common data folder's geoid folder (the default project
// folders when none are given); otherwise empty. Empty for an empty name.
std::string LocateGeoidModelFile(std::string_view fileName, const GeoidModelFolders* folders);

// A path shortened for messages: up to and including the first separator, "...", and the
// text from the last separator on ("/" and "\\" both count).
std::string AbbreviatePath(std::string_view path);
// A summary line: `format` with one long long conversion.
std::string FormattedCount(const char* format, long long value);
// `path` with its extension replaced (a dot is added when it has none).
std::string ReplaceGeoidFileExtension(std::string_view path, std::string_view extension);

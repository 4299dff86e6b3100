#pragma once

// The library's process-wide settings file ("settings.xml"), its path macros, base folders and
// data sub-folders, and the search for data files through them. Filled at start-up, then read.

#include "geodesy-lib/operations/GeoErrors.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zel::geo2 {

// A data file that cannot be found.
class file_not_found : public geo_error {
public:
    explicit file_not_found(const std::string& file)
        : geo_error("geo2::error: file '" + file + "' cannot be found"), file_name(file)
    {
    }
    const std::string& file() const { return file_name; }

private:
    std::string file_name;
};

enum data_path_kind : int {
    path_other = 0,
    path_project = 1,
    path_support = 2,
    path_public = 3,
    path_settings = 4,
    path_program = 5,
    path_app_data = 6,
    path_program_data = 7,  // the data the program ships (set by the program, not by the settings file)
};

enum data_directory_kind : int {
    directory_other = 0,
    directory_geoid = 1,
    directory_shift = 2,
    directory_nadcon = 3,
    directory_setup = 4,
};

namespace settings {
// Points the settings at folder + file; resets the loaded settings and paths. Throws geo_error
// when the file does not exist.
bool init(const std::string& folder, const std::string& file_name);
const std::string& file_path();
const std::string& version();
const std::string& date();
bool is_loaded();
}  // namespace settings

// Loads the settings file once; false (and a retry on the next call) while it cannot be read.
bool init_data_paths();

std::string get_setting(const std::string& name);
std::string get_setting(const std::string& name, const std::string& fallback);
int get_setting_int(const std::string& name, int fallback);
double get_setting_double(const std::string& name, double fallback);

void set_path_macro(const std::string& macro_name, const std::string& folder);
std::string expand_path_macros(const std::string& text);

void set_data_path(int kind, const std::string& folder);
void set_data_paths(const std::vector<std::pair<int, std::string>>& paths);
void set_data_directory(int kind, const std::string& subfolder);
void set_data_directories(const std::vector<std::pair<int, std::string>>& directories);
std::string get_data_path(int kind);
std::string get_data_directory(int kind);

std::string get_data_folder(int path_kind, int directory_kind);
std::string data_file_path(int path_kind, int directory_kind, const std::string& file_name);
std::vector<std::string> get_data_folders(int directory_kind);

bool file_in_folder(const std::string& file_name, const std::string& folder, std::string& out_folder);
std::string resolve_data_file_path(const std::string& file_name, int directory_kind);
std::string find_data_file(const std::string& file_name, int directory_kind);
std::string find_data_folder(const std::string& file_name);

// A path exists unless its status is an error or "not found" (a folder counts).
bool path_exists(const std::string& path);

// Clears every table and the settings path (tests).
void reset_library_settings();

}  // namespace Zel::geo2

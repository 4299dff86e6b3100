#pragma once

// The library's start-up: settings file, path macros, data folders and grid settings, and the
// registration of the zgf TIN loader; and that loader.

#include "geodesy-lib/operations/grids/GridLoader.h"

#include <string>

namespace Zel::geo2 {

struct library_folders {
    std::string public_folder;
    std::string settings_folder;
    std::string program_folder;
    std::string support_folder;
    std::string project_folder;
    std::string app_data_folder;
    std::string program_data_folder;  // the data the program ships; empty: none
};

// The two folders of the current project, from the user's settings; empty when not known.
struct project_folders {
    std::string project_folder;
    std::string support_folder;
};

// The default folders: shared data and the shipped data (settings, Setup, Geoid …) under the install prefix, the working
// directory, the user's data folder, and the project folders. Never throws: a failure keeps the
// folders found so far and leaves its cause in last_folder_error().
library_folders discover_library_folders();
// "ProjectSettingsFile 9" (its folder) and "ProjectSupportFolder 9" under "Software\ZEL" of the
// user's settings, normalised with a trailing "/"; a missing or over-long value stays empty.
project_folders read_project_folders();
// The same; any failure gives the empty pair and leaves its cause in last_folder_error().
project_folders try_read_project_folders();
// Why the last discover_library_folders or try_read_project_folders fell back; empty after
// one that read everything.
std::string last_folder_error();
// Loads "settings.xml" from the settings folder and defines the six path macros; false when
// either step failed (the macros not yet defined stay undefined).
bool define_path_macros(const library_folders& folders);

// Settings file, path macros, data folders, grid settings and the zgf loader. False when the
// settings file could not be set up (the default folders are then used).
bool initialize_library(const library_folders& folders);

// The library's start-up object: reload_settings reads the data paths and grid settings again,
// shutdown releases what the library holds.
class geo2_init {
public:
    virtual ~geo2_init() = default;
    virtual void reload_settings();
    virtual void shutdown();
};

class geo2_initializer : public geo2_init {
public:
    // The whole start-up: folders, settings, the shared catalogues, the zgf loader. Does nothing
    // when already done. A catalogue that fails to load throws, leaving it not initialized.
    void initialize(const library_folders& folders);
    void shutdown() override;
    bool is_initialized() const { return initialized; }

private:
    bool initialized = false;
};

// Process start and exit (user-interface thread): discovers the folders, adds the program's own
// data folder when given, and runs a fresh initializer in place of the previous one (which reads
// the model catalogues once); shutdown_library shuts it down and drops it.
void initialize_library(const std::string& program_data_folder = {});
void shutdown_library();
// True when the process-wide initializer exists and has run.
bool library_initialized();
// Reads the model catalogues again from the current data folders.
void reset_model_lists();
// Reads the project folders again and stores them as the project and support locations.
void refresh_project_paths();

namespace zgf {

// TIN models in zgf drawings: the points of the geoid layer, the areas of the area layer.
class zgf_loader : public tin_loader {
public:
    void register_prototype() const override;
    std::unique_ptr<loader> clone_loader() const override { return std::make_unique<zgf_loader>(*this); }
    bool read(cg::mesh3d& mesh, tin_areas& areas) override;
};

}  // namespace zgf

namespace pro {

// TIN models in terrain-model projects: the mesh of the last group named as the geoid layer
// (layers without a terrain model are triangulated with the link settings), the last area of
// the area layer. An unreadable project gives an empty mesh, the reason in the reader's log.
class pro_loader : public tin_loader {
public:
    void register_prototype() const override;
    std::unique_ptr<loader> clone_loader() const override { return std::make_unique<pro_loader>(*this); }
    bool read(cg::mesh3d& mesh, tin_areas& areas) override;
};

}  // namespace pro

}  // namespace Zel::geo2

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
};

// False when the settings file could not be set up (the default folders are then used).
bool initialize_library(const library_folders& folders);

namespace zgf {

// TIN models in zgf drawings: the points of the geoid layer, the areas of the area layer.
class zgf_loader : public tin_loader {
public:
    void register_prototype() const override;
    std::unique_ptr<loader> clone_loader() const override { return std::make_unique<zgf_loader>(*this); }
    bool read(cg::mesh3d& mesh, tin_areas& areas) override;
};

}  // namespace zgf

}  // namespace Zel::geo2

// The geodesy library's settings file: loaded, every known setting read, paths searched.
#include "FuzzTarget.h"

#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <filesystem>

using namespace Zel::geo2;

TAMSORA_FUZZ_TARGET(library_settings)
{
    const TamsoraFuzz::InputFile file(data, size, ".xml");
    reset_library_settings();
    const std::filesystem::path path(file.Path());
    try {
        settings::init(path.parent_path().string(), path.filename().string());
    } catch (const geo_error&) {
        return 0;
    }
    init_data_paths();
    read_grid_settings();
    (void)get_setting_int("grid_dynamic_cell_edge", 16);
    set_path_macro("$PUBLIC_PATH$", path.parent_path().string());
    for (int kind = 0; kind <= 4; ++kind)
        (void)get_data_folders(kind);
    (void)find_data_folder("x.gsb");
    reset_library_settings();
    current_grid_settings() = grid_settings();
    return 0;
}

#pragma once

// Grid model tuning values read from the library settings, and the names of grid file formats,
// model kinds, interpolation and shift methods and grid value units.

#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <string>

namespace Zel::geo2 {

struct grid_settings {
    double mask_value = -999.0;
    double max_value_m = 1000000.0;
    double default_accuracy_m = 0.0;
    double tin_link_distance_m = 1010.0;
    double tin_link_angle_deg = 160.0;
    std::string geoid_layer_name = "GEOIDPOINTS";
    std::string area_layer_name = "GEOIDAREA";
};

// The process-wide values (their initial values until read_grid_settings runs).
grid_settings& current_grid_settings();
// Re-reads the seven settings, keeping the current value of each that is absent.
void read_grid_settings();

enum grid_file_format : int {
    format_lldlld = 0,
    format_lllldd = 1,
    format_ife = 2,
    format_ngs = 3,
    format_nga = 4,
    format_nrcan = 5,
    format_ntv2 = 6,
    format_dsbb = 7,
    format_nadcon = 8,
    format_gtx = 9,
    format_eednnd = 10,
    format_eenndd = 11,
    format_llhdata = 12,
    format_ausgeoid = 13,
    format_lldign = 14,
    format_dsaa = 15,
    format_enhdata = 16,
    format_ostn02 = 17,
    format_osgm02 = 18,
    format_pro = 19,
    format_zgf = 20,
};

std::string grid_file_format_name(int code);
int grid_file_format_from_name(const std::string& name);

std::string grid_model_kind_name(int code);
int grid_model_kind_from_name(const std::string& name);

std::string interpolation_name(int code);
int interpolation_from_name(const std::string& name);

std::string shift_method_name(int code);
int shift_method_from_name(const std::string& name);

std::string grid_unit_kind_name(int code);
int grid_unit_kind_from_name(const std::string& name);
int grid_unit_kind_of_format(int format_code);
unit_of_measure grid_unit_of_kind(int unit_kind);
int grid_unit_kind_of_unit(const unit_of_measure& unit);

// The unit when it is a length, else the metre.
unit_of_measure linear_unit_or_metre(const unit_of_measure& unit);
// ".zgfvom" and ".pro" files (any letter case).
bool is_tin_model_file(const std::string& path);

}  // namespace Zel::geo2

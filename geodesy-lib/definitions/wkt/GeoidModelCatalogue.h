#pragma once

// The catalogue of geoid models: one entry per model-information WKT text (a TRANSFORM with a
// method, a horizontal and a vertical system), the folder reader and the list searched by the
// height-model code.

#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/definitions/wkt/LazyResources.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {
class epsg_dataset_reader;
}

namespace Zel::geo2::wkt {

class predefined_sources;

class geoid_model_info {
public:
    geoid_model_info() = default;

    // False, leaving a fresh entry, when the text has no TRANSFORM, lacks one of its parts
    // (method, horizontal and geographic system, source and target vertical system) or has a
    // short ZEL code that is no decimal number. source_file is left as it was.
    bool read(const std::string& text);
    // The entry as WKT: with an EPSG code on the TRANSFORM, the kept tree without the TRANSFORM's
    // own ZEL authorities (those of nested systems stay); otherwise the text it was read from.
    std::string wkt_text() const;
    // The grid-model description of the entry; default parameters with an unset model code for
    // an entry with identifier 0.
    grid_model_parameters to_grid_model_parameters() const;

    model_id zel_id = 0;
    bool id_is_code = false;
    bool has_vertical_offset = false;
    std::string name;
    std::string display_name;
    std::string geoid_model_file;
    std::int32_t method_epsg_code = 0;
    std::int32_t transform_epsg_code = 0;
    std::int32_t vertical_epsg_code = 0;
    std::int32_t geographic_epsg_code = 0;
    std::int32_t horizontal_epsg_code = 0;
    unit_of_measure file_unit{1.0, 0};
    unit_of_measure model_unit{1.0, 0};
    bool has_data_mask = false;
    double data_mask = 0.0;
    bool has_transformation_accuracy = false;
    double transformation_accuracy = 0.0;
    std::string file_format;
    std::string file_type;
    std::string interpolation_method;
    std::string method_name;
    std::string transform_name;
    std::string vertical_crs_name;
    std::string geographic_crs_name;
    std::string source_file;
    wkt_object wkt;
    std::string text;
    std::int32_t reference_year = 0;
    std::string area_name;
};

using geoid_model_entry = std::shared_ptr<geoid_model_info>;

// Local models made from one zgf file: 900 a geoid height model, 1900 a height level model.
inline constexpr int local_geoid_height_model = 900;
inline constexpr int local_height_level_model = 1900;
// The method of a local model with its model file; empty for other ids.
std::string local_model_method_wkt(const std::string& file_name, int id);
// The TRANSFORM of a local model: the method, the horizontal system, (for 1900 the local height
// level system,) the vertical system and the ZEL id; empty for other ids.
std::string make_local_model_transform_wkt(epsg_dataset_reader& reader, const std::string& file_name, int id,
                                           std::int32_t horizontal_code, std::int32_t vertical_code);

// The first run of digits in the file name as a year (0-19 → 20xx, 20-99 → 19xx); -1 without.
std::int32_t year_of_file_name(const std::string& file_name);

// Every regular file with the extension ".wkt" directly in the folders, in listing order; files
// that do not read are left out. A listing or reading failure throws.
std::vector<geoid_model_entry> read_geoid_catalogue(const std::vector<std::string>& folders);
// What the catalogue readers met and left out or could not use since the last call: one
// text per entry file, naming it and the reason ("<file>: ..."); each file once per process.
std::vector<std::string> take_geoid_catalogue_problems();
// The same as the program reads its geoid folders: a folder that cannot be listed or read is
// left out with an error naming it and the reason; the other folders' models stay.
std::vector<geoid_model_entry> read_geoid_folders(const std::vector<std::string>& folders);

// The models of the geoid folders and those of the geoid dataset; the folder catalogue is
// searched first, the dataset catalogue only (and loaded only) when that finds nothing.
class geoid_model_list {
public:
    geoid_model_list(model_info_list<geoid_model_info>& folder_catalogue,
                     model_info_list<geoid_model_info>& dataset_catalogue)
        : folder_catalogue(folder_catalogue), dataset_catalogue(dataset_catalogue)
    {
    }

    void load() { folder_catalogue.load(); }
    // How often the geoid folders were read.
    std::size_t times_loaded() const { return folder_catalogue.times_loaded(); }
    void clear();
    bool empty() const { return folder_catalogue.empty(); }
    std::vector<geoid_model_entry> get_all() const;
    geoid_model_entry find_by_id(model_id id) const;
    geoid_model_entry find_by_name(const std::string& name) const;
    geoid_model_entry find_by_epsg_code(std::int32_t code) const;
    geoid_model_entry find_by_file(const std::string& file) const;
    // Empty when no catalogue holds the identifier.
    std::string model_file(model_id id) const;
    // A local model (900, 1900) is made anew from the file's name (not added to a catalogue);
    // other ids are looked up.
    geoid_model_entry find_or_make(model_id id, const std::string& path,
                                   const std::function<epsg_dataset_reader&()>& reader_source) const;
    // Of the models of the vertical system (folder ones, then dataset ones) whose named area holds
    // the position (degrees; -999 in either skips the test), the one of the latest reference year,
    // the first on a tie; null when none.
    geoid_model_entry find_vertical(epsg_dataset_reader& reader, std::int32_t vertical_code, double longitude,
                                    double latitude) const;

private:
    geoid_model_entry find_first(const std::function<bool(const geoid_model_info&)>& predicate) const;

    model_info_list<geoid_model_info>& folder_catalogue;
    model_info_list<geoid_model_info>& dataset_catalogue;
};

// The models of the geoid dataset ("GEOIDMODELS.xml" among the geoid files) that the geoid folders
// do not hold, through the EPSG dataset; empty without the file.
std::vector<geoid_model_entry> read_geoid_dataset();
// The same through `dataset`, leaving out the models whose code `skip` refuses.
std::vector<geoid_model_entry> read_geoid_dataset(predefined_sources& dataset, const std::function<bool(int)>& skip);

// The process-wide catalogues (created on first use): the folder catalogue reads the geoid
// folders; the dataset catalogue holds what the geoid dataset adds.
model_info_list<geoid_model_info>& default_geoid_folder_catalogue();
model_info_list<geoid_model_info>& default_geoid_dataset_catalogue();
geoid_model_list& default_geoid_model_list();

}  // namespace Zel::geo2::wkt

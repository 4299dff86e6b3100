// An EPSG dataset file: opened, its catalogues loaded, and the look-ups, searches and WKT
// builders run over every system of the file (a damaged file must give empty answers only).
#include "FuzzTarget.h"

#include <cstdio>
#include <string>
#include <vector>

#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

TAMSORA_FUZZ_TARGET(epsg_dataset)
{
    const TamsoraFuzz::InputFile input(data, size, ".db");
    Zel::geo2::epsg_dataset_reader reader(input.Path());
    (void)reader.dataset_problem();
    std::string text;
    reader.get_dataset_version(text);
    reader.load_areas();
    Zel::geo2::epsg_area area;
    reader.find_area_by_name("Great Britain", area);
    reader.area_contains_point("Fiji - onshore", area, -179.0, -17.0);
    std::vector<Zel::geo2::epsg_code> codes;
    reader.linear_unit_codes(codes);
    reader.angular_unit_codes(codes);
    for (Zel::geo2::epsg_code code : {4326, 4258, 4277, 4807, 4978, 4979, 5709, 7415, 27700, 28992, 32631}) {
        std::string errors;
        const std::string wkt = reader.crs_to_wkt(code, true, 0, errors);
        reader.identify_wkt(wkt);
        std::string version;
        reader.find_transformation_either_way(code, 4326, reader.get_crs_area_code(code), 1, version);
        for (Zel::geo2::epsg_code t : reader.transformations_between(code, 4326)) {
            reader.vertical_transformation_to_wkt(t, 0, true, errors);
            reader.transformation_summary(t);
        }
        reader.null_transformation_to_wkt(1, code, 4326, errors);
    }
    reader.find_vertical_crs_code_by_name("NAVD88 height (ftUS)");
    std::vector<Zel::geo2::epsg_code> horizontal;
    std::vector<Zel::geo2::epsg_code> vertical;
    reader.list_transformations(horizontal, vertical);
    for (Zel::geo2::epsg_code t : vertical)
        reader.vertical_transformation_to_wkt(t, 0, false, text);
    const std::string listing = input.Path() + ".systems.txt";
    reader.write_coordinate_system_file(listing);
    std::remove(listing.c_str());
    return 0;
}

// The library's latitude/longitude grids ("lldlld"): six floats (the latitude triple, then the
// longitude triple: first, last, step; arc-seconds), then rows of float values from the north,
// each from the west.

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include <tuple>

namespace Zel::geo2 {

namespace {

constexpr auto lat_lon_fields = std::tuple{
    header_fields::Number{0, &lat_lon_header::latitude_first},
    header_fields::Number{4, &lat_lon_header::latitude_last},
    header_fields::Number{8, &lat_lon_header::latitude_step},
    header_fields::Number{12, &lat_lon_header::longitude_first},
    header_fields::Number{16, &lat_lon_header::longitude_last},
    header_fields::Number{20, &lat_lon_header::longitude_step},
};

}  // namespace

lat_lon_header lat_lon_header::read(header_bytes bytes)
{
    return header_fields::read<lat_lon_header>(bytes, lat_lon_fields);
}

void lat_lon_loader::register_prototype() const { register_grid_format("lldlld", lat_lon_loader()); }

bool lat_lon_loader::decode(const unsigned char* head, std::uint64_t)
{
    const lat_lon_header h = lat_lon_header::read({head, lat_lon_header::size});
    const double f = axis_unit_factor(2);
    x_axis = {h.longitude_first * f, h.longitude_last * f, h.longitude_step * f};
    y_axis = {h.latitude_first * f, h.latitude_last * f, h.latitude_step * f};
    data_offset = lat_lon_header::size;
    return true;
}

}  // namespace Zel::geo2

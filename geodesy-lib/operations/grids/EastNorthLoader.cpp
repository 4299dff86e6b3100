// The library's easting/northing grids ("eednnd"): six floats (the x triple, then the y
// triple: first, last, step), then rows of float values from the north, each from the west.

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include <tuple>

namespace Zel::geo2 {

namespace {

constexpr auto east_north_fields = std::tuple{
    header_fields::Number{0, &east_north_header::x_first}, header_fields::Number{4, &east_north_header::x_last},
    header_fields::Number{8, &east_north_header::x_step},  header_fields::Number{12, &east_north_header::y_first},
    header_fields::Number{16, &east_north_header::y_last}, header_fields::Number{20, &east_north_header::y_step},
};

}  // namespace

east_north_header east_north_header::read(header_bytes bytes)
{
    return header_fields::read<east_north_header>(bytes, east_north_fields);
}

void east_north_loader::register_prototype() const { register_grid_format("eednnd", east_north_loader()); }

bool east_north_loader::decode(const unsigned char* head, std::uint64_t)
{
    const east_north_header h = east_north_header::read({head, east_north_header::size});
    const double f = axis_unit_factor(1);
    x_axis = {h.x_first * f, h.x_last * f, h.x_step * f};
    y_axis = {h.y_first * f, h.y_last * f, h.y_step * f};
    data_offset = east_north_header::size;
    return true;
}

}  // namespace Zel::geo2

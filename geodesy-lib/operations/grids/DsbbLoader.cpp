// Surfer binary grids ("dsbb"): a 56-byte header (tag, counts, extent, value range), then rows
// of float values from the south, each from the west.

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace Zel::geo2 {

namespace {

// The 4-byte tag at 0 is not examined.
constexpr auto dsbb_fields = std::tuple{
    header_fields::Number{4, &dsbb_header::columns},  header_fields::Number{6, &dsbb_header::rows},
    header_fields::Number{8, &dsbb_header::x_first},  header_fields::Number{16, &dsbb_header::x_last},
    header_fields::Number{24, &dsbb_header::y_first}, header_fields::Number{32, &dsbb_header::y_last},
    header_fields::Number{40, &dsbb_header::lowest},  header_fields::Number{48, &dsbb_header::highest},
};

}  // namespace

dsbb_header dsbb_header::read(header_bytes bytes) { return header_fields::read<dsbb_header>(bytes, dsbb_fields); }

void dsbb_loader::register_prototype() const { register_grid_format("dsbb", dsbb_loader()); }

bool dsbb_loader::decode(const unsigned char* head, std::uint64_t)
{
    const dsbb_header h = dsbb_header::read({head, dsbb_header::size});
    const double f = axis_unit_factor(1);
    const unsigned nx = h.columns, ny = h.rows;
    if (nx < 2 || ny < 2) {
        report_damaged("fewer than two columns or rows");
        return false;
    }
    x_axis = {h.x_first * f, h.x_last * f, 0.0};
    y_axis = {h.y_first * f, h.y_last * f, 0.0};
    x_axis.step = (x_axis.end - x_axis.start) / (nx - 1);
    y_axis.step = (y_axis.end - y_axis.start) / (ny - 1);
    // A range of zeros is no range.
    constexpr double zero = std::numeric_limits<double>::epsilon();
    if (std::abs(h.lowest) > zero && std::abs(h.highest) > zero) {
        const double a = h.lowest * x_value_factor, b = h.highest * y_value_factor;
        value_range[0] = std::min(a, b);
        value_range[1] = std::max(a, b);
    }
    data_offset = dsbb_header::size;
    return true;
}

}  // namespace Zel::geo2

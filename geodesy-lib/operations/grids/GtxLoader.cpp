// GTX height grids (VERTCON grids converted to GTX among them): a 40-byte header, then rows of
// float values from the south, each from the west; header and values are little-endian or
// big-endian as a whole.

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include "geodesy-lib/definitions/TextHelpers.h"

#include <cmath>
#include <tuple>

namespace Zel::geo2 {

namespace {

constexpr auto gtx_fields = std::tuple{
    header_fields::Number{0, &gtx_header::first_latitude}, header_fields::Number{8, &gtx_header::first_longitude},
    header_fields::Number{16, &gtx_header::latitude_step}, header_fields::Number{24, &gtx_header::longitude_step},
    header_fields::Number{32, &gtx_header::rows},          header_fields::Number{36, &gtx_header::columns},
};

// A GTX grid has at most this many rows and columns: a larger count is a big-endian one read
// the wrong way round.
constexpr std::int32_t gtx_largest_count = 65535;

}  // namespace

gtx_header gtx_header::read(header_bytes bytes, bool big_endian)
{
    return header_fields::read<gtx_header>(
        bytes, gtx_fields, big_endian ? header_fields::byte_order::big : header_fields::byte_order::little);
}

void gtx_loader::register_prototype() const { register_grid_format("gtx", gtx_loader()); }

void gtx_loader::apply_configuration()
{
    no_data_value = -88.8888;
    grid_loader::apply_configuration();
    if (text::contains_no_case(path, "vertcon") || text::contains_no_case(path, "vcn")) {
        x_value_factor *= -0.001;
        y_value_factor *= -0.001;
        z_value_factor *= -0.001;
    }
}

bool gtx_loader::read_header()
{
    if (header_read)
        return true;
    guard_reading([this] {
        unsigned char h[gtx_header::size];
        if (!read_head(h, sizeof h))
            return;
        const std::uint64_t size = file_size();
        const gtx_header little = gtx_header::read(h, false);
        const auto implausible = [](std::int32_t count) { return count > gtx_largest_count || count < 0; };
        byte_order = implausible(little.rows) || implausible(little.columns) ? -1 : 0;
        const gtx_header g = byte_order == -1 ? gtx_header::read(h, true) : little;
        const double lat0 = g.first_latitude, dlat = g.latitude_step, dlon = g.longitude_step;
        double lon0 = g.first_longitude;
        const std::int32_t r = g.rows, c = g.columns;
        if (r <= 0 || c <= 0 || !(dlat > 0.0) || !(dlon > 0.0) || !std::isfinite(lat0) || !std::isfinite(lon0)) {
            report_damaged("the header's sizes or spacing are not valid");
            return;
        }
        if (lon0 >= 180.0)
            lon0 -= 360.0;
        const double f = axis_unit_factor(1);
        x_axis = {lon0 * f, (lon0 + (c - 1) * dlon) * f, dlon * f};
        y_axis = {lat0 * f, (lat0 + (r - 1) * dlat) * f, dlat * f};
        data_offset = gtx_header::size;
        leading_records = 0;
        subgrid_count = 1;
        apply_configuration();
        if (!check_geometry(4, size - gtx_header::size))
            return;
        header_read = true;
    });
    return header_read;
}

}  // namespace Zel::geo2

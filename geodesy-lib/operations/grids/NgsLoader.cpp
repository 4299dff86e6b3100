// NGS geoid grids: a 44-byte header (origin and steps in degrees, counts, value kind), then
// rows of float values from the south, each from the west.

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include <tuple>

namespace Zel::geo2 {

namespace {

// Byte offsets in the header: four fields 8 bytes apart from 0 to 31, then three 4 bytes apart
// from 32 to 43, which makes 44 bytes.
constexpr auto ngs_fields = std::tuple{
    header_fields::Number{0, &ngs_header::first_latitude}, header_fields::Number{8, &ngs_header::first_longitude},
    header_fields::Number{16, &ngs_header::latitude_step}, header_fields::Number{24, &ngs_header::longitude_step},
    header_fields::Number{32, &ngs_header::rows},          header_fields::Number{36, &ngs_header::columns},
    header_fields::Number{40, &ngs_header::value_kind},
};

}  // namespace

ngs_header ngs_header::read(header_bytes bytes) { return header_fields::read<ngs_header>(bytes, ngs_fields); }

void ngs_loader::register_prototype() const { register_grid_format("ngs", ngs_loader()); }

bool ngs_loader::decode(const unsigned char* head, std::uint64_t)
{
    const ngs_header h = ngs_header::read({head, ngs_header::size});
    // Another value kind is declined without a damage report; only bad counts are reported.
    if (h.value_kind != 1)
        return false;
    if (h.rows <= 0 || h.columns <= 0) {
        report_damaged("the column or row count is not positive");
        return false;
    }
    const double f = axis_unit_factor(1);
    const double lat = h.first_latitude * f, lon = h.first_longitude * f;
    const double dlat = h.latitude_step * f, dlon = h.longitude_step * f;
    // The end of an axis is its last node, so n nodes span n - 1 steps. With a factor of 1, 3
    // columns from 230 in steps of 0.5 end at 231.
    x_axis = {lon, lon + (h.columns - 1) * dlon, dlon};
    y_axis = {lat, lat + (h.rows - 1) * dlat, dlat};
    // Values start right after the header, with no record padding to skip.
    data_offset = ngs_header::size;
    return true;
}

}  // namespace Zel::geo2

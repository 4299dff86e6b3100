// NRCan geoid grids (.byn): an 80-byte header (boundaries and spacings in arc-seconds, the data
// factor and the words the reader requires), then rows of int32 values from the north, each
// from the west.

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace Zel::geo2 {

namespace {

// Each entry pairs a byte offset with the member it fills. The spacings sit at 16 and 18, which
// leaves two bytes for the first, and the factor at 24 has the eight bytes up to 32. Bytes between
// entries, such as 20 and 21, are not read.
constexpr auto nrcan_fields = std::tuple{
    header_fields::Number{0, &nrcan_header::south},          header_fields::Number{4, &nrcan_header::north},
    header_fields::Number{8, &nrcan_header::west},           header_fields::Number{12, &nrcan_header::east},
    header_fields::Number{16, &nrcan_header::latitude_step}, header_fields::Number{18, &nrcan_header::longitude_step},
    header_fields::Number{22, &nrcan_header::kind},          header_fields::Number{24, &nrcan_header::factor},
    header_fields::Number{32, &nrcan_header::value_bytes},   header_fields::Number{40, &nrcan_header::word_40},
    header_fields::Number{48, &nrcan_header::word_48},
};

}  // namespace

nrcan_header nrcan_header::read(header_bytes bytes) { return header_fields::read<nrcan_header>(bytes, nrcan_fields); }

void nrcan_loader::register_prototype() const { register_grid_format("nrcan", nrcan_loader()); }

bool nrcan_loader::decode(const unsigned char* head, std::uint64_t)
{
    const nrcan_header h = nrcan_header::read({head, nrcan_header::size});
    // Tested before anything is stored, so a refused header leaves the axes, scales and data
    // offset of the loader as they were.
    if (h.kind != 1 || h.word_40 != 0 || h.value_bytes != 4 || h.word_48 != 1)
        return false;
    const double f = axis_unit_factor(2);
    x_axis = {h.west * f, h.east * f, h.longitude_step * f};
    y_axis = {h.south * f, h.north * f, h.latitude_step * f};
    const double factor = h.factor;
    // The scale is the inverse of the factor, while the no-data mark is multiplied by it and so
    // stands in stored units: a factor of 1000 gives a scale of 0.001 and a mark of 9999000. The
    // test keeps zero out of the division.
    if (factor != 0.0 && std::isfinite(factor)) {
        if (std::abs(1.0 / factor) > std::numeric_limits<double>::epsilon())
            x_scale = y_scale = 1.0 / factor;
        no_data_value = 9999.0 * factor;
        apply_configuration();
    }
    data_offset = nrcan_header::size;
    return true;
}

}  // namespace Zel::geo2

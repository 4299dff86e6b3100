// NADCON shift files (.las, .los): records of (columns + 1) four-byte words, the first the
// header, each following one a row from the south (one word that is not data, then the
// columns' float values from the west).

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <string>
#include <tuple>

namespace Zel::geo2 {

namespace {

// Bytes 0 to 63 hold the identification and program texts, which are not read.
constexpr auto nadcon_fields = std::tuple{
    header_fields::Number{64, &nadcon_header::columns},         header_fields::Number{68, &nadcon_header::rows},
    header_fields::Number{72, &nadcon_header::values_per_node}, header_fields::Number{76, &nadcon_header::x_first},
    header_fields::Number{80, &nadcon_header::x_step},          header_fields::Number{84, &nadcon_header::y_first},
    header_fields::Number{88, &nadcon_header::y_step},
};

}  // namespace

nadcon_header nadcon_header::read(header_bytes bytes)
{
    return header_fields::read<nadcon_header>(bytes, nadcon_fields);
}

void nadcon_base_loader::register_prototype() const { register_grid_format("nadcon", nadcon_loader()); }

void nadcon_loader::register_prototype() const { register_grid_format("nadcon", nadcon_loader()); }

bool nadcon_base_loader::decode(const unsigned char* head, std::uint64_t)
{
    const nadcon_header h = nadcon_header::read({head, nadcon_header::size});
    const std::int32_t nc = h.columns, nr = h.rows;
    if (h.values_per_node != 1)
        return false;
    if (nc <= 0 || nr <= 0) {
        report_damaged("the column or row count is not positive");
        return false;
    }
    // The header fills the first record of (columns + 1) words.
    if ((static_cast<std::uint64_t>(nc) + 1) * 4 < nadcon_header::size) {
        report_damaged("records of " + std::to_string(nc + 1) + " words cannot hold the header");
        return false;
    }
    const double f = axis_unit_factor(1);
    const double x0 = h.x_first * f, dx = h.x_step * f;
    const double y0 = h.y_first * f, dy = h.y_step * f;
    x_axis = {x0, x0 + (nc - 1) * dx, dx};
    y_axis = {y0, y0 + (nr - 1) * dy, dy};
    leading_records = 1;
    data_offset = (static_cast<std::uint64_t>(nc) + 1) * 4;
    return true;
}

void nadcon_loader::set_file(const std::string& name)
{
    const std::string folder = get_data_directory(directory_nadcon);
    const bool inside = text::contains_no_case(name, folder);
    std::string found = find_data_file(name, inside ? 0 : directory_nadcon);
    // Names not in the NADCON folder (absolute ones among them) are resolved as every grid name.
    grid_loader::set_file(found.empty() ? name : found);
}

}  // namespace Zel::geo2

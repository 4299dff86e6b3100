/*
 * Holds the parameters of a grid or TIN shift and turns them into an operation when asked. The
 * constructors of the derived descriptors only preset fields of their bases, each running after
 * its base and overwriting what that has set. create_operation and operation_type both go by the
 * dimensions field and must agree on it. Copies made through clone and comparisons made through
 * equals rest on the shared fields in shift plus the file names of the derived class.
 */
#include "geodesy-lib/operations/grids/ShiftModels.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/TinShift.h"

namespace Zel::geo2 {

shift::shift(const std::string& item_name, int method_value) : authorized_status_item(item_name), method(method_value)
{
}

// Lists each field by hand, and the derived copy constructors, and so clone, go through it. A
// field added to shift must be added here and in same_parameters, else clones fall back to its
// default and differing descriptors compare equal.
shift::shift(const shift& other)
    : operation_builder(other),
      authorized_status_item(other),
      method_item(other),
      method(other.method),
      dimensions(other.dimensions),
      coordinate_kind(other.coordinate_kind),
      file_format(other.file_format),
      interpolation(other.interpolation),
      scales(other.scales),
      no_data(other.no_data)
{
}

// Names and authorities are left out of the comparison. The numbers are compared exactly, so a
// no-data value of NaN makes a descriptor unequal even to its own copy.
bool shift::same_parameters(const shift& other) const
{
    return method == other.method && dimensions == other.dimensions && coordinate_kind == other.coordinate_kind &&
           file_format == other.file_format && interpolation == other.interpolation && scales == other.scales &&
           no_data == other.no_data;
}

std::string shift::method_name() const
{
    const std::string own = method_item::method_name();
    return own.empty() ? shift_method_name() : own;
}

authority shift::method_authority() const
{
    // Both calls name method_item explicitly: the plain method_name() would return the
    // descriptor's fallback name and hide that the item has none of its own.
    const authority own = method_item::method_authority();
    if (!method_item::method_name().empty() && own.code() >= 0)
        return own;
    return authority("EPSG", method_code());
}

shift_grid::shift_grid() : shift("grid shift", 0) {}

// The dimensions are compared as whole values, not as bits: 15 and 240 together, 255, give type 0
// here and no operation in create_operation.
int shift_grid::operation_type() const
{
    return dimensions == shift_dimensions_position ? operation_grid_position
           : dimensions == shift_dimensions_height ? operation_grid_height
                                                   : 0;
}

std::unique_ptr<operation> shift_grid::create_operation()
{
    const std::string format = grid_file_format_name(file_format);
    const int second = interpolation == 1 ? 0 : -1;
    if (dimensions == shift_dimensions_position)
        return std::make_unique<grid_position_operation>(coordinate_kind, interpolation, second, format, scales,
                                                         no_data, first_file, second_file);
    if (dimensions == shift_dimensions_height)
        return std::make_unique<grid_height_operation>(coordinate_kind, interpolation, second, format, scales, no_data,
                                                       height_file);
    return nullptr;
}

bool shift_grid::equals(const shift& other) const
{
    // The cast also accepts derived descriptors, so a shift_ntv2 equals a plain shift_grid with
    // the same parameters and files.
    const auto* o = dynamic_cast<const shift_grid*>(&other);
    return o && same_parameters(other) && first_file == o->first_file && second_file == o->second_file &&
           height_file == o->height_file;
}

bool shift_grid::is_rdnaptrans() const
{
    return text::contains_no_case(first_file, "RDNAPTRANS") && text::contains_no_case(second_file, "RDNAPTRANS");
}

shift_geographic::shift_geographic()
{
    dimensions = shift_dimensions_position;
    // 530 is 512 + 16 + 2 and has neither bit that is_projected asks for; the 4116 of
    // shift_projected is 4096 + 16 + 4 and has both.
    coordinate_kind = 530;
    file_format = 0;
    interpolation = 0;
}

shift_ntv2::shift_ntv2() { file_format = format_ntv2; }

shift_projected::shift_projected()
{
    dimensions = shift_dimensions_position;
    coordinate_kind = 4116;
}

shift_rdnaptrans::shift_rdnaptrans()
{
    file_format = format_dsbb;
    // Interpolation 1 also makes create_operation pass 0 instead of -1 as the second mode. The
    // file names below satisfy is_rdnaptrans.
    interpolation = 1;
    first_file = "RDNAPTRANSX2C.grd";
    second_file = "RDNAPTRANSY2C.grd";
}

shift_tin::shift_tin() : shift("TIN shift", 1)
{
    dimensions = shift_dimensions_height;
    coordinate_kind = 4116;
}

std::unique_ptr<operation> shift_tin::create_operation()
{
    // Interpolation is not handed to the operation, so the value preset by shift_pro and shift_zgf
    // counts only when descriptors are compared.
    if (dimensions != shift_dimensions_height)
        return nullptr;
    return std::make_unique<tin_height_operation>(coordinate_kind, grid_file_format_name(file_format), scales, no_data,
                                                  tin_file);
}

bool shift_tin::equals(const shift& other) const
{
    const auto* o = dynamic_cast<const shift_tin*>(&other);
    return o && same_parameters(other) && tin_file == o->tin_file;
}

shift_pro::shift_pro()
{
    file_format = format_pro;
    interpolation = 2;
}

shift_zgf::shift_zgf()
{
    file_format = format_zgf;
    interpolation = 2;
}

}  // namespace Zel::geo2

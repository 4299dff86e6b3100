/*
 * Holds the values of a local grid and gives access to them by typed setters, by numeric id and by
 * text. set_parameter turns an id into a call of a typed setter or a direct write, which stores
 * the value and then reports the ids it touched through mark_present_and_refresh. The combined
 * scales, rotation and height offset can be set directly, but set_method overwrites them from the
 * points, scales and angles when the method is one point or two points. It then calls update(), as
 * assignment does after copying. Zero scales are partly replaced on storing and partly on reading,
 * so the stored fields can differ from what the getters return.
 */
#include "geodesy-lib/definitions/LocalGridItem.h"

#include "geodesy-lib/definitions/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {

constexpr double tiny = 0x1p-52;
constexpr double grid_half_pi = std::numbers::pi / 2.0;

// A missing y follows the x already replaced, so the order of these lines matters: (2, 0, 0)
// becomes (2, 2, 1) and (0, 3, 1) becomes (1, 3, 1).
point3d replace_zero_scales(const point3d& k)
{
    const double x = std::fabs(k.x) <= tiny ? 1.0 : k.x;
    const double y = std::fabs(k.y) <= tiny ? x : k.y;
    const double z = std::fabs(k.z) <= tiny ? 1.0 : k.z;
    return {x, y, z};
}

// Root mean square of the x and y scales, with z left out: (3, 4) gives sqrt(12.5), about 3.536.
// For equal scales k it gives the absolute value of k.
double mean_scale(const point3d& k)
{
    const point3d r = replace_zero_scales(k);
    return std::sqrt((r.x * r.x + r.y * r.y) / 2.0);
}

// An orthogonal grid stores its axes as (r + pi/2, r), so the smaller angle is the rotation:
// (1.67, 0.1) gives 0.1. This relies on the first angle not being wrapped below the second.
double rotation_of(const value_pair& angles) { return std::min(angles.first, angles.second); }

// An index other than 0 or 1 means z, so callers must keep it within 0 to 2.
double& ordinate(point3d& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }

double ordinate(const point3d& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }

// Exact comparison without tolerance; a NaN ordinate makes two points differ.
bool same(const point3d& a, const point3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

local_grid_item::local_grid_item() : parameter_item(local_grid_parameter_count) {}

// The members are copied one by one, so a new field must be added here and in operator==. update()
// has to come last, since it works on the copied values. The defaulted copy constructor does not
// call it.
local_grid_item& local_grid_item::operator=(const local_grid_item& other)
{
    if (this == &other)
        return *this;
    geodetic_method_item::operator=(other);
    parameter_item::operator=(other);
    local_point = other.local_point;
    local_point_to = other.local_point_to;
    global_point = other.global_point;
    global_point_to = other.global_point_to;
    local_scales = other.local_scales;
    global_scales = other.global_scales;
    scales = other.scales;
    local_angles = other.local_angles;
    global_angles = other.global_angles;
    rotation_angles = other.rotation_angles;
    scale_pair = other.scale_pair;
    height_offset = other.height_offset;
    extra_length = other.extra_length;
    method_code = other.method_code;
    update();
    return *this;
}

// Derived values take part too, so two items with equal inputs differ if set_method has recomputed
// only one of them.
bool local_grid_item::operator==(const local_grid_item& other) const
{
    return same_method_item(other) && same(local_point, other.local_point) &&
           same(local_point_to, other.local_point_to) && same(global_point, other.global_point) &&
           same(global_point_to, other.global_point_to) && same(local_scales, other.local_scales) &&
           same(global_scales, other.global_scales) && same(scales, other.scales) &&
           local_angles == other.local_angles && global_angles == other.global_angles &&
           rotation_angles == other.rotation_angles && scale_pair == other.scale_pair &&
           height_offset == other.height_offset && extra_length == other.extra_length &&
           method_code == other.method_code;
}

void local_grid_item::set_method(int m)
{
    // 0 means keep the current method and only derive again, for example after a point has
    // changed. mark_present is enough here because update() runs at the end in any case.
    if (m != 0 && m != method_code) {
        method_code = m;
        mark_present(local_grid_parameter_method);
    }
    if (method_code == local_grid_one_point) {
        // The combined scale is local over global: 2 and 4 give 0.5. It is computed before
        // height_offset, which needs the new scales.z.
        scales = {local_scales.x / global_scales.x, local_scales.y / global_scales.y, local_scales.z / global_scales.z};
        // With local angles (pi/2, 0) and global angles (r + pi/2, r) both differences are r.
        rotation_angles = {global_angles.first - local_angles.first, global_angles.second - local_angles.second};
        height_offset = global_point.z - scales.z * local_point.z;
    } else if (method_code == local_grid_two_points) {
        const double lx = local_point_to.x - local_point.x;
        const double ly = local_point_to.y - local_point.y;
        const double gx = global_point_to.x - global_point.x;
        const double gy = global_point_to.y - global_point.y;
        const double d1 = std::hypot(lx, ly);
        const double d2 = std::hypot(gx, gy);
        // Points closer than 0.0001 have no usable direction, and a zero d2 would divide by zero,
        // so the grid then counts as unscaled and unrotated.
        if (d1 < 0.0001 || d2 < 0.0001) {
            scales.x = scales.y = 1.0;
            rotation_angles = {0.0, 0.0};
        } else {
            scales.x = scales.y = d1 / d2;
            // atan2 receives x before y, so the angles run clockwise from the y axis. A local line
            // to (0, 100) and a global line to (100, 0) give pi/2 - 0 = pi/2 with scale 1. The
            // difference is not brought back into the range -pi to pi.
            const double turn = std::atan2(gx, gy) - std::atan2(lx, ly);
            rotation_angles = {turn, turn};
        }
        const double e = local_point_to.z - local_point.z;
        const double h = global_point_to.z - global_point.z;
        // A nearly level line in either grid says nothing about the height scale, so 1 is used.
        // Rises of 2 locally and 4 globally give 0.5.
        scales.z = (std::fabs(e) < 0.0001 || std::fabs(h) < 0.0001) ? 1.0 : e / h;
        height_offset = global_point.z - local_point.z * scales.z;
    }
    // Other methods reach this line with scales, rotation and height offset as they were.
    update();
}

void local_grid_item::set_point_parameters_8_10(const point3d& p, bool refresh)
{
    local_point = p;
    // The call takes three ids. Setters that touch fewer repeat the last one, as in 14, 15, 15.
    mark_present_and_refresh(8, 9, 10, refresh);
}

void local_grid_item::set_point_parameters_11_13(const point3d& p, bool refresh)
{
    local_point_to = p;
    mark_present_and_refresh(11, 12, 13, refresh);
}

void local_grid_item::set_point_parameters_20_22(const point3d& p, bool refresh)
{
    global_point = p;
    mark_present_and_refresh(20, 21, 22, refresh);
}

void local_grid_item::set_point_parameters_23_25(const point3d& p, bool refresh)
{
    global_point_to = p;
    mark_present_and_refresh(23, 24, 25, refresh);
}

void local_grid_item::set_local_scales(const point3d& k, bool refresh)
{
    local_scales = replace_zero_scales(k);
    mark_present_and_refresh(14, 15, 15, refresh);
}

void local_grid_item::set_global_scales(const point3d& k, bool refresh)
{
    // set_method divides by these scales in the one-point case, so zeros are replaced before they
    // are stored.
    global_scales = replace_zero_scales(k);
    mark_present_and_refresh(26, 27, 27, refresh);
}

// With global scales of 1, a later one-point derivation computes k / 1 and arrives at the same
// combined scales. k is stored as given; get_scales replaces zeros on reading.
void local_grid_item::set_combined_scales(const point3d& k, bool refresh)
{
    local_scales = scales = k;
    global_scales = {1, 1, 1};
    mark_present_and_refresh(32, 33, 33, refresh);
}

void local_grid_item::set_uniform_scale(double k, bool refresh)
{
    local_scales = scales = {k, k, 1.0};
    global_scales = {1, 1, 1};
    mark_present_and_refresh(34, 34, 34, refresh);
}

void local_grid_item::set_local_angles(const value_pair& a, bool refresh)
{
    local_angles = a;
    mark_present_and_refresh(17, 18, 18, refresh);
}

void local_grid_item::set_global_angles(const value_pair& a, bool refresh)
{
    global_angles = a;
    mark_present_and_refresh(29, 30, 30, refresh);
}

void local_grid_item::set_rotation_angles(const value_pair& a, bool refresh)
{
    // The local and global angles stay as they are, so the next set_method for one or two points
    // overwrites this pair.
    rotation_angles = a;
    mark_present_and_refresh(35, 36, 36, refresh);
}

void local_grid_item::set_local_rotation(double r, bool refresh)
{
    local_angles = {r + grid_half_pi, r};
    mark_present_and_refresh(19, 19, 19, refresh);
}

void local_grid_item::set_rotation(double r, bool refresh)
{
    // This is the rotation of the global grid, id 31; the combined rotation is id 37 and belongs
    // to set_rotation_all.
    global_angles = {r + grid_half_pi, r};
    mark_present_and_refresh(31, 31, 31, refresh);
}

// All three pairs are set to agree: the local grid is unrotated and the global one turned by r, so
// the one-point difference yields (r, r) again.
void local_grid_item::set_rotation_all(double r, bool refresh)
{
    local_angles = {grid_half_pi, 0.0};
    global_angles = {r + grid_half_pi, r};
    rotation_angles = {r, r};
    mark_present_and_refresh(37, 37, 37, refresh);
}

void local_grid_item::set_scale_pair(const value_pair& k, bool refresh)
{
    scale_pair = k;
    mark_present_and_refresh(38, 39, 39, refresh);
}

void local_grid_item::set_uniform_scale_pair(double k, bool refresh)
{
    scale_pair = {k, k};
    mark_present_and_refresh(40, 40, 40, refresh);
}

void local_grid_item::set_height_offset(double h, bool refresh)
{
    local_point.z = h;
    global_point.z = 0.0;
    height_offset = h;
    mark_present_and_refresh(10, 22, 22, refresh);
}

void local_grid_item::set_extra_length(double v, bool refresh)
{
    extra_length = v;
    mark_present_and_refresh(48, 48, 48, refresh);
}

void local_grid_item::set_parameter_49(int m, bool refresh)
{
    // An unchanged method is neither marked nor refreshed. Unlike set_method, this setter stores 0
    // as a value and derives no scales or angles itself.
    if (m == method_code)
        return;
    method_code = m;
    mark_present_and_refresh(49, 49, 49, refresh);
}

point3d local_grid_item::get_scales() const { return replace_zero_scales(scales); }

double local_grid_item::get_mean_local_scale() const { return mean_scale(local_scales); }

double local_grid_item::get_mean_global_scale() const { return mean_scale(global_scales); }

double local_grid_item::get_mean_scale() const { return mean_scale(scales); }

double local_grid_item::get_local_rotation() const { return rotation_of(local_angles); }

double local_grid_item::get_global_rotation() const { return rotation_of(global_angles); }

double local_grid_item::get_rotation() const { return rotation_of(rotation_angles); }

// Ids without a number, such as the method, the shared ids and unknown ones, return 0.0, so a
// caller cannot tell them from a stored zero.
double local_grid_item::get_parameter(int id) const
{
    if (id >= 8 && id <= 13)
        return ordinate(id <= 10 ? local_point : local_point_to, (id - 8) % 3);
    if (id >= 20 && id <= 25)
        return ordinate(id <= 22 ? global_point : global_point_to, (id - 20) % 3);
    switch (id) {
    case 14: return local_scales.x;
    case 15: return local_scales.y;
    case 16: return get_mean_local_scale();
    case 17: return local_angles.first;
    case 18: return local_angles.second;
    case 19: return get_local_rotation();
    case 26: return global_scales.x;
    case 27: return global_scales.y;
    case 28: return get_mean_global_scale();
    case 29: return global_angles.first;
    case 30: return global_angles.second;
    case 31: return get_global_rotation();
    // Read through get_scales so that a stored zero comes out as a usable scale; the local and
    // global scales above are returned as stored.
    case 32: return get_scales().x;
    case 33: return get_scales().y;
    case 34: return get_mean_scale();
    case 35: return rotation_angles.first;
    case 36: return rotation_angles.second;
    case 37: return get_rotation();
    case 38: return scale_pair.first;
    case 39: return scale_pair.second;
    case 40: return std::min(scale_pair.first, scale_pair.second);
    case 41: return height_offset;
    case 48: return extra_length;
    default: return 0.0;
    }
}

void local_grid_item::set_parameter(int id, double v, bool refresh)
{
    // Works on a copy of the point, so the member changes only inside the setter, which receives
    // the complete point and reports all of its ids even if one ordinate is new.
    auto replaced = [&](point3d p, int i) {
        ordinate(p, i) = v;
        return p;
    };
    if (id >= 8 && id <= 10)
        return set_point_parameters_8_10(replaced(local_point, id - 8), refresh);
    if (id >= 11 && id <= 13)
        return set_point_parameters_11_13(replaced(local_point_to, id - 11), refresh);
    if (id >= 20 && id <= 22)
        return set_point_parameters_20_22(replaced(global_point, id - 20), refresh);
    if (id >= 23 && id <= 25)
        return set_point_parameters_23_25(replaced(global_point_to, id - 23), refresh);
    switch (id) {
    case 14: return set_local_scales(replaced(local_scales, 0), refresh);
    case 15: return set_local_scales(replaced(local_scales, 1), refresh);
    // Written directly so that only id 16 is reported, not 14 and 15. The value is stored as
    // given, and a zero is replaced when the mean is read.
    case 16: local_scales = {v, v, 1.0}; return mark_present_and_refresh(16, 16, 16, refresh);
    case 17: return set_local_angles({v, local_angles.second}, refresh);
    case 18: return set_local_angles({local_angles.first, v}, refresh);
    case 19: return set_local_rotation(v, refresh);
    case 26: return set_global_scales(replaced(global_scales, 0), refresh);
    case 27: return set_global_scales(replaced(global_scales, 1), refresh);
    case 28: global_scales = {v, v, 1.0}; return mark_present_and_refresh(28, 28, 28, refresh);
    case 29: return set_global_angles({v, global_angles.second}, refresh);
    case 30: return set_global_angles({global_angles.first, v}, refresh);
    case 31: return set_rotation(v, refresh);
    // Setting one combined scale also overwrites the local scales and sets the global ones to 1.
    // From (1, 1, 1), the value 2 gives (2, 1, 1) for both local and combined scales.
    case 32: return set_combined_scales(replaced(scales, 0), refresh);
    case 33: return set_combined_scales(replaced(scales, 1), refresh);
    case 34: return set_uniform_scale(v, refresh);
    case 35: return set_rotation_angles({v, rotation_angles.second}, refresh);
    case 36: return set_rotation_angles({rotation_angles.first, v}, refresh);
    case 37: return set_rotation_all(v, refresh);
    case 38: return set_scale_pair({v, scale_pair.second}, refresh);
    case 39: return set_scale_pair({scale_pair.first, v}, refresh);
    case 40: return set_uniform_scale_pair(v, refresh);
    case 41: return set_height_offset(v, refresh);
    case 48: return set_extra_length(v, refresh);
    default: return;
    }
}

// Sorts the ids by unit type, which decides the number format in get_parameter_text. The name and
// factor ids of the units are none here because the shared functions handle them first.
int local_grid_item::value_kind(int id) const
{
    if ((id >= 8 && id <= 13) || (id >= 20 && id <= 25) || id == 41 || id == 48)
        return parameter_kind_linear;
    switch (id) {
    case 14:
    case 15:
    case 16:
    case 26:
    case 27:
    case 28:
    case 32:
    case 33:
    case 34:
    case 38:
    case 39:
    case 40: return parameter_kind_scale;
    case 17:
    case 18:
    case 19:
    case 29:
    case 30:
    case 31:
    case 35:
    case 36:
    case 37: return parameter_kind_angular;
    default: return parameter_kind_none;
    }
}

bool local_grid_item::needs_refresh(int id) const { return is_angular(id) || is_scale(id); }

void local_grid_item::set_parameter_text(int id, const std::string& value, bool refresh)
{
    set_method_parameter_text(*this, id, value, refresh, local_grid_parameter_linear_unit_name);
}

bool local_grid_item::is_present(int id) const
{
    // The shared answer takes priority; only -1 passes on to the rules below.
    const int shared = shared_presence(id, local_grid_parameter_linear_unit_name);
    if (shared >= 0)
        return shared == 1;
    // The x and y of the first local and global point count as present even if they were never
    // set, while their heights depend on the recorded marks.
    if (id == 8 || id == 9 || id == 20 || id == 21)
        return true;
    return parameter_item::is_present(id);
}

std::string local_grid_item::get_parameter_text(int id) const
{
    std::string out;
    if (shared_parameter_text(id, local_grid_parameter_linear_unit_name, out))
        return out;
    if (id == local_grid_parameter_method) {
        switch (method_code) {
        case local_grid_one_point: return "ONE POINT";
        case local_grid_two_points: return "TWO POINTS";
        case local_grid_p6_right: return "P6 RIGHT";
        case local_grid_p6_left: return "P6 LEFT";
        // Covers 0 and every code without a name of its own.
        default: return "default";
        }
    }
    // Must come before the switch: value_kind reports these ids as scales, which would print them
    // with 15 instead of 4.
    if (id >= 38 && id <= 40)
        return text::fixed(get_parameter(id), 4);
    switch (value_kind(id)) {
    case parameter_kind_linear: return text::fixed(get_parameter(id), 4);
    case parameter_kind_scale: return text::fixed(get_parameter(id), 15);
    case parameter_kind_angular: return text::fixed(get_parameter(id), 10);
    // Reached by ids 6 and 7 and by those outside 0 to 49.
    default: return "unknown parameter";
    }
}

}  // namespace Zel::geo2

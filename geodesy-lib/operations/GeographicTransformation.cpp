/*
 * Describes a datum change made directly on longitude, latitude and height, and builds the
 * transform that performs it. The constructor fixes a variant, which later selects the transform
 * class, the EPSG method code and the method name, so the three switches must stay in step. A
 * negligible shift between equal ellipsoids bypasses the variant and yields an identity.
 */
#include "geodesy-lib/operations/GeographicTransformation.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Zel::geo2 {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();

// The bound is absolute, the same for radians and metres.
bool near_zero(double v) { return std::fabs(v) <= epsilon; }

}  // namespace

transformation_geographic::transformation_geographic(double d_longitude, double d_latitude, double d_height)
    : transformation(transformation_method_offsets, kind_geographic, d_longitude, d_latitude, d_height, 1.0)
{
    variant = 0;
}

transformation_geographic::transformation_geographic(const datum_ellipsoid& source, const datum_ellipsoid& target,
                                                     const point3d& shift, bool abridged, bool averaging)
    : transformation(transformation_method_offsets, kind_geographic, source, target, shift.x, shift.y, shift.z, 1.0)
{
    // Averaging counts only together with abridged; without abridged the result is variant 1
    // either way.
    variant = !abridged ? 1 : (averaging ? 3 : 2);
}

std::unique_ptr<operation> transformation_geographic::create_operation()
{
    return std::make_unique<transformation_geo_operation>(create_transform());
}

std::unique_ptr<transformation> transformation_geographic::clone() const
{
    return std::make_unique<transformation_geographic>(*this);
}

std::unique_ptr<transform> transformation_geographic::create_transform() const
{
    if (is_identity())
        return std::make_unique<identity>();
    const point3d shift = get_offsets();
    switch (variant) {
    case 0: return std::make_unique<geographic_offset>(shift.x, shift.y, shift.z);
    case 1: return std::make_unique<molodensky>(source_ellipsoid, target_ellipsoid, shift);
    case 3: return std::make_unique<molodensky_abridged>(source_ellipsoid, target_ellipsoid, shift, true);
    default: return std::make_unique<molodensky_abridged>(source_ellipsoid, target_ellipsoid, shift, false);
    }
}

bool transformation_geographic::is_identity() const
{
    return near_zero(offsets[0]) && near_zero(offsets[1]) && near_zero(offsets[2]) &&
           source_ellipsoid.equals_ellipsoid(target_ellipsoid);
}

void transformation_geographic::swap_direction()
{
    transformation::swap_direction();
    std::swap(scale, inverse_scale);
    // The shift runs from source to target, so it changes sign once the ends are exchanged; a
    // second call restores it.
    for (double& v : offsets)
        v = -v;
}

int transformation_geographic::method_code() const
{
    switch (variant) {
    // A height offset within the tolerance counts as none, which makes this the two-dimensional
    // method: 0 gives 9619, 5 m gives 9660.
    case 0: return near_zero(offsets[2]) ? 9619 : 9660;
    case 1: return 9604;
    case 2:
    case 3: return 9605;
    default: return -1;
    }
}

std::string transformation_geographic::method_name() const
{
    switch (variant) {
    case 0: return near_zero(offsets[2]) ? "Geographic2D Offsets" : "Geographic3D Offsets";
    case 1: return "Molodensky";
    case 2:
    case 3: return "Abridged Molodensky";
    default: return "unknown transformation";
    }
}

}  // namespace Zel::geo2

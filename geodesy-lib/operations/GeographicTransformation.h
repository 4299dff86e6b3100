#pragma once

// The descriptor of datum transformations acting directly on geographic coordinates: constant
// offsets and the Molodensky shifts between two ellipsoids.

#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Molodensky.h"

#include <memory>
#include <string>

namespace Zel::geo2 {

class transformation_geographic : public transformation {
public:
    // Variant 0: offsets of longitude and latitude (radians) and height (metres).
    transformation_geographic(double d_longitude, double d_latitude, double d_height);
    // Variant 1 (standard), 2 (abridged) or 3 (abridged and averaged): the geocentric translation
    // (metres) from `source` to `target`.
    transformation_geographic(const datum_ellipsoid& source, const datum_ellipsoid& target, const point3d& shift,
                              bool abridged, bool averaging);
    transformation_geographic(const transformation_geographic&) = default;
    transformation_geographic& operator=(const transformation_geographic&) = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_transformation_geo; }
    std::unique_ptr<transformation> clone() const override;
    // Variant 0 geographic_offset, 1 molodensky, 3 averaged abridged, any other abridged.
    std::unique_ptr<transform> create_transform() const override;
    // No shift (within 2^-52) between equal ellipsoids.
    bool is_identity() const override;
    // Reverse direction: ellipsoids and ends exchanged, scale and its reciprocal exchanged, shift negated.
    void swap_direction() override;
    int method_code() const override;
    std::string method_name() const override;
};

}  // namespace Zel::geo2

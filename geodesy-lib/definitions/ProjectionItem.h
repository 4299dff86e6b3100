#pragma once

#include "geodesy-lib/definitions/DatumSphere.h"
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/ParameterItem.h"

#include "geodesy-lib/operations/Point3d.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace Zel::geo2 {

enum projection_parameter_id_t : int {
    projection_parameter_ellipsoid = 6,
    projection_parameter_latitude_of_origin = 7,
    projection_parameter_longitude_of_origin = 8,
    projection_parameter_false_easting = 9,
    projection_parameter_false_northing = 10,
    projection_parameter_scale_factor = 11,
    projection_parameter_standard_parallel_1 = 12,
    projection_parameter_standard_parallel_2 = 13,
    projection_parameter_azimuth = 14,
    projection_parameter_rectified_grid_angle = 15,
    projection_parameter_zone_width = 16,
    projection_parameter_sphere_radius = 17,
    projection_parameter_vertical_offset = 18,
    projection_parameter_linear_unit_name = 19,
    projection_parameter_linear_unit_factor = 20,
    projection_parameter_angle_unit_name = 21,
    projection_parameter_angle_unit_factor = 22,
    projection_parameter_scale_unit_name = 23,
    projection_parameter_scale_unit_factor = 24,
    projection_parameter_accuracy = 25,
    projection_parameter_variant = 26,
    projection_parameter_orientation = 27,
    projection_parameter_count = 28,
};

// (longitude, latitude) or (easting, northing).
using coordinate_pair = std::pair<double, double>;

// The definition part of a map projection: datum ellipsoid, origin, false origin, scale and the
// further numbered parameters. Angles are in radians, lengths in the projection's linear unit.
//
// The constructors keep what they are given, so that a definition read from a file can be shown
// and corrected; problem() names the first value no operation can be built on and check(), which
// building an operation calls, throws it. The set_ functions refuse such a value at once: each
// throws geo_error naming the parameter, the value and the accepted range (NaN, an infinite
// value, a latitude beyond 90 degrees, a scale factor or a radius of 0 or less, an invalid
// ellipsoid) and leaves the definition unchanged.
class projection_item : public geodetic_method_item, public parameter_item<projection_parameter_id_t> {
public:
    projection_item();
    projection_item(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                    const coordinate_pair& false_origin, double scale_factor);
    // A spherical datum ellipsoid with the sphere's name and radius.
    projection_item(const datum_sphere& sphere, const coordinate_pair& origin, const coordinate_pair& false_origin,
                    double scale_factor);
    projection_item(const projection_item&) = default;
    // Copies everything, then recomputes the derived values.
    projection_item& operator=(const projection_item& other);
    // Presence bits are not compared.
    bool operator==(const projection_item& other) const;
    bool operator!=(const projection_item& other) const { return !(*this == other); }

    // The first value of this definition that no operation can be built on, as a sentence naming
    // the parameter, its value and the accepted range; empty when there is none. Checks the
    // ellipsoid, the origin, the false origin and the scale factor, then every other parameter
    // present. A projection adds the conditions of its method.
    virtual std::string problem() const;
    // Throws geo_error("geo2::error: " + problem()) when there is a problem.
    void check() const;
    // The problem parameter `id` would have with `value` (empty: accepted, also for an id that
    // has no numeric value).
    static std::string parameter_problem(int id, double value);

    bool needs_refresh(int id) const override { return id == projection_parameter_ellipsoid; }

    const datum_ellipsoid& get_ellipsoid() const { return datum; }
    const coordinate_pair& get_origin() const { return origin; }
    const coordinate_pair& get_false_origin() const { return false_origin; }
    double get_scale_factor() const { return scale_factor; }
    const double* get_axis_scales() const { return axis_scales; }
    const double* get_inverse_axis_scales() const { return inverse_axis_scales; }
    double get_standard_parallel_1() const { return standard_parallel_1; }
    double get_standard_parallel_2() const { return standard_parallel_2; }
    double get_azimuth() const { return azimuth; }
    double get_rectified_grid_angle() const { return rectified_grid_angle; }
    double get_auxiliary_sphere_radius() const { return auxiliary_sphere_radius; }
    double get_vertical_offset() const { return vertical_offset; }
    int get_variant() const { return variant; }
    int get_orientation() const { return orientation; }

    void set_ellipsoid(const datum_ellipsoid& ellipsoid, bool notify_change);
    void set_origin(const coordinate_pair& lon_lat, bool notify_change);
    void set_false_origin(const coordinate_pair& easting_northing, bool notify_change);
    void set_standard_parallel_1(double latitude, bool notify_change);
    void set_standard_parallel_2(double latitude, bool notify_change);
    void set_azimuth(double angle, bool notify_change);
    void set_rectified_grid_angle(double angle, bool notify_change);
    void set_auxiliary_sphere_radius(double radius, bool notify_change);
    void set_vertical_offset(double offset, bool notify_change);
    void set_variant(int value, bool notify_change);
    void set_orientation(int value, bool notify_change);
    // Grid scale along easting, northing and height; each finite and greater than 0.
    void set_scale_factors(double kx, double ky, double kz);
    void set_uniform_scale(double k) { set_scale_factors(k, k, 1.0); }
    // The same with a component within 2^-52 of zero replaced: x by 1, y by the new x, z by 1.
    virtual void set_axis_scales(const point3d& scales);
    virtual void set_axis_scales(double x, double y, double z) { set_axis_scales(point3d{x, y, z}); }
    virtual void set_axis_scale_factor(double k) { set_axis_scales(point3d{k, k, 1.0}); }
    // Sets a numeric parameter by id (projection_parameter_latitude_of_origin to
    // projection_parameter_vertical_offset, and projection_parameter_accuracy). A scale factor
    // within 2^-52 of zero is ignored.
    void set_parameter(int id, double value, bool notify_change) override;
    double get_parameter(int id) const override;
    // Text rules of the method items; the ellipsoid, variant and orientation are not set from text.
    void set_parameter_text(int id, const std::string& text, bool notify_change) override;
    bool is_present(int id) const override;
    std::string get_parameter_text(int id) const override;
    int value_kind(int id) const override;

    // Clears the presence set and marks the given ids.
    void mark_parameters(std::initializer_list<projection_parameter_id_t> ids);

protected:
    // The axis scale factors as given, unchecked: for the constructors and update.
    void assign_axis_scales(double kx, double ky, double kz);

    datum_ellipsoid datum;
    coordinate_pair origin{0.0, 0.0};
    coordinate_pair false_origin{0.0, 0.0};
    double scale_factor = 1.0;
    double axis_scales[3] = {1.0, 1.0, 1.0};
    double inverse_axis_scales[3] = {1.0, 1.0, 1.0};
    double standard_parallel_1 = 0.0;
    double standard_parallel_2 = 0.0;
    double azimuth = 0.0;
    double rectified_grid_angle = 0.0;
    double zone_width = 0.0;
    double auxiliary_sphere_radius = 0.0;
    double vertical_offset = 0.0;
    double accuracy = 0.0;
    int variant = 0;
    int orientation = 0;
};

}  // namespace Zel::geo2

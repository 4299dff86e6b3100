#pragma once

// Datum transformations: the parameters every method shares, the builder that joins them with
// the two datums it connects, and the coordinate manager's entry that owns one.

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/ParameterItem.h"
#include "geodesy-lib/operations/OperationBuilder.h"
#include "geodesy-lib/operations/Point3d.h"

#include <memory>
#include <string>

namespace Zel::geo2 {

class transform;

enum transformation_parameter_id_t : int {
    transformation_parameter_source_ellipsoid = 6,
    transformation_parameter_target_ellipsoid = 8,
    transformation_parameter_method_kind = 10,
    transformation_parameter_coordinate_kind = 11,
    transformation_parameter_offset_1 = 12,
    transformation_parameter_offset_2 = 13,
    transformation_parameter_offset_3 = 14,
    transformation_parameter_scale = 15,
    transformation_parameter_linear_unit_name = 16,
    transformation_parameter_extra_length = 22,
    transformation_parameter_variant = 23,
    transformation_parameter_extra_code = 24,
    transformation_parameter_count = 25,
};

// Method kinds of the transformation classes.
enum transformation_method_kind : int {
    transformation_method_null = 0,
    transformation_method_matrix = 1,
    transformation_method_grid = 2,
    transformation_method_polynomial = 3,
    transformation_method_offsets = 4,
    transformation_method_norway_offshore = -1,
};

// The parameters every transformation method shares.
class transformation_item : public geodetic_method_item, public parameter_item<transformation_parameter_id_t> {
public:
    transformation_item();
    // A scale within 2^-52 of zero leaves the scale 1 and unmarked.
    transformation_item(int method_kind, int coordinate_kind, double o1, double o2, double o3, double s);
    transformation_item(int method_kind, int coordinate_kind, const datum_ellipsoid& source,
                        const datum_ellipsoid& target, double o1, double o2, double o3, double s);
    transformation_item(const transformation_item& other);
    transformation_item& operator=(const transformation_item& other);
    ~transformation_item() override = default;
    // Presence bits are not compared.
    bool operator==(const transformation_item& other) const;
    bool operator!=(const transformation_item& other) const { return !(*this == other); }

    bool needs_refresh(int id) const override
    {
        return id == transformation_parameter_source_ellipsoid || id == transformation_parameter_target_ellipsoid;
    }
    // Recomputes derived values; the base item has none beyond the checked units.
    void update() override { check_units(); }
    // Units by the exact unit bits (kind & 0xff00) of the coordinate kind.
    void reset_units() override;

    void set_source_ellipsoid(const datum_ellipsoid& e, bool refresh);
    void set_target_ellipsoid(const datum_ellipsoid& e, bool refresh);
    void set_method_kind(int kind, bool refresh);
    void set_parameter_11(int kind, bool refresh);
    void set_offsets(double o1, double o2, double o3, bool refresh);
    void set_scale(double s, bool refresh);
    void set_extra_length(double v, bool refresh);
    void set_variant(int v, bool refresh);

    const datum_ellipsoid& get_source_ellipsoid() const { return source_ellipsoid; }
    const datum_ellipsoid& get_target_ellipsoid() const { return target_ellipsoid; }
    int get_method_kind() const { return method_kind; }
    int get_parameter_11() const { return coordinate_kind; }
    point3d get_offsets() const { return point3d{offsets[0], offsets[1], offsets[2]}; }
    double get_scale() const { return scale; }
    double get_inverse_scale() const { return inverse_scale; }
    double get_extra_length() const { return extra_length; }
    int get_variant() const { return variant; }

    void set_parameter(int id, double value, bool refresh) override;
    double get_parameter(int id) const override;
    // Ids 10 and 11 take an integer; 6, 8, 23 and 24 are not set from text.
    void set_parameter_text(int id, const std::string& text, bool refresh) override;
    bool is_present(int id) const override;
    std::string get_parameter_text(int id) const override;
    int value_kind(int id) const override;

protected:
    datum_ellipsoid source_ellipsoid;
    datum_ellipsoid target_ellipsoid;
    int method_kind = 0;
    int coordinate_kind = 0;
    double offsets[3] = {0.0, 0.0, 0.0};
    double scale = 1.0;
    double inverse_scale = 1.0;
    double extra_length = 0.0;
    int variant = 0;
    int extra_code = 0;
};

// A transformation method: its parameters, the operation it builds and the datums it connects.
class transformation : public operation_builder, public transformation_item {
public:
    transformation(int method_kind, int coordinate_kind, double o1, double o2, double o3, double s);
    transformation(int method_kind, int coordinate_kind, const datum_ellipsoid& source, const datum_ellipsoid& target,
                   double o1, double o2, double o3, double s);
    transformation(const transformation&) = default;
    transformation& operator=(const transformation&) = default;
    ~transformation() override = default;

    virtual std::unique_ptr<transformation> clone() const = 0;
    // The forward step; an identity when the parameters change nothing.
    virtual std::unique_ptr<transform> create_transform() const = 0;
    virtual bool is_identity() const = 0;
    // Exchanges the ellipsoids and the two end items.
    virtual void swap_direction();
    virtual int method_code() const { return 0; }
    std::string method_name() const override { return std::string(); }

    authorized_index_item source_item;
    authorized_index_item target_item;
};

// The coordinate manager's entry: the datums it connects and the transformation it owns.
class transformation_definition : public geodetic_item {
public:
    transformation_definition();
    transformation_definition(const transformation_definition& other);
    transformation_definition& operator=(const transformation_definition& other);
    ~transformation_definition() override = default;

    void reset_unit() override;
    void reset_area() override;
    // True when the definition or its transformation was added by the library.
    bool has_status_11() const;

    // Names the ends, then the definition "source to target" (both given), unchanged (only the
    // target given) or empty.
    void set_item_names(const std::string& source, const std::string& target);
    void set_item_indices(int source, int target);
    // Owns a clone of `t` (clone true) or `t` itself; nothing when `t` is already owned.
    void set_transformation(transformation* t, bool clone);
    transformation* get_transformation() const { return owned.get(); }
    // The transformation's operation (built on first demand) with the end names; null without one.
    operation* get_operation();
    // The operation already built, or null.
    operation* built_operation() const;
    void swap_direction();

    authorized_index_item source_item;
    authorized_index_item target_item;

private:
    std::unique_ptr<transformation> owned;
};

}  // namespace Zel::geo2

#pragma once

// The Norwegian offshore datum models between geocentric coordinates on the International 1924
// ellipsoid: the North Sea polynomial joined with fixed seven-parameter Helmert sets, chosen by
// latitude band. Models 0 (interpolation) and 1 (North Sea polynomial) use the 1991 rules, models
// 2 (recommendation) and 3 (approximation) the 2001 rules.

#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/Operation.h"

#include <memory>
#include <string>

namespace Zel::geo2 {

// The fixed Helmert sets H1..H4 (index 1 to 4) as exact-rotation matrices, built once.
const affine& norway_offshore_helmert(int set);
// An affine holding the inverse matrix of `a`.
affine inverse_affine(const affine& a);
// The North Sea polynomial on (lon, lat, h) in radians: corrections evaluated at the given point,
// added when `add` is set and subtracted otherwise; the height passes unchanged.
point3d apply_north_sea_polynomial(const point3d& geographic, bool add);

class norway_offshore_base : public transform {
public:
    explicit norway_offshore_base(int model_number);
    norway_offshore_base(const norway_offshore_base&) = default;

    int source_kind() const override { return kind_geocentric; }
    int target_kind() const override { return kind_geocentric; }
    int model() const { return model_value; }

protected:
    int model_value = 0;
    geographic_to_geocentric to_geocentric;
    geocentric_to_geographic to_geographic;
};

class norway_offshore_1991 : public norway_offshore_base {
public:
    explicit norway_offshore_1991(int model_number);
    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9620; }
    std::string method_name() const override { return "Norway Offshore Interpolation"; }
    std::uint32_t type_code() const override { return four_cc("fnor"); }

private:
    affine h2;
    affine h1;
};

class reverse_norway_offshore_1991 : public norway_offshore_base {
public:
    explicit reverse_norway_offshore_1991(int model_number);
    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return -9620; }
    std::string method_name() const override { return "Norway Offshore Interpolation"; }
    std::uint32_t type_code() const override { return four_cc("rnor"); }

private:
    affine h2_inverse;
    affine h1_inverse;
};

class norway_offshore_2001 : public norway_offshore_base {
public:
    explicit norway_offshore_2001(int model_number);
    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9920; }
    std::string method_name() const override { return "Norway Offshore 2001"; }
    std::uint32_t type_code() const override { return four_cc("fno1"); }

private:
    affine h1;
    affine h3;
    affine h4;
};

class reverse_norway_offshore_2001 : public norway_offshore_base {
public:
    explicit reverse_norway_offshore_2001(int model_number);
    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return -9920; }
    std::string method_name() const override { return "Norway Offshore 2001"; }
    std::uint32_t type_code() const override { return four_cc("rno1"); }

private:
    affine h1_inverse;
    affine h3_inverse;
    affine h4_inverse;
};

// Runs a model's pair between two geocentric systems (Forward and Reverse are the two transform
// classes of one year). The transform carries ED50 to WGS 84, the direction of the EPSG records of
// its Helmert sets, so the operation's forward (source to target) runs it and its inverse the reverse.
template <typename Forward, typename Reverse>
class norway_offshore_operation_of : public transformation_operation {
public:
    explicit norway_offshore_operation_of(int model_number)
        : transformation_operation(operation_norway_offshore, kind_geocentric, std::string(), std::string()),
          transform_value(model_number),
          reverse_value(model_number)
    {
    }

    void release_steps() override {}
    std::unique_ptr<operation> clone() const override { return std::make_unique<norway_offshore_operation_of>(*this); }
    const coordinate& apply_forward(const coordinate& value) override
    {
        if (!matches_source(value)) {
            target_value.set_position(reject_input(value, source_value));
            return target_value;
        }
        const point3d p = value.position;
        if (!forward_needed(p))
            return target_value;
        store_source(p);
        target_value.set_position(transform_value.forward(p));
        return target_value;
    }
    const coordinate& apply_inverse(const coordinate& value) override
    {
        if (!matches_target(value)) {
            source_value.set_position(reject_input(value, target_value));
            return source_value;
        }
        const point3d p = value.position;
        if (!inverse_needed(p))
            return source_value;
        store_target(p);
        source_value.set_position(reverse_value.forward(p));
        return source_value;
    }

private:
    Forward transform_value;
    Reverse reverse_value;
};

using norway_offshore_operation = norway_offshore_operation_of<norway_offshore_1991, reverse_norway_offshore_1991>;
using norway_offshore_operation_2001 = norway_offshore_operation_of<norway_offshore_2001, reverse_norway_offshore_2001>;

// The descriptor choosing a model by number (the variant): above 1 the 2001 operation, otherwise the
// 1991 operation.
class norway_offshore_transformation : public transformation {
public:
    explicit norway_offshore_transformation(int model_number);
    norway_offshore_transformation(const norway_offshore_transformation&) = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_norway_offshore; }
    std::unique_ptr<transformation> clone() const override;
    // None: the model runs only as an operation.
    std::unique_ptr<transform> create_transform() const override { return nullptr; }
    bool is_identity() const override { return false; }
    int method_code() const override { return -1; }
    std::string method_name() const override;
};

}  // namespace Zel::geo2

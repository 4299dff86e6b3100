#pragma once

// Datum shifts applied directly on geographic coordinates: the standard and abridged Molodensky
// formulas, constant geographic offsets, and the operation that runs them between two
// geographic systems.

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/Transform.h"

#include <memory>

namespace Zel::geo2 {

// A geocentric translation between two ellipsoids, applied to (longitude, latitude, height) in
// radians and metres.
class molodensky_base : public transform {
public:
    molodensky_base(const ellipsoid& source, const ellipsoid& target, const point3d& shift);
    molodensky_base(const molodensky_base& other);
    molodensky_base& operator=(const molodensky_base&) = delete;

    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_geographic; }
    // Recomputes the derived constants from the ellipsoids.
    virtual void prepare();

    const ellipsoid& source_ellipsoid() const { return source; }
    const ellipsoid& target_ellipsoid() const { return target; }
    const point3d& get_shift() const { return shift; }
    double get_da() const { return da; }
    double get_df() const { return df; }

protected:
    ellipsoid source;
    ellipsoid target;
    point3d shift;
    double da = 0.0;
    double df = 0.0;
};

// The standard Molodensky formulas (EPSG 9604).
class molodensky : public molodensky_base {
public:
    molodensky(const ellipsoid& source, const ellipsoid& target, const point3d& shift);
    molodensky(const molodensky& other);

    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    // The shift from the target ellipsoid back to the source with the negated translation.
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9604; }
    std::string method_name() const override { return "Molodensky"; }
    std::uint32_t type_code() const override { return four_cc("fsmo"); }
    void prepare() override;

private:
    double k1 = 0.0, k2 = 0.0, k3 = 0.0, k4 = 0.0;
};

// The abridged Molodensky formulas (EPSG 9605), optionally evaluated a second time at the shifted
// point on the target ellipsoid and averaged.
class molodensky_abridged : public molodensky_base {
public:
    molodensky_abridged(const ellipsoid& source, const ellipsoid& target, const point3d& shift, bool averaging);
    molodensky_abridged(const molodensky_abridged& other);

    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9605; }
    std::string method_name() const override { return "Abridged Molodensky"; }
    std::uint32_t type_code() const override { return four_cc("famo"); }
    void prepare() override;

    bool is_averaging() const { return averaging; }
    double get_rho() const { return rho; }

private:
    bool averaging = false;
    double rho = 1.0;
    double t_source = 0.0;
    double t_target = 0.0;
};

// Constant offsets of longitude and latitude (radians) and height (metres): EPSG 9619 / 9660.
class geographic_offset : public transform {
public:
    geographic_offset(double d_longitude, double d_latitude, double d_height)
        : offsets{d_longitude, d_latitude, d_height}
    {
    }

    point3d forward(const point3d& in) const override
    {
        return point3d{in.x + offsets.x, in.y + offsets.y, in.z + offsets.z};
    }
    std::unique_ptr<transform> clone() const override { return std::make_unique<geographic_offset>(*this); }
    std::unique_ptr<transform> inverse() const override
    {
        return std::make_unique<geographic_offset>(-offsets.x, -offsets.y, -offsets.z);
    }
    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_geographic; }
    // A NaN height offset counts as 3-D.
    int method_code() const override { return offsets.z == 0.0 ? 9619 : 9660; }
    std::string method_name() const override
    {
        return offsets.z == 0.0 ? "Geographic2D Offsets" : "Geographic3D Offsets";
    }
    std::uint32_t type_code() const override { return four_cc("goff"); }

    const point3d& get_offsets() const { return offsets; }

private:
    point3d offsets;
};

// A geographic (274) step running a geographic-to-geographic transform forward and its inverse
// backward. A geocentric input is replaced by its datum's current geographic value.
class transformation_geo_operation : public transformation_operation {
public:
    // Owns `forward_step`; its inverse is the reverse step (both null when given null).
    explicit transformation_geo_operation(std::unique_ptr<transform> forward_step);
    transformation_geo_operation(const transformation_geo_operation& other);
    transformation_geo_operation& operator=(const transformation_geo_operation&) = delete;

    void release_steps() override;
    std::unique_ptr<operation> clone() const override;
    const coordinate& apply(const coordinate& value) override;
    // Raise invalid_transformation when the step needed is missing.
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;

    const transform* forward_step() const { return forward_transform.get(); }
    const transform* reverse_step() const { return reverse_transform.get(); }

private:
    std::unique_ptr<transform> forward_transform;
    std::unique_ptr<transform> reverse_transform;
};

}  // namespace Zel::geo2

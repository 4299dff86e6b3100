#pragma once

// Runs a polynomial datum transformation between the geocentric coordinates of two datums: the
// input moves to the source datum's geographic form, the polynomial shifts latitude and longitude
// (forward by evaluation, inverse by fixed-point iteration), an optional Helmert stage gives the
// height, and the result moves to the target datum's geocentric form.

#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <memory>

namespace Zel::geo2 {

class transformation_poly_operation : public transformation_operation {
public:
    // Owns the polynomial, the origin offset and the Helmert stage (may be null).
    transformation_poly_operation(std::unique_ptr<transform> poly, std::unique_ptr<transform> origin_offset, double k,
                                  double m, const degree_area& area,
                                  std::unique_ptr<transformation_matrix_operation> helmert);
    // The datum operations are not copied: they are fetched again on first use.
    transformation_poly_operation(const transformation_poly_operation& other);
    transformation_poly_operation& operator=(const transformation_poly_operation&) = delete;

    void release_steps() override;
    std::unique_ptr<operation> clone() const override;
    // invalid_transformation without an owner serving both datums.
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    // Also clear or relabel the Helmert stage and the datum operation(s) of that side; a datum
    // operation lies in one system, so both of its sides take the new index or name.
    void clear_values() override;
    void set_source_index(int index) override;
    void set_source_name(const std::string& name) override;
    void set_target_index(int index) override;
    void set_target_name(const std::string& name) override;

    // The kind the polynomial works in, and the stop tolerance of the inverse iteration with it.
    void set_working_kind(int kind);
    int working_kind() const { return working; }
    double tolerance() const { return stop_tolerance; }
    static double tolerance_for_kind(int kind);

    // The polynomial on a point in the working unit: arguments clamped into a usable area, shifts
    // added to the unclamped point, z less the origin's z.
    point3d evaluate(const point3d& p) const;
    // P with evaluate(P) = t, by fixed-point iteration; the 20th estimate when it does not settle
    // (`converged` tells).
    point3d evaluate_inverse(const point3d& t, bool* converged = nullptr) const;
    // Named, with west <= east and south <= north.
    bool area_usable() const;
    // The datum operations fetched from the owner (null before the first use).
    const operation* source_datum_operation() const { return source_datum.get(); }
    const operation* target_datum_operation() const { return target_datum.get(); }

private:
    bool fetch_datums();
    point3d to_working(point3d geographic) const;
    point3d from_working(point3d p) const;
    double helmert_height(const point3d& input_geocentric, const point3d& shifted_working, double input_height,
                          bool forward);

    int working = kind_geographic;
    std::unique_ptr<transform> polynomial_step;
    std::unique_ptr<transform> origin_step;
    double k = 0.0;
    double m = 0.0;
    double stop_tolerance = 0.0;
    degree_area area;
    std::unique_ptr<transformation_matrix_operation> helmert_stage;
    std::unique_ptr<operation> source_datum;
    std::unique_ptr<operation> target_datum;
};

}  // namespace Zel::geo2

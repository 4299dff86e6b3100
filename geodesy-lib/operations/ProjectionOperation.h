#pragma once

// A map projection as an operation of a set-up.

#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <memory>

namespace Zel::geo2 {

// A map projection as an operation from geographic (274) to projected (4116) coordinates, with
// an optional shift applied in the projected plane.
class projection_operation : public operation {
public:
    // The operation keeps a copy of `projection` (null: an operation that refuses every point).
    // Throws geo_error naming the parameter, its value and the accepted range when the
    // projection's definition has a problem().
    explicit projection_operation(const map_projection* projection);
    projection_operation(const map_projection* projection, const operation* grid_shift);
    projection_operation(const projection_operation& other);
    projection_operation& operator=(const projection_operation&) = delete;

    // As the constructor: checks, then copies `projection`.
    void set_projection(const map_projection* projection);
    const map_projection* projection() const { return forward_projection.get(); }
    const operation* grid_shift() const { return projected_shift.get(); }

    void release_steps() override;
    std::unique_ptr<operation> clone() const override;
    void set_owner(operation_owner* owner) override;
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    void clear_values() override;
    void set_names(const std::string& name) override;
    void set_indices(int index) override;
    bool matches_source(const coordinate& value) const override;
    bool matches_target(const coordinate& value) const override;

private:
    std::unique_ptr<map_projection> forward_projection;
    std::unique_ptr<transform> inverse_projection;
    std::unique_ptr<operation> projected_shift;
};

}  // namespace Zel::geo2

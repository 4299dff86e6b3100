#pragma once

// The projected coordinate system of a set-up: a named definition that owns its map projection
// and an optional grid shift in the projected plane, and builds the projection operation.
//
// Replacing the map projection or the grid shift, clearing, and assignment drop an operation
// built earlier, so that get_operation() always computes with the current definition.

#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/operations/OperationBuilder.h"
#include "geodesy-lib/operations/grids/ShiftModels.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <memory>
#include <string>

namespace Zel::geo2 {

// A grid shift in the projected plane: builds its operation and copies itself.
class projected_grid_shift : public operation_builder {
public:
    virtual std::unique_ptr<projected_grid_shift> copy() const = 0;
};

// A grid position shift in the projected plane, read and interpolated by the grid machinery.
class projected_shift_grid : public projected_grid_shift {
public:
    explicit projected_shift_grid(const shift_grid& settings) : grid(settings) {}
    projected_shift_grid(const projected_shift_grid& other) : projected_grid_shift(), grid(other.grid) {}

    std::unique_ptr<projected_grid_shift> copy() const override
    {
        return std::make_unique<projected_shift_grid>(*this);
    }
    // The grid operation, or null unless the settings describe a projected position grid.
    std::unique_ptr<operation> create_operation() override
    {
        return grid.is_projected() && grid.dimensions == shift_dimensions_position ? grid.create_operation() : nullptr;
    }
    int operation_type() const override
    {
        return grid.is_projected() && grid.dimensions == shift_dimensions_position ? grid.operation_type() : 0;
    }
    const shift_grid& settings() const { return grid; }

private:
    shift_grid grid;
};

class projection : public operation_builder, public geodetic_item {
public:
    static constexpr int map_projection_type = 8;

    projection() = default;
    explicit projection(const std::string& name) : geodetic_item(name) {}
    projection(const projection& other);
    projection(projection&& other) noexcept;
    projection& operator=(const projection& other);
    projection& operator=(projection&& other) noexcept;
    ~projection() override = default;

    // With `copy`, stores a clone of p and returns it (none when p is not a map projection);
    // without, takes ownership of p (which must be a map projection or null) and returns null.
    map_projection* set_map_projection(transform* p, bool copy);
    projected_grid_shift* set_grid(projected_grid_shift* g, bool copy);
    // Holds a copy of the grid settings as the projected grid shift.
    projected_grid_shift* set_grid(const shift_grid& g);
    void clear();

    map_projection* get_map_projection() const { return projection_transform.get(); }
    projected_grid_shift* get_grid() const { return grid_shift.get(); }

    // A new projection operation with both system names the projection's ellipsoid's name, or
    // null without a map projection.
    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return projection_transform ? map_projection_type : 0; }

    // The metre, and the world.
    void reset_unit() override;
    void reset_area() override;

private:
    std::unique_ptr<map_projection> projection_transform;
    std::unique_ptr<projected_grid_shift> grid_shift;
};

}  // namespace Zel::geo2

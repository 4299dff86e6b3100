/*
 * Runs a map projection forward and backward between geographic and projected coordinates, with an
 * optional shift applied after projecting and undone before going back. set_projection() builds
 * both directions from one definition, and apply_step() receives a flag telling whether the needed
 * one exists. The owned shift is a full operation, so owner, names, indices and clearing are
 * passed on to it.
 */
#include "geodesy-lib/operations/ProjectionOperation.h"

namespace Zel::geo2 {

namespace {
// Same system: equal ids when both are set, otherwise equal names.
bool same_projection_system(const coordinate& side, const coordinate& value)
{
    // Index 0 counts as set. Indices 5 and 6 differ even under one name, while 5 and -1 fall back
    // to comparing names.
    if (side.index >= 0 && value.index >= 0)
        return side.index == value.index;
    return side.name == value.name;
}
}  // namespace

projection_operation::projection_operation(const map_projection* projection)
    : operation(kind_geographic, kind_projected, std::string(), std::string(), operation_map_projection)
{
    set_projection(projection);
}

projection_operation::projection_operation(const map_projection* projection, const operation* grid_shift)
    : projection_operation(projection)
{
    if (grid_shift)
        projected_shift = grid_shift->clone();
}

projection_operation::projection_operation(const projection_operation& other) : operation(other)
{
    // Goes through set_projection(), so a copy checks the definition again and derives its own
    // inverse.
    set_projection(other.forward_projection.get());
    if (other.projected_shift)
        projected_shift = other.projected_shift->clone();
}

void projection_operation::set_projection(const map_projection* projection)
{
    // Passing the projection already held must stop here, since the reset below would destroy the
    // object about to be cloned.
    if (projection && projection == forward_projection.get())
        return;
    // Checked before the resets, so a definition that throws leaves the previous pair in place.
    if (projection)
        projection->check();
    forward_projection.reset();
    inverse_projection.reset();
    if (projection) {
        forward_projection = projection->clone_projection();
        inverse_projection = projection->inverse();
    }
}

void projection_operation::release_steps()
{
    forward_projection.reset();
    inverse_projection.reset();
    projected_shift.reset();
}

std::unique_ptr<operation> projection_operation::clone() const { return std::make_unique<projection_operation>(*this); }

void projection_operation::set_owner(operation_owner* owner)
{
    operation::set_owner(owner);
    if (projected_shift)
        projected_shift->set_owner(owner);
}

const coordinate& projection_operation::apply_forward(const coordinate& value)
{
    return apply_step(value, forward_projection != nullptr, false, [this](const point3d& p) {
        target_value.set_position(forward_projection->forward(p));
        if (projected_shift) {
            const coordinate shifted = projected_shift->apply_forward(target_value);
            // Replaces the whole coordinate, not just its position.
            target_value = shifted;
        }
    });
}

const coordinate& projection_operation::apply_inverse(const coordinate& value)
{
    return apply_step(value, inverse_projection != nullptr, true, [this](const point3d& p) {
        point3d q = p;
        // Backward order: the shift is undone in the plane first, then the point is unprojected.
        if (projected_shift)
            q = projected_shift->apply_inverse(target_value).position;
        source_value.set_position(inverse_projection->forward(q));
    });
}

void projection_operation::clear_values()
{
    operation::clear_values();
    if (projected_shift)
        projected_shift->clear_values();
}

void projection_operation::set_names(const std::string& name)
{
    operation::set_names(name);
    if (projected_shift)
        projected_shift->set_names(name);
}

void projection_operation::set_indices(int index)
{
    operation::set_indices(index);
    if (projected_shift)
        projected_shift->set_indices(index);
}

bool projection_operation::matches_source(const coordinate& value) const
{
    // Bit 2 is set in 274 and 530 but not in 4116.
    return (value.kind & 2) && same_projection_system(source_value, value);
}

bool projection_operation::matches_target(const coordinate& value) const
{
    // Bit 4 is set in 4116 and 4132 but not in 274.
    return (value.kind & 4) && same_projection_system(target_value, value);
}

}  // namespace Zel::geo2

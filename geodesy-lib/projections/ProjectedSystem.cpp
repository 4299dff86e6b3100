#include "geodesy-lib/projections/ProjectedSystem.h"

#include "geodesy-lib/operations/ProjectionOperation.h"

namespace Zel::geo2 {

projection::projection(const projection& other)
    : operation_builder(),
      geodetic_item(other),
      projection_transform(other.projection_transform ? other.projection_transform->clone_projection() : nullptr),
      grid_shift(other.grid_shift ? other.grid_shift->copy() : nullptr)
{
}

projection::projection(projection&& other) noexcept
    : operation_builder(std::move(other)),
      geodetic_item(std::move(other)),
      projection_transform(std::move(other.projection_transform)),
      grid_shift(std::move(other.grid_shift))
{
}

projection& projection::operator=(const projection& other)
{
    if (this == &other)
        return *this;
    geodetic_item::operator=(other);
    projection_transform = other.projection_transform ? other.projection_transform->clone_projection() : nullptr;
    grid_shift = other.grid_shift ? other.grid_shift->copy() : nullptr;
    reset();
    return *this;
}

projection& projection::operator=(projection&& other) noexcept
{
    operation_builder::operator=(std::move(other));
    geodetic_item::operator=(std::move(other));
    projection_transform.swap(other.projection_transform);
    grid_shift.swap(other.grid_shift);
    return *this;
}

map_projection* projection::set_map_projection(transform* p, bool copy)
{
    if (!copy && p && p == projection_transform.get())
        return nullptr;
    reset();
    if (copy) {
        projection_transform.reset();
        if (p) {
            std::unique_ptr<transform> clone = p->clone();
            if (auto* m = dynamic_cast<map_projection*>(clone.get())) {
                clone.release();
                projection_transform.reset(m);
            }
        }
        return projection_transform.get();
    }
    auto* m = dynamic_cast<map_projection*>(p);
    if (p && !m)
        delete p;
    projection_transform.reset(m);
    return nullptr;
}

projected_grid_shift* projection::set_grid(projected_grid_shift* g, bool copy)
{
    if (!copy && g && g == grid_shift.get())
        return nullptr;
    reset();
    if (copy) {
        grid_shift = g ? g->copy() : nullptr;
        return grid_shift.get();
    }
    grid_shift.reset(g);
    return nullptr;
}

projected_grid_shift* projection::set_grid(const shift_grid& g)
{
    reset();
    grid_shift = std::make_unique<projected_shift_grid>(g);
    return grid_shift.get();
}

void projection::clear()
{
    reset();
    projection_transform.reset();
    grid_shift.reset();
}

void projection::reset_unit()
{
    item_unit = unit_of_measure::meter();
    check_unit();
}

void projection::reset_area()
{
    item_area = epsg_world_area();
    check_area();
}

std::unique_ptr<operation> projection::create_operation()
{
    if (!projection_transform)
        return nullptr;
    const std::string name = projection_transform->get_ellipsoid().name();
    std::unique_ptr<operation> made;
    if (grid_shift) {
        std::unique_ptr<operation> shift = grid_shift->create_operation();
        if (shift)
            shift->set_names(name);
        made = std::make_unique<projection_operation>(projection_transform.get(), shift.get());
    } else {
        made = std::make_unique<projection_operation>(projection_transform.get());
    }
    made->set_names(name);
    return made;
}

}  // namespace Zel::geo2

/*
 * Stores the units and areas of definition items and keeps them usable: a unit setter first writes
 * the new value, then runs a check that keeps, replaces or resets it. The unit checks share
 * check_unit_step, and when it answers false they call a virtual reset method, so a derived class
 * can choose the fallback. Kinds travel as numbers: 1 for linear, 2 for angle, 3 for scale units,
 * and 0 for whatever kind the unit already has. Areas follow the same pattern with an order test
 * on their bounds.
 */
#include "geodesy-lib/definitions/ItemBases.h"

#include <cmath>

namespace Zel::geo2 {

bool check_unit_step(unit_of_measure& unit, int kind, bool keep_named)
{
    // Written as a negated comparison so that a NaN factor fails too.
    if (!(unit.factor > factor_tolerance))
        return false;
    if (keep_named && !unit.name().empty())
        return true;
    // Kind 0 searches within the unit's own kind. With keep_named false even a named unit reaches
    // this line and is replaced.
    unit = unit_of_measure::find_builtin(unit, kind != 0 ? kind : unit.kind);
    return true;
}

namespace {
// A unit given by name and factor carries no abbreviation or authority of its own.
void replace_by_name(unit_of_measure& unit, const std::string& name, double factor, int kind)
{
    unit.set_name(name);
    unit.set_alias(std::string());
    unit.set_authority(std::string(), -1);
    unit.set_factor(factor);
    // Kind 0 leaves the previous kind in place, which the later built-in search then uses.
    if (kind != 0)
        unit.kind = kind;
}

void replace_by_unit(unit_of_measure& unit, const unit_of_measure& source) { unit = source; }
}  // namespace

void unit_item::check_unit()
{
    if (!check_unit_step(item_unit, item_unit.kind, true))
        reset_unit();
}

bool method_item::same_method(const method_item& other) const
{
    return method.alias() == other.method.alias() && method.name() == other.method.name() &&
           method.authority_code() == other.method.authority_code() &&
           method.authority_name() == other.method.authority_name();
}

// The units start out valid here because reset_units is pure virtual at this level and cannot do
// it.
method_units_item::method_units_item()
    : linear_unit(unit_of_measure::meter()), angle_unit(unit_of_measure::degree()), scale_unit(unit_of_measure::unity())
{
}

void method_units_item::set_linear_unit(const std::string& name, double factor)
{
    // The check must follow the write. A name with a usable factor is kept as given, an empty name
    // leads to the built-in search under kind 1, and an unusable factor ends in reset_linear_unit.
    replace_by_name(linear_unit, name, factor, 1);
    check_linear_unit();
}

void method_units_item::set_linear_unit(const unit_of_measure& unit)
{
    replace_by_unit(linear_unit, unit);
    check_linear_unit();
}

void method_units_item::set_angle_unit(const std::string& name, double factor)
{
    replace_by_name(angle_unit, name, factor, 2);
    check_angle_unit();
}

void method_units_item::set_angle_unit(const unit_of_measure& unit)
{
    replace_by_unit(angle_unit, unit);
    check_angle_unit();
}

void method_units_item::set_scale_unit(const std::string& name, double factor)
{
    replace_by_name(scale_unit, name, factor, 3);
    check_scale_unit();
}

void method_units_item::set_scale_unit(const unit_of_measure& unit)
{
    replace_by_unit(scale_unit, unit);
    check_scale_unit();
}

void method_units_item::check_units()
{
    check_linear_unit();
    check_angle_unit();
    check_scale_unit();
}

void method_units_item::check_linear_unit()
{
    if (!check_unit_step(linear_unit, 1, true))
        reset_linear_unit();
}

void method_units_item::check_angle_unit()
{
    if (!check_unit_step(angle_unit, 2, true))
        reset_angle_unit();
}

void method_units_item::check_scale_unit()
{
    if (!check_unit_step(scale_unit, 3, true))
        reset_scale_unit();
}

model_units_item::model_units_item() : file_unit(unit_of_measure::degree()), model_unit(unit_of_measure::meter()) {}

void model_units_item::set_file_unit(const std::string& name, double factor)
{
    // A file unit may be angular or linear, so no kind is forced: 0 keeps the one file_unit had
    // before the call.
    replace_by_name(file_unit, name, factor, 0);
    check_file_unit(0);
}

void model_units_item::set_file_unit(const unit_of_measure& unit)
{
    replace_by_unit(file_unit, unit);
    check_file_unit(0);
}

void model_units_item::set_model_unit(const std::string& name, double factor)
{
    replace_by_name(model_unit, name, factor, 0);
    check_model_unit(0);
}

void model_units_item::set_model_unit(const unit_of_measure& unit)
{
    replace_by_unit(model_unit, unit);
    check_model_unit(0);
}

void model_units_item::check_units()
{
    check_file_unit(0);
    check_model_unit(0);
}

// A nonzero kind turns keep_named off, so the unit is looked up again under that kind even if it
// has a name. Kind 0 only completes an unnamed unit.
void model_units_item::check_file_unit(int kind)
{
    if (!check_unit_step(file_unit, kind, kind == 0))
        reset_file_unit();
}

void model_units_item::check_model_unit(int kind)
{
    if (!check_unit_step(model_unit, kind, kind == 0))
        reset_model_unit();
}

radian_area world_area()
{
    return radian_area(-std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi, std::numbers::pi / 2);
}

radian_area epsg_world_area()
{
    radian_area area = world_area();
    area.set_name("World");
    area.set_authority("EPSG", 1262);
    return area;
}

area_item::area_item() : item_area(world_area()) {}

void area_item::check_area()
{
    // Negated so that NaN bounds are reset too. A box with west greater than east, as one crossing
    // the 180 degree meridian would have, is also reset. geodetic_method_item::reset_area calls
    // this check again, which ends there because the world box is in order; an override must
    // supply ordered bounds as well.
    if (!(item_area.west <= item_area.east && item_area.south <= item_area.north))
        reset_area();
}

bool area_item::same_area(const area_item& other) const
{
    // 100 m divided by an earth radius in metres gives about 1.57e-5 radians, or 0.0009 degrees.
    // The same angle is used for longitudes, so at 60 degrees latitude it spans only about 50 m
    // from west to east. Name and authority of the area are not compared.
    constexpr double tolerance = 100.0 / 6371007.0;
    const radian_area& a = item_area;
    const radian_area& b = other.item_area;
    return std::fabs(a.west - b.west) < tolerance && std::fabs(a.south - b.south) < tolerance &&
           std::fabs(a.east - b.east) < tolerance && std::fabs(a.north - b.north) < tolerance;
}

}  // namespace Zel::geo2

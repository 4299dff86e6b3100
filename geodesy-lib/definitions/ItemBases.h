#pragma once

// Mix-in bases of the definition items: one unit, a method, the method's working units,
// a model's units and an area of use.

#include "geodesy-lib/definitions/NamedItems.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <numbers>

namespace Zel::geo2 {

using radian_area = area_of_use<radian_bounds>;
using degree_area = area_of_use<degree_bounds>;

// Shared check step: keeps a defined unit, replaces an anonymous one by the built-in unit of
// the same factor; answers false when the factor is unset and the caller must reset.
bool check_unit_step(unit_of_measure& unit, int kind, bool keep_named);

class unit_item {
public:
    unit_item() = default;
    unit_item(const unit_item&) = default;
    unit_item& operator=(const unit_item&) = default;
    virtual ~unit_item() = default;

    const unit_of_measure& unit() const { return item_unit; }
    void set_unit(const unit_of_measure& unit)
    {
        item_unit = unit;
        check_unit();
    }

    virtual void check_unit();
    virtual void reset_unit() = 0;

protected:
    unit_of_measure item_unit;
};

class method_item {
public:
    method_item() = default;
    method_item(const method_item&) = default;
    method_item& operator=(const method_item&) = default;
    virtual ~method_item() = default;

    virtual std::string method_name() const { return method.name(); }
    virtual std::string method_alias() const { return method.alias(); }
    virtual authority method_authority() const { return method.get_authority(); }

    void set_method_name(const std::string& name) { method.set_name(name); }
    void set_method_authority(const authority& a) { method.set_authority(a); }

    bool same_method(const method_item& other) const;

protected:
    authorized_alias_item method;
};

class method_units_item {
public:
    method_units_item();
    method_units_item(const method_units_item&) = default;
    method_units_item& operator=(const method_units_item&) = default;
    virtual ~method_units_item() = default;

    virtual void set_linear_unit(const std::string& name, double factor);
    virtual void set_linear_unit(const unit_of_measure& unit);
    virtual void set_angle_unit(const std::string& name, double factor);
    virtual void set_angle_unit(const unit_of_measure& unit);
    virtual void set_scale_unit(const std::string& name, double factor);
    virtual void set_scale_unit(const unit_of_measure& unit);
    virtual void check_units();
    virtual void check_linear_unit();
    virtual void check_angle_unit();
    virtual void check_scale_unit();
    virtual void reset_units() = 0;
    virtual void reset_linear_unit() { linear_unit = unit_of_measure::meter(); }
    virtual void reset_angle_unit() { angle_unit = unit_of_measure::degree(); }
    virtual void reset_scale_unit() { scale_unit = unit_of_measure::unity(); }

    unit_of_measure get_linear_unit() const { return linear_unit; }
    unit_of_measure get_angle_unit() const { return angle_unit; }
    unit_of_measure get_scale_unit() const { return scale_unit; }

protected:
    unit_of_measure linear_unit;
    unit_of_measure angle_unit;
    unit_of_measure scale_unit;
};

class model_units_item {
public:
    model_units_item();
    model_units_item(const model_units_item&) = default;
    model_units_item& operator=(const model_units_item&) = default;
    virtual ~model_units_item() = default;

    virtual void set_file_unit(const std::string& name, double factor);
    virtual void set_file_unit(const unit_of_measure& unit);
    virtual void set_model_unit(const std::string& name, double factor);
    virtual void set_model_unit(const unit_of_measure& unit);
    virtual void check_units();
    virtual void check_file_unit(int kind);
    virtual void check_model_unit(int kind);
    virtual void apply_unit_code() = 0;
    virtual void reset_file_unit() { file_unit = unit_of_measure::degree(); }
    virtual void reset_model_unit() { model_unit = unit_of_measure::meter(); }

    unit_of_measure get_file_unit() const { return file_unit; }
    unit_of_measure get_model_unit() const { return model_unit; }

protected:
    unit_of_measure file_unit;
    unit_of_measure model_unit;
};

class area_item {
public:
    area_item();
    area_item(const area_item&) = default;
    area_item& operator=(const area_item&) = default;
    virtual ~area_item() = default;

    const radian_area& area() const { return item_area; }
    void set_area(const radian_area& area)
    {
        item_area = area;
        check_area();
    }

    virtual void check_area();
    virtual void reset_area() = 0;

    // Bounds equal within about 100 m on the earth's surface.
    bool same_area(const area_item& other) const;

protected:
    radian_area item_area;
};

// The world box in radians: west -pi, south -pi/2, east pi, north pi/2.
radian_area world_area();
// The same box named "World" with the authority EPSG 1262.
radian_area epsg_world_area();

// The part shared by ellipsoids, meridians and datums.
class geodetic_item : public authorized_status_item, public unit_item, public area_item {
public:
    explicit geodetic_item(const std::string& name = std::string()) : authorized_status_item(name) {}
    geodetic_item(const geodetic_item&) = default;
    geodetic_item& operator=(const geodetic_item&) = default;
};

// The base of projection, transformation and local-grid items.
class geodetic_method_item : public authorized_status_item,
                             public method_item,
                             public method_units_item,
                             public area_item {
public:
    explicit geodetic_method_item(const std::string& name = std::string()) : authorized_status_item(name) {}
    geodetic_method_item(const geodetic_method_item&) = default;
    geodetic_method_item& operator=(const geodetic_method_item&) = default;

    void reset_units() override
    {
        reset_linear_unit();
        reset_angle_unit();
        reset_scale_unit();
    }
    // The area named "World" with the authority EPSG 1262, checked.
    void reset_area() override
    {
        item_area = epsg_world_area();
        check_area();
    }

    // The parameter ids 0-5 (name, status, authority name and code, method authority name and
    // code) and the six unit ids from `first_unit_id` (linear, angle and scale unit, each name
    // then factor) that every method item shares.
    // The text of a shared id; false when `id` is not one.
    bool shared_parameter_text(int id, int first_unit_id, std::string& out) const;
    // Sets a shared id from text (a unit factor only when it exceeds factor_tolerance); false
    // when `id` is not one.
    bool set_shared_parameter_text(int id, int first_unit_id, const std::string& text);
    // 1 or 0 for the ids whose presence the item's values decide (authorities, units); -1 for
    // the others.
    int shared_presence(int id, int first_unit_id) const;
    // Name, status, authority, method, area and the three units equal.
    bool same_method_item(const geodetic_method_item& other) const;
};

// The text rule of every method item (an item deriving from geodetic_method_item and a
// parameter_item): a linear or angular id takes the number in the text (0 when there is none),
// a scale id likewise (1), the shared ids follow set_shared_parameter_text.
template <typename Item>
void set_method_parameter_text(Item& item, int id, const std::string& value, bool refresh, int first_unit_id)
{
    if (item.is_linear(id) || item.is_angular(id))
        item.set_parameter(id, text::to_double(value, 0.0), refresh);
    else if (item.is_scale(id))
        item.set_parameter(id, text::to_double(value, 1.0), refresh);
    else
        item.set_shared_parameter_text(id, first_unit_id, value);
}

}  // namespace Zel::geo2

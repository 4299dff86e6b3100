/*
 * Keeps the parameters of a datum transformation, gives access to them by id as numbers or text,
 * and manages the entry that owns such a transformation. Setters store a value, mark its id as
 * present and then notify the base class, so the presence marks and the values have to change
 * together. The transformation class adds the two end items to these parameters, and the
 * definition holds its own pair of end items beside a uniquely owned transformation. Changes of
 * direction and of indices are therefore applied at both levels, while end names reach the
 * operation when it is requested.
 */
#include "geodesy-lib/definitions/Transformation.h"

#include "geodesy-lib/definitions/TextHelpers.h"

#include <cmath>
#include <utility>

namespace Zel::geo2 {

namespace {

// Scales of this magnitude or less are refused wherever a scale is stored, which keeps the
// reciprocal finite and lets the copy constructor divide by the scale.
constexpr double tiny_scale = 2.220446049250313e-16;  // 2^-52

}  // namespace

transformation_item::transformation_item()
    : parameter_item<transformation_parameter_id_t>(transformation_parameter_count)
{
}

transformation_item::transformation_item(int method_kind, int coordinate_kind, double o1, double o2, double o3,
                                         double s)
    : parameter_item<transformation_parameter_id_t>(transformation_parameter_count),
      method_kind(method_kind),
      coordinate_kind(coordinate_kind),
      offsets{o1, o2, o3}
{
    // Offsets count as given even when they are zero, so the marks do not depend on the values.
    mark_present(transformation_parameter_offset_1);
    mark_present(transformation_parameter_offset_2);
    mark_present(transformation_parameter_offset_3);
    if (std::fabs(s) > tiny_scale) {
        scale = s;
        inverse_scale = 1.0 / s;
        mark_present(transformation_parameter_scale);
    }
}

// The delegated constructor stores and marks the offsets and the scale first; only the ellipsoids
// are left to do here.
transformation_item::transformation_item(int method_kind, int coordinate_kind, const datum_ellipsoid& source,
                                         const datum_ellipsoid& target, double o1, double o2, double o3, double s)
    : transformation_item(method_kind, coordinate_kind, o1, o2, o3, s)
{
    source_ellipsoid = source;
    target_ellipsoid = target;
    mark_present(transformation_parameter_source_ellipsoid);
    mark_present(transformation_parameter_target_ellipsoid);
}

// Members are copied by hand, so a new field has to be added here, in operator= and in operator==.
// The reciprocal is recomputed from the copied scale: 0.5 gives 2.
transformation_item::transformation_item(const transformation_item& other)
    : geodetic_method_item(other),
      parameter_item<transformation_parameter_id_t>(other),
      source_ellipsoid(other.source_ellipsoid),
      target_ellipsoid(other.target_ellipsoid),
      method_kind(other.method_kind),
      coordinate_kind(other.coordinate_kind),
      offsets{other.offsets[0], other.offsets[1], other.offsets[2]},
      scale(other.scale),
      inverse_scale(1.0 / other.scale),
      extra_length(other.extra_length),
      variant(other.variant),
      extra_code(other.extra_code)
{
    mark_present(transformation_parameter_scale);
}

transformation_item& transformation_item::operator=(const transformation_item& other)
{
    if (this == &other)
        return *this;
    geodetic_method_item::operator=(other);
    parameter_item<transformation_parameter_id_t>::operator=(other);
    source_ellipsoid = other.source_ellipsoid;
    target_ellipsoid = other.target_ellipsoid;
    method_kind = other.method_kind;
    coordinate_kind = other.coordinate_kind;
    for (int i = 0; i < 3; ++i)
        offsets[i] = other.offsets[i];
    extra_length = other.extra_length;
    variant = other.variant;
    extra_code = other.extra_code;
    if (std::fabs(other.scale) > tiny_scale) {
        scale = other.scale;
        inverse_scale = other.inverse_scale;
        mark_present(transformation_parameter_scale);
    }
    // Runs last so that derived values are worked out from the complete set of copied fields.
    update();
    return *this;
}

// Numbers are compared exactly, without a tolerance, and ellipsoids must agree in name as well as
// in shape. The reciprocal is left out because it follows from the scale.
bool transformation_item::operator==(const transformation_item& other) const
{
    return same_method_item(other) && source_ellipsoid.equals_ellipsoid(other.source_ellipsoid) &&
           source_ellipsoid.name() == other.source_ellipsoid.name() &&
           target_ellipsoid.equals_ellipsoid(other.target_ellipsoid) &&
           target_ellipsoid.name() == other.target_ellipsoid.name() && method_kind == other.method_kind &&
           coordinate_kind == other.coordinate_kind && offsets[0] == other.offsets[0] &&
           offsets[1] == other.offsets[1] && offsets[2] == other.offsets[2] && scale == other.scale &&
           extra_length == other.extra_length && variant == other.variant && extra_code == other.extra_code;
}

void transformation_item::reset_units()
{
    // The low byte is ignored, so 0x1003 selects the meter. The match is on the whole masked
    // value: 0x1100 combines a linear and an angular bit, fits no case and leaves both units as
    // they were. A single call sets either the linear or the angle unit, not both.
    switch (coordinate_kind & 0xff00) {
    case 0x1000: set_linear_unit(unit_of_measure::meter()); break;
    case 0x2000: set_linear_unit(unit_of_measure::foot()); break;
    case 0x4000: set_linear_unit(unit_of_measure::us_survey_foot()); break;
    case 0x8000: set_linear_unit(unit_of_measure::survey_unit()); break;
    case 0x100: set_angle_unit(unit_of_measure::radian()); break;
    case 0x200: set_angle_unit(unit_of_measure::degree()); break;
    case 0x400: set_angle_unit(unit_of_measure::grad()); break;
    default: break;
    }
}

void transformation_item::set_source_ellipsoid(const datum_ellipsoid& e, bool refresh)
{
    // Stored and marked before the notification, so that whatever it triggers already sees the new
    // ellipsoid. The other setters keep the same order.
    source_ellipsoid = e;
    mark_present(transformation_parameter_source_ellipsoid);
    notify(transformation_parameter_source_ellipsoid, refresh);
}

void transformation_item::set_target_ellipsoid(const datum_ellipsoid& e, bool refresh)
{
    target_ellipsoid = e;
    mark_present(transformation_parameter_target_ellipsoid);
    notify(transformation_parameter_target_ellipsoid, refresh);
}

void transformation_item::set_method_kind(int kind, bool refresh)
{
    method_kind = kind;
    mark_present(transformation_parameter_method_kind);
    notify(transformation_parameter_method_kind, refresh);
}

void transformation_item::set_parameter_11(int kind, bool refresh)
{
    // Only the kind is stored here; the units that its bits select are applied by reset_units.
    coordinate_kind = kind;
    mark_present(transformation_parameter_coordinate_kind);
    notify(transformation_parameter_coordinate_kind, refresh);
}

void transformation_item::set_offsets(double o1, double o2, double o3, bool refresh)
{
    // All three values are in place before the single marking call, so a refresh cannot see a mix
    // of old and new offsets.
    offsets[0] = o1, offsets[1] = o2, offsets[2] = o3;
    mark_present_and_refresh(transformation_parameter_offset_1, transformation_parameter_offset_2,
                             transformation_parameter_offset_3, refresh);
}

void transformation_item::set_scale(double s, bool refresh)
{
    // A refused scale changes nothing and sends no notification: after set_scale(2), a call with 0
    // leaves the scale at 2 and its reciprocal at 0.5. Callers that need to know must read the
    // scale back.
    if (std::fabs(s) <= tiny_scale)
        return;
    scale = s;
    inverse_scale = 1.0 / s;
    mark_present(transformation_parameter_scale);
    notify(transformation_parameter_scale, refresh);
}

void transformation_item::set_extra_length(double v, bool refresh)
{
    extra_length = v;
    mark_present(transformation_parameter_extra_length);
    notify(transformation_parameter_extra_length, refresh);
}

void transformation_item::set_variant(int v, bool refresh)
{
    // An unchanged value is neither marked nor notified, so giving 0 to a new item leaves the
    // variant unmarked.
    if (v == variant)
        return;
    variant = v;
    mark_present(transformation_parameter_variant);
    notify(transformation_parameter_variant, refresh);
}

void transformation_item::set_parameter(int id, double value, bool refresh)
{
    // A single offset is set by passing the other two back unchanged, so all three ids go through
    // the marking call even though one value changes. Ids without a numeric setter are ignored.
    switch (id) {
    case transformation_parameter_offset_1: set_offsets(value, offsets[1], offsets[2], refresh); break;
    case transformation_parameter_offset_2: set_offsets(offsets[0], value, offsets[2], refresh); break;
    case transformation_parameter_offset_3: set_offsets(offsets[0], offsets[1], value, refresh); break;
    case transformation_parameter_scale: set_scale(value, refresh); break;
    case transformation_parameter_extra_length: set_extra_length(value, refresh); break;
    default: break;
    }
}

double transformation_item::get_parameter(int id) const
{
    switch (id) {
    case transformation_parameter_offset_1: return offsets[0];
    case transformation_parameter_offset_2: return offsets[1];
    case transformation_parameter_offset_3: return offsets[2];
    case transformation_parameter_scale: return scale;
    case transformation_parameter_extra_length: return extra_length;
    // An id without a numeric value reads as 0.0, which cannot be told apart from a parameter that
    // is really zero.
    default: return 0.0;
    }
}

void transformation_item::set_parameter_text(int id, const std::string& text, bool refresh)
{
    switch (id) {
    // The text must be a decimal integer. "4096" gives 0x1000, the meter bit, whereas "0x1000"
    // does not parse as a whole and stores the fallback 0. The id is marked and notified in either
    // case.
    case transformation_parameter_method_kind:
    case transformation_parameter_coordinate_kind:
        (id == transformation_parameter_method_kind ? method_kind : coordinate_kind) = text::to_int(text, 0);
        mark_present(id);
        notify(id, refresh);
        return;
    // These ids return without a mark or a notification, so the text is dropped silently.
    case transformation_parameter_source_ellipsoid:
    case transformation_parameter_target_ellipsoid:
    case transformation_parameter_variant:
    case transformation_parameter_extra_code: return;
    default: set_method_parameter_text(*this, id, text, refresh, transformation_parameter_linear_unit_name);
    }
}

bool transformation_item::is_present(int id) const
{
    // Both ellipsoids are reported as present whether or not they were ever set, because the
    // members always hold a value.
    if (id == transformation_parameter_source_ellipsoid || id == transformation_parameter_target_ellipsoid)
        return true;
    // A negative answer means the id is not one of the shared ones, and the item's own marks
    // decide. Otherwise 1 means present.
    const int shared = shared_presence(id, transformation_parameter_linear_unit_name);
    return shared >= 0 ? shared == 1 : parameter_item::is_present(id);
}

std::string transformation_item::get_parameter_text(int id) const
{
    std::string out;
    // Shared ids are answered first; only the remaining ones reach the switch.
    if (shared_parameter_text(id, transformation_parameter_linear_unit_name, out))
        return out;
    switch (id) {
    case transformation_parameter_source_ellipsoid: return source_ellipsoid.name();
    case transformation_parameter_target_ellipsoid: return target_ellipsoid.name();
    case transformation_parameter_method_kind: return std::to_string(method_kind);
    case transformation_parameter_coordinate_kind: return std::to_string(coordinate_kind);
    case transformation_parameter_variant: return std::to_string(variant);
    case transformation_parameter_extra_code: return std::to_string(extra_code);
    // Four decimals round small values away: an offset of 0.00001 reads as "0.0000". The scale
    // gets fifteen because its deviation from 1 matters: 0.9996 reads as "0.999600000000000". Text
    // is thus not an exact copy of the stored number.
    case transformation_parameter_offset_1:
    case transformation_parameter_offset_2:
    case transformation_parameter_offset_3:
    case transformation_parameter_extra_length: return text::fixed(get_parameter(id), 4);
    case transformation_parameter_scale: return text::fixed(scale, 15);
    default: return "unknown parameter";
    }
}

int transformation_item::value_kind(int id) const
{
    // The kind depends on the id alone, not on the coordinate kind: the first two offsets count as
    // angular and the third as linear.
    switch (id) {
    case transformation_parameter_offset_1:
    case transformation_parameter_offset_2: return parameter_kind_angular;
    case transformation_parameter_offset_3:
    case transformation_parameter_extra_length: return parameter_kind_linear;
    case transformation_parameter_scale: return parameter_kind_scale;
    default: return parameter_kind_none;
    }
}

transformation::transformation(int method_kind, int coordinate_kind, double o1, double o2, double o3, double s)
    : transformation_item(method_kind, coordinate_kind, o1, o2, o3, s)
{
}

transformation::transformation(int method_kind, int coordinate_kind, const datum_ellipsoid& source,
                               const datum_ellipsoid& target, double o1, double o2, double o3, double s)
    : transformation_item(method_kind, coordinate_kind, source, target, o1, o2, o3, s)
{
}

// Offsets and scale keep their values here; a method that needs more than exchanged ends can
// override this.
void transformation::swap_direction()
{
    const datum_ellipsoid held = source_ellipsoid;
    source_ellipsoid = target_ellipsoid;
    target_ellipsoid = held;
    std::swap(source_item, target_item);
}

transformation_definition::transformation_definition() { item_unit = unit_of_measure(1.0, 0); }

// The transformation is duplicated through its virtual clone, which keeps its concrete type, so
// two definitions never share one. A definition without a transformation copies as empty.
transformation_definition::transformation_definition(const transformation_definition& other)
    : geodetic_item(other),
      source_item(other.source_item),
      target_item(other.target_item),
      owned(other.owned ? other.owned->clone() : nullptr)
{
}

transformation_definition& transformation_definition::operator=(const transformation_definition& other)
{
    if (this != &other) {
        // The copy is made before anything is changed, so an exception from clone leaves this
        // definition as it was. The final move destroys the previous transformation, and pointers
        // obtained from get_transformation become invalid.
        transformation_definition copy(other);
        geodetic_item::operator=(copy);
        source_item = copy.source_item;
        target_item = copy.target_item;
        owned = std::move(copy.owned);
    }
    return *this;
}

void transformation_definition::reset_unit()
{
    item_unit = unit_of_measure::meter();
    check_unit();
}

void transformation_definition::reset_area()
{
    item_area = epsg_world_area();
    check_area();
}

bool transformation_definition::has_status_11() const { return status() == 11 || (owned && owned->status() == 11); }

void transformation_definition::set_item_names(const std::string& source, const std::string& target)
{
    source_item.set_name(source);
    target_item.set_name(target);
    // "A" and "B" give "A to B", and "A" with an empty target clears the name. The second
    // condition is false only for an empty source with a given target, which keeps the current
    // name.
    if (!source.empty() && !target.empty())
        set_name(source + " to " + target);
    else if (!source.empty() || target.empty())
        set_name(std::string());
}

void transformation_definition::set_item_indices(int source, int target)
{
    source_item.set_index(source);
    target_item.set_index(target);
    // The indices reach only a transformation owned at this moment; set_transformation does not
    // pass them on to one given later.
    if (owned) {
        owned->source_item.set_index(source);
        owned->target_item.set_index(target);
    }
}

void transformation_definition::set_transformation(transformation* t, bool clone)
{
    // Without this test the reset below would destroy t before it is cloned or adopted. With clone
    // false, t must come from new and have no other owner, since the unique_ptr will delete it. A
    // null t just drops the current transformation.
    if (t == owned.get())
        return;
    owned.reset();
    if (t)
        owned = clone ? t->clone() : std::unique_ptr<transformation>(t);
}

operation* transformation_definition::get_operation()
{
    if (!owned)
        return nullptr;
    operation* op = owned->get_operation();
    // The names are written on every call, so a rename through set_item_names reaches an operation
    // that was built earlier. built_operation skips this step and builds nothing.
    if (op) {
        op->set_source_name(source_item.name());
        op->set_target_name(target_item.name());
    }
    return op;
}

operation* transformation_definition::built_operation() const { return owned ? owned->built_operation() : nullptr; }

void transformation_definition::swap_direction()
{
    // The transformation has its own end items, so both pairs are exchanged to keep the two levels
    // in agreement.
    std::swap(source_item, target_item);
    if (owned)
        owned->swap_direction();
}

}  // namespace Zel::geo2

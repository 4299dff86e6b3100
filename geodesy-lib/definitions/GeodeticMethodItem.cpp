// The parameter ids that every method item (projection, transformation, local grid) shares.

#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/TextHelpers.h"

#include <cmath>

namespace Zel::geo2 {

// Ids 0-5 are fixed, while the six unit ids start wherever the item type places them, so the
// caller passes first_unit_id. out is written only for a shared id; on false it keeps its content
// and the caller goes on to its own ids.
bool geodetic_method_item::shared_parameter_text(int id, int first_unit_id, std::string& out) const
{
    switch (id) {
    case 0: out = name(); return true;
    case 1: out = text::integer(status()); return true;
    case 2: out = authority_name(); return true;
    case 3: out = text::integer(authority_code()); return true;
    case 4: out = method.authority_name(); return true;
    case 5: out = text::integer(method.authority_code()); return true;
    default: break;
    }
    const int u = id - first_unit_id;
    if (u < 0 || u > 5)
        return false;
    // Each unit takes two ids, name then factor. With first_unit_id 42, id 45 gives u = 3: the
    // angle unit, and odd, so its factor.
    const unit_of_measure& unit = u < 2 ? linear_unit : u < 4 ? angle_unit : scale_unit;
    out = u % 2 == 0 ? unit.name() : text::fixed(unit.factor, 15);
    return true;
}

bool geodetic_method_item::set_shared_parameter_text(int id, int first_unit_id, const std::string& value)
{
    switch (id) {
    case 0: set_name(value); return true;
    case 1: set_status(text::to_int(value, 0)); return true;
    case 2: set_authority_name(value); return true;
    case 3: set_authority_code(text::to_int(value, 0)); return true;
    // The authority is copied, changed in one half and stored back, so setting the name keeps the
    // code, and case 5 keeps the name.
    case 4: {
        authority a = method.get_authority();
        a.set_name(value);
        method.set_authority(a);
        return true;
    }
    case 5: {
        authority a = method.get_authority();
        a.set_code(text::to_int(value, 0));
        method.set_authority(a);
        return true;
    }
    default: break;
    }
    const int u = id - first_unit_id;
    if (u < 0 || u > 5)
        return false;
    unit_of_measure* unit = u < 2 ? &linear_unit : u < 4 ? &angle_unit : &scale_unit;
    if (u % 2 == 0) {
        unit->set_name(value);
    } else {
        const double factor = text::to_double(value, 1.0);
        if (std::fabs(factor) > factor_tolerance)
            unit->factor = factor;
    }
    return true;
}

// Name and factor of a unit answer alike, because both ids test the same pair of values. Ids 0 and
// 1 end in -1 as well, which sends the caller to its own presence record.
int geodetic_method_item::shared_presence(int id, int first_unit_id) const
{
    if (id == 2 || id == 3)
        return has_usable_authority() ? 1 : 0;
    if (id == 4 || id == 5)
        return method.has_usable_authority() ? 1 : 0;
    const int u = id - first_unit_id;
    if (u < 0 || u > 5)
        return -1;
    const unit_of_measure& unit = u < 2 ? linear_unit : u < 4 ? angle_unit : scale_unit;
    return unit.factor > factor_tolerance && !unit.name().empty() ? 1 : 0;
}

bool geodetic_method_item::same_method_item(const geodetic_method_item& other) const
{
    // Names, codes and status must match exactly, whereas same_area allows a small difference in
    // the bounds.
    return status() == other.status() && name() == other.name() && authority_code() == other.authority_code() &&
           authority_name() == other.authority_name() && same_method(other) && same_area(other) &&
           linear_unit.equals(other.linear_unit) && angle_unit.equals(other.angle_unit) &&
           scale_unit.equals(other.scale_unit);
}

}  // namespace Zel::geo2

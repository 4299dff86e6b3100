/*
 * Constructs the sphere datum by running the two resets, which can be called again later to
 * restore the default unit and area.
 */
#include "geodesy-lib/definitions/DatumSphere.h"

namespace Zel::geo2 {

datum_sphere::datum_sphere(const std::string& name, double radius_in_metres)
    : sphere(radius_in_metres), geodetic_item(name)
{
    reset_unit();
    reset_area();
}

void datum_sphere::reset_unit()
{
    item_unit = unit_of_measure::meter();
    check_unit();
}

void datum_sphere::reset_area()
{
    item_area = epsg_world_area();
    check_area();
}

}  // namespace Zel::geo2

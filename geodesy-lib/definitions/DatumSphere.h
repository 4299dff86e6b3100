#pragma once

#include "geodesy-lib/definitions/ItemBases.h"

#include <string>

namespace Zel::geo2 {

// A sphere given by its radius in metres.
class sphere {
public:
    explicit sphere(double r) : radius(r) {}
    sphere(const sphere&) = default;
    sphere& operator=(const sphere&) = default;
    virtual ~sphere() = default;

    double radius;
};

// A named sphere used as the datum of a projection defined on a sphere. Its unit is the metre
// and its default area of use the world.
class datum_sphere : public sphere, public geodetic_item {
public:
    datum_sphere(const std::string& name, double radius_in_metres);
    datum_sphere(const datum_sphere&) = default;
    datum_sphere& operator=(const datum_sphere&) = default;

    void reset_unit() override;
    void reset_area() override;
};

}  // namespace Zel::geo2

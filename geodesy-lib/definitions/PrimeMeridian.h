/*
 * Declares a bare longitude value and, on top of it, a full definition that adds the name,
 * authority, unit and area of a geodetic item. Comparison works on the longitude alone, while the
 * definition class adds the catalogue and its lookups. An unknown meridian is marked by a special
 * longitude, not by a separate flag.
 */
#pragma once

#include "geodesy-lib/definitions/ItemBases.h"

#include <string>
#include <vector>

namespace Zel::geo2 {

// A prime meridian: its longitude in radians east of Greenwich.
class prime_meridian {
public:
    explicit prime_meridian(double longitude_radians = 0.0) : longitude(longitude_radians) {}
    prime_meridian(const prime_meridian&) = default;
    prime_meridian& operator=(const prime_meridian&) = default;
    virtual ~prime_meridian() = default;

    bool operator==(const prime_meridian& other) const;
    bool operator!=(const prime_meridian& other) const { return !(*this == other); }

    static prime_meridian greenwich() { return prime_meridian(0.0); }
    // Tests the distance from 0 without wrapping, so the undefined longitude of 2 pi is not taken
    // for Greenwich under a small tolerance.
    bool is_greenwich(double tolerance) const;

    double longitude = 0.0;
};

// A named, authority-coded prime meridian definition.
class datum_meridian : public prime_meridian, public geodetic_item {
public:
    datum_meridian();
    datum_meridian(const std::string& name, double longitude_radians);
    datum_meridian(const std::string& name, const prime_meridian& value);
    // The undefined meridian: longitude 2 pi.
    explicit datum_meridian(const std::string& name);
    datum_meridian(const datum_meridian&) = default;
    datum_meridian& operator=(const datum_meridian& other);

    void reset_unit() override;
    void reset_area() override;

    // Names the base operator explicitly, so the comparison ignores everything that geodetic_item
    // adds.
    bool equals_meridian(const prime_meridian& other) const { return prime_meridian::operator==(other); }
    // An exact comparison, which works as long as the marker is copied unchanged; a trip through
    // another unit could alter its last bits.
    bool is_undefined() const { return longitude == undefined_longitude; }

    std::string get_text(int parameter) const;

    // Hides the function of the same name in the base, which returns the bare longitude without
    // name or authority.
    static datum_meridian greenwich();
    static datum_meridian lisbon();
    static datum_meridian paris();
    static datum_meridian bogota();
    static datum_meridian madrid();
    static datum_meridian rome();
    static datum_meridian bern();
    static datum_meridian jakarta();
    static datum_meridian ferro();
    static datum_meridian brussels();
    static datum_meridian stockholm();
    static datum_meridian athens();
    static datum_meridian oslo();
    static datum_meridian paris_rgs();
    static datum_meridian amsterdam();

    static std::vector<datum_meridian> built_in_meridians();
    static datum_meridian from_epsg_code(int code);
    static datum_meridian from_name(const std::string& name);

    static constexpr double undefined_longitude = 6.283185307179586;
};

}  // namespace Zel::geo2

#pragma once

// Geodetic datums: a geographic coordinate system on an ellipsoid and prime meridian, and the
// builder of its geographic-geocentric operation.

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/NamedItems.h"
#include "geodesy-lib/definitions/PrimeMeridian.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/OperationBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

// The identity of a datum (also of vertical and engineering datums).
class datum_item {
public:
    explicit datum_item(const std::string& name = std::string()) { datum.set_name(name); }
    virtual ~datum_item() = default;

    // The code is the text as a decimal integer, -1 when it does not parse.
    void set_authority(const std::string& authority_name, const std::string& code_text);

    authorized_index_item datum;
};

class geodetic_datum : public operation_builder, public geodetic_item, public datum_item {
public:
    geodetic_datum();
    geodetic_datum(const std::string& name, const datum_ellipsoid& e, const datum_meridian& m);
    geodetic_datum(const datum_ellipsoid& e, const datum_meridian& m);
    // The copy builds its own operation on first demand.
    geodetic_datum(const geodetic_datum& other);
    geodetic_datum& operator=(const geodetic_datum& other);
    ~geodetic_datum() override = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_geodetic_datum; }
    void reset_unit() override;
    void reset_area() override;

    unit_of_measure angular_unit() const { return item_unit; }
    // Equal ellipsoid axes (0.1 mm) and prime meridians; names, units and authorities are not compared.
    bool equals(const geodetic_datum& other) const;
    // Mode 0: equals; 1: the name test; 2: the axes test; 3: both; other: both and Greenwich.
    bool matches(const std::string& fragment, const geodetic_datum& reference, int mode, double tolerance) const;
    // The name test: the ellipsoid's name holds every word.
    bool matches(const std::vector<std::string>& words, const geodetic_datum& reference, int mode,
                 double tolerance) const;
    bool is_wgs84(int mode, double tolerance) const;
    bool is_grs80(int mode, double tolerance) const;
    bool is_itrf(int mode, double tolerance) const;

    static geodetic_datum wgs_84();
    static geodetic_datum grs_1980();
    // The library's start-up defaults.
    static const datum_ellipsoid& default_ellipsoid();
    static const datum_meridian& default_meridian();
    static const geodetic_datum& default_datum();

    void clear_attached_operation() { attached_operation.reset(); }

    datum_ellipsoid ellipsoid;
    datum_meridian meridian;

private:
    bool mode_test(bool name_matches, const geodetic_datum& reference, int mode, double tolerance) const;

    std::unique_ptr<operation> attached_operation;
};

// Geographic (274, longitude from the datum's prime meridian) to geocentric (4113) on one datum.
class geodetic_datum_operation : public operation {
public:
    geodetic_datum_operation(const std::string& name, const ellipsoid& e, double meridian_longitude);
    geodetic_datum_operation(const geodetic_datum_operation&) = default;

    void release_steps() override {}
    std::unique_ptr<operation> clone() const override;
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;

    double meridian() const { return meridian_longitude; }
    const ellipsoid& get_ellipsoid() const { return to_geocentric.get_ellipsoid(); }

private:
    geographic_to_geocentric to_geocentric;
    geocentric_to_geographic to_geographic;
    double meridian_longitude;
};

}  // namespace Zel::geo2

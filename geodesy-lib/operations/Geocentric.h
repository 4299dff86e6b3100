#pragma once

// Geographic to Earth-centred coordinates and back (EPSG method 9602), and the chain of
// transforms.
//
// Method: the closed forward formula (IOGP Publication 373-7-2, EPSG Guidance Note 7-2); back by
// Bowring's formula (B. R. Bowring, "Transformation from spatial to geographical coordinates",
// Survey Review 23(181), 1976) on the reduced latitude.
// Departures: Bowring's step is repeated (at most six passes, until it moves the latitude by less
// than 1e-7) so that it is exact at every height; the height is taken from the projection onto
// the normal, stable near the axis.
//
// Units: (longitude, latitude, height) in radians and metres; (X, Y, Z) in metres.
// Accuracy: 1e-8 m against CartConvert (Geocentric.ForwardAgreesWithCartConvert); round trips to
// 1e-14 rad from -10 km to 40000 km height (Geocentric.RoundTripsAtAllLatitudesAndHeights); exact on
// and near the axis and the equatorial plane (Geocentric.InverseIsExactOnAndNearTheAxisAndTheEquator).
// Domain: any finite point; latitudes within +-90 degrees; an invalid figure gives no points.

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/operations/Transform.h"

#include <memory>
#include <vector>

namespace Zel::geo2 {

// A chain of transforms applied in list order; it owns its elements.
class combine : public transform {
public:
    combine() = default;
    explicit combine(const transform& t1);
    combine(const transform& t1, const transform& t2);
    combine(const transform& t1, const transform& t2, const transform& t3);
    combine(const transform& t1, const transform& t2, const transform& t3, const transform& t4);
    combine(const transform& t1, const transform& t2, const transform& t3, const transform& t4, const transform& t5);
    combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2);
    combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2, std::unique_ptr<transform> t3);
    combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2, std::unique_ptr<transform> t3,
            std::unique_ptr<transform> t4);
    combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2, std::unique_ptr<transform> t3,
            std::unique_ptr<transform> t4, std::unique_ptr<transform> t5);
    combine(const combine& other);
    combine& operator=(const combine& other);

    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override;
    int target_kind() const override;
    std::uint32_t type_code() const override { return four_cc("comb"); }

    void insert(std::size_t position, const transform& t);
    void insert(std::size_t position, std::unique_ptr<transform> t);
    void erase(std::size_t position);
    void add(const transform& t);
    void clear() { steps.clear(); }
    // Turns the chain into its own inverse in place.
    void reverse();

    std::size_t size() const { return steps.size(); }
    const transform& at(std::size_t position) const { return *steps.at(position); }

private:
    std::vector<std::unique_ptr<transform>> steps;
};

// Geographic (lon, lat, h) in radians and metres to Earth-centred (X, Y, Z) on one ellipsoid.
class geographic_to_geocentric : public transform {
public:
    explicit geographic_to_geocentric(const ellipsoid& e);

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_geocentric; }
    int method_code() const override { return 9602; }
    std::string method_name() const override { return "Geographic to Geocentric"; }
    std::uint32_t type_code() const override { return four_cc("gtoc"); }

    const ellipsoid& get_ellipsoid() const { return figure; }
    // The forward from the sines and cosines of latitude and longitude, by the same arithmetic;
    // false for an invalid figure, a non-finite height or a negative cos_phi.
    bool to_geocentric(double sin_phi, double cos_phi, double sin_lambda, double cos_lambda, double h,
                       point3d& out) const noexcept;

protected:
    bool to_geocentric(const point3d& in, point3d& out) const noexcept;
    bool to_geographic(const point3d& in, point3d& out) const noexcept;

    ellipsoid figure;
    double e2;
};

// Earth-centred (X, Y, Z) to geographic; exact to rounding at every height, on and near the
// polar axis and in the equatorial plane.
class geocentric_to_geographic : public geographic_to_geocentric {
public:
    using geographic_to_geocentric::geographic_to_geocentric;

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_geocentric; }
    int target_kind() const override { return kind_geographic; }
    int method_code() const override { return -9602; }
    std::string method_name() const override { return "Geocentric to Geographic"; }
    std::uint32_t type_code() const override { return four_cc("ctog"); }
};

}  // namespace Zel::geo2

#pragma once

#include "geodesy-lib/definitions/NamedItems.h"

namespace Zel::geo2 {

// 0.1 mm as an angle on a sphere of radius 6371007 m; factors not above it count as unset.
inline constexpr double factor_tolerance = 1.0e-4 / 6371007.0;

// Unit kind codes; 0 and 10 match any kind in comparisons.
enum unit_kind : int {
    unit_kind_none = 0,
    unit_kind_length = 1,
    unit_kind_angle = 2,
    unit_kind_scale = 3,
    unit_kind_time = 4,
    unit_kind_any = 10,
};

class unit_of_measure : public authorized_alias_item {
public:
    explicit unit_of_measure(double factor = 1.0, int kind = 0);
    unit_of_measure(const unit_of_measure& other) = default;
    unit_of_measure(unit_of_measure&& other) noexcept = default;
    // Copies the kind only when the source's kind is not 0.
    unit_of_measure& operator=(const unit_of_measure& other);
    unit_of_measure& operator=(unit_of_measure&& other) noexcept;

    int kind = 0;
    double factor = 1.0;

    void set_factor(double x);
    bool is_defined() const;
    bool equals(const unit_of_measure& other) const;

    static unit_of_measure meter();
    static unit_of_measure millimeter();
    static unit_of_measure unknown();
    static unit_of_measure foot();
    static unit_of_measure us_survey_foot();
    static unit_of_measure fathom();
    static unit_of_measure nautical_mile();
    static unit_of_measure yard();
    static unit_of_measure link();
    static unit_of_measure radian();
    static unit_of_measure degree();
    static unit_of_measure arcminute();
    static unit_of_measure arcsecond();
    static unit_of_measure grad();
    static unit_of_measure microradian();
    static unit_of_measure sexagesimal_dms();
    static unit_of_measure milliarcsecond();
    static unit_of_measure unity();
    static unit_of_measure part_per_million();
    static unit_of_measure part_per_billion();
    static unit_of_measure second();
    static unit_of_measure year();
    static unit_of_measure survey_unit();

    // The built-in unit of that kind with the same factor, or a copy of u.
    static unit_of_measure find_builtin(const unit_of_measure& u, int kind);
    // A unit that stands for u: u itself when it is complete, a built-in, or "user defined".
    static unit_of_measure user_defined(const unit_of_measure& u, int kind);

private:
    static unit_of_measure make(const char* name, const char* alias, double factor, int kind, int code,
                                const char* authority_name = "EPSG");
    // The length unit of that EPSG code in the suite's length-unit table.
    static unit_of_measure length(int epsg_code);
};

}  // namespace Zel::geo2

#pragma once

// Number precision policies of WKT text: how many decimals a number is written with, fixed or
// scientific, trailing zeros removed. Locale-independent.

#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <string>
#include <utility>

namespace Zel::geo2::wkt {

enum class notation { fixed, scientific };

class precision {
public:
    virtual ~precision() = default;
    virtual int decimals(double x) const = 0;
    // (0, fixed) for |x| <= 1e-16; otherwise scientific below 1e-5 or above 1e8, and decimals(x).
    std::pair<int, notation> format_flags(double x) const;
};

class with_extra_decimals {
public:
    explicit with_extra_decimals(int extra) : extra_decimals(extra < 0 ? 0 : extra) {}
    int extra_decimals;
};

class balanced_precision : public precision, public with_extra_decimals {
public:
    explicit balanced_precision(int extra = 0) : with_extra_decimals(extra) {}
    int decimals(double x) const override;
};

// Decimals from the resolution the unit warrants: 0.1 mm for lengths, 5e-7 for times and
// 0.1 mm on a sphere of radius 6371007 m otherwise.
class unit_based_precision : public precision, public with_extra_decimals {
public:
    unit_based_precision(const unit_of_measure& unit, int extra = 0) : with_extra_decimals(extra), unit(unit) {}
    int decimals(double x) const override;
    const unit_of_measure& unit;
};

class fixed_precision : public precision {
public:
    explicit fixed_precision(int decimals) : fixed_decimals(decimals) {}
    int decimals(double) const override { return fixed_decimals; }
    int fixed_decimals;
};

std::string number_text(double x, const precision& policy);
// decimals < 0: the balanced policy with `extra` (negative taken as 0); otherwise `decimals` fixed.
std::string format_number(double x, int decimals, int extra);
// The balanced policy without extra decimals.
std::string number_text(double x);

// The leading number of a value text by atoi/atof rules, without regard to the locale: leading
// white space skipped, 0 when there is no number.
int leading_int(std::string_view text);
double leading_double(std::string_view text);

}  // namespace Zel::geo2::wkt

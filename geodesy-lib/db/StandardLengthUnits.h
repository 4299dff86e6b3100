#pragma once
// Recognition of a length unit by its factor (metres per unit) among the
// standard units a template's user unit may have.
#include <cstdint>
#include <string>

namespace Zel::geo2::db {

struct standard_length_unit {
    bool found = false;
    std::string name;
    std::string plural;
    std::string abbreviation;
    double factor = 0.0;
    std::int32_t code = 0;
};

// The first standard unit whose factor f satisfies |f - factor| < factor * 1e-12;
// the empty result (found false) when there is none.
standard_length_unit find_standard_length_unit(double factor);

}  // namespace Zel::geo2::db

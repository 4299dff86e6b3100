/*
 * Finds the name, plural, abbreviation and code of a length unit from its size in metres by
 * searching a fixed table.
 */
#include "geodesy-lib/db/StandardLengthUnits.h"

#include <cmath>

namespace Zel::geo2::db {

namespace {

struct unit_row {
    const char* name;
    const char* plural;
    const char* abbreviation;
    double factor;
    std::int32_t code;
};

// The pica appears twice: older templates store 0.00432222222, the true pica is
// one sixth of an inch.
constexpr unit_row k_units[] = {
    {"meter", "meters", "m", 1.0, 100},
    {"nautical mile", "nautical miles", "NM", 1852.0, 102},
    {"US survey mile", "US survey miles", "miUS", 1609.347218694437, 103},
    {"mile", "miles", "mi", 1609.344, 104},
    {"kilometer", "kilometers", "km", 1000.0, 105},
    {"US cable", "US cables", "cblUS", 219.456, 106},
    {"cable", "cables", "cbl", 185.2, 107},
    {"furlong", "furlongs", "fur", 201.168, 108},
    {"chain", "chains", "ch", 20.1168, 109},
    {"rod", "rods", "rd", 5.0292, 110},
    {"fathom", "fathoms", "fm", 1.8288, 111},
    {"yard", "yards", "yd", 0.9144, 112},
    {"US survey foot", "US survey feet", "ftUS", 0.304800609601219, 113},
    {"foot", "feet", "ft", 0.3048, 114},
    {"link", "links", "lk", 0.201168, 115},
    {"inch", "inches", "in", 0.0254, 116},
    {"millimeter", "millimeters", "mm", 0.001, 117},
    {"pica", "picas", "pc", 0.00432222222, 118},
    {"pica", "picas", "pc", 0.0254 / 6.0, 118},
    {"point", "points", "pt", 0.00035277778, 119},
};

}  // namespace

standard_length_unit find_standard_length_unit(double factor)
{
    // The first matching row wins. The two pica rows differ by about two percent, so each factor
    // finds its own row, and both give code 118.
    for (const unit_row& row : k_units) {
        // The tolerance is relative, which keeps 0.3048 and 0.304800609601219 apart. A factor that
        // is zero, negative or not a number matches nothing. The result carries the table's
        // factor, not the caller's.
        if (std::fabs(row.factor - factor) < factor * 1e-12)
            return {true, row.name, row.plural, row.abbreviation, row.factor, row.code};
    }
    return {};
}

}  // namespace Zel::geo2::db

#pragma once

// The built-in catalogue of tidal and water-level datums and the vertical coordinate system WKT
// composed for any of them in a chosen unit and axis direction.

#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zel::geo2 {

// What the catalogue asks of the EPSG dataset.
class vertical_datum_dataset {
public:
    virtual ~vertical_datum_dataset() = default;
    // The code of a vertical coordinate system on that datum with that unit and direction; 0 when none.
    virtual int find_vertical_crs(int datum_code, int unit_code, bool height_up) const = 0;
    virtual std::string crs_wkt_by_code(int code) const = 0;
    // The VERT_DATUM text of a datum and the UNIT text of a unit.
    virtual std::string vertical_datum_wkt(int datum_code) const = 0;
    virtual std::string unit_wkt(int unit_code) const = 0;
    virtual bool find_unit(int unit_code, unit_of_measure& out) const = 0;
};

// A name as an identifier: characters other than ASCII letters, digits and "+" become "_", runs
// of "_" collapse and trailing "_" are removed.
void make_identifier(std::string& text);

struct vertical_datum_entry {
    std::int64_t code;
    std::string description;
    std::string abbreviation;
    bool epsg;
};

class vertical_datum_catalogue {
public:
    explicit vertical_datum_catalogue(const vertical_datum_dataset& dataset);

    const std::vector<vertical_datum_entry>& entries() const { return rows; }
    // Null when no row matches; a negative code never matches.
    const vertical_datum_entry* find_by_code(int code) const;
    // Description or abbreviation, exactly (case-sensitive).
    const vertical_datum_entry* find_by_name(const std::string& name) const;
    // Filter 0 all rows, 1 codes of 1024 or more, 2 EPSG rows, any other value none.
    std::vector<std::string> descriptions(int filter) const;
    std::vector<std::string> abbreviations(int filter) const;

    // The dataset's vertical coordinate system when it has one, else a composed VERT_CS; empty
    // when the name matches no row.
    std::string vertical_crs_wkt(const std::string& name, int unit_code, bool height_up, bool as_identifier,
                                 const std::string& location, int first_year, int year_count) const;
    std::string vertical_crs_name(const std::string& description, int unit_code, bool height_up, bool as_identifier,
                                  const std::string& location, int first_year, int year_count) const;

private:
    bool passes(const vertical_datum_entry& row, int filter) const;

    const vertical_datum_dataset& dataset;
    std::vector<vertical_datum_entry> rows;
};

}  // namespace Zel::geo2

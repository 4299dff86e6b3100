#pragma once
// The geodesy of a template set up as the geodesy library writes it, for the walks
// through the real main window that start on a template of their own.

#include "geodesy-lib/db/GeodeticRecordParser.h"

namespace Zel::TestSupport {

// WGS 84 / UTM zone 31N in metres, without a vertical datum.
inline Zel::geo2::db::geodetic_records Utm31GeodeticRecords()
{
    using namespace Zel::geo2::db;
    geodetic_records r;
    r.user_unit = user_unit_record{"meter", 1.0};
    r.datums = {datum_record{1, "WGS 84", "WGS 84", 8901, 8900, 6378137.0, 1.0, 298.257223563}};
    r.projection = projection_record{1, 1.0, "Universal Transverse Mercator (North Hemisphere)", 0, 0};
    r.transverse_mercator = transverse_mercator_record{31, 0.0, 3.0, 0.0, 500000.0, 0.9996};
    r.height = height_record::without_vertical_datum(0);
    return r;
}

}  // namespace Zel::TestSupport

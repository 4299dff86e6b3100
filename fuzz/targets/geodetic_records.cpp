// A template database: its header-definitions block found and indexed, the geodetic
// records read, written back and read again (the second writing must equal the first).
#include "FuzzTarget.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/GeoErrors.h"

using namespace Zel::geo2::db;

TAMSORA_FUZZ_TARGET(geodetic_records)
{
    std::istringstream in(std::string(TamsoraFuzz::AsText(data, size)));
    stream_cursor cursor(in, size);
    geodetic_records records;
    try {
        records = parse_stream(cursor);
    } catch (const Zel::geo2::geo_error&) {
        return 0;
    } catch (const array_read_error&) {
        return 0;
    }
    const record_map first = records.to_records();
    const record_map second = geodetic_records::from_index(index_of(first)).to_records();
    if (first != second)
        std::abort();
    (void)parse_user_unit(records);
    return 0;
}

// A template database: its header-definitions block found and indexed, the geodetic
// records read, written back and read again (the second writing must equal the first);
// then the set-up built from them and written as records again (datums numbered densely, the shift
// between written datums), and its height block compared with itself.
#include "FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/SetupRecords.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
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
    // Values the library refuses throw from its constructors; anything else must hold.
    try {
        Zel::geo2::coordinate_manager manager;
        init(records, manager, false);
        const formatted_setup written = format_setup(manager);
        // A written set-up numbers its datums 1, 2, ... and the shift records join written datums.
        if (written.ok) {
            const auto& datums = written.records.datums;
            const auto written_number = [&datums](std::int32_t n) {
                return n >= 1 && static_cast<std::size_t>(n) <= datums.size();
            };
            for (std::size_t i = 0; i < datums.size(); ++i)
                if (datums[i].number != static_cast<std::int32_t>(i + 1))
                    std::abort();
            for (const transformation_record& t : written.records.transformations)
                if (!written_number(t.source) || !written_number(t.target))
                    std::abort();
        }
        // A height block always describes the same height reference as itself.
        if (records.height && !same_height_reference(records.height->block, records.height->block, &manager))
            std::abort();
        if (records.height)
            (void)add_height_block_models(records.height->block, manager);
    } catch (const std::exception&) {
    }
    return 0;
}

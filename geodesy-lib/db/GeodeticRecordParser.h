#pragma once
// Reading the geodetic records of a template database: the header-definitions
// block of the file, the index of its entries by record id and the typed
// geodetic records taken from that index.
#include "geodesy-lib/db/CheckedReading.h"
#include "geodesy-lib/db/GeodeticRecords.h"
#include "geodesy-lib/db/RecordViews.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zel::geo2 {
class unit_of_measure;
}

namespace Zel::geo2::db {

inline constexpr std::uint32_t header_definitions_block_id = 33;

// record_index (geodesy-lib/db/RecordViews.h): record id -> the data bytes of every
// entry of that id, in file order. The views refer to memory owned by the caller and
// are valid as long as it lives.
//
// record_map: record id -> whole record images, in file order (what the formatter
// produces and the template database core keeps).

// The first data byte and the size of the header-definitions block; none when the
// database has no such block or its block list is damaged.
struct block_location {
    std::uint64_t position = 0;
    std::uint32_t size = 0;
};
std::optional<block_location> locate_header_block(stream_cursor& cursor);

// The header-definitions block of a whole template database. Throws geo_error
// "zdb parser - no P2/94 record available" when there is none or it is empty, and
// array_read_error when it claims more bytes than the stream holds.
std::vector<std::uint8_t> read_header_block(stream_cursor& cursor);

// Indexes the entries of a header-definitions block (size, flag, id, data,
// trailer). Indexing ends at the first entry that does not lie wholly in the
// block. An entry of a geodetic id whose size is not the id's fixed size is left
// out, so that no record is read beyond its data.
record_index build_record_index(const std::vector<std::uint8_t>& block);
// Indexes records already held as whole images (the core's header records);
// images of a geodetic id with the wrong size are left out.
record_index index_of(const record_map& records);

// The data of the first entry of an id; empty when the index has none.
record_view first_record(const record_index& index, std::int32_t id);

// The geodetic records of a template, typed.
struct geodetic_records {
    std::optional<user_unit_record> user_unit;
    std::vector<datum_record> datums;
    std::optional<projection_record> projection;
    std::optional<transverse_mercator_record> transverse_mercator;
    std::optional<origin_record> origin;
    std::optional<conic_record> conic;
    std::optional<oblique_mercator_record> oblique_mercator;
    std::optional<tangent_plane_record> tangent_plane;
    std::optional<azimuthal_record> azimuthal;
    std::optional<equidistant_record> equidistant;
    std::vector<transformation_record> transformations;
    std::vector<rotation_point_record> rotation_points;
    std::vector<rates_record> rates;
    std::vector<epochs_record> epochs;
    std::optional<height_record> height;
    std::optional<local_grid_record> local_grid;
    // The classic geodesy records (11, 12, 15, 23, 139, 272): carried unchanged.
    record_map classic;

    // All records of the index that the set-up uses (first or all of an id).
    static geodetic_records from_index(const record_index& index);
    // The records as images, in the formatter's order within each id.
    record_map to_records() const;
};

// The geodetic records of a template database stream / file. Throws as
// read_header_block; a file that cannot be opened throws geo_error
// "zdb parser - could not open file stream".
geodetic_records parse_stream(stream_cursor& cursor);
geodetic_records parse_file(const std::string& path);

// The user length unit of record 153 (a unit of factor 1.0 without a usable
// record): the record's name and factor, and the abbreviation of the standard
// unit of that factor.
unit_of_measure parse_user_unit(const geodetic_records& records);
// The set-up's angular unit: degrees, "°".
unit_of_measure parse_angular_unit();

}  // namespace Zel::geo2::db

/*
 * Finds the header block in a stream of blocks, indexes the records inside it by id and reads them
 * into typed fields; to_records goes the other way. The path is parse_file, parse_stream,
 * read_header_block, build_record_index and from_index. The index only refers to bytes of the
 * block or map it was built from, so these must stay alive until from_index has read them. Damaged
 * framing is tolerated inside the block, but a missing or empty header block throws.
 */
#include "geodesy-lib/db/GeodeticRecordParser.h"

#include "geodesy-lib/db/StandardLengthUnits.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "platform/Error.h"

#include <fstream>

namespace Zel::geo2::db {

namespace {

bool is_classic_id(std::int32_t id)
{
    return id == rec_classic_11 || id == rec_classic_12 || id == rec_classic_15 || id == rec_classic_23 ||
           id == rec_classic_139 || id == rec_classic_272;
}

// A fixed size of 0 means the id has no set length and any size passes. Both index builders drop
// records that fail this test, so the typed readers see only the length set for their id.
bool fits_its_id(std::int32_t id, std::size_t size)
{
    const std::size_t fixed = geodetic_record_size(id);
    return fixed == 0 || fixed == size;
}

// A record with no bytes counts as absent, just like a missing id.
template <typename Record>
std::optional<Record> first_of(const record_index& index, std::int32_t id)
{
    const record_view data = first_record(index, id);
    if (data.empty())
        return std::nullopt;
    return Record::read(data);
}

template <typename Record>
std::vector<Record> all_of(const record_index& index, std::int32_t id)
{
    std::vector<Record> out;
    const auto it = index.find(id);
    if (it != index.end()) {
        for (const record_view data : it->second)
            out.push_back(Record::read(data));
    }
    return out;
}

// An absent record leaves no entry at all, as out[id] is only touched when there is something to
// write.
template <typename Record>
void put(record_map& out, std::int32_t id, const std::optional<Record>& record)
{
    if (record)
        out[id].push_back(record->write());
}

template <typename Record>
void put_all(record_map& out, std::int32_t id, const std::vector<Record>& records)
{
    for (const Record& record : records)
        out[id].push_back(record.write());
}

}  // namespace

// Reads a count, then for each block an id, a size and the payload. On success the cursor stands
// on the first payload byte, which read_header_block relies on. With a first block of 100 bytes,
// its payload starts at 12, the next header at 112 and that block's payload at 120.
std::optional<block_location> locate_header_block(stream_cursor& cursor)
{
    try {
        const std::uint32_t count = cursor.read_u32();
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto [id, size] = cursor.read_block_header();
            if (id == header_definitions_block_id)
                return block_location{cursor.position(), size};
            cursor.skip(size);
        }
    } catch (const std::exception& e) {
        // A truncated stream is logged and then treated like one without a header block.
        Zel::LogHandledError(Zel::LogLevel::warning, "The geodetic records have no readable header block", e);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> read_header_block(stream_cursor& cursor)
{
    const std::optional<block_location> where = locate_header_block(cursor);
    if (!where || where->size == 0)
        throw geo_error("zdb parser - no P2/94 record available");
    std::vector<std::uint8_t> block;
    // Reads from where locate_header_block stopped, so nothing may move the cursor in between. A
    // size beyond the input throws array_read_error to the caller.
    cursor.read_array(block, where->size);
    return block;
}

// A record is a 4-byte size, one byte that is passed over, a 4-byte id, the data and 4 more bytes.
// With size 10, data starts at offset 9 and the next record at 23. The loop has no other exit than
// the cursor's exception at the end of the buffer, so that is the normal way out.
record_index build_record_index(const std::vector<std::uint8_t>& block)
{
    record_index index;
    buffer_cursor cursor(block);
    try {
        for (;;) {
            const std::uint32_t size = cursor.read_u32();
            (void)cursor.read_u8();
            const std::int32_t id = static_cast<std::int32_t>(cursor.read_u32());
            const std::size_t data = cursor.offset();
            // Skipping before the record is stored proves that its data lies inside the block; a
            // last record cut short is dropped. Widening first keeps size + 4 from wrapping at 32
            // bits.
            cursor.skip(static_cast<std::int64_t>(size) + 4);
            if (id != 0 && fits_its_id(id, size))
                index[id].push_back(record_view(block.data() + data, size));
        }
    } catch (const end_of_buffer_read_error&) {
    }
    return index;
}

record_index index_of(const record_map& records)
{
    record_index index;
    for (const auto& [id, images] : records) {
        for (const record_bytes& image : images) {
            if (id != 0 && fits_its_id(id, image.size()))
                index[id].push_back(record_view(image));
        }
    }
    return index;
}

record_view first_record(const record_index& index, std::int32_t id)
{
    const auto it = index.find(id);
    if (it == index.end() || it->second.empty())
        return {};
    return it->second.front();
}

// For kinds held once, the first record wins and later ones are ignored; list kinds keep all in
// index order. Ids that are neither typed nor classic are not carried over.
geodetic_records geodetic_records::from_index(const record_index& index)
{
    geodetic_records out;
    out.user_unit = first_of<user_unit_record>(index, rec_user_unit);
    out.datums = all_of<datum_record>(index, recDatum);
    out.projection = first_of<projection_record>(index, rec_projection);
    out.transverse_mercator = first_of<transverse_mercator_record>(index, rec_transverse_mercator);
    out.origin = first_of<origin_record>(index, rec_origin);
    out.conic = first_of<conic_record>(index, rec_conic);
    out.oblique_mercator = first_of<oblique_mercator_record>(index, rec_oblique_mercator);
    out.tangent_plane = first_of<tangent_plane_record>(index, rec_tangent_plane);
    out.azimuthal = first_of<azimuthal_record>(index, rec_azimuthal);
    out.equidistant = first_of<equidistant_record>(index, rec_equidistant);
    out.transformations = all_of<transformation_record>(index, rec_transformation);
    out.rotation_points = all_of<rotation_point_record>(index, rec_rotation_point);
    out.rates = all_of<rates_record>(index, rec_rates);
    out.epochs = all_of<epochs_record>(index, rec_epochs);
    out.height = first_of<height_record>(index, rec_height);
    out.local_grid = first_of<local_grid_record>(index, rec_local_grid);
    for (const auto& [id, views] : index) {
        if (!is_classic_id(id))
            continue;
        // Classic records are copied byte for byte, uninterpreted, so they outlive the block and
        // can be written back unchanged.
        for (const record_view data : views)
            out.classic[id].emplace_back(data.begin(), data.end());
    }
    return out;
}

record_map geodetic_records::to_records() const
{
    // Starts from the raw classic records, then appends the typed ones.
    record_map out = classic;
    put(out, rec_user_unit, user_unit);
    put_all(out, recDatum, datums);
    put(out, rec_projection, projection);
    put(out, rec_transverse_mercator, transverse_mercator);
    put(out, rec_origin, origin);
    put(out, rec_conic, conic);
    put(out, rec_oblique_mercator, oblique_mercator);
    put(out, rec_tangent_plane, tangent_plane);
    put(out, rec_azimuthal, azimuthal);
    put(out, rec_equidistant, equidistant);
    put_all(out, rec_transformation, transformations);
    put_all(out, rec_rotation_point, rotation_points);
    put_all(out, rec_rates, rates);
    put_all(out, rec_epochs, epochs);
    put(out, rec_height, height);
    put(out, rec_local_grid, local_grid);
    return out;
}

geodetic_records parse_stream(stream_cursor& cursor)
{
    // The named local keeps the bytes alive while the index over them is read.
    const std::vector<std::uint8_t> block = read_header_block(cursor);
    return geodetic_records::from_index(build_record_index(block));
}

geodetic_records parse_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw geo_error("zdb parser - could not open file stream");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must be caught before the cast to unsigned turns it into a
    // huge end.
    if (size < 0 || !file)
        throw geo_error("zdb parser - could not open file stream");
    stream_cursor cursor(file, static_cast<std::uint64_t>(size));
    return parse_stream(cursor);
}

// A missing record or a factor of 0 gives a nameless unit of factor 1, since a factor of 0 would
// turn every scaled length into 0.
unit_of_measure parse_user_unit(const geodetic_records& records)
{
    unit_of_measure unit(1.0, unit_kind_length);
    if (records.user_unit && records.user_unit->factor != 0.0) {
        unit.set_name(records.user_unit->name);
        unit.factor = records.user_unit->factor;
        // The abbreviation is found from the factor, not from the name in the record.
        unit.set_alias(find_standard_length_unit(records.user_unit->factor).abbreviation);
    }
    return unit_of_measure::user_defined(unit, unit_kind_length);
}

unit_of_measure parse_angular_unit()
{
    // Radians per degree, pi / 180.
    unit_of_measure unit(0.017453292519943295, unit_kind_angle);
    unit.set_name("degrees");
    unit.set_alias("\u00B0");
    return unit_of_measure::user_defined(unit, unit_kind_angle);
}

}  // namespace Zel::geo2::db

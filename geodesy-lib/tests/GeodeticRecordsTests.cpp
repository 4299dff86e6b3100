/*
 * Checks how binary set-up records turn into a coordinate_manager and back. Bytes are indexed by
 * record id, read into geodetic_records, parsed into the manager by init or the single parse
 * functions, and formatted into records again. The usual proof is to write, read and write once
 * more and compare the bytes, since the first write may round or normalise what was read. Units
 * and datums are parsed before the projection, vertical datum, local grid and shifts that refer to
 * them. Catalogue look-ups are passed in as small functions, so most codes resolve without
 * catalogue data.
 */
#include "geodesy-lib/db/CheckedReading.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/GeodeticRecords.h"
#include "geodesy-lib/db/StandardLengthUnits.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>

using namespace Zel::geo2;
using namespace Zel::geo2::db;

namespace {

// Appends the lowest byte first, whatever the byte order of the machine: 5000 is 0x1388 and
// becomes 88 13 00 00.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One header entry: size, flag, id, data, trailer.
void put_entry(std::vector<std::uint8_t>& block, std::int32_t id, const record_bytes& data)
{
    // The size field counts the data alone. Around it stand 9 bytes of header and 4 of trailer, so
    // an entry with 16 data bytes occupies 29 bytes in the block. A reader that stepped by the
    // size alone would land inside the entry.
    put_u32(block, static_cast<std::uint32_t>(data.size()));
    block.push_back(0);
    put_u32(block, static_cast<std::uint32_t>(id));
    block.insert(block.end(), data.begin(), data.end());
    put_u32(block, 0xFFFFFFFFu);
}

// A template database image: a block 7 of `junk` bytes, then block 33.
std::string database_image(const std::vector<std::uint8_t>& block, std::uint32_t declared_size)
{
    // The leading 2 matches the two blocks that follow. Block 7 has to be skipped by its size of 3
    // before the header definitions are reached, which tests that the parser steps over foreign
    // blocks. The size of the second block is a parameter of its own, so that a test can declare
    // more bytes than it supplies.
    std::vector<std::uint8_t> out;
    put_u32(out, 2);
    put_u32(out, 7);
    put_u32(out, 3);
    out.insert(out.end(), {1, 2, 3});
    put_u32(out, header_definitions_block_id);
    put_u32(out, declared_size);
    out.insert(out.end(), block.begin(), block.end());
    // The string is built from a pair of iterators because the image is full of zero bytes;
    // construction from a character pointer would stop at the first one.
    return std::string(out.begin(), out.end());
}

std::vector<std::uint8_t> block_of(const record_map& records)
{
    // A record id may have several images, as datums do. Each image becomes an entry of its own
    // under the repeated id, and their order is kept, so a comparison after parsing can expect the
    // same sequence.
    std::vector<std::uint8_t> block;
    for (const auto& [id, images] : records)
        for (const record_bytes& image : images)
            put_entry(block, id, image);
    return block;
}

// A set-up with a record of every kind, the values chosen off the DMS grid.
geodetic_records every_kind()
{
    geodetic_records r;
    r.user_unit = user_unit_record{"US survey foot", 0.304800609601219};
    datum_record ed50{1, "ED50", "International 1924", 0, 0, 6378388.0, 1.0, 297.0};
    datum_record wgs{2, "WGS 84", "WGS 84", 0, 0, 6378137.0, 1.0, 298.257223563};
    datum_record ntf{3, "NTF", "Clarke 1880 (IGN)", 8903, 8900, 6378249.2, 1.0, 293.4660212936269};
    r.datums = {ed50, wgs, ntf};
    r.projection = projection_record{1, 0.0, "UTM zone 31N", 0, 0};
    r.transverse_mercator = transverse_mercator_record{31, 0.0, 3.0, 0.0, 500000.0, 0.9996};
    r.origin = origin_record{-41.0, 173.0, 6023150.0, 2510000.0, 1.0};
    r.conic = conic_record{49.0, 44.0, 46.5, 3.0, 6600000.0, 700000.0, 1.0};
    r.oblique_mercator = oblique_mercator_record{46.952405555555, 7.439583333333, 90.0, 90.0, 200000.0, 600000.0, 1.0};
    r.tangent_plane = tangent_plane_record{52.1234567, -4.7654321, 12.5, 33.3, 100.0, 200.0, 1.0};
    r.azimuthal = azimuthal_record{-90.0, 140.0, 2000000.0, 2000000.0, 0.994, -71.0};
    // The parallel 10.9999999999 cannot survive a write: its seconds round up to 60 and carry, so
    // it reads back as 11. The round-trip test relies on this value to show that rounding is over
    // after the first write.
    r.equidistant = equidistant_record{0.0, -0.5, 0.0, 0.0, 1.0, 10.9999999999, 6371007.0};
    transformation_record t;
    t.source = 1;
    t.target = 2;
    t.flags = 1;
    t.rotation_unit = 0;
    t.variant = 2;
    t.translation = {-87.0, -98.0, -121.0};
    t.rotation = {0.1, -0.2, 0.3};
    t.scale_ppm = 1.5;
    r.transformations = {t};
    r.rotation_points = {rotation_point_record{1, 2, 1, 3900000.0, 300000.0, 5000000.0}};
    rates_record rates;
    rates.source = 1;
    rates.target = 2;
    // The rates record repeats part of its transformation. Copying it from t after t has been
    // filled keeps the two alike; filling t afterwards would leave old values in the rates.
    rates.copy_from(t);
    rates.rates = {0.001, 0.002, 0.003, 0.0001, 0.0002, 0.0003, 0.01};
    r.rates = {rates};
    r.epochs = {epochs_record{1, 2, 1, 2010.0, 2020.5, 0.0}};
    height_record h;
    h.block = height_block{0, -2, 17, "egm2008-5.pgm", 0, 1003, "level.grd", 1.25, 0.05};
    r.height = h;
    local_grid_record g;
    g.variant = 1001;
    g.name = "Harbour grid";
    g.values = {1000.0, 2000.0, 3.0, 12.5, 0.0, 0.0, 1100.0, 2100.0, 4.0, 12.5, 1.0001, 0.0};
    r.local_grid = g;
    // This record is held as plain bytes without a struct of its own. It is here to show that such
    // records pass through parsing and writing unchanged.
    r.classic[rec_classic_139] = {record_bytes{1, 2, 3, 4}};
    return r;
}

}  // namespace

TEST(CheckedReading, BufferCursorStopsAtTheEnd)
{
    // Five bytes are exactly one 32-bit number and one byte. The low byte comes first, so 1, 0, 0,
    // 0 reads as 1, and the next single-byte read is the first to go past the end.
    const std::vector<std::uint8_t> five{1, 0, 0, 0, 9};
    buffer_cursor cursor(five);
    EXPECT_EQ(cursor.read_u32(), 1u);
    EXPECT_EQ(cursor.read_u8(), 9);
    // A try block is used where EXPECT_THROW would do for the type, because the message text is
    // checked as well. FAIL catches the case where nothing is thrown, which would otherwise pass
    // silently.
    try {
        cursor.read_u8();
        FAIL() << "no throw";
    } catch (const end_of_buffer_read_error& e) {
        EXPECT_STREQ(e.what(), "read_checked_buffer: read past end of buffer");
    }
    buffer_cursor skipper(five);
    // A refused skip must not move the cursor: the offset is still 0, and the following skip of 5
    // succeeds from there. Ending exactly at the end is allowed, and the error comes with the next
    // read. Negative steps are refused too, so the cursor cannot be moved backwards.
    EXPECT_THROW(skipper.skip(6), end_of_buffer_read_error);
    EXPECT_EQ(skipper.offset(), 0u);
    skipper.skip(5);  // exactly to the end
    EXPECT_THROW(skipper.read_u8(), end_of_buffer_read_error);
    EXPECT_THROW(skipper.skip(-1), end_of_buffer_read_error);
}

TEST(CheckedReading, StreamCursorArraysAndShortReads)
{
    // The literal is split because a hexadecimal escape takes as many hex digits as follow, and a,
    // b and c are such digits: joined, the last escape would swallow them. The length 7 is given
    // because the text contains zero bytes.
    std::istringstream in(std::string("\x05\x00\x00\x00"
                                      "abc",
                                      7));
    stream_cursor cursor(in, 7);
    EXPECT_EQ(cursor.read_u32(), 5u);
    std::vector<std::uint8_t> bytes;
    try {
        // Three bytes remain, so asking for four fails before anything is consumed. The position
        // stays at 4 and the same three bytes can still be read afterwards.
        cursor.read_array(bytes, 4);
        FAIL() << "no throw";
    } catch (const end_of_buffer_read_error& e) {  // array_read_error is one
        EXPECT_STREQ(e.what(), "binary_read: array extends past the end of the input");
        EXPECT_NE(dynamic_cast<const array_read_error*>(&e), nullptr);
    }
    EXPECT_EQ(cursor.position(), 4u);
    cursor.read_array(bytes, 3);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");

    std::istringstream shorter(std::string("\x01\x02", 2));
    // The cursor has two limits: the size it was told and the real end of the stream. Four bytes
    // are within the declared size, so that check passes, and the failure comes from the stream
    // after two bytes. It has its own error type and message, different from the declared-size
    // case.
    stream_cursor lying(shorter, 4);  // claims more than the stream holds
    try {
        lying.read_u32();
        FAIL() << "no throw";
    } catch (const end_of_stream_read_error& e) {
        EXPECT_STREQ(e.what(), "read_stream: read past end of stream");
    }
}

TEST(StandardLengthUnits, RecognisesTheTableByFactor)
{
    struct row {
        double factor;
        const char* name;
        const char* abbreviation;
        int code;
    };
    const row rows[] = {
        {0.3048, "foot", "ft", 114},
        {0.304800609601219, "US survey foot", "ftUS", 113},
        {1609.344, "mile", "mi", 104},
        {1609.347218694437, "US survey mile", "miUS", 103},
        {1.0, "meter", "m", 100},
        {1852.0, "nautical mile", "NM", 102},
        {0.00432222222, "pica", "pc", 118},
        {0.0254 / 6.0, "pica", "pc", 118},
        {0.00035277778, "point", "pt", 119},
        {1.8288, "fathom", "fm", 111},
    };
    // A unit is identified by its factor alone. The foot and the US survey foot differ by about
    // 6.1e-7 and must come out as two units with codes 114 and 113, so the matching tolerance has
    // to stay well below that difference.
    for (const row& r : rows) {
        const standard_length_unit u = find_standard_length_unit(r.factor);
        EXPECT_TRUE(u.found) << r.factor;
        EXPECT_EQ(u.name, r.name);
        EXPECT_EQ(u.abbreviation, r.abbreviation);
        EXPECT_EQ(u.code, r.code);
    }
    EXPECT_EQ(find_standard_length_unit(0.3048).plural, "feet");
    // 0.30480001 is 1e-8 away from the foot and is already rejected. Zero, negative and NaN
    // factors find nothing either. A result that is not found has empty texts, code 0 and factor
    // 0, so a caller has to look at the found flag before using the factor.
    for (double x : {0.5, 0.0, -0.3048, 0.30480001, std::nan("")}) {
        const standard_length_unit u = find_standard_length_unit(x);
        EXPECT_FALSE(u.found) << x;
        EXPECT_TRUE(u.name.empty() && u.abbreviation.empty());
        EXPECT_EQ(u.code, 0);
        EXPECT_EQ(u.factor, 0.0);
    }
}

TEST(GeodeticRecords, DmsBlocksWriteAndRead)
{
    // The value is 1e-10 degrees, or 3.6e-7 seconds, short of 11. Seconds are a float, whose steps
    // near 60 are about 3.8e-6, so they round to 60 and carry through the minutes into the
    // degrees. At 10.99999999 the gap is 3.6e-5 seconds, which a float can hold, and nothing
    // carries.
    dms_angle a = dms_from_degrees(10.9999999999, true);
    EXPECT_EQ(a.degrees, 11);
    EXPECT_EQ(a.minutes, 0);
    EXPECT_EQ(a.seconds, 0.0f);
    a = dms_from_degrees(10.99999999, true);
    EXPECT_EQ(a.degrees, 10);
    EXPECT_EQ(a.minutes, 59);
    EXPECT_NEAR(a.seconds, 59.999966f, 1e-5);
    // The sign lives in the hemisphere letter, since a degree field of 0 cannot carry one: -0.5
    // becomes 0 degrees 30 minutes W. The flag chooses between N and S for latitudes and E and W
    // for longitudes.
    a = dms_from_degrees(-0.5, false);
    EXPECT_EQ(a.degrees, 0);
    EXPECT_EQ(a.minutes, 30);
    EXPECT_EQ(a.hemisphere, 'W');
    // The letter follows the sign bit and not a comparison with zero, so negative zero is written
    // as S.
    EXPECT_EQ(dms_from_degrees(-0.0, true).hemisphere, 'S');
    EXPECT_EQ(dms_from_degrees(0.0, false).hemisphere, 'E');
    // Reading 0 W gives negative zero, which compares equal to 0.0. The sign bit therefore has to
    // be tested separately, and it is what makes the letter come out as W again on the next write.
    const double zero_west = dms_to_degrees(dms_angle{0, 0, 0.0f, 'W'});
    EXPECT_EQ(zero_west, 0.0);
    EXPECT_TRUE(std::signbit(zero_west));
    EXPECT_DOUBLE_EQ(dms_to_degrees(dms_angle{52, 30, 0.0f, 's'}), -52.5);
    EXPECT_NEAR(dms_to_radians(dms_angle{90, 0, 0.0f, 'N'}), M_PI / 2, 1e-15);
    // Unwritable values do not overflow the degrees.
    EXPECT_EQ(dms_from_degrees(std::nan(""), true).degrees, 0);
    EXPECT_EQ(dms_from_degrees(-1e300, false).hemisphere, 'W');
}

TEST(GeodeticRecords, DmsWriteReadWriteIsStable)
{
    // The fixed seed makes a run repeat the same values, so a failure can be reproduced from the
    // value printed with it.
    std::mt19937_64 random(33);
    std::uniform_real_distribution<double> angle(-180.0, 180.0);
    for (int i = 0; i < 20000; ++i) {
        // The first 3600 values are tenths of a degree plus whole minutes, which lie right on the
        // borders where rounding has to carry. For i = 1801 the value is 0.1 + 2 / 60 degrees,
        // exactly 8 minutes on paper, and it may not appear as 7 minutes 60 seconds. The rest are
        // random.
        const double value = i < 3600 ? (i - 1800) / 10.0 + (i % 7) / 60.0 : angle(random);
        const dms_angle first = dms_from_degrees(value, i % 2 == 0);
        const dms_angle second = dms_from_degrees(dms_to_degrees(first), i % 2 == 0);
        ASSERT_EQ(first.degrees, second.degrees) << value;
        ASSERT_EQ(first.minutes, second.minutes) << value;
        ASSERT_EQ(first.seconds, second.seconds) << value;
        ASSERT_EQ(first.hemisphere, second.hemisphere) << value;
        ASSERT_LT(first.seconds, 60.0f);
        ASSERT_LT(first.minutes, 60);
        // The bound is 8e-6 seconds of arc expressed in degrees, about two steps of a float close
        // to 60 seconds. It limits how far the first write may move a value, while the checks
        // above demand that the second write moves nothing.
        ASSERT_NEAR(dms_to_degrees(first), value, 1e-6 / 3600 * 8) << value;
    }
    // Stored blocks read as degrees and written again: seconds a double holds only to a few float
    // steps (large angles, tiny seconds beside whole minutes) settle at the first write.
    const auto same = [](const dms_angle& a, const dms_angle& b) {
        return a.degrees == b.degrees && a.minutes == b.minutes && a.seconds == b.seconds &&
               a.hemisphere == b.hemisphere;
    };
    std::vector<dms_angle> stored{{170, 5, 0.000494549575f, 'E'},
                                  {0, 52, 1.65045981e-06f, 'E'},
                                  {285739, 38, 2.23658252f, 'W'},
                                  {148225, 11, 0.438695639f, 'E'},
                                  {44, 4, 0.000358297548f, 'N'}};
    std::uniform_int_distribution<std::int32_t> degrees(0, 999999), minutes(0, 59);
    std::uniform_real_distribution<float> seconds(0.0f, 60.0f);
    // Odd values of i keep degrees up to 999999, and even ones reduce them to 0 to 180. Halving
    // the seconds up to 39 times produces tiny values beside whole minutes, where a double holding
    // degrees has few digits left for them.
    for (int i = 0; i < 20000; ++i)
        stored.push_back({degrees(random) % (i % 2 ? 1000000 : 181), minutes(random),
                          std::ldexp(seconds(random), -(i % 40)), i % 3 ? 'E' : 'S'});
    for (const dms_angle& block : stored) {
        const bool latitude = block.hemisphere == 'S';
        // The first write may differ from the stored block. What is required is that the second
        // write equals the first, so the comparison is between those two and leaves the block
        // itself out.
        const dms_angle first = dms_from_degrees(dms_to_degrees(block), latitude);
        const dms_angle second = dms_from_degrees(dms_to_degrees(first), latitude);
        ASSERT_TRUE(same(first, second)) << block.degrees << " " << block.minutes << " " << block.seconds;
    }
}

TEST(GeodeticRecords, EveryKindHasItsSizeAndRoundTripsByteForByte)
{
    const record_map first = every_kind().to_records();
    // The list has to match what every_kind fills, since an id without a record stops the test.
    // Record 139 is left out because it is carried as plain bytes and has no struct that would fix
    // its length.
    for (std::int32_t id : {13, 16, 17, 18, 19, 20, 21, 22, 153, 188, 206, 228, 236, 237, 246, 247}) {
        ASSERT_TRUE(first.count(id)) << id;
        for (const record_bytes& image : first.at(id))
            EXPECT_EQ(image.size(), geodetic_record_size(id)) << id;
    }
    // format -> parse -> format
    const geodetic_records parsed = geodetic_records::from_index(index_of(first));
    const record_map second = parsed.to_records();
    // Equality holds even though some angles were rounded, because the rounding already happened
    // when the first map was written. Comparing with the structs of every_kind instead would fail,
    // for example on the parallel stored as 11.
    EXPECT_EQ(first, second);
    // and through a whole database image
    const std::string image = database_image(block_of(first), static_cast<std::uint32_t>(block_of(first).size()));
    std::istringstream in(image);
    stream_cursor cursor(in, image.size());
    EXPECT_EQ(parse_stream(cursor).to_records(), first);

    EXPECT_EQ(parsed.datums.at(2).name, "NTF");
    EXPECT_EQ(parsed.datums.at(2).code, 8903);
    EXPECT_TRUE(parsed.transformations.at(0).coordinate_frame());
    EXPECT_EQ(parsed.height->block.geoid_file, "egm2008-5.pgm");
    EXPECT_DOUBLE_EQ(parsed.transverse_mercator->longitude, 3.0);
    EXPECT_EQ(parsed.equidistant->parallel_1, 11.0);
    // the rates copy bytes 8..27 of their transformation
    const record_bytes& t = first.at(206).front();
    const record_bytes& r = first.at(246).front();
    // Record 206 is the transformation and 246 its rates. The 20 bytes compared are the part both
    // share, filled by copy_from, so a layout change in one of the two records shows up here.
    EXPECT_TRUE(std::equal(t.begin() + 8, t.begin() + 28, r.begin() + 8));
    // the height block is written twice
    const record_bytes& h = first.at(228).front();
    // Bytes 16 to 591 are repeated from 592 on, 576 bytes in each copy. A writer that changed one
    // copy alone would leave a record whose halves disagree.
    EXPECT_TRUE(std::equal(h.begin() + 16, h.begin() + 592, h.begin() + 592));
    // The number is put together from its bytes, lowest first, and the cast brings the sign back:
    // -999 is stored as 19 FC FF FF.
    EXPECT_EQ(std::int32_t(h[8] | h[9] << 8 | h[10] << 16 | h[11] << 24), -999);
}

TEST(GeodeticRecords, TextFieldsAreCutAndBounded)
{
    datum_record d;
    d.number = 1;
    d.name = "A datum name that is far too long";
    d.ellipsoid = "An ellipsoid name that is too long";
    // The name field keeps 18 characters, which here end in the blank after "that"; reading drops
    // it and leaves 17. The ellipsoid field keeps 19 and is cut in the middle of a word.
    const record_bytes image = d.write();
    const datum_record back = datum_record::read(image);
    EXPECT_EQ(back.name, "A datum name that");  // cut to 18 characters, the trailing blank dropped
    EXPECT_EQ(back.name.size(), 17u);
    EXPECT_EQ(back.ellipsoid, "An ellipsoid name t");
    // Cutting happens once: a record that was read back with shortened texts writes the same bytes
    // again.
    EXPECT_EQ(datum_record::read(datum_record(back).write()).write(), image);

    // The unit name keeps 35 characters and the projection name 59. The foreign field below yields
    // 36 characters from the same place, which shows that the writer gives up the last byte of the
    // field for the terminating zero.
    user_unit_record u{std::string(40, 'x'), 2.0};
    EXPECT_EQ(user_unit_record::read(u.write()).name.size(), 35u);
    projection_record p{1, 0.0, std::string(70, 'p'), 0, 0};
    EXPECT_EQ(projection_record::read(p.write()).name.size(), 59u);

    // A foreign field without a NUL ends at the field's end.
    record_bytes foreign = user_unit_record{"m", 1.0}.write();
    // Forty bytes are filled, so the character also stands in the four bytes after the name field.
    // Reading must stop at 36 by the field's length, since no zero byte marks the end.
    std::fill(foreign.begin(), foreign.begin() + 40, 'z');
    EXPECT_EQ(user_unit_record::read(foreign).name, std::string(36, 'z'));
    // Texts are stored in the legacy code page: the accented letter takes one byte and fits.
    user_unit_record accented{std::string(34, 'a') + "\xC3\xA9", 1.0};
    EXPECT_EQ(user_unit_record::read(accented.write()).name, accented.name);
    // A character cut at the field's end is cut whole.
    user_unit_record longer{std::string(35, 'a') + "\xC3\xA9", 1.0};
    EXPECT_EQ(user_unit_record::read(longer.write()).name, std::string(35, 'a'));
}

TEST(GeodeticRecords, ShortRecordsAreRefused)
{
    for (std::int32_t id : {13, 16, 17, 153, 206, 228, 236, 246, 247}) {
        // One byte too few is enough for a record to be left out of the index, so a reader working
        // from the index does not meet it. The direct reads at the end go around the index and
        // must throw instead of returning partly filled structs.
        const record_bytes shorter(geodetic_record_size(id) - 1, 0);
        record_map records;
        records[id].push_back(shorter);
        EXPECT_TRUE(index_of(records).empty()) << id;
    }
    EXPECT_THROW(datum_record::read(record_bytes(71, 0)), end_of_buffer_read_error);
    EXPECT_THROW(height_record::read(record_bytes(10, 0)), end_of_buffer_read_error);
}

TEST(GeodeticRecordParser, DamagedBlocksAndFiles)
{
    // The last entry claims more than the block holds: the entries before it count.
    std::vector<std::uint8_t> block;
    put_entry(block, rec_user_unit, user_unit_record{"foot", 0.3048}.write());
    put_entry(block, recDatum, datum_record{1, "OSGB 1936", "Airy 1830", 0, 0, 6377563.396, 1.0, 299.3249646}.write());
    // The header announces 5000 data bytes, but 20 follow. The indexer has to stop here and keep
    // what it has already found. If it trusted the size, it would read past the block.
    put_u32(block, 5000);
    block.push_back(0);
    put_u32(block, recDatum);
    block.insert(block.end(), 20, 0);
    // A datum entry of the wrong size is not indexed (it would be read past its data).
    std::vector<std::uint8_t> wrong_size;
    put_entry(wrong_size, recDatum, record_bytes(16, 7));
    // The entry of the wrong size goes to the front on purpose. Being skipped must not end the
    // walk, otherwise the valid unit and datum entries behind it would be lost.
    block.insert(block.begin(), wrong_size.begin(), wrong_size.end());

    const record_index index = build_record_index(block);
    // The good datum is the single one indexed out of three entries with that id: the 16-byte one
    // is refused for its size and the last one for running past the end. The assertion guards the
    // at() call on the next line.
    ASSERT_EQ(index.count(recDatum), 1u);
    EXPECT_EQ(index.at(recDatum).size(), 1u);
    const geodetic_records records = geodetic_records::from_index(index);
    ASSERT_EQ(records.datums.size(), 1u);
    EXPECT_EQ(records.datums[0].name, "OSGB 1936");
    EXPECT_FALSE(first_record(index, rec_user_unit).empty());
    EXPECT_TRUE(first_record(index, rec_projection).empty());

    // The cursor is told the true size of the image, so any size error seen here comes from the
    // numbers inside the image and not from the way it is opened.
    auto parse_image = [](const std::string& image) {
        std::istringstream in(image);
        stream_cursor cursor(in, image.size());
        return parse_stream(cursor);
    };
    auto expect_geo_error = [&](const std::string& image, const char* message) {
        try {
            parse_image(image);
            ADD_FAILURE() << "no throw";
        } catch (const geo_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    // Three images that end in the same message: no blocks at all, a header block that is present
    // but empty, and a foreign block claiming 65535 bytes with nothing behind it. A caller can
    // thus treat them alike as "no records here".
    expect_geo_error(std::string(4, '\0'), "zdb parser - no P2/94 record available");
    expect_geo_error(database_image({}, 0), "zdb parser - no P2/94 record available");
    expect_geo_error(std::string("\x02\x00\x00\x00\x07\x00\x00\x00\xff\xff\x00\x00", 12),
                     "zdb parser - no P2/94 record available");
    // A header block that declares one byte more than the file holds is an error, whereas a broken
    // entry inside a complete block is tolerated: the next line reads the same damaged block and
    // still gets its one datum.
    EXPECT_THROW(parse_image(database_image(block, static_cast<std::uint32_t>(block.size() + 1))), array_read_error);
    EXPECT_EQ(parse_image(database_image(block, static_cast<std::uint32_t>(block.size()))).datums.size(), 1u);
    try {
        parse_file("/nonexistent/template.zdb");
        FAIL() << "no throw";
    } catch (const geo_error& e) {
        EXPECT_STREQ(e.what(), "zdb parser - could not open file stream");
    }
}

TEST(GeodeticRecordParser, UserAndAngularUnits)
{
    geodetic_records records;
    // Without a unit record lengths are in metres, factor 1. A record with factor 0 is handled the
    // same way further down, which keeps a zero out of later divisions by the unit.
    EXPECT_DOUBLE_EQ(parse_user_unit(records).factor, 1.0);
    records.user_unit = user_unit_record{"Feet", 0.3048};
    const unit_of_measure feet = parse_user_unit(records);
    EXPECT_DOUBLE_EQ(feet.factor, 0.3048);
    EXPECT_EQ(feet.kind, unit_kind_length);
    records.user_unit = user_unit_record{"nothing", 0.0};
    EXPECT_DOUBLE_EQ(parse_user_unit(records).factor, 1.0);
    const unit_of_measure degrees = parse_angular_unit();
    EXPECT_DOUBLE_EQ(degrees.factor, 0.017453292519943295);
    EXPECT_EQ(degrees.kind, unit_kind_angle);
}

TEST(GeodeticRecords, CodeTables)
{
    // The pointer is asserted first because the lines below dereference it. Type 1000 exists but
    // names parameter record 0, meaning it has none, while 24 is not in the table and gives a null
    // pointer. Callers have to keep these two cases apart.
    ASSERT_NE(find_projection_type(23), nullptr);
    EXPECT_STREQ(find_projection_type(23)->library_class, "transverse_mercator_south");
    EXPECT_EQ(find_projection_type(15)->parameter_record, 237);
    EXPECT_EQ(find_projection_type(1000)->parameter_record, 0);
    EXPECT_EQ(find_projection_type(24), nullptr);
    EXPECT_EQ(datum_shift_method_name(2), "NAD27 to NAD83 using NADCON ");
    EXPECT_EQ(datum_shift_method_name(17), "UNSUPPORTED");
    // Method code 9613 covers two shift methods, and the file name decides: a name containing hpgn
    // in either letter case gives 3, others such as conus.las give 2. The OSTN files below share
    // method code 9633 and are likewise told apart by name.
    EXPECT_EQ(to_datum_shift_method(9613, "conus_HPGN.las"), 3);
    EXPECT_EQ(to_datum_shift_method(9613, "conus.las"), 2);
    EXPECT_EQ(shift_codes_of_method(9633, "OSTN02_NTv2.gsb").shift_model, 53);
    EXPECT_EQ(shift_codes_of_method(9633, "OSTN15_NTv2.gsb").shift_method, 16);
    // The value -1 stands for "not determined". A transformation_grid has a method but no model
    // that its class and variant could settle, so one half of the answer can be known while the
    // other stays -1.
    EXPECT_EQ(shift_codes_of_method(4242, "").shift_method, -1);
    EXPECT_EQ(shift_codes_of_operation("norway_offshore_transformation", 2).shift_model, 201);
    EXPECT_EQ(shift_codes_of_operation("norway_offshore_transformation", 1).shift_model, 101);
    EXPECT_EQ(shift_codes_of_operation("transformation_grid", 3).shift_method, 12);
    EXPECT_EQ(shift_codes_of_operation("transformation_grid", 3).shift_model, -1);
    EXPECT_EQ(shift_codes_of_operation("transformation_matrix_epoch", 3).shift_model, 160);
    EXPECT_EQ(shift_codes_of_operation("transformation_matrix", 4).shift_method, -1);
    // The datum index passed in is kept, while the other fields take the neutral values that ask
    // for no height model: geoid datum 0 and level code 1000.
    const height_record none = height_record::without_vertical_datum(-2);
    EXPECT_EQ(none.block.datum, -2);
    EXPECT_EQ(none.block.geoid_datum, 0);
    EXPECT_EQ(none.block.level_code, 1000);
}

#include "geodesy-lib/db/DatumRecords.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"

TEST(DatumRecords, ParsedDatumsFollowTheirRules)
{
    geodetic_records records;
    records.datums = {
        datum_record{1, "NTF", "Clarke 1880 (IGN)", 8903, 8900, 6378249.2, 1.0, 293.4660212936269},
        datum_record{2, "Feet axis", "WGS 84", 0, 0, 6378137.0, 0.3048, 298.257223563},
        datum_record{3, "Sphere", "Sphere", 0, 0, 6371000.0, 1.0, 99999999999999.0},
        datum_record{4, "NAD27", "Clarke 1866", 8901, 8900, 6378206.4, 1.0, 294.9786982},
        datum_record{6, "Out of range", "WGS 84", 0, 0, 6378137.0, 1.0, 298.257223563},
    };
    coordinate_manager manager;
    // The user unit is read before the datums, because axis lengths are taken in it and not in the
    // record's own factor. There is no unit record here, so the axis of "Feet axis" stays 6378137
    // although its factor is 0.3048.
    parse_units(records, manager);
    parse_geodetic_datums(records, manager);
    // slot 5 is empty: datums after it are not added
    ASSERT_EQ(manager.datum_count(), 4u);
    EXPECT_EQ(manager.get_datum(0)->name(), "NTF (Paris)");
    // Marker 8900 says that the code next to it names a prime meridian. Code 8903 is Paris,
    // 2.33722917 degrees east of Greenwich, and adds its name in brackets; 8901 is Greenwich
    // itself and leaves the name alone.
    EXPECT_NEAR(manager.get_datum(0)->meridian.longitude, 2.33722917 * M_PI / 180.0, 1e-9);
    EXPECT_DOUBLE_EQ(manager.get_datum(1)->ellipsoid.semi_major_axis, 6378137.0);  // user unit, not feet
    // The record has no flag for a sphere. An inverse flattening of about 1e14 serves as one and
    // must become exactly 0, not a flattening of 1e-14, so that later tests for a sphere work.
    EXPECT_EQ(manager.get_datum(2)->ellipsoid.flattening, 0.0);
    EXPECT_EQ(manager.get_datum(3)->name(), "NAD27");  // Greenwich adds nothing
    EXPECT_NEAR(1.0 / manager.get_datum(3)->ellipsoid.flattening, 294.9786982, 1e-9);
    // The first datum in the list becomes the survey datum. Its full name including the suffix is
    // used, because datums are looked up by name.
    EXPECT_EQ(manager.survey_datum_name(), "NTF (Paris)");

    // The name is not decorated twice; a HARN marker adds its suffix.
    geodetic_records again;
    again.datums = {datum_record{1, "NTF (Paris)", "Clarke 1880 (IGN)", 8903, 8900, 6378249.2, 1.0, 293.4660212936269},
                    datum_record{2, "NAD83", "GRS 1980", 5, 3, 6378137.0, 1.0, 298.257222101}};
    coordinate_manager second;
    parse_geodetic_datums(again, second);
    EXPECT_EQ(second.get_datum(0)->name(), "NTF (Paris)");
    EXPECT_EQ(second.get_datum(1)->name(), "NAD83 (HARN)");

    // Marker 0 with a code is resolved through the catalogue.
    datum_record coded{1, "X", "WGS 84", 12, 0, 6378137.0, 1.0, 298.257223563};
    EXPECT_EQ(resolve_datum_marker(coded, {}), -1);
    // The look-up supplies method 9613 and a file with hpgn in its name, which together mean
    // marker 3, the same rule as in to_datum_shift_method. With no look-up the marker cannot be
    // found and is -1.
    EXPECT_EQ(
        resolve_datum_marker(coded,
                             [](std::int32_t) {
                                 return std::optional<shift_model_entry>(shift_model_entry{9613, "conus_hpgn.las"});
                             }),
        3);
}

TEST(DatumRecords, FormattedDatumsReadBackAndNumberDensely)
{
    coordinate_manager manager;
    manager.add_geodetic_datum(
        geodetic_datum("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
    geodetic_datum added = geodetic_datum::wgs_84();
    added.set_name("Added WGS 84");
    // Status 11 marks a datum as added by the library. It stands between two others on purpose:
    // dropping it must not leave a gap in the written numbers, since a reader stops at the first
    // missing number.
    added.set_status(11);
    manager.add_geodetic_datum(added);
    manager.add_geodetic_datum(
        geodetic_datum("NTF (Paris)", datum_ellipsoid::clarke_1880_ign(), datum_meridian::paris()));
    manager.add_geodetic_datum(
        geodetic_datum("Sphere", datum_ellipsoid("Sphere", 6371000.0, 0.0), datum_meridian::greenwich()));
    manager.set_survey_datum_name("ED50");

    const formatted_datums first = format_geodetic_datums(manager, 0.0);
    ASSERT_TRUE(first.ok);
    ASSERT_EQ(first.records.size(), 3u);
    EXPECT_EQ(first.records[1].number, 2);
    EXPECT_EQ(first.records[1].name, "NTF");
    EXPECT_EQ(first.records[1].marker, 8900);
    EXPECT_EQ(first.records[2].inverse_flattening, sphere_inverse_flattening);
    // The map leads from the index in the manager to the number in the records. Index 2 is the
    // Paris datum and gets number 2, since index 1 was dropped and has no entry. Shifts and height
    // selectors need this map, as their datum references change with it.
    EXPECT_EQ(first.numbers.at(2), 2);
    EXPECT_EQ(first.numbers.count(1), 0u);
    ASSERT_EQ(first.messages.size(), 1u);
    EXPECT_EQ(first.messages[0], ": dropping geodetic_datum: Added WGS 84:1 (status added)");

    // records -> manager -> records gives the same bytes
    geodetic_records records;
    records.datums = first.records;
    coordinate_manager read_back;
    parse_geodetic_datums(records, read_back);
    ASSERT_EQ(read_back.datum_count(), 3u);
    // The bytes are compared with a second write from a fresh manager. The library-added datum is
    // gone by then, so this manager holds three datums and needs no dropping.
    const formatted_datums second = format_geodetic_datums(read_back, 0.0);
    ASSERT_EQ(second.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(first.records[i].write(), second.records[i].write()) << i;

    // A user unit in feet carries the axis in feet.
    const formatted_datums feet = format_geodetic_datums(manager, 0.304800609601219);
    EXPECT_NEAR(feet.records[0].semi_major, 6378388.0 / 0.304800609601219, 1e-6);
    EXPECT_EQ(feet.records[0].unit_factor, 0.304800609601219);

    coordinate_manager empty;
    const formatted_datums none = format_geodetic_datums(empty, 0.0);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.messages.at(0), ": coordinate_manager::datum_count() returned zero geodetic datums");
}

#include "geodesy-lib/db/ProjectionRecords.h"
#include "geodesy-lib/db/SetupRecords.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/grids/GeoidModels.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/projections/MapProjection.h"
#include "geodesy-lib/projections/TransverseMercator.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"

namespace {

geodetic_records utm_records(std::int32_t type, double false_easting, double unit_factor)
{
    // The base set-up that other tests reshape: one WGS 84 datum, a user unit of US survey feet,
    // and a transverse Mercator at 3 degrees east with scale 0.9996. A caller with another
    // projection type has to reset the transverse Mercator record and fill its own. A unit factor
    // of 0 means that lengths are in the user unit.
    geodetic_records r;
    r.user_unit = user_unit_record{"US survey foot", 0.304800609601219};
    r.datums = {datum_record{1, "WGS 84", "WGS 84", 0, 0, 6378137.0, 1.0, 298.257223563}};
    r.projection = projection_record{type, unit_factor, "Grid", 0, 0};
    r.transverse_mercator = transverse_mercator_record{0, 0.0, 3.0, 0.0, false_easting, 0.9996};
    return r;
}

// Catalogue entries of the geoid model 55 and the level model 1055; none for other codes.
std::shared_ptr<wkt::geoid_model_info> test_geoid_entry(std::int32_t code, const std::string& file)
{
    // Returning null for other codes lets a test ask for a model the catalogue does not hold, such
    // as 56. The entry takes its file name from the request, so what is written back can be
    // compared with what was asked for.
    if (code != 55 && code != 1055)
        return nullptr;
    auto entry = std::make_shared<wkt::geoid_model_info>();
    entry->zel_id = static_cast<wkt::model_id>(code);
    entry->id_is_code = true;
    entry->name = code == 55 ? "Test geoid" : "Test level";
    entry->geoid_model_file = file;
    entry->file_format = "zgf";
    return entry;
}

coordinate_manager manager_of(const geodetic_records& records)
{
    // The order matters: the projection takes its ellipsoid from the survey datum and its lengths
    // may be in the user unit, so both must be in place first. The result of the projection parse
    // is not returned; a caller sees a failure as a null projection in the manager.
    coordinate_manager manager;
    parse_units(records, manager);
    parse_geodetic_datums(records, manager);
    parse_map_projection(records, manager);
    return manager;
}

}  // namespace

TEST(ProjectionRecords, TransverseMercatorKindsReadAndWriteBack)
{
    // UTM zone 31 north, lengths in metres (factor 1 in record 16).
    coordinate_manager utm = manager_of(utm_records(3, 500000.0, 1.0));
    ASSERT_NE(utm.get_map_projection(), nullptr);
    // The written type follows the parameters and not the type that was read. Type 3 with a
    // meridian of 3 degrees, scale 0.9996 and a false easting of 500000 m is recognised as UTM
    // north, so it comes out as type 1, zone 31, with the standard name in place of "Grid".
    const formatted_projection first = format_map_projection(utm);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.header->type, 1);
    EXPECT_EQ(first.header->name, "Universal Transverse Mercator (North Hemisphere)");
    EXPECT_EQ(first.transverse_mercator->zone, 31);
    EXPECT_DOUBLE_EQ(first.transverse_mercator->false_easting, 500000.0);
    EXPECT_EQ(first.transverse_mercator->false_northing, 0.0);

    // format -> parse -> format gives the same bytes
    geodetic_records again = utm_records(0, 0.0, 0.0);
    again.projection = first.header;
    again.transverse_mercator = first.transverse_mercator;
    coordinate_manager read_back = manager_of(again);
    const formatted_projection second = format_map_projection(read_back);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(first.header->write(), second.header->write());
    EXPECT_EQ(first.transverse_mercator->write(), second.transverse_mercator->write());

    // The projection reads points as one built directly.
    const point3d p{3.5 / 57.29577951308232, 52.0 / 57.29577951308232, 0.0};
    // Comparing bytes alone would miss an error made alike in reading and writing. A projection
    // built straight from the constructor gives an independent answer for the same point.
    const transverse_mercator direct(datum_ellipsoid::wgs_84(), {3.0 / 57.29577951308232, 0.0}, {500000.0, 0.0},
                                     0.9996);
    const point3d a = read_back.get_map_projection()->forward(p);
    const point3d b = direct.forward(p);
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);

    // A plain transverse Mercator (false easting 400000) is type 3, zone 0.
    coordinate_manager plain = manager_of(utm_records(1, 400000.0, 1.0));
    const formatted_projection tm = format_map_projection(plain);
    ASSERT_TRUE(tm.ok);
    EXPECT_EQ(tm.header->type, 3);
    EXPECT_EQ(tm.transverse_mercator->zone, 0);
    EXPECT_EQ(tm.header->name, "Grid");

    // Factor 0 takes the user unit: the false easting is in US survey feet.
    coordinate_manager feet = manager_of(utm_records(3, 1312333.0, 0.0));
    ASSERT_NE(feet.get_map_projection(), nullptr);
    // The manager works in metres: 1312333 survey feet are about 399999.90 m. On writing, the
    // value is divided by the same factor, and that factor now stands in the header where 0 was
    // read.
    EXPECT_NEAR(feet.get_map_projection()->get_false_origin().first, 1312333.0 * 0.304800609601219, 1e-6);
    const formatted_projection in_feet = format_map_projection(feet);
    EXPECT_NEAR(in_feet.transverse_mercator->false_easting, 1312333.0, 1e-6);
    EXPECT_DOUBLE_EQ(in_feet.header->unit_factor, 0.304800609601219);
}

TEST(ProjectionRecords, OtherTypesAndMissingRecords)
{
    geodetic_records records = utm_records(1000, 0.0, 1.0);
    // Type 1000 is a geographic grid without a parameter record. Taking the record away shows that
    // it is not asked for, in contrast to type 1 below, where its absence makes the parse fail.
    records.transverse_mercator.reset();
    coordinate_manager geographic = manager_of(records);
    ASSERT_NE(geographic.get_map_projection(), nullptr);
    const formatted_projection grid = format_map_projection(geographic);
    ASSERT_TRUE(grid.ok);
    EXPECT_EQ(grid.header->type, 1000);
    EXPECT_FALSE(grid.transverse_mercator.has_value());

    geodetic_records missing = utm_records(1, 500000.0, 1.0);
    missing.transverse_mercator.reset();
    coordinate_manager none;
    parse_geodetic_datums(missing, none);
    // A failed parse returns false and leaves the manager without a projection, so formatting it
    // afterwards reports the missing projection. The same manager is then tried with type 24,
    // which the table does not know.
    EXPECT_FALSE(parse_map_projection(missing, none));
    EXPECT_EQ(none.get_map_projection(), nullptr);
    EXPECT_FALSE(parse_map_projection(utm_records(24, 0.0, 1.0), none));
    const formatted_projection nothing = format_map_projection(none);
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(nothing.messages,
              std::vector<std::string>{": coordinate_manager::get_map_projection() returned nullptr"});
    // A projection without a survey datum writes nothing either.
    coordinate_manager no_datum;
    no_datum.set_map_projection(
        new transverse_mercator(datum_ellipsoid::wgs_84(), {0.05, 0.0}, {500000.0, 0.0}, 0.9996), false);
    const formatted_projection without_datum = format_map_projection(no_datum);
    EXPECT_FALSE(without_datum.ok);
    EXPECT_FALSE(without_datum.header.has_value());
    EXPECT_EQ(without_datum.messages,
              std::vector<std::string>{": coordinate_manager::get_survey_datum() returned nullptr"});
}

TEST(ProjectionRecords, ShiftModelCodeAddsTheProjectedGridShift)
{
    // The catalogue knows the single code 53. Its file name is a stem, to which the reader adds
    // the east and north endings.
    const shift_model_lookup lookup = [](std::int32_t code) -> std::optional<shift_model_entry> {
        if (code == 53)
            return shift_model_entry{7952, "OSTN02_"};
        return std::nullopt;
    };
    // The grid is returned by value because the manager ends with this lambda and a pointer into
    // it would dangle. The copy holds just the grid_object part, which has the two file names; the
    // settings need the real object and are checked in a separate block below.
    const auto grid_of = [&](std::int16_t model, std::int16_t method) {
        geodetic_records records = utm_records(3, 400000.0, 1.0);
        records.projection->shift_model = model;
        records.projection->shift_method = method;
        coordinate_manager manager;
        parse_units(records, manager);
        parse_geodetic_datums(records, manager);
        EXPECT_TRUE(parse_map_projection(records, manager, lookup));
        const grid_object* g = manager.projection_grid();
        return g ? std::optional<grid_object>(*g) : std::nullopt;
    };
    // Code 53 with method 6: the entry's file name followed directly by "E.BIN" and "N.BIN", as an
    // east/north grid pair in projected coordinates.
    const std::optional<grid_object> ostn = grid_of(53, 6);
    ASSERT_TRUE(ostn.has_value());
    EXPECT_EQ(ostn->first, "OSTN02_E.BIN");
    EXPECT_EQ(ostn->second, "OSTN02_N.BIN");
    {
        geodetic_records records = utm_records(3, 400000.0, 1.0);
        records.projection->shift_model = 53;
        records.projection->shift_method = 6;
        coordinate_manager manager;
        parse_geodetic_datums(records, manager);
        parse_map_projection(records, manager, lookup);
        // The cast succeeds because the manager is still alive here and holds the full
        // projection_grid_file. The settings must say that the shifts apply to projected
        // coordinates, otherwise easting and northing would be taken for angles.
        const auto* file = dynamic_cast<const projection_grid_file*>(manager.projection_grid());
        ASSERT_NE(file, nullptr);
        ASSERT_NE(file->settings(), nullptr);
        EXPECT_EQ(file->settings()->file_format, format_eednnd);
        EXPECT_TRUE(file->settings()->is_projected());
        EXPECT_EQ(file->settings()->dimensions, shift_dimensions_position);
    }
    // No code, no method, or a code the catalogue does not know: no grid shift.
    EXPECT_FALSE(grid_of(0, 6).has_value());
    EXPECT_FALSE(grid_of(53, 0).has_value());
    EXPECT_FALSE(grid_of(-53, 6).has_value());
    EXPECT_FALSE(grid_of(54, 7).has_value());
}

TEST(ProjectionRecords, ProjectionGridShiftWritesItsCodesBack)
{
    const shift_model_lookup lookup = [](std::int32_t code) -> std::optional<shift_model_entry> {
        if (code == 53)
            return shift_model_entry{7952, "OSTN02_"};
        return std::nullopt;
    };
    // The way back from file to code uses the stem without the ending "E.BIN" as its key, so the
    // writer has to cut the east file's name before asking.
    const shift_file_lookup by_file = [](const std::string& key) -> std::optional<shift_model_code> {
        if (key == "OSTN02_")
            return shift_model_code{53, shift_model_entry{7952, "OSTN02_"}};
        return std::nullopt;
    };
    geodetic_records records = utm_records(3, 400000.0, 1.0);
    records.projection->shift_model = 53;
    records.projection->shift_method = 6;
    coordinate_manager manager;
    parse_units(records, manager);
    parse_geodetic_datums(records, manager);
    ASSERT_TRUE(parse_map_projection(records, manager, lookup));
    const formatted_projection written = format_map_projection(manager, by_file);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.header->shift_model, 53);
    EXPECT_EQ(written.header->shift_method, 6);
    // The header is compared with the record that was put in, not with a second write. That works
    // here because the type, name and factor chosen are ones the writer does not change.
    EXPECT_EQ(written.header->write(), records.projection->write());
    EXPECT_TRUE(written.messages.empty());

    // A grid file the catalogue does not know: reported, codes 0, the projection still written.
    manager.set_projection_grid(projected_shift_grid("C:\\grids\\LOCAL_E.BIN", "C:\\grids\\LOCAL_N.BIN"));
    // An unknown grid file is not an error of the projection: the result is still ok, but both
    // codes are 0 and the message names the file with its full path. Someone who ignores the
    // messages loses the grid without noticing, so the count is checked as well.
    const formatted_projection unknown = format_map_projection(manager, by_file);
    ASSERT_TRUE(unknown.ok);
    EXPECT_EQ(unknown.header->shift_model, 0);
    EXPECT_EQ(unknown.header->shift_method, 0);
    ASSERT_EQ(unknown.messages.size(), 1u);
    EXPECT_EQ(unknown.messages[0], ": default_shift_model_list().from_shift_file() failed to return a shift for file: "
                                   "C:\\grids\\LOCAL_E.BIN");
    // Without a grid: no codes and no report.
    manager.set_projection_grid(nullptr, false);
    const formatted_projection plain = format_map_projection(manager, by_file);
    EXPECT_EQ(plain.header->shift_model, 0);
    EXPECT_TRUE(plain.messages.empty());
}

// Type 14: the oblique stereographic with the RDNAPTRANS correction grid, whatever record 16's
// shift codes and the latitude at 56 hold; written back as 14 only on a grid whose two files both
// name RDNAPTRANS.
TEST(ProjectionRecords, RdnaptransGridReadsAndWritesAsType14)
{
    // Starts from the transverse Mercator set-up and swaps the datum and the parameter record. The
    // azimuthal record takes latitude before longitude and northing before easting, the reverse of
    // the coordinate pairs used by the projection classes.
    const auto rd_records = [](std::int16_t model, std::int16_t method, double latitude_56) {
        geodetic_records r = utm_records(14, 0.0, 1.0);
        r.transverse_mercator.reset();
        r.datums = {datum_record{1, "Amersfoort", "Bessel 1841", 0, 0, 6377397.155, 1.0, 299.1528128}};
        r.projection->name = "RD New";
        r.projection->shift_model = model;
        r.projection->shift_method = method;
        r.azimuthal = azimuthal_record{52.15616056, 5.38763889, 463000.0, 155000.0, 0.9999079, latitude_56};
        return r;
    };
    // This catalogue knows code 53 on purpose. If type 14 followed the shift codes of the header,
    // the second case would end up with the OSTN02 files instead of the fixed pair.
    const shift_model_lookup ostn = [](std::int32_t code) -> std::optional<shift_model_entry> {
        if (code == 53)
            return shift_model_entry{7952, "OSTN02_"};
        return std::nullopt;
    };
    struct read_case {
        std::int16_t model, method;
        double latitude_56;
    };
    for (const read_case c :
         {read_case{0, 0, 0.0}, read_case{53, 6, 0.0}, read_case{-7, 99, 0.0}, read_case{158, 15, 52.0}}) {
        coordinate_manager manager;
        const geodetic_records records = rd_records(c.model, c.method, c.latitude_56);
        parse_units(records, manager);
        parse_geodetic_datums(records, manager);
        ASSERT_TRUE(parse_map_projection(records, manager, ostn)) << c.model;
        EXPECT_EQ(manager.get_map_projection()->type_code(), four_cc("fost")) << c.model;
        const auto* grid = dynamic_cast<const projection_grid_file*>(manager.projection_grid());
        ASSERT_NE(grid, nullptr) << c.model;
        EXPECT_EQ(grid->first, "RDNAPTRANSX2C.grd");
        EXPECT_EQ(grid->second, "RDNAPTRANSY2C.grd");
        ASSERT_NE(grid->settings(), nullptr);
        EXPECT_TRUE(grid->settings()->is_projected());
        EXPECT_EQ(grid->settings()->file_format, format_dsbb);
        EXPECT_EQ(manager.get_projection().get_grid()->operation_type(), operation_grid_position);
        // The set-up's angular unit (the built-in one of its factor, else as named), or degrees
        // when it has no name.
        EXPECT_EQ(manager.get_map_projection()->get_angle_unit().name(), unit_of_measure::degree().name());
        // The factor 0.0123 belongs to no built-in unit, so the name decides. With a name the unit
        // is used as it is, and without one the projection falls back to degrees. Parsing again
        // into the same manager replaces the earlier projection, so the new unit takes effect.
        unit_of_measure own(0.0123, unit_kind_angle);
        own.set_name("own angle");
        manager.angular_unit() = own;
        parse_map_projection(records, manager, ostn);
        EXPECT_EQ(manager.get_map_projection()->get_angle_unit().name(), "own angle");
        manager.angular_unit() = unit_of_measure(0.0123, unit_kind_angle);
        parse_map_projection(records, manager, ostn);
        EXPECT_EQ(manager.get_map_projection()->get_angle_unit().name(), unit_of_measure::degree().name());
    }

    // Records without a grid read into the same manager leave no grid behind.
    {
        coordinate_manager manager = manager_of(rd_records(0, 0, 0.0));
        ASSERT_NE(manager.projection_grid(), nullptr);
        geodetic_records plain = rd_records(0, 0, 0.0);
        // Type 10 uses the same azimuthal record but brings no grid. The parse has to clear the
        // grid left from type 14, otherwise the plain stereographic would be corrected by shifts
        // that are not its own.
        plain.projection->type = 10;
        ASSERT_TRUE(parse_map_projection(plain, manager));
        EXPECT_EQ(manager.projection_grid(), nullptr);
    }

    // Read, written, read and written again: the same bytes. A catalogue without an entry for the
    // grid's file leaves the codes 0 and says so.
    const shift_file_lookup by_file = [](const std::string&) -> std::optional<shift_model_code> {
        return std::nullopt;
    };
    // Joins the two records that make up this projection, so that one comparison covers both and a
    // failure in either is seen.
    const auto image = [](const formatted_projection& f) {
        record_bytes b = f.header->write();
        const record_bytes p = f.azimuthal->write();
        b.insert(b.end(), p.begin(), p.end());
        return b;
    };
    coordinate_manager first_read = manager_of(rd_records(0, 0, 0.0));
    // The grid is expressed by the type 14 itself, which is why both shift codes can be 0 without
    // losing it. The empty catalogue adds one message and the result stays ok.
    const formatted_projection first = format_map_projection(first_read, by_file);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.header->type, 14);
    EXPECT_EQ(first.azimuthal->true_scale_latitude, 0.0);
    EXPECT_EQ(first.header->shift_model, 0);
    EXPECT_EQ(first.header->shift_method, 0);
    ASSERT_EQ(first.messages.size(), 1u);
    EXPECT_EQ(first.messages[0],
              ": default_shift_model_list().from_shift_file() failed to return a shift for file: RDNAPTRANSX2C.grd");
    geodetic_records again = rd_records(0, 0, 0.0);
    again.projection = first.header;
    again.azimuthal = first.azimuthal;
    coordinate_manager second_read = manager_of(again);
    const formatted_projection second = format_map_projection(second_read, by_file);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(image(second), image(first));

    // 14 only when both files name RDNAPTRANS (any letter case), else 10.
    struct write_case {
        const char* first;
        const char* second;
        std::int32_t type;
    };
    for (const write_case c :
         {write_case{"C:\\grids\\rdnaptransx2c.grd", "RdNapTransY2C.grd", 14},
          write_case{"LOCAL_E.BIN", "RDNAPTRANSY2C.grd", 10}, write_case{"RDNAPTRANSX2C.grd", "LOCAL_N.BIN", 10},
          write_case{"LOCAL_E.BIN", "LOCAL_N.BIN", 10}, write_case{nullptr, nullptr, 10}}) {
        // A null file name stands for "no grid", which must also give type 10. The manager is
        // reused across the cases, so the grid is set or cleared anew on each pass and no case
        // depends on the one before.
        if (c.first)
            first_read.set_projection_grid(projected_shift_grid(c.first, c.second));
        else
            first_read.set_projection_grid(nullptr, false);
        const formatted_projection written = format_map_projection(first_read, by_file);
        ASSERT_TRUE(written.ok);
        EXPECT_EQ(written.header->type, c.type) << (c.first ? c.first : "no grid");
    }
}

TEST(SetupRecords, HeightRecordGivesTheVerticalDatumAndItsModels)
{
    const geoid_model_lookup lookup = test_geoid_entry;
    // The caller supplies the manager because the returned datum is examined together with the
    // manager's models afterwards. Datums must be parsed before the height block, whose datum
    // fields are indices into them.
    const auto read = [&](const height_block& block, coordinate_manager& manager) {
        geodetic_records records = utm_records(3, 400000.0, 1.0);
        records.height = height_record{};
        records.height->block = block;
        parse_units(records, manager);
        parse_geodetic_datums(records, manager);
        return parse_vertical_datum(block, manager, lookup);
    };
    // The writer's initial values ask for nothing.
    {
        coordinate_manager manager;
        EXPECT_EQ(read(height_record::without_vertical_datum(0).block, manager), nullptr);
        EXPECT_EQ(manager.vertical_datum_count(), 0u);
    }
    height_block block;
    block.datum = 0;
    // The geoid model refers to the built-in WGS 84 and not to a datum of the set-up, while the
    // heights themselves and the level model refer to datum 0. The checks below keep these
    // references apart.
    block.geoid_datum = builtin_wgs84_index;
    block.geoid_code = 55;
    block.geoid_file = "geoid.zgf";
    block.level_datum = 0;
    block.level_code = 1055;
    block.level_file = "level.zgf";
    block.offset = 1.5;
    coordinate_manager manager;
    vertical_datum* v = read(block, manager);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->get_reference_key(), 0);
    const auto* models = manager.vertical_models_for(0);
    ASSERT_NE(models, nullptr);
    // The models must come in a fixed order: geoid, level, then offset. Empty slots are skipped
    // when collecting, so the size check that follows is what allows the first entries to be
    // addressed by index.
    std::vector<int> kinds;
    for (const auto& m : *models)
        if (m)
            kinds.push_back(m->variant);
    EXPECT_EQ(kinds, (std::vector<int>{height_model_geoid_grid, height_model_geoid_grid_2, height_model_fixed_offset}));
    ASSERT_EQ(kinds.size(), 3u);
    // The geoid model refers to WGS 84 and gets its ellipsoid, whatever the heights' datum.
    EXPECT_TRUE((*models)[0]->ellipsoid.is_wgs84(2, 0.0001));
    EXPECT_EQ((*models)[0]->reference_name, manager.builtin_datum_name(builtin_wgs84_index));
    EXPECT_EQ((*models)[1]->reference_key, 0);
    // Written back: the same codes, files, selectors and offset.
    std::vector<std::string> messages;
    // The writer gets the factor of the linear unit because the offset is stored in user units. It
    // was read with the same factor, so 1.5 comes back as 1.5.
    const height_record written = format_vertical_datum(manager, manager.linear_unit().factor, messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(written.block.datum, 0);
    EXPECT_EQ(written.block.geoid_datum, builtin_wgs84_index);
    EXPECT_EQ(written.block.geoid_code, 55);
    EXPECT_EQ(written.block.geoid_file, "geoid.zgf");
    EXPECT_EQ(written.block.level_code, 1055);
    EXPECT_EQ(written.block.level_file, "level.zgf");
    EXPECT_DOUBLE_EQ(written.block.offset, 1.5);
    EXPECT_GE(written.block.accuracy, 0.0);
    coordinate_manager again;
    vertical_datum* reread = read(written.block, again);
    ASSERT_NE(reread, nullptr);
    ASSERT_NE(again.vertical_models_for(0), nullptr);
    EXPECT_EQ(again.vertical_models_for(0)->size(), 3u);
    // Without a vertical datum: the default record.
    coordinate_manager plain;
    EXPECT_EQ(read(height_record::without_vertical_datum(0).block, plain), nullptr);
    EXPECT_EQ(format_vertical_datum(plain, 1.0, messages).write(), height_record::without_vertical_datum(0).write());
    // A datum index the set-up does not have, or a code the catalogue does not hold.
    height_block missing = block;
    // The set-up has one datum, so index 7 points nowhere and no vertical datum is made. This is
    // stricter than an unknown model code, where the vertical datum is still created.
    missing.datum = 7;
    coordinate_manager other;
    EXPECT_EQ(read(missing, other), nullptr);
    height_block unknown = block;
    // Nothing is left to add: geoid 56 is not in the catalogue, level code 1000 means no level
    // model, and an offset of 0 needs no model. The vertical datum exists without models.
    unknown.geoid_code = 56;
    unknown.level_code = 1000;
    unknown.offset = 0.0;
    coordinate_manager third;
    vertical_datum* bare = read(unknown, third);
    ASSERT_NE(bare, nullptr);
    const auto* none = third.vertical_models_for(0);
    EXPECT_TRUE(none == nullptr || none->empty());
}

TEST(SetupRecords, LocalGridRecordsReadAndWriteBack)
{
    // The projection has to be parsed before the local grid, since the grid ties local coordinates
    // to projected ones. The assertion inside the lambda leaves the lambda only, so later checks
    // in the test still run.
    const auto manager_with = [](const local_grid_record& grid, coordinate_manager& manager) {
        geodetic_records records = utm_records(3, 400000.0, 1.0);
        records.local_grid = grid;
        parse_units(records, manager);
        parse_geodetic_datums(records, manager);
        ASSERT_TRUE(parse_map_projection(records, manager));
        parse_engineering_grid(records, manager);
    };
    local_grid_record azimuth;
    azimuth.variant = 1001;
    azimuth.unit_factor = 1.0;
    azimuth.name = "Site grid";
    // The first six values describe the local side and the last six the global one: position,
    // height, angle and two scales. An entry at index 4 or 5 is therefore a local scale and one at
    // 10 or 11 a global scale.
    azimuth.values = {1000.0, 2000.0, 5.0, 12.5, 1.0002, 1.0003, 401000.0, 5702000.0, 7.0, 30.0, 0.9999, 0.9998};
    local_grid_record four = azimuth;
    four.variant = 1002;
    four.name = "Two points";
    // In variant 1002 the same twelve places hold two points on each side. Here a local line of
    // 100 along one axis corresponds to a global step of 70.7 in both axes, about 99.985 long, so
    // rotation and scale follow from the points and are not given.
    four.values = {0.0, 0.0, 1.0, 100.0, 0.0, 2.0, 400000.0, 5700000.0, 3.0, 400070.7, 5700070.7, 4.0};
    for (const local_grid_record& grid : {azimuth, four}) {
        coordinate_manager manager;
        manager_with(grid, manager);
        ASSERT_NE(manager.engineering_grid_object(), nullptr) << grid.variant;
        EXPECT_EQ(manager.get_item_name(setup_item_engineering_datum, false), grid.name);
        EXPECT_EQ(manager.engineering_grid_object()->method_authority().code(), 9621);
        const formatted_local_grid written = format_engineering_grid(manager);
        ASSERT_TRUE(written.ok);
        ASSERT_TRUE(written.record.has_value());
        EXPECT_EQ(written.record->variant, grid.variant);
        for (std::size_t i = 0; i < 12; ++i)
            EXPECT_NEAR(written.record->values[i], grid.values[i], 1e-9) << grid.variant << " value " << i;
        EXPECT_EQ(written.record->name, grid.name);
    }
    // Scales of 0: x becomes 1, y the scale in x.
    local_grid_record zero = azimuth;
    zero.values[4] = 0.0;
    zero.values[5] = 0.0;
    zero.values[10] = 1.0002;
    zero.values[11] = 0.0;
    coordinate_manager scaled;
    manager_with(zero, scaled);
    ASSERT_NE(scaled.engineering_grid_object(), nullptr);
    EXPECT_EQ(scaled.engineering_grid_object()->get_local_scales().x, 1.0);
    EXPECT_EQ(scaled.engineering_grid_object()->get_local_scales().y, 1.0);
    EXPECT_EQ(scaled.engineering_grid_object()->get_global_scales().x, 1.0002);
    EXPECT_EQ(scaled.engineering_grid_object()->get_global_scales().y, 1.0002);
    // Another variant: no engineering datum, and nothing written.
    local_grid_record other = azimuth;
    // An unknown variant in a record is passed over: no grid arises, and the writer then has
    // nothing to write, which is ok. Below, a grid that does exist but has a variant the record
    // cannot express is refused instead, because dropping it would lose data.
    other.variant = 1003;
    coordinate_manager none;
    manager_with(other, none);
    EXPECT_EQ(none.engineering_grid_object(), nullptr);
    const formatted_local_grid nothing = format_engineering_grid(none);
    EXPECT_TRUE(nothing.ok);
    EXPECT_FALSE(nothing.record.has_value());
    // A grid of a variant the record cannot hold is reported and not written.
    coordinate_manager odd;
    manager_with(azimuth, odd);
    odd.engineering_grid_object()->set_parameter_49(3, false);
    const formatted_local_grid refused = format_engineering_grid(odd);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.record.has_value());
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0], ": Unsupported engineering grid variant encountered: 3");
}

TEST(SetupRecords, WholeSetupRoundTripsThroughTheManager)
{
    geodetic_records stored = utm_records(1, 500000.0, 1.0);
    stored.datums.push_back(datum_record{2, "ED50", "International 1924", 0, 0, 6378388.0, 1.0, 297.0});
    coordinate_manager manager;
    init(stored, manager, false);
    ASSERT_EQ(manager.datum_count(), 2u);
    // The comparison starts from the first written records and not from the stored ones. No shift
    // joins ED50 to the survey datum, so it is not carried into the written set, and the stored
    // input would differ.
    const formatted_setup first = format_setup(manager);
    ASSERT_TRUE(first.ok);
    const record_map first_images = first.records.to_records();
    // A height record is written although the set-up has no vertical datum. It names datum 0 and
    // asks for no models, so reading it again adds nothing.
    ASSERT_TRUE(first_images.count(rec_height));
    EXPECT_EQ(first.records.height->block.datum, 0);

    coordinate_manager again;
    init(geodetic_records::from_index(index_of(first_images)), again, true);
    const formatted_setup second = format_setup(again);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.records.to_records(), first_images);

    // Reading an empty set-up is harmless and leaves an empty manager, but writing one fails and
    // has to say why.
    coordinate_manager empty;
    init(geodetic_records{}, empty, true);
    EXPECT_EQ(empty.datum_count(), 0u);
    const formatted_setup nothing = format_setup(empty);
    EXPECT_FALSE(nothing.ok);
    EXPECT_FALSE(nothing.messages.empty());
}

#include "geodesy-lib/operations/TransformationMatrix.h"

TEST(TransformationRecords, MatrixTransformationsWriteInTheRecordUnitsAndReadBack)
{
    coordinate_manager manager;
    // The user unit is the foot while the matrix below is given in metres, microradians and parts
    // per billion. Three different units on input make sure that a conversion left out in the
    // writer shows up.
    manager.linear_unit() = unit_of_measure::user_defined(unit_of_measure(0.3048, unit_kind_length), unit_kind_length);
    manager.add_geodetic_datum(
        geodetic_datum("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
    manager.add_geodetic_datum(geodetic_datum::wgs_84());
    manager.set_survey_datum_name("ED50");
    // metres, microradians and parts per billion in memory
    transformation_matrix seven({-87.0, -98.0, -121.0}, {1.0, -2.0, 3.0}, 1500.0, unit_of_measure::meter(),
                                unit_of_measure::microradian(), unit_of_measure::part_per_billion(), coordinate_frame,
                                2);
    ASSERT_GE(manager.add_grid_transformation("ED50", manager.get_datum(1)->name(), &seven, true), 0);

    const formatted_setup first = format_setup(manager);
    // no map projection: only that is reported (besides warnings of empty shared catalogues)
    std::vector<std::string> errors;
    // rfind with position 0 looks at the beginning of the message only, so it acts as a "starts
    // with" test. Whether the shared catalogues are filled depends on the test environment, and
    // these warnings must not influence the count.
    std::copy_if(first.messages.begin(), first.messages.end(), std::back_inserter(errors),
                 [](const std::string& m) { return m.rfind(": Encountered empty ", 0) != 0; });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], ": coordinate_manager::get_map_projection() returned nullptr");
    ASSERT_EQ(first.records.transformations.size(), 1u);
    const transformation_record& t = first.records.transformations[0];
    EXPECT_EQ(t.source, 1);
    EXPECT_EQ(t.target, 2);
    EXPECT_TRUE(t.coordinate_frame());
    // The expected values by hand: -87 m is about -285.43 ft, -2 microradians are about -0.4125
    // arc-seconds, and 1500 parts per billion are 1.5 parts per million.
    EXPECT_NEAR(t.translation[0], -87.0 / 0.3048, 1e-9);               // in the user unit
    EXPECT_NEAR(t.rotation[1], -2.0e-6 / 4.84813681109536e-06, 1e-9);  // arc-seconds
    EXPECT_NEAR(t.scale_ppm, 1.5, 1e-12);

    // records -> manager -> records: the same bytes, and the same shift on a point
    const record_map images = first.records.to_records();
    coordinate_manager again;
    init(geodetic_records::from_index(index_of(images)), again, false);
    const formatted_setup second = format_setup(again);
    EXPECT_EQ(second.messages, first.messages);
    EXPECT_EQ(second.records.to_records(), images);
    ASSERT_NE(again.get_transformation_definition(0), nullptr);
    auto* read = dynamic_cast<transformation_matrix*>(again.get_transformation_definition(0)->get_transformation());
    ASSERT_NE(read, nullptr);
    const point3d p{3900000.0, 300000.0, 5000000.0};
    // The two matrices hold different numbers, since the one read back is in feet and arc-seconds.
    // What must agree is the shifted point, so both are applied to the same geocentric position.
    const point3d a = seven.create_transform()->forward(p);
    const point3d b = read->create_transform()->forward(p);
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);

    // Every rotation unit code but 1 (microradians) holds arc-seconds, as the classic shifts read it.
    for (const std::int32_t code : {2, 7, -1}) {
        geodetic_records other = first.records;
        // The stored rotations stay in arc-seconds while the code beside them changes. The shift
        // must come out as before for 2, 7 and -1; treating an unknown code as another unit would
        // move the point.
        other.transformations[0].rotation_unit = code;
        coordinate_manager coded;
        init(geodetic_records::from_index(index_of(other.to_records())), coded, false);
        ASSERT_NE(coded.get_transformation_definition(0), nullptr) << code;
        auto* m = dynamic_cast<transformation_matrix*>(coded.get_transformation_definition(0)->get_transformation());
        ASSERT_NE(m, nullptr) << code;
        const point3d c = m->create_transform()->forward(p);
        EXPECT_NEAR(c.x, a.x, 1e-4) << code;
        EXPECT_NEAR(c.y, a.y, 1e-4) << code;
        EXPECT_NEAR(c.z, a.z, 1e-4) << code;
    }
}

#include "geodesy-lib/projections/LambertConic.h"

TEST(ProjectionRecords, LambertConicKindsReadAndWriteBack)
{
    struct row {
        std::int32_t type;
        double parallel_1, parallel_2;
    };
    // The types with a single standard parallel are given 0 as the second one. They are expected
    // back under the type they were read with, so the writer has to tell the conic forms apart by
    // the projection object alone.
    for (const row& r : {row{6, 49.0, 44.0}, row{5, 46.5, 0.0}, row{21, 49.8333333, 51.1666666},
                         row{22, 45.7, 44.1833333}, row{19, 49.0, 44.0}, row{8, 0.0, 0.0}, row{20, 46.5, 0.0}}) {
        geodetic_records records = utm_records(r.type, 700000.0, 1.0);
        records.transverse_mercator.reset();
        // Michigan, type 22, gets 1.0000382 here, which is that method's ellipsoid scaling factor.
        // Type 5 needs a scale below 1 at its single parallel, and the others use 1.
        records.conic = conic_record{r.parallel_1,
                                     r.parallel_2,
                                     46.5,
                                     3.0,
                                     6600000.0,
                                     700000.0,
                                     r.type == 22 ? 1.0000382 : (r.type == 5 ? 0.99987742 : 1.0)};
        coordinate_manager manager = manager_of(records);
        ASSERT_NE(manager.get_map_projection(), nullptr) << r.type;
        const formatted_projection first = format_map_projection(manager);
        ASSERT_TRUE(first.ok) << r.type;
        EXPECT_EQ(first.header->type, r.type);
        ASSERT_TRUE(first.conic.has_value());
        // In the one-parallel forms the latitude of origin is also the standard parallel, so the
        // writer puts 46.5 into the first parallel field.
        if (r.type == 5 || r.type == 20) {
            EXPECT_EQ(first.conic->parallel_1, 46.5);
        }
        if (r.type == 22) {
            // the scale equal to the ellipsoid scaling factor is written as 1
            EXPECT_EQ(first.conic->scale, 1.0);
        }

        geodetic_records again = records;
        again.projection = first.header;
        again.conic = first.conic;
        coordinate_manager read_back = manager_of(again);
        // The second write is compared with the first and not with the input, because the writer
        // may normalise values, as it does with the Michigan scale. A scale of 1 must read back to
        // the same projection as 1.0000382 did.
        const formatted_projection second = format_map_projection(read_back);
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(first.header->write(), second.header->write()) << r.type;
        EXPECT_EQ(first.conic->write(), second.conic->write()) << r.type;

        // the same grid coordinates as the projection read first
        const point3d p{4.0 / 57.29577951308232, 47.25 / 57.29577951308232, 0.0};
        const point3d a = manager.get_map_projection()->forward(p);
        const point3d b = read_back.get_map_projection()->forward(p);
        EXPECT_NEAR(a.x, b.x, 1e-4) << r.type;
        EXPECT_NEAR(a.y, b.y, 1e-4) << r.type;
    }
    // Lambert-93 on WGS 84 against a directly built projection
    geodetic_records l93 = utm_records(6, 700000.0, 1.0);
    l93.conic = conic_record{49.0, 44.0, 46.5, 3.0, 6600000.0, 700000.0, 1.0};
    coordinate_manager manager = manager_of(l93);
    // The constructor takes longitude before latitude and easting before northing, while the conic
    // record stores latitude 46.5 before longitude 3 and northing 6600000 before easting 700000.
    const lambert_conic_conformal_2sp direct(datum_ellipsoid::wgs_84(),
                                             {3.0 / 57.29577951308232, 46.5 / 57.29577951308232}, {700000.0, 6600000.0},
                                             1.0, 49.0 / 57.29577951308232, 44.0 / 57.29577951308232);
    const point3d p{2.0 / 57.29577951308232, 48.8 / 57.29577951308232, 0.0};
    EXPECT_NEAR(manager.get_map_projection()->forward(p).x, direct.forward(p).x, 1e-4);
    EXPECT_NEAR(manager.get_map_projection()->forward(p).y, direct.forward(p).y, 1e-4);

    // A Michigan scale other than the ellipsoid scaling factor is written as it is.
    geodetic_records michigan = utm_records(22, 700000.0, 1.0);
    michigan.conic = conic_record{45.7, 44.1833333, 46.5, 3.0, 6600000.0, 700000.0, 1.0000383};
    coordinate_manager michigan_manager = manager_of(michigan);
    // The factor differs from the scaling factor in the last digit, 1.0000383 against 1.0000382.
    // That is enough to count as a scale of its own, which must not be replaced by 1.
    EXPECT_EQ(format_map_projection(michigan_manager).conic->scale, 1.0000383);

    // The west form by its orientation: 3 writes type 20 with the false easting as built; turned
    // to 1 it computes as the plain one-parallel form and is written as type 5, which reads back
    // to the same grid coordinates; any other orientation is refused.
    struct west {
        int orientation;
        bool ok;
        std::int32_t type;
    };
    for (const west w : {west{3, true, 20}, west{1, true, 5}, west{2, false, 0}}) {
        geodetic_records records = utm_records(20, 700000.0, 1.0);
        records.conic = conic_record{46.5, 0.0, 46.5, 3.0, 6600000.0, 700000.0, 0.99987742};
        coordinate_manager west_manager = manager_of(records);
        // The orientation is changed after reading, so the projection object no longer matches the
        // record it came from. The writer has to decide from the present state; keeping the old
        // type 20 would turn the eastings around when read again.
        west_manager.get_map_projection()->set_orientation(w.orientation, true);
        const formatted_projection written = format_map_projection(west_manager);
        ASSERT_EQ(written.ok, w.ok) << w.orientation;
        // The refused case has no records to compare. Its type 0 in the table is not looked at,
        // since the loop goes on to the next case here.
        if (!w.ok) {
            ASSERT_EQ(written.messages.size(), 1u);
            EXPECT_EQ(written.messages[0], "map_projection::orientation() returned unknown orientation:2");
            continue;
        }
        EXPECT_EQ(written.header->type, w.type);
        EXPECT_EQ(written.conic->false_easting, 700000.0);
        geodetic_records again = records;
        again.projection = written.header;
        again.conic = written.conic;
        coordinate_manager read_back = manager_of(again);
        const point3d a = west_manager.get_map_projection()->forward(p);
        const point3d b = read_back.get_map_projection()->forward(p);
        EXPECT_NEAR(a.x, b.x, 1e-4) << w.orientation;
        EXPECT_NEAR(a.y, b.y, 1e-4) << w.orientation;
    }
}

TEST(ProjectionRecords, OriginAndAzimuthalKindsReadAndWriteBack)
{
    for (std::int32_t type : {7, 11, 17, 18}) {
        geodetic_records records = utm_records(type, 0.0, 1.0);
        records.transverse_mercator.reset();
        // Type 18 keeps its parameters in the azimuthal record and the other three types in the
        // origin record. Both start with latitude and longitude followed by northing and easting.
        if (type == 18)
            records.azimuthal = azimuthal_record{52.0, 10.0, 3210000.0, 4321000.0, 1.0, 0.0};
        else
            records.origin = origin_record{-41.0, 173.0, 6023150.0, 2510000.0, 1.0};
        coordinate_manager manager = manager_of(records);
        ASSERT_NE(manager.get_map_projection(), nullptr) << type;
        const formatted_projection first = format_map_projection(manager);
        ASSERT_TRUE(first.ok) << type;
        EXPECT_EQ(first.header->type, type);
        // Both parameter records are handed over, although one of them is empty for a given type.
        // The reader picks the one its type calls for, so the copy needs no case distinction.
        geodetic_records again = records;
        again.projection = first.header;
        again.origin = first.origin;
        again.azimuthal = first.azimuthal;
        coordinate_manager read_back = manager_of(again);
        const formatted_projection second = format_map_projection(read_back);
        ASSERT_TRUE(second.ok) << type;
        EXPECT_EQ(first.header->write(), second.header->write()) << type;
        if (type == 18)
            EXPECT_EQ(first.azimuthal->write(), second.azimuthal->write());
        else
            EXPECT_EQ(first.origin->write(), second.origin->write()) << type;
    }
}

#include "geodesy-lib/projections/Mercator.h"

TEST(ProjectionRecords, MercatorFormsAgreeWithDirectlyBuiltOnes)
{
    const double rad = 1.0 / 57.29577951308232;
    const point3d p{12.0 * rad, 35.0 * rad, 0.0};
    // The test below reads several origin records as type 7. One record form serves two variants
    // of the Mercator, and the latitude together with the scale decides which one is meant.
    const auto read = [](const origin_record& o) {
        geodetic_records records = utm_records(7, 0.0, 1.0);
        records.transverse_mercator.reset();
        records.origin = o;
        return manager_of(records);
    };
    // At the equator with a scale factor: variant A.
    coordinate_manager a = read(origin_record{0.0, 10.0, 0.0, 500000.0, 0.9996});
    ASSERT_NE(a.get_map_projection(), nullptr);
    const mercator direct_a(datum_ellipsoid::wgs_84(), {10.0 * rad, 0.0}, {500000.0, 0.0}, 0.9996);
    EXPECT_NEAR(a.get_map_projection()->forward(p).x, direct_a.forward(p).x, 1e-4);
    EXPECT_NEAR(a.get_map_projection()->forward(p).y, direct_a.forward(p).y, 1e-4);
    EXPECT_NEAR(format_map_projection(a).origin->scale, 0.9996, 1e-15);

    // A latitude with a scale other than 1: the latitude is the parallel of true scale.
    coordinate_manager b = read(origin_record{30.0, 10.0, 0.0, 500000.0, 0.97});
    ASSERT_NE(b.get_map_projection(), nullptr);
    // Variant B is defined by its parallel of 30 degrees and takes no scale. The 0.97 of the
    // record thus marks the variant but does not enter the coordinates.
    const mercator direct_b(datum_ellipsoid::wgs_84(), mercator::variant_b, 10.0 * rad, 30.0 * rad, {500000.0, 0.0});
    EXPECT_NEAR(b.get_map_projection()->forward(p).x, direct_b.forward(p).x, 1e-4);
    EXPECT_NEAR(b.get_map_projection()->forward(p).y, direct_b.forward(p).y, 1e-4);

    // Written back as the scale of that parallel at the equator: the same coordinates, and stable.
    const formatted_projection first = format_map_projection(b);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.header->type, 7);
    // The parallel of 30 degrees corresponds to a scale of about 0.86675 at the equator on this
    // ellipsoid. Written in that form, the projection is read as variant A, gives the same
    // coordinates, and does not change on the next write.
    coordinate_manager c = read(*first.origin);
    EXPECT_NEAR(c.get_map_projection()->forward(p).x, direct_b.forward(p).x, 1e-4);
    EXPECT_NEAR(c.get_map_projection()->forward(p).y, direct_b.forward(p).y, 1e-4);
    EXPECT_EQ(format_map_projection(c).origin->write(), first.origin->write());
}

#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/HotineObliqueMercator.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/PolarStereographic.h"
#include "geodesy-lib/projections/TangentPlane.h"

#include <functional>
#include <memory>

// A record 20 made byte by byte with the Borneo RSO angles: the bearing of the
// initial line at 64, the angle from the rectified to the skew grid at 72. The
// Hotine projection takes the first as its azimuth, and writes the record back
// unchanged.
TEST(ProjectionRecords, ObliqueMercatorAnglesKeepTheirPlaces)
{
    const double rad = 1.0 / 57.29577951308232;
    // The two angles differ by about 0.19 degrees. If reading swapped them, both comparisons below
    // would fail; if reading and writing swapped them alike, the bytes would still match, which is
    // why the angles are checked on the projection itself.
    const double bearing = 53.31582047222222, skew = 53.13010236111111;
    record_bytes image(104, 0);
    // Copies the raw bytes of a value to a fixed offset. The record is made without the writer, so
    // an offset error shared by reader and writer cannot hide.
    const auto put = [&image](std::size_t at, auto value) { std::memcpy(image.data() + at, &value, sizeof value); };
    // An angle takes 16 bytes: degrees first, then minutes and seconds, which stay zero here, and
    // the hemisphere letter at offset 12. The four angles therefore start at 0, 16, 32 and 48, and
    // the letter is needed even for an angle of 0.
    const auto angle = [&](std::size_t at, std::int32_t degrees, char hemisphere) {
        put(at, degrees);
        image[at + 12] = static_cast<std::uint8_t>(hemisphere);
    };
    angle(0, 4, 'N');
    angle(16, 115, 'E');
    angle(32, 0, 'N');
    angle(48, 0, 'E');
    put(64, bearing);
    put(72, skew);
    put(88, 590476.87);
    put(96, 0.99984);
    for (const std::int32_t type : {9, 13}) {
        SCOPED_TRACE(type);
        geodetic_records records = utm_records(type, 0.0, 1.0);
        records.transverse_mercator.reset();
        records.oblique_mercator = oblique_mercator_record::read(image);
        coordinate_manager manager = manager_of(records);
        const map_projection* projection = manager.get_map_projection();
        ASSERT_NE(projection, nullptr);
        EXPECT_DOUBLE_EQ(projection->get_azimuth(), bearing * rad);
        EXPECT_DOUBLE_EQ(projection->get_rectified_grid_angle(), skew * rad);
        const formatted_projection written = format_map_projection(manager);
        ASSERT_TRUE(written.ok);
        ASSERT_TRUE(written.oblique_mercator);
        EXPECT_EQ(written.header->type, type);
        // The written record is compared with the handmade image, so the whole layout is checked,
        // including the fields left at zero and the unused bytes after the letters.
        EXPECT_EQ(written.oblique_mercator->write(), image);
    }
}

TEST(ProjectionRecords, ObliqueStereographicTangentAndSphericalKinds)
{
    const double rad = 1.0 / 57.29577951308232;
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    // A row pairs a record with a projection built directly from the same parameters. The type
    // written has a column of its own because one kind, 15, is written back under another number.
    struct row {
        std::int32_t type;
        std::int32_t written;
        std::function<void(geodetic_records&)> fill;
        std::shared_ptr<map_projection> direct;
        point3d at;
    };
    const std::vector<row> rows = {
        // Hotine variant B (type 9) and variant A (type 13): azimuth at 64, grid angle at 72.
        {9,
         9,
         [](geodetic_records& r) {
             // The struct takes the rectified grid angle before the azimuth, whereas the bytes of
             // the record hold the azimuth first. The constructor on the next lines again expects
             // the azimuth first, so the two numbers appear in opposite order.
             r.oblique_mercator = oblique_mercator_record{4.0, 115.0, 53.13010236, 53.31582047, 0.0, 0.0, 0.99984};
         },
         std::make_shared<hotine_oblique_mercator>(wgs, hotine_oblique_mercator::variant_b,
                                                   coordinate_pair{115.0 * rad, 4.0 * rad}, coordinate_pair{0.0, 0.0},
                                                   0.99984, 53.31582047 * rad, 53.13010236 * rad),
         {116.0 * rad, 5.0 * rad, 0.0}},
        {13,
         13,
         [](geodetic_records& r) {
             r.oblique_mercator = oblique_mercator_record{4.0, 115.0, 53.13010236, 53.31582047, 0.0, 0.0, 0.99984};
         },
         std::make_shared<hotine_oblique_mercator>(wgs, coordinate_pair{115.0 * rad, 4.0 * rad},
                                                   coordinate_pair{0.0, 0.0}, 0.99984, 53.31582047 * rad,
                                                   53.13010236 * rad),
         {116.0 * rad, 5.0 * rad, 0.0}},
        // Type 10: oblique with no latitude of true scale, polar with a standard parallel (scale
        // 1) or with a scale factor.
        {10,
         10,
         [](geodetic_records& r) {
             // The last field is the latitude of true scale. With 0 the projection is oblique and
             // uses the scale factor. In the polar rows 70 makes it a standard parallel, while 90
             // means the pole itself, where the scale 0.994 applies.
             r.azimuthal = azimuthal_record{52.15616056, 5.38763889, 463000.0, 155000.0, 0.9999079, 0.0};
         },
         std::make_shared<stereographic>(wgs, coordinate_pair{5.38763889 * rad, 52.15616056 * rad},
                                         coordinate_pair{155000.0, 463000.0}, 0.9999079),
         {6.0 * rad, 53.0 * rad, 0.0}},
        {10,
         10,
         [](geodetic_records& r) { r.azimuthal = azimuthal_record{90.0, -45.0, 2000000.0, 2000000.0, 1.0, 70.0}; },
         std::make_shared<polar_stereographic>(wgs, -45.0 * rad, 70.0 * rad, coordinate_pair{2000000.0, 2000000.0}),
         {-30.0 * rad, 75.0 * rad, 0.0}},
        {10,
         10,
         [](geodetic_records& r) { r.azimuthal = azimuthal_record{90.0, 0.0, 2000000.0, 2000000.0, 0.994, 90.0}; },
         std::make_shared<polar_stereographic>(wgs, coordinate_pair{0.0, 90.0 * rad},
                                               coordinate_pair{2000000.0, 2000000.0}, 0.994),
         {20.0 * rad, 80.0 * rad, 0.0}},
        // Tangent plane: height at 32 in the record's unit (feet here), azimuth at 40.
        {12,
         12,
         [](geodetic_records& r) {
             // Lengths in this record are in feet, including the height, so 100 / 0.3048 stands
             // for 100 m. The direct projection gets metres throughout, which exposes a length
             // whose conversion was forgotten.
             r.tangent_plane = tangent_plane_record{51.0, 4.0, 100.0 / 0.3048, 30.0, 1000.0, 2000.0, 1.0};
         },
         std::make_shared<tangent_plane>(wgs, coordinate_pair{4.0 * rad, 51.0 * rad},
                                         coordinate_pair{2000.0 * 0.3048, 1000.0 * 0.3048}, 1.0, 100.0, 30.0 * rad),
         {4.01 * rad, 51.02 * rad, 0.0}},
        // Spherical equidistant cylindrical: types 15 and 16 read alike; written as 16.
        {15,
         16,
         [](geodetic_records& r) {
             r.equidistant = equidistant_record{0.0, 0.0, 0.0, 0.0, 1.0, 30.0, 6371007.0 / 0.3048};
         },
         [&] {
             // The sphere radius can be set only after construction, so the object is built inside
             // a lambda that is called on the spot and returns it finished.
             auto p = std::make_shared<equidistant_cylindrical_spherical>(wgs, coordinate_pair{0.0, 0.0}, 30.0 * rad,
                                                                          coordinate_pair{0.0, 0.0}, 1.0);
             p->set_auxiliary_sphere_radius(6371007.0, false);
             return p;
         }(),
         {20.0 * rad, 40.0 * rad, 0.0}},
    };
    for (const row& r : rows) {
        // Types 12 and 15 are read in feet to test the unit conversion. The factor must agree with
        // the divisions by 0.3048 in their rows; changing one side alone breaks the comparison.
        geodetic_records records = utm_records(r.type, 0.0, r.type == 12 || r.type == 15 ? 0.3048 : 1.0);
        records.transverse_mercator.reset();
        r.fill(records);
        coordinate_manager manager = manager_of(records);
        ASSERT_NE(manager.get_map_projection(), nullptr) << r.type;
        const point3d a = manager.get_map_projection()->forward(r.at);
        const point3d b = r.direct->forward(r.at);
        EXPECT_NEAR(a.x, b.x, 1e-4) << r.type;
        EXPECT_NEAR(a.y, b.y, 1e-4) << r.type;
        const formatted_projection first = format_map_projection(manager);
        ASSERT_TRUE(first.ok) << r.type;
        EXPECT_EQ(first.header->type, r.written);
        geodetic_records again = records;
        again.projection = first.header;
        again.oblique_mercator = first.oblique_mercator;
        again.azimuthal = first.azimuthal;
        again.tangent_plane = first.tangent_plane;
        again.equidistant = first.equidistant;
        coordinate_manager read_back = manager_of(again);
        ASSERT_NE(read_back.get_map_projection(), nullptr) << r.type;
        const formatted_projection second = format_map_projection(read_back);
        ASSERT_TRUE(second.ok) << r.type;
        // Records a projection does not use contribute nothing, so the same function serves all
        // rows. A parameter record appearing where none belongs would also change the joined
        // bytes.
        const auto image = [](const formatted_projection& f) {
            record_bytes b = f.header->write();
            for (const auto& part : {f.oblique_mercator ? f.oblique_mercator->write() : record_bytes{},
                                     f.azimuthal ? f.azimuthal->write() : record_bytes{},
                                     f.tangent_plane ? f.tangent_plane->write() : record_bytes{},
                                     f.equidistant ? f.equidistant->write() : record_bytes{}})
                b.insert(b.end(), part.begin(), part.end());
            return b;
        };
        EXPECT_EQ(image(first), image(second)) << r.type;
    }

    // A radius equal to the axis of a spherical survey datum leaves the projection's own radius.
    geodetic_records sphere = utm_records(16, 0.0, 1.0);
    sphere.transverse_mercator.reset();
    sphere.datums = {datum_record{1, "Sphere", "Sphere", 0, 0, 6371000.0, 1.0, sphere_inverse_flattening}};
    // The record's radius is 0.00005 above the axis of the datum. Such a difference is treated as
    // rounding, so the radius in use stays the axis value of 6371000 exactly.
    sphere.equidistant = equidistant_record{0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 6371000.00005};
    coordinate_manager on_sphere = manager_of(sphere);
    ASSERT_NE(on_sphere.get_map_projection(), nullptr);
    EXPECT_EQ(on_sphere.get_map_projection()->get_auxiliary_sphere_radius(), 6371000.0);
    // Written, a radius within 0.0001 of that axis gives the axis; one further off stays.
    for (const auto& [radius, written] : {std::pair{6371000.00005, 6371000.0}, std::pair{6371000.001, 6371000.001}}) {
        on_sphere.get_map_projection()->set_auxiliary_sphere_radius(radius, false);
        EXPECT_EQ(format_map_projection(on_sphere).equidistant->radius, written) << radius;
    }

    // Type 14 is the oblique stereographic on the RDNAPTRANS grid. A polar stereographic of
    // variant C (false origin on the parallel) has no record form.
    geodetic_records rd = utm_records(14, 0.0, 1.0);
    rd.transverse_mercator.reset();
    rd.azimuthal = azimuthal_record{52.15616056, 5.38763889, 463000.0, 155000.0, 0.9999079, 0.0};
    ASSERT_NE(manager_of(rd).get_map_projection(), nullptr);
    EXPECT_EQ(manager_of(rd).get_map_projection()->type_code(), four_cc("fost"));
    coordinate_manager variant_c = manager_of(utm_records(1, 500000.0, 1.0));
    variant_c.set_map_projection(new polar_stereographic(wgs, 0.0, -71.0 * rad, 6000000.0, 6000000.0), false);
    // The projection is valid and usable, yet the record has no fields for a false origin on the
    // parallel. The writer must refuse it, since writing it as one of the known forms would shift
    // its coordinates.
    const formatted_projection refused = format_map_projection(variant_c);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages.at(0), ": Unsupported projection variant encountered: 3");
}

#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/operations/GridTransformation.h"

namespace {

// Two datums in feet, a transformation between them, its records and the records read back
// and written again.
struct transformation_round_trip {
    formatted_setup first;
    formatted_setup second;
    // The manager belongs to the result because the tests look at the transformation read back,
    // which lives inside it. Were it local to round_trip, those pointers would dangle.
    coordinate_manager again;
};

// ED50 (the survey datum) and WGS 84 with `t` between them.
void add_ed50_to_wgs84(coordinate_manager& manager, transformation& t)
{
    // The datums have to be added before the transformation, which finds them by name. The
    // target's name is taken from the datum itself, so this does not depend on how the library
    // spells WGS 84.
    manager.add_geodetic_datum(
        geodetic_datum("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
    manager.add_geodetic_datum(geodetic_datum::wgs_84());
    manager.set_survey_datum_name("ED50");
    ASSERT_GE(manager.add_grid_transformation("ED50", manager.get_datum(1)->name(), &t, true), 0);
}

bool reports(const formatted_setup& setup, const std::string& message)
{
    // Compares whole messages. A changed number or blank in the text makes the check fail, so it
    // also fixes the wording.
    return std::find(setup.messages.begin(), setup.messages.end(), message) != setup.messages.end();
}

void round_trip(transformation& t, transformation_round_trip& out)
{
    // The result goes out through a parameter since the ASSERT macros can be used only in
    // functions that return nothing. The ok flag is not checked here: these managers have no map
    // projection, which the writer reports, although the transformation records are complete.
    coordinate_manager manager;
    manager.linear_unit() = unit_of_measure::user_defined(unit_of_measure(0.3048, unit_kind_length), unit_kind_length);
    add_ed50_to_wgs84(manager, t);
    out.first = format_setup(manager);
    ASSERT_EQ(out.first.records.transformations.size(), 1u);
    init(geodetic_records::from_index(index_of(out.first.records.to_records())), out.again, false);
    out.second = format_setup(out.again);
    EXPECT_EQ(out.second.records.to_records(), out.first.records.to_records());
}

}  // namespace

TEST(TransformationRecords, TimeDependentMatricesKeepEpochsAndRates)
{
    transformation_matrix_epoch timed(1, 2010.0, 2020.5, {0.05, -0.02, 0.1}, {0.001, 0.002, -0.003}, 0.0012,
                                      {0.001, 0.0, -0.002}, {0.0001, 0.0, 0.0002}, 0.00005, unit_of_measure::meter(),
                                      unit_of_measure::arcsecond(), unit_of_measure::part_per_million(),
                                      position_vector, 2);
    transformation_round_trip r;
    round_trip(timed, r);
    const transformation_record& t = r.first.records.transformations[0];
    EXPECT_EQ(t.shift_model, 60);
    EXPECT_EQ(t.shift_method, 20);
    // Of the time-dependent matrix the transformation record holds the values at the reference
    // epoch: 0.05 m becomes about 0.164 ft. The epochs and the yearly changes are stored in two
    // further records.
    EXPECT_NEAR(t.translation[0], 0.05 / 0.3048, 1e-12);  // the reference values, in the user unit
    ASSERT_EQ(r.first.records.epochs.size(), 1u);
    EXPECT_EQ(r.first.records.epochs[0].kind, 1);
    EXPECT_EQ(r.first.records.epochs[0].epoch_1, 2010.0);
    EXPECT_EQ(r.first.records.epochs[0].epoch_2, 2020.5);
    ASSERT_EQ(r.first.records.rates.size(), 1u);
    // The rates are ordered as three translations, three rotations and the scale. The translation
    // rates are in the user unit, while the scale rate at index 6 stays in parts per million and
    // is not divided.
    EXPECT_NEAR(r.first.records.rates[0].rates[2], -0.002 / 0.3048, 1e-12);
    EXPECT_NEAR(r.first.records.rates[0].rates[6], 0.00005, 1e-15);
    auto* read =
        dynamic_cast<transformation_matrix_epoch*>(r.again.get_transformation_definition(0)->get_transformation());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->epoch_type, 1);
    EXPECT_EQ(read->epoch, 2020.5);
    const point3d p{3900000.0, 300000.0, 5000000.0};
    const point3d a = timed.create_transform()->forward(p);
    const point3d b = read->create_transform()->forward(p);
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);

    // An epoch record is looked at only when there are rate records too; a first epoch of 1900
    // makes the matrix time-dependent without epochs.
    geodetic_records records = geodetic_records::from_index(index_of(r.first.records.to_records()));
    // With the first epoch at 1900 the matrix keeps its time-dependent class, but the reference
    // epoch and the translation rate come out as 0. Changing the parsed structs directly saves
    // building new bytes for this case.
    records.epochs[0].epoch_1 = 1900.0;
    coordinate_manager no_epochs;
    init(records, no_epochs, false);
    auto* bare =
        dynamic_cast<transformation_matrix_epoch*>(no_epochs.get_transformation_definition(0)->get_transformation());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->reference_epoch, 0.0);
    EXPECT_EQ(bare->translation_rate.x, 0.0);
    // Without rates the epoch record, still present, has no effect and the plain matrix results.
    // The cast to the time-dependent class must therefore fail.
    records.rates.clear();
    coordinate_manager plain;
    init(records, plain, false);
    EXPECT_EQ(dynamic_cast<transformation_matrix_epoch*>(plain.get_transformation_definition(0)->get_transformation()),
              nullptr);
}

TEST(TransformationRecords, AbridgedMolodenskyAndGridKinds)
{
    transformation_geographic shift(datum_ellipsoid::international_1924(), datum_ellipsoid::wgs_84(),
                                    {-87.0, -98.0, -121.0}, true, false);
    transformation_round_trip r;
    round_trip(shift, r);
    const transformation_record& t = r.first.records.transformations[0];
    EXPECT_EQ(t.shift_method, 11);
    EXPECT_EQ(t.shift_model, 61);
    // The offsets are held in metres and written in feet: -98 m is about -321.52 ft. After reading
    // they are compared in metres again, so a conversion done on one side only would be noticed.
    EXPECT_NEAR(t.translation[1], -98.0 / 0.3048, 1e-9);
    auto* read =
        dynamic_cast<transformation_geographic*>(r.again.get_transformation_definition(0)->get_transformation());
    ASSERT_NE(read, nullptr);
    EXPECT_NEAR(read->get_offsets().z, -121.0, 1e-9);

    // An NTv2 record whose catalogue entry names a grid: the grid transformation; without an
    // entry nothing is added.
    geodetic_records records = geodetic_records::from_index(index_of(r.first.records.to_records()));
    // The record is reset to its defaults first, so that no parameter of the earlier shift
    // remains. Afterwards the model code 44 is the only hint at what the transformation is.
    records.transformations[0] = transformation_record{};
    records.transformations[0].source = 1;
    records.transformations[0].target = 2;
    records.transformations[0].shift_model = 44;
    const shift_model_lookup lookup = [](std::int32_t code) -> std::optional<shift_model_entry> {
        if (code != 44)
            return std::nullopt;
        return shift_model_entry{9615, "ED50_to_WGS84.gsb"};
    };
    coordinate_manager with_grid;
    init(records, with_grid, false, lookup);
    ASSERT_NE(with_grid.get_transformation_definition(0), nullptr);
    EXPECT_NE(dynamic_cast<transformation_grid*>(with_grid.get_transformation_definition(0)->get_transformation()),
              nullptr);
    // With a look-up that finds nothing, the code cannot be turned into a grid. The transformation
    // is left out altogether; a datum pair without a shift is better recognised than one with a
    // wrong shift.
    coordinate_manager without;
    init(records, without, false, [](std::int32_t) { return std::optional<shift_model_entry>{}; });
    EXPECT_EQ(without.get_transformation_definition(0), nullptr);
}

// A seven-parameter record picked from a shift list names its list entry: the record's own
// parameters, carried with the entry's EPSG code into the set-up's text; an entry the look-up
// does not know still adds nothing.
TEST(TransformationRecords, PickedMatrixKeepsItsParametersAndItsTransformationCode)
{
    transformation_matrix helmert({-106.8686, 52.2978, -103.7239}, {-0.3366, 0.457, -1.8422}, -1.2747,
                                  unit_of_measure::meter(), unit_of_measure::arcsecond(),
                                  unit_of_measure::part_per_million(), coordinate_frame, 1);
    transformation_round_trip r;
    round_trip(helmert, r);
    geodetic_records records = geodetic_records::from_index(index_of(r.first.records.to_records()));
    // The seven parameters written before stay in the record, and only the codes are replaced. The
    // reader has to take the numbers from the record and the identity from the catalogue entry.
    records.transformations[0].shift_model = 309;
    records.transformations[0].shift_method = 0;
    const shift_model_lookup lookup = [](std::int32_t code) -> std::optional<shift_model_entry> {
        if (code != 309)
            return std::nullopt;
        return shift_model_entry{0, "", 309, false, 15929};
    };
    coordinate_manager picked;
    init(records, picked, false, lookup);
    ASSERT_EQ(picked.transformation_count(), 1u);
    const transformation_definition& d = *picked.get_transformation_definition(0);
    EXPECT_EQ(d.get_authority().name(), "EPSG");
    EXPECT_EQ(d.get_authority().code(), 15929);
    const auto* m = dynamic_cast<const transformation_matrix*>(d.get_transformation());
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->get_translation().x * 0.3048, -106.8686, 1e-9);  // the set-up is in feet
    EXPECT_EQ(m->rotation_conv(), coordinate_frame);
    wkt::wkt_writer writer(true);
    const std::string text = writer.write_coordinate_manager(picked, false);
    // The text before this point also contains parameters and authorities, of the projection and
    // datums for example. Searching from the first transformation onwards keeps those from
    // satisfying the checks.
    const std::size_t at = text.find("TRANSFORM[");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string transform = text.substr(at);
    EXPECT_NE(transform.find("PARAM_MT[\"coordinate_frame\""), std::string::npos) << transform;
    // The translation appears in the set-up's feet: -106.8686 / 0.3048 is about -350.619. The
    // search text stops after two decimals, so it does not depend on how many digits the writer
    // prints.
    EXPECT_NE(transform.find("PARAMETER[\"dx\",-350.61"), std::string::npos) << transform;
    EXPECT_NE(transform.find("PARAMETER[\"ppm\",-1.2747"), std::string::npos) << transform;
    EXPECT_NE(transform.find("AUTHORITY[\"EPSG\",\"15929\"]]"), std::string::npos) << transform;

    coordinate_manager unknown;
    init(records, unknown, false, [](std::int32_t) { return std::optional<shift_model_entry>{}; });
    EXPECT_EQ(unknown.transformation_count(), 0u);
}

TEST(SetupRecords, HeightBlocksOfClassicCallers)
{
    height_block base;
    base.datum = 0;
    base.geoid_datum = 0;
    base.geoid_code = 55;
    base.geoid_file = "geoid.zgf";
    base.level_datum = 0;
    base.level_code = 1055;
    base.level_file = "C:\\Models\\Harbour.ZGFVOM";
    base.offset = 2.0;
    base.accuracy = 0.05;
    coordinate_manager feet;
    // The unit matters for the comparisons below, because an offset in a block is in user units.
    // WGS 84 is datum 0 here, which is what makes its built-in index equal to index 0.
    feet.linear_unit() = unit_of_measure::user_defined(unit_of_measure(0.3048, unit_kind_length), unit_kind_length);
    feet.add_geodetic_datum(geodetic_datum::wgs_84());
    feet.add_geodetic_datum(geodetic_datum("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
    feet.set_survey_datum_name(feet.get_datum(0)->name());

    struct change {
        const char* what;
        std::function<void(height_block&)> apply;
        bool with_manager;
        bool without_manager;
    };
    // The manager supplies units and datum names. An offset change of 0.0003 ft is 0.09 mm and is
    // ignored, but without a manager the bare number counts as a difference. Likewise the built-in
    // WGS 84 index equals datum 0 only when the names can be compared. A catalogue model is known
    // by its code, so its file name is ignored, whereas a local level file is compared by name
    // without folder or letter case.
    const std::vector<change> cases = {
        {"the same block", [](height_block&) {}, true, true},
        {"accuracy only", [](height_block& b) { b.accuracy = 0.2; }, true, true},
        {"another geoid model", [](height_block& b) { b.geoid_code = 56; }, false, false},
        {"another level model", [](height_block& b) { b.level_code = 1000; }, false, false},
        {"offset 0.3 mm in feet", [](height_block& b) { b.offset += 0.0003; }, true, false},
        {"offset 1 mm", [](height_block& b) { b.offset += 0.001 / 0.3048; }, false, false},
        {"WGS 84 by its built-in index", [](height_block& b) { b.geoid_datum = builtin_wgs84_index; }, true, false},
        {"another datum", [](height_block& b) { b.datum = 1; }, false, false},
        {"local level file in another folder and case", [](height_block& b) { b.level_file = "/data/harbour.zgfvom"; },
         true, true},
        {"another local level file", [](height_block& b) { b.level_file = "river.zgfvom"; }, false, false},
        {"another catalogue geoid file", [](height_block& b) { b.geoid_file = "elsewhere/g.zgf"; }, true, true},
    };
    for (const change& c : cases) {
        // Every case changes a fresh copy of the base block, so the differences do not add up from
        // one row to the next.
        height_block other = base;
        c.apply(other);
        EXPECT_EQ(same_height_reference(base, other, &feet), c.with_manager) << c.what;
        EXPECT_EQ(same_height_reference(base, other, nullptr), c.without_manager) << c.what;
    }
    // Images: equal bytes are the same reference; short images are refused by the checked reader.
    const record_bytes image = base.write();
    ASSERT_EQ(image.size(), height_block_size);
    EXPECT_EQ(height_block::read(image).write(), image);
    EXPECT_TRUE(same_height_reference(record_view(image), record_view(image), nullptr));
    record_bytes changed = image;
    // Byte 8 is the low byte of the geoid model code, which turns 55 into 56. One changed byte in
    // a field that matters has to make the references differ.
    changed[8] = 56;  // geoid model code
    EXPECT_FALSE(same_height_reference(record_view(image), record_view(changed), nullptr));
    // Both images are cut to 100 bytes and are equal, yet the call must throw: the length is
    // checked before equal bytes may count as the same reference.
    EXPECT_THROW(same_height_reference(record_view(image), record_view(image).first(100), nullptr),
                 end_of_buffer_read_error);

    // The datum of a block, and models added to the vertical datum it already has.
    EXPECT_EQ(height_block_datum(base, feet), feet.get_datum(0));
    height_block elsewhere = base;
    elsewhere.datum = 7;
    EXPECT_EQ(height_block_datum(elsewhere, feet), nullptr);
    const geoid_model_lookup lookup = test_geoid_entry;
    // The models are attached to an existing vertical datum, and this function does not create
    // one. The caller has to add it first, as the next line does.
    EXPECT_FALSE(add_height_block_models(base, feet, lookup)) << "no vertical datum yet";
    vertical_datum* v = feet.add_vertical_datum(std::string(), feet.get_datum(0)->name());
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(add_height_block_models(height_record::without_vertical_datum(0).block, feet, lookup));
    height_block unknown = base;
    // The geoid model comes first in the walk. When its code is unknown, the walk ends there and
    // the level model and offset behind it are not added either, although the level code is known.
    // The count of 0 shows that no partial result stays behind.
    unknown.geoid_code = 56;
    EXPECT_FALSE(add_height_block_models(unknown, feet, lookup));
    const auto count = [&feet] {
        const auto* models = feet.vertical_models_for(0);
        return models == nullptr ? std::size_t{0} : models->size();
    };
    EXPECT_EQ(count(), 0u) << "the walk stops at the model it cannot add";
    ASSERT_TRUE(add_height_block_models(base, feet, lookup));
    ASSERT_EQ(count(), 3u);
    const auto* offset = dynamic_cast<const fixed_vertical_offset*>((*feet.vertical_models_for(0))[2].get());
    ASSERT_NE(offset, nullptr);
    // The block holds 2.0 in the user unit and the model holds metres, 0.6096. The offset is found
    // at index 2, after the geoid and level models.
    EXPECT_NEAR(offset->offset, 2.0 * 0.3048, 1e-12) << "the offset in the user unit";
}

#include "geodesy-lib/operations/NorwayOffshore.h"
#include "geodesy-lib/operations/Polynomial.h"

TEST(TransformationRecords, NorwayOffshoreAndIrishPolynomialKinds)
{
    // The model number of the transformation and the stored code are different numberings: models
    // 0, 1 and 2 are stored as 1, 101 and 201. The test needs both directions, the code in the
    // record and the model after reading.
    for (const auto& [model, code] : std::vector<std::pair<int, std::int32_t>>{{0, 1}, {1, 101}, {2, 201}}) {
        norway_offshore_transformation norway(model);
        transformation_round_trip r;
        round_trip(norway, r);
        const transformation_record& t = r.first.records.transformations[0];
        EXPECT_EQ(t.shift_method, 1);
        EXPECT_EQ(t.shift_model, code);
        auto* read = dynamic_cast<norway_offshore_transformation*>(
            r.again.get_transformation_definition(0)->get_transformation());
        ASSERT_NE(read, nullptr) << model;
        EXPECT_EQ(read->get_variant(), model);
    }

    // The Irish polynomial with its matrix form (ten parameters: the rotation point goes too).
    transformation_matrix form({482.5, -130.6, 564.6}, {-1.042, -0.214, -0.631}, {3800000.0, -500000.0, 5000000.0},
                               8.15, unit_of_measure::meter(), unit_of_measure::arcsecond(),
                               unit_of_measure::part_per_million(), coordinate_frame, 2);
    // The polynomial works on geographic positions and carries the matrix as a second form of the
    // same shift. The records have no place for the polynomial's coefficients; the codes name it,
    // and the numbers stored are those of the matrix.
    const std::unique_ptr<transformation_polynomial> irish = make_osi_osni_polynomial(&form);
    transformation_round_trip r;
    round_trip(*irish, r);
    const transformation_record& t = r.first.records.transformations[0];
    EXPECT_EQ(t.shift_method, 7);
    EXPECT_EQ(t.shift_model, 54);
    EXPECT_NEAR(t.translation[0], 482.5 / 0.3048, 1e-9);
    EXPECT_EQ(r.first.records.rotation_points.size(), 1u);
    auto* read =
        dynamic_cast<transformation_polynomial*>(r.again.get_transformation_definition(0)->get_transformation());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->get_companion(), nullptr);
    const point3d p{3850000.0, -450000.0, 5050000.0};
    const point3d a = form.create_transform()->forward(p);
    const point3d b = read->get_companion()->create_transform()->forward(p);
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
    // The polynomial is checked with a position in degrees, whereas the matrix form above takes
    // geocentric metres. The tolerances differ for the same reason: 1e-12 degrees here and 1e-4 m
    // there.
    const point3d q{-7.5, 53.2, 0.0};  // degrees
    const point3d on_irish = irish->create_transform()->forward(q);
    const point3d on_read = read->create_transform()->forward(q);
    EXPECT_NEAR(on_irish.x, on_read.x, 1e-12);
    EXPECT_NEAR(on_irish.y, on_read.y, 1e-12);

    // Stored towards the TM75 datum: read from it, the matrix reversed.
    geodetic_records records = geodetic_records::from_index(index_of(r.first.records.to_records()));
    // Renaming the target datum changes the direction in which the record is read. The definition
    // then starts at TM75, and since the stored parameters lead towards it, the matrix has to be
    // reversed.
    records.datums[1].name = "TM75";
    records.rotation_points.clear();
    coordinate_manager towards;
    init(records, towards, false);
    const transformation_definition* d = towards.get_transformation_definition(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->source_item.name(), "TM75");
    auto* reversed = dynamic_cast<const transformation_polynomial*>(d->get_transformation());
    ASSERT_NE(reversed, nullptr);
    const auto* reversed_form = dynamic_cast<const transformation_matrix*>(reversed->get_companion());
    ASSERT_NE(reversed_form, nullptr);
    // The translation is kept in the unit it was read in, so it is multiplied by that unit's
    // factor before the comparison in metres. The reversed sign, -482.5, is the sign of the
    // reversal.
    EXPECT_NEAR(reversed_form->get_translation().x * reversed_form->get_linear_unit().factor, -482.5, 1e-9);

    // A polynomial the records cannot rebuild is reported and not written.
    const std::vector<double> coefficients(coefficient_count(polynomial_general, 2), 0.1);
    transformation_polynomial general(polynomial_general, coefficients, coefficients, point3d{}, 1.0, 1.0,
                                      degree_area(), nullptr);
    coordinate_manager manager;
    add_ed50_to_wgs84(manager, general);
    const formatted_setup refused = format_setup(manager);
    EXPECT_FALSE(refused.ok);
    // Two messages belong to one failure: the first names the cause and the second the step that
    // gave up. Both are expected, so a reader of the messages can find the place.
    EXPECT_TRUE(reports(refused, ": We encountered an unsupported transformation_polynomial()"));
    EXPECT_TRUE(reports(refused, ": We encountered an error while executing handle_transform_poly()"));
}

TEST(TransformationRecords, HarnDatumsAndGrids)
{
    const shift_model_lookup lookup = [](std::int32_t code) -> std::optional<shift_model_entry> {
        if (code != 77)
            return std::nullopt;
        return shift_model_entry{9613, "wohpgn", 77, true, -1};
    };
    // The datum record carries the HARN grid: base datum and grid come from the library.
    geodetic_records stored = utm_records(3, 400000.0, 1.0);
    stored.user_unit = user_unit_record{"metre", 1.0};
    // Marker 3 with code 77 says that the datum is the HARN version of NAD83 and names its grid.
    // The record keeps the plain name, and the suffix is added while reading.
    stored.datums = {datum_record{1, "NAD83", "GRS 1980", 77, 3, 6378137.0, 1.0, 298.257222101},
                     datum_record{2, "WGS 84", "WGS 84", 0, 0, 6378137.0, 1.0, 298.257223563}};
    stored.transformations = {transformation_record{}};
    stored.transformations[0].source = 1;
    stored.transformations[0].target = 2;
    coordinate_manager manager;
    init(stored, manager, false, lookup);
    // Two records give three datums. The library adds the base datum NAD83 at the end, so the
    // indices of the datums from the records stay as they were stored.
    ASSERT_EQ(manager.datum_count(), 3u);
    EXPECT_EQ(manager.get_datum(0)->name(), "NAD83 (HARN)");
    EXPECT_EQ(manager.get_datum(2)->name(), "NAD83");
    EXPECT_TRUE(manager.get_datum(2)->is_library_added());
    const transformation_definition* grid = manager.find_transformation_definition("NAD83", "NAD83 (HARN)");
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(dynamic_cast<const transformation_grid*>(grid->get_transformation()), nullptr);
    EXPECT_EQ(grid->get_authority().name(), "ZEL");
    EXPECT_EQ(grid->get_authority().code(), 77);
    const formatted_setup first = format_setup(manager);
    ASSERT_TRUE(first.ok) << testing::PrintToString(first.messages);
    // On writing, the added datum disappears again and its grid is folded into the code and marker
    // of the first record. That brings the set-up back to the two datum records and one shift it
    // was read from.
    ASSERT_EQ(first.records.datums.size(), 2u);
    EXPECT_EQ(first.records.datums[0].name, "NAD83");
    EXPECT_EQ(first.records.datums[0].code, 77);
    EXPECT_EQ(first.records.datums[0].marker, 3);
    ASSERT_EQ(first.records.transformations.size(), 1u);
    EXPECT_EQ(first.records.transformations[0].source, 1);
    EXPECT_EQ(first.records.transformations[0].target, 2);
    coordinate_manager again;
    init(geodetic_records::from_index(index_of(first.records.to_records())), again, false, lookup);
    EXPECT_EQ(format_setup(again).records.to_records(), first.records.to_records());

    // A HARN record between NAD83 and NAD83 (HARN) in a set-up without WGS 84: the library adds a
    // WGS 84 datum with an identity to the base; written back as the marked datum record and an
    // all-zero shift between the two datums.
    geodetic_records harn_record = stored;
    harn_record.datums = {datum_record{1, "NAD83", "GRS 1980", 0, 0, 6378137.0, 1.0, 298.257222101},
                          datum_record{2, "NAD83 (HARN)", "GRS 1980", 0, 0, 6378137.0, 1.0, 298.257222101}};
    harn_record.transformations = {transformation_record{}};
    harn_record.transformations[0].source = 1;
    harn_record.transformations[0].target = 2;
    // Here the grid stands in the transformation record and the datums are unmarked, the other way
    // to state the same relation. After writing, both ways end in the marked datum form.
    harn_record.transformations[0].shift_model = 77;
    harn_record.transformations[0].shift_method = 3;
    coordinate_manager from_record;
    init(harn_record, from_record, false, lookup);
    ASSERT_NE(from_record.find_transformation_definition("NAD83", "NAD83 (HARN)"), nullptr);
    const geodetic_datum* wgs84 = from_record.get_wgs84_datum();
    ASSERT_NE(wgs84, nullptr);
    EXPECT_TRUE(wgs84->is_library_added());
    const transformation_definition* identity = from_record.find_transformation_definition(wgs84->name(), "NAD83");
    ASSERT_NE(identity, nullptr);
    EXPECT_TRUE(identity->has_status_11());
    const formatted_setup written = format_setup(from_record);
    ASSERT_TRUE(written.ok);
    ASSERT_EQ(written.records.datums.size(), 2u);
    EXPECT_EQ(written.records.datums[1].marker, 3);
    EXPECT_EQ(written.records.datums[1].code, 77);
    ASSERT_EQ(written.records.transformations.size(), 1u);
    // The grid is now expressed by the datum's marker and code. If the shift record still named it
    // as well, reading would find it twice, so the record between the two datums carries no
    // method.
    EXPECT_EQ(written.records.transformations[0].shift_method, 0);
    coordinate_manager reread;
    init(geodetic_records::from_index(index_of(written.records.to_records())), reread, false, lookup);
    EXPECT_EQ(format_setup(reread).records.to_records(), written.records.to_records());

    // A HARN grid whose authority the shift model list does not know is reported, not written.
    transformation_definition* d = manager.find_transformation_definition("NAD83", "NAD83 (HARN)");
    d->set_authority("EPSG", 999999);
    const formatted_setup unknown = format_setup(manager);
    EXPECT_FALSE(unknown.ok);
    EXPECT_TRUE(reports(unknown, ": get_shift_model_info() failed to find HARN shift for EPSG:999999"));
    // Nor one whose code does not fit the datum record's 16 bits (it would read back as another model).
    d->set_authority("ZEL", 70000);
    const formatted_setup wide = format_setup(manager);
    EXPECT_FALSE(wide.ok);
    EXPECT_TRUE(reports(wide, ": get_shift_model_info() failed to find HARN shift for ZEL:70000"));
}

TEST(TransformationRecords, CatalogueGridsWriteTheirShiftModelCodes)
{
    struct grid_case {
        std::int32_t method_code;
        const char* file;
        const char* source;
        const char* target;
        std::int32_t written_method;
    };
    const std::vector<grid_case> cases = {
        {9615, "ED50_to_WGS84", "ED50", "WGS 84", 12},
        {9613, "conus", "NAD27", "NAD83", 2},
    };
    for (const grid_case& c : cases) {
        // The look-up refers to the loop variable, so it may be used only within the same pass. It
        // answers to code 44 and returns the file and method of the current case.
        const shift_model_lookup lookup = [&c](std::int32_t code) -> std::optional<shift_model_entry> {
            if (code != 44)
                return std::nullopt;
            return shift_model_entry{c.method_code, c.file, 44, true, -1};
        };
        geodetic_records records = utm_records(3, 400000.0, 1.0);
        records.user_unit = user_unit_record{"metre", 1.0};
        records.datums = {datum_record{1, c.source, "International 1924", 0, 0, 6378388.0, 1.0, 297.0},
                          datum_record{2, c.target, "WGS 84", 0, 0, 6378137.0, 1.0, 298.257223563}};
        records.transformations = {transformation_record{}};
        records.transformations[0].source = 1;
        records.transformations[0].target = 2;
        records.transformations[0].shift_model = 44;
        coordinate_manager manager;
        init(records, manager, false, lookup);
        const transformation_definition* d = manager.get_transformation_definition(0);
        ASSERT_NE(d, nullptr) << c.file;
        EXPECT_NE(dynamic_cast<const transformation_grid*>(d->get_transformation()), nullptr);
        EXPECT_EQ(d->source_item.name(), c.source);
        const formatted_setup first = format_setup(manager);
        ASSERT_TRUE(first.ok) << c.file << testing::PrintToString(first.messages);
        ASSERT_EQ(first.records.transformations.size(), 1u);
        EXPECT_EQ(first.records.transformations[0].shift_model, 44);
        // The method written is derived from the EPSG method and the file name, not copied from
        // the input, whose method field was left at its default. Method 9615 gives 12, and 9613
        // with conus gives 2.
        EXPECT_EQ(first.records.transformations[0].shift_method, c.written_method);
        coordinate_manager again;
        init(geodetic_records::from_index(index_of(first.records.to_records())), again, false, lookup);
        EXPECT_EQ(format_setup(again).records.to_records(), first.records.to_records()) << c.file;
        // Without an authority the grid has no code to write.
        manager.get_transformation_definition(0)->set_authority(std::string(), -1);
        const formatted_setup refused = format_setup(manager);
        EXPECT_FALSE(refused.ok);
        ASSERT_GE(refused.messages.size(), 2u);
        // The last two messages are the cause and the step that failed. The cause continues with
        // details of the type, so only its beginning is compared; the size check before it
        // protects the subtraction.
        EXPECT_EQ(refused.messages[refused.messages.size() - 2].rfind(
                      ": We encountered an unsupported shift model (type: ", 0),
                  0u);
        EXPECT_EQ(refused.messages.back(), ": We encountered an error while executing handle_transform_grid()");
    }
}

#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"

namespace {

// Datums of the international ellipsoid by name, the first the survey datum, and a UTM projection.
void datums_named(coordinate_manager& manager, const std::vector<std::string>& names)
{
    // The order of the names fixes the datum indices from 0 upwards, and those indices appear in
    // the expected messages. At least one name is needed, because the first becomes the survey
    // datum. The UTM projection is there so that the set-up can be written without an error.
    for (const std::string& name : names)
        manager.add_geodetic_datum(
            geodetic_datum(name, datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
    manager.set_survey_datum_name(names.front());
    manager.linear_unit() = unit_of_measure::meter();
    manager.set_utm_projection(31, true);
}

void add_shift(coordinate_manager& manager, const std::string& source, const std::string& target)
{
    // Rotations and scale are zero, so just the translation remains. The numbers are not looked at
    // by the tests; what counts is between which two datums the shift runs.
    transformation_matrix shift({-87.0, -98.0, -121.0}, {0.0, 0.0, 0.0}, 0.0, unit_of_measure::meter(),
                                unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector, 0);
    ASSERT_GE(manager.add_grid_transformation(source, target, &shift, true), 0);
}

}  // namespace

TEST(TransformationRecords, OneShiftBetweenTheFirstTwoDatumsIsWritten)
{
    const shift_model_lookup harn_lookup = [](std::int32_t code) -> std::optional<shift_model_entry> {
        if (code != 77)
            return std::nullopt;
        return shift_model_entry{9613, "wohpgn", 77, true, -1};
    };
    struct walk_case {
        const char* what;
        std::function<void(coordinate_manager&)> build;
        std::vector<std::string> datums;   // written, in number order
        std::int32_t source, target;       // of the one shift record; 0 for none
        std::vector<std::string> reports;  // among the messages
        bool count_warning;
    };
    // A null transformation joins two datums without shifting anything. The assertion ends the
    // lambda and not the test, and it is recorded as a failure in either case.
    const auto null_shift = [](coordinate_manager& m, const char* source, const char* target) {
        null_transformation none(kind_geocentric);
        ASSERT_GE(m.add_grid_transformation(source, target, &none, true), 0);
    };
    // The records hold the survey datum, one more datum and one shift. The datum that the shift
    // leads to takes the second place, and the one standing there moves to its index. With A to D
    // among four datums, D goes to index 1 and B to 3, which explains "B:3" in the message. The
    // count warning appears when the number of transformations is not one less than the number of
    // datums.
    const std::vector<walk_case> cases = {
        {"two datums and their shift",
         [](coordinate_manager& m) {
             datums_named(m, {"A", "B"});
             add_shift(m, "A", "B");
         },
         {"A", "B"},
         1,
         2,
         {},
         false},
        {"shift to the third datum",
         [](coordinate_manager& m) {
             datums_named(m, {"A", "B", "C"});
             add_shift(m, "A", "C");
         },
         {"A", "C"},
         1,
         2,
         {": Unexpected number of transformations found (transformation_count: 1) (datum_count: 3)",
          ": dropping geodetic_datum: B:2 (missing transform)"},
         true},
        {"null transformation drops its later datum",
         [&](coordinate_manager& m) {
             datums_named(m, {"A", "B", "C"});
             null_shift(m, "A", "B");
             add_shift(m, "A", "C");
         },
         {"A", "C"},
         1,
         2,
         {": dropping geodetic_datum: B:1 (null transform)", ": dropping transformation: A:0 => B:1 (null transform)"},
         false},
        {"added identity skipped",
         [](coordinate_manager& m) {
             datums_named(m, {"A", "B", "C"});
             add_shift(m, "A", "B");
             add_library_identity(m, "B", "C");
         },
         {"A", "B"},
         1,
         2,
         {": dropping transformation: B:1 => C:2 (status added)", ": dropping geodetic_datum: C:2 (missing transform)"},
         false},
        {"second shift ends the walk",
         [](coordinate_manager& m) {
             datums_named(m, {"A", "B", "C", "D"});
             add_shift(m, "A", "D");
             add_shift(m, "B", "C");
         },
         {"A", "D"},
         1,
         2,
         {": dropping geodetic_datum: B:3 (missing transform)", ": dropping geodetic_datum: C:2 (missing transform)"},
         true},
        {"no shift",
         [](coordinate_manager& m) {
             datums_named(m, {"A", "B"});
         },
         {"A"},
         0,
         0,
         {": Unexpected number of transformations found (transformation_count: 0) (datum_count: 2)",
          ": dropping geodetic_datum: B:1 (no transform)"},
         true},
        {"shift away from the survey datum",
         [](coordinate_manager& m) {
             datums_named(m, {"A", "B", "C"});
             add_shift(m, "B", "C");
         },
         {"A"},
         0,
         0,
         {": dropping transformation: B:1 => C:2 (not joined to the survey datum)",
          ": dropping geodetic_datum: B:1 (no transform)", ": dropping geodetic_datum: C:2 (no transform)"},
         true},
        {"HARN datum without a shift",
         [&](coordinate_manager& m) {
             geodetic_records r = utm_records(3, 400000.0, 1.0);
             r.datums = {datum_record{1, "NAD83", "GRS 1980", 0, 0, 6378137.0, 1.0, 298.257222101},
                         datum_record{2, "NAD83 (HARN)", "GRS 1980", 0, 0, 6378137.0, 1.0, 298.257222101}};
             r.transformations = {transformation_record{1, 2}};
             r.transformations[0].shift_model = 77;
             r.transformations[0].shift_method = 3;
             init(r, m, false, harn_lookup);
         },
         {"NAD83", "NAD83"},
         1,
         2,
         {},
         false},
    };
    for (const walk_case& c : cases) {
        SCOPED_TRACE(c.what);
        coordinate_manager manager;
        c.build(manager);
        const formatted_setup first = format_setup(manager);
        ASSERT_TRUE(first.ok) << testing::PrintToString(first.messages);
        std::vector<std::string> names;
        // Numbers run from 1 without gaps whatever was dropped, because a reader stops at the
        // first missing number.
        for (std::size_t i = 0; i < first.records.datums.size(); ++i) {
            EXPECT_EQ(first.records.datums[i].number, static_cast<std::int32_t>(i + 1));
            names.push_back(first.records.datums[i].name);
        }
        EXPECT_EQ(names, c.datums);
        // A source of 0 marks the rows without a shift, where no transformation record may be
        // written. A datum without any connection to the survey datum is then left out too.
        if (c.source == 0) {
            EXPECT_TRUE(first.records.transformations.empty());
        } else {
            ASSERT_EQ(first.records.transformations.size(), 1u);
            EXPECT_EQ(first.records.transformations[0].source, c.source);
            EXPECT_EQ(first.records.transformations[0].target, c.target);
        }
        // The listed reports must be among the messages, but others may be present. An empty
        // shared catalogue, for instance, adds a warning that this table does not know about.
        for (const std::string& report : c.reports)
            EXPECT_TRUE(reports(first, report)) << report << testing::PrintToString(first.messages);
        const bool warned = std::any_of(first.messages.begin(), first.messages.end(), [](const std::string& m) {
            return m.rfind(": Unexpected number of transformations found", 0) == 0;
        });
        EXPECT_EQ(warned, c.count_warning);
        // What was written reads back and writes the same bytes.
        coordinate_manager again;
        init(geodetic_records::from_index(index_of(first.records.to_records())), again, false, harn_lookup);
        // Reading may give more datums than were written, since the library adds datums of its own
        // for a HARN set-up. Fewer would mean that a record was lost.
        EXPECT_EQ(again.datum_count() >= c.datums.size(), true);
        const formatted_setup second = format_setup(again);
        EXPECT_TRUE(second.ok);
        EXPECT_EQ(second.records.to_records(), first.records.to_records());
    }
    // The HARN datum keeps its mark and an all-zero shift joins it to the first datum.
    coordinate_manager harn;
    // This takes the last row of the table, which has to remain the HARN case. A new row belongs
    // before it.
    cases.back().build(harn);
    const formatted_setup marked = format_setup(harn);
    ASSERT_EQ(marked.records.datums.size(), 2u);
    EXPECT_EQ(marked.records.datums[1].marker, 3);
    EXPECT_EQ(marked.records.datums[1].code, 77);
    ASSERT_EQ(marked.records.transformations.size(), 1u);
    // The record equals one with source 1, target 2 and defaults elsewhere: the grid is named by
    // the datum's marker, so the shift between the two adds no parameters.
    EXPECT_EQ(marked.records.transformations[0].write(), (transformation_record{1, 2}.write()));
}

TEST(SetupRecords, EmptySharedCataloguesAreReported)
{
    // Whether the shared catalogues are filled depends on the environment, so the test asks first
    // and then expects a warning exactly when the catalogue is empty. It holds in both situations.
    const bool no_shifts = wkt::default_shift_model_list().empty();
    const bool no_geoids = wkt::default_geoid_model_list().empty();
    const auto has = [](const std::vector<std::string>& messages, const char* text) {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    };
    std::vector<std::string> read;
    coordinate_manager manager;
    // No look-ups are passed, which is what makes the shared catalogues matter here. The messages
    // of the reader are collected in a list given by pointer, while the writer returns its own
    // with the result.
    init(utm_records(1, 500000.0, 1.0), manager, false, {}, {}, &read);
    EXPECT_EQ(has(read, ": Encountered empty shift_model_list object."), no_shifts);
    EXPECT_EQ(has(read, ": Encountered empty geoid_model_list object."), no_geoids);
    const formatted_setup written = format_setup(manager);
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(has(written.messages, ": Encountered empty shift_model_list object."), no_shifts);
    EXPECT_EQ(has(written.messages, ": Encountered empty geoid_model_list object."), no_geoids);
    // Warnings only: the set-up is read all the same.
    EXPECT_EQ(manager.datum_count(), 1u);
}

// A datum dropped on writing renumbers those after it: the height record's selectors follow.
TEST(SetupRecords, HeightSelectorsFollowRenumberedDatums)
{
    coordinate_manager manager;
    datums_named(manager, {"A", "B", "C"});
    null_transformation none(kind_geocentric);
    // The null shift removes B on writing, so C moves from the third place to the second. That
    // move is the whole point of the test.
    ASSERT_GE(manager.add_grid_transformation("A", "B", &none, true), 0);  // B is dropped on writing
    add_shift(manager, "A", "C");
    ASSERT_EQ(manager.builtin_datum_name(2), "C");
    height_block block;
    block.datum = 0;
    // Selectors in a height block count from 0 in the order the datums were added, so C is 2. The
    // name check above secures that assumption.
    block.level_datum = 2;  // C
    block.level_code = 1055;
    block.level_file = "harbour.zgfvom";
    ASSERT_NE(parse_vertical_datum(block, manager, test_geoid_entry), nullptr);

    const formatted_setup written = format_setup(manager);
    ASSERT_TRUE(written.ok) << testing::PrintToString(written.messages);
    EXPECT_TRUE(reports(written, ": dropping geodetic_datum: B:1 (null transform)"))
        << testing::PrintToString(written.messages);
    ASSERT_EQ(written.records.datums.size(), 2u);
    EXPECT_EQ(written.records.datums[1].name, "C");
    ASSERT_TRUE(written.records.height);
    EXPECT_EQ(written.records.height->block.datum, 0);
    // Datum numbers start at 1 and height selectors at 0. C gets number 2 in the written records
    // and therefore selector 1. Writing the old index 2 would point behind the last datum.
    EXPECT_EQ(written.records.height->block.level_datum, 1) << "C is the second datum written";

    // Read back, the level model still refers to C.
    coordinate_manager again;
    // The new selector is resolved against the datums read back. The name is compared and not the
    // index, since the index is exactly what has changed.
    init(geodetic_records::from_index(index_of(written.records.to_records())), again, false, {}, test_geoid_entry);
    EXPECT_EQ(again.builtin_datum_name(written.records.height->block.level_datum), "C");

    // A selector of a dropped datum cannot follow: it is reported.
    coordinate_manager dropped;
    datums_named(dropped, {"A", "B", "C"});
    ASSERT_GE(dropped.add_grid_transformation("A", "B", &none, true), 0);
    add_shift(dropped, "A", "C");
    // The level model now refers to B, which has no place in the written records. There is no
    // index it could be given, so the writer reports the old one, 1, and does not quietly attach
    // the model to another datum.
    block.level_datum = 1;  // B
    ASSERT_NE(parse_vertical_datum(block, dropped, test_geoid_entry), nullptr);
    EXPECT_TRUE(reports(format_setup(dropped), ": height record refers to a dropped geodetic_datum: 1"));
}

// The regular-grid formats besides NTv2: each synthetic file read through its loader and an
// operation, against the values written.
#include "TestAngles.h"
#include "GridFixtures.h"

#include "database/tests/CodecCases.h"
#include "geodesy-lib/operations/grids/GridFileHeaders.h"
#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {

// Appends the value in the machine's byte order, without padding. The type decides the width, so
// callers name it where a literal would give the wrong one: a plain 4 would take four bytes where
// a 16-bit count takes two.
template <typename T>
void put(std::vector<unsigned char>& out, T value)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), b, b + sizeof value);
}

// Node value of the synthetic grids: 40 + column + 10 * row, counted from the south-west.
float node(int c, int r) { return static_cast<float>(40.0 + c + 10.0 * r); }

// A 4 x 3 grid over 10..11.5 E, 50..51 N (0.5 degree steps) in the given layout.
std::vector<unsigned char> dsbb()
{
    // The header is 56 bytes: the tag, two 16-bit counts with columns first, and six doubles. The
    // last two doubles are the lowest and highest node values, node(0, 0) = 40 and node(3, 2) =
    // 63. The nodes follow from south to north.
    std::vector<unsigned char> out{'D', 'S', 'B', 'B'};
    put<std::uint16_t>(out, 4);
    put<std::uint16_t>(out, 3);
    for (double v : {10.0, 11.5, 50.0, 51.0, 40.0, 63.0})
        put(out, v);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            put(out, node(c, r));
    return out;
}

std::vector<unsigned char> lat_lon()
{
    std::vector<unsigned char> out;
    // Bounds and steps are in seconds of arc, first, last and step for latitude and then for
    // longitude; 50 degrees is stored as 180000.
    for (float v : {50.0f * 3600, 51.0f * 3600, 0.5f * 3600, 10.0f * 3600, 11.5f * 3600, 0.5f * 3600})
        put(out, v);
    for (int r = 2; r >= 0; --r)  // north to south
        for (int c = 0; c < 4; ++c)
            put(out, node(c, r));
    return out;
}

std::vector<unsigned char> ngs()
{
    std::vector<unsigned char> out;
    // South-west corner and steps in degrees, latitude before longitude. Here the row count comes
    // before the column count, the reverse of the DSBB order. With the value kind the header is 44
    // bytes, and rows go from south to north.
    for (double v : {50.0, 10.0, 0.5, 0.5})
        put(out, v);
    put<std::int32_t>(out, 3);
    put<std::int32_t>(out, 4);
    put<std::int32_t>(out, 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            put(out, node(c, r));
    return out;
}

std::vector<unsigned char> nrcan()
{
    std::vector<unsigned char> out;
    // South, north, west and east in whole seconds: 180000, 183600, 36000 and 41400. The fields
    // after them differ in width, so the type named in each call fixes the offset of everything
    // behind it.
    for (std::int32_t v : {50 * 3600, 51 * 3600, 10 * 3600, static_cast<std::int32_t>(11.5 * 3600)})
        put(out, v);
    // Steps in seconds: 1800 is the half degree of the grid.
    put<std::uint16_t>(out, 1800);
    put<std::uint16_t>(out, 1800);
    put<std::int16_t>(out, 0);
    put<std::int16_t>(out, 1);
    put(out, 1000.0);  // stored values are millimetres
    // Bytes per stored value, matching the 32-bit integers written at the end.
    put<std::int16_t>(out, 4);
    // The resizes pad with zeros up to the next field, at bytes 40 and 48, and up to the first
    // node value at byte 80.
    out.resize(40, 0);
    put<std::int16_t>(out, 0);
    out.resize(48, 0);
    put<std::int16_t>(out, 1);
    out.resize(80, 0);
    // Rows run from north to south. Values are scaled by the factor from the header, so node(1, 1)
    // = 51 is stored as 51000.
    for (int r = 2; r >= 0; --r)
        for (int c = 0; c < 4; ++c)
            put(out, static_cast<std::int32_t>(node(c, r) * 1000));
    return out;
}

// One NADCON file of a pair: 24 columns over 10 E .. 11.15 E, 3 rows from 50 N, 0.05 degree
// steps; records of 25 words, the first record the header, each row led by one word.
std::vector<unsigned char> nadcon(float base, float y_step = 0.05f, std::int32_t columns = 24)
{
    // 64 bytes of text come first, then eight 4-byte numbers, which end at byte 96. The resize
    // below fills the record to 100 bytes, the 25 words of a row with 24 columns.
    std::vector<unsigned char> out(64, ' ');
    // The parameter changes just the count claimed in the header; the rows below keep 24 values,
    // so another count makes the header disagree with the data.
    put<std::int32_t>(out, columns);
    put<std::int32_t>(out, 3);
    put<std::int32_t>(out, 1);
    for (float v : {10.0f, 0.05f, 50.0f, y_step, 0.0f})
        put(out, v);
    out.resize(100, 0);
    for (int r = 0; r < 3; ++r) {
        // The word that leads each row. A reader that took it for a node would shift the row by
        // one column.
        put<float>(out, -1.0f);
        for (int c = 0; c < 24; ++c)
            put(out, base + static_cast<float>(c) * 0.1f + static_cast<float>(r));
    }
    return out;
}

}  // namespace

// Runs the four layouts through the same checks. As they hold the same grid in different row
// orders, units and value types, one set of expected heights serves them all.
TEST(GridFormats, HeightGridsOfEveryLayoutGiveTheirNodes)
{
    const fs::path folder = grid_fixtures::scratch_folder("formats");
    struct row {
        const char* format;
        const char* file;
        std::vector<unsigned char> bytes;
    };
    const std::vector<row> rows = {{"dsbb", "grid.grd", dsbb()},
                                   {"lldlld", "grid.lld", lat_lon()},
                                   {"ngs", "grid.bin", ngs()},
                                   {"nrcan", "grid.byn", nrcan()}};
    for (const row& r : rows) {
        const std::string path = grid_fixtures::write_file(folder / r.file, r.bytes);
        grid_height_operation op(530, 0, -1, r.format, {1.0, 1.0, 1.0}, 0.0, path);
        // Stops before any point is shifted if the file did not load; the count tells whether it
        // did.
        ASSERT_EQ(op.shift_count(), 1u) << r.format;
        // A node, a cell middle and the north-east corner.
        const struct {
            // At the cell middle, column 1.5 and row 0.5, the mean of two opposite nodes is (41 +
            // 52) / 2 = 46.5, which is also the bilinear value because the nodes rise evenly. The
            // corner shows that the last row and column belong to the grid. These two points also
            // expose a swapped row order, which the first, on the middle row, would not.
            double lon, lat, n;
        } points[] = {
            {10.5, 50.5, node(1, 1)}, {10.75, 50.25, (node(1, 0) + node(2, 1)) / 2}, {11.5, 51.0, node(3, 2)}};
        for (const auto& p : points) {
            const coordinate& c =
                op.apply_forward(coordinate("", -1, kind_geographic, point3d{p.lon * deg, p.lat * deg, 100.0}));
            // Bit 0x200 of the state marks a point the grid did not shift: clear for these points,
            // set for the one outside below.
            EXPECT_EQ(c.state & 0x200, 0) << r.format;
            // The forward direction subtracts the grid value: at the first point 100 - 51 = 49.
            EXPECT_NEAR(c.position.z, 100.0 - p.n, 1e-6) << r.format << " at " << p.lon << " " << p.lat;
        }
        // Outside: not shifted.
        EXPECT_NE(op.apply_forward(coordinate("", -1, kind_geographic, point3d{12 * deg, 50 * deg, 1})).state & 0x200,
                  0);
        // A file cut inside its values is refused.
        std::vector<unsigned char> cut(r.bytes.begin(), r.bytes.end() - 8);
        // The 8 missing bytes are the last two node values, as each layout here stores 4 bytes per
        // node. The header stays whole, so the refusal must come from the length of the data.
        const std::string short_path = grid_fixtures::write_file(folder / (std::string("short-") + r.file), cut);
        grid_height_operation damaged(530, 0, -1, r.format, {1.0, 1.0, 1.0}, 0.0, short_path);
        EXPECT_EQ(damaged.shift_count(), 0u) << r.format;
    }
    fs::remove_all(folder);
}

// Follows a pair of files through loading, shifting both ways, refusal of unfit pairs and lookup
// by bare name.
TEST(GridFormats, NadconPairShiftsLongitudeAndLatitude)
{
    const fs::path folder = grid_fixtures::scratch_folder("nadcon");
    // Different bases, 2 and -1, make a mix-up of the two files visible in the results.
    const std::string los = grid_fixtures::write_file(folder / "test.los", nadcon(2.0f));
    const std::string las = grid_fixtures::write_file(folder / "test.las", nadcon(-1.0f));
    constexpr double s = 1.0 / 3600.0;
    // The factors turn the stored seconds into degrees, and the sign accounts for longitude shifts
    // that are stored positive west.
    grid_position_operation op(530, 0, -1, "nadcon", {s, -s, s}, 0.0, los, las);
    ASSERT_EQ(op.shift_count(), 1u);
    // At column 3.5, row 1: longitude shift 2 + 0.35 + 1 seconds west, latitude -1 + 0.35 + 1.
    const double lon = 10.175, lat = 50.05;
    const coordinate& c = op.apply_forward(coordinate("", -1, kind_geographic, point3d{lon * deg, lat * deg, 0}));
    // Column 3.5 is (10.175 - 10) / 0.05. A stored shift of 3.35 seconds west lowers an east
    // longitude, hence the minus sign. The tolerance leaves room for the single-precision node
    // values.
    EXPECT_NEAR((c.position.x / deg - lon) * 3600.0, -3.35, 1e-5);
    EXPECT_NEAR((c.position.y / deg - lat) * 3600.0, 0.35, 1e-5);
    // The inverse has to find the shift that belongs to the original point. The shift at the moved
    // point differs by about 0.00008 seconds, or 2e-8 degrees, which would fail the tolerance of
    // 1e-10.
    const coordinate& back = op.apply_inverse(c);
    EXPECT_NEAR(back.position.x / deg, lon, 1e-10);
    EXPECT_NEAR(back.position.y / deg, lat, 1e-10);
    // Each file's values were read packed in its own unit.
    EXPECT_TRUE(op.find_position_shift(c.position)->grid_values().is_packed());

    // Files of a pair whose grids differ, by one unit in the last place of a step, are refused.
    const std::string other =
        grid_fixtures::write_file(folder / "other.las", nadcon(-1.0f, std::nextafter(0.05f, 1.0f)));
    // The step differs by the smallest amount a float can hold, so the grids of a pair must agree
    // exactly and not within a tolerance.
    grid_position_operation mismatch(530, 0, -1, "nadcon", {s, -s, s}, 0.0, los, other);
    EXPECT_EQ(mismatch.shift_count(), 0u);
    // One problem is expected, and the assertion protects the access to the first entry below.
    ASSERT_EQ(mismatch.load_problems().size(), 1u);
    EXPECT_NE(mismatch.load_problems()[0].find("its grid differs from the one of '" + other + "'"), std::string::npos)
        << mismatch.load_problems()[0];
    // Fewer than 23 columns: the header would not fit the first record.
    const std::string narrow = grid_fixtures::write_file(folder / "narrow.las", nadcon(-1.0f, 0.05f, 22));
    // The same file serves as both halves, so the two grids agree and the record length is the
    // sole cause of the refusal. 22 columns and the leading word make 23 words, 92 bytes, while
    // the header numbers end at byte 96.
    grid_position_operation cramped(530, 0, -1, "nadcon", {s, -s, s}, 0.0, narrow, narrow);
    EXPECT_EQ(cramped.shift_count(), 0u);
    ASSERT_EQ(cramped.load_problems().size(), 1u);
    EXPECT_NE(cramped.load_problems()[0].find("records of 23 words cannot hold the header"), std::string::npos)
        << cramped.load_problems()[0];

    // Bare names are found in the NADCON data folder.
    fs::create_directories(folder / "NadCon");
    fs::copy_file(los, folder / "NadCon" / "pair.los");
    fs::copy_file(las, folder / "NadCon" / "pair.las");
    // Clears earlier settings, so that the bare names below can be found through the folder set
    // here and not through a previous one.
    reset_library_settings();
    set_data_path(path_public, folder.string());
    set_data_directory(directory_nadcon, "NadCon");
    grid_position_operation by_name(530, 0, -1, "nadcon", {s, -s, s}, 0.0, "pair.los", "pair.las");
    ASSERT_EQ(by_name.shift_count(), 1u);
    EXPECT_NEAR(
        (by_name.apply_forward(coordinate("", -1, kind_geographic, point3d{lon * deg, lat * deg, 0})).position.x / deg -
         lon) *
            3600.0,
        -3.35, 1e-5);
    // The settings go back before the folder is deleted, so later tests do not search a folder
    // that is gone.
    reset_library_settings();
    fs::remove_all(folder);
}

namespace {

// The field tables of the grid file headers: on a fixture whose bytes all differ from their
// neighbours, each field must come from its own bytes at the offset the format's layout gives.
template <typename Header, typename Read>
void expect_fields_read(const std::vector<codec_cases::Field<Header>>& fields, Read read)
{
    // The header is parsed once from a buffer of exactly its declared size, then each field is
    // compared with the bytes at its listed offset. Since neighbouring bytes differ, a read that
    // is off by one byte shows up.
    const auto fixture = codec_cases::Fixture(Header::size);
    const Header h = read(fixture);
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(f.readsOwnBytes(h, fixture)) << "read from offset " << f.offset;
    }
}

template <typename Header>
void expect_fields_read(const std::vector<codec_cases::Field<Header>>& fields)
{
    // For headers whose read function can be called with the bytes alone; the other overload takes
    // a reader for those that need more arguments.
    expect_fields_read(fields, [](const std::vector<std::uint8_t>& b) { return Header::read(b); });
}

// A header of a format whose numbers may be big-endian: with the bytes of each number reversed
// in place, the big-endian reading must give what the little-endian one gives of the fixture;
// character fields are read as stored.
template <typename Header>
void expect_fields_read_big_endian(const std::vector<codec_cases::Field<Header>>& numbers,
                                   const std::vector<codec_cases::Field<Header>>& texts = {})
{
    const auto fixture = codec_cases::Fixture(Header::size);
    auto reversed = fixture;
    // Each number is reversed within its own width, so a 4-byte count and an 8-byte double both
    // stay at their offsets. Text fields are left alone.
    for (const auto& f : numbers)
        std::reverse(reversed.begin() + static_cast<std::ptrdiff_t>(f.offset),
                     reversed.begin() + static_cast<std::ptrdiff_t>(f.offset + f.width));
    const Header big = Header::read(reversed, true);
    // Compares with the fixture before reversal: a correct big-endian read undoes the reversal and
    // so matches the original bytes. Pointers let one loop cover both lists without copying them.
    for (const auto* fields : {&numbers, &texts})
        for (const auto& f : *fields) {
            SCOPED_TRACE(f.name);
            EXPECT_TRUE(f.readsOwnBytes(big, fixture)) << "read from offset " << f.offset;
        }
}

}  // namespace

TEST(GridHeaderFields, Ntv2OverviewHeader)
{
    using codec_cases::Number;
    using codec_cases::Text;
    using H = ntv2_overview_header;
    // Each record is 16 bytes with its value at byte 8, so record n, counted from zero, has its
    // value at 16 * n + 8: NUM_FILE is record 2, at 40, and MAJOR_F is record 7, at 120. The key
    // of the first record is a field of its own at offset 0.
    expect_fields_read<H>({Text("NUM_OREC key", 0, 8, &H::first_key), Number("NUM_OREC", 8, &H::overview_records),
                           Number("NUM_FILE", 40, &H::subgrid_count), Text("GS_TYPE", 56, 8, &H::shift_unit),
                           Text("SYSTEM_F", 88, 8, &H::source_name), Text("SYSTEM_T", 104, 8, &H::target_name),
                           Number("MAJOR_F", 120, &H::source_major_axis), Number("MINOR_F", 136, &H::source_minor_axis),
                           Number("MAJOR_T", 152, &H::target_major_axis),
                           Number("MINOR_T", 168, &H::target_minor_axis)});
}

TEST(GridHeaderFields, Ntv2SubgridHeader)
{
    using codec_cases::Number;
    using codec_cases::Text;
    using H = ntv2_subgrid_header;
    // The same 16-byte records as in the overview header. The four text records come first, so
    // S_LAT is record 4, at 4 * 16 + 8 = 72, and GS_COUNT is record 10, at 168.
    expect_fields_read<H>({Text("SUB_NAME key", 0, 8, &H::first_key), Text("SUB_NAME", 8, 8, &H::name),
                           Text("PARENT", 24, 8, &H::parent), Number("S_LAT", 72, &H::south),
                           Number("N_LAT", 88, &H::north), Number("E_LONG", 104, &H::east),
                           Number("W_LONG", 120, &H::west), Number("LAT_INC", 136, &H::latitude_step),
                           Number("LONG_INC", 152, &H::longitude_step), Number("GS_COUNT", 168, &H::record_count)});
}

TEST(GridHeaderFields, Ntv2HeadersAndShiftRecordsInBothByteOrders)
{
    using codec_cases::Number;
    using codec_cases::Text;
    {
        using H = ntv2_overview_header;
        // A sample of 4-byte counts and 8-byte axes covers both widths. The two text fields must
        // come out unchanged although the numbers are reversed.
        expect_fields_read_big_endian<H>(
            {Number("NUM_OREC", 8, &H::overview_records), Number("NUM_FILE", 40, &H::subgrid_count),
             Number("MAJOR_F", 120, &H::source_major_axis), Number("MINOR_T", 168, &H::target_minor_axis)},
            {Text("NUM_OREC key", 0, 8, &H::first_key), Text("GS_TYPE", 56, 8, &H::shift_unit)});
    }
    {
        using H = ntv2_subgrid_header;
        expect_fields_read_big_endian<H>(
            {Number("S_LAT", 72, &H::south), Number("LONG_INC", 152, &H::longitude_step),
             Number("GS_COUNT", 168, &H::record_count)},
            {Text("SUB_NAME key", 0, 8, &H::first_key), Text("PARENT", 24, 8, &H::parent)});
    }
    using R = ntv2_shift_record;
    // Offsets count from the start of a node record, with latitude before longitude, the order in
    // which the NTv2 fixture writes them.
    const std::vector<codec_cases::Field<R>> shifts{Number("latitude shift", 0, &R::latitude_shift),
                                                    Number("longitude shift", 4, &R::longitude_shift)};
    expect_fields_read(shifts);
    expect_fields_read_big_endian(shifts);
}

TEST(GridHeaderFields, GtxHeaderInBothByteOrders)
{
    using codec_cases::Number;
    using codec_cases::Text;
    using H = gtx_header;
    // Four doubles and two 4-byte integers without gaps, 40 bytes in all, the same header that the
    // GTX fixture writes.
    const std::vector<codec_cases::Field<H>> fields{Number("first latitude", 0, &H::first_latitude),
                                                    Number("first longitude", 8, &H::first_longitude),
                                                    Number("latitude step", 16, &H::latitude_step),
                                                    Number("longitude step", 24, &H::longitude_step),
                                                    Number("rows", 32, &H::rows),
                                                    Number("columns", 36, &H::columns)};
    // The byte order is passed explicitly here, so this header goes through the overload that
    // takes a reader.
    expect_fields_read(fields, [](const std::vector<std::uint8_t>& b) { return H::read(b, false); });
    // Big-endian: each field's bytes reversed in place give the little-endian reading.
    auto reversed = codec_cases::Fixture(H::size);
    for (const auto& f : fields)
        std::reverse(reversed.begin() + static_cast<std::ptrdiff_t>(f.offset),
                     reversed.begin() + static_cast<std::ptrdiff_t>(f.offset + f.width));
    const H big = H::read(reversed, true);
    const H little = H::read(codec_cases::Fixture(H::size), false);
    // Doubles are compared by their bits, because fixture bytes need not form an ordinary number
    // and a NaN does not equal itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(big.first_latitude), std::bit_cast<std::uint64_t>(little.first_latitude));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(big.longitude_step), std::bit_cast<std::uint64_t>(little.longitude_step));
    EXPECT_EQ(big.rows, little.rows);
    EXPECT_EQ(big.columns, little.columns);
}

TEST(GridHeaderFields, DsbbHeader)
{
    using codec_cases::Number;
    using codec_cases::Text;
    using H = dsbb_header;
    // The counts start at byte 4, behind the four-character tag, and take two bytes each, so the
    // doubles begin at byte 8.
    expect_fields_read<H>({Number("columns", 4, &H::columns), Number("rows", 6, &H::rows),
                           Number("x first", 8, &H::x_first), Number("x last", 16, &H::x_last),
                           Number("y first", 24, &H::y_first), Number("y last", 32, &H::y_last),
                           Number("lowest", 40, &H::lowest), Number("highest", 48, &H::highest)});
}

TEST(GridHeaderFields, EastNorthAndLatLonHeaders)
{
    using codec_cases::Number;
    using E = east_north_header;
    // Six 4-byte fields in each of the two headers. This one gives x before y, while the next
    // gives latitude before longitude, so reading one as the other would swap the axes.
    expect_fields_read<E>({Number("x first", 0, &E::x_first), Number("x last", 4, &E::x_last),
                           Number("x step", 8, &E::x_step), Number("y first", 12, &E::y_first),
                           Number("y last", 16, &E::y_last), Number("y step", 20, &E::y_step)});
    using L = lat_lon_header;
    expect_fields_read<L>(
        {Number("latitude first", 0, &L::latitude_first), Number("latitude last", 4, &L::latitude_last),
         Number("latitude step", 8, &L::latitude_step), Number("longitude first", 12, &L::longitude_first),
         Number("longitude last", 16, &L::longitude_last), Number("longitude step", 20, &L::longitude_step)});
}

TEST(GridHeaderFields, NadconNgsAndNrcanHeaders)
{
    using codec_cases::Number;
    using A = nadcon_header;
    // The numbers start behind 64 bytes of text and are 4 bytes wide, with columns before rows.
    expect_fields_read<A>({Number("columns", 64, &A::columns), Number("rows", 68, &A::rows),
                           Number("values per node", 72, &A::values_per_node), Number("x first", 76, &A::x_first),
                           Number("x step", 80, &A::x_step), Number("y first", 84, &A::y_first),
                           Number("y step", 88, &A::y_step)});
    using G = ngs_header;
    // Rows come before columns here, at 32 and 36, behind four doubles.
    expect_fields_read<G>(
        {Number("first latitude", 0, &G::first_latitude), Number("first longitude", 8, &G::first_longitude),
         Number("latitude step", 16, &G::latitude_step), Number("longitude step", 24, &G::longitude_step),
         Number("rows", 32, &G::rows), Number("columns", 36, &G::columns), Number("value kind", 40, &G::value_kind)});
    using R = nrcan_header;
    // The steps and the kind are 2 bytes wide and the bounds 4, so the offsets are uneven. They
    // are the places where the NRCan fixture above writes its fields, including the words at 40
    // and 48 that it reaches by padding.
    expect_fields_read<R>({Number("south", 0, &R::south), Number("north", 4, &R::north), Number("west", 8, &R::west),
                           Number("east", 12, &R::east), Number("latitude step", 16, &R::latitude_step),
                           Number("longitude step", 18, &R::longitude_step), Number("kind", 22, &R::kind),
                           Number("factor", 24, &R::factor), Number("value bytes", 32, &R::value_bytes),
                           Number("word 40", 40, &R::word_40), Number("word 48", 48, &R::word_48)});
}

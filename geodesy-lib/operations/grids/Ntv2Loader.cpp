// NTv2 grid shift files: the overview header, then sub-grids one after the other, each a header
// and its records of latitude shift, longitude shift (positive west) and their accuracies, in
// the unit GS_TYPE names.

#include "geodesy-lib/operations/grids/GridFormatLoaders.h"
#include "geodesy-lib/operations/grids/GridHeaderFields.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace Zel::geo2 {

namespace {

// Both headers are records of 16 bytes: an 8-character key, then the value.
constexpr std::size_t ntv2_value_at(std::size_t record) { return 16 * record + 8; }

// A value starts 8 bytes into its 16-byte record, so the sub-grid count of record 2 is read at
// byte 40. The key of record 0 is read as text too, because read_header checks it; records 1 and 4
// are not read.
constexpr auto ntv2_overview_fields = std::tuple{
    header_fields::chars{0, 8, &ntv2_overview_header::first_key},
    header_fields::Number{ntv2_value_at(0), &ntv2_overview_header::overview_records},  // NUM_OREC
    header_fields::Number{ntv2_value_at(2), &ntv2_overview_header::subgrid_count},     // NUM_FILE
    header_fields::chars{ntv2_value_at(3), 8, &ntv2_overview_header::shift_unit},      // GS_TYPE
    header_fields::chars{ntv2_value_at(5), 8, &ntv2_overview_header::source_name},     // SYSTEM_F
    header_fields::chars{ntv2_value_at(6), 8, &ntv2_overview_header::target_name},     // SYSTEM_T
    header_fields::Number{ntv2_value_at(7), &ntv2_overview_header::source_major_axis},
    header_fields::Number{ntv2_value_at(8), &ntv2_overview_header::source_minor_axis},
    header_fields::Number{ntv2_value_at(9), &ntv2_overview_header::target_major_axis},
    header_fields::Number{ntv2_value_at(10), &ntv2_overview_header::target_minor_axis},
};

// The limits and spacings are kept here as the file has them, longitudes counted positive to the
// west; read_subgrid_header converts them. Records 2 and 3 are not read.
constexpr auto ntv2_subgrid_fields = std::tuple{
    header_fields::chars{0, 8, &ntv2_subgrid_header::first_key},
    header_fields::chars{ntv2_value_at(0), 8, &ntv2_subgrid_header::name},    // SUB_NAME
    header_fields::chars{ntv2_value_at(1), 8, &ntv2_subgrid_header::parent},  // PARENT
    header_fields::Number{ntv2_value_at(4), &ntv2_subgrid_header::south},     // S_LAT
    header_fields::Number{ntv2_value_at(5), &ntv2_subgrid_header::north},     // N_LAT
    header_fields::Number{ntv2_value_at(6), &ntv2_subgrid_header::east},      // E_LONG
    header_fields::Number{ntv2_value_at(7), &ntv2_subgrid_header::west},      // W_LONG
    header_fields::Number{ntv2_value_at(8), &ntv2_subgrid_header::latitude_step},
    header_fields::Number{ntv2_value_at(9), &ntv2_subgrid_header::longitude_step},
    header_fields::Number{ntv2_value_at(10), &ntv2_subgrid_header::record_count},  // GS_COUNT
};

// Only the two shifts are decoded. The accuracies after them still count in the record size, so
// stepping from one record to the next has to use ntv2_record_bytes and not the end of the last
// field.
constexpr auto ntv2_shift_fields = std::tuple{
    header_fields::Number{0, &ntv2_shift_record::latitude_shift},
    header_fields::Number{4, &ntv2_shift_record::longitude_shift},
};

// Bytes of one sub-grid record: two shifts and two accuracies.
constexpr std::uint64_t ntv2_record_bytes = ntv2_shift_record::size;

header_fields::byte_order ntv2_order(bool big_endian)
{
    return big_endian ? header_fields::byte_order::big : header_fields::byte_order::little;
}

// Why a grid file that exists cannot be opened for reading; empty for a missing file.
std::string ntv2_unopenable_reason(const std::string& path)
{
    struct stat info {};
    // errno must be looked at right after the failing call. A missing file gives an empty reason,
    // which read_header takes as nothing to report; it still returns false.
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : std::string("it cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a grid file";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    // stat succeeds without read permission on the file itself, so that permission needs a test of
    // its own.
    if (::access(path.c_str(), R_OK) != 0)
        return std::string("it cannot be read: ") + std::strerror(errno);
    return "it cannot be opened";
}

// Header texts are padded to 8 characters, so "NONE    " has to become "NONE" before it is
// compared. Blanks and zero bytes are dropped at the end, only blanks at the start; a text of
// nothing but padding becomes empty.
std::string ntv2_trimmed(const std::string& s)
{
    std::string out = s;
    while (!out.empty() && (out.back() == ' ' || out.back() == '\0'))
        out.pop_back();
    std::size_t start = 0;
    while (start < out.size() && out[start] == ' ')
        ++start;
    return out.substr(start);
}

}  // namespace

ntv2_overview_header ntv2_overview_header::read(header_bytes bytes, bool big_endian)
{
    return header_fields::read<ntv2_overview_header>(bytes, ntv2_overview_fields, ntv2_order(big_endian));
}

ntv2_subgrid_header ntv2_subgrid_header::read(header_bytes bytes, bool big_endian)
{
    return header_fields::read<ntv2_subgrid_header>(bytes, ntv2_subgrid_fields, ntv2_order(big_endian));
}

ntv2_shift_record ntv2_shift_record::read(header_bytes bytes, bool big_endian)
{
    return header_fields::read<ntv2_shift_record>(bytes, ntv2_shift_fields, ntv2_order(big_endian));
}

void ntv2_loader::register_prototype() const { register_grid_format("ntv2", ntv2_loader()); }

// The sign change works on the factors the base call leaves behind, so it has to come after that
// call.
void ntv2_loader::apply_configuration()
{
    grid_loader::apply_configuration();
    x_value_factor = -x_value_factor;
    y_value_factor = -y_value_factor;
}

// Reads the header at the given offset into the loader's axes, names and data offset, and hands
// back the record count from which select_subgrid finds the next header. It relies on the byte
// order and scales that read_header has set. The members are filled before the checks are done, so
// after a false result the callers must discard them.
bool ntv2_loader::read_subgrid_header(std::uint64_t offset, std::uint64_t size, std::int32_t& count)
{
    unsigned char h[ntv2_subgrid_header::size];
    if (!read_block(offset, h, sizeof h)) {
        report_damaged("a sub-grid header lies past the end of the file");
        return false;
    }
    const ntv2_subgrid_header s = ntv2_subgrid_header::read(h, byte_order == -1);
    if (s.first_key != "SUB_NAME") {
        report_damaged("no NTv2 sub-grid header at byte " + std::to_string(offset));
        return false;
    }
    // x_scale is negative, which turns longitudes positive west into positive east. With limits in
    // seconds, a west limit of 18000 and an east limit of 14400 become -5 and -4 degrees before
    // the axis unit is applied, so the axis still rises from west to east. The spacing would turn
    // negative as well, hence the absolute value.
    const double xf = axis_unit_factor(1) * x_scale;
    const double yf = axis_unit_factor(1) * y_scale;
    subgrid_name = ntv2_trimmed(s.name);
    parent_name = ntv2_trimmed(s.parent);
    // A top-level sub-grid names NONE as its parent; for the loader that is an empty parent name.
    if (parent_name == "NONE")
        parent_name.clear();
    x_axis = {s.west * xf, s.east * xf, std::abs(s.longitude_step * xf)};
    y_axis = {s.south * yf, s.north * yf, std::abs(s.latitude_step * yf)};
    count = s.record_count;
    data_offset = offset + ntv2_subgrid_header::size;
    // Has to come before the casts below: a negative count turned into an unsigned number would be
    // huge.
    if (count < 0) {
        report_damaged("sub-grid '" + subgrid_name + "' has a negative record count");
        return false;
    }
    // The count is widened to 64 bits before the multiplication, and the minimum keeps the
    // subtraction from wrapping below zero when the data would start at or past the end of the
    // file.
    if (static_cast<std::uint64_t>(count) * ntv2_record_bytes > size - std::min(size, data_offset)) {
        report_damaged("sub-grid '" + subgrid_name + "' claims " + std::to_string(count) +
                       " records, more than the file holds");
        return false;
    }
    if (!check_geometry(ntv2_record_bytes, static_cast<std::uint64_t>(count) * ntv2_record_bytes))
        return false;
    // The count must agree with the extent. One degree each way at a spacing of 0.25 has 5 by 5
    // nodes, so the header must claim 25 records. The cast makes the product 64 bits wide.
    const std::uint64_t nodes = static_cast<std::uint64_t>(x_axis.nodes()) * y_axis.nodes();
    if (nodes != static_cast<std::uint64_t>(count)) {
        report_damaged("sub-grid '" + subgrid_name + "' holds " + std::to_string(count) + " records, its extent " +
                       std::to_string(nodes) + " nodes");
        return false;
    }
    return true;
}

// Checks the overview header, derives byte order and scales from it and loads the first sub-grid.
// After a success later calls return at once; after a failure header_read is false and the next
// call tries again.
bool ntv2_loader::read_header()
{
    if (header_read)
        return true;
    guard_reading([this] {
        if (!open(path)) {
            if (const std::string why = ntv2_unopenable_reason(path); !why.empty())
                report_damaged(why);
            return;
        }
        const std::uint64_t size = file_size();
        unsigned char h[ntv2_overview_header::size];
        if (!read_block(0, h, sizeof h)) {
            report_damaged(size == 0
                               ? std::string("the file is empty")
                               : "its " + std::to_string(size) + " bytes are too few for the NTv2 overview header");
            return;
        }
        // NUM_OREC holds 11 in the file's byte order.
        ntv2_overview_header overview = ntv2_overview_header::read(h);
        // A file in the other byte order shows its 11 as 184549376, so a second reading as
        // big-endian decides. byte_order is -1 for big-endian and 0 otherwise, and the sub-grid
        // headers are read by it.
        byte_order = 0;
        if (overview.overview_records != 11) {
            overview = ntv2_overview_header::read(h, true);
            byte_order = overview.overview_records == 11 ? -1 : 0;
        }
        if (overview.first_key != "NUM_OREC" || overview.overview_records != 11) {
            report_damaged("no NTv2 overview header");
            return;
        }
        // Shifts and limits in seconds, minutes or degrees of arc.
        const std::string unit = ntv2_trimmed(overview.shift_unit);
        // The key is matched exactly, in capitals, after its padding is gone. Zero stands for an
        // unknown unit and is turned away before the divisions below.
        const double per_degree = unit == "SECONDS" ? 3600.0 : unit == "MINUTES" ? 60.0 : unit == "DEGREES" ? 1.0 : 0.0;
        if (per_degree == 0.0) {
            report_damaged("unknown shift unit \"" + unit + "\"");
            return;
        }
        header_read = true;
        // At most as many sub-grids as the headers that fit in the file.
        const std::int32_t claimed = overview.subgrid_count;
        // The subtraction cannot wrap, since the overview header was read in full. Example: with
        // headers of 176 bytes, a file of 1000 bytes has room for (1000 - 176) / 176 = 4 sub-grid
        // headers, so a claim of 5 is refused.
        const std::uint64_t fitting = (size - ntv2_overview_header::size) / ntv2_subgrid_header::size;
        if (claimed <= 0 || static_cast<std::uint64_t>(claimed) > fitting) {
            header_read = false;
            report_damaged("the sub-grid count " + std::to_string(claimed) + " does not fit the file");
            return;
        }
        subgrid_count = claimed;
        // The scales must be in place before read_subgrid_header runs, because it multiplies the
        // limits by them. For seconds they are 1/3600, with the sign of x turned for longitudes
        // counted to the west.
        x_scale = -1.0 / per_degree;
        y_scale = 1.0 / per_degree;
        value_scale = 1.0 / per_degree;
        apply_configuration();
        source_ellipsoid = {overview.source_name, overview.source_major_axis, overview.source_minor_axis};
        target_ellipsoid = {overview.target_name, overview.target_major_axis, overview.target_minor_axis};
        x_axis = grid_axis{};
        y_axis = grid_axis{};
        std::int32_t count = 0;
        if (!read_subgrid_header(ntv2_overview_header::size, size, count))
            header_read = false;
    });
    return header_read;
}

// Makes the sub-grid of this index, counted from 0 in file order, the current one; an index out of
// range changes nothing. It needs the sub-grid count, byte order and scales from read_header.
void ntv2_loader::select_subgrid(int index)
{
    if (index < 0 || index >= subgrid_count)
        return;
    guard_reading([this, index] {
        if (!open(path))
            return;
        const std::uint64_t size = file_size();
        std::uint64_t offset = ntv2_overview_header::size;
        // The file has no table of sub-grid positions: each header is found only through the
        // record counts before it, so the walk starts at the first one and passes through the
        // checks of each on its way.
        for (int k = 0;; ++k) {
            std::int32_t count = 0;
            if (!read_subgrid_header(offset, size, count)) {
                // The failed read may have filled the axes already; they are emptied so that no
                // half-checked extent stays in use.
                x_axis = grid_axis{};
                y_axis = grid_axis{};
                columns = rows = 0;
                return;
            }
            if (k == index)
                break;
            // With headers of 176 bytes and 25 records of 16 bytes in the first sub-grid, the
            // second header starts at 176 + 176 + 400 = 752.
            offset += ntv2_subgrid_header::size + static_cast<std::uint64_t>(count) * ntv2_record_bytes;
        }
        update_sizes();
    });
}

}  // namespace Zel::geo2

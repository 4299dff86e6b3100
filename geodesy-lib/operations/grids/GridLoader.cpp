// The common base of the loaders (file look-up through the data folders, found/loaded flags,
// damage reports) and of the regular-grid loaders (the open file, positioned reads, the
// configuration of scales and units, the geometry checks shared by the header readers).

#include "geodesy-lib/operations/grids/GridLoaderBase.h"
#include "geodesy-lib/operations/grids/GridValueReaders.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zel::geo2 {

namespace {

// Serves two different tests: configure compares it with a sum of squares, configure_single and
// apply_configuration with an absolute value. A lone scale of 1e-8 therefore counts as zero in
// configure (its square is 1e-16) but not in configure_single.
constexpr double scale_epsilon = 2.220446049250313e-16;

// Backslashes become slashes; a name not found as written is looked for ignoring letter case in
// its folder.
std::string case_blind_match(const std::string& path)
{
    // Given to the iterator below so that a folder that cannot be opened yields an empty result
    // instead of an exception; resolve_file_name then goes on to its next place.
    std::error_code error;
    const std::filesystem::path p(path);
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    const std::string wanted = p.filename().string();
    if (wanted.empty())
        return std::string();
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return std::string();
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // The first match in directory order wins, and that order is unspecified, so names
        // differing only in case are interchangeable here. A path without a folder comes back
        // without the "." that was searched.
        if (text::equals_no_case(name, wanted))
            return p.has_parent_path() ? (folder / name).string() : name;
    }
    return std::string();
}

}  // namespace

// --- loader --------------------------------------------------------------------------------------

loader::loader() : quiet(get_setting_int("loader_quiet_fail", 1) != 0) {}

// The quiet flag is read from the settings again, not copied, and loaded and file_found start at
// their defaults: a copy knows the file but has loaded nothing itself.
loader::loader(const loader& other)
    : byte_order(other.byte_order),
      path(other.path),
      damage(other.damage),
      quiet(get_setting_int("loader_quiet_fail", 1) != 0)
{
}

loader& loader::operator=(const loader& other)
{
    if (this != &other) {
        path = other.path;
        byte_order = other.byte_order;
        damage = other.damage;
        loaded = false;
        file_found = true;
    }
    return *this;
}

void loader::reset()
{
    path.clear();
    damage.clear();
    loaded = false;
    file_found = true;
    byte_order = 0;
}

// Tries, in order, the name as written, the same place ignoring case, the bare file name in the
// data folders, then that bare name ignoring case in each folder of the four kinds. For
// "C:\grids\A.GSB" the later steps look for "A.GSB". Folder and name are joined as plain text, so
// folder strings must carry their own trailing slash.
std::string loader::resolve_file_name(const std::string& name) const
{
    std::string normalized = name;
    std::replace(normalized.begin(), normalized.end(), '\\', '/');
    std::string resolved = find_data_folder(normalized) + normalized;
    if (path_exists(resolved))
        return resolved;
    // Names written on systems that ignore letter case, and names with a folder that is not
    // here: the same name in the data folders, ignoring case.
    std::string blind = case_blind_match(resolved);
    if (!blind.empty())
        return blind;
    const std::string base = std::filesystem::path(normalized).filename().string();
    if (!base.empty() && base != normalized) {
        std::string folder = find_data_folder(base);
        if (!folder.empty())
            return folder + base;
    }
    for (const auto kind : {directory_geoid, directory_shift, directory_nadcon, directory_setup})
        for (const std::string& folder : get_data_folders(kind)) {
            blind = case_blind_match(folder + base);
            if (!blind.empty())
                return blind;
        }
    // Nothing matched. The result is still a usable text for the error message, so callers have to
    // test path_exists themselves.
    return resolved;
}

void loader::report_file_not_found(const std::string& name) const
{
    if (!quiet)
        throw file_not_found(name);
}

// The text is stored before the throw, so error_text() has it in quiet mode too. With the quiet
// flag set this returns normally, and the caller has to leave with its own failure result.
void loader::report_damaged(const std::string& reason)
{
    grid_file_error error(path, reason);
    damage = error.what();
    if (!quiet)
        throw error;
}

void loader::set_file(const std::string& name)
{
    const std::string resolved = resolve_file_name(name);
    if (!path_exists(resolved)) {
        file_found = false;
        report_file_not_found(resolved);
    }
    if (resolved != path)
        path = resolved;
}

// --- grid_loader ---------------------------------------------------------------------------------

namespace {

// Clamping comes before the cast because a negative setting would turn into a huge unsigned
// number: -5 gives 0, and 5000 with a limit of 4096 gives 4096.
unsigned setting_unsigned(const char* name, int fallback, int largest)
{
    const int value = get_setting_int(name, fallback);
    return static_cast<unsigned>(std::clamp(value, 0, largest));
}

}  // namespace

// The budget is widened to 64 bits before the multiplication, as the largest setting, 1 << 20
// megabytes, is 2^40 bytes. The default of 10 gives 10485760 bytes.
grid_loader::grid_loader()
    : memory_budget(static_cast<std::uint64_t>(setting_unsigned("geoid_max_size_mb", 10, 1 << 20)) * 1048576u),
      cell_edge(setting_unsigned("grid_dynamic_cell_edge", 16, 1 << 12)),
      margin(setting_unsigned("grid_min_loaded_buffer", 2, 1 << 12))
{
    // During construction this virtual call reaches grid_loader's own version, even if a derived
    // loader overrides it.
    set_dynamic_cell_edge(cell_edge);
}

// The descriptor and the buffer are not copied, so two loaders never close the same descriptor.
// The copy opens the file for itself on its first read_block, through open_file, which leaves the
// copied geometry alone.
grid_loader::grid_loader(const grid_loader& other)
    : loader(other),
      source_ellipsoid(other.source_ellipsoid),
      target_ellipsoid(other.target_ellipsoid),
      header_read(other.header_read),
      subgrid_name(other.subgrid_name),
      parent_name(other.parent_name),
      coordinate_kind(other.coordinate_kind),
      x_scale(other.x_scale),
      y_scale(other.y_scale),
      value_scale(other.value_scale),
      no_data_value(other.no_data_value),
      has_no_data_value(other.has_no_data_value),
      x_value_factor(other.x_value_factor),
      y_value_factor(other.y_value_factor),
      z_value_factor(other.z_value_factor),
      value_range(other.value_range),
      x_axis(other.x_axis),
      y_axis(other.y_axis),
      columns(other.columns),
      rows(other.rows),
      memory_budget(other.memory_budget),
      subgrid_count(other.subgrid_count),
      data_offset(other.data_offset),
      leading_records(other.leading_records),
      windowed(other.windowed),
      window_x(other.window_x),
      window_y(other.window_y),
      cell_edge(setting_unsigned("grid_dynamic_cell_edge", 16, 1 << 12)),
      margin(other.margin)
{
    set_dynamic_cell_edge(cell_edge);
}

grid_loader& grid_loader::operator=(const grid_loader& other)
{
    if (this == &other)
        return *this;
    loader::operator=(other);
    // The path has just changed, and open() recognises its file by the path alone: a descriptor
    // kept from the old file would be read as if it were the new one.
    close_file();
    source_ellipsoid = other.source_ellipsoid;
    target_ellipsoid = other.target_ellipsoid;
    header_read = other.header_read;
    subgrid_name = other.subgrid_name;
    parent_name = other.parent_name;
    coordinate_kind = other.coordinate_kind;
    x_scale = other.x_scale;
    y_scale = other.y_scale;
    value_scale = other.value_scale;
    no_data_value = other.no_data_value;
    has_no_data_value = other.has_no_data_value;
    x_value_factor = other.x_value_factor;
    y_value_factor = other.y_value_factor;
    z_value_factor = other.z_value_factor;
    value_range = other.value_range;
    x_axis = other.x_axis;
    y_axis = other.y_axis;
    columns = other.columns;
    rows = other.rows;
    memory_budget = other.memory_budget;
    subgrid_count = other.subgrid_count;
    data_offset = other.data_offset;
    leading_records = other.leading_records;
    window_x = other.window_x;
    window_y = other.window_y;
    margin = other.margin;
    return *this;
}

grid_loader::~grid_loader() { close_file(); }

// Clears what belongs to one file. Scales, coordinate kind and no-data value stay, so a
// configuration made before open(), which calls this, still holds afterwards.
void grid_loader::reset()
{
    close_file();
    x_axis = grid_axis{};
    y_axis = grid_axis{};
    columns = rows = 0;
    data_offset = 0;
    leading_records = 0;
    windowed = false;
    cell_edge = setting_unsigned("grid_dynamic_cell_edge", 16, 1 << 12);
    buffer.clear();
    window_x = grid_axis{};
    window_y = grid_axis{};
    loader::reset();
}

void grid_loader::set_file(const std::string& name)
{
    const std::string resolved = resolve_file_name(name);
    if (!path_exists(resolved)) {
        file_found = false;
        report_file_not_found(resolved);
    }
    // An unchanged path keeps the open descriptor; a new one must drop it, or later reads would
    // still come from the previous file.
    if (resolved != path) {
        close_file();
        path = resolved;
    }
}

bool grid_loader::open(const std::string& name)
{
    const std::string resolved = resolve_file_name(name);
    if (descriptor < 0 || resolved != path) {
        // The same file keeps the byte order its header showed.
        const int order = resolved == path ? byte_order : 0;
        // Clears path and byte_order as well, which is why the order is saved above and both are
        // assigned again below.
        reset();
        path = resolved;
        byte_order = order;
        open_file();
    }
    return descriptor >= 0;
}

void grid_loader::close_file()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    known_size = 0;
}

bool grid_loader::open_file()
{
    if (descriptor >= 0)
        return true;
    if (!path_exists(path))
        return false;
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    // Opening a directory read-only succeeds, so the kind of file is checked here. The range
    // checks in read_block rely on st_size, which gives the content length for a regular file.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close_file();
        return false;
    }
    known_size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// Opens the file on demand. The size is the one taken at opening and is not refreshed while the
// descriptor stays open.
std::uint64_t grid_loader::file_size() { return open_file() ? known_size : 0; }

bool grid_loader::read_block(std::uint64_t offset, void* out, std::size_t length)
{
    const std::uint64_t size = file_size();
    // Written as a subtraction because offset + length could wrap around for a bad offset from a
    // header. With size 100, offset 90 and length 20, 20 exceeds the remaining 10 and the read is
    // refused.
    if (offset > size || length > size - offset)
        return false;
    auto* bytes = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < length) {
        // pread may deliver fewer bytes than asked, hence the loop. It takes its own offset and
        // leaves the file position alone, so reads do not depend on earlier ones.
        const ssize_t n = ::pread(descriptor, bytes + done, length - done, static_cast<off_t>(offset + done));
        // Zero means the end was reached early, for instance when the file shrank after opening.
        // Only an interrupted call is repeated; after a failure the output may be partly filled.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool grid_loader::read_head(void* out, std::size_t length) { return open(path) && read_block(0, out, length); }

// Scales that are all zero mean "not given" and keep the previous ones. Otherwise all three are
// taken, even if one of them is zero.
void grid_loader::configure(int kind, const std::array<double, 3>& scales, double no_data)
{
    coordinate_kind = kind;
    if (scales[0] * scales[0] + scales[1] * scales[1] + scales[2] * scales[2] > scale_epsilon) {
        x_scale = scales[0];
        y_scale = scales[1];
        value_scale = scales[2];
    }
    no_data_value = no_data;
    apply_configuration();
}

void grid_loader::configure_single(int kind, double scale, double no_data)
{
    coordinate_kind = kind;
    // One scale serves both x and y; value_scale keeps its earlier value.
    if (std::abs(scale) > scale_epsilon) {
        x_scale = scale;
        y_scale = scale;
    }
    no_data_value = no_data;
    apply_configuration();
}

// Must run after each change of kind, scales or no-data value, since the factors are derived from
// them. A no-data value of 0 means there is none, so zeros stay ordinary values. The z factor
// takes no angular unit.
void grid_loader::apply_configuration()
{
    has_no_data_value = std::abs(no_data_value) > scale_epsilon;
    const double u = value_unit_factor(1);
    x_value_factor = x_scale * u;
    y_value_factor = y_scale * u;
    z_value_factor = value_scale;
}

// Numerically pi/180 for unit 1 and pi/648000 for unit 2, degrees and arc seconds to radians.
// Unlike axis_unit_factor, this also needs one of the low four bits of the kind; without it values
// stay unscaled.
double grid_loader::value_unit_factor(int unit) const
{
    if (!(coordinate_kind & 0x200) || !(coordinate_kind & 0xf))
        return 1.0;
    return unit == 1 ? 0.017453292519943295 : unit == 2 ? 4.84813681109536e-06 : 1.0;
}

double grid_loader::axis_unit_factor(int unit) const
{
    if (!(coordinate_kind & 0x200))
        return 1.0;
    return unit == 1 ? 0.017453292519943295 : unit == 2 ? 4.84813681109536e-06 : 1.0;
}

unsigned grid_axis::nodes() const
{
    if (!(std::isfinite(start) && std::isfinite(end) && std::isfinite(step)) || !(step > 0.0))
        return 0;
    // Adds one for the first node and a half for rounding, as truncation alone could lose a node
    // to rounding error. From 0 to 1 by 0.25 gives 4 + 1.5 = 5.5, so 5 nodes.
    const double n = (end - start) / step + 1.5;
    // The negated comparison also rejects NaN, and the upper limit keeps the cast to unsigned in
    // range.
    if (!(n >= 1.0) || n > 1.0e9)
        return 0;
    return static_cast<unsigned>(n);
}

void grid_loader::update_sizes()
{
    columns = x_axis.nodes();
    rows = y_axis.nodes();
    // The first factor is widened so that the product is computed in 64 bits. With 4-byte records,
    // 2000 by 2000 nodes need 16000000 bytes, more than the default budget, so such a grid is read
    // in windows.
    windowed = static_cast<std::uint64_t>(value_size()) * rows * columns > memory_budget;
}

bool grid_loader::prepare()
{
    if (!read_header())
        return false;
    update_sizes();
    return true;
}

// Errors that already name their file pass unchanged, as wrapping them would nest one damage
// message in another. In quiet mode other standard exceptions end here, leaving only the damage
// text, so the caller must judge success by its own result.
void grid_loader::guard_reading(const std::function<void()>& step)
{
    try {
        step();
    } catch (const grid_file_error&) {
        throw;
    } catch (const file_not_found&) {
        throw;
    } catch (const std::exception& e) {
        // Any other failure of the reading: the file is there but cannot be used.
        report_damaged(e.what());
    }
}

bool grid_loader::check_geometry(std::uint64_t record_bytes, std::uint64_t available_bytes)
{
    // Counted from the axes, because columns and rows are set by update_sizes only after the
    // header has been accepted.
    const unsigned c = x_axis.nodes();
    const unsigned r = y_axis.nodes();
    if (c == 0 || r == 0) {
        report_damaged("the grid extent or spacing is not valid");
        return false;
    }
    // Each row is preceded by leading_records extra records: 100 columns, 1 leading record, 50
    // rows and 4 bytes need 101 * 50 * 4 = 20200 bytes.
    const std::uint64_t needed = (static_cast<std::uint64_t>(c) + leading_records) * r * record_bytes;
    if (needed > available_bytes) {
        report_damaged("the grid needs " + std::to_string(needed) + " bytes of data, the file holds " +
                       std::to_string(available_bytes));
        return false;
    }
    return true;
}

// --- headed_grid_loader --------------------------------------------------------------------------

bool headed_grid_loader::read_header()
{
    if (header_read)
        return true;
    // Each early return leaves header_read false, so a later call tries again. A file that cannot
    // be opened or is too short for the head fails without a damage report from here.
    guard_reading([this] {
        std::vector<unsigned char> head(head_size());
        if (!read_head(head.data(), head.size()))
            return;
        const std::uint64_t size = file_size();
        subgrid_count = 1;
        if (!decode(head.data(), size))
            return;
        // Runs after decode so that it sees the axes and data offset of this header. The min keeps
        // the unsigned subtraction from wrapping: an offset past the end leaves 0 bytes available,
        // and the check fails.
        if (!check_geometry(4, size - std::min<std::uint64_t>(size, data_offset)))
            return;
        header_read = true;
    });
    return header_read;
}

}  // namespace Zel::geo2

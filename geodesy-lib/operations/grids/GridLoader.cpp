// The common base of the loaders (file look-up through the data folders, found/loaded flags,
// damage reports) and of the regular-grid loaders (the open file, positioned reads, the
// configuration of scales and units, the geometry checks shared by the header readers).

#include "geodesy-lib/operations/grids/GridLoader.h"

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

constexpr double epsilon = 2.220446049250313e-16;

// Backslashes become slashes; a name not found as written is looked for ignoring letter case in
// its folder.
std::string case_blind_match(const std::string& path)
{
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
        if (text::equals_no_case(name, wanted))
            return p.has_parent_path() ? (folder / name).string() : name;
    }
    return std::string();
}

}  // namespace

// --- loader --------------------------------------------------------------------------------------

loader::loader() : quiet(get_setting_int("loader_quiet_fail", 1) != 0) {}

loader::loader(const loader& other)
    : byte_order(other.byte_order), path(other.path), damage(other.damage),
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
    return resolved;
}

void loader::report_file_not_found(const std::string& name) const
{
    if (!quiet)
        throw file_not_found(name);
}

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

void ntv2_loader::register_prototype() const
{
    register_grid_format("ntv2", ntv2_loader());
}

void gtx_loader::register_prototype() const
{
    register_grid_format("gtx", gtx_loader());
}


// --- grid_loader ---------------------------------------------------------------------------------

namespace {

unsigned setting_unsigned(const char* name, int fallback, int largest)
{
    const int value = get_setting_int(name, fallback);
    return static_cast<unsigned>(std::clamp(value, 0, largest));
}

}  // namespace

grid_loader::grid_loader()
    : memory_budget(static_cast<std::uint64_t>(setting_unsigned("geoid_max_size_mb", 10, 1 << 20)) * 1048576u),
      cell_edge(setting_unsigned("grid_dynamic_cell_edge", 16, 1 << 12)),
      margin(setting_unsigned("grid_min_loaded_buffer", 2, 1 << 12))
{
    set_dynamic_cell_edge(cell_edge);
}

grid_loader::grid_loader(const grid_loader& other)
    : loader(other), source_ellipsoid(other.source_ellipsoid), target_ellipsoid(other.target_ellipsoid),
      header_read(other.header_read), subgrid_name(other.subgrid_name), parent_name(other.parent_name),
      coordinate_kind(other.coordinate_kind), x_scale(other.x_scale), y_scale(other.y_scale),
      value_scale(other.value_scale), no_data_value(other.no_data_value), has_no_data_value(other.has_no_data_value),
      x_value_factor(other.x_value_factor), y_value_factor(other.y_value_factor), z_value_factor(other.z_value_factor),
      value_range(other.value_range), x_axis(other.x_axis), y_axis(other.y_axis), columns(other.columns),
      rows(other.rows), memory_budget(other.memory_budget), subgrid_count(other.subgrid_count),
      data_offset(other.data_offset), leading_records(other.leading_records), windowed(other.windowed),
      window_x(other.window_x), window_y(other.window_y),
      cell_edge(setting_unsigned("grid_dynamic_cell_edge", 16, 1 << 12)), margin(other.margin)
{
    set_dynamic_cell_edge(cell_edge);
}

grid_loader& grid_loader::operator=(const grid_loader& other)
{
    if (this == &other)
        return *this;
    loader::operator=(other);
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

grid_loader::~grid_loader()
{
    close_file();
}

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
    if (resolved != path) {
        close_file();
        path = resolved;
    }
}

bool grid_loader::open(const std::string& name)
{
    const std::string resolved = resolve_file_name(name);
    if (descriptor < 0 || resolved != path) {
        reset();
        path = resolved;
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
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close_file();
        return false;
    }
    known_size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

std::uint64_t grid_loader::file_size()
{
    return open_file() ? known_size : 0;
}

bool grid_loader::read_block(std::uint64_t offset, void* out, std::size_t length)
{
    const std::uint64_t size = file_size();
    if (offset > size || length > size - offset)
        return false;
    auto* bytes = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(descriptor, bytes + done, length - done, static_cast<off_t>(offset + done));
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void grid_loader::configure(int kind, const std::array<double, 3>& scales, double no_data)
{
    coordinate_kind = kind;
    if (scales[0] * scales[0] + scales[1] * scales[1] + scales[2] * scales[2] > epsilon) {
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
    if (std::abs(scale) > epsilon) {
        x_scale = scale;
        y_scale = scale;
    }
    no_data_value = no_data;
    apply_configuration();
}

void grid_loader::apply_configuration()
{
    has_no_data_value = std::abs(no_data_value) > epsilon;
    const double u = value_unit_factor(1);
    x_value_factor = x_scale * u;
    y_value_factor = y_scale * u;
    z_value_factor = value_scale;
}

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
    const double n = (end - start) / step + 1.5;
    if (!(n >= 1.0) || n > 1.0e9)
        return 0;
    return static_cast<unsigned>(n);
}

void grid_loader::update_sizes()
{
    columns = x_axis.nodes();
    rows = y_axis.nodes();
    windowed = static_cast<std::uint64_t>(value_size()) * rows * columns > memory_budget;
}

bool grid_loader::prepare()
{
    if (!read_header())
        return false;
    update_sizes();
    return true;
}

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
    const unsigned c = x_axis.nodes();
    const unsigned r = y_axis.nodes();
    if (c == 0 || r == 0) {
        report_damaged("the grid extent or spacing is not valid");
        return false;
    }
    const std::uint64_t needed = (static_cast<std::uint64_t>(c) + leading_records) * r * record_bytes;
    if (needed > available_bytes) {
        report_damaged("the grid needs " + std::to_string(needed) + " bytes of data, the file holds " +
                       std::to_string(available_bytes));
        return false;
    }
    return true;
}

// --- ntv2_loader ---------------------------------------------------------------------------------

namespace {

constexpr std::uint64_t ntv2_header_bytes = 176;

// Why a grid file that exists cannot be opened for reading; empty for a missing file.
std::string unopenable_reason(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : std::string("it cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a grid file";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    if (::access(path.c_str(), R_OK) != 0)
        return std::string("it cannot be read: ") + std::strerror(errno);
    return "it cannot be opened";
}

std::string text_field(const unsigned char* record)
{
    return std::string(reinterpret_cast<const char*>(record) + 8, 8);
}

std::string trimmed(const std::string& s)
{
    std::string out = s;
    while (!out.empty() && (out.back() == ' ' || out.back() == '\0'))
        out.pop_back();
    std::size_t start = 0;
    while (start < out.size() && out[start] == ' ')
        ++start;
    return out.substr(start);
}

double double_field(const unsigned char* header, std::size_t offset)
{
    double d;
    std::memcpy(&d, header + offset + 8, 8);
    return d;
}

std::int32_t int_field(const unsigned char* header, std::size_t offset)
{
    std::int32_t i;
    std::memcpy(&i, header + offset + 8, 4);
    return i;
}

}  // namespace

void ntv2_loader::apply_configuration()
{
    grid_loader::apply_configuration();
    x_value_factor = -x_value_factor;
    y_value_factor = -y_value_factor;
}

bool ntv2_loader::read_subgrid_header(std::uint64_t offset, std::uint64_t size, std::int32_t& count)
{
    unsigned char h[ntv2_header_bytes];
    if (!read_block(offset, h, sizeof h)) {
        report_damaged("a sub-grid header lies past the end of the file");
        return false;
    }
    const double xf = axis_unit_factor(1) * x_scale;
    const double yf = axis_unit_factor(1) * y_scale;
    subgrid_name = trimmed(text_field(h + 0));
    parent_name = trimmed(text_field(h + 16));
    if (parent_name == "NONE")
        parent_name.clear();
    x_axis = {double_field(h, 112) * xf, double_field(h, 96) * xf, std::abs(double_field(h, 144) * xf)};
    y_axis = {double_field(h, 64) * yf, double_field(h, 80) * yf, std::abs(double_field(h, 128) * yf)};
    count = int_field(h, 160);
    data_offset = offset + ntv2_header_bytes;
    if (count < 0) {
        report_damaged("sub-grid '" + subgrid_name + "' has a negative record count");
        return false;
    }
    if (static_cast<std::uint64_t>(count) * 16 > size - std::min(size, data_offset)) {
        report_damaged("sub-grid '" + subgrid_name + "' claims " + std::to_string(count) +
                       " records, more than the file holds");
        return false;
    }
    if (!check_geometry(16, static_cast<std::uint64_t>(count) * 16))
        return false;
    const std::uint64_t nodes = static_cast<std::uint64_t>(x_axis.nodes()) * y_axis.nodes();
    if (nodes != static_cast<std::uint64_t>(count)) {
        report_damaged("sub-grid '" + subgrid_name + "' holds " + std::to_string(count) + " records, its extent " +
                       std::to_string(nodes) + " nodes");
        return false;
    }
    return true;
}

bool ntv2_loader::read_header()
{
    if (header_read)
        return true;
    try {
        if (!open(path)) {
            if (const std::string why = unopenable_reason(path); !why.empty())
                report_damaged(why);
            return false;
        }
        const std::uint64_t size = file_size();
        unsigned char h[ntv2_header_bytes];
        if (!read_block(0, h, sizeof h)) {
            report_damaged(size == 0 ? std::string("the file is empty")
                                     : "its " + std::to_string(size) + " bytes are too few for the NTv2 overview header");
            return false;
        }
        if (std::memcmp(h, "NUM_OREC", 8) != 0) {
            report_damaged("no NTv2 overview header");
            return false;
        }
        header_read = true;
        // At most as many sub-grids as the headers that fit in the file.
        const std::int32_t claimed = int_field(h, 32);
        const std::uint64_t fitting = size / ntv2_header_bytes - 1;
        if (claimed <= 0 || static_cast<std::uint64_t>(claimed) > fitting) {
            header_read = false;
            report_damaged("the sub-grid count " + std::to_string(claimed) + " does not fit the file");
            return false;
        }
        subgrid_count = claimed;
        x_scale = -1.0;
        y_scale = 1.0;
        value_scale = 1.0;
        if (std::memcmp(h + 48 + 8, "SECONDS", 7) == 0) {
            x_scale /= 3600.0;
            y_scale /= 3600.0;
            value_scale /= 3600.0;
        }
        apply_configuration();
        source_ellipsoid = {text_field(h + 80), double_field(h, 112), double_field(h, 128)};
        target_ellipsoid = {text_field(h + 96), double_field(h, 144), double_field(h, 160)};
        x_axis = grid_axis{};
        y_axis = grid_axis{};
        std::int32_t count = 0;
        if (!read_subgrid_header(ntv2_header_bytes, size, count))
            header_read = false;
    } catch (const grid_file_error&) {
        throw;
    } catch (const file_not_found&) {
        throw;
    } catch (const std::exception& e) {
        // Any other failure of the reading: the file is there but cannot be used.
        report_damaged(e.what());
    }
    return header_read;
}

void ntv2_loader::select_subgrid(int index)
{
    if (index < 0 || index >= subgrid_count)
        return;
    try {
        if (!open(path))
            return;
        const std::uint64_t size = file_size();
        std::uint64_t offset = ntv2_header_bytes;
        for (int k = 0;; ++k) {
            std::int32_t count = 0;
            if (!read_subgrid_header(offset, size, count)) {
                x_axis = grid_axis{};
                y_axis = grid_axis{};
                columns = rows = 0;
                return;
            }
            if (k == index)
                break;
            offset += ntv2_header_bytes + static_cast<std::uint64_t>(count) * 16;
        }
        update_sizes();
    } catch (const grid_file_error&) {
        throw;
    } catch (const file_not_found&) {
        throw;
    } catch (const std::exception& e) {
        // Any other failure of the reading: the file is there but cannot be used.
        report_damaged(e.what());
    }
}

// --- gtx_loader ----------------------------------------------------------------------------------

void gtx_loader::apply_configuration()
{
    no_data_value = -88.8888;
    grid_loader::apply_configuration();
    if (text::contains_no_case(path, "vertcon") || text::contains_no_case(path, "vcn")) {
        x_value_factor *= -0.001;
        y_value_factor *= -0.001;
        z_value_factor *= -0.001;
    }
}

bool gtx_loader::read_header()
{
    if (header_read)
        return true;
    try {
        if (!open(path))
            return false;
        const std::uint64_t size = file_size();
        unsigned char h[40];
        if (!read_block(0, h, sizeof h))
            return false;
        std::int32_t stored_rows, stored_columns;
        std::memcpy(&stored_rows, h + 32, 4);
        std::memcpy(&stored_columns, h + 36, 4);
        byte_order = (stored_rows > 65535 || stored_columns > 65535 || stored_rows < 0 || stored_columns < 0) ? -1 : 0;
        auto big = [this](const unsigned char* p, std::size_t n, void* out) {
            unsigned char b[8];
            for (std::size_t i = 0; i < n; ++i)
                b[i] = byte_order == -1 ? p[n - 1 - i] : p[i];
            std::memcpy(out, b, n);
        };
        double lat0, lon0, dlat, dlon;
        std::int32_t r, c;
        big(h, 8, &lat0);
        big(h + 8, 8, &lon0);
        big(h + 16, 8, &dlat);
        big(h + 24, 8, &dlon);
        big(h + 32, 4, &r);
        big(h + 36, 4, &c);
        if (r <= 0 || c <= 0 || !(dlat > 0.0) || !(dlon > 0.0) || !std::isfinite(lat0) || !std::isfinite(lon0)) {
            report_damaged("the header's sizes or spacing are not valid");
            return false;
        }
        if (lon0 >= 180.0)
            lon0 -= 360.0;
        const double f = axis_unit_factor(1);
        x_axis = {lon0 * f, (lon0 + (c - 1) * dlon) * f, dlon * f};
        y_axis = {lat0 * f, (lat0 + (r - 1) * dlat) * f, dlat * f};
        data_offset = 40;
        leading_records = 0;
        subgrid_count = 1;
        apply_configuration();
        if (!check_geometry(4, size - 40))
            return false;
        header_read = true;
    } catch (const grid_file_error&) {
        throw;
    } catch (const file_not_found&) {
        throw;
    } catch (const std::exception& e) {
        // Any other failure of the reading: the file is there but cannot be used.
        report_damaged(e.what());
    }
    return header_read;
}

// --- the other formats ---------------------------------------------------------------------------
namespace {

template <typename T>
T head_value(const unsigned char* head, std::size_t offset)
{
    T value;
    std::memcpy(&value, head + offset, sizeof value);
    return value;
}

}  // namespace

bool headed_grid_loader::read_header()
{
    if (header_read)
        return true;
    try {
        if (!open(path))
            return false;
        const std::uint64_t size = file_size();
        std::vector<unsigned char> head(head_size());
        if (!read_block(0, head.data(), head.size()))
            return false;
        subgrid_count = 1;
        if (!decode(head.data(), size))
            return false;
        if (!check_geometry(4, size - std::min<std::uint64_t>(size, data_offset)))
            return false;
        header_read = true;
    } catch (const grid_file_error&) {
        throw;
    } catch (const file_not_found&) {
        throw;
    } catch (const std::exception& e) {
        // Any other failure of the reading: the file is there but cannot be used.
        report_damaged(e.what());
    }
    return header_read;
}

bool dsbb_loader::decode(const unsigned char* h, std::uint64_t)
{
    const double f = axis_unit_factor(1);
    const unsigned nx = head_value<std::uint16_t>(h, 4), ny = head_value<std::uint16_t>(h, 6);
    if (nx < 2 || ny < 2) {
        report_damaged("fewer than two columns or rows");
        return false;
    }
    x_axis = {head_value<double>(h, 8) * f, head_value<double>(h, 16) * f, 0.0};
    y_axis = {head_value<double>(h, 24) * f, head_value<double>(h, 32) * f, 0.0};
    x_axis.step = (x_axis.end - x_axis.start) / (nx - 1);
    y_axis.step = (y_axis.end - y_axis.start) / (ny - 1);
    const double low = head_value<double>(h, 40), high = head_value<double>(h, 48);
    if (std::abs(low) > 2.220446049250313e-16 && std::abs(high) > 2.220446049250313e-16) {
        const double a = low * x_value_factor, b = high * y_value_factor;
        value_range[0] = std::min(a, b);
        value_range[1] = std::max(a, b);
    }
    data_offset = 56;
    return true;
}

namespace {

// Six floats: x triple then y triple (east/north) or y then x (latitude/longitude).
void six_floats(grid_loader& l, const unsigned char* h, double f, bool y_first)
{
    grid_axis a{head_value<float>(h, 0) * f, head_value<float>(h, 4) * f, head_value<float>(h, 8) * f};
    grid_axis b{head_value<float>(h, 12) * f, head_value<float>(h, 16) * f, head_value<float>(h, 20) * f};
    l.x_axis = y_first ? b : a;
    l.y_axis = y_first ? a : b;
    l.data_offset = 24;
}

}  // namespace

bool east_north_loader::decode(const unsigned char* h, std::uint64_t)
{
    six_floats(*this, h, axis_unit_factor(1), false);
    return true;
}

bool lat_lon_loader::decode(const unsigned char* h, std::uint64_t)
{
    six_floats(*this, h, axis_unit_factor(2), true);
    return true;
}

bool nadcon_base_loader::decode(const unsigned char* h, std::uint64_t)
{
    const std::int32_t nc = head_value<std::int32_t>(h, 64), nr = head_value<std::int32_t>(h, 68);
    if (head_value<std::int32_t>(h, 72) != 1)
        return false;
    if (nc <= 0 || nr <= 0) {
        report_damaged("the column or row count is not positive");
        return false;
    }
    const double f = axis_unit_factor(1);
    const double x0 = head_value<float>(h, 76) * f, dx = head_value<float>(h, 80) * f;
    const double y0 = head_value<float>(h, 84) * f, dy = head_value<float>(h, 88) * f;
    x_axis = {x0, x0 + (nc - 1) * dx, dx};
    y_axis = {y0, y0 + (nr - 1) * dy, dy};
    leading_records = 1;
    data_offset = (static_cast<std::uint64_t>(nc) + 1) * 4;
    return true;
}

bool ngs_loader::decode(const unsigned char* h, std::uint64_t)
{
    if (head_value<std::int32_t>(h, 40) != 1)
        return false;
    const std::int32_t rows_stored = head_value<std::int32_t>(h, 32), columns_stored = head_value<std::int32_t>(h, 36);
    if (rows_stored <= 0 || columns_stored <= 0) {
        report_damaged("the column or row count is not positive");
        return false;
    }
    const double f = axis_unit_factor(1);
    const double lat = head_value<double>(h, 0) * f, lon = head_value<double>(h, 8) * f;
    const double dlat = head_value<double>(h, 16) * f, dlon = head_value<double>(h, 24) * f;
    x_axis = {lon, lon + (columns_stored - 1) * dlon, dlon};
    y_axis = {lat, lat + (rows_stored - 1) * dlat, dlat};
    data_offset = 44;
    return true;
}

bool nrcan_loader::decode(const unsigned char* h, std::uint64_t)
{
    if (head_value<std::int16_t>(h, 22) != 1 || head_value<std::int16_t>(h, 40) != 0 || head_value<std::int16_t>(h, 32) != 4 ||
        head_value<std::int16_t>(h, 48) != 1)
        return false;
    const double f = axis_unit_factor(2);
    x_axis = {head_value<std::int32_t>(h, 8) * f, head_value<std::int32_t>(h, 12) * f, head_value<std::uint16_t>(h, 18) * f};
    y_axis = {head_value<std::int32_t>(h, 0) * f, head_value<std::int32_t>(h, 4) * f, head_value<std::uint16_t>(h, 16) * f};
    const double factor = head_value<double>(h, 24);
    if (factor != 0.0 && std::isfinite(factor)) {
        if (std::abs(1.0 / factor) > 2.220446049250313e-16)
            x_scale = y_scale = 1.0 / factor;
        no_data_value = 9999.0 * factor;
        apply_configuration();
    }
    data_offset = 80;
    return true;
}

void dsbb_loader::register_prototype() const
{
    register_grid_format("dsbb", dsbb_loader());
}
void east_north_loader::register_prototype() const
{
    register_grid_format("eednnd", east_north_loader());
}
void lat_lon_loader::register_prototype() const
{
    register_grid_format("lldlld", lat_lon_loader());
}
void nadcon_base_loader::register_prototype() const
{
    register_grid_format("nadcon", nadcon_loader());
}

void nadcon_loader::register_prototype() const
{
    register_grid_format("nadcon", nadcon_loader());
}

void nadcon_loader::set_file(const std::string& name)
{
    const std::string folder = get_data_directory(directory_nadcon);
    const bool inside = text::contains_no_case(name, folder);
    std::string found = find_data_file(name, inside ? 0 : directory_nadcon);
    // Names not in the NADCON folder (absolute ones among them) are resolved as every grid name.
    grid_loader::set_file(found.empty() ? name : found);
}
void ngs_loader::register_prototype() const
{
    register_grid_format("ngs", ngs_loader());
}
void nrcan_loader::register_prototype() const
{
    register_grid_format("nrcan", nrcan_loader());
}

}  // namespace Zel::geo2

#include "geodesy-lib/operations/grids/GridLoader.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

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

// --- registry ------------------------------------------------------------------------------------

namespace {

struct loader_registry {
    std::unordered_map<std::string, std::unique_ptr<loader>> grids{8};
    std::unordered_map<std::string, std::unique_ptr<loader>> tins{8};
};

std::mutex& registry_mutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<loader_registry>& registry_slot()
{
    static std::unique_ptr<loader_registry> slot;
    return slot;
}

void register_builtin_formats(loader_registry& r)
{
    r.grids.clear();
    r.tins.clear();
    auto add = [&r](const char* key, const grid_loader& prototype) {
        if (!r.grids.count(key))
            r.grids.emplace(key, prototype.clone_loader());
    };
    add("dsbb", dsbb_loader());
    add("lldlld", lat_lon_loader());
    add("eednnd", east_north_loader());
    add("nadcon", nadcon_loader());
    add("ngs", ngs_loader());
    add("nrcan", nrcan_loader());
    add("ntv2", ntv2_loader());
    add("gtx", gtx_loader());
}

loader_registry& registry()
{
    // Created once under the lock, so that threads starting together see one registry.
    std::lock_guard<std::mutex> lock(registry_mutex());
    auto& slot = registry_slot();
    if (!slot) {
        slot = std::make_unique<loader_registry>();
        slot->grids.max_load_factor(1.0f);
        slot->tins.max_load_factor(1.0f);
        register_builtin_formats(*slot);
    }
    return *slot;
}

}  // namespace

void register_grid_format(const std::string& format_name, const loader& prototype)
{
    loader_registry& r = registry();
    std::lock_guard<std::mutex> lock(registry_mutex());
    if (!r.grids.count(format_name))
        r.grids.emplace(format_name, prototype.clone_loader());
}

void register_tin_format(const std::string& format_name, const loader& prototype)
{
    loader_registry& r = registry();
    std::lock_guard<std::mutex> lock(registry_mutex());
    if (!r.tins.count(format_name))
        r.tins.emplace(format_name, prototype.clone_loader());
}

const loader* find_grid_loader(const std::string& key)
{
    loader_registry& r = registry();
    const auto it = r.grids.find(key);
    return it == r.grids.end() ? nullptr : it->second.get();
}

const loader* find_tin_loader(const std::string& key)
{
    loader_registry& r = registry();
    const auto it = r.tins.find(key);
    return it == r.tins.end() ? nullptr : it->second.get();
}

bool is_loader_registered(const std::string& key)
{
    loader_registry& r = registry();
    return r.grids.count(key) != 0 || r.tins.count(key) != 0;
}

void release_loader_registry()
{
    std::lock_guard<std::mutex> lock(registry_mutex());
    registry_slot().reset();
}

void ntv2_loader::register_prototype() const
{
    register_grid_format("ntv2", ntv2_loader());
}

void gtx_loader::register_prototype() const
{
    register_grid_format("gtx", gtx_loader());
}

std::unique_ptr<grid_loader> make_grid_loader(const std::string& format_name)
{
    const auto* prototype = dynamic_cast<const grid_loader*>(find_grid_loader(format_name));
    if (!prototype)
        return nullptr;
    std::unique_ptr<grid_loader> copy = prototype->clone();
    copy->reset();
    return copy;
}

// --- shared file images --------------------------------------------------------------------------

namespace {

struct image_key {
    std::string path;
    std::uintmax_t size;
    std::filesystem::file_time_type time;
    bool operator<(const image_key& o) const
    {
        return std::tie(path, size, time) < std::tie(o.path, o.size, o.time);
    }
};

std::atomic<std::size_t> image_reads{0};

}  // namespace

std::shared_ptr<const std::vector<unsigned char>> shared_file_image(const std::string& path)
{
    static std::mutex mutex;
    static std::map<image_key, std::weak_ptr<const std::vector<unsigned char>>> images;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return nullptr;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return nullptr;
    const image_key key{path, size, time};
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = images.begin(); it != images.end();)
        it = it->second.expired() ? images.erase(it) : std::next(it);
    if (const auto it = images.find(key); it != images.end())
        if (auto held = it->second.lock())
            return held;
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
    if (size > 0 && !input.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size)))
        return nullptr;
    ++image_reads;
    std::shared_ptr<const std::vector<unsigned char>> result = std::move(bytes);
    images[key] = result;
    // The latest images stay held up to the grid memory budget, so that the next model over
    // the same file does not read it again.
    static std::deque<std::shared_ptr<const std::vector<unsigned char>>> recent;
    static std::uint64_t recent_bytes = 0;
    const std::uint64_t budget =
        static_cast<std::uint64_t>(std::clamp(get_setting_int("geoid_max_size_mb", 10), 0, 1 << 20)) * 1048576u;
    if (result->size() <= budget) {
        recent.push_back(result);
        recent_bytes += result->size();
    }
    while (recent_bytes > budget && !recent.empty()) {
        recent_bytes -= recent.front()->size();
        recent.pop_front();
    }
    return result;
}

std::size_t file_image_reads()
{
    return image_reads.load();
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

namespace {

// Nodes along an axis, 0 for a step that is not positive and finite or a count that is absurd.
unsigned node_count(const grid_axis& a)
{
    if (!(std::isfinite(a.start) && std::isfinite(a.end) && std::isfinite(a.step)) || !(a.step > 0.0))
        return 0;
    const double n = (a.end - a.start) / a.step + 1.5;
    if (!(n >= 1.0) || n > 1.0e9)
        return 0;
    return static_cast<unsigned>(n);
}

}  // namespace

bool grid_loader::prepare()
{
    if (!read_header())
        return false;
    columns = node_count(x_axis);
    rows = node_count(y_axis);
    windowed = static_cast<std::uint64_t>(value_size()) * rows * columns > memory_budget;
    return true;
}

bool grid_loader::check_geometry(std::uint64_t record_bytes, std::uint64_t available_bytes)
{
    const unsigned c = node_count(x_axis);
    const unsigned r = node_count(y_axis);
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

void grid_loader::set_dynamic_cell_edge(unsigned edge)
{
    std::uint64_t bytes = (2ull * edge + 1) * (2ull * edge + 1) * 8u;
    if (bytes > memory_budget) {
        edge = static_cast<unsigned>(std::sqrt(static_cast<double>(memory_budget) / 8.0));
        bytes = memory_budget;
    }
    cell_edge = edge;
    buffer_budget = static_cast<unsigned>(std::min<std::uint64_t>(bytes, std::numeric_limits<unsigned>::max()));
}

int grid_loader::column_of(double x) const
{
    const double f = std::round((x - x_axis.start) / x_axis.step);
    return std::isfinite(f) && std::abs(f) < 2.0e9 ? static_cast<int>(f) : -1;
}

int grid_loader::row_of(double y) const
{
    const double f = std::round((y - y_axis.start) / y_axis.step);
    return std::isfinite(f) && std::abs(f) < 2.0e9 ? static_cast<int>(f) : -1;
}

void grid_loader::to_window_indices(int& column, int& row) const
{
    column -= std::min(static_cast<int>(window_column), column);
    row -= std::min(static_cast<int>(window_row), row);
}

bool grid_loader::is_cell_loaded(int column, int row) const
{
    const long long c = column, r = row, oc = window_column, orow = window_row, w = window_width,
                    h = window_height, m = margin;
    if (!(oc <= c && c < oc + w && orow <= r && r < orow + h))
        return false;
    if (c + m > columns && r + m > rows)
        return true;
    return c - m >= oc && r - m >= orow && c + m <= oc + w && r + m <= orow + h;
}

bool grid_loader::load_window(int column, int row, unsigned& n_out, unsigned record_bytes)
{
    if (!open_file()) {
        report_file_not_found(path);
        return false;
    }
    if (columns == 0 || rows == 0)
        return false;
    unsigned n = 2 * cell_edge + 1;
    n = std::min(n, columns);
    n = std::min(n, rows);
    n_out = n;
    buffer.assign(static_cast<std::size_t>(n) * n * record_bytes, 0);
    long long first_column = static_cast<long long>(column) - n / 2;
    long long first_row = static_cast<long long>(row) - n / 2;
    first_column = std::clamp<long long>(first_column, 0, static_cast<long long>(columns) - n);
    first_row = std::clamp<long long>(first_row, 0, static_cast<long long>(rows) - n);
    window_column = static_cast<unsigned>(first_column);
    window_row = static_cast<unsigned>(first_row);
    window_width = window_height = n;
    window_x = {static_cast<double>(first_column) * x_axis.step + x_axis.start,
                static_cast<double>(n + first_column - 1) * x_axis.step + x_axis.start, x_axis.step};
    window_y = {static_cast<double>(first_row) * y_axis.step + y_axis.start,
                static_cast<double>(n + first_row - 1) * y_axis.step + y_axis.start, y_axis.step};
    const bool ascending_columns = columns_ascending();
    const std::uint64_t chunk_offset =
        static_cast<std::uint64_t>(record_bytes) *
        (leading_records + (ascending_columns ? first_column : static_cast<long long>(columns) - first_column - n));
    const std::size_t chunk = static_cast<std::size_t>(n) * record_bytes;
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(record_bytes) * (columns + leading_records);
    for (unsigned k = 0; k < n; ++k) {
        const std::uint64_t grid_row = static_cast<std::uint64_t>(first_row) + k;
        const std::uint64_t file_row = rows_ascending() ? grid_row : rows - grid_row - 1;
        unsigned char* out = buffer.data() + static_cast<std::size_t>(k) * chunk;
        if (!read_block(data_offset + row_bytes * file_row + chunk_offset, out, chunk)) {
            report_damaged("a window row lies past the end of the file");
            window_width = window_height = 0;
            return false;
        }
        if (!ascending_columns)
            for (unsigned i = 0; i < n / 2; ++i)
                std::swap_ranges(out + static_cast<std::size_t>(i) * record_bytes,
                                 out + static_cast<std::size_t>(i + 1) * record_bytes,
                                 out + static_cast<std::size_t>(n - 1 - i) * record_bytes);
    }
    return true;
}

std::array<int, 4> grid_loader::get_index_range() const
{
    const int c = static_cast<int>(columns), r = static_cast<int>(rows);
    if (columns_ascending() && rows_ascending())
        return {0, c * r, 0, c * r};
    std::array<int, 4> range{0, c, 0, r};
    if (!columns_ascending())
        range[0] = c - 1, range[1] = -1;
    if (!rows_ascending())
        range[2] = r - 1, range[3] = -1;
    return range;
}

void grid_loader::set_whole_grid_window()
{
    window_x = x_axis;
    window_y = y_axis;
    window_column = window_row = 0;
    window_width = columns;
    window_height = rows;
}

// --- grid_data_loader ----------------------------------------------------------------------------

grid_data_loader::grid_data_loader(const grid_data_loader& other)
    : grid_loader(other), held_image(other.held_image), word(other.word)
{
}

std::size_t grid_data_loader::record_bytes(bool pairs) const
{
    if (word == grid_word::ntv2)
        return 16;
    return pairs ? 8 : 4;
}

double grid_data_loader::word_value(const unsigned char* p, bool as_float) const
{
    unsigned char bytes[4];
    if (byte_order == -1) {
        bytes[0] = p[3];
        bytes[1] = p[2];
        bytes[2] = p[1];
        bytes[3] = p[0];
    } else {
        std::memcpy(bytes, p, 4);
    }
    if (as_float) {
        float f;
        std::memcpy(&f, bytes, 4);
        return f;
    }
    std::int32_t i;
    std::memcpy(&i, bytes, 4);
    return i;
}

double grid_data_loader::convert_single(const unsigned char* record)
{
    const double a = word_value(record, word != grid_word::int32);
    last_first_value = a;
    if (has_no_data_value && std::abs(a - no_data_value) <= 1e-4)
        return no_data_value;
    return a * x_value_factor;
}

std::pair<double, double> grid_data_loader::convert_pair(const unsigned char* record)
{
    const bool as_float = word != grid_word::int32;
    double a, b;
    if (word == grid_word::ntv2) {
        // Latitude shift first in the record; longitude (positive west) second.
        a = word_value(record + 4, true);
        b = word_value(record, true);
    } else {
        a = word_value(record, as_float);
        b = word_value(record + 4, as_float);
    }
    last_first_value = a;
    last_second_value = b;
    if (has_no_data_value && (std::abs(a - no_data_value) <= 1e-4 || std::abs(b - no_data_value) <= 1e-4))
        return {no_data_value, no_data_value};
    return {a * x_value_factor, b * y_value_factor};
}

bool grid_data_loader::convert_all(const std::vector<unsigned char>& image, double* first, double* second,
                                   bool pairs)
{
    const std::size_t rec = record_bytes(pairs);
    const std::uint64_t row_records = static_cast<std::uint64_t>(columns) + leading_records;
    const std::uint64_t needed = data_offset + row_records * rows * rec;
    if (needed > image.size()) {
        report_damaged("the grid needs " + std::to_string(needed) + " bytes, the file holds " +
                       std::to_string(image.size()));
        return false;
    }
    const bool ascending_columns = columns_ascending();
    const bool ascending_rows = rows_ascending();
    std::size_t k = 0;
    for (unsigned r = 0; r < rows; ++r) {
        const std::uint64_t file_row = ascending_rows ? r : rows - 1 - r;
        const unsigned char* row_start = image.data() + data_offset + (row_records * file_row + leading_records) * rec;
        for (unsigned c = 0; c < columns; ++c, ++k) {
            const unsigned file_column = ascending_columns ? c : columns - 1 - c;
            const unsigned char* record = row_start + static_cast<std::size_t>(file_column) * rec;
            if (pairs) {
                const auto [a, b] = convert_pair(record);
                first[k] = a;
                second[k] = b;
            } else {
                first[k] = convert_single(record);
            }
        }
    }
    return true;
}

namespace {

template <typename Load>
bool whole_grid(grid_data_loader& self, const std::string& path, Load load)
{
    self.loaded = false;
    std::shared_ptr<const std::vector<unsigned char>> image = shared_file_image(path);
    if (!image) {
        self.report_file_not_found(path);
        return false;
    }
    if (image->empty())
        return false;
    if (self.subgrid_count > 1)
        self.held_image = image;
    self.loaded = load(*image);
    self.buffer.clear();
    return self.loaded;
}

}  // namespace

bool grid_data_loader::load_all_single(std::vector<double>& values)
{
    const bool ok = whole_grid(*this, path, [&](const std::vector<unsigned char>& image) {
        values.assign(static_cast<std::size_t>(columns) * rows, 0.0);
        return convert_all(image, values.data(), nullptr, false);
    });
    if (ok)
        set_whole_grid_window();
    return ok;
}

bool grid_data_loader::load_all_split(std::vector<double>& first, std::vector<double>& second)
{
    const bool ok = whole_grid(*this, path, [&](const std::vector<unsigned char>& image) {
        first.assign(static_cast<std::size_t>(columns) * rows, 0.0);
        second.assign(first.size(), 0.0);
        return convert_all(image, first.data(), second.data(), true);
    });
    if (ok)
        set_whole_grid_window();
    return ok;
}

bool grid_data_loader::load_all_pairs(std::vector<std::pair<double, double>>& pairs)
{
    std::vector<double> a, b;
    if (!load_all_split(a, b)) {
        pairs.clear();
        return false;
    }
    pairs.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        pairs[i] = {a[i], b[i]};
    return loaded;
}

template <typename Sink>
bool grid_data_loader::convert_window(unsigned n, bool pairs, Sink sink)
{
    const std::size_t rec = record_bytes(pairs);
    const std::size_t count = static_cast<std::size_t>(n) * n;
    if (buffer.size() < count * rec)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        sink(i, buffer.data() + i * rec);
    buffer.clear();
    return true;
}

bool grid_data_loader::load_around_cell_single(int column, int row, std::vector<double>& values)
{
    loaded = false;
    unsigned n = 0;
    if (!load_window(column, row, n, static_cast<unsigned>(record_bytes(false))))
        return false;
    values.resize(static_cast<std::size_t>(n) * n);
    loaded = convert_window(n, false, [&](std::size_t i, const unsigned char* r) { values[i] = convert_single(r); });
    return loaded;
}

bool grid_data_loader::load_around_point_single(double x, double y, std::vector<double>& values)
{
    return load_around_cell_single(column_of(x), row_of(y), values);
}

bool grid_data_loader::load_around_cell_split(int column, int row, std::vector<double>& first,
                                              std::vector<double>& second)
{
    unsigned n = 0;
    if (!load_window(column, row, n, static_cast<unsigned>(record_bytes(true))))
        return false;
    first.resize(static_cast<std::size_t>(n) * n);
    second.resize(first.size());
    const bool ok = convert_window(n, true, [&](std::size_t i, const unsigned char* r) {
        const auto [a, b] = convert_pair(r);
        first[i] = a;
        second[i] = b;
    });
    if (ok)
        loaded = true;
    return ok;
}

bool grid_data_loader::load_around_point_split(double x, double y, std::vector<double>& first,
                                               std::vector<double>& second)
{
    return load_around_cell_split(column_of(x), row_of(y), first, second);
}

template <typename Cell>
bool grid_data_loader::visit_range(std::size_t first, std::size_t count, bool pairs, Cell cell) const
{
    const std::size_t rec = record_bytes(pairs);
    std::size_t i = first;
    for (std::size_t k = first; k < first + count; ++k) {
        if (leading_records != 0 && (k == first || (columns != 0 && k % columns == 0)))
            i += leading_records;
        const std::uint64_t at = data_offset + static_cast<std::uint64_t>(i) * rec;
        if (at + rec > buffer.size())
            return false;
        cell(k - first, buffer.data() + at);
        ++i;
    }
    return true;
}

template <typename Cell>
bool grid_data_loader::visit_block(int c0, int c1, int r0, int r1, bool pairs, Cell cell) const
{
    const std::size_t rec = record_bytes(pairs);
    const int dr = r0 < r1 ? 1 : -1, dc = c0 < c1 ? 1 : -1;
    std::size_t k = 0;
    for (int r = r0; r != r1; r += dr)
        for (int c = c0; c != c1; c += dc) {
            if (r < 0 || c < 0)
                return false;
            const std::uint64_t at =
                data_offset + (static_cast<std::uint64_t>(r) * columns + static_cast<std::uint64_t>(c)) * rec;
            if (at + rec > buffer.size())
                return false;
            cell(k++, buffer.data() + at);
        }
    return true;
}

bool grid_data_loader::read_range_single(std::size_t first, std::size_t count, double* out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_range(first, count, false,
                       [&](std::size_t k, const unsigned char* p) { out[k] = self.convert_single(p); });
}

bool grid_data_loader::read_range_split(std::size_t first, std::size_t count, double* first_out,
                                        double* second_out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_range(first, count, true, [&](std::size_t k, const unsigned char* p) {
        std::tie(first_out[k], second_out[k]) = self.convert_pair(p);
    });
}

bool grid_data_loader::read_block_single(int c0, int c1, int r0, int r1, double* out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_block(c0, c1, r0, r1, false,
                       [&](std::size_t k, const unsigned char* p) { out[k] = self.convert_single(p); });
}

bool grid_data_loader::read_block_split(int c0, int c1, int r0, int r1, double* first_out, double* second_out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_block(c0, c1, r0, r1, true, [&](std::size_t k, const unsigned char* p) {
        std::tie(first_out[k], second_out[k]) = self.convert_pair(p);
    });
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
    const std::uint64_t nodes = static_cast<std::uint64_t>(node_count(x_axis)) * node_count(y_axis);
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
        columns = node_count(x_axis);
        rows = node_count(y_axis);
        windowed = static_cast<std::uint64_t>(value_size()) * rows * columns > memory_budget;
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

// --- grid_2d_loader ------------------------------------------------------------------------------

grid_2d_loader::grid_2d_loader(const grid_2d_loader& other)
    : first(other.first ? other.first->clone() : nullptr), second(other.second ? other.second->clone() : nullptr)
{
}

grid_2d_loader& grid_2d_loader::operator=(const grid_2d_loader& other)
{
    if (this != &other) {
        first = other.first ? other.first->clone() : nullptr;
        second = other.second ? other.second->clone() : nullptr;
    }
    return *this;
}

void grid_2d_loader::create(const std::string& format_key, const std::string& first_file,
                            const std::string& second_file)
{
    release();
    if (first_file.empty())
        return;
    const auto* prototype = dynamic_cast<const grid_loader*>(find_grid_loader(format_key));
    if (!prototype)
        throw geo_error("grid_2d_loader::create - Could not create loader for format: '" + format_key + "'");
    first = prototype->clone();
    first->set_file(first_file);
    if (!second_file.empty()) {
        second = prototype->clone();
        second->set_file(second_file);
    }
}

bool grid_2d_loader::initialize(int kind, const std::array<double, 3>& scales, double no_data)
{
    if (!first)
        throw geo_error("grid_2d_loader::initialize - No loader exists for grid file!");
    if (second) {
        first->configure_single(kind, scales[0], no_data);
        first->prepare();
        second->configure_single(kind, scales[1], no_data);
        return second->prepare();
    }
    first->configure(kind, scales, no_data);
    return first->prepare();
}

void grid_2d_loader::read_headers()
{
    if (!first)
        return;
    first->prepare();
    if (second)
        second->prepare();
}

void grid_2d_loader::release()
{
    first.reset();
    second.reset();
}

void grid_2d_loader::reset()
{
    if (first)
        first->reset();
    if (second)
        second->reset();
}

void grid_2d_loader::select_subgrid(int index)
{
    if (first)
        first->select_subgrid(index);
    if (second)
        second->select_subgrid(index);
}

void grid_2d_loader::set_dynamic_cell_edge(unsigned cells)
{
    if (first)
        first->set_dynamic_cell_edge(cells);
    if (second)
        second->set_dynamic_cell_edge(cells);
}

void grid_2d_loader::to_window_indices(int& column, int& row) const
{
    if (first)
        first->to_window_indices(column, row);
}

bool grid_2d_loader::is_cell_loaded(int column, int row) const
{
    return first && first->is_cell_loaded(column, row);
}

bool grid_2d_loader::is_loaded() const
{
    return first && first->loaded && (!second || second->loaded);
}

bool grid_2d_loader::has_no_data_value() const
{
    return first && std::abs(first->no_data_value) > epsilon;
}

namespace {

[[noreturn]] void no_loader(const char* operation)
{
    throw geo_error(std::string("grid_2d_loader::") + operation + " - No loader exists for grid file!");
}

// The first loader, which every header query needs.
const grid_loader& first_of(const std::unique_ptr<grid_loader>& first, const char* operation)
{
    if (!first)
        no_loader(operation);
    return *first;
}

}  // namespace

grid_axis grid_2d_loader::x_limits() const
{
    return first_of(first, "x_limits").x_axis;
}

grid_axis grid_2d_loader::y_limits() const
{
    return first_of(first, "y_limits").y_axis;
}

grid_axis grid_2d_loader::x_limits_loaded() const
{
    return first_of(first, "x_limits_loaded").window_x;
}

grid_axis grid_2d_loader::y_limits_loaded() const
{
    return first_of(first, "y_limits_loaded").window_y;
}

bool grid_2d_loader::read_data_around(double x, double y, std::vector<double>& first_values,
                                      std::vector<double>& second_values)
{
    if (!first)
        no_loader("read_data_around");
    if (!second)
        return first->load_around_point_split(x, y, first_values, second_values);
    return first->load_around_point_single(x, y, first_values) &&
           second->load_around_point_single(x, y, second_values);
}

bool grid_2d_loader::read_data(int column, int row, std::vector<double>& first_values,
                               std::vector<double>& second_values)
{
    if (!first)
        no_loader("read_data");
    if (!second)
        return first->load_around_cell_split(column, row, first_values, second_values);
    return first->load_around_cell_single(column, row, first_values) &&
           second->load_around_cell_single(column, row, second_values);
}

bool grid_2d_loader::read_data(std::vector<std::pair<double, double>>& pairs)
{
    pairs.clear();
    if (!first)
        no_loader("read_data");
    if (!second)
        return first->load_all_pairs(pairs);
    std::vector<double> a, b;
    if (!first->load_all_single(a) || !second->load_all_single(b) || a.size() != b.size())
        return false;
    pairs.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        pairs[i] = {a[i], b[i]};
    return true;
}

bool grid_2d_loader::read_data(std::vector<double>& first_values, std::vector<double>& second_values)
{
    if (!first)
        no_loader("read_data");
    if (!second)
        return first->load_all_split(first_values, second_values);
    return first->load_all_single(first_values) && second->load_all_single(second_values);
}

std::pair<double, double> grid_2d_loader::value_factors() const
{
    if (!first)
        return {1.0, 1.0};
    // Two loaders deliver one component each, as their first.
    return {first->x_value_factor, second ? second->x_value_factor : first->y_value_factor};
}

header_ellipsoid grid_2d_loader::source_ellipsoid() const
{
    return first_of(first, "source_ellipsoid").source_ellipsoid;
}

header_ellipsoid grid_2d_loader::target_ellipsoid() const
{
    return first_of(first, "target_ellipsoid").target_ellipsoid;
}

bool grid_2d_loader::matches_source_ellipsoid(double a, double b, double tolerance) const
{
    return first && first->source_ellipsoid.matches(a, b, tolerance);
}

bool grid_2d_loader::matches_target_ellipsoid(double a, double b, double tolerance) const
{
    return first && first->target_ellipsoid.matches(a, b, tolerance);
}

}  // namespace Zel::geo2

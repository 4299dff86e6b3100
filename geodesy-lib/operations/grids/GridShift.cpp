#include "geodesy-lib/operations/grids/GridShift.h"

#include "geodesy-lib/operations/grids/GridNames.h"
#include "foundation/misc/CheckedCast.h"

#include <algorithm>

namespace Zel::geo2 {

namespace {
constexpr double grid_shift_epsilon = 2.220446049250313e-16;
}

// --- bounded_shift -------------------------------------------------------------------------------

bounded_shift::bounded_shift(const bounded_shift& other)
    : transform(other),
      source_flags(other.source_flags),
      target_flags(other.target_flags),
      first_value(other.first_value),
      second_value(other.second_value),
      x_min(other.x_min),
      y_min(other.y_min),
      x_max(other.x_max),
      y_max(other.y_max),
      name(other.name)
{
    children.reserve(other.children.size());
    for (const auto& child : other.children)
        children.push_back(child->clone_shift());
}

bounded_shift& bounded_shift::operator=(const bounded_shift& other)
{
    if (this != &other) {
        bounded_shift copy(other);
        source_flags = copy.source_flags;
        target_flags = copy.target_flags;
        first_value = copy.first_value;
        second_value = copy.second_value;
        x_min = copy.x_min;
        y_min = copy.y_min;
        x_max = copy.x_max;
        y_max = copy.y_max;
        name = std::move(copy.name);
        children = std::move(copy.children);
    }
    return *this;
}

bool bounded_shift::contains(const point3d& p) const
{
    point3d q = p;
    wrap_longitude(q, x_min, x_max, source_flags);
    return x_min <= q.x && q.x <= x_max && y_min <= q.y && q.y <= y_max;
}

bool bounded_shift::contains_strictly(const point3d& p) const
{
    point3d q = p;
    wrap_longitude(q, x_min, x_max, source_flags);
    return x_min < q.x && q.x < x_max && y_min < q.y && q.y < y_max;
}

bool bounded_shift::forward_if_defined(const point3d& in, point3d& out) const
{
    try {
        out = forward(in);
        return true;
    } catch (const undefined_result&) {
        return false;
    }
}

bool bounded_shift::defined_at(const point3d& p) const
{
    try {
        (void)forward(p);
        return true;
    } catch (const geo_error&) {
        return false;
    }
}

void bounded_shift::set_extent(double x0, double x1, double /*dx*/, double y0, double y1, double /*dy*/)
{
    x_min = std::min(x0, x1);
    x_max = std::max(x0, x1);
    y_min = std::min(y0, y1);
    y_max = std::max(y0, y1);
}

// --- offset_grid ---------------------------------------------------------------------------------

namespace {

// The point less the grid's value at it.
point3d offset_by(const point3d& in, double height) { return {in.x, in.y, in.z - height}; }

point3d offset_by(const point3d& in, const shift_pair& s) { return {in.x - s.x, in.y - s.y, in.z}; }

}  // namespace

template <typename V>
point3d offset_grid<V>::forward(const point3d& in) const
{
    return offset_by(in, values->interpolate(in.x, in.y));
}

template class offset_grid<offset_height>;
template class offset_grid<shift_pair>;

// --- grid_shift ----------------------------------------------------------------------------------

template <typename V>
point3d grid_shift<V>::forward(const point3d& in) const
{
    return offsets.forward(in);
}

template <typename V>
bool grid_shift<V>::forward_if_defined(const point3d& in, point3d& out) const
{
    interpolated_t<V> value{};
    if (!grid_values().interpolate_if_defined(in.x, in.y, value))
        return false;
    out = offset_by(in, value);
    return true;
}

template <typename V>
grid_shift<V>::grid_shift(const grid_shift& other)
    : bounded_shift(other),
      cell_width(other.cell_width),
      column_count(other.column_count),
      cell_height(other.cell_height),
      row_count(other.row_count),
      mask_value(other.mask_value),
      offsets(std::make_shared<grid_interpolate<V>>(other.grid_values())),
      wrap_column(other.wrap_column)
{
}

template <typename V>
void grid_shift<V>::set_extent(double x0, double x1, double dx, double y0, double y1, double dy)
{
    bounded_shift::set_extent(x0, x1, dx, y0, y1, dy);
    grid_interpolate<V>& g = grid_values();
    if (is_windowed()) {
        g.x0 = g.y0 = g.dx = g.dy = 0.0;
        g.clear();
        g.columns = 0;
        g.update_extent();
        return;
    }
    g.x0 = x0;
    g.y0 = y0;
    g.dx = dx;
    g.dy = dy;
    g.resize_grid(static_cast<unsigned>(std::max(column_count, 0)), static_cast<unsigned>(std::max(row_count, 0)));
}

template <typename V>
void grid_shift<V>::set_grid_from_limits(const grid_axis& x, const grid_axis& y)
{
    set_extent(x.start, x.end, x.step, y.start, y.end, y.step);
    grid_interpolate<V>& g = grid_values();
    g.x0 = x.start;
    g.y0 = y.start;
    g.dx = x.step;
    g.dy = y.step;
    cell_width = x.step;
    cell_height = y.step;
    auto count = [](const grid_axis& a) {
        if (std::abs(a.step) <= grid_shift_epsilon)
            return 0;
        const double n = (a.end - a.start) / a.step + 1.5;
        return std::isfinite(n) && n >= 1.0 && n < 2.0e9 ? static_cast<int>(n) : 0;
    };
    column_count = count(x);
    row_count = count(y);
    g.resize_grid(static_cast<unsigned>(column_count), static_cast<unsigned>(row_count));
}

template <typename V>
void grid_shift<V>::set_values(const V* values, std::size_t count)
{
    grid_interpolate<V>& g = grid_values();
    const std::size_t n = static_cast<std::size_t>(std::max(column_count, 0)) * std::max(row_count, 0);
    if (g.size() < n)
        throw geo_error("geo2::grid has invalid index");
    if (count < n) {
        for (std::size_t i = 0; i < n; ++i)
            g[i] = i < count ? values[i] : mask_value;
    } else {
        std::copy(values, values + n, g.begin());
    }
}

template <typename V>
void grid_shift<V>::interpolation_window(const point3d& p, int& column_from, int& column_to, int& row_from,
                                         int& row_to) const
{
    const grid_interpolate<V>& g = grid_values();
    if (g.dx == 0.0 || g.dy == 0.0 || !(p.x >= g.x_min && p.x <= g.x_max && p.y >= g.y_min && p.y <= g.y_max))
        throw undefined_result(p, result_reason::outside_grid);
    const double fx = (p.x - g.x0) / g.dx, fy = (p.y - g.y0) / g.dy;
    const std::optional<int> checked_c = Zel::CheckedFloor<int>(fx), checked_r = Zel::CheckedFloor<int>(fy);
    if (!checked_c || !checked_r)
        throw undefined_result(p);
    const int c = *checked_c, r = *checked_r;
    const int columns = static_cast<int>(g.columns), rows = static_cast<int>(g.rows());
    auto bilinear = [&] {
        column_from = c;
        row_from = r;
        column_to = c + 1 <= columns ? c + 1 : c;
        row_to = r + 1 <= rows ? r + 1 : r;
    };
    if (g.method == 0) {
        bilinear();
    } else if (g.method == 1) {
        if (fx == c && fy == r) {
            column_from = column_to = c;
            row_from = row_to = r;
        } else if (fx >= 1.0 && fx < columns - 2.0 && fy >= 1.0 && fy < rows - 2.0) {
            column_from = c - 1;
            column_to = c + 2;
            row_from = r - 1;
            row_to = r + 2;
        } else {
            bilinear();
        }
    }
}

template <typename V>
bool grid_shift<V>::wraps_around(const grid_loader& l, bool windowed_too) const
{
    if (!(l.coordinate_kind & 0x0F00) || (l.windowed && !windowed_too) || !(l.x_axis.step > 0.0))
        return false;
    const double span = (l.x_axis.end - l.x_axis.start) + l.x_axis.step;
    return std::abs(span - two_pi) <= l.x_axis.step * 1e-6;
}

template class grid_shift<offset_height>;
template class grid_shift<shift_pair>;

// --- grid_height_shift ---------------------------------------------------------------------------

namespace {

std::unique_ptr<grid_data_check> range_check(double min1, double max1, double min2, double max2)
{
    return std::make_unique<grid_min_max_check>(std::pair{1.0, 1.0}, std::pair{min1, min2}, std::pair{max1, max2});
}

grid_axis extended(grid_axis a, bool wrap)
{
    if (wrap)
        a.end += a.step;
    return a;
}

}  // namespace

grid_height_shift::grid_height_shift(const grid_loader& l) : file_loader(l.clone())
{
    name = l.subgrid_name;
    initialise();
}

grid_height_shift::grid_height_shift(const grid_height_shift& other)
    : grid_shift(other),
      file_loader(other.file_loader ? other.file_loader->clone() : nullptr),
      whole_loaded(other.whole_loaded),
      wrap_window_held(other.wrap_window_held)
{
}

void grid_height_shift::initialise()
{
    if (!file_loader)
        return;
    file_loader->prepare();
    wrap_column = wraps_around(*file_loader, true);
    const grid_axis x = extended(file_loader->x_axis, wrap_column);
    const grid_axis& y = file_loader->y_axis;
    set_extent(x.start, x.end, x.step, y.start, y.end, y.step);
    source_flags = target_flags = file_loader->coordinate_kind;
    const auto& range = file_loader->value_range;
    if (range[0] < range[1]) {
        grid_values().set_check(range_check(range[0], range[1], range[0], range[1]));
    } else if (mask_value == 0.0) {
        const double m = current_grid_settings().max_value_m;
        grid_values().set_check(range_check(-m, m, -m, m));
    }
}

bool grid_height_shift::prepare_point(point3d& p, int kind)
{
    if (!file_loader)
        return false;
    const grid_axis x = extended(file_loader->x_axis, wrap_column);
    const grid_axis& y = file_loader->y_axis;
    wrap_longitude(p, x.start, x.end, kind);
    snap_to_bounds(p.x, x.start, x.end, x.step);
    snap_to_bounds(p.y, y.start, y.end, y.step);
    if (!(p.x >= x.start && p.x <= x.end && p.y >= y.start && p.y <= y.end))
        return false;
    if (file_loader->windowed) {
        const grid_axis& wx = file_loader->window_x;
        const grid_axis& wy = file_loader->window_y;
        const bool in_y = p.y >= wy.start && p.y <= wy.end;
        if (wrap_column && p.x > file_loader->x_axis.end) {
            if (!wrap_window_held || !file_loader->loaded || !in_y)
                load_wrap_window(p);
        } else if (wrap_window_held || !file_loader->loaded || !(p.x >= wx.start && p.x <= wx.end && in_y)) {
            load_around_point(p);
        }
    } else {
        load_all();
    }
    return true;
}

bool grid_height_shift::ensure_cell_loaded(int column, int row)
{
    if (!file_loader || column < 0 || row < 0 || static_cast<unsigned>(column) >= file_loader->columns ||
        static_cast<unsigned>(row) >= file_loader->rows)
        return false;
    if (!file_loader->windowed)
        load_all();
    else if (wrap_window_held || !file_loader->loaded || !file_loader->is_cell_loaded(column, row))
        load_around_cell(column, row);
    return true;
}

void grid_height_shift::load_all()
{
    if (!file_loader || whole_loaded)
        return;
    std::vector<double> values;
    if (!file_loader->load_all_single(values))
        return;
    if (wrap_column)
        values = with_wrap_column(values, file_loader->columns, file_loader->rows);
    set_grid_from_limits(extended(file_loader->x_axis, wrap_column), file_loader->y_axis);
    set_values_from(values);
    whole_loaded = true;
}

void grid_height_shift::take_window(const std::vector<double>& values, const grid_axis& x, const grid_axis& y)
{
    wrap_window_held = false;
    const double keep[4] = {x_min, y_min, x_max, y_max};
    set_grid_from_limits(x, y);
    // The shift keeps the file's extent; the window is the grid's.
    x_min = keep[0], y_min = keep[1], x_max = keep[2], y_max = keep[3];
    grid_interpolate<offset_height>& g = grid_values();
    g.x0 = x.start;
    g.y0 = y.start;
    g.dx = x.step;
    g.dy = y.step;
    g.resize_grid(static_cast<unsigned>(column_count), static_cast<unsigned>(row_count));
    set_values_from(values);
}

void grid_height_shift::set_values_from(const std::vector<double>& values)
{
    const std::vector<offset_height> stored(values.begin(), values.end());
    set_values(stored);
}

void grid_height_shift::load_around_point(const point3d& p)
{
    std::vector<double> values;
    if (file_loader && file_loader->load_around_point_single(p.x, p.y, values))
        take_window(values, file_loader->window_x, file_loader->window_y);
}

void grid_height_shift::load_around_cell(int column, int row)
{
    std::vector<double> values;
    if (file_loader && file_loader->load_around_cell_single(column, row, values))
        take_window(values, file_loader->window_x, file_loader->window_y);
}

void grid_height_shift::load_wrap_window(const point3d& p)
{
    if (!file_loader || file_loader->columns == 0)
        return;
    const int row = file_loader->row_of(p.y);
    std::vector<double> last, first;
    if (!file_loader->load_around_cell_single(static_cast<int>(file_loader->columns) - 1, row, last))
        return;
    const grid_axis x = file_loader->window_x, y = file_loader->window_y;
    const unsigned width = file_loader->window_width, height = file_loader->window_height;
    const unsigned first_row = file_loader->window_row;
    if (!file_loader->load_around_cell_single(0, row, first) || file_loader->window_row != first_row ||
        first.size() != last.size() || last.size() != static_cast<std::size_t>(width) * height)
        return;
    // Both windows hold the same rows (the row decides them); the first column of the second
    // closes the turn after the last column of the first.
    take_window(closing_window(last, first, width, height), extended(x, true), y);
    wrap_window_held = true;
}

bool grid_height_shift::check_node_value(const std::vector<double>& values) const
{
    return !values.empty() && grid_values().value_check().check_value(values[0]);
}

bool grid_height_shift::node_record(int column, int row, std::vector<double>& out)
{
    if (!ensure_cell_loaded(column, row))
        return false;
    to_window_indices(column, row);
    node_values(column, row, out);
    return true;
}

void grid_height_shift::node_values(int column, int row, std::vector<double>& out) const
{
    const auto& g = grid_values();
    out = {g.x0 + column * g.dx, g.y0 + row * g.dy, g.at(static_cast<unsigned>(column), static_cast<unsigned>(row))};
}

void grid_height_shift::to_window_indices(int& column, int& row) const
{
    if (file_loader)
        file_loader->to_window_indices(column, row);
}

void grid_height_shift::set_dynamic_cell_edge(unsigned cells)
{
    if (file_loader)
        file_loader->set_dynamic_cell_edge(cells);
}

// --- grid_position_shift -------------------------------------------------------------------------

grid_position_shift::grid_position_shift(const grid_2d_loader& l) : loaders(l)
{
    name = loaders.subgrid_name();
    initialise();
}

grid_position_shift::grid_position_shift(const grid_position_shift& other)
    : grid_shift(other),
      loaders(other.loaders),
      whole_loaded(other.whole_loaded),
      wrap_window_held(other.wrap_window_held)
{
}

void grid_position_shift::initialise()
{
    loaders.read_headers();
    const grid_axis y = loaders.y_limits();
    const grid_axis x0 = loaders.x_limits();
    wrap_column = loaders.first_loader() && wraps_around(*loaders.first_loader(), true);
    const grid_axis x = extended(x0, wrap_column);
    set_extent(x.start, x.end, x.step, y.start, y.end, y.step);
    source_flags = target_flags = loaders.coordinate_kind();
    if (loaders.has_value_range()) {
        // One loader delivering both components has one range; it serves both.
        const bool two = loaders.second_loader() != nullptr;
        double min1 = loaders.first_value_minimum(), max1 = loaders.first_value_maximum();
        double min2 = two ? loaders.second_value_minimum() : min1, max2 = two ? loaders.second_value_maximum() : max1;
        if (min1 > max1)
            std::swap(min1, max1);
        if (min2 > max2)
            std::swap(min2, max2);
        grid_values().set_check(range_check(min1, max1, min2, max2));
    } else if (std::abs(mask_value.x) <= grid_shift_epsilon && std::abs(mask_value.y) <= grid_shift_epsilon) {
        const double m = current_grid_settings().max_value_m;
        grid_values().set_check(range_check(-m, m, -m, m));
    }
}

bool grid_position_shift::prepare_point(point3d& p, int kind)
{
    const grid_loader* first = loaders.first_loader();
    if (!first)
        return false;
    const grid_axis x = extended(first->x_axis, wrap_column);
    const grid_axis& y = first->y_axis;
    wrap_longitude(p, x.start, x.end, kind);
    snap_to_bounds(p.x, x.start, x.end, x.step);
    snap_to_bounds(p.y, y.start, y.end, y.step);
    if (!(p.x >= x.start && p.x <= x.end && p.y >= y.start && p.y <= y.end))
        return false;
    if (loaders.is_windowed()) {
        const grid_axis wx = loaders.x_limits_loaded(), wy = loaders.y_limits_loaded();
        const bool in_y = p.y >= wy.start && p.y <= wy.end;
        if (wrap_column && p.x > loaders.x_limits().end) {
            if (!wrap_window_held || !loaders.is_loaded() || !in_y)
                load_wrap_window(p);
        } else if (wrap_window_held || !loaders.is_loaded() || !(p.x >= wx.start && p.x <= wx.end && in_y)) {
            load_around_point(p);
        }
    } else if (!whole_loaded) {
        load_all();
    }
    return true;
}

bool grid_position_shift::ensure_cell_loaded(int column, int row)
{
    if (!loaders.has_loader() || column < 0 || row < 0 || static_cast<unsigned>(column) >= loaders.columns() ||
        static_cast<unsigned>(row) >= loaders.rows())
        return false;
    if (!loaders.is_windowed())
        load_all();
    else if (wrap_window_held || !loaders.is_loaded() || !loaders.is_cell_loaded(column, row))
        load_around_cell(column, row);
    return true;
}

void grid_position_shift::load_all()
{
    if (!loaders.has_loader() || whole_loaded)
        return;
    std::vector<double> first, second;
    if (!loaders.read_data(first, second) || first.size() != second.size())
        return;
    const unsigned columns = loaders.columns(), rows = loaders.rows();
    if (first.size() != static_cast<std::size_t>(columns) * rows)
        return;
    std::vector<shift_pair> pairs(first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        pairs[i] = {first[i], second[i]};
    if (wrap_column)
        pairs = with_wrap_column(pairs, columns, rows);
    set_grid_from_limits(extended(loaders.x_limits(), wrap_column), loaders.y_limits());
    set_packed_values(pairs);
    whole_loaded = true;
}

void grid_position_shift::set_values_from(const std::vector<double>& first, const std::vector<double>& second)
{
    std::vector<shift_pair> pairs(first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        pairs[i] = i < second.size() ? shift_pair{first[i], second[i]} : mask_value;
    set_packed_values(pairs);
}

void grid_position_shift::set_packed_values(const std::vector<shift_pair>& pairs)
{
    set_values(pairs);
    const auto [first, second] = loaders.value_factors();
    grid_values().pack(first, second);
}

void grid_position_shift::take_window(const std::vector<double>& first, const std::vector<double>& second,
                                      const grid_axis& x, const grid_axis& y)
{
    wrap_window_held = false;
    const double keep[4] = {x_min, y_min, x_max, y_max};
    set_grid_from_limits(x, y);
    x_min = keep[0], y_min = keep[1], x_max = keep[2], y_max = keep[3];
    grid_interpolate<shift_pair>& g = grid_values();
    g.x0 = x.start;
    g.y0 = y.start;
    g.dx = x.step;
    g.dy = y.step;
    g.resize_grid(static_cast<unsigned>(column_count), static_cast<unsigned>(row_count));
    set_values_from(first, second);
}

void grid_position_shift::load_around_point(const point3d& p)
{
    std::vector<double> first, second;
    if (loaders.has_loader() && loaders.read_data_around(p.x, p.y, first, second))
        take_window(first, second, loaders.x_limits_loaded(), loaders.y_limits_loaded());
}

void grid_position_shift::load_around_cell(int column, int row)
{
    std::vector<double> first, second;
    if (loaders.has_loader() && loaders.read_data(column, row, first, second))
        take_window(first, second, loaders.x_limits_loaded(), loaders.y_limits_loaded());
}

void grid_position_shift::load_wrap_window(const point3d& p)
{
    const grid_loader* l = loaders.first_loader();
    if (!l || l->columns == 0)
        return;
    const int row = l->row_of(p.y);
    std::vector<double> last1, last2, first1, first2;
    if (!loaders.read_data(static_cast<int>(l->columns) - 1, row, last1, last2))
        return;
    const grid_axis x = l->window_x, y = l->window_y;
    const unsigned width = l->window_width, height = l->window_height;
    const unsigned first_row = l->window_row;
    const std::size_t size = static_cast<std::size_t>(width) * height;
    if (!loaders.read_data(0, row, first1, first2) || l->window_row != first_row || last1.size() != size ||
        first1.size() != size || last2.size() != size || first2.size() != size)
        return;
    take_window(closing_window(last1, first1, width, height), closing_window(last2, first2, width, height),
                extended(x, true), y);
    wrap_window_held = true;
}

bool grid_position_shift::check_node_value(const std::vector<double>& values) const
{
    return values.size() >= 2 && grid_values().value_check().check_pair(values[0], values[1]);
}

bool grid_position_shift::node_record(int column, int row, std::vector<double>& out)
{
    if (!ensure_cell_loaded(column, row))
        return false;
    to_window_indices(column, row);
    node_values(column, row, out);
    return true;
}

void grid_position_shift::node_values(int column, int row, std::vector<double>& out) const
{
    const auto& g = grid_values();
    const shift_pair& v = g.at(static_cast<unsigned>(column), static_cast<unsigned>(row));
    out = {g.x0 + column * g.dx, g.y0 + row * g.dy, v.x, v.y};
}

}  // namespace Zel::geo2

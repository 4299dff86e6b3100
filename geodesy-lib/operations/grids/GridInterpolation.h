#pragma once

// The in-memory grid of a grid shift: node values row by row from the lowest y, the value checks
// that tell valid nodes from masked ones, and bilinear or bicubic interpolation.

#include "cad/geometry/Vertex.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <cmath>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Zel::geo2 {

class grid_data_check {
public:
    virtual ~grid_data_check() = default;
    virtual std::unique_ptr<grid_data_check> clone() const { return std::make_unique<grid_data_check>(); }
    virtual bool check_pair(double a, double b) const { return check_value(a) && check_value(b); }
    virtual bool check_value(double) const { return true; }
};

class grid_mask_check : public grid_data_check {
public:
    grid_mask_check(double scale_value, double mask_value) : scale_factor(scale_value), mask_value(mask_value) {}
    std::unique_ptr<grid_data_check> clone() const override { return std::make_unique<grid_mask_check>(*this); }
    bool check_pair(double a, double b) const override
    {
        return !(std::abs(a - mask_value) <= 0.0001 || std::abs(b - mask_value) <= 0.0001);
    }
    bool check_value(double v) const override { return std::abs(v - mask_value) > 0.0001; }
    double scale() const { return scale_factor; }
    double mask() const { return mask_value; }
    void apply_scale()
    {
        if (scale_factor == 0.0)
            scale_factor = 1.0;
        mask_value *= scale_factor;
    }

private:
    double scale_factor;
    double mask_value;
};

class grid_min_max_check : public grid_data_check {
public:
    grid_min_max_check(std::pair<double, double> scale_values, std::pair<double, double> minimum_values,
                       std::pair<double, double> maximum_values)
        : scales(scale_values), minimums(minimum_values), maximums(maximum_values)
    {
    }
    std::unique_ptr<grid_data_check> clone() const override { return std::make_unique<grid_min_max_check>(*this); }
    bool check_value(double v) const override { return minimums.first <= v && v <= maximums.first; }
    bool check_pair(double a, double b) const override
    {
        return minimums.first <= a && a <= maximums.first && minimums.second <= b && b <= maximums.second;
    }
    const std::pair<double, double>& scale() const { return scales; }
    const std::pair<double, double>& minimum() const { return minimums; }
    const std::pair<double, double>& maximum() const { return maximums; }
    void apply_scale();

private:
    std::pair<double, double> scales;
    std::pair<double, double> minimums;
    std::pair<double, double> maximums;
};

// A regular lattice of node values; the extent reaches one spacing past the last node.
template <typename V>
class grid : public std::vector<V> {
public:
    grid() = default;
    virtual ~grid() = default;

    V& at(unsigned column, unsigned row)
    {
        const std::size_t i = column + static_cast<std::size_t>(row) * columns;
        if (i >= this->size())
            throw geo_error("geo2::grid has invalid index");
        return (*this)[i];
    }
    const V& at(unsigned column, unsigned row) const
    {
        const std::size_t i = column + static_cast<std::size_t>(row) * columns;
        if (i >= this->size())
            throw geo_error("geo2::grid has invalid index");
        return (*this)[i];
    }
    unsigned rows() const { return columns == 0 ? 0 : static_cast<unsigned>(this->size() / columns); }
    void resize_grid(unsigned column_count, unsigned row_count)
    {
        this->resize(static_cast<std::size_t>(column_count) * row_count, V{});
        columns = column_count;
        update_extent();
    }
    void set_origin(double x, double y)
    {
        x0 = x;
        y0 = y;
        update_extent();
    }
    void set_spacing(double sx, double sy)
    {
        dx = sx;
        dy = sy;
        update_extent();
    }
    void update_extent()
    {
        x_min = x0;
        y_min = y0;
        x_max = x0 + columns * dx;
        y_max = y0 + rows() * dy;
    }

    unsigned columns = 0;
    double x0 = 0.0, y0 = 0.0;
    double dx = 0.0, dy = 0.0;
    double x_min = 0.0, y_min = 0.0, x_max = 0.0, y_max = 0.0;
};

// A height offset. Nodes are kept in single precision, as every grid format stores them: a
// grid then takes half the memory, which random look-ups over large geoids feel most.
using offset_height = float;
using shift_pair = Zel::vertex<double>;

// What an interpolation yields: heights in double precision, shift pairs as stored.
template <typename V>
struct interpolated {
    using type = V;
};
template <>
struct interpolated<float> {
    using type = double;
};
template <typename V>
using interpolated_t = typename interpolated<V>::type;

// A shift pair as most files store it: single-precision numbers of one unit per component.
struct packed_pair {
    float x, y;
};

// Interpolation over a grid; every failure throws undefined_result for the point.
template <typename V>
class grid_interpolate : public grid<V> {
public:
    grid_interpolate() : check(std::make_unique<grid_data_check>())
    {
        this->assign(1, V{});
        this->columns = 1;
        this->dx = this->dy = 1.0;
    }
    grid_interpolate(const grid_interpolate& other)
        : grid<V>(other),
          method(other.method),
          fallback_method(other.fallback_method),
          check(other.check ? other.check->clone() : std::make_unique<grid_data_check>()),
          packed(other.packed),
          unit_x(other.unit_x),
          unit_y(other.unit_y)
    {
        classify_check();
    }
    grid_interpolate& operator=(const grid_interpolate&) = delete;

    interpolated_t<V> interpolate(double x, double y) const;
    // Whether interpolate(x, y) yields a value rather than throwing.
    bool defined(double x, double y) const;
    // interpolate(x, y) into `out`; false where that throws undefined_result.
    bool interpolate_if_defined(double x, double y, interpolated_t<V>& out) const;
    void set_check(std::unique_ptr<grid_data_check> c)
    {
        check = std::move(c);
        classify_check();
    }
    const grid_data_check& value_check() const { return *check; }
    // Keeps the nodes of a shift-pair grid also as packed pairs of the units (ux, uy) when every
    // node is exactly such a pair, bit for bit; the bilinear interpolation then reads half the
    // memory for the same values. False (none kept) otherwise. Pack after the last change of the
    // nodes: once resized they are read as they are, but a node written in place is not seen.
    bool pack(double ux, double uy);
    void unpack() { packed = {}; }
    bool is_packed() const { return !packed.empty() && packed.size() == this->size(); }

    int method = 0;
    int fallback_method = -1;

private:
    // The checks of this header are tested here without a call per node; others through the check.
    enum class check_kind : unsigned char { any, mask, range, other };

    void classify_check();
    bool valid(const V& v) const;
    bool valid_by_kind(const V& v) const;
    bool in_range(const V& v) const;
    // The cell of four nodes a, b (its lower row) and c, d (its upper row) all valid.
    bool valid_cell(const V& a, const V& b, const V& c, const V& d) const;
    shift_pair unpacked(const packed_pair& p) const { return {p.x * unit_x, p.y * unit_y}; }
    // The bilinear value into `out` (when `Evaluate`); false where it is not defined.
    template <bool Evaluate>
    bool bilinear_at(double x, double y, interpolated_t<V>& out) const;
    // bilinear_at in the cell from node i (column c, row r) when some of its four nodes are missing.
    template <bool Evaluate>
    bool masked_cell(std::size_t i, unsigned c, unsigned r, double tx, double ty, interpolated_t<V>& out) const;
    interpolated_t<V> bilinear(double x, double y) const;
    interpolated_t<V> bicubic(double x, double y) const;
    interpolated_t<V> by_method(int m, double x, double y) const;

    std::unique_ptr<grid_data_check> check;
    check_kind kind = check_kind::any;
    // The mask value, or the first and second components' ranges.
    double mask_value = 0.0;
    double minimum1 = 0.0, maximum1 = 0.0, minimum2 = 0.0, maximum2 = 0.0;
    std::vector<packed_pair> packed;
    double unit_x = 1.0, unit_y = 1.0;
};

namespace grid_detail {

[[noreturn]] void not_defined(double x, double y);

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline shift_pair lerp(const shift_pair& a, const shift_pair& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
// a + (b - a) * s + (c - a) * t
inline double plane(double a, double b, double c, double s, double t) { return a + (b - a) * s + (c - a) * t; }
inline shift_pair plane(const shift_pair& a, const shift_pair& b, const shift_pair& c, double s, double t)
{
    return {plane(a.x, b.x, c.x, s, t), plane(a.y, b.y, c.y, s, t)};
}

}  // namespace grid_detail

template <typename V>
inline bool grid_interpolate<V>::in_range(const V& v) const
{
    if constexpr (std::is_same_v<V, shift_pair>)
        return minimum1 <= v.x && v.x <= maximum1 && minimum2 <= v.y && v.y <= maximum2;
    else
        return minimum1 <= static_cast<double>(v) && static_cast<double>(v) <= maximum1;
}

// As the check's check_pair / check_value; ranges (the usual check) in line.
template <typename V>
inline bool grid_interpolate<V>::valid(const V& v) const
{
    return kind == check_kind::range ? in_range(v) : valid_by_kind(v);
}

template <typename V>
inline bool grid_interpolate<V>::valid_cell(const V& a, const V& b, const V& c, const V& d) const
{
    if (kind == check_kind::range)
        return in_range(a) && in_range(b) && in_range(c) && in_range(d);
    return kind == check_kind::any || (valid_by_kind(a) && valid_by_kind(b) && valid_by_kind(c) && valid_by_kind(d));
}

template <typename V>
inline interpolated_t<V> grid_interpolate<V>::interpolate(double x, double y) const
{
    return by_method(method, x, y);
}

template <typename V>
inline bool grid_interpolate<V>::defined(double x, double y) const
{
    if (method == 0) {
        interpolated_t<V> unused{};
        return bilinear_at<false>(x, y, unused);
    }
    try {
        (void)by_method(method, x, y);
        return true;
    } catch (const geo_error&) {
        return false;
    }
}

template <typename V>
inline bool grid_interpolate<V>::interpolate_if_defined(double x, double y, interpolated_t<V>& out) const
{
    if (method == 0)
        return bilinear_at<true>(x, y, out);
    try {
        out = by_method(method, x, y);
        return true;
    } catch (const undefined_result&) {
        return false;
    }
}

template <typename V>
inline interpolated_t<V> grid_interpolate<V>::by_method(int m, double x, double y) const
{
    if (m == 0)
        return bilinear(x, y);
    if (m == 1)
        return bicubic(x, y);
    grid_detail::not_defined(x, y);
}

template <typename V>
inline interpolated_t<V> grid_interpolate<V>::bilinear(double x, double y) const
{
    interpolated_t<V> value{};
    if (!bilinear_at<true>(x, y, value))
        grid_detail::not_defined(x, y);
    return value;
}

template <typename V>
template <bool Evaluate>
inline bool grid_interpolate<V>::bilinear_at(double x, double y, interpolated_t<V>& out) const
{
    if (!(x >= this->x_min && y >= this->y_min && x <= this->x_max && y <= this->y_max))
        return false;
    const double fx = (x - this->x0) / this->dx;
    const double fy = (y - this->y0) / this->dy;
    if (!(fx >= 0.0 && fy >= 0.0 && fx < 4.0e9 && fy < 4.0e9))
        return false;
    // Truncation is the floor here: neither is negative.
    const unsigned c = static_cast<unsigned>(fx);
    const unsigned r = static_cast<unsigned>(fy);
    const double tx = fx - c;
    const double ty = fy - r;
    const unsigned columns = this->columns;
    // Row r exists when (r + 1) whole rows fit in the nodes (rows() without its division).
    const std::size_t size = this->size();
    if (c >= columns || (static_cast<std::size_t>(r) + 1) * columns > size)
        return false;
    const V* nodes = this->data();
    const std::size_t i = c + static_cast<std::size_t>(r) * columns;
    if (tx == 0.0 && ty == 0.0) {
        if (!valid(nodes[i]))
            return false;
        if constexpr (Evaluate)
            out = nodes[i];
        return true;
    }
    // A cell of four valid nodes; the others by the masked-cell rules.
    using grid_detail::lerp;
    const std::size_t ul = i + columns;
    if (c + 1 < columns && (static_cast<std::size_t>(r) + 2) * columns <= size) {
        if constexpr (std::is_same_v<V, shift_pair>) {
            if (packed.size() == size) {
                const packed_pair* p = packed.data();
                const shift_pair a = unpacked(p[i]), b = unpacked(p[i + 1]);
                const shift_pair d = unpacked(p[ul]), e = unpacked(p[ul + 1]);
                if (!valid_cell(a, b, d, e))
                    return masked_cell<Evaluate>(i, c, r, tx, ty, out);
                if constexpr (Evaluate)
                    out = lerp(lerp(a, b, tx), lerp(d, e, tx), ty);
                return true;
            }
        }
        if (valid_cell(nodes[i], nodes[i + 1], nodes[ul], nodes[ul + 1])) {
            using R = interpolated_t<V>;
            if constexpr (Evaluate)
                out = lerp(lerp(R(nodes[i]), R(nodes[i + 1]), tx), lerp(R(nodes[ul]), R(nodes[ul + 1]), tx), ty);
            return true;
        }
    }
    return masked_cell<Evaluate>(i, c, r, tx, ty, out);
}

extern template class grid_interpolate<offset_height>;
extern template class grid_interpolate<shift_pair>;

}  // namespace Zel::geo2

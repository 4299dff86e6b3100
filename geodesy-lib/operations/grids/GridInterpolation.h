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
        : grid<V>(other), method(other.method), fallback_method(other.fallback_method),
          check(other.check ? other.check->clone() : std::make_unique<grid_data_check>())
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

    int method = 0;
    int fallback_method = -1;

private:
    // The checks of this header are tested here without a call per node; others through the check.
    enum class check_kind : unsigned char { any, mask, range, other };

    void classify_check();
    bool valid(const V& v) const;
    bool valid_by_kind(const V& v) const;
    // The bilinear value into `out` (when `Evaluate`); false where it is not defined.
    template <bool Evaluate>
    bool bilinear_at(double x, double y, interpolated_t<V>& out) const;
    interpolated_t<V> bilinear(double x, double y) const;
    interpolated_t<V> bicubic(double x, double y) const;
    interpolated_t<V> by_method(int m, double x, double y) const;

    std::unique_ptr<grid_data_check> check;
    check_kind kind = check_kind::any;
    // The mask value, or the first and second components' ranges.
    double mask_value = 0.0;
    double minimum1 = 0.0, maximum1 = 0.0, minimum2 = 0.0, maximum2 = 0.0;
};

namespace grid_detail {

[[noreturn]] void not_defined(double x, double y);

inline double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
inline shift_pair lerp(const shift_pair& a, const shift_pair& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
// a + (b - a) * s + (c - a) * t
inline double plane(double a, double b, double c, double s, double t)
{
    return a + (b - a) * s + (c - a) * t;
}
inline shift_pair plane(const shift_pair& a, const shift_pair& b, const shift_pair& c, double s, double t)
{
    return {plane(a.x, b.x, c.x, s, t), plane(a.y, b.y, c.y, s, t)};
}

}  // namespace grid_detail

// As the check's check_pair / check_value; ranges (the usual check) in line.
template <typename V>
inline bool grid_interpolate<V>::valid(const V& v) const
{
    if (kind != check_kind::range)
        return valid_by_kind(v);
    if constexpr (std::is_same_v<V, shift_pair>)
        return minimum1 <= v.x && v.x <= maximum1 && minimum2 <= v.y && v.y <= maximum2;
    else
        return minimum1 <= static_cast<double>(v) && static_cast<double>(v) <= maximum1;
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
    const unsigned c = static_cast<unsigned>(std::floor(fx));
    const unsigned r = static_cast<unsigned>(std::floor(fy));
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
    const bool has_right = c + 1 < columns;
    const bool has_up = (static_cast<std::size_t>(r) + 2) * columns <= size;
    const int mask = (valid(nodes[i]) ? 1 : 0) | (has_right && valid(nodes[i + 1]) ? 2 : 0) |
                     (has_up && valid(nodes[i + columns]) ? 4 : 0) |
                     (has_right && has_up && valid(nodes[i + columns + 1]) ? 8 : 0);
    using R = interpolated_t<V>;
    using grid_detail::lerp;
    using grid_detail::plane;
    const std::size_t lr = i + 1, ul = i + columns, ur = i + columns + 1;
    // Each rule's condition; the value (when evaluated) from valid nodes only.
    bool ok = true;
    // Along the side from node a to node b, at t, where `allowed`.
    const auto side = [&](bool allowed, std::size_t a, std::size_t b, double t) {
        ok = allowed;
        if (Evaluate && ok)
            out = lerp(R(nodes[a]), R(nodes[b]), t);
    };
    // Along a cell diagonal from node a to node b: the point's distance from a over the diagonal's
    // length.
    const auto diagonal = [&](std::size_t a, std::size_t b, double distance, double da, double db) {
        side(!(distance > 0.5), a, b, std::sqrt((da * da + db * db) / 2.0));
    };
    const auto rule9 = [&] { diagonal(i, ur, std::abs(tx - ty), tx, ty); };
    const auto rule6 = [&] { diagonal(ul, lr, std::abs(tx - (1.0 - ty)), tx, 1.0 - ty); };
    // The plane through three valid nodes where `inside`, else the diagonal rule.
    const auto plane_or = [&](bool inside, std::size_t a, std::size_t b, std::size_t c, double s, double t,
                              const auto& otherwise) {
        if (!inside)
            otherwise();
        else if constexpr (Evaluate)
            out = plane(R(nodes[a]), R(nodes[b]), R(nodes[c]), s, t);
    };
    switch (mask) {
    case 15:
        if constexpr (Evaluate)
            out = lerp(lerp(R(nodes[i]), R(nodes[lr]), tx), lerp(R(nodes[ul]), R(nodes[ur]), tx), ty);
        break;
    case 1:
    case 2:
    case 4:
    case 8:
        if constexpr (Evaluate)
            out = R(nodes[mask == 1 ? i : mask == 2 ? lr : mask == 4 ? ul : ur]);
        break;
    case 3: side(!(ty > 0.5), i, lr, tx); break;
    case 5: side(!(tx > 0.5), i, ul, ty); break;
    case 10: side(!(tx < 0.5), lr, ur, ty); break;
    case 12: side(!(ty < 0.5), ul, ur, tx); break;
    case 9: rule9(); break;
    case 6: rule6(); break;
    case 7: plane_or(tx + ty < 1.0, i, lr, ul, tx, ty, rule6); break;
    case 11: plane_or(ty < tx, lr, i, ur, 1.0 - tx, ty, rule9); break;
    case 13: plane_or(tx < ty, ul, i, ur, 1.0 - ty, tx, rule9); break;
    case 14: plane_or(tx + ty > 1.0, ur, ul, lr, 1.0 - tx, 1.0 - ty, rule6); break;
    default: ok = false;
    }
    return ok;
}

extern template class grid_interpolate<offset_height>;
extern template class grid_interpolate<shift_pair>;

}  // namespace Zel::geo2

#include "geodesy-lib/operations/grids/GridInterpolation.h"

namespace Zel::geo2 {

void grid_min_max_check::apply_scale()
{
    if (scales.first == 0.0)
        scales.first = 1.0;
    if (scales.second == 0.0)
        scales.second = 1.0;
    minimums.first *= scales.first;
    maximums.first *= scales.first;
    minimums.second *= scales.second;
    maximums.second *= scales.second;
    if (minimums.first > maximums.first)
        std::swap(minimums.first, maximums.first);
    if (minimums.second > maximums.second)
        std::swap(minimums.second, maximums.second);
}

namespace {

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
inline void accumulate(double& sum, double w, double v)
{
    sum += w * v;
}
inline void accumulate(shift_pair& sum, double w, const shift_pair& v)
{
    sum.x += w * v.x;
    sum.y += w * v.y;
}

[[noreturn]] void not_defined(double x, double y)
{
    throw undefined_result(point3d{x, y, 0.0}, result_reason::outside_grid);
}

}  // namespace

template <typename V>
bool grid_interpolate<V>::valid(const V& v) const
{
    if constexpr (std::is_same_v<V, shift_pair>)
        return check->check_pair(v.x, v.y);
    else
        return check->check_value(v);
}

template <typename V>
interpolated_t<V> grid_interpolate<V>::interpolate(double x, double y) const
{
    return by_method(method, x, y);
}

template <typename V>
interpolated_t<V> grid_interpolate<V>::by_method(int m, double x, double y) const
{
    if (m == 0)
        return bilinear(x, y);
    if (m == 1)
        return bicubic(x, y);
    not_defined(x, y);
}

template <typename V>
interpolated_t<V> grid_interpolate<V>::bilinear(double x, double y) const
{
    if (!(x >= this->x_min && y >= this->y_min && x <= this->x_max && y <= this->y_max))
        not_defined(x, y);
    const double fx = (x - this->x0) / this->dx;
    const double fy = (y - this->y0) / this->dy;
    if (!(fx >= 0.0 && fy >= 0.0 && fx < 4.0e9 && fy < 4.0e9))
        not_defined(x, y);
    const unsigned c = static_cast<unsigned>(std::floor(fx));
    const unsigned r = static_cast<unsigned>(std::floor(fy));
    const double tx = fx - c;
    const double ty = fy - r;
    const unsigned columns = this->columns;
    const unsigned rows = this->rows();
    if (c >= columns || r >= rows)
        not_defined(x, y);
    const V* nodes = this->data();
    const std::size_t i = c + static_cast<std::size_t>(r) * columns;
    if (tx == 0.0 && ty == 0.0) {
        if (!valid(nodes[i]))
            not_defined(x, y);
        return nodes[i];
    }
    const bool has_right = c + 1 < columns;
    const bool has_up = r + 1 < rows;
    using R = interpolated_t<V>;
    const R ll = nodes[i];
    const R lr = has_right ? R(nodes[i + 1]) : R{};
    const R ul = has_up ? R(nodes[i + columns]) : R{};
    const R ur = has_right && has_up ? R(nodes[i + columns + 1]) : R{};
    const int mask = (valid(nodes[i]) ? 1 : 0) | (has_right && valid(nodes[i + 1]) ? 2 : 0) |
                     (has_up && valid(nodes[i + columns]) ? 4 : 0) |
                     (has_right && has_up && valid(nodes[i + columns + 1]) ? 8 : 0);
    // Along a cell diagonal from a to b: the point's distance from a over the diagonal's length.
    auto diagonal = [&](const R& a, const R& b, double distance, double da, double db) -> R {
        if (distance > 0.5)
            not_defined(x, y);
        return lerp(a, b, std::sqrt((da * da + db * db) / 2.0));
    };
    auto rule9 = [&]() { return diagonal(ll, ur, std::abs(tx - ty), tx, ty); };
    auto rule6 = [&]() { return diagonal(ul, lr, std::abs(tx - (1.0 - ty)), tx, 1.0 - ty); };
    switch (mask) {
    case 15: return lerp(lerp(ll, lr, tx), lerp(ul, ur, tx), ty);
    case 1: return ll;
    case 2: return lr;
    case 4: return ul;
    case 8: return ur;
    case 3:
        if (ty > 0.5)
            not_defined(x, y);
        return lerp(ll, lr, tx);
    case 5:
        if (tx > 0.5)
            not_defined(x, y);
        return lerp(ll, ul, ty);
    case 10:
        if (tx < 0.5)
            not_defined(x, y);
        return lerp(lr, ur, ty);
    case 12:
        if (ty < 0.5)
            not_defined(x, y);
        return lerp(ul, ur, tx);
    case 9: return rule9();
    case 6: return rule6();
    case 7: return tx + ty < 1.0 ? plane(ll, lr, ul, tx, ty) : rule6();
    case 11: return ty < tx ? plane(lr, ll, ur, 1.0 - tx, ty) : rule9();
    case 13: return tx < ty ? plane(ul, ll, ur, 1.0 - ty, tx) : rule9();
    case 14: return tx + ty > 1.0 ? plane(ur, ul, lr, 1.0 - tx, 1.0 - ty) : rule6();
    default: not_defined(x, y);
    }
}

template <typename V>
interpolated_t<V> grid_interpolate<V>::bicubic(double x, double y) const
{
    const double fx = (x - this->x0) / this->dx;
    const double fy = (y - this->y0) / this->dy;
    if (!(std::isfinite(fx) && std::isfinite(fy)))
        not_defined(x, y);
    const double cf = std::floor(fx), rf = std::floor(fy);
    const double columns = this->columns, rows = this->rows();
    if (fx == cf && fy == rf && fx >= 0.0 && fy >= 0.0 && fx < columns && fy < rows) {
        const V& v = this->at(static_cast<unsigned>(cf), static_cast<unsigned>(rf));
        if (!valid(v))
            not_defined(x, y);
        return v;
    }
    if (fx >= 1.0 && fx < columns - 2.0 && fy >= 1.0 && fy < rows - 2.0) {
        const unsigned c = static_cast<unsigned>(cf), r = static_cast<unsigned>(rf);
        const double tx = fx - cf, ty = fy - rf;
        auto weights = [](double t, double w[4]) {
            const double t2 = t * t, t3 = t2 * t;
            w[0] = -0.5 * t3 + t2 - 0.5 * t;
            w[1] = 1.5 * t3 - 2.5 * t2 + 1.0;
            w[2] = -1.5 * t3 + 2.0 * t2 + 0.5 * t;
            w[3] = 0.5 * t3 - 0.5 * t2;
        };
        double wx[4], wy[4];
        weights(tx, wx);
        weights(ty, wy);
        interpolated_t<V> sum{};
        bool all_valid = true;
        for (unsigned i = 0; i < 4 && all_valid; ++i)
            for (unsigned j = 0; j < 4; ++j) {
                const V& v = (*this)[(c - 1 + j) + static_cast<std::size_t>(r - 1 + i) * this->columns];
                if (!valid(v)) {
                    all_valid = false;
                    break;
                }
                accumulate(sum, wy[i] * wx[j], interpolated_t<V>(v));
            }
        if (all_valid)
            return sum;
    }
    if (fallback_method == 0)
        return bilinear(x, y);
    if (fallback_method == 1 && method != 1)
        return bicubic(x, y);
    not_defined(x, y);
}

template class grid_interpolate<offset_height>;
template class grid_interpolate<shift_pair>;

}  // namespace Zel::geo2

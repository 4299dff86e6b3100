/*
 * Interpolates single values and shift pairs on a regular grid in which some nodes may be
 * unusable. classify_check reduces the check object to a kind and plain numbers, so that testing a
 * node seldom needs a virtual call; it has to run before nodes are tested. bicubic tries the node
 * itself, then the sixteen nodes around the point, then the fallback, while masked_cell serves
 * cells with one to three valid nodes. Where there is no value, bicubic throws and masked_cell
 * returns false.
 */
#include "geodesy-lib/operations/grids/GridInterpolation.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace Zel::geo2 {

// Brings the limits into the units of scaled values. It multiplies in place, so a second call
// would scale them again.
void grid_min_max_check::apply_scale()
{
    // A zero factor counts as not given; multiplying by it would collapse the range to 0.
    if (scales.first == 0.0)
        scales.first = 1.0;
    if (scales.second == 0.0)
        scales.second = 1.0;
    minimums.first *= scales.first;
    maximums.first *= scales.first;
    minimums.second *= scales.second;
    maximums.second *= scales.second;
    // A negative factor reverses the limits: -2 to 5 times -1 gives 2 to -5, swapped back to -5 to
    // 2. Unswapped, no value could pass.
    if (minimums.first > maximums.first)
        std::swap(minimums.first, maximums.first);
    if (minimums.second > maximums.second)
        std::swap(minimums.second, maximums.second);
}

namespace {

// The two overloads let bicubic use one summing loop for both node types.
inline void accumulate(double& sum, double w, double v) { sum += w * v; }
inline void accumulate(shift_pair& sum, double w, const shift_pair& v)
{
    sum.x += w * v.x;
    sum.y += w * v.y;
}

}  // namespace

namespace grid_detail {

// Callers rely on the throw to stop them: bicubic converts the position to unsigned indices only
// after a NaN or infinite one has ended here.
void not_defined(double x, double y) { throw undefined_result(point3d{x, y, 0.0}, result_reason::outside_grid); }

}  // namespace grid_detail

using grid_detail::not_defined;

template <typename V>
void grid_interpolate<V>::classify_check()
{
    const grid_data_check& c = *check;
    // typeid matches the exact class, unlike dynamic_cast. A class derived from one of these
    // checks therefore falls to check_kind::other and keeps its own overrides.
    if (typeid(c) == typeid(grid_data_check)) {
        kind = check_kind::any;
    } else if (typeid(c) == typeid(grid_mask_check)) {
        kind = check_kind::mask;
        mask_value = static_cast<const grid_mask_check&>(c).mask();
    } else if (typeid(c) == typeid(grid_min_max_check)) {
        const auto& r = static_cast<const grid_min_max_check&>(c);
        kind = check_kind::range;
        // The limits are copied, so a later change to the check takes effect only after another
        // classify_check.
        minimum1 = r.minimum().first;
        maximum1 = r.maximum().first;
        minimum2 = r.minimum().second;
        maximum2 = r.maximum().second;
    } else {
        kind = check_kind::other;
    }
}

// The kinds other than ranges, as the check's check_pair / check_value.
template <typename V>
bool grid_interpolate<V>::valid_by_kind(const V& v) const
{
    if constexpr (std::is_same_v<V, shift_pair>) {
        switch (kind) {
        case check_kind::any: return true;
        // One masked component rejects the whole pair, since a shift with half its values is of no
        // use. The 0.0001 tolerance absorbs rounding of the stored mask value.
        case check_kind::mask: return !(std::abs(v.x - mask_value) <= 0.0001 || std::abs(v.y - mask_value) <= 0.0001);
        case check_kind::range:  // tested in line by valid()
        case check_kind::other: break;
        }
        return check->check_pair(v.x, v.y);
    } else {
        const double d = v;
        switch (kind) {
        case check_kind::any: return true;
        case check_kind::mask: return std::abs(d - mask_value) > 0.0001;
        case check_kind::range:  // tested in line by valid()
        case check_kind::other: break;
        }
        return check->check_value(d);
    }
}

// Replaces the nodes' doubles by float multiples of the units, but only if each node comes back
// exactly. On false the grid stays unpacked and its nodes are untouched.
template <typename V>
bool grid_interpolate<V>::pack(double ux, double uy)
{
    unpack();
    if constexpr (std::is_same_v<V, shift_pair>) {
        if (!(std::isfinite(ux) && std::isfinite(uy) && ux != 0.0 && uy != 0.0) || this->empty())
            return false;
        // The units are set before the loop because the trial call to unpacked receives only the
        // node.
        unit_x = ux;
        unit_y = uy;
        std::vector<packed_pair> nodes(this->size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const shift_pair& v = (*this)[i];
            nodes[i] = {static_cast<float>(v.x / ux), static_cast<float>(v.y / uy)};
            const shift_pair back = unpacked(nodes[i]);
            // Comparing bits rather than values also tells -0.0 from 0.0 and lets a NaN match
            // itself.
            if (std::bit_cast<std::uint64_t>(back.x) != std::bit_cast<std::uint64_t>(v.x) ||
                std::bit_cast<std::uint64_t>(back.y) != std::bit_cast<std::uint64_t>(v.y))
                return false;
        }
        packed = std::move(nodes);
        return true;
    } else {
        return false;
    }
}

// Handles a cell whose lower left node is i, at fractions tx and ty. With Evaluate false it only
// reports whether a value exists and does not touch out.
template <typename V>
template <bool Evaluate>
bool grid_interpolate<V>::masked_cell(std::size_t i, unsigned c, unsigned r, double tx, double ty,
                                      interpolated_t<V>& out) const
{
    const unsigned columns = this->columns;
    const std::size_t size = this->size();
    const V* nodes = this->data();
    const bool has_right = c + 1 < columns;
    // True when row r + 1 lies wholly in the grid. With 4 columns and 12 nodes, r = 1 gives 12 <=
    // 12 and r = 2 gives 16, which fails.
    const bool has_up = (static_cast<std::size_t>(r) + 2) * columns <= size;
    // Bits 1, 2, 4 and 8 stand for lower left, lower right, upper left and upper right. The has_
    // tests come first so that no node past the edge is read.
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
        // On the diagonal itself the root equals tx. Off it, tx 0.6 and ty 0.2 lie 0.4 apart,
        // which is accepted, and t becomes sqrt(0.2), about 0.447.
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
    case 1:
    case 2:
    case 4:
    case 8:
        // A lone valid node gives its value to the whole cell, however far the point is from it.
        if constexpr (Evaluate)
            out = R(nodes[mask == 1 ? i : mask == 2 ? lr : mask == 4 ? ul : ur]);
        break;
    // Two nodes on one side serve the half of the cell next to them, the middle line included.
    case 3: side(!(ty > 0.5), i, lr, tx); break;
    case 5: side(!(tx > 0.5), i, ul, ty); break;
    case 10: side(!(tx < 0.5), lr, ur, ty); break;
    case 12: side(!(ty < 0.5), ul, ur, tx); break;
    case 9: rule9(); break;
    case 6: rule6(); break;
    // Three valid nodes span a plane over their own triangle. Here tx 0.7 and ty 0.6 add up to
    // 1.3, outside it, so rule6 takes over with distance 0.3 and t about 0.57.
    case 7: plane_or(tx + ty < 1.0, i, lr, ul, tx, ty, rule6); break;
    case 11: plane_or(ty < tx, lr, i, ur, 1.0 - tx, ty, rule9); break;
    case 13: plane_or(tx < ty, ul, i, ur, 1.0 - ty, tx, rule9); break;
    case 14: plane_or(tx + ty > 1.0, ur, ul, lr, 1.0 - tx, 1.0 - ty, rule6); break;
    default: ok = false;  // no valid node (four are bilinear_at's own case)
    }
    return ok;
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
    // A point exactly on a node needs no neighbours, so this also serves the outermost rows and
    // columns. If that node is invalid the call throws without trying the fallback.
    if (fx == cf && fy == rf && fx >= 0.0 && fy >= 0.0 && fx < columns && fy < rows) {
        const V& v = this->at(static_cast<unsigned>(cf), static_cast<unsigned>(rf));
        if (!valid(v))
            not_defined(x, y);
        return v;
    }
    // Leaves room for one node before the cell and two after it. With 6 columns fx stays below 4,
    // so c is at most 3 and c + 2 is the last column, 5.
    if (fx >= 1.0 && fx < columns - 2.0 && fy >= 1.0 && fy < rows - 2.0) {
        const unsigned c = static_cast<unsigned>(cf), r = static_cast<unsigned>(rf);
        const double tx = fx - cf, ty = fy - rf;
        // Catmull-Rom weights, which add up to 1 for any t; t = 0.5 gives -0.0625, 0.5625, 0.5625,
        // -0.0625.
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
                // One invalid node among the sixteen discards the partial sum, as the remaining
                // weights would no longer add up to 1.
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

// The template bodies above are visible only in this source, so another node type needs its own
// instantiation here.
template class grid_interpolate<offset_height>;
template class grid_interpolate<shift_pair>;
// Instantiating the class does not instantiate its member templates, hence both Evaluate variants
// are listed for each node type.
template bool grid_interpolate<offset_height>::masked_cell<false>(std::size_t, unsigned, unsigned, double, double,
                                                                  double&) const;
template bool grid_interpolate<offset_height>::masked_cell<true>(std::size_t, unsigned, unsigned, double, double,
                                                                 double&) const;
template bool grid_interpolate<shift_pair>::masked_cell<false>(std::size_t, unsigned, unsigned, double, double,
                                                               shift_pair&) const;
template bool grid_interpolate<shift_pair>::masked_cell<true>(std::size_t, unsigned, unsigned, double, double,
                                                              shift_pair&) const;

}  // namespace Zel::geo2

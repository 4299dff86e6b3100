// The values of tags and entities read as numbers and points, and the object coordinate systems.
#include "cad/dxf/Document.h"
#include "cad/dxf/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Zel::cad::dxf {

using detail::trim;

// from_chars accepts no leading plus sign, so one is cut off first. Reading stops at the first
// character that does not fit, so "2.5mm" gives 2.5, while empty, non-numeric or out-of-range text
// gives the fallback.
double to_double(std::string_view value, double fallback)
{
    value = trim(value);
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    double d = fallback;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), d);
    if (r.ec != std::errc())
        return fallback;
    return d;
}

std::int64_t to_int(std::string_view value, std::int64_t fallback)
{
    value = trim(value);
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    std::int64_t i = fallback;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), i);
    // Reached when the text does not begin with an integer, as in ".5", or when the integer
    // overflows; "12.7" has already given 12 above. The bound keeps the cast within 64 bits.
    if (r.ec != std::errc()) {
        // Some writers put integers as reals.
        const double d = to_double(value, static_cast<double>(fallback));
        if (std::isfinite(d) && std::fabs(d) < 9.2e18)
            return static_cast<std::int64_t>(d);
        return fallback;
    }
    return i;
}

// The first tag with the code wins. The pointer leads into tags itself, so it holds only while
// that list is left unchanged.
const tag* entity::find(int code) const
{
    for (const auto& t : tags)
        if (t.code == code)
            return &t;
    return nullptr;
}

double entity::real(int code, double fallback) const
{
    const tag* t = find(code);
    return t ? to_double(t->value, fallback) : fallback;
}

std::int64_t entity::integer(int code, std::int64_t fallback) const
{
    const tag* t = find(code);
    return t ? to_int(t->value, fallback) : fallback;
}

std::string_view entity::string(int code) const
{
    const tag* t = find(code);
    return t ? t->value.view() : std::string_view();
}

point entity::point_at(int code, const point& fallback) const
{
    // One pass for the three codes, each at its first occurrence.
    const tag* found[3] = {nullptr, nullptr, nullptr};
    int missing = 3;
    for (const auto& t : tags) {
        const int i = t.code == code ? 0 : t.code == code + 10 ? 1 : t.code == code + 20 ? 2 : -1;
        if (i >= 0 && !found[i]) {
            found[i] = &t;
            if (--missing == 0)
                break;
        }
    }
    // Each coordinate falls back on its own: with 10 and 20 present but 30 absent, only z comes
    // from the fallback.
    const auto value = [&](int i, double f) { return found[i] ? to_double(found[i]->value, f) : f; };
    return {value(0, fallback.x), value(1, fallback.y), value(2, fallback.z)};
}

point entity::extrusion() const { return point_at(210, point{0, 0, 1}); }

// The handle is hexadecimal text, so "1F" gives 31; an absent or unreadable one gives 0.
std::uint64_t entity::handle() const
{
    const std::string_view h = trim(string(5));
    std::uint64_t v = 0;
    std::from_chars(h.data(), h.data() + h.size(), v, 16);
    return v;
}

point ocs_to_wcs(const point& p, const point& n)
{
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Written as a negation so that a NaN length also returns p unchanged, as a zero normal does.
    if (!(len > 0) || (n.x == 0 && n.y == 0 && n.z > 0))
        return p;
    const point nz{n.x / len, n.y / len, n.z / len};
    point ax;
    // Near the z axis the cross product with (0, 0, 1) would almost vanish, so y is used there
    // instead. For N = (0, 0, -1) the axes become (-1, 0, 0) and (0, 1, 0), and (1, 2, 3) maps to
    // (-1, 2, -3).
    if (std::fabs(nz.x) < 1.0 / 64 && std::fabs(nz.y) < 1.0 / 64)
        ax = {nz.z, 0, -nz.x};  // (0, 1, 0) x N
    else
        ax = {-nz.y, nz.x, 0};  // (0, 0, 1) x N
    const double la = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    ax = {ax.x / la, ax.y / la, ax.z / la};
    const point ay{nz.y * ax.z - nz.z * ax.y, nz.z * ax.x - nz.x * ax.z, nz.x * ax.y - nz.y * ax.x};
    return {p.x * ax.x + p.y * ay.x + p.z * nz.x, p.x * ax.y + p.y * ay.y + p.z * nz.y,
            p.x * ax.z + p.y * ay.z + p.z * nz.z};
}

}  // namespace Zel::cad::dxf

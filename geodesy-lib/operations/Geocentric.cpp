#include "geodesy-lib/operations/Geocentric.h"

#include "geodesy-lib/operations/GeoErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Zel::geo2 {

// --- combine ---------------------------------------------------------------------------------

combine::combine(const transform& t1) { add(t1); }

combine::combine(const transform& t1, const transform& t2) : combine(t1) { add(t2); }

combine::combine(const transform& t1, const transform& t2, const transform& t3) : combine(t1, t2) { add(t3); }

combine::combine(const transform& t1, const transform& t2, const transform& t3, const transform& t4)
    : combine(t1, t2, t3)
{
    add(t4);
}

combine::combine(const transform& t1, const transform& t2, const transform& t3, const transform& t4,
                 const transform& t5)
    : combine(t1, t2, t3, t4)
{
    add(t5);
}

combine::combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2)
{
    steps.push_back(std::move(t1));
    steps.push_back(std::move(t2));
}

combine::combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2, std::unique_ptr<transform> t3)
    : combine(std::move(t1), std::move(t2))
{
    steps.push_back(std::move(t3));
}

combine::combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2, std::unique_ptr<transform> t3,
                 std::unique_ptr<transform> t4)
    : combine(std::move(t1), std::move(t2), std::move(t3))
{
    steps.push_back(std::move(t4));
}

combine::combine(std::unique_ptr<transform> t1, std::unique_ptr<transform> t2, std::unique_ptr<transform> t3,
                 std::unique_ptr<transform> t4, std::unique_ptr<transform> t5)
    : combine(std::move(t1), std::move(t2), std::move(t3), std::move(t4))
{
    steps.push_back(std::move(t5));
}

combine::combine(const combine& other) : transform(other)
{
    for (const auto& step : other.steps)
        add(*step);
}

combine& combine::operator=(const combine& other)
{
    if (this != &other) {
        steps.clear();
        for (const auto& step : other.steps)
            add(*step);
    }
    return *this;
}

point3d combine::forward(const point3d& in) const
{
    point3d out = in;
    for (const auto& step : steps)
        out = step->forward(out);
    return out;
}

std::unique_ptr<transform> combine::clone() const { return std::make_unique<combine>(*this); }

std::unique_ptr<transform> combine::inverse() const
{
    auto result = std::make_unique<combine>();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        result->steps.push_back((*it)->inverse());
    return result;
}

int combine::source_kind() const { return steps.empty() ? 0 : steps.front()->source_kind(); }

int combine::target_kind() const { return steps.empty() ? 0 : steps.back()->target_kind(); }

void combine::insert(std::size_t position, const transform& t) { insert(position, t.clone()); }

void combine::insert(std::size_t position, std::unique_ptr<transform> t)
{
    if (position > steps.size())
        position = steps.size();
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(position), std::move(t));
}

void combine::erase(std::size_t position)
{
    if (position < steps.size())
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(position));
}

void combine::add(const transform& t) { steps.push_back(t.clone()); }

void combine::reverse()
{
    for (auto& step : steps)
        step = step->inverse();
    std::reverse(steps.begin(), steps.end());
}

// --- geographic_to_geocentric ----------------------------------------------------------------

namespace {
inline void geocentric_of_impl(double a, double e2, double s, double c, double sl, double cl, double h, point3d& out)
{
    const double n = a / std::sqrt(1.0 - e2 * s * s);
    const double r = (n + h) * c;
    out.x = r * cl;
    out.y = r * sl;
    out.z = (n * (1.0 - e2) + h) * s;
}
}  // namespace

geographic_to_geocentric::geographic_to_geocentric(const ellipsoid& e) : figure(e), e2(e.eccentricity_squared) {}

bool geographic_to_geocentric::to_geocentric(const point3d& in, point3d& out) const noexcept
{
    const double lambda = in.x, phi = in.y, h = in.z;
    if (!figure.is_valid() || !std::isfinite(lambda) || !std::isfinite(h) || !(std::fabs(phi) <= std::numbers::pi / 2))
        return false;
    const double s = std::sin(phi), c = std::cos(phi);
    geocentric_of_impl(figure.semi_major_axis, e2, s, c, std::sin(lambda), std::cos(lambda), h, out);
    return true;
}

bool geographic_to_geocentric::to_geocentric(double sin_phi, double cos_phi, double sin_lambda, double cos_lambda,
                                             double h, point3d& out) const noexcept
{
    if (!figure.is_valid() || !std::isfinite(h) || !(cos_phi >= 0.0))
        return false;
    geocentric_of_impl(figure.semi_major_axis, e2, sin_phi, cos_phi, sin_lambda, cos_lambda, h, out);
    return true;
}

bool geographic_to_geocentric::to_geographic(const point3d& in, point3d& out) const noexcept
{
    const double x = in.x, y = in.y, z = in.z;
    if (!figure.is_valid() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    const double a = figure.semi_major_axis;
    const double b = figure.semi_minor_axis;
    const double ep2 = figure.second_eccentricity_squared;
    const double p = std::sqrt(x * x + y * y);
    const double lambda = (p == 0.0) ? 0.0 : (x > 0.0 ? std::atan(y / x) : std::atan2(y, x));

    double sphi, cphi;
    if (p == 0.0 && z == 0.0) {
        sphi = 0.0;
        cphi = 1.0;
    } else {
        // Bowring's iteration on the reduced latitude, kept as an unnormalised (sin, cos) pair.
        // It converges faster than cubically: two passes reach rounding level from -10 km to
        // beyond 40000 km height; a pass that moved the estimate by less than 1e-7 is the last.
        double sb = z * a, cb = p * b;
        sphi = 0.0;
        cphi = 1.0;
        for (int i = 0; i < 6; ++i) {
            const double rb = std::sqrt(sb * sb + cb * cb);
            const double s = sb / rb, c = cb / rb;
            const double num = z + ep2 * b * s * s * s;
            const double den = p - e2 * a * c * c * c;
            const double r = std::sqrt(num * num + den * den);
            const double sn = num / r, cn = den / r;
            const bool done = std::fabs(sn - sphi) <= 1e-7 && std::fabs(cn - cphi) <= 1e-7;
            sphi = sn;
            cphi = cn;
            if (done)
                break;
            // The next pass normalises its own pair: it need not wait for this one's.
            sb = b * num;
            cb = a * den;
        }
    }
    // Height stable everywhere, also close to the axis.
    const double h = p * cphi + z * sphi - a * std::sqrt(1.0 - e2 * sphi * sphi);
    out.x = lambda;
    out.y = cphi > 0.0 ? std::atan(sphi / cphi) : std::atan2(sphi, cphi);
    out.z = h;
    return true;
}

point3d geographic_to_geocentric::forward(const point3d& in) const
{
    point3d out;
    if (!to_geocentric(in, out))
        throw undefined_result(in);
    return out;
}

std::size_t geographic_to_geocentric::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    return apply_each(in, out, count, [this](const point3d& p, point3d& q) { return to_geocentric(p, q); });
}

std::unique_ptr<transform> geographic_to_geocentric::clone() const
{
    return std::make_unique<geographic_to_geocentric>(*this);
}

std::unique_ptr<transform> geographic_to_geocentric::inverse() const
{
    return std::make_unique<geocentric_to_geographic>(figure);
}

point3d geocentric_to_geographic::forward(const point3d& in) const
{
    point3d out;
    if (!to_geographic(in, out))
        throw undefined_result(in);
    return out;
}

std::size_t geocentric_to_geographic::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    return apply_each(in, out, count, [this](const point3d& p, point3d& q) { return to_geographic(p, q); });
}

std::unique_ptr<transform> geocentric_to_geographic::clone() const
{
    return std::make_unique<geocentric_to_geographic>(*this);
}

std::unique_ptr<transform> geocentric_to_geographic::inverse() const
{
    return std::make_unique<geographic_to_geocentric>(figure);
}

}  // namespace Zel::geo2

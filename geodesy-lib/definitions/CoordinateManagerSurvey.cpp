// Coordinate kinds as a set-up delivers them, and computations at positions of the survey datum:
// convergence, point scale and the geodesic problems on its ellipsoid.

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"

#include <cmath>

namespace Zel::geo2 {

namespace {
constexpr double survey_pi = 3.141592653589793;
constexpr double survey_two_pi = 6.283185307179586;
}  // namespace

int coordinate_manager::effective_kind(int datum_index, int kind)
{
    const vertical_datum* v = find_vertical_datum_by_key(datum_index);
    const bool models = v && v->has_models();
    // The engineering grid counts for the survey datum alone. The test for >= 0 keeps local false
    // when both indices are -1 and would otherwise compare equal.
    const bool local = datum_index >= 0 && datum_index == survey_datum_index && setup_engineering_datum.get_grid();
    return coordinate_units::effective_kind(kind, models, local);
}

int coordinate_manager::default_kind(bool internal) const
{
    return coordinate_units::default_kind(internal, setup_projection.get_map_projection() != nullptr,
                                          setup_engineering_datum.get_grid() != nullptr, !vertical_datums.empty());
}

double coordinate_manager::convergence() const { return std::isnan(cached_convergence) ? 0.0 : cached_convergence; }

std::pair<double, double> coordinate_manager::scale_factors() const
{
    // NaN marks an empty cache, and both factors must be NaN to count as unset; a pair with one
    // valid value is returned as it is. 1.0 is the neutral factor, as 0.0 is the neutral
    // convergence.
    if (std::isnan(cached_scale_factors.first) && std::isnan(cached_scale_factors.second))
        return {1.0, 1.0};
    return cached_scale_factors;
}

// Leaves the geographic position of p on the survey datum in out, which stays untouched on
// failure. The work goes through convert_to and the shared last_output, so the result of an
// earlier conversion must be copied before this is called.
bool coordinate_manager::geographic_of_survey(const point3d& p, int kind, point3d& out)
{
    if (!has_survey_datum())
        return false;
    try {
        convert_to(p, survey_datum_index, kind, kind_geographic);
    } catch (const geo_error&) {
        // The exception ends here as a plain false, and the output state is cleared so that
        // nothing left over from the failed conversion is read as a result.
        last_output.clear_state();
        return false;
    }
    if (last_output.kind == 0 || (last_output.kind & 0xff00) != 0x100 || !last_output.has_value() ||
        last_output.index != survey_datum_index || !(last_output.kind & 2))
        return false;
    out = last_output.position;
    return true;
}

double coordinate_manager::convergence_at(const point3d& p, int kind)
{
    // The copy q is brought to internal units to be comparable with last_input. p keeps the
    // caller's units, because geographic_of_survey below takes it together with the original kind.
    point3d q = p;
    const int k = to_internal_units(effective_kind(survey_datum_index, kind), q);
    // The cached value is reused if the last input matches in datum and kind and lies closer than
    // a million tolerances in both x and y; at a tolerance of 1e-9 that is 0.001. Height is not
    // compared.
    if (!std::isnan(cached_convergence) && last_input.has_value() && (last_input.kind & 0xff00) != 0 &&
        std::fabs(last_input.position.x - q.x) < last_input.tolerance * 1000000.0 &&
        std::fabs(last_input.position.y - q.y) < last_input.tolerance * 1000000.0 &&
        last_input.matches_kind(survey_datum_index, k))
        return cached_convergence;
    point3d g;
    if (geographic_of_survey(p, kind, g)) {
        const double c = grid_convergence(g);
        const std::pair<double, double> s = point_scale_factors(g);
        cached_convergence = c;
        cached_scale_factors = s;
        if (!std::isnan(c))
            return c;
    }
    // Reached when the conversion failed or the convergence was NaN. Clearing both caches makes
    // the next call compute again instead of reusing values of another point.
    cached_convergence = nan;
    cached_scale_factors = {nan, nan};
    return 0.0;
}

std::pair<double, double> coordinate_manager::scale_factors_at(const point3d& p, int kind)
{
    point3d q = p;
    const int k = to_internal_units(effective_kind(survey_datum_index, kind), q);
    if (!(std::isnan(cached_scale_factors.first) && std::isnan(cached_scale_factors.second)) &&
        last_input.has_value() && std::fabs(last_input.position.x - q.x) < last_input.tolerance * 1000000.0 &&
        std::fabs(last_input.position.y - q.y) < last_input.tolerance * 1000000.0 &&
        last_input.matches_kind(survey_datum_index, k))
        return cached_scale_factors;
    point3d g;
    if (geographic_of_survey(p, kind, g)) {
        cached_convergence = grid_convergence(g);
        cached_scale_factors = point_scale_factors(g);
        // One valid factor is enough to keep the pair, whereas convergence_at insists on a valid
        // convergence before it keeps either cache.
        if (!(std::isnan(cached_scale_factors.first) && std::isnan(cached_scale_factors.second)))
            return cached_scale_factors;
    }
    cached_convergence = nan;
    cached_scale_factors = {nan, nan};
    return {1.0, 1.0};
}

double coordinate_manager::engineering_corrected(double c) const
{
    const engineering_grid* grid = setup_engineering_datum.get_grid();
    if (!grid)
        return c;
    // The grid's rotation is added and the sum wrapped into [-pi, pi). With c = 3.0 and a rotation
    // of 0.5 the sum is 3.5, floor gives 1, and one turn less leaves about -2.78. NaN fails both
    // comparisons and passes through unchanged.
    c += std::atan2(grid->sine(), grid->cosine());
    if (c < -survey_pi || c >= survey_pi)
        c -= std::floor((c + survey_pi) / survey_two_pi) * survey_two_pi;
    return c;
}

double coordinate_manager::grid_convergence(const point3d& geographic) const
{
    const map_projection* p = setup_projection.get_map_projection();
    if (!p)
        return 0.0;
    return engineering_corrected(p->convergence(geographic));
}

double coordinate_manager::grid_convergence_projected(double x, double y) const
{
    const map_projection* p = setup_projection.get_map_projection();
    if (!p)
        return 0.0;
    const std::unique_ptr<transform> inverse = p->inverse();
    if (!inverse)
        return 0.0;
    return grid_convergence(inverse->forward(point3d{x, y, 0.0}));
}

double coordinate_manager::point_scale_factor(const point3d& geographic) const
{
    const map_projection* p = setup_projection.get_map_projection();
    if (!p)
        return 1.0;
    // Uses the first of the projection's two factors and the x axis scale alone: 0.9996 with an
    // axis scale of 1.0001 gives about 0.9997. point_scale_factors covers both axes.
    double k = p->point_scale(geographic).first;
    if (const engineering_grid* grid = setup_engineering_datum.get_grid())
        k *= grid->axis_scales().x;
    return k;
}

std::pair<double, double> coordinate_manager::point_scale_factors(const point3d& geographic) const
{
    const map_projection* p = setup_projection.get_map_projection();
    if (!p)
        return {1.0, 1.0};
    std::pair<double, double> k = p->point_scale(geographic);
    if (const engineering_grid* grid = setup_engineering_datum.get_grid()) {
        k.first *= grid->axis_scales().x;
        k.second *= grid->axis_scales().y;
    }
    return k;
}

std::pair<double, double> coordinate_manager::geodesic_direct(const point3d& p, int kind, double distance,
                                                              double azimuth)
{
    point3d g;
    if (!geographic_of_survey(p, kind, g))
        return {nan, nan};
    return geodesic_direct(std::pair<double, double>{g.x, g.y}, distance, azimuth);
}

std::pair<double, double> coordinate_manager::geodesic_direct(const std::pair<double, double>& position,
                                                              double distance, double azimuth)
{
    const geodetic_datum* d = get_survey_datum();
    if (!d)
        return {nan, nan};
    // The namespace is spelled out because the member functions of the same name hide the free
    // one. The longitude in r.first is then wrapped into [-pi, pi), so 3.2 becomes about -3.083.
    std::pair<double, double> r = Zel::geo2::geodesic_direct(d->ellipsoid, position, distance, azimuth);
    if (r.first < -survey_pi || r.first >= survey_pi)
        r.first -= std::floor((r.first + survey_pi) / survey_two_pi) * survey_two_pi;
    return r;
}

std::pair<double, double> coordinate_manager::geodesic_inverse(const point3d& a, const point3d& b, int kind)
{
    point3d ga;
    point3d gb;
    // Both conversions share last_output, which works because each result is copied into ga or gb
    // before the next one starts. A failure of the first skips the second.
    if (!geographic_of_survey(a, kind, ga) || !geographic_of_survey(b, kind, gb))
        return {nan, nan};
    return geodesic_inverse(std::pair<double, double>{ga.x, ga.y}, std::pair<double, double>{gb.x, gb.y});
}

std::pair<double, double> coordinate_manager::geodesic_inverse(const std::pair<double, double>& a,
                                                               const std::pair<double, double>& b)
{
    return geodesic_inverse(a, b, survey_datum_index);
}

std::pair<double, double> coordinate_manager::geodesic_inverse(const std::pair<double, double>& a,
                                                               const std::pair<double, double>& b, int datum_index)
{
    const geodetic_datum* d = get_datum(datum_index);
    if (!d)
        return {nan, nan};
    std::pair<double, double> r = Zel::geo2::geodesic_inverse(d->ellipsoid, a, b);
    // The second value is wrapped into [0, 2 pi), not into the signed range used for longitudes:
    // -0.5 gives a floor of -1, so one turn is added and about 5.78 results.
    if (!std::isnan(r.second) && (r.second < 0.0 || r.second >= survey_two_pi))
        r.second -= std::floor(r.second / survey_two_pi) * survey_two_pi;
    return r;
}

}  // namespace Zel::geo2

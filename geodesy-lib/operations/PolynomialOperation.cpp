/*
 * Carries geocentric points from one datum to the other through a polynomial shift of their
 * geographic coordinates. apply_forward and apply_inverse first make sure both datum operations
 * have been fetched from the owner, then convert to geographic form, shift in the working unit,
 * settle the height and convert back. evaluate is the core of both directions, since the inverse
 * repeats it until the result matches. The working kind decides the unit, the argument order and
 * the stop tolerance, so it has to be set before points are run.
 */
#include "geodesy-lib/operations/PolynomialOperation.h"

#include "geodesy-lib/definitions/CoordinateKinds.h"
#include "geodesy-lib/operations/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zel::geo2 {

namespace {

// A k or m no larger than this counts as unset: k then scales nothing and m divides by 1.
constexpr double polynomial_epsilon = std::numeric_limits<double>::epsilon();

}  // namespace

transformation_poly_operation::transformation_poly_operation(std::unique_ptr<transform> poly,
                                                             std::unique_ptr<transform> origin_offset, double k_value,
                                                             double m_value, const degree_area& area_value,
                                                             std::unique_ptr<transformation_matrix_operation> helmert)
    : transformation_operation(operation_transformation_poly, kind_geocentric, std::string(), std::string()),
      polynomial_step(std::move(poly)),
      origin_step(std::move(origin_offset)),
      k(k_value),
      m(m_value),
      stop_tolerance(tolerance_for_kind(kind_geographic)),
      area(area_value),
      helmert_stage(std::move(helmert))
{
}

// Every owned step is cloned, so either object can release its steps without touching the other.
// The tolerance travels with the working kind it was derived from.
transformation_poly_operation::transformation_poly_operation(const transformation_poly_operation& other)
    : transformation_operation(other),
      working(other.working),
      polynomial_step(other.polynomial_step ? other.polynomial_step->clone() : nullptr),
      origin_step(other.origin_step ? other.origin_step->clone() : nullptr),
      k(other.k),
      m(other.m),
      stop_tolerance(other.stop_tolerance),
      area(other.area),
      helmert_stage(other.helmert_stage ? std::make_unique<transformation_matrix_operation>(*other.helmert_stage)
                                        : nullptr)
{
}

// After this evaluate throws, as it has no polynomial, whereas the datum operations can be fetched
// from the owner again.
void transformation_poly_operation::release_steps()
{
    polynomial_step.reset();
    origin_step.reset();
    helmert_stage.reset();
    source_datum.reset();
    target_datum.reset();
}

void transformation_poly_operation::clear_values()
{
    operation::clear_values();
    // The nested operations hold coordinates of their own. The datums are null until the first
    // run, hence the tests here and in the setters below.
    if (helmert_stage)
        helmert_stage->clear_values();
    if (source_datum)
        source_datum->clear_values();
    if (target_datum)
        target_datum->clear_values();
}

void transformation_poly_operation::set_source_index(int index)
{
    operation::set_source_index(index);
    if (helmert_stage)
        helmert_stage->set_source_index(index);
    // A datum already fetched is relabelled, not looked up again, because fetch_datums fills only
    // empty slots.
    if (source_datum)
        source_datum->set_indices(index);
}

void transformation_poly_operation::set_source_name(const std::string& name)
{
    operation::set_source_name(name);
    if (helmert_stage)
        helmert_stage->set_source_name(name);
    if (source_datum)
        source_datum->set_names(name);
}

void transformation_poly_operation::set_target_index(int index)
{
    operation::set_target_index(index);
    if (helmert_stage)
        helmert_stage->set_target_index(index);
    if (target_datum)
        target_datum->set_indices(index);
}

void transformation_poly_operation::set_target_name(const std::string& name)
{
    operation::set_target_name(name);
    if (helmert_stage)
        helmert_stage->set_target_name(name);
    if (target_datum)
        target_datum->set_names(name);
}

std::unique_ptr<operation> transformation_poly_operation::clone() const
{
    return std::make_unique<transformation_poly_operation>(*this);
}

double transformation_poly_operation::tolerance_for_kind(int kind) { return coordinate::tolerance_for(to_kind(kind)); }

void transformation_poly_operation::set_working_kind(int kind)
{
    working = kind;
    // The tolerance is compared with differences in the working unit, so the two must change
    // together.
    stop_tolerance = tolerance_for_kind(kind);
}

bool transformation_poly_operation::area_usable() const
{
    // std::clamp requires its lower bound not to exceed the upper, so this test must precede it.
    // An area from 170 east to -170 has west > east and is treated as no limit.
    return !area.name().empty() && area.west <= area.east && area.south <= area.north;
}

point3d transformation_poly_operation::evaluate(const point3d& p) const
{
    if (!polynomial_step)
        throw invalid_transformation(p);
    point3d q = p;
    if (area_usable()) {
        // Outside the area a polynomial can grow quickly, so such a point gets the shift of the
        // closest point on the border.
        q.x = std::clamp(q.x, area.west, area.east);
        q.y = std::clamp(q.y, area.south, area.north);
    }
    if (origin_step)
        q = origin_step->forward(q);
    if (std::fabs(k) > polynomial_epsilon) {
        q.x *= k;
        q.y *= k;
    }
    // This bit marks the kinds whose polynomial takes latitude first, while points hold longitude
    // in x. Arguments are swapped here and results swapped back below; changing only one side
    // would mix up the axes.
    const bool geographic = (working & 2) != 0;
    const point3d value = polynomial_step->forward(geographic ? point3d{q.y, q.x, q.z} : q);
    const double divisor = std::fabs(m) > polynomial_epsilon ? m : 1.0;
    // value.x (list A) shifts the first argument: the latitude for geographic kinds.
    const double shift_x = (geographic ? value.y : value.x) / divisor;
    const double shift_y = (geographic ? value.x : value.y) / divisor;
    // The height is not scaled by k or divided by m.
    return point3d{p.x + shift_x, p.y + shift_y, value.z};
}

point3d transformation_poly_operation::evaluate_inverse(const point3d& t, bool* converged) const
{
    point3d f = evaluate(t);
    // Starts by subtracting the shift found at the target itself. With a constant shift of 0.5 and
    // t.x = 10, evaluate gives 10.5, the estimate is 9.5, and the first pass of the loop confirms
    // it.
    point3d estimate{t.x - (f.x - t.x), t.y - (f.y - t.y), t.z - (f.z - t.z)};
    bool settled = false;
    for (int i = 1; i < 20; ++i) {
        f = evaluate(estimate);
        // Height takes no part in the test: its offset is constant, so the first estimate already
        // accounts for it. A NaN fails both comparisons and never counts as settled.
        if (std::fabs(f.x - t.x) < stop_tolerance && std::fabs(f.y - t.y) < stop_tolerance) {
            settled = true;
            break;
        }
        estimate = point3d{estimate.x - (f.x - t.x), estimate.y - (f.y - t.y), estimate.z - (f.z - t.z)};
    }
    // The last pass of the loop corrects the estimate without testing it, so that final estimate
    // is checked here.
    if (!settled) {
        f = evaluate(estimate);
        settled = std::fabs(f.x - t.x) < stop_tolerance && std::fabs(f.y - t.y) < stop_tolerance;
    }
    if (converged)
        *converged = settled;
    return estimate;
}

bool transformation_poly_operation::fetch_datums()
{
    if (!owner())
        return false;
    // Each datum is found by the system index of its side and cloned, so running it leaves the
    // owner's operation unchanged. A lookup that finds nothing is tried again on the next call.
    if (!source_datum)
        if (operation* d = find_owner_operation(operation_geodetic_datum, kind_geographic, source_value.index))
            source_datum = d->clone();
    if (!target_datum)
        if (operation* d = find_owner_operation(operation_geodetic_datum, kind_geographic, target_value.index))
            target_datum = d->clone();
    return source_datum && target_datum;
}

point3d transformation_poly_operation::to_working(point3d g) const
{
    // The datum operations work in radians; this bit marks working kinds in degrees. from_working
    // tests the same bit, so the two cancel out, and neither touches the height.
    if ((working & 0x200) != 0) {
        g.x *= degrees_per_radian;
        g.y *= degrees_per_radian;
    }
    return g;
}

point3d transformation_poly_operation::from_working(point3d p) const
{
    if ((working & 0x200) != 0) {
        p.x /= degrees_per_radian;
        p.y /= degrees_per_radian;
    }
    return p;
}

namespace {

// Runs a datum operation on a copy of one of its own references holding `p`.
point3d geocentric_of(operation& datum, const point3d& geographic)
{
    // Starting from the datum's own reference keeps its labels and replaces only the position. The
    // run changes the datum's stored values, so the result is returned as a copy.
    coordinate c = datum.source();
    c.set_position(geographic);
    return datum.apply_forward(c).position;
}

point3d geographic_of(operation& datum, const point3d& geocentric)
{
    coordinate c = datum.target();
    c.set_position(geocentric);
    return datum.apply_inverse(c).position;
}

}  // namespace

// Takes only the height from the Helmert stage; longitude and latitude stay those of the
// polynomial. `there` is the datum being entered and `here` the one being left, so the inverse
// direction swaps both datums and steps. Callers must have checked that helmert_stage exists.
double transformation_poly_operation::helmert_height(const point3d& input_geocentric, const point3d& shifted_working,
                                                     double input_height, bool forward)
{
    const transform* step = forward ? helmert_stage->forward_step() : helmert_stage->reverse_step();
    const transform* back = forward ? helmert_stage->reverse_step() : helmert_stage->forward_step();
    if (!step || !back)
        throw invalid_transformation(input_geocentric, !forward);
    operation& there = forward ? *target_datum : *source_datum;
    operation& here = forward ? *source_datum : *target_datum;
    double h = geographic_of(there, step->forward(input_geocentric)).z;
    const point3d& q = shifted_working;
    // Outside the area the polynomial used a border shift, so the height is checked by a trip back
    // to the starting datum. Half the mismatch is added once: with input height 100 and 98 coming
    // back, h rises by 1.
    if (area_usable() && !area.contains(q.x, q.y)) {
        point3d g = from_working(shifted_working);
        g.z = h;
        const double returned = geographic_of(here, back->forward(geocentric_of(there, g))).z;
        h += (input_height - returned) / 2.0;
    }
    return h;
}

const coordinate& transformation_poly_operation::apply_forward(const coordinate& value)
{
    // The lambda dereferences both datums, so it may run only when fetch_datums returned true,
    // which is the flag handed to apply_step.
    return apply_step(value, fetch_datums(), false, [this](const point3d& p) {
        const point3d g = geographic_of(*source_datum, p);
        point3d shifted = evaluate(to_working(g));
        // Has to follow evaluate, since the height check needs the shifted position. Without a
        // Helmert stage the height remains the input's less the origin's z.
        if (helmert_stage)
            shifted.z = helmert_height(p, shifted, g.z, true);
        target_value.set_position(geocentric_of(*target_datum, from_working(shifted)));
    });
}

const coordinate& transformation_poly_operation::apply_inverse(const coordinate& value)
{
    return apply_step(value, fetch_datums(), true, [this](const point3d& p) {
        const point3d g = geographic_of(*target_datum, p);
        // Mirrors apply_forward with the datums exchanged and the iteration in place of the direct
        // evaluation; without a Helmert stage the origin's z is added back to the height.
        point3d shifted = evaluate_inverse(to_working(g));
        if (helmert_stage)
            shifted.z = helmert_height(p, shifted, g.z, false);
        source_value.set_position(geocentric_of(*source_datum, from_working(shifted)));
    });
}

}  // namespace Zel::geo2

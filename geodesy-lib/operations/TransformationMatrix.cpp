/*
 * Turns translation, rotation, scale and pivot values, each stored in its own unit, into
 * geocentric affine steps that run in both directions. create_operation() wraps the result of
 * create_transform(), so an operation holds the parameters as they were when it was built. Unit
 * changes rescale the stored values through virtual hooks, which the epoch class extends to its
 * reference values and rates. For that class update() must run first, because it evaluates the
 * parameters that create_transform() reads.
 */
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/operations/Coordinate.h"

#include <chrono>
#include <cmath>

namespace Zel::geo2 {

// --- transformation_matrix_operation -------------------------------------------------------------

transformation_matrix_operation::transformation_matrix_operation(std::unique_ptr<transform> forward_step)
    : transformation_operation(operation_transformation_matrix, kind_geocentric, std::string(), std::string()),
      forward_transform(std::move(forward_step))
{
    // The inverse is derived once, here. A step that has none leaves reverse_transform null, and
    // apply_inverse() then reports it as missing.
    if (forward_transform)
        reverse_transform = forward_transform->inverse();
}

// Clones both steps, so the copy shares nothing with the source and does not derive the inverse
// again.
transformation_matrix_operation::transformation_matrix_operation(const transformation_matrix_operation& other)
    : transformation_operation(other),
      forward_transform(other.forward_transform ? other.forward_transform->clone() : nullptr),
      reverse_transform(other.reverse_transform ? other.reverse_transform->clone() : nullptr)
{
}

void transformation_matrix_operation::release_steps()
{
    forward_transform.reset();
    reverse_transform.reset();
}

std::unique_ptr<operation> transformation_matrix_operation::clone() const
{
    return std::make_unique<transformation_matrix_operation>(*this);
}

const coordinate& transformation_matrix_operation::apply_forward(const coordinate& value)
{
    // The lambda dereferences the step without a test; the flag passed before it tells
    // apply_step() whether the step exists.
    return apply_step(value, forward_transform != nullptr, false,
                      [this](const point3d& p) { target_value.set_position(forward_transform->forward(p)); });
}

const coordinate& transformation_matrix_operation::apply_inverse(const coordinate& value)
{
    // The reverse step is a transform of its own from target to source, hence forward() is called
    // on it too.
    return apply_step(value, reverse_transform != nullptr, true,
                      [this](const point3d& p) { source_value.set_position(reverse_transform->forward(p)); });
}

// --- transformation_matrix -----------------------------------------------------------------------

namespace {

// An absolute limit on the stored numbers, whatever their unit: 1e-16 counts as zero, 1e-15 does
// not.
constexpr double zero_limit = 2.220446049250313e-16;
constexpr double smallest_angle_factor = tenth_mm_radians;

bool matrix_near_zero(double v) { return std::fabs(v) <= zero_limit; }

point3d scaled(const point3d& p, double f) { return point3d{p.x * f, p.y * f, p.z * f}; }

}  // namespace

// The other constructors of this class start from these units, directly or through one another,
// and then replace what they are given.
transformation_matrix::transformation_matrix()
    : transformation(transformation_method_matrix, kind_geocentric, 0.0, 0.0, 0.0, 0.0)
{
    linear_unit = unit_of_measure::meter();
    angle_unit = unit_of_measure::arcsecond();
    scale_unit = unit_of_measure::part_per_million();
}

transformation_matrix::transformation_matrix(const point3d& t, const unit_of_measure& unit) : transformation_matrix()
{
    translation = t;
    linear_unit = unit;
    // The variant records which constructor was used; method_code() and method_name() choose by
    // it.
    variant = 1;
    check_linear_unit();
}

transformation_matrix::transformation_matrix(const point3d& t, const point3d& r, double d, const unit_of_measure& lu,
                                             const unit_of_measure& au, const unit_of_measure& su, int conv, int mv)
    : transformation_matrix()
{
    translation = t;
    rotation = r;
    scale_difference = d;
    linear_unit = lu;
    angle_unit = au;
    scale_unit = su;
    rotation_convention_value = conv;
    matrix_variant_value = mv;
    variant = 2;
    check_linear_unit();
    // Has to follow the assignment of conv, because a negative angle factor overrides the
    // convention.
    check_angle_unit();
    check_scale_unit();
}

transformation_matrix::transformation_matrix(const point3d& t, const point3d& r, const point3d& p, double d,
                                             const unit_of_measure& lu, const unit_of_measure& au,
                                             const unit_of_measure& su, int conv, int mv)
    : transformation_matrix(t, r, d, lu, au, su, conv, mv)
{
    // The pivot is in the linear unit, like the translation. The delegated constructor has already
    // run the unit checks.
    pivot = p;
    variant = 3;
}

std::unique_ptr<operation> transformation_matrix::create_operation()
{
    // Passes only the forward step; the operation derives the reverse from it.
    return std::make_unique<transformation_matrix_operation>(create_transform());
}

std::unique_ptr<transformation> transformation_matrix::clone() const
{
    return std::make_unique<transformation_matrix>(*this);
}

std::unique_ptr<transform> transformation_matrix::create_transform() const
{
    // With no rotation and no scale difference the pivot has no effect, so it need not be zero
    // here.
    if (is_identity())
        return std::make_unique<identity>();
    // From here on the values are in base units: a scale difference of 2 ppm becomes 2 * 1e-6 =
    // 2e-6.
    const double lf = linear_unit.factor, af = angle_unit.factor, sf = scale_unit.factor;
    point3d r = scaled(rotation, af);
    // The matrix is built from coordinate-frame signs, so a position-vector rotation of 1
    // arcsecond goes in as -1 arcsecond.
    if (rotation_convention_value == position_vector)
        r = scaled(r, -1.0);
    const point3d p = scaled(pivot, lf), t = scaled(translation, lf);
    const double d = scale_difference * sf;
    const matrix4 forward = build_helmert_affine(p, t, r, d, matrix_variant_value);
    // Only variant 2 hands affine a separate backward matrix.
    if (matrix_variant_value != 2)
        return std::make_unique<affine>(forward);
    // Variant 2 goes back by its parameters negated; a pivot moves by the translation.
    const bool has_pivot = p.x != 0.0 || p.y != 0.0 || p.z != 0.0;
    // A pivot of (100, 0, 0) with a translation of (10, 0, 0) goes back about (110, 0, 0). A zero
    // pivot stays zero whatever the translation, which keeps the backward matrix free of a pivot
    // as well.
    const point3d back_pivot = has_pivot ? point3d{p.x + t.x, p.y + t.y, p.z + t.z} : point3d{};
    return std::make_unique<affine>(
        forward, build_helmert_affine(back_pivot, scaled(t, -1.0), scaled(r, -1.0), -d, matrix_variant_value));
}

// Looks at the current parameters only. In the epoch class rates count only through the values
// update() has evaluated.
bool transformation_matrix::is_identity() const
{
    return matrix_near_zero(translation.x) && matrix_near_zero(translation.y) && matrix_near_zero(translation.z) &&
           matrix_near_zero(rotation.x) && matrix_near_zero(rotation.y) && matrix_near_zero(rotation.z) &&
           matrix_near_zero(scale_difference);
}

void transformation_matrix::swap_direction()
{
    transformation::swap_direction();
    // A virtual call: on an epoch object it inverts the reference values and rates too.
    invert_parameters();
}

// Variant and convention pick the code: variant 2 gives 1033 for position vector and 1032 for
// coordinate frame. Variant 11 ignores the convention, and an unlisted variant gives -1.
int transformation_matrix::method_code() const
{
    const bool pv = rotation_convention_value == position_vector;
    switch (variant) {
    case 0: return 0;
    case 1: return 1031;
    case 2: return pv ? 1033 : 1032;
    case 3: return pv ? 1061 : 1034;
    case 11: return 1032;
    default: return -1;
    }
}

// Uses the same cases as method_code(); a variant added to one needs its case in the other.
std::string transformation_matrix::method_name() const
{
    const bool pv = rotation_convention_value == position_vector;
    switch (variant) {
    case 0: return "Identity";
    case 1: return "Geocentric Translations";
    case 2: return pv ? "Position Vector" : "Coordinate Frame";
    case 3: return pv ? "Molodensky-Badekas Position Vector" : "Molodensky-Badekas Coordinate Frame";
    case 11: return "Coordinate Frame";
    default: return "unknown transformation";
    }
}

void transformation_matrix::invert_parameters()
{
    // The unit factors go along because the parameters are stored in their own units, not in base
    // units.
    invert_helmert_parameters(pivot, translation, rotation, scale_difference, rotation_convention_value,
                              matrix_variant_value, linear_unit.factor, angle_unit.factor, scale_unit.factor);
}

// Afterwards is_identity() holds even with a pivot left over, so create_transform() returns an
// identity.
void transformation_matrix::reset()
{
    variant = 0;
    translation = point3d{};
    rotation = point3d{};
    scale_difference = 0.0;
}

void transformation_matrix::rescale_linear(double ratio)
{
    translation = scaled(translation, ratio);
    // The pivot shares the linear unit with the translation; rescaling only one would move the
    // other physically.
    pivot = scaled(pivot, ratio);
}

void transformation_matrix::rescale_angle(double ratio) { rotation = scaled(rotation, ratio); }

void transformation_matrix::rescale_scale(double ratio) { scale_difference *= ratio; }

void transformation_matrix::set_linear_unit(const unit_of_measure& unit)
{
    // Must run before the base setter replaces the old factor. From kilometre to metre the ratio
    // is 1000 / 1, so a translation of 2 becomes 2000. With a factor too close to zero to divide
    // by, the values stay as they are.
    if (!unit.equals(linear_unit) && std::fabs(unit.factor) > factor_tolerance)
        rescale_linear(linear_unit.factor / unit.factor);
    method_units_item::set_linear_unit(unit);
}

void transformation_matrix::set_angle_unit(const unit_of_measure& unit)
{
    // From arcsecond to degree the ratio is 1 / 3600, so a rotation of 3.6 becomes 0.001.
    if (!unit.equals(angle_unit) && std::fabs(unit.factor) > smallest_angle_factor)
        rescale_angle(angle_unit.factor / unit.factor);
    method_units_item::set_angle_unit(unit);
}

void transformation_matrix::set_scale_unit(const unit_of_measure& unit)
{
    // From ppm to a plain ratio with factor 1, a scale difference of 2 becomes 2e-6.
    if (!unit.equals(scale_unit) && std::fabs(unit.factor) > factor_tolerance)
        rescale_scale(scale_unit.factor / unit.factor);
    method_units_item::set_scale_unit(unit);
}

void transformation_matrix::set_linear_unit(const std::string& name, double factor)
{
    // A temporary unit, used only for the comparison with the current one.
    unit_of_measure u(factor, unit_kind_length);
    u.set_name(name);
    if (!u.equals(linear_unit) && std::fabs(factor) > factor_tolerance)
        rescale_linear(linear_unit.factor / factor);
    method_units_item::set_linear_unit(name, factor);
}

void transformation_matrix::set_angle_unit(const std::string& name, double factor)
{
    unit_of_measure u(factor, unit_kind_angle);
    if (!u.equals(angle_unit) && std::fabs(factor) > smallest_angle_factor)
        rescale_angle(angle_unit.factor / factor);
    method_units_item::set_angle_unit(name, factor);
}

void transformation_matrix::set_scale_unit(const std::string& name, double factor)
{
    unit_of_measure u(factor, unit_kind_scale);
    if (!u.equals(scale_unit) && std::fabs(factor) > factor_tolerance)
        rescale_scale(scale_unit.factor / factor);
    method_units_item::set_scale_unit(name, factor);
}

void transformation_matrix::check_angle_unit()
{
    // The sign of the factor carries the convention: -4.848e-6 becomes 4.848e-6 and the convention
    // turns to position_vector, whatever was set before. A second run finds a positive factor and
    // changes nothing.
    if (angle_unit.factor < 0.0) {
        const double positive = std::fabs(angle_unit.factor);
        if (positive > smallest_angle_factor)
            angle_unit.factor = positive;
        rotation_convention_value = position_vector;
    }
    method_units_item::check_angle_unit();
}

// --- epochs --------------------------------------------------------------------------------------

double decimal_year(int year, int day_of_year)
{
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // day_of_year counts from 0, and the half day puts the result at noon: day 181 of 2023 gives
    // 2023 + 181.5 / 365 = 2023.497.
    return year + (day_of_year + 0.5) / (leap ? 366.0 : 365.0);
}

double decimal_year_today()
{
    using namespace std::chrono;
    // The system clock counts in UTC, so the date changes at midnight UTC, not local midnight.
    const auto today = floor<days>(system_clock::now());
    const year_month_day ymd(today);
    const sys_days first = year_month_day(ymd.year(), January, day(1));
    // The difference to 1 January is 0 on that day itself, as decimal_year() expects.
    return decimal_year(static_cast<int>(ymd.year()), static_cast<int>((today - first).count()));
}

// --- transformation_matrix_epoch -----------------------------------------------------------------

transformation_matrix_epoch::transformation_matrix_epoch(int type, double t0, double t, const point3d& tr,
                                                         const point3d& r, double d, const point3d& tr_rate,
                                                         const point3d& r_rate, double d_rate,
                                                         const unit_of_measure& lu, const unit_of_measure& au,
                                                         const unit_of_measure& su, int conv, int mv)
    : transformation_matrix(tr, r, d, lu, au, su, conv, mv),
      reference_translation(tr),
      translation_rate(tr_rate),
      reference_rotation(r),
      rotation_rate(r_rate),
      reference_scale(d),
      scale_rate(d_rate)
{
    // The epochs must be set before update() reads them. The base constructor has already taken
    // the reference values as current ones, and they stand when no time has elapsed.
    set_constructor_epochs(type, t0, t, true);
    update();
}

transformation_matrix_epoch::transformation_matrix_epoch(int type, double t0, double t, const point3d& tr,
                                                         const point3d& r, const point3d& p, double d,
                                                         const point3d& tr_rate, const point3d& r_rate, double d_rate,
                                                         const unit_of_measure& lu, const unit_of_measure& au,
                                                         const unit_of_measure& su, int conv, int mv)
    : transformation_matrix(tr, r, p, d, lu, au, su, conv, mv),
      reference_translation(tr),
      translation_rate(tr_rate),
      reference_rotation(r),
      rotation_rate(r_rate),
      reference_scale(d),
      scale_rate(d_rate)
{
    set_constructor_epochs(type, t0, t, true);
    update();
}

transformation_matrix_epoch::transformation_matrix_epoch(int type, double t0, const point3d& tr, const point3d& r,
                                                         double d, const unit_of_measure& lu, const unit_of_measure& au,
                                                         const unit_of_measure& su, int conv, int mv)
    : transformation_matrix(tr, r, d, lu, au, su, conv, mv),
      reference_translation(tr),
      reference_rotation(r),
      reference_scale(d)
{
    // With the last argument false the 0.0 is not taken as an epoch: type 3 uses t0, and the other
    // types go to the last branch.
    set_constructor_epochs(type, t0, 0.0, false);
    update();
}

transformation_matrix_epoch::transformation_matrix_epoch(int type, double t0, const point3d& tr, const point3d& r,
                                                         const point3d& p, double d, const unit_of_measure& lu,
                                                         const unit_of_measure& au, const unit_of_measure& su, int conv,
                                                         int mv)
    : transformation_matrix(tr, r, p, d, lu, au, su, conv, mv),
      reference_translation(tr),
      reference_rotation(r),
      reference_scale(d)
{
    set_constructor_epochs(type, t0, 0.0, false);
    update();
}

// An epoch of 0.0 means not given. Type 1 with t0 = 2010 and t = 2020.5 is evaluated at 2020.5,
// while type 3 stays at t0 and ignores t.
void transformation_matrix_epoch::set_constructor_epochs(int type, double t0, double t, bool explicit_epoch)
{
    epoch_type = type;
    reference_epoch = t0;
    if (type == 3) {
        epoch = effective_epoch = t0;
    } else if (explicit_epoch && t != 0.0) {
        epoch = effective_epoch = t;
    } else {
        // epoch stays 0.0 even when today's date is used, which lets epoch_mode() tell a given
        // epoch from an assumed one.
        epoch = 0.0;
        effective_epoch = (type != 0 && t0 != 0.0) ? decimal_year_today() : 0.0;
    }
}

void transformation_matrix_epoch::set_epochs(int type, double t0, double t)
{
    set_constructor_epochs(type, t0, t, true);
    update();
    // An operation built before holds the old parameters.
    operation_builder::reset();
}

std::unique_ptr<transformation> transformation_matrix_epoch::clone() const
{
    // Overridden so that a copy made through a base pointer keeps its rates and epochs.
    return std::make_unique<transformation_matrix_epoch>(*this);
}

void transformation_matrix_epoch::update()
{
    // A reference epoch of 0.0 means none; subtracting it would give an elapsed time of some 2000
    // years.
    if (epoch_type == 0 || reference_epoch == 0.0)
        return;
    const double dt = effective_epoch - reference_epoch;
    if (dt == 0.0)
        return;
    // Starts from the reference values, not the current ones, so repeated calls do not add up. A
    // reference of 0.010 with a rate of 0.002 over 10 years gives 0.030. The pivot has no rate.
    translation =
        point3d{reference_translation.x + translation_rate.x * dt, reference_translation.y + translation_rate.y * dt,
                reference_translation.z + translation_rate.z * dt};
    rotation = point3d{reference_rotation.x + rotation_rate.x * dt, reference_rotation.y + rotation_rate.y * dt,
                       reference_rotation.z + rotation_rate.z * dt};
    scale_difference = reference_scale + scale_rate * dt;
}

int transformation_matrix_epoch::epoch_mode() const
{
    // Type 2 needs only a reference epoch, type 1 a given coordinate epoch as well. Type 1
    // evaluated at today's date therefore reports mode 0.
    if (reference_epoch != 0.0 && (epoch_type == 2 || (epoch_type == 1 && epoch != 0.0)))
        return 1;
    if (epoch_type == 3 && reference_epoch != 0.0)
        return 3;
    return 0;
}

int transformation_matrix_epoch::method_code() const
{
    const int mode = epoch_mode();
    // Without a usable epoch the definition is reported under the code of the static method.
    if (mode == 0)
        return transformation_matrix::method_code();
    const bool pv = rotation_convention_value == position_vector;
    switch (variant) {
    case 0:
    case 1:
    case 3: return 0;
    // Only variant 2 has codes of its own here, a pair for each mode; variants 0, 1 and 3 answer
    // 0.
    case 2: return mode == 1 ? (pv ? 1053 : 1056) : (pv ? 1065 : 1066);
    default: return -1;
    }
}

std::string transformation_matrix_epoch::method_name() const
{
    if (epoch_mode() == 0)
        return transformation_matrix::method_name();
    const bool pv = rotation_convention_value == position_vector;
    switch (variant) {
    case 0: return "Identity";
    case 1: return "Geocentric Translations";
    case 2:
    // Variant 3 shares the names of variant 2 here, unlike in the base class.
    case 3: return pv ? "Position Vector" : "Coordinate Frame";
    default: return "unknown transformation";
    }
}

void transformation_matrix_epoch::invert_parameters()
{
    transformation_matrix::invert_parameters();
    // The base call inverts only the current parameters. With reference and rate both negated, a
    // later update() gives -0.010 - 0.002 * 10 = -0.030 in place of 0.030.
    reference_translation = scaled(reference_translation, -1.0);
    translation_rate = scaled(translation_rate, -1.0);
    reference_rotation = scaled(reference_rotation, -1.0);
    rotation_rate = scaled(rotation_rate, -1.0);
    reference_scale = -reference_scale;
    scale_rate = -scale_rate;
}

void transformation_matrix_epoch::reset()
{
    transformation_matrix::reset();
    // Cleared too, or the next update() could bring the old parameters back. The epochs themselves
    // stay.
    reference_translation = translation_rate = reference_rotation = rotation_rate = point3d{};
    reference_scale = scale_rate = 0.0;
}

void transformation_matrix_epoch::rescale_linear(double ratio)
{
    transformation_matrix::rescale_linear(ratio);
    reference_translation = scaled(reference_translation, ratio);
    // A rate is in the unit of its value per year, so both take the same ratio. From metre to
    // millimetre, 0.01 and 0.002 per year become 10 and 2; otherwise update() would add mixed
    // units.
    translation_rate = scaled(translation_rate, ratio);
}

// Both angle setters reach this through the virtual hook, so the reference rotation and its rate
// follow the new unit.
void transformation_matrix_epoch::rescale_angle(double ratio)
{
    transformation_matrix::rescale_angle(ratio);
    reference_rotation = scaled(reference_rotation, ratio);
    rotation_rate = scaled(rotation_rate, ratio);
}

// The scale values follow the same rule: current value, reference and rate change together.
void transformation_matrix_epoch::rescale_scale(double ratio)
{
    transformation_matrix::rescale_scale(ratio);
    reference_scale *= ratio;
    scale_rate *= ratio;
}

}  // namespace Zel::geo2

/*
 * Interprets the bits of a coordinate kind code and scales points accordingly. The low byte tells
 * what the ordinates are, 0x0f00 holds the angle unit and 0xf000 the length unit, with 0x0800 and
 * 0x8000 standing for the set-up's own units. Converting to internal units and back uses the same
 * tests in the same order, so a change to one direction has to be made in the other as well.
 */
#include "geodesy-lib/definitions/CoordinateKinds.h"

#include "geodesy-lib/operations/Coordinate.h"

namespace Zel::geo2 {

namespace {

constexpr double radians_per_degree = 0.017453292519943295;
constexpr double radians_per_grad = 0.015707963267948967;
constexpr double metres_per_foot = 0.3048;
constexpr double metres_per_us_foot = 0.304800609601219;

}  // namespace

double coordinate_units::length_factor(int kind) const
{
    switch (kind & 0xf000) {
    case 0x1000: return 1.0;
    case 0x2000: return metres_per_foot;
    case 0x4000: return metres_per_us_foot;
    default: return linear_unit.factor;
    }
}

double coordinate_units::angle_factor(int kind) const
{
    switch (kind & 0x0f00) {
    case 0x100: return 1.0;
    case 0x200: return radians_per_degree;
    case 0x400: return radians_per_grad;
    default: return angular_unit.factor;
    }
}

// A grad is 0.9 degrees, so 100 grads give 90.
double coordinate_units::degrees_factor(int kind) const
{
    switch (kind & 0x0f00) {
    case 0x100: return degrees_per_radian;
    case 0x200: return 1.0;
    case 0x400: return 0.9;
    default: return angular_unit.factor * degrees_per_radian;
    }
}

// Angle bits make x and y angles and leave the length bits to z alone. Kind 0x2202 with (180, 45,
// 10) becomes (pi, pi/4, 3.048) and answers 0x102. Without length bits z stays as it is.
int coordinate_units::to_internal_units(int kind, point3d& p) const
{
    const int low = kind & 0xff;
    if (kind & 0x0f00) {
        if (kind & 0x200) {
            p.x /= degrees_per_radian;
            p.y /= degrees_per_radian;
        } else if (kind & 0x800) {
            p.x *= angular_unit.factor;
            p.y *= angular_unit.factor;
        } else if (!(kind & 0x100)) {
            const double f = angle_factor(kind);
            p.x *= f;
            p.y *= f;
        }
        if (kind & 0xf000) {
            if (kind & 0x8000)
                p.z *= linear_unit.factor;
            else if (!(kind & 0x1000))
                p.z *= length_factor(kind);
        }
        return low + 0x100;
    }
    // Without angle bits all three ordinates are lengths and share one factor; 0x8004 answers
    // 0x1004.
    if (kind & 0xf000) {
        const double f = (kind & 0x8000) ? linear_unit.factor : (kind & 0x1000) ? 1.0 : length_factor(kind);
        p.x *= f, p.y *= f, p.z *= f;
        return low + 0x1000;
    }
    return kind;
}

// Takes the original kind, not the one to_internal_units answered: that one names internal units,
// and nothing would be scaled.
void coordinate_units::from_internal_units(int kind, point3d& p) const
{
    if (kind & 0x0f00) {
        if (kind & 0x200) {
            p.x *= degrees_per_radian;
            p.y *= degrees_per_radian;
        } else if (kind & 0x800) {
            p.x /= angular_unit.factor;
            p.y /= angular_unit.factor;
        } else if (!(kind & 0x100)) {
            const double f = angle_factor(kind);
            p.x /= f;
            p.y /= f;
        }
        if (kind & 0xf000) {
            if (kind & 0x8000)
                p.z /= linear_unit.factor;
            else if (!(kind & 0x1000))
                p.z /= length_factor(kind);
        }
        return;
    }
    if (kind & 0xf000) {
        const double f = (kind & 0x8000) ? linear_unit.factor : (kind & 0x1000) ? 1.0 : length_factor(kind);
        p.x /= f, p.y /= f, p.z /= f;
    }
}

int coordinate_units::internal_unit_kind(int kind)
{
    if (kind & 0x0f00)
        return (kind & 0xff) + 0x100;
    if (kind & 0xf000)
        return (kind & 0xff) + 0x1000;
    return kind;
}

// For 0x2202 the kind becomes 0x102 and the answer is 0x2200; for 0x8004 they are 0x1004 and
// 0x8000. A kind without unit bits is left alone and answers 0.
int coordinate_units::split_unit_kind(int& kind)
{
    const int g0 = kind;
    const int angle_bits = g0 & 0x0f00;
    if (angle_bits)
        kind = (g0 & 0xf0ff) | 0x100;
    if (g0 < 0x1000)
        return angle_bits;
    kind &= 0x0fff;
    if (!angle_bits)
        kind |= 0x1000;
    return g0 & 0xff00;
}

// The result has exactly one of the bits 0x10 and 0x20, and 0x8 never comes without 0x4. With both
// flags false, 0x1028 turns into 0x1014; with both true, into 0x102c.
int coordinate_units::effective_kind(int kind, bool vertical_models, bool survey_engineering_grid)
{
    if (kind & 0x20) {
        if (vertical_models)
            kind &= ~0x10;
        else
            kind = (kind & ~0x20) | 0x10;
    } else {
        kind |= 0x10;
    }
    if (kind & 0x8) {
        if (survey_engineering_grid)
            kind |= 0x4;
        else
            kind = (kind & ~0x8) | 0x4;
    }
    return kind;
}

int coordinate_units::default_kind(bool internal, bool has_map_projection, bool has_engineering_grid,
                                   bool has_vertical_datum)
{
    // None of the four base values contains 0x8 or 0x20, so the additions below act as setting
    // bits: 0x1004 with both becomes 0x102c.
    int kind = has_map_projection ? (internal ? 0x1004 : 0x8004) : (internal ? 0x102 : 0x802);
    if (has_engineering_grid)
        kind += 0x8;
    if (has_vertical_datum)
        kind += 0x20;
    return kind;
}

double coordinate_units::tolerance_for(int kind) { return coordinate::tolerance_for(to_kind(kind)); }

}  // namespace Zel::geo2

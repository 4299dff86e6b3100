/*
 * Holds a named meridian offset in radians, with its sine and cosine worked out once, and turns x
 * and y by it in either direction.
 */
#include "geodesy/MeridianOffset.h"

#include <cmath>
#include <utility>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/ShiftMethods.h"

CMeridianOffset::CMeridianOffset(std::string name, double degrees)
    : m_method(ShiftMethod::kMeridian),
      m_name(std::move(name)),
      m_angle(degrees * (kClassicPi / 180.0)),
      m_cos(std::cos(m_angle)),
      m_sin(std::sin(m_angle))
{
}

void CMeridianOffset::Rotate(double& x, double& y) const
{
    // Both results need the old x and y, so neither is stored early.
    const double nx = x * m_cos - y * m_sin, ny = y * m_cos + x * m_sin;
    x = nx;
    y = ny;
}

void CMeridianOffset::RotateBack(double& x, double& y) const
{
    const double nx = x * m_cos + y * m_sin, ny = y * m_cos - x * m_sin;
    x = nx;
    y = ny;
}

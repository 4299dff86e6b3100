/*
 * Shifts geocentric points between two datums by latitude band, using a polynomial in degrees,
 * fixed Helmert matrices or a blend of both. Each forward method turns its point into longitude
 * and latitude to pick the band and feed the polynomial, while the Helmert steps work on
 * geocentric points directly. The 1991 pair passes through an intermediate system that H1 links to
 * the target; the 2001 forward step does so only up to the limit and in models other than 3.
 * Forward and reverse classes create each other through inverse, and the descriptor at the end
 * picks the operation holding such a pair.
 */
#include "geodesy-lib/operations/NorwayOffshore.h"

#include "geodesy-lib/definitions/CoordinateKinds.h"
#include "geodesy-lib/definitions/BuiltInGeodeticConstants.h"

#include <array>

namespace Zel::geo2 {

namespace {

// Limits in radians, so that they compare directly with g.y: 62 * pi / 180 = 1.0821.
constexpr double lat62 = 1.0821041362364843;
constexpr double lat65 = 1.1344640137963142;
// Width of the transition zone, lat65 - lat62. It has to change together with the limits, or the
// blend weight no longer runs from 0 to 1.
constexpr double band = 0.05235987755982988;

const ellipsoid& international_1924()
{
    static const ellipsoid e(6378388.0, 297.0);
    return e;
}

affine helmert_of(const builtin::HelmertParameters& s)
{
    // Stored position-vector rotations; the matrix takes them in the coordinate-frame sense.
    return affine(build_helmert_affine(point3d{}, point3d{s.tx, s.ty, s.tz}, point3d{-s.rx, -s.ry, -s.rz}, s.scale, 0));
}

point3d blend(const point3d& a, const point3d& b, double w)
{
    // Weight 0 gives a and weight 1 gives b; longitude, latitude and height are interpolated
    // independently.
    return point3d{a.x + w * (b.x - a.x), a.y + w * (b.y - a.y), a.z + w * (b.z - a.z)};
}

}  // namespace

const affine& norway_offshore_helmert(int set)
{
    static const std::array<affine, 4> sets{
        helmert_of(builtin::kNorwayOffshoreSet1), helmert_of(builtin::kNorwayOffshoreSet2),
        helmert_of(builtin::kNorwayOffshoreSet3), helmert_of(builtin::kNorwayOffshoreSet4)};
    // Set numbers start at 1, so set 3 reads element 2. Set 0 wraps to a huge unsigned index, and
    // at() throws std::out_of_range for it just as it does for set 5.
    return sets.at(static_cast<std::size_t>(set - 1));
}

affine inverse_affine(const affine& a) { return affine(affine_inverse(a.get_matrix())); }

point3d apply_north_sea_polynomial(const point3d& g, bool add)
{
    const double l = g.x * degrees_per_radian;
    const double p = g.y * degrees_per_radian;
    // The polynomial is expanded in latitude minus 55 degrees but in plain longitude. At 55 north
    // on the zero meridian only the constant terms remain: -5.56098e-06 degrees of latitude and
    // 1.48944e-05 degrees of longitude.
    const double d = p - 55.0;
    const double d2 = d * d, d3 = d2 * d, d4 = d3 * d;
    const double l2 = l * l, l3 = l2 * l, l4 = l3 * l;
    const double d_lat = -5.56098e-06 - 1.55391e-06 * d - 4.0262e-07 * l - 5.09693e-07 * d2 - 8.19775e-07 * d * l -
                         2.47592e-07 * l2 + 1.36682e-07 * d3 + 1.86198e-07 * d2 * l + 1.2335e-07 * d * l2 +
                         5.68797e-08 * l3 - 2.32217e-09 * d4 - 7.69931e-09 * d3 * l - 7.86953e-09 * d2 * l2 -
                         6.12216e-09 * d * l3 - 4.01382e-09 * l4;
    const double d_lon = 1.48944e-05 + 2.68191e-06 * d + 2.4529e-06 * l + 2.944e-07 * d2 + 1.5226e-06 * d * l +
                         9.10592e-07 * l2 - 3.68241e-07 * d3 - 8.51732e-07 * d2 * l - 5.66713e-07 * d * l2 -
                         1.85188e-07 * l3 + 2.84312e-08 * d4 + 6.84853e-08 * d3 * l + 5.00828e-08 * d2 * l2 +
                         4.15937e-08 * d * l3 + 7.62236e-09 * l4;
    const double sign = add ? 1.0 : -1.0;
    return point3d{(l + sign * d_lon) / degrees_per_radian, (p + sign * d_lat) / degrees_per_radian, g.z};
}

norway_offshore_base::norway_offshore_base(int model_number)
    : model_value(model_number), to_geocentric(international_1924()), to_geographic(international_1924())
{
}

// --- 1991 ----------------------------------------------------------------------------------------

norway_offshore_1991::norway_offshore_1991(int model_number)
    : norway_offshore_base(model_number), h2(norway_offshore_helmert(2)), h1(norway_offshore_helmert(1))
{
}

point3d norway_offshore_1991::forward(const point3d& in) const
{
    const point3d g = to_geographic.forward(in);
    point3d y;
    // Model 1 takes the polynomial at every latitude, other models only up to and including 62
    // degrees.
    if (model_value == 1 || g.y <= lat62) {
        y = to_geocentric.forward(apply_north_sea_polynomial(g, true));
    } else if (g.y >= lat65) {
        y = h2.forward(in);
    } else {
        // In between, the point is moved along its meridian to both limits, each copy is shifted
        // by the rule of its side, and the results are mixed by latitude. At 63.5 degrees the
        // weight is 1.5 / 3 = 0.5. At the limits it is 0 and 1, which joins the zone to both
        // neighbours.
        const point3d p62 = apply_north_sea_polynomial(point3d{g.x, lat62, g.z}, true);
        const point3d p65 = to_geographic.forward(h2.forward(to_geocentric.forward(point3d{g.x, lat65, g.z})));
        y = to_geocentric.forward(blend(p62, p65, (g.y - lat62) / band));
    }
    return h1.forward(y);
}

std::unique_ptr<transform> norway_offshore_1991::clone() const
{
    // The model number is the only state that differs between objects of this class, so rebuilding
    // from it is enough.
    return std::make_unique<norway_offshore_1991>(model_value);
}

std::unique_ptr<transform> norway_offshore_1991::inverse() const
{
    return std::make_unique<reverse_norway_offshore_1991>(model_value);
}

reverse_norway_offshore_1991::reverse_norway_offshore_1991(int model_number)
    : norway_offshore_base(model_number),
      h2_inverse(inverse_affine(norway_offshore_helmert(2))),
      h1_inverse(inverse_affine(norway_offshore_helmert(1)))
{
}

point3d reverse_norway_offshore_1991::forward(const point3d& in) const
{
    // The forward direction applies H1 last, so it is undone first. The band is then chosen by
    // latitude in the intermediate system.
    const point3d y = h1_inverse.forward(in);
    const point3d g = to_geographic.forward(y);
    point3d result;
    if (model_value == 1 || g.y <= lat62) {
        result = apply_north_sea_polynomial(g, false);
    } else if (g.y >= lat65) {
        // Converted to geographic because the shared return below turns the result of every branch
        // back to geocentric.
        result = to_geographic.forward(h2_inverse.forward(y));
    } else {
        const point3d p62 = apply_north_sea_polynomial(point3d{g.x, lat62, g.z}, false);
        const point3d p65 = to_geographic.forward(h2_inverse.forward(to_geocentric.forward(point3d{g.x, lat65, g.z})));
        result = blend(p62, p65, (g.y - lat62) / band);
    }
    return to_geocentric.forward(result);
}

std::unique_ptr<transform> reverse_norway_offshore_1991::clone() const
{
    return std::make_unique<reverse_norway_offshore_1991>(model_value);
}

std::unique_ptr<transform> reverse_norway_offshore_1991::inverse() const
{
    return std::make_unique<norway_offshore_1991>(model_value);
}

// --- 2001 ----------------------------------------------------------------------------------------

norway_offshore_2001::norway_offshore_2001(int model_number)
    : norway_offshore_base(model_number),
      h1(norway_offshore_helmert(1)),
      h3(norway_offshore_helmert(3)),
      h4(norway_offshore_helmert(4))
{
}

point3d norway_offshore_2001::forward(const point3d& in) const
{
    const point3d g = to_geographic.forward(in);
    // There is no transition zone here: exactly 62 degrees still belongs to the south, and
    // anything above it uses H3. H3 and H4 lead straight to the target, while the polynomial
    // reaches only the intermediate system and needs H1 after it.
    if (g.y > lat62)
        return h3.forward(in);
    if (model_value == 3)
        return h4.forward(in);
    return h1.forward(to_geocentric.forward(apply_north_sea_polynomial(g, true)));
}

std::unique_ptr<transform> norway_offshore_2001::clone() const
{
    return std::make_unique<norway_offshore_2001>(model_value);
}

std::unique_ptr<transform> norway_offshore_2001::inverse() const
{
    return std::make_unique<reverse_norway_offshore_2001>(model_value);
}

reverse_norway_offshore_2001::reverse_norway_offshore_2001(int model_number)
    : norway_offshore_base(model_number),
      h1_inverse(inverse_affine(norway_offshore_helmert(1))),
      h3_inverse(inverse_affine(norway_offshore_helmert(3))),
      h4_inverse(inverse_affine(norway_offshore_helmert(4)))
{
}

point3d reverse_norway_offshore_2001::forward(const point3d& in) const
{
    // Undoing H1 supplies both the latitude to test and the input of the polynomial. The H3 and H4
    // branches use g only for that test and start again from the original point, since their
    // matrices cover the whole way.
    const point3d g = to_geographic.forward(h1_inverse.forward(in));
    if (g.y > lat62)
        return h3_inverse.forward(in);
    if (model_value == 3)
        return h4_inverse.forward(in);
    return to_geocentric.forward(apply_north_sea_polynomial(g, false));
}

std::unique_ptr<transform> reverse_norway_offshore_2001::clone() const
{
    return std::make_unique<reverse_norway_offshore_2001>(model_value);
}

std::unique_ptr<transform> reverse_norway_offshore_2001::inverse() const
{
    return std::make_unique<norway_offshore_2001>(model_value);
}

// --- norway_offshore_transformation --------------------------------------------------------------

norway_offshore_transformation::norway_offshore_transformation(int model_number)
    : transformation(transformation_method_norway_offshore, 0, 0.0, 0.0, 0.0, 1.0)
{
    variant = model_number;
}

std::unique_ptr<operation> norway_offshore_transformation::create_operation()
{
    // Numbers below 2, negative ones included, get the 1991 rules. Above 1, the 2001 classes
    // single out only model 3.
    if (variant > 1)
        return std::make_unique<norway_offshore_operation_2001>(variant);
    return std::make_unique<norway_offshore_operation>(variant);
}

std::unique_ptr<transformation> norway_offshore_transformation::clone() const
{
    return std::make_unique<norway_offshore_transformation>(*this);
}

std::string norway_offshore_transformation::method_name() const
{
    // Tells the four models apart, whereas the transform classes return one fixed name for each
    // rule set.
    switch (variant) {
    case 0: return "Norway Offshore Interpolation";
    case 1: return "Norway North Sea Polynomial";
    case 2: return "Norway Offshore Recommendation";
    case 3: return "Norway Offshore Approximation";
    default: return "unknown transformation";
    }
}

}  // namespace Zel::geo2

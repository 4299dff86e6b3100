#include "geodesy-lib/operations/ErrorPolicy.h"

#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <limits>

namespace Zel::geo2 {

void error_policy::prepare(const coordinate& input, const coordinate& expected, const std::string& operation_name)
{
    policy_message = "Invalid Input in operation: " + operation_name + ", input: " + input.to_text() +
                     ", expected: " + expected.to_text();
}

point3d error_policy::apply(const point3d& in, bool height_only) const
{
    point3d out = in;
    switch (policy_mode) {
    case not_a_number: {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        out.z = nan;
        if (!height_only)
            out.x = out.y = nan;
        break;
    }
    case raise: throw geo_error(policy_message.empty() ? std::string("Unknown error") : policy_message);
    default: break;
    }
    return out;
}

}  // namespace Zel::geo2

/*
 * Supplies the default batch run over the virtual single-point forward(), where one undefined
 * point does not stop the rest.
 */
#include "geodesy-lib/operations/Transform.h"

#include "geodesy-lib/operations/GeoErrors.h"

#include <limits>

namespace Zel::geo2 {

std::size_t transform::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        try {
            out[i] = forward(in[i]);
        } catch (const undefined_result&) {
            // Only undefined_result is turned into NaN; another exception ends the batch with
            // earlier points already written.
            out[i] = point3d{nan, nan, nan};
            ++failed;
        }
    }
    return failed;
}

}  // namespace Zel::geo2

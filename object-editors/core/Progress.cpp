/*
 * Turns a position within a range into whole-percent text, cutting off fractions: 2 of 0 to 3
 * gives "66%".
 */
#include "object-editors/core/Progress.h"

namespace Zel::ObjectEditors {

std::string ProgressPercentText(int position, int lower, int upper)
{
    if (upper == lower)
        return "100%";
    // Widened to 64 bits before subtracting and multiplying, so large int ranges do not overflow.
    const long long p = (static_cast<long long>(position) - lower) * 100 / (static_cast<long long>(upper) - lower);
    return std::to_string(p == 100 ? p : p % 100) + "%";
}

}  // namespace Zel::ObjectEditors

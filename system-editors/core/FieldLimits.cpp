#include "system-editors/core/FieldLimits.h"

#include "controls/core/SheetFields.h"

namespace Zel::SystemEditors {

std::string RealLimitsRefusal(double value, const RealLimits& limits)
{
    const bool low = limits.lowOpen ? value > limits.low : value >= limits.low;
    if (low && value <= limits.high)
        return {};
    using Zel::Controls::FormatFieldReal;
    // A bound this far out is no limit the user needs to read.
    const bool unbounded = limits.high >= kUnboundedHigh;
    if (limits.lowOpen)
        return "Please enter a number greater than " + FormatFieldReal(limits.low, 0) +
               (unbounded ? std::string(".") : " and at most " + FormatFieldReal(limits.high, 0) + ".");
    if (unbounded)
        return "Please enter a number of at least " + FormatFieldReal(limits.low, 0) + ".";
    return Zel::Controls::RealRangeMessage(limits.low, limits.high);
}

std::string ScaledLimitsRefusal(double value, double factor, const RealLimits& limits)
{
    if (!(factor > 0))
        factor = 1.0;
    RealLimits scaled{limits.low / factor, limits.high / factor, limits.lowOpen};
    return RealLimitsRefusal(value, scaled);
}

std::string IntegerLimitsRefusal(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high ? std::string() : Zel::Controls::IntegerRangeMessage(low, high);
}

}  // namespace Zel::SystemEditors

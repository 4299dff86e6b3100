#pragma once

// Reading of angles written as sexagesimal digit groups (D.MMSSsss) in one number.

namespace Zel::geo2 {

// D.MMSSsss to decimal degrees; the sign applies to all three groups. The digit groups are
// taken with a small rounding allowance, so 0.29 reads as 0 degrees 29 minutes.
double sexagesimal_to_degrees(double value);

}  // namespace Zel::geo2

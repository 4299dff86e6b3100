#pragma once

// Reading of angles written as sexagesimal digit groups in one number, and the reversal of a
// Helmert parameter set in the caller's units.

#include "geodesy-lib/operations/Point3d.h"

namespace Zel::geo2 {

// D.MMSSsss to decimal degrees; the sign applies to all three groups. The digit groups are
// taken with a small rounding allowance, so 0.29 reads as 0 degrees 29 minutes.
double sexagesimal_to_degrees(double value);

// DDDMMSS.sss (degrees times 10000 plus minutes times 100 plus seconds) to decimal degrees; the
// sign applies to all three groups.
double packed_dms_to_degrees(double value);

// Reverses a Helmert parameter set in place: the evaluation point and translation in units of
// `linear_factor` metres, the angles in units of `angle_factor` radians and the scale difference
// in units of `scale_factor`. Answers the evaluation point.
point3d convert_matrix_parameters_scaled(point3d& evaluation_point, point3d& translation, point3d& rotation,
                                         double& scale_difference, double linear_factor, double angle_factor,
                                         double scale_factor, int rotation_convention, int mode);

}  // namespace Zel::geo2

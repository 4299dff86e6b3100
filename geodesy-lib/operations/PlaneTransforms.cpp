/*
 * Inverts the plane affine map and adapts transforms to the point functions the CAD library calls.
 * Both adapters capture their own copy of the transform, so the function never depends on the
 * caller's object staying alive.
 */
#include "geodesy-lib/operations/PlaneTransforms.h"

#include "geodesy-lib/operations/CoordinateTransform.h"

#include <stdexcept>

namespace Zel::geo2 {

std::unique_ptr<transform> conformal_2d::inverse() const
{
    const double det = m00 * m11 - m10 * m01;
    if (det == 0)
        throw std::runtime_error("conformal_matrix::inverse: determinant is 0");
    // Arguments go column by column, and the new translation is the old one run through the
    // inverted matrix and negated. With both scales 2 and tx 10, det is 4 and the inverse has m00
    // = 0.5 and tx = -5.
    return std::make_unique<conformal_2d>(m11 / det, -m10 / det, -m01 / det, m00 / det, (ty * m01 - tx * m11) / det,
                                          (tx * m10 - ty * m00) / det);
}

cad::vertex_transform vertex_function(const transform& t)
{
    // A shared pointer keeps the lambda copyable; its copies all run this one clone.
    std::shared_ptr<const transform> copy = t.clone();
    return [copy](const vertex3d<double, double>& p) {
        const point3d q = copy->forward({p.x, p.y, p.z});
        return vertex3d<double, double>{q.x, q.y, q.z};
    };
}

void reproject_cad_file(cad::group& root, const coordinate_transform& t)
{
    const auto copy = std::make_shared<const coordinate_transform>(t);
    const cad::vertex_transform f = [copy](const vertex3d<double, double>& p) {
        if (!copy->is_valid())
            throw cad::transform_failed("no transformation path");
        const point3d q = copy->forward({p.x, p.y, p.z});
        if (q == point3d{} && !(p.x == 0 && p.y == 0 && p.z == 0) && !copy->is_identity_path())
            throw cad::transform_failed("the coordinate transformation failed");
        return vertex3d<double, double>{q.x, q.y, q.z};
    };
    cad::reproject_cad_file(root, f);
}

}  // namespace Zel::geo2

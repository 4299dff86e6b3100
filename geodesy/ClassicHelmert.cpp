/*
 * Turns the classic shift terms into the library's affine transform, which carries its own
 * backward matrix for kind 2, and turns a failed inversion into a null pointer.
 */
#include "geodesy/ClassicHelmert.h"

#include "geodesy-lib/operations/GeoErrors.h"

using Zel::geo2::point3d;

std::unique_ptr<Zel::geo2::affine> ClassicHelmertAffine(const ClassicHelmertTerms& h)
{
    const point3d t{h.translation[0], h.translation[1], h.translation[2]};
    const point3d c = h.centred ? point3d{h.centre[0], h.centre[1], h.centre[2]} : point3d{};
    // The library takes coordinate-frame angles.
    const point3d frame{-h.rotation[0], -h.rotation[1], -h.rotation[2]};
    // The scale goes in as its difference from 1: s = 1.0000025 is passed as 2.5e-6.
    const Zel::geo2::matrix4 forward = Zel::geo2::build_helmert_affine(c, t, frame, h.scale - 1.0, h.matrixKind);
    if (h.matrixKind != 2)
        return std::make_unique<Zel::geo2::affine>(forward);
    // Forward sends C to C + T, so the way back turns about that point.
    const point3d back = h.centred ? point3d{c.x + t.x, c.y + t.y, c.z + t.z} : point3d{};
    return std::make_unique<Zel::geo2::affine>(
        forward,
        Zel::geo2::build_helmert_affine(back, point3d{-t.x, -t.y, -t.z},
                                        point3d{h.rotation[0], h.rotation[1], h.rotation[2]}, h.inverseScale - 1.0, 2));
}

std::unique_ptr<Zel::geo2::transform> ClassicHelmertWayBack(const Zel::geo2::affine& helmert)
{
    try {
        return helmert.inverse();
    } catch (const Zel::geo2::geo_error&) {
        return nullptr;
    }
}

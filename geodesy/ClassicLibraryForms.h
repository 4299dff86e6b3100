#pragma once
// The geodesy library's projections behind the classic projection classes: the
// classic ellipsoid as the library's, and the library's headers the classes use.
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <memory>

class CEllipsoid;

// The classic ellipsoid as the library's (its axes in the classic's unit).
Zel::geo2::datum_ellipsoid LibraryEllipsoid(const CEllipsoid& ellipsoid);

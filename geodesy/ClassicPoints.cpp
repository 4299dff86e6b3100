/*
 * Holds the process-wide ellipsoid and projection in two slots under one mutex, and converts point
 * records into one another. Default-constructed records borrow raw pointers from the slots, so a
 * registered object must outlive the records that use it. Conversions run through the records' own
 * ellipsoid and projection, not through the slots.
 */
#include "geodesy/ClassicPoints.h"

#include <mutex>

#include "geodesy/Ellipsoid.h"

namespace {

// A function-local static is built on first call, so registration also works during static
// initialisation elsewhere.
std::mutex& RegistrationLock()
{
    static std::mutex lock;
    return lock;
}
std::unique_ptr<CEllipsoid>& EllipsoidSlot()
{
    static std::unique_ptr<CEllipsoid> slot;
    return slot;
}
std::unique_ptr<CGridMapping>& ProjectionSlot()
{
    static std::unique_ptr<CGridMapping> slot;
    return slot;
}

}  // namespace

bool RegisterCurrentEllipsoid(std::unique_ptr<CEllipsoid> ellipsoid)
{
    const std::lock_guard guard(RegistrationLock());
    if (EllipsoidSlot())
        return false;
    EllipsoidSlot() = std::move(ellipsoid);
    return true;
}

void ReleaseCurrentEllipsoid()
{
    // The object is destroyed with the lock held and the mutex is not recursive, so its destructor
    // must not call back into these functions.
    const std::lock_guard guard(RegistrationLock());
    EllipsoidSlot().reset();
}

const CEllipsoid* CurrentEllipsoid()
{
    const std::lock_guard guard(RegistrationLock());
    return EllipsoidSlot().get();
}

bool RegisterCurrentProjection(std::unique_ptr<CGridMapping> projection)
{
    const std::lock_guard guard(RegistrationLock());
    if (ProjectionSlot())
        return false;
    ProjectionSlot() = std::move(projection);
    return true;
}

void ReleaseCurrentProjection()
{
    const std::lock_guard guard(RegistrationLock());
    ProjectionSlot().reset();
}

const CGridMapping* CurrentProjection()
{
    const std::lock_guard guard(RegistrationLock());
    return ProjectionSlot().get();
}

CGeographicPoint::CGeographicPoint() { ellipsoid = CurrentEllipsoid(); }

CGeographicPoint::CGeographicPoint(const CEllipsoid* e) { ellipsoid = e; }

CGeographicPoint::CGeographicPoint(const CCartesianPoint& point) { *this = point; }

CGeographicPoint& CGeographicPoint::operator=(const CCartesianPoint& point)
{
    name = point.name;
    ellipsoid = point.ellipsoid;
    if (ellipsoid)
        ellipsoid->CartesianToGeographic(point.x, point.y, point.z, latitude, longitude, height);
    return *this;
}

CGeographicPoint& CGeographicPoint::operator=(const CGridPoint& point)
{
    name = point.name;
    // Without a projection the old position stays, while name and ellipsoid still change.
    if (point.projection)
        point.projection->Inverse(point, *this);
    ellipsoid = point.ellipsoid;
    return *this;
}

CCartesianPoint::CCartesianPoint() { ellipsoid = CurrentEllipsoid(); }

CCartesianPoint::CCartesianPoint(const CGeographicPoint& point)
{
    name = point.name;
    ellipsoid = point.ellipsoid;
    if (ellipsoid)
        ellipsoid->GeographicToCartesian(point.latitude, point.longitude, point.height, x, y, z);
}

CGridPoint::CGridPoint()
{
    ellipsoid = CurrentEllipsoid();
    projection = CurrentProjection();
}

CGridPoint& CGridPoint::operator=(const CGeographicPoint& point)
{
    name = point.name;
    // Taken before the projection runs, so the height is set even when no projection is.
    height = point.height;
    if (projection)
        projection->Forward(point, *this);
    ellipsoid = point.ellipsoid;
    return *this;
}

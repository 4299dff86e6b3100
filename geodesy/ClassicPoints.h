#pragma once
// Point records of the classic geodesy: geographic, earth-centred and grid
// points with their name and a borrowed ellipsoid (and grid mapping, the
// projection), and the process-wide current ellipsoid and projection that new
// records take.
// The registrations are meant for the user-interface thread; a mutex keeps
// them consistent when touched elsewhere.
#include <memory>
#include <optional>
#include <string>

class CEllipsoid;
class CCartesianPoint;
class CGeographicPoint;
class CGridPoint;

// What a grid point needs of its projection: the mapping between geographic
// and grid positions (CProjection implements it).
class CGridMapping {
public:
    virtual ~CGridMapping() = default;
    virtual CGridPoint& Forward(const CGeographicPoint& in, CGridPoint& out) const = 0;
    virtual CGeographicPoint& Inverse(const CGridPoint& in, CGeographicPoint& out) const = 0;
};

// Takes ownership when none is registered; false (and the object is deleted) otherwise.
bool RegisterCurrentEllipsoid(std::unique_ptr<CEllipsoid> ellipsoid);
void ReleaseCurrentEllipsoid();
const CEllipsoid* CurrentEllipsoid();
bool RegisterCurrentProjection(std::unique_ptr<CGridMapping> projection);
void ReleaseCurrentProjection();
const CGridMapping* CurrentProjection();

struct CPointHeader {
    std::optional<std::string> name;  // no name: nullopt
    const CEllipsoid* ellipsoid = nullptr;
};

class CGeographicPoint : public CPointHeader {
public:
    CGeographicPoint();
    explicit CGeographicPoint(const CEllipsoid* ellipsoid);
    explicit CGeographicPoint(const CCartesianPoint& point);
    CGeographicPoint& operator=(const CCartesianPoint& point);
    // The grid point's projection computes the position (its inverse).
    CGeographicPoint& operator=(const CGridPoint& point);
    void SetEllipsoid(const CEllipsoid* e) { ellipsoid = e; }

    double latitude = 0.0;   // radians
    double longitude = 0.0;  // radians
    double height = 0.0;
};

class CCartesianPoint : public CPointHeader {
public:
    CCartesianPoint();
    explicit CCartesianPoint(const CGeographicPoint& point);

    double x = 0.0, y = 0.0, z = 0.0;
};

class CGridPoint : public CPointHeader {
public:
    CGridPoint();
    // The point's own projection computes northing, easting and height (its forward).
    CGridPoint& operator=(const CGeographicPoint& point);
    void SetProjection(const CGridMapping* p) { projection = p; }

    double northing = 0.0;
    double easting = 0.0;
    double height = 0.0;
    const CGridMapping* projection = nullptr;
};

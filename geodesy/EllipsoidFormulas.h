#pragma once
// Formulas on a classic ellipsoid: the conformal sphere of the oblique
// stereographic projection and the geodesic between two points.
class CEllipsoid;

// The conformal sphere of the oblique stereographic double projection.
class ConformalSphere {
public:
    void Init(const CEllipsoid* ellipsoid, double phi0, double lambda0);
    double PrimeVerticalRadiusAtLatitude(double phi) const;
    // (phi, longitude difference) to (chi, Lambda) on the sphere and back.
    void ToConformalSphere(double phi, double lambda, double& chi, double& bigLambda) const;
    void FromConformalSphere(double chi, double bigLambda, double& phi, double& lambda) const;

    const CEllipsoid* ellipsoid = nullptr;
    double R = 0.0;
    double n = 1.0;
    double c = 0.0;
    double longitudeOffset = 0.0;
};

// Geodesic between two points (series on the auxiliary sphere); azimuths in [0, 2 pi).
void SolveGeodesicInverse(const CEllipsoid& ellipsoid, double phi1, double lambda1, double phi2, double lambda2,
                          double tolerance, double& distance, double& azimuth1, double& azimuth2);
// End point and back azimuth of a geodesic.
void SolveGeodesicDirect(const CEllipsoid& ellipsoid, double phi1, double lambda1, double azimuth, double distance,
                         double tolerance, double& phi2, double& lambda2, double& backAzimuth);

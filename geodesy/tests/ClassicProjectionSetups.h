#pragma once

// The projection set-ups the classic projection tests share, each with the PROJ definition that
// gave its expected values.

#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include <cstdint>
#include <map>
#include <string>

namespace classictest {

constexpr double kDeg = kClassicPi / 180.0;

inline const CEllipsoid& Ellipsoid(const std::string& name)
{
    static const std::map<std::string, CEllipsoid> all = {
        {"WGS84", CEllipsoid("WGS 84", 6378137.0, 298.257223563)},
        {"GRS80", CEllipsoid("GRS 1980", 6378137.0, 298.257222101)},
        {"airy", CEllipsoid("Airy 1830", 6377563.396, 299.3249646)},
        {"bessel", CEllipsoid("Bessel 1841", 6377397.155, 299.1528128)},
        {"intl", CEllipsoid("International 1924", 6378388.0, 297.0)},
        {"krass", CEllipsoid("Krassowsky 1940", 6378245.0, 298.3)},
        {"clrk66", CEllipsoid("Clarke 1866", 6378206.4, 294.9786982138982)},
        {"evrst", CEllipsoid("Everest 1830 (1967 Definition)", 6377298.556, 300.8017)},
    };
    return all.at(name);
}

struct Definition {
    const char* ellipsoid;
    ProjectionParameters parameters;
    double tolerance;  // metres
};

inline ProjectionParameters P(std::int32_t type, double lat0, double lon0, double fe, double fn, double k,
                              double p6 = 0, double p7 = 0)
{
    ProjectionParameters p;
    p.type = type;
    p.p = {lat0 * kDeg, lon0 * kDeg, fe, fn, k, p6, p7};
    return p;
}

// The set-ups of the PROJ definitions that gave the expected values below.
inline const std::map<std::string, Definition>& Setups()
{
    static const std::map<std::string, Definition> all = {
        // +proj=utm +zone=31 (+south) +ellps=WGS84
        {"utm31", {"WGS84", P(1, 0, 3, 500000, 0, 0.9996), 1e-4}},
        {"utm31s", {"WGS84", P(2, 0, 3, 500000, 10000000, 0.9996), 1e-4}},
        // +proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy
        {"osgb", {"airy", P(3, 49, -2, 400000, -100000, 0.9996012717), 1e-4}},
        // +proj=cass +lat_0=51 +lon_0=7 +x_0=40000 +y_0=10000 +ellps=bessel
        {"cass", {"bessel", P(8, 51, 7, 40000, 10000, 1), 1e-4}},
        // +proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=intl
        {"poly", {"intl", P(17, 0, -54, 5000000, 10000000, 1), 1e-4}},
        // +proj=merc +lon_0=110 +k=0.997 +x_0=3900000 +y_0=900000 +ellps=bessel
        {"merc1", {"bessel", P(7, 0, 110, 3900000, 900000, 0.997), 1e-4}},
        // +proj=merc +lat_ts=42 +lon_0=51 +ellps=krass
        {"merc2", {"krass", P(7, 42, 51, 0, 0, 1), 1e-4}},
        // +proj=omerc (+no_uoff) +lat_0=4 +lonc=115 +alpha=53.31582047222222 +gamma=53.13010236111111
        // +k=0.99984 +a=6377298.556 +rf=300.8017
        {"omercB",
         {"evrst", P(9, 4, 115, 590476.87, 442857.65, 0.99984, 53.31582047222222 * kDeg, 53.13010236111111 * kDeg),
          1e-4}},
        {"omercA",
         {"evrst", P(13, 4, 115, -9999, 12345, 0.99984, 53.31582047222222 * kDeg, 53.13010236111111 * kDeg), 1e-4}},
        // +proj=eqc +lat_ts=30 +lon_0=10 +R=6371000 +x_0=100 +y_0=200
        {"eqc", {"WGS84", P(16, 0, 10, 100, 200, 1, 30 * kDeg, 6371000), 1e-4}},
        // +proj=lcc +lat_1=18 +lat_0=18 +lon_0=-77 +k_0=1 +x_0=250000 +y_0=150000 +ellps=clrk66
        {"lcc1", {"clrk66", P(5, 18, -77, 250000, 150000, 1, 18 * kDeg), 1e-4}},
        // +proj=lcc +lat_1=28.38333 +lat_2=30.28333 +lat_0=27.83333 +lon_0=-99 +x_0=609601.2192 +y_0=30480.06096
        {"lcc2",
         {"clrk66",
          P(6, 27.8333333333333, -99, 609601.2192, 30480.06096, 1, 28.3833333333333 * kDeg, 30.2833333333333 * kDeg),
          1e-4}},
        // +proj=lcc +lat_1=-30 +lat_2=-40 +lat_0=-35 +lon_0=145 +x_0=1000 +y_0=2000 +ellps=GRS80
        {"lccS", {"GRS80", P(6, -35, 145, 1000, 2000, 1, -30 * kDeg, -40 * kDeg), 1e-4}},
        // +proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +x_0=10 +y_0=20 +ellps=GRS80
        {"aea", {"GRS80", P(19, 23, -96, 10, 20, 1, 29.5 * kDeg, 45.5 * kDeg), 1e-4}},
        // +proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80
        {"laea", {"GRS80", P(18, 52, 10, 4321000, 3210000, 1), 1e-4}},
        // +proj=laea +lat_0=90 +lon_0=-40 +ellps=WGS84
        {"laeaN", {"WGS84", P(18, 90, -40, 0, 0, 1), 1e-4}},
        // +proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 +y_0=463000
        {"sterea", {"bessel", P(10, 52.15616055555555, 5.38763888888889, 155000, 463000, 0.9999079), 1e-4}},
        // +proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=0 +x_0=6000 +y_0=7000 +ellps=WGS84
        {"stereS", {"WGS84", P(10, -90, 0, 6000, 7000, 1, -71 * kDeg), 1e-4}},
        // +proj=stere +lat_0=90 +k=0.994 +lon_0=0 +x_0=2000000 +y_0=2000000 +ellps=WGS84 (p6 at the pole)
        {"ups", {"WGS84", P(10, 90, 0, 2000000, 2000000, 0.994, 90 * kDeg), 1e-4}},
        // +proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl
        {"nzmg", {"intl", P(11, -41, 173, 2510000, 6023150, 1), 1e-4}},
    };
    return all;
}

}  // namespace classictest

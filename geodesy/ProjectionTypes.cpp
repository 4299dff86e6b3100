/*
 * Turns a type code into its display name with a single switch, in which projection types and
 * local grid kinds share one number range, so callers need not know which of the two they hold.
 */
#include "geodesy/ProjectionTypes.h"

std::string GetProjectionTypeName(std::int32_t type)
{
    switch (type) {
    case 0: return "Not Applicable";
    case 1: return "Universal Transverse Mercator (North Hemisphere)";
    case 2: return "Universal Transverse Mercator (South Hemisphere)";
    case 3: return "Transverse Mercator (North Orientated)";
    // These codes are not the variant numbers of ProjTM: that class calls its variant 4 South
    // Orientated, the name that code 23 has here.
    case 4: return "Transverse Mercator (South Hemisphere)";
    case 5: return "Lambert Conic Conformal (One Standard Parallel)";
    case 6: return "Lambert Conic Conformal (Two Standard Parallels)";
    case 7: return "Mercator";
    case 8: return "Cassini-Soldner";
    case 9: return "Hotine Oblique Mercator (Variant B)";
    case 10: return "Stereographic";
    case 11: return "New Zealand Map Grid";
    case 12: return "Tangent Plane";
    case 13: return "Hotine Oblique Mercator (Variant A)";
    case 14: return "Stereographic (RDNAPTRANS)";
    case 15:
        // The two escapes are the UTF-8 bytes of an e with an acute accent. The literal is split
        // because a hex escape takes in every hex digit after it, and the next letter, e, is one.
        return "Plate Carr\xC3\xA9"
               "e (Spherical Earth)";
    case 16: return "Equirectangular (Spherical Earth)";
    case 17: return "American Polyconic";
    case 18: return "Lambert Azimuthal Equal Area";
    case 19: return "Albers Equal Area";
    case 20: return "Lambert Conic Conformal (1SP West Orientated)";
    case 21: return "Lambert Conic Conformal (2SP Belgium)";
    case 22: return "Lambert Conic Conformal (2SP Michigan)";
    case 23: return "Transverse Mercator (South Orientated)";
    case 24: return "Laborde Oblique Mercator";
    case 25: return "Krovak";
    case 26: return "Tunisia Mining Grid";
    case 27: return "Vertical Perspective";
    case 999: return "Any Other Projection";
    case 1000: return "Geographical Grid (Lat/Lon)";
    case 1001: return "Local Grid (Point and Azimuth)";
    case 1002: return "Local Grid (Two Common Points)";
    case 1003: return "Local Grid (P6 Seismic Bin Grid)";
    // Gaps in the numbering, such as 28 to 998, end here as well.
    default: return {};
    }
}

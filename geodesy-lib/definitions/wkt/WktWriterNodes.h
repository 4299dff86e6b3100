/*
 * Stateless inline helpers that test and normalise codes, upper-case and strip text, and hash it,
 * each working on nothing but its arguments.
 */
#pragma once

// Small value helpers shared by the parts of the WKT writer.

#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Zel::geo2::wkt::writer_nodes {

inline constexpr double epsilon = std::numeric_limits<double>::epsilon();
inline constexpr double degrees_per_radian = 57.29577951308232;

inline bool near_zero(double v) { return std::fabs(v) <= epsilon; }

// Code 0 counts as a code; a negative code or an empty name means there is none.
inline bool has_code(const authority& a) { return a.code() >= 0 && !a.name().empty(); }

inline int abs_code(int code) { return code < 0 ? -code : code; }

inline std::string upper_ascii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

inline std::string integer_text(long long v) { return std::to_string(v); }

inline std::uint32_t fnv1a(const std::string& text)
{
    std::uint32_t h = 2166136261u;
    // Read as unsigned char so that bytes from 0x80 up are not sign-extended into the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The searched text must not be empty: an empty string is found again at the same place without
// end.
inline void erase_all(std::string& text, const std::string& what)
{
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p))
        text.erase(p, what.size());
}

// The EPSG method codes of the Helmert family by convention.
inline bool is_position_vector_code(int code) { return code == 1033 || code == 9606 || code == 1061 || code == 1063; }

}  // namespace Zel::geo2::wkt::writer_nodes

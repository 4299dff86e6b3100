#pragma once
// An ordered map that answers keys between its entries by linear interpolation: with float
// keys and colours, the colour ramp from a height or depth to a colour.
#include "cad/geometry/Color.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <type_traits>

namespace Zel {

// (1 - t) a + t b, evaluated as a + t b - t a, for values that are numbers.
template <typename V, typename T>
requires std::is_arithmetic_v<V> V interpolate_value(const V& a, const V& b, T t) { return a + t * b - t * a; }

// Red, green and blue interpolated; alpha evaluated as a + b - a, which is b's up to rounding.
inline color interpolate_value(const color& a, const color& b, float t)
{
    return {a.red + t * b.red - t * a.red, a.green + t * b.green - t * a.green, a.blue + t * b.blue - t * a.blue,
            a.alpha + b.alpha - a.alpha};
}

template <typename K, typename V, typename Compare = std::less<K>>
class interpolate_map : public std::map<K, V, Compare> {
public:
    class empty_error : public std::runtime_error {
    public:
        empty_error() : std::runtime_error("cannot query empty interpolate_map") {}
    };

    using std::map<K, V, Compare>::map;

    // The value at `key`: the first entry's below the smallest key, the last entry's above the
    // largest, linear between neighbours. Throws empty_error on an empty map.
    V at(const K& key) const
    {
        if (this->empty())
            throw empty_error();
        auto hi = this->lower_bound(key);
        if (hi == this->begin())
            return hi->second;
        if (hi == this->end())
            return std::prev(hi)->second;
        const auto lo = std::prev(hi);
        const K t = (key - lo->first) / (hi->first - lo->first);
        return interpolate_value(lo->second, hi->second, t);
    }
};

}  // namespace Zel

#pragma once
// Vertex types of the CAD model: (x, y) and (x, y, z) as given by the caller's unit.
namespace Zel {

template <typename T>
struct vertex {
    T x{};
    T y{};
    friend bool operator==(const vertex&, const vertex&) = default;
};

template <typename T, typename Z>
struct vertex3d {
    T x{};
    T y{};
    Z z{};
    friend bool operator==(const vertex3d&, const vertex3d&) = default;
};

}  // namespace Zel

#pragma once
// The colour of CAD properties and drawings: red, green, blue, alpha, nominally 0..1.
namespace Zel {

struct color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    friend bool operator==(const color&, const color&) = default;
};

}  // namespace Zel

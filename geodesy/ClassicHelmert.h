#pragma once
// The classic seven- and ten-parameter shift as the geodesy library's affine transform:
// X' = C + T + s·R·(X − C), R of the record's matrix kind (codecs::HelmertRotation). The
// way back is the exact inverse (kinds 0 and 1), or for kind 2 the first-order one: Rᵀ,
// the kind's inverse scale and −T about C + T (about the origin without a centre).
#include <array>
#include <cstdint>
#include <memory>

#include "geodesy-lib/operations/Affine.h"

struct ClassicHelmertTerms {
    std::array<double, 3> translation{};  // T
    std::array<double, 3> rotation{};     // radians, position-vector sense
    double scale = 1.0;                   // s
    double inverseScale = 1.0;            // the scale of kind 2's way back
    std::int32_t matrixKind = 0;
    bool centred = false;
    std::array<double, 3> centre{};  // C
};

std::unique_ptr<Zel::geo2::affine> ClassicHelmertAffine(const ClassicHelmertTerms& terms);
// Its way back; null when there is none (a zero scale).
std::unique_ptr<Zel::geo2::transform> ClassicHelmertWayBack(const Zel::geo2::affine& helmert);

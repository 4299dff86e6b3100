#pragma once
// The entity limits of every Expat parse of this library (see ExpatSetup.h).
namespace Zel::xml::limits {

inline constexpr int kMaxEntityDeclarations = 1000;
// Entity expansion is refused past this many times the input, once 1 MiB has been expanded.
inline constexpr float kMaxEntityAmplification = 100.0f;
inline constexpr unsigned long long kEntityAmplificationThreshold = 1u << 20;

}  // namespace Zel::xml::limits

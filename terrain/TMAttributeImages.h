#pragma once
// The attribute images of projects without the TML attribute sets: the raw bytes a point's
// (48 bytes) and a line's (24 bytes) attribute record hold, little-endian, each read
// through the field table of its layout.
#include "terrain/TMProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::terrain {

inline constexpr std::size_t kPointImageSize = 48;
inline constexpr std::size_t kLineImageSize = 24;

// The bytes of an image as the engine hands it over.
std::span<const std::uint8_t> AttributeImageBytes(const std::string& image);

// kp, radius1, radius2, setrec, attr1, attr2; false and `a` as it was when the image is
// shorter than a point's.
bool ReadPointImage(std::span<const std::uint8_t> image, TMPointAttributes& a);
// The kp scale factor and the radius-point count ("scaled" follows from the factor and
// is left as it was); false and `a` as it was when the image is shorter than a line's.
bool ReadLineImage(std::span<const std::uint8_t> image, TMLineAttributes& a);

}  // namespace Zel::terrain

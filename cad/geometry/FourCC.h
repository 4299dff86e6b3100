#pragma once
// Four-character codes: four ASCII characters packed into 32 bits, the first in the most
// significant byte ("name" is 0x6E616D65). They tag zgf blocks, CAD properties and transforms.
#include <cstdint>

namespace Zel {

constexpr std::uint32_t four_cc(const char (&code)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

}  // namespace Zel

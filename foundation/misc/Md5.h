#pragma once
// The block (compression) function of the MD5 digest. Padding and the length
// encoding of a message are the caller's.
#include <array>
#include <cstdint>

namespace Zel::crypto {

// The four state words A, B, C, D in their order.
using md5_state = std::array<uint32_t, 4>;

inline constexpr md5_state md5_initial_state = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// Runs the 64 steps over the sixteen little-endian words of `block` and
// returns the incoming state plus the result, word by word.
md5_state md5_block(const md5_state& state, const uint8_t (&block)[64]);

}  // namespace Zel::crypto

/*
 * Applies the MD5 compression function to one 64-byte block and returns the new state, leaving the
 * input state untouched. It does no padding; the only thing kept between calls is the sine table,
 * built on first use.
 */
#include "foundation/misc/Md5.h"

#include <bit>
#include <cmath>

namespace Zel::crypto {

namespace {

// Per-step left rotations, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The additive constants: floor(2^32 * |sin(i + 1)|).
const std::array<uint32_t, 64>& SineTable()
{
    static const std::array<uint32_t, 64> table = [] {
        std::array<uint32_t, 64> t{};
        for (int i = 0; i < 64; ++i)
            t[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        return t;
    }();
    return table;
}

}  // namespace

md5_state md5_block(const md5_state& state, const uint8_t (&block)[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Words are little-endian: bytes 01 02 03 04 become 0x04030201. Casting before the shift
        // keeps a high top byte out of int's sign bit.
        x[i] = static_cast<uint32_t>(block[4 * i]) | (static_cast<uint32_t>(block[4 * i + 1]) << 8) |
               (static_cast<uint32_t>(block[4 * i + 2]) << 16) | (static_cast<uint32_t>(block[4 * i + 3]) << 24);
    }
    const auto& t = SineTable();
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f = 0;
        int k = 0;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            // Visits each word once per round: i = 16 takes word 1, i = 17 word 6.
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        // Unsigned sums wrap modulo 2^32, as MD5 requires.
        const uint32_t rotated = std::rotl(a + f + x[k] + t[i], kShift[round][i % 4]);
        // The order matters: c must receive the old b before b changes.
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    return {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

}  // namespace Zel::crypto

#include "foundation/misc/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The caller's part of MD5: padding, length and the digest bytes.
std::string Md5Hex(const std::string& message)
{
    std::string padded = message;
    padded += '\x80';
    while (padded.size() % 64 != 56)
        padded += '\0';
    const uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
    for (int i = 0; i < 8; ++i)
        padded += static_cast<char>((bits >> (8 * i)) & 0xFF);

    Zel::crypto::md5_state state = Zel::crypto::md5_initial_state;
    for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
        uint8_t block[64];
        std::memcpy(block, padded.data() + offset, 64);
        state = Zel::crypto::md5_block(state, block);
    }
    std::string hex;
    for (uint32_t word : state) {
        for (int i = 0; i < 4; ++i) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", (word >> (8 * i)) & 0xFF);
            hex += digits;
        }
    }
    return hex;
}

std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(Md5Block, Rfc1321TestSuite)
{
    // The test suite of RFC 1321, appendix A.5.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {Repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : cases)
        EXPECT_EQ(Md5Hex(message), digest) << message;
}

TEST(Md5Block, MultiBlockMessages)
{
    // Values from md5sum: 55 and 56 bytes straddle the padding boundary;
    // 1000 bytes span many blocks.
    EXPECT_EQ(Md5Hex(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(Md5Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Md5Hex(std::string(1000, 'a')), "cabe45dcc9ae5b66ba86600cca6b8ba8");
}

}  // namespace

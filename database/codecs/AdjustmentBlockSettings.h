#pragma once
// The settings record of the adjustment block: a name of 260 bytes, a text of 81
// bytes, then the numbers (464 bytes in all). Older blocks hold a 400-byte record
// whose text has 17 bytes; the numbers follow it unchanged. Texts are the legacy
// code page's bytes; the numbers are carried as they are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

struct AdjustmentBlockSettings {
    static constexpr std::size_t kSize = 464;
    static constexpr std::size_t kOldSize = 400;
    static constexpr std::size_t kNumbersSize = 123;

    std::string name, text;
    std::array<std::uint8_t, kNumbersSize> numbers{};

    static AdjustmentBlockSettings Read(std::span<const std::uint8_t> b);
    // The older record: its name and text without their last byte.
    static AdjustmentBlockSettings ReadOld(std::span<const std::uint8_t> b);
    // Writes the texts whole, zero-filled behind them.
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs

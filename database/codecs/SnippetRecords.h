#pragma once
// Codec of a system's snippet settings record (block 36, 616 bytes). Read takes the named
// fields; WriteTo writes them into an existing record and leaves every other byte as it is
// (FieldTable.h). The texts are the record's own 8-bit texts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

struct SnippetRecord {
    static constexpr std::int32_t kId = 36;
    static constexpr std::size_t kSize = 616;
    static constexpr std::size_t kTextCapacity = 260;

    std::int32_t size = 0;  // 616
    std::int32_t valueG = 0, valueH = 0;
    double valueI = 0;
    std::string secondText, firstText;
    std::int32_t valueJ = 0, valueK = 0;
    std::int32_t keyId = 0;
    std::int32_t valueA = 0, valueF = 0, valueT = 0, valueD = 0, valueE = 0;
    std::uint32_t selectionMask = 0;
    std::int32_t bitCount = 0;
    std::uint8_t valueM = 0;
    std::uint16_t valueN = 0;
    std::uint8_t valueO = 0;  // O to S: zero in records written before they existed
    float valueP = 0, valueQ = 0, valueS = 0;
    std::int32_t valueR = 0, valueL = 0;

    static SnippetRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs

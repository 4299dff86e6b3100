#pragma once
// The head of an entry of the header block (33): int32 size of the data, a flag
// byte, int32 record id; the data and an int32 link follow. Entries of the old
// header block (1) have no head: their record id alone, the data of the record's
// fixed size, then two int32 links. Read takes the named fields; WriteTo writes
// them into an existing record and leaves every other byte as it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

struct HeaderEntryHead {
    static constexpr std::size_t kSize = 9;

    std::int32_t size = 0;
    std::uint8_t flag = 0;
    std::int32_t recordId = 0;

    static HeaderEntryHead Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs

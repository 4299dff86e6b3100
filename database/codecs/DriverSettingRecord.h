#pragma once
// Record 256, one driver setting of a system item: a key and its value, both
// zero-terminated Windows-1252 text on disk and UTF-8 here.
//
//   offset  size  field
//        0     4  systemId   int32, the system the setting belongs to
//        4     4  driverId   int32, the system's driver when written
//        8    60  key        text
//       68    84  value      text
//
// A sub-block shorter than 152 bytes is read as far as it goes (fields beyond
// its end are empty); bytes the codec does not name are kept as read.
#include <array>
#include <cstdint>
#include <span>
#include <string>

struct DriverSettingRecord {
    static constexpr std::size_t kSize = 152;
    static constexpr std::size_t kSystemIdOffset = 0;
    static constexpr std::size_t kDriverIdOffset = 4;
    static constexpr std::size_t kKeyOffset = 8;
    static constexpr std::size_t kKeyCapacity = 60;  // with the terminating zero
    static constexpr std::size_t kValueOffset = 68;
    static constexpr std::size_t kValueCapacity = 84;

    std::int32_t systemId = 0;
    std::int32_t driverId = 0;
    std::string key;
    std::string value;

    static DriverSettingRecord Read(std::span<const std::uint8_t> bytes);
    // The 152 bytes: the bytes as read with the fields written over them; a text
    // left as read keeps its field's bytes. Texts longer than their field are cut
    // to capacity - 1 bytes on disk.
    std::array<std::uint8_t, kSize> Bytes() const;

private:
    std::array<std::uint8_t, kSize> m_read{};
    std::string m_readKey, m_readValue;
};

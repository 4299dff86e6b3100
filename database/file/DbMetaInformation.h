#pragma once
// What a saved database records about the machine and program that wrote it:
// the operating system (on Linux: the kernel version and the system's name in
// the 156-byte system record), the program's versions and the product's release version.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/ZelTime.h"

class CDbMetaInformation {
public:
    static constexpr std::size_t kRecordSize = 1280;
    // The meta data record (Zel::Codecs::MetaDataStamp).
    static constexpr std::size_t kOsBlockSize = 156;
    static constexpr std::size_t kTextCapacity = 260;
    using OsBlock = std::array<std::uint8_t, kOsBlockSize>;

    CDbMetaInformation();

    std::int32_t valueA = 0;
    std::int32_t valueB = 0;
    CZELTime times[4];
    std::string secondText;
    std::string productTextOverride;

    bool ReadReleaseVersion(bool reset);
    bool ReadOsVersion(bool reset);
    bool GetOsVersion(OsBlock& out);
    bool GetProductText(std::string& out) const;

    const std::string& GetReleaseVersion() const { return m_releaseVersion; }

    // The document's update before a save: system block and product text.
    void UpdateRecord(std::span<std::uint8_t, kRecordSize> record);
    // The template copy's stamp: values, times, texts and the system block.
    void StampRecord(std::span<std::uint8_t, kRecordSize> record);

private:
    std::string m_releaseVersion;
    OsBlock m_osBlock{};
    bool m_notAdministrator = true;
};

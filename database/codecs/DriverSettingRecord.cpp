#include "database/codecs/DriverSettingRecord.h"

#include <algorithm>

#include "foundation/bytes/LittleEndian.h"
#include "foundation/charset/Charset.h"

DriverSettingRecord DriverSettingRecord::Read(std::span<const std::uint8_t> bytes)
{
    DriverSettingRecord r;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), r.m_read.begin());
    const std::span<const std::uint8_t> all(r.m_read);
    r.systemId = Zel::le::I32(all, kSystemIdOffset);
    r.driverId = Zel::le::I32(all, kDriverIdOffset);
    r.key = r.m_readKey = AnsiToUtf8(Zel::le::RawText(all, kKeyOffset, kKeyCapacity));
    r.value = r.m_readValue = AnsiToUtf8(Zel::le::RawText(all, kValueOffset, kValueCapacity));
    return r;
}

std::array<std::uint8_t, DriverSettingRecord::kSize> DriverSettingRecord::Bytes() const
{
    std::array<std::uint8_t, kSize> out = m_read;
    Zel::le::Put<std::int32_t>(out, kSystemIdOffset, systemId);
    Zel::le::Put<std::int32_t>(out, kDriverIdOffset, driverId);
    if (key != m_readKey)
        Zel::le::SetRawText(out, kKeyOffset, kKeyCapacity, Utf8ToAnsi(key));
    if (value != m_readValue)
        Zel::le::SetRawText(out, kValueOffset, kValueCapacity, Utf8ToAnsi(value));
    return out;
}

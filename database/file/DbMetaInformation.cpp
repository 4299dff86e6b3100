#include "database/file/DbMetaInformation.h"

#include <unistd.h>

#include <cstring>

#include "foundation/bytes/LittleEndian.h"
#include "database/lists/LegacyTextField.h"
#include "foundation/settings/FileVersion.h"
#include "foundation/settings/OsUtils.h"
#include "foundation/settings/Registry.h"
#include "foundation/text/StringFunctions.h"

namespace le = Zel::le;

namespace {
std::uint32_t MajorOf(const CDbMetaInformation::OsBlock& b) { return DecodeOsVersionInfo(b.data()).majorVersion; }

void FillOsBlock(CDbMetaInformation::OsBlock& block)
{
    OsVersionInfo info;
    GetOsVersionInfo(info);
    const auto bytes = EncodeOsVersionInfo(info);
    block.fill(0);
    std::memcpy(block.data(), bytes.data(), std::min(bytes.size(), block.size()));
}

void PutTime(std::span<std::uint8_t> record, std::size_t offset, const CZELTime& time)
{
    le::Fill(record, offset, 16);
    if (time.IsValid()) {
        le::SetI32(record, offset, time.DayNumber());
        le::SetF64(record, offset + 8, time.SecondsOfDay());
    }
}
}  // namespace

CDbMetaInformation::CDbMetaInformation() : m_notAdministrator(::geteuid() != 0) {}

bool CDbMetaInformation::ReadReleaseVersion(bool reset)
{
    if (reset)
        m_releaseVersion.clear();
    CZELRegistry registry;
    std::string version = CFileVersion().GetProductVersion();
    std::string text;
    if (!registry.GetReleaseVersion("Velmo", version, &text, false))
        return false;
    m_releaseVersion = text;
    return !text.empty();
}

bool CDbMetaInformation::ReadOsVersion(bool reset)
{
    if (reset)
        m_osBlock.fill(0);
    FillOsBlock(m_osBlock);
    return MajorOf(m_osBlock) != 0;
}

bool CDbMetaInformation::GetOsVersion(OsBlock& out)
{
    if (MajorOf(m_osBlock) != 0) {
        out = m_osBlock;
    } else {
        FillOsBlock(out);
        m_osBlock = out;
    }
    return MajorOf(out) != 0;
}

bool CDbMetaInformation::GetProductText(std::string& out) const
{
    if (!productTextOverride.empty()) {
        out = productTextOverride;
        return true;
    }
    CFileVersion version;
    out = FormatString("%s (%s)", version.GetProductVersion().c_str(), version.GetFileVersion().c_str());
    return !out.empty();
}

void CDbMetaInformation::UpdateRecord(std::span<std::uint8_t, kRecordSize> record)
{
    ReadReleaseVersion(true);
    ReadOsVersion(true);
    OsBlock os{};
    GetOsVersion(os);
    std::memcpy(record.data() + OffOsBlock, os.data(), os.size());
    std::string product;
    GetProductText(product);
    le::SetRawText(record, OffProductText, kTextCapacity, ToLegacyText(product, kTextCapacity));
}

void CDbMetaInformation::StampRecord(std::span<std::uint8_t, kRecordSize> record)
{
    le::SetI32(record, OffValueA, valueA);
    le::SetI32(record, OffValueB, valueB);
    for (std::size_t o : {OffTime1, OffTime2, OffTime3, OffTime4})
        PutTime(record, o, times[0]);
    le::SetRawText(record, OffReleaseVersion, kTextCapacity, ToLegacyText(m_releaseVersion, kTextCapacity));
    le::SetRawText(record, OffSecondText, kTextCapacity, ToLegacyText(secondText, kTextCapacity));
    std::string product;
    GetProductText(product);
    le::SetRawText(record, OffProductText, kTextCapacity, ToLegacyText(product, kTextCapacity));
    OsBlock os{};
    GetOsVersion(os);
    std::memcpy(record.data() + OffOsBlock, os.data(), os.size());
}

#include "database/file/DbMetaInformation.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "database/codecs/RecordedRecords.h"
#include "database/file/LittleEndian.h"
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
    // An unset time is all zeros, the 4 bytes behind the day number too.
    const auto field = record.subspan(offset, Zel::Codecs::DayTime::kSize);
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    if (time.IsValid())
        Zel::Codecs::DayTime{time.DayNumber(), time.SecondsOfDay()}.WriteTo(field);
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
    SetLegacyText(record, OffProductText, kTextCapacity, product);
}

void CDbMetaInformation::StampRecord(std::span<std::uint8_t, kRecordSize> record)
{
    le::SetI32(record, OffValueA, valueA);
    le::SetI32(record, OffValueB, valueB);
    for (std::size_t o : {OffTime1, OffTime2, OffTime3, OffTime4})
        PutTime(record, o, times[0]);
    SetLegacyText(record, OffReleaseVersion, kTextCapacity, m_releaseVersion);
    SetLegacyText(record, OffSecondText, kTextCapacity, secondText);
    std::string product;
    GetProductText(product);
    SetLegacyText(record, OffProductText, kTextCapacity, product);
    OsBlock os{};
    GetOsVersion(os);
    std::memcpy(record.data() + OffOsBlock, os.data(), os.size());
}

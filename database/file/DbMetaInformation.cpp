/*
 * Gathers the operating system version, the product's versions and its release version, and puts
 * them into a fixed-size meta data record. UpdateRecord and StampRecord both decode the whole
 * record, assign some of its fields and encode it again, so the others go back as they were read.
 * The system block is kept in m_osBlock between calls, where a major version of 0 stands for "not
 * read yet". UpdateRecord refreshes the kept values first; StampRecord takes the release version
 * as the last ReadReleaseVersion left it.
 */
#include "database/file/DbMetaInformation.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "database/codecs/RecordedRecords.h"
#include "foundation/archive/MfcArchive.h"
#include "foundation/settings/FileVersion.h"
#include "foundation/settings/OsUtils.h"
#include "foundation/settings/Registry.h"
#include "foundation/text/StringFunctions.h"

namespace {
std::uint32_t MajorOf(const CDbMetaInformation::OsBlock& b) { return DecodeOsVersionInfo(b.data()).majorVersion; }

void FillOsBlock(CDbMetaInformation::OsBlock& block)
{
    OsVersionInfo info;
    GetOsVersionInfo(info);
    const auto bytes = EncodeOsVersionInfo(info);
    // Zeroing first leaves defined bytes behind an encoding shorter than the block; the min below
    // cuts a longer one.
    block.fill(0);
    std::memcpy(block.data(), bytes.data(), std::min(bytes.size(), block.size()));
}

// All zeros for an unset time.
Zel::Codecs::DayTime StampOf(const CZELTime& time)
{
    Zel::Codecs::DayTime t;
    if (time.IsValid()) {
        t.day = time.DayNumber();
        t.seconds = time.SecondsOfDay();
    }
    return t;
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
    // A failed lookup leaves the earlier release version in place unless reset has cleared it.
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
    // Queries the system only while the kept block is unset, then keeps the result for later
    // calls.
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
    Zel::Codecs::MetaDataStamp stamp = Zel::Codecs::MetaDataStamp::Read(record);
    GetOsVersion(stamp.osBlock);
    std::string product;
    GetProductText(product);
    // One less than the capacity, so at most 259 is passed for a 260-byte text field.
    stamp.productText = Zel::ToLegacyField(product, kTextCapacity - 1);
    stamp.WriteTo(record);
}

void CDbMetaInformation::StampRecord(std::span<std::uint8_t, kRecordSize> record)
{
    Zel::Codecs::MetaDataStamp stamp = Zel::Codecs::MetaDataStamp::Read(record);
    stamp.valueA = valueA;
    stamp.valueB = valueB;
    stamp.time1 = stamp.time2 = stamp.time3 = stamp.time4 = StampOf(times[0]);
    stamp.releaseVersion = Zel::ToLegacyField(m_releaseVersion, kTextCapacity - 1);
    stamp.secondText = Zel::ToLegacyField(secondText, kTextCapacity - 1);
    std::string product;
    GetProductText(product);
    stamp.productText = Zel::ToLegacyField(product, kTextCapacity - 1);
    GetOsVersion(stamp.osBlock);
    stamp.WriteTo(record);
}

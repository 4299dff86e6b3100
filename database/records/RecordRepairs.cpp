#include "database/records/RecordRepairs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "database/file/LittleEndian.h"
#include "platform/units/SurveyUnits.h"

namespace le = Zel::le;

namespace HdrRepair {

namespace {

constexpr double kWgs84InvFlattening = 298.257223563;
constexpr double kGrs80InvFlattening = 298.257222101;
constexpr double kSemiMajor = 6378137.0;

bool SameEllipsoid(std::span<const std::uint8_t> d, double invf)
{
    const double axis = le::F64(d, 48) * le::F64(d, 56);
    const double f = le::F64(d, 64);
    return std::fabs(axis - kSemiMajor) / kSemiMajor <= 1e-6 && std::fabs(f - invf) / invf <= 1e-6;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

std::int32_t Classify(std::span<const std::uint8_t> d, double invf, const char* ellipsoidPrefix,
                      const char* ellipsoidPart, const char* datumPrefix)
{
    if (d.size() < 72)
        return -1;
    if (!SameEllipsoid(d, invf))
        return 0;
    const std::string datumName = le::RawText(d, 4, 19);
    const std::string ellipsoidName = le::RawText(d, 23, 25);
    const bool names = StartsWith(ellipsoidName, ellipsoidPrefix) &&
                       ellipsoidName.find(ellipsoidPart) != std::string::npos && StartsWith(datumName, datumPrefix);
    return names ? 2 : 1;
}

bool EndsWithNoCase(const std::string& s, const std::string& ending)
{
    if (s.size() < ending.size())
        return false;
    return std::equal(ending.rbegin(), ending.rend(), s.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

void RepairFileName(std::span<std::uint8_t> part, std::size_t offset)
{
    std::string name = le::RawText(part, offset, 261);
    if (EndsWithNoCase(name, ".pro"))
        name = name.substr(0, name.size() - 4) + ".zgfvom";
    le::SetRawText(part, offset, 261, name);
}

void RepairModelPart(std::span<std::uint8_t> part)
{
    const std::int32_t geoidKind = le::I32(part, 8);
    if (geoidKind == 0)
        le::Fill(part, 12, 261);
    else if (geoidKind == 900)
        RepairFileName(part, 12);
    std::int32_t levelKind = le::I32(part, 280);
    if (levelKind == 0)
        levelKind = 1000;
    else if (levelKind == 900)
        levelKind = 1900;
    le::SetI32(part, 280, levelKind);
    if (levelKind == 1000)
        le::Fill(part, 284, 261);
    else if (levelKind == 1900)
        RepairFileName(part, 284);
}

}  // namespace

std::int32_t ClassifyWgs84(std::span<const std::uint8_t> datum)
{
    return Classify(datum, kWgs84InvFlattening, "WGS", "84", "WGS");
}

std::int32_t ClassifyItrf(std::span<const std::uint8_t> datum)
{
    return Classify(datum, kGrs80InvFlattening, "GRS", "80", "ITRF");
}

bool RepairDatumAxisFactor(std::span<std::uint8_t> datum)
{
    if (datum.size() < 72)
        return false;
    const double axis = le::F64(datum, 48);
    if (le::F64(datum, 56) != 1.0 && axis >= 6300000.0 && axis <= 6400000.0)
        le::SetF64(datum, 56, 1.0);
    return true;
}

void RepairHeightLevelRecord(std::span<std::uint8_t> record)
{
    if (record.size() < 1168)
        return;
    RepairModelPart(record.subspan(16, 576));
    RepairModelPart(record.subspan(592, 576));
}

std::int32_t PackModelCodes(std::int32_t geoidCode, std::int32_t levelCode)
{
    if (geoidCode <= 0)
        return geoidCode;
    const std::uint32_t level = static_cast<std::uint32_t>(levelCode >= 1001 ? levelCode : 1000);
    return static_cast<std::int32_t>((level << 16) | (static_cast<std::uint32_t>(geoidCode) & 0xFFFF));
}

float DefaultNodeSd(std::int32_t observationType, const Zel::SurveyUnits* units)
{
    if (observationType == 8)
        return 0.1f;  // degrees
    // 0.01 m expressed in survey units.
    const double metre = units ? units->MetersToUnits(1.0) : 1.0;
    return static_cast<float>(static_cast<float>(0.01 * static_cast<float>(metre)));
}

}  // namespace HdrRepair

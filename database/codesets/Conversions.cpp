/*
 * Changes, compares and classifies fixed-size records in memory and keeps no state between calls.
 * Height model codes are split and packed as 16-bit halves of one integer. The height and datum
 * functions decode a byte image into a codec record, work on its fields and, where they change
 * something, write it back into the same bytes. The system record conversions copy byte ranges
 * between the old layouts and sSysEntry, the 512-byte one building on the 148-byte one.
 */
#include "database/codesets/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/LegacyRecords.h"
#include <stdexcept>
#include <string>
#include "foundation/text/StringFunctions.h"

using Zel::geo2::codecs::DatumRecord;
using Zel::geo2::codecs::HeightReferenceRecord;
using Zel::geo2::codecs::HeightSettings;

namespace {
// Model codes of a height reference: no model and a picked file.
constexpr std::int32_t kNoGeoid = 0;
constexpr std::int32_t kGeoidFile = 900;
constexpr std::int32_t kNoLevel = 1000;
constexpr std::int32_t kLevelFile = 1900;
}  // namespace

// --- Height model codes ------------------------------------------------------------

bool IsFileGeoidModelKind(std::int32_t v) { return v == kGeoidFile; }
bool IsFileLevelModelKind(std::int32_t v) { return v == kLevelFile; }
bool IsGeoidModelId(std::int32_t v) { return v >= 2 && v <= 998; }
bool IsLevelModelId(std::int32_t v) { return v >= 1001 && v <= 1998; }

// Zero and negative values are never packed by PackModelCodes, so they pass unmasked; masking -2
// would give 65534.
std::int32_t PositiveLowWord(std::int32_t v) { return v > 0 ? (v & 0xFFFF) : v; }

std::int32_t NormalizeModelCode(std::int32_t v)
{
    if (v < 1000)
        return 1000;
    // Values from 1000 to 1999 are bare level codes. A packed value with a level of at least 1000
    // starts at 1000 << 16 = 65536000, so the two forms cannot be confused.
    if (v <= 1999)
        return v;
    return (v >> 16) & 0xFFFF;
}

std::int32_t PackModelCodes(std::int32_t geoidCode, std::int32_t levelCode)
{
    // A geoid code of 0 or below is returned alone and the level code is dropped. Otherwise levels
    // below 1001 become 1000. Geoid 5 with level 1002 gives (1002 << 16) | 5 = 65667077, from
    // which PositiveLowWord takes 5 and NormalizeModelCode 1002.
    if (geoidCode <= 0)
        return geoidCode;
    const std::uint32_t level = static_cast<std::uint32_t>(levelCode >= 1001 ? levelCode : 1000);
    return static_cast<std::int32_t>((level << 16) | (static_cast<std::uint32_t>(geoidCode) & 0xFFFF));
}

// --- Height-level records ---------------------------------------------------------------

namespace {

// The first `size` bytes of a record (std::out_of_range when it is shorter).
template <typename Byte>
std::span<Byte> Whole(std::span<Byte> record, std::size_t size, const char* what)
{
    if (record.size() < size)
        throw std::out_of_range(std::string(what) + " of " + std::to_string(record.size()) + " bytes, not " +
                                std::to_string(size));
    return record.first(size);
}

// Replaces a ".pro" ending (any case) by ".zgfvom".
void RepairFileEnding(std::string& file) { ReplaceEndingNoCase(file, ".pro", ".zgfvom"); }

void InitReference(HeightReferenceRecord& reference, std::int32_t id)
{
    // A negative id stays in the datum field, but the file datums get 0: id -2 gives datum -2 and
    // file datums 0.
    reference.datum = id;
    reference.geoidFileDatum = id >= 0 ? id : 0;
    reference.levelFileDatum = id >= 0 ? id : 0;
    reference.geoidModel = kNoGeoid;
    reference.levelModel = kNoLevel;
}

}  // namespace

void InitHeightLevelRecord(std::span<std::uint8_t> record, std::int32_t id)
{
    const auto r = Whole(record, HeightSettings::kSize, "Height settings");
    // Zeroing comes before Read, so each field not set below starts from zero bytes and nothing of
    // the old record survives.
    std::fill(r.begin(), r.end(), std::uint8_t{0});
    HeightSettings settings = HeightSettings::Read(r);
    settings.predefinedId = -999;
    InitReference(settings.output, id);
    InitReference(settings.input, id);
    settings.WriteTo(r);
}

void RepairModelPart(std::span<std::uint8_t> part)
{
    const auto r = Whole(part, HeightReferenceRecord::kSize, "Height reference");
    HeightReferenceRecord p = HeightReferenceRecord::Read(r);
    if (p.geoidModel == kNoGeoid)
        p.geoidFile.clear();
    else if (p.geoidModel == kGeoidFile)
        RepairFileEnding(p.geoidFile);

    // The level kind is brought up to date before its file name is looked at. With the steps
    // swapped, an old kind 0 would keep its unused name and an old kind 900 its .pro ending.
    if (p.levelModel == 0)
        p.levelModel = kNoLevel;
    else if (p.levelModel == kGeoidFile)
        p.levelModel = kLevelFile;
    if (p.levelModel == kNoLevel)
        p.levelFile.clear();
    else if (p.levelModel == kLevelFile)
        RepairFileEnding(p.levelFile);
    p.WriteTo(r);
}

void RepairHeightLevelRecord(std::span<std::uint8_t> record)
{
    const auto r = Whole(record, HeightSettings::kSize, "Height settings");
    RepairModelPart(r.subspan(HeightSettings::kOutputAt, HeightReferenceRecord::kSize));
    RepairModelPart(r.subspan(HeightSettings::kInputAt, HeightReferenceRecord::kSize));
}

void CopyRepairedHeightLevelRecord(std::span<std::uint8_t> destination, std::span<const std::uint8_t> source)
{
    const auto from = Whole(source, HeightSettings::kSize, "Height settings");
    const auto to = Whole(destination, HeightSettings::kSize, "Height settings");
    std::copy(from.begin(), from.end(), to.begin());
    RepairHeightLevelRecord(to);
}

namespace {

// File names count only for the file kinds; a leftover name beside another kind makes no
// difference. Offsets may differ by 0.001, so 12.3400 and 12.3405 are the same. The datum, file
// datum and accuracy fields are not compared.
bool SameModels(const HeightReferenceRecord& a, const HeightReferenceRecord& b)
{
    if (a.geoidModel != b.geoidModel || (a.geoidModel == kGeoidFile && a.geoidFile != b.geoidFile))
        return false;
    if (a.levelModel != b.levelModel || (a.levelModel == kLevelFile && a.levelFile != b.levelFile))
        return false;
    return std::fabs(a.offset - b.offset) <= 0.001;
}

}  // namespace

bool SameModelPart(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return SameModels(HeightReferenceRecord::Read(a), HeightReferenceRecord::Read(b));
}

bool SameHeightLevelRecord(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    const HeightSettings ha = HeightSettings::Read(a);
    const HeightSettings hb = HeightSettings::Read(b);
    return ha.word0 == hb.word0 && SameModels(ha.output, hb.output) && SameModels(ha.input, hb.input);
}

// --- Datums -------------------------------------------------------------------------------

namespace {

constexpr double kWgs84InverseFlattening = 298.257223563;
constexpr double kGrs80InverseFlattening = 298.257222101;
constexpr double kEarthAxis = 6378137.0;

DatumRecord Datum(std::span<const std::uint8_t> datum) { return DatumRecord::Read(datum); }
// A whole datum record, or none.
std::span<const std::uint8_t> Found(std::span<const std::uint8_t> datum)
{
    // Short images become empty ones, which Classify answers with -1 before anything is decoded.
    return datum.size() >= DatumRecord::kSize ? datum : std::span<const std::uint8_t>();
}
double AxisInMeters(const DatumRecord& d) { return d.semiMajorAxis * d.metresPerUnit; }

// The difference is measured against b; at the earth's axis 1e-6 allows about 6.4 m. A b of 0
// gives infinity or NaN, which counts as not close.
bool RelativelyClose(double a, double b) { return std::fabs(a - b) / b <= 1e-6; }

// The axis is compared in metres, so 20925646.325 with a factor of 0.3048 also fits. The WGS 84
// and GRS 80 flattenings differ by only 5e-9 of their value, far inside the 1e-6 limit, so this
// test accepts either ellipsoid for both and the names have to separate them.
bool OnEllipsoid(const DatumRecord& d, double inverseFlattening)
{
    return RelativelyClose(AxisInMeters(d), kEarthAxis) && RelativelyClose(d.inverseFlattening, inverseFlattening);
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool NamedGrs80(const DatumRecord& d) { return StartsWith(d.ellipsoidName, "GRS") && Contains(d.ellipsoidName, "80"); }

// namesMatch is a plain function pointer, so the lambdas passed in must not capture anything. A
// matching name on another ellipsoid still gives 0.
std::int32_t Classify(std::span<const std::uint8_t> datum, double inverseFlattening,
                      bool (*namesMatch)(const DatumRecord&))
{
    if (datum.empty())
        return -1;
    const DatumRecord d = Datum(datum);
    if (!OnEllipsoid(d, inverseFlattening))
        return 0;
    return namesMatch(d) ? 2 : 1;
}

}  // namespace

bool IsEarthSizedEllipsoid(std::span<const std::uint8_t> datum, bool strict)
{
    if (datum.empty())
        return false;
    const double axis = Datum(datum).semiMajorAxis;
    return strict ? axis >= 6370000.0 && axis <= 6380000.0 : axis >= 6300000.0 && axis <= 6400000.0;
}

bool RepairDatumAxisFactor(std::span<std::uint8_t> datum)
{
    if (datum.empty())
        return false;
    DatumRecord d = Datum(datum);
    // The range test looks at the stored axis without its factor. An axis of 6378137 with factor
    // 0.3048 would mean 1944 km, so the factor becomes 1; an axis of 20925646 is out of range and
    // keeps its factor. The result is true whether or not something changed.
    if (d.metresPerUnit != 1.0 && IsEarthSizedEllipsoid(datum, false)) {
        d.metresPerUnit = 1.0;
        d.WriteTo(datum);
    }
    return true;
}

bool SameEllipsoid(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    if (a.empty() || b.empty())
        return false;
    const DatumRecord da = Datum(a), db = Datum(b);
    return RelativelyClose(AxisInMeters(da), AxisInMeters(db)) &&
           RelativelyClose(da.inverseFlattening, db.inverseFlattening);
}

bool SameDatum(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    // SameEllipsoid comes first because it is false for an empty image, and && then keeps the
    // Datum calls from decoding one.
    return SameEllipsoid(a, b) && Datum(a).ellipsoidName == Datum(b).ellipsoidName && Datum(a).name == Datum(b).name;
}

std::int32_t ClassifyWgs84Datum(std::span<const std::uint8_t> datum)
{
    return Classify(Found(datum), kWgs84InverseFlattening, [](const DatumRecord& r) {
        return StartsWith(r.ellipsoidName, "WGS") && Contains(r.ellipsoidName, "84") && StartsWith(r.name, "WGS");
    });
}

std::int32_t ClassifyGrs80Datum(std::span<const std::uint8_t> datum)
{
    // ITRF names are left to ClassifyItrfDatum, so a datum on this ellipsoid with a GRS 80
    // ellipsoid name gets 2 from one of the two functions and 1 from the other.
    return Classify(Found(datum), kGrs80InverseFlattening,
                    [](const DatumRecord& r) { return NamedGrs80(r) && !StartsWith(r.name, "ITRF"); });
}

std::int32_t ClassifyItrfDatum(std::span<const std::uint8_t> datum)
{
    return Classify(Found(datum), kGrs80InverseFlattening,
                    [](const DatumRecord& r) { return NamedGrs80(r) && StartsWith(r.name, "ITRF"); });
}

std::int32_t MatchItrfRealisation(std::span<const std::uint8_t> datum, const std::string& realisation)
{
    if (datum.empty())
        return 0;
    const DatumRecord d = Datum(datum);
    if (!OnEllipsoid(d, kGrs80InverseFlattening) || !NamedGrs80(d) || !StartsWith(d.name, "ITRF"))
        return 0;
    // Two characters let long and short names match: "ITRF2014" gives "14", found in "ITRF2014"
    // and "ITRF14" alike. A shorter text is searched whole.
    const std::string tail = realisation.size() > 2 ? realisation.substr(realisation.size() - 2) : realisation;
    return Contains(d.name, tail) ? 2 : 1;
}

std::int32_t MatchDatumDefinitions(const DatumDefinitionValues& a, const DatumDefinitionValues& b)
{
    if (a.axis == 0.0 || a.inverseFlattening == 0.0 || b.axis == 0.0 || b.inverseFlattening == 0.0)
        return -1;
    if (!RelativelyClose(a.axis, b.axis) || !RelativelyClose(a.inverseFlattening, b.inverseFlattening))
        return 0;
    // The test is one-sided: a's names may be longer than b's, so swapping the arguments can turn
    // 2 into 1.
    return StartsWith(a.firstName, b.firstName) && Contains(a.secondName, b.secondName) ? 2 : 1;
}

// --- Old record layouts ---------------------------------------------------------------

namespace {
// The old body is the new record's bytes after its 8-byte header up to the first text, the old
// text the first text (bytes 8 to 155 and 156 to 416); each ends in a terminator.
constexpr std::size_t kOldBodyBytes = Zel::Codecs::SystemRecord512::kBodySize;
constexpr std::size_t kTextBytes = Zel::Codecs::SystemRecord512::kTextSize;
constexpr std::size_t kBodyAt = 8;
constexpr std::size_t kTextAt = sSysEntry::OffText1;
static_assert(kBodyAt + kOldBodyBytes == kTextAt);
}  // namespace

sSysEntry ConvertSystemRecord148(std::span<const std::uint8_t, kSystemRecord148Size> old)
{
    sSysEntry entry;
    entry.StampHeader();
    // The old record fills bytes 8 to 155; the last of them is then overwritten with 0, so the
    // body ends even if the old one did not.
    std::memcpy(entry.bytes.data() + kBodyAt, old.data(), kOldBodyBytes);
    entry.bytes[kBodyAt + kOldBodyBytes - 1] = 0;
    return entry;
}

sSysEntry ConvertSystemRecord512(std::span<const std::uint8_t, kSystemRecord512Size> old)
{
    sSysEntry entry = ConvertSystemRecord148(old.first<kSystemRecord148Size>());
    const Zel::Codecs::SystemRecord512 record = Zel::Codecs::SystemRecord512::Read(old);
    std::memcpy(entry.bytes.data() + kTextAt, record.text.data(), kTextBytes);
    entry.bytes[kTextAt + kTextBytes - 1] = 0;
    for (std::size_t i = 0; i < record.values.size(); ++i)
        entry.SetInt32(sSysEntry::OffValue680 + 4 * i, record.values[i]);
    entry.bytes[sSysEntry::OffFilterSourceIp] = record.filterSource;
    return entry;
}

void ConvertSystemRecordTo512(const sSysEntry& entry, std::span<std::uint8_t, kSystemRecord512Size> old)
{
    using Zel::Codecs::SystemRecord512;
    // Body, text, values and filter byte go back into the old layout; the entry's 8-byte header
    // does not. Zeroing the target first leaves nothing of its earlier content.
    std::memset(old.data(), 0, old.size());
    SystemRecord512 record;
    std::copy_n(entry.bytes.begin() + kBodyAt, record.body.size(), record.body.begin());
    record.body.back() = 0;
    std::copy_n(entry.bytes.begin() + kTextAt, record.text.size(), record.text.begin());
    record.text.back() = 0;
    record.marker = SystemRecord512::kMarker;
    for (std::size_t i = 0; i < record.values.size(); ++i)
        record.values[i] = entry.GetInt32(sSysEntry::OffValue680 + 4 * i);
    record.filterSource = entry.bytes[sSysEntry::OffFilterSourceIp];
    record.WriteTo(old);
}

/*
 * Works directly on the bytes of stored records: it packs and unpacks height model codes, repairs
 * and compares height-level records, classifies datums and carries system records between old and
 * current layouts. The functions share no state, and the records are buffers of fixed size that
 * the caller owns, with pointer arguments taken to cover a full record. A height-level record
 * holds two model parts, so its functions run the matching part function on both. Datum checks
 * compare the ellipsoid's numbers within a tolerance before they look at names. The 512-byte
 * conversion builds on the 148-byte one.
 */
#include "database/items/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/LegacyRecords.h"
#include "database/file/LittleEndian.h"
#include "foundation/text/StringFunctions.h"

namespace le = Zel::le;
using namespace HeightLevel;

// --- Height model codes ------------------------------------------------------------

bool IsFileGeoidModelKind(std::int32_t v) { return v == kGeoidFile; }
bool IsFileLevelModelKind(std::int32_t v) { return v == kLevelFile; }
// Both ends belong to the range, so 2 and 998 pass while 1 and 999 do not. The level range below
// starts at 1001, so no id can pass both tests.
bool IsGeoidModelId(std::int32_t v) { return v >= 2 && v <= 998; }
bool IsLevelModelId(std::int32_t v) { return v >= 1001 && v <= 1998; }

// Gets the geoid code back out of a value made by PackModelCodes: 65732613 gives 5. Zero and
// negative values pass unchanged, just as PackModelCodes leaves them.
std::int32_t PositiveLowWord(std::int32_t v) { return v > 0 ? (v & 0xFFFF) : v; }

// Gets the level code from a plain or a packed value. 1003 stays 1003, the packed 65732613 gives
// its high word 1003, and anything below 1000, negative values included, becomes 1000.
std::int32_t NormalizeModelCode(std::int32_t v)
{
    if (v < 1000)
        return 1000;
    if (v <= 1999)
        return v;
    return (v >> 16) & 0xFFFF;
}

// Puts the level code in the high word and the geoid code in the low one: 5 and 1003 give 1003 *
// 65536 + 5 = 65732613. A level code below 1001 is stored as 1000, so 7 and 0 give 65536007.
// Without a positive geoid code the level code is dropped.
std::int32_t PackModelCodes(std::int32_t geoidCode, std::int32_t levelCode)
{
    if (geoidCode <= 0)
        return geoidCode;
    const std::uint32_t level = static_cast<std::uint32_t>(levelCode >= 1001 ? levelCode : 1000);
    return static_cast<std::int32_t>((level << 16) | (static_cast<std::uint32_t>(geoidCode) & 0xFFFF));
}

// --- Height-level records ---------------------------------------------------------------

namespace {

le::Bytes Part(std::uint8_t* part) { return {part, kPartSize}; }
le::ConstBytes Part(const std::uint8_t* part) { return {part, kPartSize}; }

// Replaces a ".pro" ending (any case) by ".zgfvom" in a file-name field.
void RepairFileEnding(le::Bytes part, std::size_t offset)
{
    // The field is written back only when the ending was replaced, so other names keep their
    // bytes. A name such as model.PRO becomes model.zgfvom.
    std::string name = le::RawText(part, offset, kFileCapacity);
    if (ReplaceEndingNoCase(name, ".pro", ".zgfvom"))
        le::SetRawText(part, offset, kFileCapacity, name);
}

// Id 12 goes into the reference and both codes; a negative id such as -5 is kept as the reference
// while both codes become 0. Either way the part starts with no geoid and no level model.
void InitPart(le::Bytes part, std::int32_t id)
{
    le::SetI32(part, OffReferenceId, id);
    le::SetI32(part, OffGeoidCode, id >= 0 ? id : 0);
    le::SetI32(part, OffSecondCode, id >= 0 ? id : 0);
    le::SetI32(part, OffGeoidKind, kNoGeoid);
    le::SetI32(part, OffLevelKind, kNoLevel);
}

} // namespace

void InitHeightLevelRecord(std::uint8_t* record, std::int32_t id)
{
    using Zel::geo2::codecs::HeightSettings;
    const le::Bytes r(record, HeightSettings::kSize);
    // Clearing comes first, so the fields not set below are zero whatever the buffer held, and the
    // settings read next come from defined bytes.
    le::Fill(r, 0, r.size());
    HeightSettings settings = HeightSettings::Read(r);
    settings.predefinedId = -999;
    settings.WriteTo(r);
    InitPart(r.subspan(HeightSettings::kOutputAt, kPartSize), id);
    InitPart(r.subspan(HeightSettings::kInputAt, kPartSize), id);
}

// Changes the part in place. A file name is cleared when its kind says there is no model, so that
// no leftover name survives, and gets its ending repaired when the kind is a file.
void RepairModelPart(std::uint8_t* part)
{
    const le::Bytes p = Part(part);
    const std::int32_t geoidKind = le::I32(p, OffGeoidKind);
    if (geoidKind == kNoGeoid)
        le::Fill(p, OffGeoidFile, kFileCapacity);
    else if (geoidKind == kGeoidFile)
        RepairFileEnding(p, OffGeoidFile);

    // Two stored values are mapped to the level kinds in use: 0 becomes kNoLevel, and the geoid's
    // file kind found in the level field becomes kLevelFile. This comes before the tests on the
    // file name, which rely on the corrected kind.
    std::int32_t levelKind = le::I32(p, OffLevelKind);
    if (levelKind == 0)
        levelKind = kNoLevel;
    else if (levelKind == kGeoidFile)
        levelKind = kLevelFile;
    le::SetI32(p, OffLevelKind, levelKind);
    if (levelKind == kNoLevel)
        le::Fill(p, OffLevelFile, kFileCapacity);
    else if (levelKind == kLevelFile)
        RepairFileEnding(p, OffLevelFile);
}

void RepairHeightLevelRecord(std::uint8_t* record)
{
    RepairModelPart(record + kFirstPart);
    RepairModelPart(record + kSecondPart);
}

void CopyRepairedHeightLevelRecord(std::uint8_t* destination, const std::uint8_t* source)
{
    // memmove allows the two buffers to overlap or to be the same one; with separate buffers the
    // source stays as it was.
    std::memmove(destination, source, kRecordSize);
    RepairHeightLevelRecord(destination);
}

// A file name counts only when the kind is a file, so leftovers under other kinds make no
// difference, and reference ids and codes are not compared at all. Kinds are compared as stored: a
// level kind of 0 differs from kNoLevel until RepairModelPart has run.
bool SameModelPart(const std::uint8_t* a, const std::uint8_t* b)
{
    const le::ConstBytes pa = Part(a);
    const le::ConstBytes pb = Part(b);
    const std::int32_t geoidKind = le::I32(pa, OffGeoidKind);
    if (geoidKind != le::I32(pb, OffGeoidKind))
        return false;
    if (geoidKind == kGeoidFile &&
        le::RawText(pa, OffGeoidFile, kFileCapacity) != le::RawText(pb, OffGeoidFile, kFileCapacity))
        return false;
    const std::int32_t levelKind = le::I32(pa, OffLevelKind);
    if (levelKind != le::I32(pb, OffLevelKind))
        return false;
    if (levelKind == kLevelFile &&
        le::RawText(pa, OffLevelFile, kFileCapacity) != le::RawText(pb, OffLevelFile, kFileCapacity))
        return false;
    // Values of 1.2500 and 1.2506 count as equal, 1.250 and 1.252 do not. A value that is not a
    // number makes the parts differ, as the comparison then fails.
    return std::fabs(le::F64(pa, OffValue) - le::F64(pb, OffValue)) <= 0.001;
}

// Besides the two parts, the number in the first four bytes must agree; other bytes outside the
// parts do not count.
bool SameHeightLevelRecord(const std::uint8_t* a, const std::uint8_t* b)
{
    return le::I32(le::ConstBytes(a, kRecordSize), 0) == le::I32(le::ConstBytes(b, kRecordSize), 0) &&
           SameModelPart(a + kFirstPart, b + kFirstPart) && SameModelPart(a + kSecondPart, b + kSecondPart);
}

// --- Datums -------------------------------------------------------------------------------

namespace {

using namespace DatumRecord;

constexpr double kWgs84InverseFlattening = 298.257223563;
constexpr double kGrs80InverseFlattening = 298.257222101;
constexpr double kEarthAxis = 6378137.0;

le::ConstBytes Datum(const std::uint8_t* datum) { return {datum, DatumRecord::kSize}; }
// The stored axis may be in another unit, and the factor turns it into metres. Comparisons use
// this product, so that the same ellipsoid matches whatever its unit.
double AxisInMeters(const std::uint8_t* d) { return le::F64(Datum(d), OffAxis) * le::F64(Datum(d), OffAxisFactor); }
double InverseFlattening(const std::uint8_t* d) { return le::F64(Datum(d), OffInverseFlattening); }
std::string DatumName(const std::uint8_t* d) { return le::RawText(Datum(d), OffName, DatumRecord::kNameCapacity); }
std::string EllipsoidName(const std::uint8_t* d)
{
    return le::RawText(Datum(d), OffEllipsoidName, kEllipsoidNameCapacity);
}

// The difference is taken relative to b, which is meant to be positive. For an earth axis of
// 6378137 m the tolerance is about 6.4 m. A zero b gives infinity or no number, and both fail the
// test.
bool RelativelyClose(double a, double b) { return std::fabs(a - b) / b <= 1e-6; }

// The tolerance does not separate WGS84 from GRS80: their inverse flattenings differ by about
// 0.0000015, while about 0.0003 is allowed. A datum on one passes for the other, so the callers
// need the names to decide.
bool OnEllipsoid(const std::uint8_t* d, double inverseFlattening)
{
    return RelativelyClose(AxisInMeters(d), kEarthAxis) && RelativelyClose(InverseFlattening(d), inverseFlattening);
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Accepts both GRS80 and GRS 1980, since the text needs just the start GRS and an 80 somewhere.
bool NamedGrs80(const std::uint8_t* d)
{
    const std::string e = EllipsoidName(d);
    return StartsWith(e, "GRS") && Contains(e, "80");
}

// Gives -1 without a datum, 0 for another ellipsoid, 1 when the numbers fit but the names do not,
// and 2 when both fit. The numbers come first, so a fitting name on a different ellipsoid still
// gives 0.
std::int32_t Classify(const std::uint8_t* d, double inverseFlattening, bool namesMatch)
{
    if (!d)
        return -1;
    if (!OnEllipsoid(d, inverseFlattening))
        return 0;
    return namesMatch ? 2 : 1;
}

} // namespace

bool IsEarthSizedEllipsoid(const std::uint8_t* datum, bool strict)
{
    if (!datum)
        return false;
    // Looks at the stored axis without its factor, on purpose for RepairDatumAxisFactor: the
    // question there is whether the number already reads as metres.
    const double axis = le::F64(Datum(datum), OffAxis);
    return strict ? axis >= 6370000.0 && axis <= 6380000.0 : axis >= 6300000.0 && axis <= 6400000.0;
}

bool RepairDatumAxisFactor(std::uint8_t* datum)
{
    if (!datum)
        return false;
    const le::Bytes d(datum, DatumRecord::kSize);
    if (le::F64(d, OffAxisFactor) != 1.0 && IsEarthSizedEllipsoid(datum, false))
        le::SetF64(d, OffAxisFactor, 1.0);
    return true;
}

bool SameEllipsoid(const std::uint8_t* a, const std::uint8_t* b)
{
    return a && b && RelativelyClose(AxisInMeters(a), AxisInMeters(b)) &&
           RelativelyClose(InverseFlattening(a), InverseFlattening(b));
}

// SameEllipsoid comes first because it also rejects null, which the name reads after it could not
// take. Names must agree exactly, including case.
bool SameDatum(const std::uint8_t* a, const std::uint8_t* b)
{
    return SameEllipsoid(a, b) && EllipsoidName(a) == EllipsoidName(b) && DatumName(a) == DatumName(b);
}

std::int32_t ClassifyWgs84Datum(const std::uint8_t* d)
{
    // Classify tests for null too, but its arguments are evaluated before the call and read the
    // names, so the test is needed here as well.
    if (!d)
        return -1;
    const std::string e = EllipsoidName(d);
    return Classify(d, kWgs84InverseFlattening, StartsWith(e, "WGS") && Contains(e, "84") && StartsWith(DatumName(d), "WGS"));
}

// Counterpart of ClassifyItrfDatum: on the same ellipsoid with a GRS80 name, a datum called
// ITRF2014 gets 1 here and 2 there, and other datum names get the reverse.
std::int32_t ClassifyGrs80Datum(const std::uint8_t* d)
{
    if (!d)
        return -1;
    return Classify(d, kGrs80InverseFlattening, NamedGrs80(d) && !StartsWith(DatumName(d), "ITRF"));
}

std::int32_t ClassifyItrfDatum(const std::uint8_t* d)
{
    if (!d)
        return -1;
    return Classify(d, kGrs80InverseFlattening, NamedGrs80(d) && StartsWith(DatumName(d), "ITRF"));
}

// Gives 0 for null or anything that is not an ITRF datum on GRS80, 1 for another realisation and 2
// for the one asked for.
std::int32_t MatchItrfRealisation(const std::uint8_t* datum, const std::string& realisation)
{
    if (!datum || !OnEllipsoid(datum, kGrs80InverseFlattening) || !NamedGrs80(datum))
        return 0;
    const std::string name = DatumName(datum);
    if (!StartsWith(name, "ITRF"))
        return 0;
    // Comparing the last two characters lets long and short years meet: ITRF2014 is reduced to 14,
    // which is found in ITRF14 as well as in ITRF2014, but not in ITRF2008.
    const std::string tail = realisation.size() > 2 ? realisation.substr(realisation.size() - 2) : realisation;
    return Contains(name, tail) ? 2 : 1;
}

std::int32_t MatchDatumDefinitions(const DatumDefinitionValues& a, const DatumDefinitionValues& b)
{
    // A zero stands for a missing number and makes the comparison impossible; it also keeps zero
    // out of the division in RelativelyClose.
    if (a.axis == 0.0 || a.inverseFlattening == 0.0 || b.axis == 0.0 || b.inverseFlattening == 0.0)
        return -1;
    if (!RelativelyClose(a.axis, b.axis) || !RelativelyClose(a.inverseFlattening, b.inverseFlattening))
        return 0;
    // The name test has a direction: a's names may be longer than b's, but not the reverse. A
    // first name "WGS84 (G1762)" in a fits "WGS84" in b, while swapping the two lowers the result
    // from 2 to 1.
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
} // namespace

// The old record has no header of its own, so a fresh one is stamped and the old bytes follow from
// byte 8 on: old byte 0 lands at 8, byte 147 at 155.
sSysEntry ConvertSystemRecord148(std::span<const std::uint8_t, kSystemRecord148Size> old)
{
    sSysEntry entry;
    entry.StampHeader();
    std::memcpy(entry.bytes.data() + kBodyAt, old.data(), kOldBodyBytes);
    // Forces the terminator, so that a body filled to its last byte cannot run on into the text
    // that starts right behind it.
    entry.bytes[kBodyAt + kOldBodyBytes - 1] = 0;
    return entry;
}

// The first 148 bytes have the layout of the older record, so that conversion is reused; the text,
// the numbers and the filter source are then added on top.
sSysEntry ConvertSystemRecord512(std::span<const std::uint8_t, kSystemRecord512Size> old)
{
    sSysEntry entry = ConvertSystemRecord148(old.first<kSystemRecord148Size>());
    const Zel::Codecs::SystemRecord512 record = Zel::Codecs::SystemRecord512::Read(old);
    std::memcpy(entry.bytes.data() + kTextAt, record.text.data(), kTextBytes);
    entry.bytes[kTextAt + kTextBytes - 1] = 0;
    // The numbers lie side by side, four bytes each, so values[2] goes 8 bytes behind OffValue680.
    // ConvertSystemRecordTo512 uses the same places in reverse.
    for (std::size_t i = 0; i < record.values.size(); ++i)
        entry.SetInt32(sSysEntry::OffValue680 + 4 * i, record.values[i]);
    entry.bytes[sSysEntry::OffFilterSourceIp] = record.filterSource;
    return entry;
}

// Reverse of ConvertSystemRecord512. What the current record holds beyond the body, the first
// text, the numbers and the filter source has no place in the old layout and is lost.
void ConvertSystemRecordTo512(const sSysEntry& entry, std::span<std::uint8_t, kSystemRecord512Size> old)
{
    using Zel::Codecs::SystemRecord512;
    // Cleared first, so that bytes WriteTo may leave out are zero and not remains of the caller's
    // buffer.
    std::memset(old.data(), 0, old.size());
    SystemRecord512 record;
    std::copy_n(entry.bytes.begin() + kBodyAt, record.body.size(), record.body.begin());
    // Both texts get their terminator again here, as the copied bytes of the current record need
    // not end in one.
    record.body.back() = 0;
    std::copy_n(entry.bytes.begin() + kTextAt, record.text.size(), record.text.begin());
    record.text.back() = 0;
    record.marker = SystemRecord512::kMarker;
    for (std::size_t i = 0; i < record.values.size(); ++i)
        record.values[i] = entry.GetInt32(sSysEntry::OffValue680 + 4 * i);
    record.filterSource = entry.bytes[sSysEntry::OffFilterSourceIp];
    record.WriteTo(old);
}


// Survey unit texts, units per observation type, number masks and the
// document defaults shown in survey units.
#include <cmath>

#include "database/codecs/ObjectRecords.h"
#include "document/SubBlockFields.h"
#include "document/ComboSources.h"
#include "document/DocumentStrings.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "database/records/SurveyUnitRecord.h"
#include "foundation/geometry/NumericFunctions.h"
#include "foundation/text/StringFunctions.h"

using namespace subblockfields;

namespace {

// Positions in settings.formats.resolutions; the values must stay in step with the order of that
// array.
enum ResolutionIndex { ResGeo = 0, ResAngle = 1, ResLength = 2, ResSpeed = 3 };

// The numbered unit (1 to 13) whose factor equals `factor`; 0 when none.
int NumberedUnitOf(double factor)
{
    const int code = Zel::SurveyUnits::GetUnitConstant(factor);
    // The user-defined code becomes 0, so that callers can test the result as "has a table entry".
    return code == Zel::UnitUserDefined ? 0 : code;
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& s, std::size_t count)
{
    // Counts characters, not bytes: the inner loop also steps over the continuation bytes
    // (10xxxxxx), so no character is cut in two. For "mü" and a count of 2, end stops at 3.
    std::size_t end = 0;
    for (std::size_t n = 0; end < s.size() && n < count; ++n)
        do
            ++end;
        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80);
    return s.substr(0, end);
}

// Object records whose defaults follow the document's: all but vessels.
template <typename F>
void ForEachDefaultedObject(const CItemDataArray& items, F&& f)
{
    ForEachBlock(items, Zel::Codecs::ObjectRecord::kId, [&](const sP2Block& b, int) {
        if (!IsVesselObjectType(Zel::Codecs::ObjectRecord::ReadType(b.Bytes())))
            f(b);
    });
}

}  // namespace

int UnitContext::Resolution(int index) const
{
    const std::int32_t v = settings.formats.resolutions[static_cast<std::size_t>(index)];
    // A negative stored value means that none is set and gives 3 decimals. The index is not
    // checked, so pass a ResolutionIndex.
    return v < 0 ? 3 : v;
}

// ---- Survey unit texts ----------------------------------------------------------------

std::string UnitContext::GetUnitName(bool perSecond) const
{
    const sP2Block* unit = FirstOfType(items, recSurveyUnit);
    if (!unit || !SurveyUnitRecord::Holds(unit->Bytes()))
        return DocString(1107);
    const int n = NumberedUnitOf(SurveyUnitRecord::Factor(unit->Bytes()));
    // A factor found in the unit table takes the table's name; only a unit of the user's own shows
    // the name from its record.
    const std::string name = n ? units.GetUnitName(n) : SurveyUnitRecord::Name(unit->Bytes());
    return perSecond ? UnitPerSecondName(name) : name;
}

std::string UnitContext::GetUnitAbbreviation(bool perSecond) const
{
    const sP2Block* unit = FirstOfType(items, recSurveyUnit);
    if (!unit || !SurveyUnitRecord::Holds(unit->Bytes()))
        return {};
    const int n = NumberedUnitOf(SurveyUnitRecord::Factor(unit->Bytes()));
    // A user-defined unit has no abbreviation of its own, so the first four characters of its name
    // serve in lower case: "Cubit" gives "cubi".
    const std::string abbr =
        n ? units.GetUnitAbbr(n) : ToLowerCopy(FirstCharacters(SurveyUnitRecord::Name(unit->Bytes()), 4));
    return perSecond ? UnitPerSecondAbbreviation(abbr) : abbr;
}

std::string UnitContext::GetUnitAbbreviationForFactor(double factorToMeters, bool perSecond) const
{
    const int n = NumberedUnitOf(factorToMeters);
    // Only a factor is known here, with no record to take a name from, so an unmatched one has an
    // empty abbreviation.
    const std::string abbr = n ? units.GetUnitAbbr(n) : std::string();
    return perSecond ? UnitPerSecondAbbreviation(abbr) : abbr;
}

ComboList UnitContext::FillUnitNameCombo(int count) const
{
    ComboList list;
    for (int i = 1; i <= count; ++i)
        list.push_back({units.GetUnitName(i), i});
    return list;
}

// ---- Units of observations --------------------------------------------------------------

NameList UnitContext::BuildUnitList(std::int32_t t) const
{
    // The order of the codes is the order of the list, so the same units can appear differently:
    // type 43 gives 25, 0, 1 and type 32 gives 0, 1, 25. A type that no branch names gets an empty
    // list.
    std::vector<std::int32_t> codes;
    auto in = [t](std::int32_t lo, std::int32_t hi) { return t >= lo && t <= hi; };
    auto any = [t](std::initializer_list<std::int32_t> v) { return std::find(v.begin(), v.end(), t) != v.end(); };
    if (t == 1)
        codes = {0, 1, 8, 9};
    else if (any({2, 3}))
        codes = {10, 11, 2, 8, 9};
    else if (in(4, 7))
        codes = {0, 1, 2, 8, 9};
    else if (in(8, 13) || any({46, 47, 49}) || in(92, 94))
        codes = {3, 4, 5, 6, 7};
    else if (any({57, 30, 31}))
        codes = {3};
    else if (any({20, 33, 54, 62, 64, 65, 73, 74}))
        codes = {0};
    else if (any({21, 22}))
        codes = {0, 10};
    else if (t == 23)
        codes = {11};
    else if (any({32, 48, 68, 69}))
        codes = {0, 1, 25};
    else if (in(37, 40) || t == 71)
        codes = {25};
    else if (in(43, 45) || any({60, 66, 97}) || in(50, 52) || any({59, 88}))
        codes = {25, 0, 1};
    else if (any({56, 67, 77, 108, 109, 113}) || in(102, 104))
        codes = {20, 21, 22, 23, 24};
    else if (any({70, 95}) || in(105, 107))
        codes = {12, 18};
    else if (any({81, 83}))
        codes = {20};
    else if (t == 82)
        codes = {13};
    else if (t == 86)
        codes = {14};
    else if (t == 87)
        codes = {15};
    else if (any({61, 80, 84, 85}))
        codes = {26};
    else if (t == 91)
        codes = {27, 29, 28, 30};
    else if (in(99, 101))
        codes = {31};
    else if (any({34, 36, 58}))
        codes = {8};
    NameList list;
    for (std::int32_t code : codes)
        list.push_back({GetUnitDisplayName(code, false, units), code});
    return list;
}

ComboList UnitContext::FillUnitCombo(std::int32_t observationType) const { return BuildUnitList(observationType); }

ComboList UnitContext::FillUnitComboFromCodes(const std::set<std::int32_t>& codes) const
{
    ComboList list;
    // The set yields ascending codes without duplicates, unlike the hand-ordered lists of
    // BuildUnitList.
    for (std::int32_t code : codes)
        list.push_back({GetUnitDisplayName(code, false, units), code});
    return list;
}

int UnitContext::GetDecimalsForValueKind(std::int32_t code) const
{
    if ((code >= 3 && code <= 7) || code == 32)
        return Resolution(ResAngle);
    if (code == 0 || code == 1 || code == 25)
        return Resolution(ResLength);
    if (code >= 19 && code <= 24)
        return Resolution(ResSpeed);
    return 3;
}

bool UnitContext::HighCoordinatePrecision() const
{
    for (const std::int32_t kind : {32, 68, 69})
        if (GetDecimalsForValueKind(kind) > 3)
            return true;
    return false;
}

// ---- Number masks and small texts -------------------------------------------------------

std::string UnitContext::MakeNumberMask(int integerDigits, int decimals)
{
    // The '#' places are optional digits in front of one fixed 0: 4 digits with 2 decimals give
    // "####0.00", with 0 decimals "####0". Negative digit counts are taken as 0.
    std::string mask(static_cast<std::size_t>(std::max(integerDigits, 0)), '#');
    if (decimals <= 0)
        return mask + "0";
    return mask + "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

std::string UnitContext::GetNumberMask(std::int32_t observationType, int integerDigits, int multiplier) const
{
    // Type 0 is shown as a whole number, the one case that skips the minimum of one decimal below.
    if (observationType == 0)
        return MakeNumberMask(integerDigits, 0);
    int decimals = 3;
    switch (observationType) {
    case 1: decimals = Resolution(ResLength); break;
    case 8: decimals = Resolution(ResAngle); break;
    case 32:
    case 68:
    case 69: decimals = Resolution(ResGeo); break;
    case 56: decimals = Resolution(ResSpeed); break;
    default: break;
    }
    // The multiplier scales the number of decimals, not the value: a length resolution of 2 with
    // multiplier 2 shows 4 decimals.
    if (multiplier > 1)
        decimals *= multiplier;
    return MakeNumberMask(integerDigits, std::max(decimals, 1));
}

std::string UnitContext::GetQualityIndicatorName(std::int32_t kind)
{
    // The text ids are indexed by kind and do not simply ascend: kind 3 uses 42491 and kind 4 uses
    // 42490. A kind outside 0 to 4 gets text 1107.
    static constexpr std::int32_t kIds[] = {42487, 42488, 42489, 42491, 42490};
    return DocString(kind >= 0 && kind <= 4 ? kIds[kind] : 1107);
}

std::string UnitContext::GetAxisLetter(std::int32_t observationType) { return observationType == 30 ? "N" : "E"; }

// ---- Document defaults in survey units ----------------------------------------------------

float UnitContext::GetDefaultOffsetSd(std::int32_t objectId) const
{
    // The setting is in metres and converted on the way out; a pipe bundle then multiplies the
    // common value by its own factor.
    float value = static_cast<float>(units.MetersToUnits(settings.quality.offsetSD));
    if (GetObjectType(objectId) == otPipeBundle)
        value *= static_cast<float>(settings.quality.scaleBundleSD);
    return value;
}

void UnitContext::SetDefaultOffsetSd(std::int32_t objectId, float value)
{
    const double meters = units.UnitsToMeters(value);
    if (GetObjectType(objectId) != otPipeBundle)
        settings.quality.offsetSD = meters;
    else if (settings.quality.offsetSD > 0.0)
        settings.quality.scaleBundleSD = RoundToInt(meters / settings.quality.offsetSD);
}

float UnitContext::GetDefaultTideSd() const { return static_cast<float>(units.MetersToUnits(settings.quality.tideSD)); }

void UnitContext::SetDefaultTideSd(float value)
{
    // Compared in survey units with exactly what the getter returns, so handing back an unchanged
    // value neither shifts the stored metres by a rounding step nor overwrites the object records.
    if (value == GetDefaultTideSd())
        return;
    settings.quality.tideSD = units.UnitsToMeters(value);
    // The setting is kept in metres, but the object records receive the value in survey units, as
    // entered.
    ForEachDefaultedObject(items, [value](const sP2Block& b) { Set<float>(&b, 28, value); });
}

float UnitContext::GetNavLatencySeconds() const { return static_cast<float>(settings.timing.navLatency * 0.001); }

void UnitContext::SetNavLatencySeconds(float seconds)
{
    if (seconds == GetNavLatencySeconds())
        return;
    const double ms = static_cast<double>(seconds) * 1000.0;
    // Held by reference so that the next statement can keep the old latency when the input is NaN,
    // infinite or outside the 32-bit range.
    std::int32_t& latency = settings.timing.navLatency;
    // To the nearest millisecond: a float's 0.029 (0.0289999992) stays 29 ms.
    latency = std::isfinite(ms) && std::fabs(ms) < 2147483647.0 ? static_cast<std::int32_t>(std::lround(ms)) : latency;
    // The records hold seconds as a float and get the input unrounded: 0.0294 s is stored as 29 ms
    // in the settings and as 0.0294 here.
    ForEachDefaultedObject(items, [seconds](const sP2Block& b) { Set<float>(&b, 8, seconds); });
}

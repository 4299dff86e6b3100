/*
 * Keeps the values behind the datum and survey-unit dialogs consistent while they are edited. The
 * state lives in plain structs owned by the caller: one function builds the struct from defaults
 * or stored values, the edit functions change it in place, and the checks read it without changing
 * it. The datum edit functions expect the typed value to be in the struct already and recompute
 * what depends on it. A check that fails shows its message and returns the id of the field, while
 * 0 means it passed. Axes are held in the dialog's unit; those of the catalogue are taken as
 * metres.
 */
#include "geodetic-editors/core/DialogRules.h"

#include <cmath>

#include <algorithm>
#include <cctype>
#include <span>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/DatumCatalogue.h"
#include "database/codecs/GeodeticRecords.h"
#include "geodesy/ShiftCatalogue.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

namespace Zel::GeodeticEditors {

namespace {

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Searching backwards from position 0 can match at the start alone. An empty start matches any
// text.
bool StartsWithNoCase(const std::string& text, const std::string& start)
{
    return Lower(text).rfind(Lower(start), 0) == 0;
}

// Hands the field id back, so a check can show its message and leave in one return statement.
int Refuse(int field, const char* message)
{
    ShowMessage(message, "", MB_OK | MB_ICONWARNING);
    return field;
}

}  // namespace

EditDatumValues NewDatumValues(const std::string& name, double metresPerUnit)
{
    EditDatumValues v;
    v.metresPerUnit = metresPerUnit > 0.0 ? metresPerUnit : 1.0;
    v.name = name.empty() ? "New datum" : name;
    v.ellipsoidName = "New ellipsoid";
    // The axis is in metres before the division: with a factor of 0.3048 it becomes about
    // 20925646.33.
    v.semiMajorAxis = 6378137.0 / v.metresPerUnit;
    v.inverseFlattening = 298.257223563;
    v.semiMinorAxis = SemiMinorAxis(v.semiMajorAxis, v.inverseFlattening);
    return v;
}

EditDatumValues DatumValuesOf(const std::uint8_t* record, std::size_t size)
{
    const auto d = Zel::geo2::codecs::DatumRecord::Read(std::span<const std::uint8_t>(record, size));
    EditDatumValues v;
    v.name = d.name;
    v.ellipsoidName = d.ellipsoidName;
    // The record has one shift id and method for two uses, and the method tells them apart: 8900
    // fills the meridian pair, another method with an id above 0 the option pair. The pair not
    // filled stays 0.
    if (d.shiftMethod == 8900) {
        v.meridian = d.shiftId;
        v.meridianMethod = d.shiftMethod;
    } else if (d.shiftId > 0) {
        v.option = d.shiftId;
        v.optionMethod = d.shiftMethod;
    }
    v.semiMajorAxis = d.semiMajorAxis;
    v.inverseFlattening = d.inverseFlattening;
    v.metresPerUnit = d.metresPerUnit > 0.0 ? d.metresPerUnit : 1.0;
    v.survey = d.id == 1;
    v.semiMinorAxis = SemiMinorAxis(v.semiMajorAxis, v.inverseFlattening);
    return v;
}

void LoadEllipsoid(EditDatumValues& v, const CSpheroidList& spheroids, std::int32_t id)
{
    const CSpheroidInfo* e = spheroids.FindById(id);
    if (!e)
        return;
    v.spheroidId = id;
    v.semiMajorAxis = e->semiMajorAxis / v.metresPerUnit;
    // A catalogue entry without a minor axis gets it from the major axis and flattening in metres,
    // before the division by the factor.
    v.semiMinorAxis =
        (e->semiMinorAxis > 0.0 ? e->semiMinorAxis : SemiMinorAxis(e->semiMajorAxis, e->inverseFlattening)) /
        v.metresPerUnit;
    v.inverseFlattening = e->inverseFlattening;
    v.ellipsoidName = e->name.substr(0, Zel::geo2::codecs::DatumRecord::kMaxEllipsoidName);
    // The axes are catalogue lengths again, so a later change of the factor rescales them even if
    // they had been typed before.
    v.axesFollowFactor = true;
}

void OnAxesEdited(EditDatumValues& v)
{
    // A typed axis is meant in the unit shown, so OnFactorEdited must leave it alone from here on.
    v.axesFollowFactor = false;
    if (v.semiMajorAxis != v.semiMinorAxis)
        v.inverseFlattening = InverseFlatteningFromAxes(v.semiMajorAxis, v.semiMinorAxis);
    else
        v.inverseFlattening = 0.0;
}

void OnFlatteningEdited(EditDatumValues& v)
{
    v.axesFollowFactor = false;
    // An inverse flattening of 0 gives no minor axis to compute, so the old one stays.
    if (v.inverseFlattening != 0.0)
        v.semiMinorAxis = SemiMinorAxis(v.semiMajorAxis, v.inverseFlattening);
}

void OnFactorEdited(EditDatumValues& v, double before)
{
    if (!v.axesFollowFactor || v.metresPerUnit == 0.0 || before == v.metresPerUnit)
        return;
    // Length in metres is value times factor, so the value grows by old / new. From 1 to 0.3048, c
    // is about 3.28084 and 6378137 becomes about 20925646.33.
    const double c = before / v.metresPerUnit;
    v.semiMajorAxis *= c;
    v.semiMinorAxis *= c;
}

CatalogueEntries DatumOptions(CShiftList& shifts, std::int32_t spheroidId)
{
    CatalogueEntries entries{{0, "Not Applicable"}};
    for (const CShiftInfo& e : shifts.Entries())
        if ((e.method == 3 || e.method == 8900) &&
            (e.firstSpheroidId == spheroidId || e.secondSpheroidId == spheroidId))
            entries.emplace_back(e.id, e.name);
    // The first entry reads differently once there is something to choose from.
    if (entries.size() > 1)
        entries[0].second = "Not Used";
    return entries;
}

CatalogueEntries PrimeMeridians(CShiftList& shifts)
{
    CatalogueEntries entries{{0, "Greenwich"}};
    // Greenwich already stands in the list as number 0, so the catalogue's own entry is left out
    // whatever its case.
    for (const CShiftInfo& e : shifts.Entries())
        if (e.method == 8900 && Lower(e.name) != "greenwich")
            entries.emplace_back(e.id, e.name);
    return entries;
}

void SelectDatumOption(EditDatumValues& v, CShiftList& shifts, std::int32_t option)
{
    v.option = option;
    const CShiftInfo* e = option > 0 ? shifts.FindShiftInfo(option) : nullptr;
    // Number 0, an unknown number or a prime meridian entry clears the option and leaves the
    // meridian as it was.
    if (!e || e->method == 8900) {
        v.option = v.optionMethod = 0;
        return;
    }
    v.optionMethod = e->method;
    v.meridian = v.meridianMethod = 0;
}

void SelectPrimeMeridian(EditDatumValues& v, CShiftList& shifts, std::int32_t meridian)
{
    v.meridian = meridian;
    const CShiftInfo* e = meridian > 0 ? shifts.FindShiftInfo(meridian) : nullptr;
    if (!e || e->method != 8900) {
        v.meridian = v.meridianMethod = 0;
        return;
    }
    v.meridianMethod = e->method;
    // A datum record has room for one shift id and method, so choosing a meridian gives up the
    // option.
    v.option = v.optionMethod = 0;
}

int CheckDatumField(const EditDatumValues& v, int field)
{
    // Each field's value must be finite and above its bound.
    static const struct {
        int field;
        double EditDatumValues::*value;
        double above;
        const char* message;
    } kRanges[] = {
        {1004, &EditDatumValues::semiMajorAxis, 0.0, "Semi-major axis must be greater than 0"},
        {1005, &EditDatumValues::semiMinorAxis, 0.0, "Semi-minor axis must be greater than 0"},
        {1006, &EditDatumValues::inverseFlattening, 1.0, "Inverse flattening must be greater than 1"},
        {1007, &EditDatumValues::metresPerUnit, 0.0, "Conversion factor must be greater than 0"},
    };
    // The bound itself is refused, so an inverse flattening of exactly 1 fails. NaN and infinity
    // fail too, and a field id that is not in the table passes.
    for (const auto& r : kRanges)
        if (r.field == field && !(std::isfinite(v.*r.value) && v.*r.value > r.above))
            return Refuse(field, r.message);
    return 0;
}

int CheckDatumValues(const EditDatumValues& v)
{
    if (v.name.empty())
        return Refuse(1001, "No datum name defined");
    if (v.ellipsoidName.empty())
        return Refuse(1003, "No spheroid name defined");
    if (const int field = CheckDatumField(v, 1004))
        return field;
    if (const int field = CheckDatumField(v, 1005))
        return field;
    // Compared after both axes are known to be finite and positive. Equal axes pass here.
    if (v.semiMinorAxis > v.semiMajorAxis)
        return Refuse(1004, "Semi-major axis must be greater than semi-minor axis");
    if (const int field = CheckDatumField(v, 1006))
        return field;
    if (const int field = CheckDatumField(v, 1007))
        return field;
    return 0;
}

UnitDialogState OpenUnitDialog(const std::string& name, double metresPerUnit)
{
    UnitDialogState s;
    s.name = s.userName = name;
    s.metresPerUnit = s.userMetresPerUnit = metresPerUnit;
    const SurveyUnits units;
    for (int code = 1; code <= 14; ++code)
        s.entries.push_back({units.GetUnitName(code), code});
    for (std::size_t i = 0; i < s.entries.size(); ++i)
        if (s.entries[i].name == name) {
            s.selected = static_cast<int>(i);
            break;
        }
    // Must precede SelectUnit: it settles which entry is selected, appending one if no entry
    // begins with the name. SelectUnit then takes name and factor from that entry, so a predefined
    // unit replaces the factor passed in.
    DropDownUnits(s);
    SelectUnit(s, s.selected);
    return s;
}

void DropDownUnits(UnitDialogState& s)
{
    for (std::size_t i = 0; i < s.entries.size(); ++i)
        if (StartsWithNoCase(s.entries[i].name, s.name)) {  // an empty name begins the first
            s.selected = static_cast<int>(i);
            return;
        }
    s.entries.push_back({s.name, 14});
    s.selected = static_cast<int>(s.entries.size() - 1);
}

void SelectUnit(UnitDialogState& s, int index)
{
    // An index outside the list, such as the initial -1, changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= s.entries.size())
        return;
    s.selected = index;
    const UnitEntry& e = s.entries[static_cast<std::size_t>(index)];
    s.name = e.name;
    if (e.code < 14) {
        const SurveyUnits units;
        s.name = units.GetUnitName(e.code);
        s.metresPerUnit = units.GetConvToMeters(e.code);
        s.factorEditable = false;
    } else {
        // The user's factor is kept apart from the shown one, so going to a predefined unit and
        // back brings it back.
        s.userName = s.name;
        s.metresPerUnit = s.userMetresPerUnit;
        s.factorEditable = true;
    }
}

void FactorEdited(UnitDialogState& s, double factor)
{
    s.metresPerUnit = factor;
    if (s.selected >= 0 && s.entries[static_cast<std::size_t>(s.selected)].code > 13)
        s.userMetresPerUnit = factor;
}

int CheckUnit(const UnitDialogState& s)
{
    if (s.name.empty())
        return Refuse(1209, "No survey unit name defined");
    // Written as a negated comparison so that NaN is refused as well.
    if (!(s.metresPerUnit > 0.0))
        return Refuse(1007, "Conversion factor must be greater than 0");
    return 0;
}

}  // namespace Zel::GeodeticEditors

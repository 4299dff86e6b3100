#pragma once
// The rules of the datum and survey-unit dialogs: the recomputation of the
// ellipsoid values when one of them is edited, the catalogue look-ups and
// the OK checks in their order.
#include <cstdint>
#include <string>
#include <vector>

class CDatumList;
class CShiftList;
class CSpheroidList;

namespace Zel::GeodeticEditors {

struct EditDatumValues {
    std::string name;
    std::string ellipsoidName;
    double semiMajorAxis = 0.0;  // in the unit of metresPerUnit
    double semiMinorAxis = 0.0;
    double inverseFlattening = 0.0;
    double metresPerUnit = 1.0;
    std::int32_t spheroidId = 0;
    std::int32_t option = 0, optionMethod = 0;
    std::int32_t meridian = 0, meridianMethod = 0;
    bool survey = false;
    bool axesFollowFactor = true;
};

// A new datum: "New datum" (or `name`), "New ellipsoid", WGS 84 axes in the unit.
EditDatumValues NewDatumValues(const std::string& name, double metresPerUnit);
// The values of an existing datum record (72 bytes).
EditDatumValues DatumValuesOf(const std::uint8_t* record, std::size_t size);

// Loads the ellipsoid of the catalogue number; nothing when it is unknown.
void LoadEllipsoid(EditDatumValues& v, const CSpheroidList& spheroids, std::int32_t id);
// Axis typed: the inverse flattening follows; equal axes make a sphere (0),
// which OK then refuses rather than keeping a flattening the axes deny.
void OnAxesEdited(EditDatumValues& v);
void OnFlatteningEdited(EditDatumValues& v);
// The factor changed from `before`: the axes keep their length in metres
// while they follow the factor.
void OnFactorEdited(EditDatumValues& v, double before);

// The entries of the option and meridian lists: (number, name).
using CatalogueEntries = std::vector<std::pair<std::int32_t, std::string>>;
CatalogueEntries DatumOptions(CShiftList& shifts, std::int32_t spheroidId);
CatalogueEntries PrimeMeridians(CShiftList& shifts);
// Selects the option (or the meridian), clearing the other when set.
void SelectDatumOption(EditDatumValues& v, CShiftList& shifts, std::int32_t option);
void SelectPrimeMeridian(EditDatumValues& v, CShiftList& shifts, std::int32_t meridian);

// The OK checks: the failing field's id (1001, 1003, 1004, 1005, 1006, 1007)
// after showing the message, 0 when all pass.
int CheckDatumValues(const EditDatumValues& v);
// The range check of one number field as it is left (1004 semi-major axis,
// 1005 semi-minor axis, 1006 inverse flattening, 1007 factor), before any
// value is recomputed from it: the field's id after the message naming it,
// 0 when it is in range. How the axes stand to each other is left to OK.
int CheckDatumField(const EditDatumValues& v, int field);

// Survey unit dialog.
struct UnitEntry {
    std::string name;
    std::int32_t code = 0;  // 1..13 predefined, 14 user-defined
};
struct UnitDialogState {
    std::vector<UnitEntry> entries;
    int selected = -1;
    std::string name;
    double metresPerUnit = 1.0;
    std::string userName;
    double userMetresPerUnit = 1.0;
    bool factorEditable = false;
};
// The state at opening: the list from the unit library, the given name and factor.
UnitDialogState OpenUnitDialog(const std::string& name, double metresPerUnit);
// The list dropped down: the first entry starting with the name (no case),
// else the name appended as a user-defined entry.
void DropDownUnits(UnitDialogState& s);
void SelectUnit(UnitDialogState& s, int index);
// The factor edit left: the factor of the user-defined entry is kept.
void FactorEdited(UnitDialogState& s, double factor);
// The OK checks: 1209 or 1007 after the message, 0 when they pass.
int CheckUnit(const UnitDialogState& s);

}  // namespace Zel::GeodeticEditors

#pragma once
// The rules of the observation parameter page, without widgets: the values of
// the selected observations read into one set of shown values, which of them
// may be edited, which controls show, a unit change, and the apply step that
// writes the modified values (with the two correction orders) back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "systems/drivers/ComboList.h"

class CItemData;

namespace Zel {
class SurveyUnits;
}

namespace Zel::SystemEditors {

namespace ObsBits {
constexpr std::uint32_t Name = 0x1, Unit = 0x2, SpeedUnit = 0x4, Sd = 0x10, Fixed = 0x20, Variable = 0x40, Scale = 0x80,
                        Speed = 0x100, LaneWidth = 0x200, Frequency = 0x400, Squared = 0x800, ReferenceLevel = 0x4000;
constexpr std::uint32_t All =
    Name | Unit | SpeedUnit | Sd | Fixed | Variable | Scale | Speed | LaneWidth | Frequency | Squared | ReferenceLevel;
}  // namespace ObsBits

inline constexpr const char* kObsFormulaText =
    "\r\nApply (C-O) offsets first:\r\nCORR = (Squared term factor * RAW^2) + Scale factor * (RAW + Fixed + "
    "Variable C-O)\r\n\r\nApply scale factor first:\r\nCORR = (Squared term factor * RAW^2) + Scale factor * RAW + "
    "Fixed + Variable C-O\r\n";
inline constexpr const char* kObsUnappliedQuestion =
    "Some of the observation properties were modified but were not updated.\n\nDo you wish to apply the modified "
    "properties to the selected observations?";
inline constexpr const char* kNoUnitMessage = "No valid measurement unit code is specified";

// The values the page shows.
struct ObsParamValues {
    std::string name;
    std::int32_t type = -1;
    std::int32_t unit = -1;
    float sd = 999.0f;
    double fixed = 0.0, variable = 0.0, scale = 1.0, speed = 0.0;
    double laneWidth = 0.0, frequency = 0.0, squared = 0.0;
    std::int32_t speedUnit = 0;
    std::int32_t referenceLevel = 0;
    int order = 0;  // 0 offsets first, 1 scale factor first
};

struct ObsParamVisibility {
    bool squared = false, speed = false, frequency = false, speedUnit = false, referenceLevel = false;
    bool laneWidth = false;
};
ObsParamVisibility ObsParamVisible(std::int32_t unit, std::int32_t type);

// The factor that takes a value in unit `from` into unit `to` (the ratio of
// their display factors); 0 when either has none.
double UnitChangeFactor(std::int32_t from, std::int32_t to, const Zel::SurveyUnits& units);

// The refusal of a typed value of the bit's edit, empty when it is allowed:
// a scale factor and a propagation speed above 0, an SD and a comparison
// frequency not below 0.
std::string ObsParamValueRefusal(std::uint32_t bit, double value);

// The speed unit and reference level choices of a type.
ComboList SpeedUnitChoices(std::int32_t type, const Zel::SurveyUnits& units);
ComboList ReferenceLevelChoices(std::int32_t type);

class ObsParamModel {
public:
    // `allowedUnits(type)`: the unit list of an observation type.
    ObsParamModel(const Zel::SurveyUnits& units, std::function<ComboList(std::int32_t)> allowedUnits);

    // Reads the selected items (indices into `items`, list order). Never
    // changes a record. `driverDefined`: names are not editable.
    void ReadSelection(const std::vector<std::unique_ptr<CItemData>>& items, const std::vector<int>& selected,
                       bool driverDefined);
    // A unit chosen: SD and both corrections rescaled from the old unit.
    void ChangeUnit(std::int32_t unit);
    // An edited value: its bit joins the modified set.
    void Modify(std::uint32_t bit) { m_modified |= bit; }
    // The correction order radio.
    void SetOrder(int order);

    // The apply step over the selected items. `finishCheck`: first the unit
    // check over all items (a generic observation's unit becomes 26). Returns
    // the refusal text, empty on success. Clears the modified set.
    std::string Apply(std::vector<std::unique_ptr<CItemData>>& items, const std::vector<int>& selected,
                      bool finishCheck);

    ObsParamValues values;
    std::uint32_t modified() const { return m_modified; }
    std::uint32_t editable() const { return m_editable; }
    bool unitsDiffer() const { return m_unitsDiffer; }
    void ClearModified() { m_modified = 0; }
    // The unit list shown (empty selection when the units differ).
    const ComboList& unitChoices() const { return m_unitChoices; }
    const ComboList& speedUnitChoices() const { return m_speedUnitChoices; }
    const ComboList& referenceLevelChoices() const { return m_levelChoices; }

private:
    const Zel::SurveyUnits& m_units;
    std::function<ComboList(std::int32_t)> m_allowedUnits;
    std::uint32_t m_modified = 0;
    std::uint32_t m_editable = 0;
    bool m_unitsDiffer = false;
    ComboList m_unitChoices, m_speedUnitChoices, m_levelChoices;
};

}  // namespace Zel::SystemEditors

#pragma once
// Number edits and grid cells of the sensor pages: reading an edit or a
// cell as a number (a bad entry is refused with the framework's message,
// never taken as 0) and drop-down cells chosen by item data.
#include <cstdint>
#include <optional>
#include <string>

#include "database/codesets/HeaderRecordIds.h"
#include "system-editors/core/FieldLimits.h"
#include "systems/drivers/ComboList.h"

class GridView;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace Zel::SystemEditors {

// A warning box with the program's caption.
void Warn(const std::string& text);

// The edit's number; on a bad entry with `refuse` the message is shown and
// the edit focused. Empty on a bad entry.
std::optional<double> EditReal(QLineEdit* edit, bool refuse);
std::optional<std::int32_t> EditInteger(QLineEdit* edit, bool refuse);
// As EditReal, and a number outside `limits` (in units of `factor`, see
// ScaledLimitsRefusal) is refused by the field's name too.
std::optional<double> EditRealIn(QLineEdit* edit, const RealLimits& limits, bool refuse, double factor = 1.0);
std::optional<std::int32_t> EditIntegerIn(QLineEdit* edit, std::int32_t low, std::int32_t high, bool refuse);

// A drop-down cell of `list` showing the entry of `data`; without one it
// shows the first entry (or, when not asked, nothing) and gives that entry's data back
// through `shown` (-1 none).
void SetComboCell(GridView& grid, int row, int column, std::uint32_t kind, const ComboList& list, std::int32_t data,
                  std::int32_t* shown = nullptr, bool firstWhenMissing = true);
// The item data of a drop-down cell's shown entry; -1 when it shows none.
std::int32_t ComboCellData(const GridView& grid, int row, int column);
// A number cell's value; a trailing unit sign (as "°") is ignored.
std::optional<double> CellReal(const GridView& grid, int row, int column);
// Selects the cell, focuses the grid and shows the message.
void RefuseCell(GridView& grid, int row, int column, const std::string& text);

}  // namespace Zel::SystemEditors

namespace Zel::SystemEditors {

// The "Sound Velocity" group of the sounder pages: the two source buttons
// (from the unit, typed), the velocity edit and its unit label.
struct VelocityGroup {
    QRadioButton* fromUnit = nullptr;
    QRadioButton* manual = nullptr;
    QLineEdit* velocity = nullptr;
    QLabel* unit = nullptr;
};
VelocityGroup MakeVelocityGroup(QWidget* parent, QVBoxLayout* layout);
// 0 from the unit, 1 typed, -1 neither chosen.
int VelocitySource(const VelocityGroup& group);
void SetVelocitySource(const VelocityGroup& group, int source);

}  // namespace Zel::SystemEditors

class UnitContext;

namespace Zel::SystemEditors {

// The source's effect: from the unit disables the edit and labels it in
// metres per second; typed enables it and labels it in survey units per
// second; neither chosen leaves both.
void ShowVelocitySource(const VelocityGroup& group, const UnitContext& doc);

}  // namespace Zel::SystemEditors

class CItemData;

namespace Zel::SystemEditors {

// A system mounted on an object: item type 26, the three type-specific words
// of the system record 0.
void ClearSystemKeys(CItemData& item);

}  // namespace Zel::SystemEditors

class QCheckBox;

namespace Zel::SystemEditors {

struct ComboRow;

// The "Location" group with "&Object:" and its "+" (objects "object", "newObject").
ComboRow MakeObjectGroup(QWidget* parent, QVBoxLayout* layout);

// The three stabilisation boxes of a sounder in a group of that caption.
struct StabilisationGroup {
    QCheckBox* roll = nullptr;
    QCheckBox* pitch = nullptr;
    QCheckBox* heave = nullptr;
};
StabilisationGroup MakeStabilisationGroup(QWidget* parent, QVBoxLayout* layout, const char* caption);

}  // namespace Zel::SystemEditors

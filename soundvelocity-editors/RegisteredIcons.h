#pragma once
// The numbered icons of the sound-velocity dialogs, drawn: 1002 a layout for writing (an arrow
// leaving a table), 1003 a layout for reading (an arrow entering it), 7105 and 7106 the import
// dialog's warnings.
#include <QIcon>

namespace Zel::Format::ASCII::ui {

inline constexpr int kIconExportLayout = 1002;
inline constexpr int kIconImportLayout = 1003;

// A null icon for a number it does not know.
QIcon RegisteredIcon(int number);

}  // namespace Zel::Format::ASCII::ui

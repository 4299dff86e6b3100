#pragma once
// The main window's geodesy tool commands and the editors of the document's
// launchers that this library supplies.
#include <QWidget>

#include "document/ItemEditors.h"

struct EditorContext;

namespace Zel::GeodeticTools {

// Command ids of the "Options" menu.
inline constexpr int kCommandTestGeodetic = 32801;
inline constexpr int kCommandRotationAngles = 32802;
inline constexpr int kCommandReferenceEpoch = 32803;
inline constexpr int kCommandResolution = 32808;

// Runs a tool command (its dialog loads and saves the document's settings);
// false when `id` is not one of them.
bool RunGeodeticToolCommand(const EditorContext& context, int id, bool advancedUser, QWidget* parent);

// The UTC-to-GPS dialog; after OK `seconds` holds the new value.
Zel::Doc::EditorEnd RunUtcToGpsEditor(float& seconds, QWidget* parent);

}  // namespace Zel::GeodeticTools

// The geodetic configuration and height settings launchers.
#include "app/document/TamsoraDoc.h"

// Geodetic edits report false here; the checked entry forwards mode and index only while
// legacyGeodeticWizard is set and otherwise returns false without calling.
bool CTamsoraDoc::EditGeodeticConfiguration(int, int) { return false; }
bool CTamsoraDoc::EditGeodeticConfigurationChecked(int mode, int index)
{
    return IsGeodeticEditMode() && EditGeodeticConfiguration(mode, index);
}
bool CTamsoraDoc::IsGeodeticEditMode() const { return legacyGeodeticWizard; }
bool CTamsoraDoc::EditHeightSettings(int, int, std::int32_t) { return false; }

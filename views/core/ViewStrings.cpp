/*
 * Supplies the views' texts by id, taking the string table's entry first and a built-in English
 * text when the table has none. Several texts are format patterns that callers fill in, so an
 * entry in the table must keep the same placeholders in the same order as the text here.
 */
#include "views/core/ViewStrings.h"

#include "resources/strings/StringTable.h"

namespace Zel::Views {

std::string ViewString(std::int32_t id)
{
    if (Zel::Strings::HasString(id))
        return Zel::Strings::GetString(id);
    switch (id) {
    case kStrEquipmentSpace: return "Equipment Space";
    case kStrEquipmentSpaceAddress: return "https://www.zel-survey.example/equipment";
    case kStrContactSupport: return "Contact Support";
    case kStrContactSupportAddress: return "https://www.zel-survey.example/support";
    case kStrSaveChanges: return "Save changes to %s?";
    case kStrWktExported: return "Successfully exported WKT to:\n\n%s";
    case kStrWktExportFailed: return "Failed to export WKT to:\n\n%s";
    case kStrWktFilter: return "WKT Files (*.wkt)|*.wkt||";
    case kStrWktExportTitle: return "Export geodetic configuration to WKT";
    // Filled with the system's name, then its type; the pattern for new relations below takes the
    // type, then the driver's description.
    case kStrEditRelated: return "Edit Related - %s [%s]";
    case kStrNewRelated: return "New Related - [%s] [%s]";
    case kStrDriversManualMissing: return "Drivers and interfacing manual %s\nnot found.";
    case kStrNodeUsedOnce:
        return "The selected node is being used by system \"%s\"\n\nPlease disconnect the node first from this "
               "system before deleting";
    // Expects an integer before the text, in the order DeleteRefusalMessage passes them.
    case kStrNodeUsed:
        return "The selected node is being used by the following %d systems:\n\n%s\n\nPlease disconnect the node "
               "first from these systems before deleting.";
    case kStrObjectNodeUsedOnce:
        return "The selected object has one or more nodes being used by system \"%s\"\n\nPlease disconnect the node "
               "first from this system before deleting this object.";
    case kStrObjectNodesUsed:
        return "The selected object has one or more nodes being used by the following %d systems:\n\n%s\n\nPlease "
               "disconnect these nodes first from these systems before deleting the object.";
    case kStrReadOnly: return "Read-Only";
    // An id known neither to the table nor here gives an empty text, not an error.
    default: return {};
    }
}

}  // namespace Zel::Views

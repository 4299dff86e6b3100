#pragma once
// Texts of the main window that the program's string table does not hold yet;
// the table's text wins once it has one.
#include <cstdint>
#include <string>

namespace Zel::Views {

enum ViewStringId : std::int32_t {
    kStrEquipmentSpace = 129,
    kStrEquipmentSpaceAddress = 130,
    kStrContactSupport = 132,
    kStrContactSupportAddress = 133,
    kStrDriverWarningHead = 1706,
    kStrDriverWarningTail = 1707,
    kStrSaveChanges = 1994,
    kStrWktExported = 2329,
    kStrWktExportFailed = 2330,
    kStrWktFilter = 2331,
    kStrWktExportTitle = 2332,
    kStrEditRelated = 3040,
    kStrNewRelated = 3041,
    kStrNodeUsedOnce = 4063,
    kStrNodeUsed = 4064,
    kStrObjectNodeUsedOnce = 4065,
    kStrObjectNodesUsed = 4066,
    kStrDriversManualMissing = 32835,
    kStrReadOnly = 42753,
};

std::string ViewString(std::int32_t id);

}  // namespace Zel::Views

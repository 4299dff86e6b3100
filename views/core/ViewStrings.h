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
    kStrNodeUsedOnce = 4063,
    kStrNodeUsed = 4064,
    kStrObjectNodeUsedOnce = 4065,
    kStrObjectNodesUsed = 4066,
    kStrReadOnly = 42753,
};

std::string ViewString(std::int32_t id);

}  // namespace Zel::Views

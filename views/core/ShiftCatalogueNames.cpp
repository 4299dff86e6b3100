#include "views/core/ShiftCatalogueNames.h"

#include "geodesy/ShiftCatalogue.h"

namespace Zel::Views {

std::optional<ShiftEntry> ShiftCatalogueNames::Find(std::int32_t shiftId) const
{
    const CShiftInfo* info = m_shifts.FindShiftInfo(shiftId);
    if (!info)
        return std::nullopt;
    return ShiftEntry{info->name, info->value};
}

}  // namespace Zel::Views

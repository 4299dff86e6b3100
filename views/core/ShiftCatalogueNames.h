#pragma once
// The pane's view of the classic geodesy's datum-shift catalogue.
#include "views/core/PropertySheet.h"

class CShiftList;

namespace Zel::Views {

class ShiftCatalogueNames : public IShiftCatalogue {
public:
    explicit ShiftCatalogueNames(CShiftList& shifts) : m_shifts(shifts) {}
    std::optional<ShiftEntry> Find(std::int32_t shiftId) const override;

private:
    CShiftList& m_shifts;
};

}  // namespace Zel::Views

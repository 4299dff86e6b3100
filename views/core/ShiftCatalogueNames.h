#pragma once
// The pane's view of the classic geodesy's datum-shift catalogue.
#include <memory>

#include "views/core/PropertySheet.h"

class CShiftList;
class DocumentContext;

namespace Zel::Views {

class ShiftCatalogueNames : public IShiftCatalogue {
public:
    explicit ShiftCatalogueNames(CShiftList& shifts) : m_shifts(shifts) {}
    std::optional<ShiftEntry> Find(std::int32_t shiftId) const override;

private:
    CShiftList& m_shifts;
};

// The shift catalogue of the document's classic geodesy services; null when
// the document runs with other services.
std::unique_ptr<IShiftCatalogue> DocumentShiftCatalogue(const DocumentContext& surroundings);

}  // namespace Zel::Views

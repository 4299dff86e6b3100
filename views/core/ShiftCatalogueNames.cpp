/*
 * Looks up a datum shift by id in the classic geodesy's shift list and copies its details into a
 * ShiftEntry, with DocumentShiftCatalogue creating the lookup over a document's services.
 */
#include "views/core/ShiftCatalogueNames.h"

#include "document/ClassicGeodesyServices.h"
#include "document/DocumentContext.h"
#include "geodesy/ShiftCatalogue.h"

namespace Zel::Views {

std::optional<ShiftEntry> ShiftCatalogueNames::Find(std::int32_t shiftId) const
{
    const CShiftInfo* info = m_shifts.FindShiftInfo(shiftId);
    if (!info)
        return std::nullopt;
    ShiftEntry entry;
    entry.name = ShiftDisplayName(*info);
    entry.longitude = info->value;
    // The call fills both datums; when it fails, published, coordinateFrame and parameters keep
    // ShiftEntry's defaults.
    if (PublishedShiftDatums(*info, entry.fromDatum, entry.toDatum)) {
        entry.published = true;
        entry.coordinateFrame = info->coordinateFrame;
        entry.parameters = info->parameters;
    }
    return entry;
}

std::unique_ptr<IShiftCatalogue> DocumentShiftCatalogue(const DocumentContext& surroundings)
{
    auto* classic = dynamic_cast<Zel::Doc::ClassicGeodesyServices*>(surroundings.Host().geodesy.get());
    if (!classic)
        return nullptr;
    return std::make_unique<ShiftCatalogueNames>(classic->Shifts());
}

}  // namespace Zel::Views

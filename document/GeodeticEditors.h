#pragma once
// The geodetic configuration editors the document's geodesy launchers run:
// the legacy geodetic wizard and the height wizard. Each works on copies and
// hands its records back only when it ends with Finish. Until the wizards
// exist, the defaults tell the user so and end as cancelled.
#include <cstdint>
#include <memory>
#include <vector>

#include "database/items/ItemData.h"

struct EditorContext;

namespace Zel::Doc {

enum class GeodeticEditorEnd { Cancel, Finish };

using ItemDataList = std::vector<std::unique_ptr<CItemData>>;

// What the legacy geodetic wizard hands back after Finish. A missing item
// record is left null.
struct GeodeticWizardResult {
    ItemDataList datums;                        // datum items (type 9), in order
    ItemDataList datumShifts;                   // datum-shift items (type 11), in order
    std::unique_ptr<CItemData> projection;      // item type 17
    std::unique_ptr<CItemData> heightDatum;     // item type 13
    std::unique_ptr<CItemData> unitConvention;  // item type 19, with its unit record 153
    // Records recomputed for the new set-up, carried as sub-blocks: system
    // parameters (258 or 205), reference stations (200) and fixed nodes (204).
    ItemDataList systemParameters;
    ItemDataList referenceStations;
    ItemDataList fixedNodes;
};

class IGeodeticEditors {
public:
    virtual ~IGeodeticEditors() = default;
    // The legacy geodetic wizard for the document.
    virtual GeodeticEditorEnd RunGeodeticWizard(const EditorContext& context, GeodeticWizardResult& result);
    // The height wizard, opened at the page of `firstPageItemType` (13, 14 or
    // 15); after Finish `heightDatum` holds the height datum item (type 13).
    virtual GeodeticEditorEnd RunHeightWizard(const EditorContext& context, std::int32_t firstPageItemType,
                                              std::unique_ptr<CItemData>& heightDatum);
};

}  // namespace Zel::Doc

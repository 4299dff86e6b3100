#pragma once
// The rules of the dredge head model page, free of Qt: the model loaded from
// and stored into the item's head model blocks (208 header, 210 cells), the
// page fields and the cell grid as texts with an included/excluded status.
#include <string>
#include <vector>

#include "object-editors/core/ObjectSheetModel.h"
#include "objects/dredging/HeadModel.h"
#include "objects/outline/HeadModelOutline.h"

class ItemQueries;

namespace Zel::ObjectEditors {

struct HeadModelFields {
    std::string description;  // at most 31 characters
    int columns = 1, rows = 1;
    double width = 0, length = 0;
    double heightOffset = 0;
};

struct HeadGridCell {
    std::string text;
    int status = 0;  // 0 included, 1 excluded
};
using HeadGrid = std::vector<std::vector<HeadGridCell>>;  // rows of columns

// Even counts raised by one, kept within 1 to 101.
int OddCellCount(int count);
// Whether model cell (row, column) is the grid's middle cell.
bool IsMiddleCell(int row, int column, int rows, int columns);
// "%3.2lf".
std::string HeadCellText(double z);
// A cell text: empty is 0; a number; anything else is not valid.
bool ReadHeadCell(const std::string& text, double& z);

// The head model and nodes an outline is taken from: the model of `objectId`
// (the own object's from `ownItem`, placed at the origin while it has no
// reference number yet), the head and trunnion node records of the document.
// The header and cells point into `ownItem` or the document's items.
Zel::Objects::HeadModelOutlineInput CollectHeadModelOutlineInput(const ItemQueries& doc, const CItemData& ownItem,
                                                                 std::int32_t ownId, std::int32_t objectId,
                                                                 std::int32_t headNodeId, std::int32_t trunnionNodeId);

class HeadModelPageModel {
public:
    Zel::Dredging::CDredgeHeadModel model;
    // What Load changed in the stored model, for the page to say: an even count
    // of rows or columns raised by one (the grid needs a middle cell). Empty when nothing.
    std::string countNote;

    // The model of the item's blocks; a new header block (object from word 20
    // of the item record) when it has none.
    void Load(CItemData& item);
    HeadModelFields Fields() const;
    HeadGrid Grid() const;
    // Validation (with `validate`), then the model from the fields and the grid
    // and the blocks rewritten. A refused store names the field to focus, or
    // "cell:<row>:<column>" (grid numbering, from 1).
    StoreResult Apply(CItemData& item, const HeadModelFields& fields, const HeadGrid& grid, bool validate);
};

}  // namespace Zel::ObjectEditors

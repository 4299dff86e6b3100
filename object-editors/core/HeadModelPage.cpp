/*
 * Turns the head model blocks of an item into page fields and a grid of texts, and writes an
 * edited page back as blocks. Loading fills one model member from the header block and the cells
 * that carry its object id; the fields and the grid are then read from that member, so a load has
 * to come first. Storing runs the other way through the same member: fields and cells go into the
 * model, and the blocks are rewritten from it. A free function gathers the header, cells and node
 * offsets an outline needs, without touching that member.
 */
#include "object-editors/core/HeadModelPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/items/ItemData.h"
#include "document/ItemQueries.h"
#include "foundation/text/StringFunctions.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using namespace Zel::Dredging;
using namespace Zel::Objects;

int OddCellCount(int count)
{
    // Clamping comes before the even test, and as 101 is odd the raise cannot leave the range: 0
    // gives 1, 4 gives 5, 100 and 250 both give 101.
    count = std::clamp(count, 1, 101);
    return count % 2 == 0 ? count + 1 : count;
}

bool IsMiddleCell(int row, int column, int rows, int columns)
{
    // Both sides count from 1: with 5 rows (5 + 1) / 2 is 3, which is row index 2. An even count
    // picks the lower of its two central indexes, 1 out of 4.
    return row + 1 == (rows + 1) / 2 && column + 1 == (columns + 1) / 2;
}

std::string HeadCellText(double z) { return FormatString("%3.2lf", z); }

bool ReadHeadCell(const std::string& text, double& z)
{
    std::string t = text;
    // Trailing spaces have to go first, or the end test below would refuse "1.50 ".
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    std::size_t start = t.find_first_not_of(' ');
    if (start == std::string::npos) {
        z = 0;
        return true;
    }
    t = t.substr(start);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so a text counts as a number only when
    // parsing reached its end: "1.5 m" is refused and leaves z at 0.
    if (end != t.c_str() + t.size()) {
        z = 0;
        return false;
    }
    z = v;
    return true;
}

HeadModelOutlineInput CollectHeadModelOutlineInput(const ItemQueries& doc, const CItemData& ownItem, std::int32_t ownId,
                                                   std::int32_t objectId, std::int32_t headNodeId,
                                                   std::int32_t trunnionNodeId)
{
    HeadModelOutlineInput in;
    // A node without a block gives an empty optional, which keeps it distinct from a node that
    // lies at the origin.
    auto node = [&](std::int32_t id) -> std::optional<NodeOffsets> {
        if (const std::uint8_t* b = doc.GetNodeBlock(id))
            return NodeOffsetsFromRecord({b, 44});
        return std::nullopt;
    };
    in.head = node(headNodeId);
    in.trunnion = node(trunnionNodeId);
    // Head model headers and cells both carry their object's id in word 1.
    auto word1 = [](const std::uint8_t* b) { return sH951n::ReadObjectId({b, sH951n::kSize}); };
    auto cellsOf = [&](const CItemData& item, std::int32_t id) {
        for (int n = 1; const std::uint8_t* b = item.GetBlock(BlockHeadModelCell, n); ++n)
            if (word1(b) == id)
                in.cells.push_back(sH951n::Read({b, sH951n::kSize}));
    };
    if (objectId == ownId) {
        if (const std::uint8_t* header = ownItem.GetBlock(BlockHeadModelHeader, 1)) {
            in.header = {header, sHeadModelHeader::kSize};
            // Cells are matched on the id in the header just found, not on ownId, so header and
            // cells belong together.
            cellsOf(ownItem, word1(header));
        }
        if (ownId == 0)
            in.head = NodeOffsets{};
        return in;
    }
    for (const sItemData& record : doc.items) {
        const CItemData item(&record);
        const std::uint8_t* header = nullptr;
        // The loop ends with the matching header, or with null once the item has no more header
        // blocks; the test below relies on that.
        for (int n = 1; (header = item.GetBlock(BlockHeadModelHeader, n)); ++n)
            if (word1(header) == objectId)
                break;
        if (!header)
            continue;
        in.header = {header, sHeadModelHeader::kSize};
        const std::int32_t id = word1(header);
        // The first matching header wins, but its cells are gathered from all items, since they
        // are tied to it by id and not by the item they sit in.
        for (const sItemData& other : doc.items)
            cellsOf(CItemData(&other), id);
        break;
    }
    return in;
}

void HeadModelPageModel::Load(CItemData& item)
{
    countNote.clear();
    if (const std::uint8_t* header = item.GetBlock(BlockHeadModelHeader, 1)) {
        model.FromHeaderRecord({header, sHeadModelHeader::kSize});
        // Read again as stored, because the model may already hold raised counts: a stored 4
        // against 5 in the matrix gives "4 columns became 5".
        const sHeadModelHeader stored = sHeadModelHeader::Read({header, sHeadModelHeader::kSize});
        const std::int32_t id = stored.objectId;
        // Counts another program stored even become odd: said, never silently.
        std::vector<std::string> raised;
        if (stored.columns > 0 && stored.columns % 2 == 0 && model.matrix.GetColumnCount() == stored.columns + 1)
            raised.push_back(FormatString("%d columns became %d", stored.columns, stored.columns + 1));
        if (stored.rows > 0 && stored.rows % 2 == 0 && model.matrix.GetRowCount() == stored.rows + 1)
            raised.push_back(FormatString("%d rows became %d", stored.rows, stored.rows + 1));
        if (!raised.empty())
            countNote = "The stored grid needs a middle cell: " + raised.front() +
                        (raised.size() > 1 ? ", " + raised.back() : std::string()) +
                        ". The cells are kept in their rows and columns from the port side and the forward end.";
        std::vector<sH951n> cells;
        for (int n = 1; const std::uint8_t* b = item.GetBlock(BlockHeadModelCell, n); ++n) {
            const sH951n c = sH951n::Read({b, sH951n::kSize});
            if (c.objectId == id)
                cells.push_back(c);
        }
        model.SetCellsFromRecords(cells);
        return;
    }
    // An item without a header is changed by loading: it gets a header block made from the reset
    // model, and no cells.
    model.Reset();
    std::vector<std::uint8_t> header(sHeadModelHeader::kSize, 0);
    model.ToHeaderRecord(header, item.Record().sys.SystemId());
    item.AddBlock(BlockHeadModelHeader, header.data(), static_cast<std::int32_t>(header.size()));
}

HeadModelFields HeadModelPageModel::Fields() const
{
    HeadModelFields f;
    f.description = model.description;
    f.heightOffset = model.heightOffset;
    const int rows = model.matrix.GetRowCount(), columns = model.matrix.GetColumnCount();
    // Several rows span one cell length less than their count: 5 rows of 0.5 give 2.0. A single
    // row counts as one full cell length.
    f.length = rows == 0 ? 0 : model.cellLengthForward * (rows == 1 ? 1 : rows - 1);
    f.width = columns == 0 ? 0 : model.cellLengthStarboard * (columns == 1 ? 1 : columns - 1);
    f.rows = std::max(rows, 1);
    f.columns = std::max(columns, 1);
    return f;
}

HeadGrid HeadModelPageModel::Grid() const
{
    HeadGrid grid(static_cast<std::size_t>(model.matrix.GetRowCount()));
    for (int r = 0; r < model.matrix.GetRowCount(); ++r)
        for (int c = 0; c < model.matrix.GetColumnCount(); ++c) {
            const CHeadModelCell& cell = model.matrix.At(r, c);
            grid[static_cast<std::size_t>(r)].push_back({HeadCellText(cell.z), cell.IsIncluded() ? 0 : 1});
        }
    return grid;
}

StoreResult HeadModelPageModel::Apply(CItemData& item, const HeadModelFields& f, const HeadGrid& grid, bool validate)
{
    // Without validation zero sizes pass, and a cell that cannot be read keeps the value and
    // status the model has for it.
    if (validate) {
        if (f.length == 0) {
            Zel::ShowMessage("The Overall Length value is set to zero.\nThis is not allowed.", "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONERROR);
            return StoreResult::Fail("length");
        }
        if (f.width == 0) {
            Zel::ShowMessage("The Overall Width value is set to zero.\nThis is not allowed.", "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONERROR);
            return StoreResult::Fail("width");
        }
        if (f.description.empty()) {
            const bool yes = Zel::ShowMessage("Please set the description", "Tamsora",
                                              Zel::MB_YESNO | Zel::MB_ICONQUESTION) == Zel::IDYES;
            return StoreResult::Fail(yes ? std::string() : std::string("description"));
        }
    }
    const int rows = static_cast<int>(grid.size());
    // The first row sets the column count, so the other rows must be at least as long.
    const int columns = grid.empty() ? 0 : static_cast<int>(grid.front().size());
    model.SetDimensions(f.width, f.length, columns, rows);
    model.description = f.description;
    // The page's height offset is the one stored.
    model.heightOffset = f.heightOffset;
    for (int r = 0; r < rows && r < model.matrix.GetRowCount(); ++r)
        for (int c = 0; c < columns && c < model.matrix.GetColumnCount(); ++c) {
            const HeadGridCell& g = grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            double z = 0;
            if (ReadHeadCell(g.text, z)) {
                model.matrix.At(r, c).z = z;
                model.matrix.At(r, c).status = g.status;
            } else if (validate) {
                Zel::ShowMessage(FormatString("Error reading cell  - Row %d, Column %d", r + 1, c + 1), "Tamsora",
                                 Zel::MB_OK | Zel::MB_ICONWARNING);
                // The position is numbered from 1. The item's blocks are still as they were here,
                // though the model already has the new sizes and the cells read so far.
                return StoreResult::Fail(FormatString("cell:%d:%d", r + 1, c + 1));
            }
        }
    std::int32_t id = 0;
    if (const std::uint8_t* object = item.GetBlock(BlockObject, 1))
        id = sObjectRecord::Read({object, sObjectRecord::kSize}).objectId;
    std::uint8_t* header = item.GetBlock(BlockHeadModelHeader, 1);
    if (!header) {
        const std::vector<std::uint8_t> zeros(sHeadModelHeader::kSize, 0);
        item.AddBlock(BlockHeadModelHeader, zeros.data(), static_cast<std::int32_t>(zeros.size()));
        // Looked up again after the add, so that the header is written straight into the item's
        // own block.
        header = item.GetBlock(BlockHeadModelHeader, 1);
    }
    model.ToHeaderRecord({header, sHeadModelHeader::kSize}, id);
    // Old cells go before the new ones are added; after shrinking a grid, leftovers with the same
    // id would be picked up by the next load.
    item.DeleteBlocksOfType(BlockHeadModelCell);
    std::vector<sH951n> records;
    model.ToCellRecords(records, id);
    for (const sH951n& r : records) {
        const std::vector<std::uint8_t> bytes = r.Write();
        item.AddBlock(BlockHeadModelCell, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    return {};
}

}  // namespace Zel::ObjectEditors

// A driver's settings XML (typed property rows): read, looked up, shown by
// visibility, edited back from the texts shown, merged and written out.
#include "FuzzTarget.h"

#include "controls/core/GridRows.h"

#include <cstdlib>

TAMSORA_FUZZ_TARGET(grid_rows)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    CGridRowContainer rows;
    if (!rows.LoadFromXmlText(text, GRM_REPLACE_ALL))
        return 0;
    rows.ActiveOptions.insert("Option");
    const CGridRowContainer before(rows);
    for (const auto& row : rows.Rows) {
        if (rows.FindRowById(row->ID) == nullptr)
            std::abort();
        rows.IsRowVisible(*row);
        GetValueCellKind(*row);
        // What the page stores and reads back is the same value.
        const std::string stored = row->GetValueText();
        auto copy = row->Clone();
        copy->SetValueFromText(stored);
        if (copy->GetValueText() != stored)
            std::abort();
        row->SetValueFromGridText(row->GetDisplayText());
        // The row's bytes read back equal.
        std::vector<uint8_t> bytes;
        row->WriteBinary(bytes);
        auto back = MakeGridRow(row->Type);
        if (back->ReadBinary(bytes) != bytes.size() || !back->IsEqual(*row))
            std::abort();
    }
    rows.GetVisibleRowCount();
    CGridRowContainer merged(before);
    merged.Merge(rows, GRM_VALUES_ONLY | GRM_CHANGED_ONLY);
    merged.Merge(rows, GRM_SKIP_HIDDEN | GRM_NO_NEW_ROWS);
    return 0;
}

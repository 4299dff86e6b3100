#pragma once
// Shows a container of typed property rows in a two-column grid (name, value)
// and takes the edited values back.
#include "controls/core/GridRows.h"
#include "controls/grid/GridView.h"

// Rebuilds the grid from the visible rows: a label with the row's name and
// tool tip, a value cell of the row's kind with its display text and, for a
// choice, its options; both cells carry the row's ID as item data.
void FillGridFromRowContainer(GridView& grid, const CGridRowContainer& rows);
// Rewrites the value cells of a filled grid; nothing when the container is
// empty or the number of visible rows changed.
void RefreshGridFromRowContainer(GridView& grid, const CGridRowContainer& rows);
// Rewrites one value cell (rows whose ShowUI is false are left alone).
void RefreshValueCell(int gridRow, GridView& grid, const ZGridRowBase& row);
// Takes the value cells back into the rows (visibility as before the read);
// true when any value changed, false also when the grid no longer matches.
bool ReadGridIntoRowContainer(const GridView& grid, CGridRowContainer& rows);

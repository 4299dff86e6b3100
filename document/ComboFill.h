#pragma once
// The entries of a drop-down list as the document's sources fill it.
#include <cstdint>

#include "systems/drivers/ComboList.h"

// The entries of a drop-down list as the document fills it, with the entry to
// select (-1: none). The fillers add entries in the order they state and never
// sort; a control with a sorted style sorts them as it takes them.
struct ComboFill {
    ComboList items;
    int selection = -1;

    // Position of the first entry with that data; -1 when none.
    int FindData(std::int32_t data) const;
    // The data of the selected entry; `fallback` without a selection.
    std::int32_t SelectedData(std::int32_t fallback) const;
};

// Parallel text and value lists: the same entries as a ComboList.
using NameList = ComboList;

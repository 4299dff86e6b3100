/*
 * Finds entries by data and reads the selected one; a selection outside the list, such as -1,
 * yields the fallback.
 */
#include "document/ComboFill.h"

int ComboFill::FindData(std::int32_t data) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].data == data)
            return static_cast<int>(i);
    return -1;
}

std::int32_t ComboFill::SelectedData(std::int32_t fallback) const
{
    return selection >= 0 && static_cast<std::size_t>(selection) < items.size()
               ? items[static_cast<std::size_t>(selection)].data
               : fallback;
}

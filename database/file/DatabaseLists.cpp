/*
 * Resets the complete set of lists in one step and hands out the further ones as a bundle of
 * pointers.
 */
#include "database/file/DatabaseLists.h"

void DatabaseLists::Clear()
{
    header.DeleteAllEntries();
    history.Reset();
    systems.DeleteAll();
    objects.DeleteAll();
    observations.DeleteAll();
    nodes.DeleteAll();
    adjustments.DeleteAll();
    positionFilters.DeleteAll();
    observationFilters.DeleteAll();
    echosounders.DeleteAll();
    snippets.RemoveAll();
    heights.DeleteAll();
    anchors.DeleteAll();
    outputs.items.clear();
    fix.Reset();
    settings.fill(0);
    adcp.Clear();
    monitor.Clear();
    tides.clear();
}

FurtherLists DatabaseLists::Further()
{
    // The values are matched by position, so their order must follow the members of FurtherLists.
    // They point into this object and must not outlive it.
    return {&adjustments,
            &positionFilters,
            &observationFilters,
            &echosounders,
            &snippets,
            &heights,
            &anchors,
            &outputs,
            &fix,
            &settings,
            &adcp,
            &monitor,
            &tides};
}

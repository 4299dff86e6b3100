// The predefined and state-plane coordinate-system catalogues: one input read
// as both; every system loaded is then looked up again.
#include "FuzzTarget.h"

#include "geodesy/CrdSysCatalogue.h"

TAMSORA_FUZZ_TARGET(classic_crs_catalogues)
{
    const TamsoraFuzz::InputFile file(data, size, ".DAT");
    CPreDefined predefined;
    predefined.UseCatalogues("", "", "");
    predefined.LoadFromFile(file.Path());
    for (const CCrdSysInfo& s : predefined.Systems().Entries())
        if (!predefined.FindCrdSys(s.id) || !predefined.FindProjection(s.projection))
            __builtin_trap();
    CStatePlane zones;
    zones.UseCatalogues("", "", "");
    zones.LoadFromFile(file.Path());
    for (const CCrdSysInfo& s : zones.Systems().Entries())
        GetStatePlaneStateName(s.name);
    return 0;
}

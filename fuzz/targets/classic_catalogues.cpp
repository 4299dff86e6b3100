// The classic catalogues (DATUM.DAT, SPHEROID.DAT, DATUMSHIFTS.DAT): one input
// read as each of the three; every entry loaded is then looked up again.
#include "FuzzTarget.h"

#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"

TAMSORA_FUZZ_TARGET(classic_catalogues)
{
    const TamsoraFuzz::InputFile file(data, size, ".DAT");
    CDatumList datums;
    datums.Load(file.Path());
    for (const CDatumInfo& d : datums.Entries())
        if (!datums.FindById(d.id))
            __builtin_trap();
    CSpheroidList spheroids;
    spheroids.Load(file.Path());
    for (const CSpheroidInfo& s : spheroids.Entries())
        spheroids.FindByAxes(s.semiMajorAxis, s.inverseFlattening);
    CShiftList shifts;
    shifts.Load(file.Path());
    for (std::size_t i = 0; i < shifts.Entries().size(); ++i)
        GetShiftText(shifts, shifts.Entries()[i].id, shifts.Entries()[i].method, true);
    return 0;
}

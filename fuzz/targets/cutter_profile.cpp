// Cutter definition files ("radial distance,height" lines): loaded through the
// path, then sampled into a head model as the dredge head model page does.
#include "FuzzTarget.h"

#include "objects/dredging/Footprint.h"
#include "objects/dredging/HeadModel.h"

using namespace Zel::Dredging;

TAMSORA_FUZZ_TARGET(cutter_profile)
{
    const TamsoraFuzz::InputFile file(data, size, ".txt");
    CCutterModel cutter;
    if (!cutter.Load(file.Path()))
        return 0;
    double z = 0;
    cutter.GetHeightAt(0.3, 0.4, z);
    // Metre cells keep the sampled grid small, so that the runs go to the reader.
    CDredgeHeadModel model;
    if (model.FillFromImportSource(cutter, 1.0, 1.0)) {
        CModelCalcResult result;
        model.CalcFootprint(0, 0, 0, 0, 0, 45, 0, 1.0, 1, result);
        CModelCalcResult::sFootPrint lo, hi;
        result.GetLowestAndHighest(lo, hi);
    }
    return 0;
}

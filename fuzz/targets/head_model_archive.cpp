// Dredge head models from their archive form, then stored as records and
// read back as the editors do.
#include "FuzzTarget.h"

#include "objects/dredging/Footprint.h"
#include "objects/dredging/HeadModel.h"

#include <cstdlib>

using namespace Zel::Dredging;

TAMSORA_FUZZ_TARGET(head_model_archive)
{
    Zel::MfcArchiveReader archive(data, size, "fuzz.bin");
    CDredgeHeadModel model;
    try {
        model.Serialize(archive);
    } catch (const Zel::CArchiveException&) {
        return 0;
    }
    std::vector<std::uint8_t> header(112, 0);
    model.ToHeaderRecord(header, 1);
    std::vector<sH951n> cells;
    model.ToCellRecords(cells, 1);
    CDredgeHeadModel back;
    if (back.FromHeaderRecord(header))
        back.SetCellsFromRecords(cells);
    model.UpdateCentreCell();
    CModelCalcResult result;
    model.CalcVolumeFootprint(10.0, 0, 0, 0, 0, 0, 0, 0, result);
    Zel::MfcArchiveWriter writer;
    model.Serialize(writer);
    return 0;
}

// The legacy driver catalogue (DRIVERS.IO, one driver per comma-separated line),
// loaded from the working data folder as the program loads it, then asked what
// the pages ask.
#include "DriverCatalogueFuzz.h"

TAMSORA_FUZZ_TARGET(driver_catalogue_csv)
{
    const auto& folders = DriverCatalogueFuzz::DataFolders();
    DriverCatalogueFuzz::WriteFile(folders.working / "DRIVERS.IO", TamsoraFuzz::AsText(data, size));
    CDriversIO catalogue;
    catalogue.Load();
    DriverCatalogueFuzz::RunLookUps(catalogue);
    return 0;
}

// The classic shift grids: one input read as an NTv2 grid, as both files of a
// NADCON pair and as both files of an easting/northing correction grid; every
// grid that loads is then asked to shift a few points.
#include "FuzzTarget.h"

#include <vector>

#include "geodesy/EastNorthGrid.h"
#include "geodesy/ShiftGrids.h"

TAMSORA_FUZZ_TARGET(classic_shift_grids)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto ntv2 = CNTv2Grid::FromBytes(bytes, "input");
    const TamsoraFuzz::InputFile file(data, size, ".bin");
    CNadConGrid nadcon(file.Path(), file.Path(), 2);
    CEastNorthGrid grid(file.Path(), file.Path(), -999.0, 16);
    const double points[][2] = {{0.8, 0.04}, {0.5, -1.7}, {-0.3, 2.9}, {0.0, 0.0}};
    for (const auto& p : points) {
        double lat = p[0], lon = p[1];
        ntv2->Forward(lat, lon);
        ntv2->Reverse(lat, lon);
        lat = p[0];
        lon = p[1];
        nadcon.Forward(lat, lon);
        nadcon.Reverse(lat, lon);
        double e = p[0] * 1e5, n = p[1] * 1e5;
        grid.Forward(e, n);
        grid.Reverse(e, n);
    }
    return 0;
}

// The regular-grid formats besides NTv2 and GTX (Surfer binary, the library's easting/northing
// and latitude/longitude grids, NGS, NRCan, NADCON): each reads the input as its own file.
#include "FuzzTarget.h"

#include "geodesy-lib/operations/grids/GridShiftOperation.h"

#include <array>

using namespace Zel::geo2;

TAMSORA_FUZZ_TARGET(grid_formats)
{
    const TamsoraFuzz::InputFile file(data, size, ".grd");
    for (const char* format : {"dsbb", "lldlld", "eednnd", "ngs", "nrcan"}) {
        for (const int kind : {530, 0x1014}) {
            grid_height_operation op(kind, 0, -1, format, std::array{1.0, 1.0, 1.0}, 0.0, file.Path());
            if (const bounded_shift* s = op.shift_at(0))
                for (double x : {s->x_min, s->x_max})
                    for (double y : {s->y_min, (s->y_min + s->y_max) / 2})
                        (void)op.apply_forward(
                            coordinate("", -1, kind == 530 ? kind_geographic : kind, point3d{x, y, 0}));
        }
    }
    grid_position_operation nadcon(530, 0, -1, "nadcon", std::array{1.0, 1.0, 1.0}, 0.0, file.Path(), file.Path());
    if (const bounded_shift* s = nadcon.shift_at(0)) {
        const coordinate& c = nadcon.apply_forward(coordinate("", -1, kind_geographic, point3d{s->x_min, s->y_max, 0}));
        (void)nadcon.apply_inverse(c);
    }
    return 0;
}

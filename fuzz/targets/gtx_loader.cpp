// GTX height grids (big-endian header and values): read whole and through windows.
#include "FuzzTarget.h"

#include "geodesy-lib/operations/grids/GridShiftOperation.h"

#include <array>

using namespace Zel::geo2;

TAMSORA_FUZZ_TARGET(gtx_loader)
{
    const TamsoraFuzz::InputFile file(data, size, ".gtx");
    grid_height_operation op(530, 0, -1, "gtx", std::array{1.0, 1.0, 1.0}, 0.0, file.Path());
    if (auto* s = dynamic_cast<grid_height_shift*>(op.shift_at(0))) {
        for (double x : {s->x_min, s->x_max, (s->x_min + s->x_max) / 2})
            for (double y : {s->y_min, s->y_max})
                (void)op.apply_forward(coordinate("", -1, kind_geographic, point3d{x, y, 0}));
        // The same file through small windows.
        s->set_dynamic_cell_edge(1);
        if (grid_loader* l = s->height_loader()) {
            std::vector<double> values;
            (void)l->load_around_cell_single(0, 0, values);
            (void)l->load_around_cell_single(static_cast<int>(l->columns), static_cast<int>(l->rows), values);
        }
    }
    return 0;
}

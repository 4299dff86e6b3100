// NTv2 grid shift files: headers and sub-grid tree read, every sub-grid's corners and middle
// shifted forward and back. Damaged files must be refused, never read past.
#include "FuzzTarget.h"

#include "geodesy-lib/operations/grids/GridShiftOperation.h"

#include <array>
#include <cstdlib>

using namespace Zel::geo2;

TAMSORA_FUZZ_TARGET(ntv2_loader)
{
    const TamsoraFuzz::InputFile file(data, size, ".gsb");
    grid_position_operation op(530, 0, -1, "ntv2", std::array{1.0, 1.0, 1.0}, 0.0, file.Path(), "");
    for (std::size_t i = 0; i < op.shift_count() && i < 8; ++i) {
        const bounded_shift* s = op.shift_at(i);
        const double xs[] = {s->x_min, s->x_max, (s->x_min + s->x_max) / 2};
        const double ys[] = {s->y_min, s->y_max, (s->y_min + s->y_max) / 2};
        for (double x : xs)
            for (double y : ys) {
                const coordinate& forward = op.apply_forward(coordinate("", -1, kind_geographic, point3d{x, y, 0}));
                (void)op.apply_inverse(forward);
            }
    }
    return 0;
}

// Geoid model files (own binary, NGS, NRCan, Surfer, GTX): the catalogue's header read and the
// model's load, then height queries inside and around the grid. The first byte picks the format.
#include "FuzzTarget.h"

#include "heights/geoid/GeoidInfo.h"
#include "heights/geoid/GeoidModel.h"

namespace {
constexpr int kFormats[] = {10, 13, 17, 19, 20, 25, 28, 16, 12, 11};
}

TAMSORA_FUZZ_TARGET(geoid_model_files)
{
    if (size < 1)
        return 0;
    const int format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    const TamsoraFuzz::InputFile file(data + 1, size - 1, ".grid");
    GeoidModelParameters entry;
    entry.code = 5;
    entry.fileOption = format;
    SetGeoidModelSource([entry](bool) { return std::vector<GeoidModelParameters>{entry}; });

    CGeoidInfo info;
    info.FileOption = format;
    info.GeoidFile = file.Path();
    (void)info.ReadGridHeader();
    info.UpdateGridSize();

    for (int method : {10, 11}) {
        CGeoidModel model(5, 0, method, "", 0.0, 0.0, false);
        if (model.LoadModel(-1, method, file.Path(), 0.0, 0.0, format)) {
            const auto& l = model.Grid()->limits;
            for (double x : {l[0], l[1], (l[0] + l[1]) / 2, l[0] - l[2], l[1] + 0.05 * l[2]})
                for (double y : {l[3], l[4], (l[3] + l[4]) / 3, l[4] + l[5], 400.0, -400.0})
                    (void)model.GetHeight(x, y, 0.0);
        }
    }
    SetGeoidModelSource({});
    return 0;
}

// Geoid grid imports (text headers, point lists, AUSGeoid and OSTN rows, IGN, IfE, NGS, NGA,
// NRCan, Surfer, GTX) read into memory and written as an own binary grid. The first byte
// picks the layout.
#include "FuzzTarget.h"

#include "heights/geoid/GeoidData.h"
#include "heights/geoid/GeoidImport.h"
#include "heights/geoid/GeoidInfo.h"
#include "heights/geoid/GeoidModel.h"

#include <filesystem>

namespace {
constexpr int kLayouts[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
}

TAMSORA_FUZZ_TARGET(geoid_grid_imports)
{
    if (size < 1)
        return 0;
    const int layout = kLayouts[data[0] % (sizeof kLayouts / sizeof kLayouts[0])];
    const TamsoraFuzz::InputFile file(data + 1, size - 1, ".dat");
    GeoidModelParameters entry;
    entry.code = 5;
    entry.dataOption = layout;
    entry.dataType =
        layout == 12 || layout == 13 || layout == 16 || layout == 17 || layout == 19 || layout == 28 ? 0x8000 : 0x4000;
    entry.dataUnit = data[0] & 0x80 ? 1 : 0;
    entry.dataField = data[0] & 0x40 ? 5 : -1;
    SetGeoidModelSource([entry](bool) { return std::vector<GeoidModelParameters>{entry}; });
    CGeoidGrid::SetMaximumImportNodes(1 << 20);

    CGeoidModel model(5, 0, 10, "", 0.0, 0.0, false);
    model.SetConfirm([](const std::string&) { return true; });
    model.SetReportErrors(true);
    if (model.ReadModel(-1, -1, file.Path(), 0.0, 0.0)) {
        const std::string target = file.Path() + ".bin";
        (void)model.WriteModel(target, nullptr, 10);
        std::error_code ec;
        std::filesystem::remove(target, ec);
    }
    AusGeoidRecord record;
    (void)ParseAusGeoidLine(std::string(TamsoraFuzz::AsText(data, size)), record);
    CGeoidGrid::SetMaximumImportNodes(0);
    SetGeoidModelSource({});
    return 0;
}

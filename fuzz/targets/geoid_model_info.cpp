// Geoid model-information texts: read into a catalogue entry and written back; a refused text
// leaves a fresh entry, a read one writes a text that reads to the same entry.
#include "FuzzTarget.h"

#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"

#include <cstdlib>

using namespace Zel::geo2::wkt;

TAMSORA_FUZZ_TARGET(geoid_model_info)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    geoid_model_info entry;
    if (!entry.read(text)) {
        if (entry.zel_id != 0 || !entry.name.empty() || entry.reference_year != 0)
            std::abort();
        return 0;
    }
    geoid_model_info again;
    if (!again.read(entry.wkt_text()))
        std::abort();
    if (again.vertical_epsg_code != entry.vertical_epsg_code || again.geoid_model_file != entry.geoid_model_file)
        std::abort();
    return 0;
}

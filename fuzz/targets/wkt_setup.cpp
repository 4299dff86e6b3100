// WKT text of a whole geodetic set-up (a template's geodetic text, an imported .wkt file, a
// model-information file): read into a set-up, written, read and written again; and read as a
// shift-model catalogue entry.
#include "FuzzTarget.h"

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/WktFormatter.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"

#include <cstdlib>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {
std::string write(coordinate_manager& m)
{
    wkt_writer writer(true);
    writer.metadata.name = "fuzz";
    writer.metadata.timestamp = "2000-01-01T00:00:00";
    return writer.write_coordinate_manager(m, false);
}
}  // namespace

TAMSORA_FUZZ_TARGET(wkt_setup)
{
    const std::string text(TamsoraFuzz::AsText(data, size));

    shift_model_info entry;
    if (entry.read(text))
        (void)entry.to_grid_model_parameters();

    coordinate_manager m;
    m.add_survey_datum(geodetic_datum::wgs_84());
    const std::string before = write(m);
    wkt_reader reader;
    if (!reader.read_into_copy(text, m, false)) {
        if (write(m) != before)
            std::abort();  // a failed read leaves the set-up as it was
        return 0;
    }
    const std::string first = write(m);
    (void)wkt_formatter().format(first);
    coordinate_manager again;
    wkt_reader second_reader;
    if (!first.empty() && second_reader.read_into_copy(first, again, false))
        (void)write(again);
    return 0;
}

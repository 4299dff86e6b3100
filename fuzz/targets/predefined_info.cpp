// Lines of the predefined-system list: split into fields and, for a record that parses, its
// horizontal WKT parsed and compacted as the composition does.
#include "FuzzTarget.h"

#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"
#include "geodesy-lib/definitions/wkt/WktUtilities.h"

#include <cstdlib>

using namespace Zel::geo2::wkt;

TAMSORA_FUZZ_TARGET(predefined_info)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    predefined_info record;
    if (!record.parse_line(text)) {
        if (record.code != 0 || !record.name.empty())
            std::abort();  // a refused line leaves the record unchanged
        return 0;
    }
    if (!record.name.empty() && (record.name.front() == ' ' || record.name.back() == ' '))
        std::abort();
    wkt_object tree;
    tree.parse(minify_wkt(record.wkt));
    names_underscores_to_spaces(tree);
    (void)tree.to_text(false);
    return 0;
}

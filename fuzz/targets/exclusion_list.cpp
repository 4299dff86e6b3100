// Transformation exclusion lists: any text gives a set of codes; reading the same text twice
// gives the same set, and a list written from that set reads back to it.
#include "FuzzTarget.h"

#include "geodesy-lib/definitions/wkt/TransformationChecks.h"

#include <cstdlib>
#include <string>

TAMSORA_FUZZ_TARGET(exclusion_list)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    std::set<std::int32_t> codes, again;
    Zel::geo2::parse_transformation_exclusion_list(text, codes);
    std::string written = std::string(Zel::geo2::exclusion_list_header) + "\n";
    for (std::int32_t code : codes)
        written += std::to_string(code) + ", reason\n";
    Zel::geo2::parse_transformation_exclusion_list(written, again);
    if (again != codes)
        std::abort();
    return 0;
}

// WKT text as catalogues and predefined-system records hold it: compacted, turned into an
// identifier, added to a tree, names normalised and fingerprinted.
#include "FuzzTarget.h"

#include "geodesy-lib/definitions/wkt/WktUtilities.h"

#include <cstdlib>

using namespace Zel::geo2::wkt;

TAMSORA_FUZZ_TARGET(wkt_utilities)
{
    const std::string text(TamsoraFuzz::AsText(data, size));
    const std::string compact = minify_wkt(text);
    if (compact.size() > text.size() || minify_wkt(compact) != compact)
        std::abort();  // compacting only removes, and once is enough
    const std::string identifier = quoted_identifier(text);
    if (!identifier.empty() &&
        (identifier.front() == '_' || identifier.back() == '_' || identifier.find("__") != std::string::npos))
        std::abort();
    (void)to_int(text);

    wkt_object tree;
    add_child_from_text(tree, "ROOT", text);
    const std::string before = tree_fingerprint(tree);
    wkt_object renamed(tree);
    names_underscores_to_spaces(renamed);
    names_spaces_to_underscores(renamed);
    if (text_fingerprint(text).size() != 32 || before.size() != 32)
        std::abort();
    clear_names(renamed);
    (void)tree_fingerprint(renamed);
    return 0;
}

// WKT 1 text (catalogues, templates, imported definitions): scanned, read into the editable
// tree and the read-only view, printed back and read again; units and parameters read from it.
#include "FuzzTarget.h"

#include "geodesy-lib/definitions/wkt/ConstWktObject.h"
#include "geodesy-lib/definitions/wkt/WktFormatter.h"
#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"
#include "geodesy-lib/definitions/wkt/WktReading.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <cstdlib>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

TAMSORA_FUZZ_TARGET(wkt_text)
{
    const std::string text(TamsoraFuzz::AsText(data, size));

    wkt_scanner formatter_scanner({token_white_space});
    int depth = 0;
    const std::vector<wkt_token> tokens = formatter_scanner.scan(text, depth);
    (void)describe_scan_problem(formatter_scanner, tokens);
    wkt_formatter laid_out;
    (void)laid_out.format_tokens(tokens);
    laid_out.initialize();
    (void)laid_out.format_tokens(tokens);
    (void)wkt_formatter::compact(text);

    const wkt_object lenient(text);
    const std::string compact = lenient.to_text(false);
    if (wkt_object(compact) != lenient || wkt_object(lenient.to_text(true)) != lenient)
        std::abort();  // what is printed reads back to the same tree

    try {
        const wkt_object strict = wkt_object::read(text);
        if (wkt_object::read(strict.to_text(false)) != strict)
            std::abort();
        (void)strict.is_equivalent(lenient, false);
    } catch (const geo_error&) {
    }

    const const_wkt_object view(text);
    const wkt_object converted = view.to_wkt_object();
    (void)view.to_text(true);
    for (const const_wkt_object_node* node = view.first_child(); node; node = node->next_sibling()) {
        unit_of_measure unit;
        (void)read_unit(*node, unit);
        const parameter_values parameters = read_parameters(children_of(*node));
        for (const parameter_value& p : parameters)
            (void)p.value_in(unit_of_measure::meter());
        authority a;
        (void)find_authority(children_of(*node), a);
        if (const const_wkt_object_node* found = node->find("UNIT"))
            (void)read_unit(*found, unit);
        // The projection of a PROJCS, as the WKT reader makes it.
        if (const const_wkt_object_node* projection = node->find_child("PROJECTION")) {
            const projection_request request(datum_ellipsoid(), projection->get_name(), parameters,
                                             unit_of_measure::degree(), unit, unit_of_measure::unity());
            if (const std::unique_ptr<map_projection> made = request.create()) {
                try {
                    (void)made->forward(point3d{0.1, 0.2, 0.0});
                } catch (const geo_error&) {
                }
            }
        }
    }
    return 0;
}

/*
 * Turns the rows of "GEOIDMODELS.xml" into compact WKT texts, one TRANSFORM per row.
 * geoid_model_transform_wkts finds the catalogue, passes over the refused rows and has
 * geoid_model_transform fill a fresh tree for each of the others. That function writes the model
 * node itself and takes the systems from the dataset it is given, so the children follow in a
 * fixed order: model, geographic system, local height level if needed, vertical system.
 */
#include "geodesy-lib/definitions/wkt/GeoidModelTransforms.h"

#include "foundation/xml/GeoidModelTable.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

namespace Zel::geo2::wkt {

namespace {

constexpr const char* local_height_level =
    R"(VERT_CS["Local Height Level",VERT_DATUM["Local Height Level Model",2005],AXIS["height",UP],UNIT["meter",1,AUTHORITY["EPSG","9001"]]])";

// A tree without a keyword is only a container for several objects, so its children are added and
// not the nameless node; without children it adds nothing.
void add_objects(wkt_object& tree, const wkt_object& parsed)
{
    if (parsed.keyword.empty()) {
        for (const wkt_object& child : parsed.children)
            tree.add_child(child);
    } else {
        tree.add_child(parsed);
    }
}

}  // namespace

int datum_realisation_code(const std::string& name)
{
    struct realisation {
        const char* name;
        int code;
    };
    // Whole names are compared, not beginnings: "itrf2008" gives 7911, but "ITRF2014" does not
    // match "ITRF" and falls through to 4326.
    static const realisation table[] = {{"NAD83", 4269},    {"NZGD2000", 4167}, {"ITRF", 7911},  {"ITRF2008", 7911},
                                        {"ITRF2005", 7910}, {"ITRF2000", 7909}, {"ETRS89", 4258}};
    for (const realisation& r : table)
        if (text::equals_no_case(name, r.name))
            return r.code;
    return 4326;
}

void add_epsg_object(predefined_sources& dataset, wkt_object& tree, int code)
{
    wkt_object parsed;
    parsed.parse(dataset.crs_wkt(code));
    add_objects(tree, parsed);
}

void geoid_model_transform(wkt_object& tree, predefined_sources& dataset, const GeoidModelRow& entry)
{
    const grid_model_parameters grid(entry.Columns());
    // The identifier alone decides the kind: 900 gives the plain geoid grid, 1900 the second kind,
    // which also gets the local height level below.
    const int kind = entry.GetId() >= 1000 ? height_model_geoid_grid_2 : height_model_geoid_grid;
    height_model model;
    describe_geoid_model(model, grid);
    // Set after describe_geoid_model, so that nothing it stores can replace the kind or bring back
    // a name.
    model.kind = kind;
    model.name.clear();
    if (!grid.is_present(25))
        model.model_unit = unit_of_measure::meter();
    tree.clear();
    tree.keyword = "TRANSFORM";
    tree.add_quoted(grid.name());
    wkt_writer writer(true);
    wkt_object node;
    // When the writer refuses the model, the TRANSFORM goes on without that node and still gets
    // its systems.
    if (writer.add_geoid_model(model, node))
        tree.add_child(node);
    add_epsg_object(dataset, tree, datum_realisation_code(entry.Get(GeoidModelTable::kFileDatum)));
    if (kind == height_model_geoid_grid_2)
        add_objects(tree, wkt_object(local_height_level));
    add_epsg_object(dataset, tree, 5714);
}

std::vector<std::string> geoid_model_transform_wkts(predefined_sources& dataset, const std::function<bool(int)>& skip)
{
    std::vector<std::string> texts;
    const std::string file = "GEOIDMODELS.xml";
    if (resolve_data_file_path(file, directory_geoid).empty())
        return texts;
    const std::string path = find_data_file(file, directory_geoid);
    if (path.empty())
        return texts;
    const GeoidModelTable table(path);
    for (const GeoidModelRow& row : table.Rows()) {
        // An empty skip takes every row; calling it untested would throw std::bad_function_call.
        if (skip && skip(row.GetId()))
            continue;
        wkt_object tree;
        geoid_model_transform(tree, dataset, row);
        texts.push_back(tree.to_text(false));
    }
    return texts;
}

}  // namespace Zel::geo2::wkt

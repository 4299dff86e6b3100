/*
 * Creates the shared predefined-item list and the two catalogues answered from the EPSG dataset.
 * Each accessor runs its set-up once, on the first call, and later calls return the same object.
 * The predefined catalogue draws on the list and on the shift and geoid model lists, so its first
 * call also obtains those.
 */
#include "geodesy-lib/definitions/wkt/SharedResources.h"

#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgPredefinedSources.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "platform/Error.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace Zel::geo2 {

std::vector<std::shared_ptr<wkt::predefined_info>> load_predefined_info(const std::string& path)
{
    // An empty path yields an empty list without a warning, unlike a read that fails.
    if (path.empty())
        return {};
    try {
        return wkt::read_predefined_file(path);
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The predefined items are not read", e);
        return {};
    }
}

std::unique_ptr<model_info_list<wkt::predefined_info>> make_predefined_info_list()
{
    // The file is looked up inside the loader, so this happens when the list is loaded and not
    // when it is created.
    return std::make_unique<model_info_list<wkt::predefined_info>>(
        [] { return load_predefined_info(find_data_file("predefined_info.wkt", directory_setup)); });
}

model_info_list<wkt::predefined_info>& default_predefined_info_list()
{
    static std::once_flag once;
    static std::unique_ptr<model_info_list<wkt::predefined_info>> list;
    return create_once(once, list, &make_predefined_info_list);
}

wkt::predefined_catalogue& default_predefined_catalogue()
{
    static std::once_flag once;
    static std::unique_ptr<epsg_predefined_sources> sources;
    static std::unique_ptr<wkt::predefined_catalogue> catalogue;
    std::call_once(once, [] {
        // These are process-wide objects, so the callbacks below can safely hold references to
        // them.
        model_info_list<wkt::predefined_info>& infos = default_predefined_info_list();
        wkt::shift_model_list& shifts = wkt::default_shift_model_list();
        wkt::geoid_model_list& geoids = wkt::default_geoid_model_list();
        auto made = std::make_unique<epsg_predefined_sources>(
            default_epsg_dataset(),
            [&shifts](int code) {
                // A code without an entry gives an empty text, not an error.
                const wkt::shift_model_entry e = shifts.find(wkt::model_id(static_cast<unsigned>(code)));
                return e ? e->texts[9] : std::string();
            },
            [&geoids](int code) {
                const wkt::geoid_model_entry e = geoids.find_by_id(wkt::model_id(static_cast<unsigned>(code)));
                return e ? e->wkt_text() : std::string();
            });
        catalogue = std::make_unique<wkt::predefined_catalogue>(*made, [&infos] {
            // Loading comes first, so that get_all() does not answer from a list that was never
            // filled.
            infos.load();
            return infos.get_all();
        });
        // Moving the pointer leaves the object where it is, so a reference to *made stays valid.
        sources = std::move(made);
    });
    if (!catalogue)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return *catalogue;
}

vertical_datum_catalogue& default_vertical_datum_catalogue()
{
    static std::once_flag once;
    static std::unique_ptr<epsg_vertical_datum_dataset> dataset;
    static std::unique_ptr<vertical_datum_catalogue> catalogue;
    // If construction throws, call_once leaves the flag unset and the next call tries again.
    std::call_once(once, [] {
        auto made = std::make_unique<epsg_vertical_datum_dataset>(default_epsg_dataset());
        catalogue = std::make_unique<vertical_datum_catalogue>(*made);
        dataset = std::move(made);
    });
    return *catalogue;
}

}  // namespace Zel::geo2

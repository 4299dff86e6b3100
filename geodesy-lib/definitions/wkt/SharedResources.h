#pragma once

// The library's process-wide resources: created once on first use (also under concurrent first
// calls), living until the process ends. Catalogues are loaded separately and can be cleared and
// loaded again without replacing the objects callers hold.

#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace Zel::geo2 {

class epsg_dataset_reader;
class vertical_datum_catalogue;

// A lazily read catalogue of shared entries. Readers share the lock; load and clear take it
// exclusively (the loader runs under it). Entries handed out stay valid after clear().
template <class T>
class model_info_list {
public:
    using entry = std::shared_ptr<T>;
    using loader_function = std::function<std::vector<entry>()>;

    explicit model_info_list(loader_function loader = {}) : loader(std::move(loader)) {}

    // Runs the loader once until the next clear(); an empty loader throws std::bad_function_call.
    // A loader that throws leaves the list loaded and empty.
    void load()
    {
        std::unique_lock guard(lock);
        if (loaded)
            return;
        loaded = true;
        ++loads;
        entries = loader();
    }
    void clear()
    {
        std::unique_lock guard(lock);
        loaded = false;
        entries.clear();
    }
    bool empty() const
    {
        std::shared_lock guard(lock);
        return entries.empty();
    }
    bool is_loaded() const
    {
        std::shared_lock guard(lock);
        return loaded;
    }
    // How often the loader ran.
    std::size_t times_loaded() const
    {
        std::shared_lock guard(lock);
        return loads;
    }
    std::vector<entry> get_all() const
    {
        std::shared_lock guard(lock);
        return entries;
    }
    entry find_first(const std::function<bool(const T&)>& predicate) const
    {
        std::shared_lock guard(lock);
        for (const entry& e : entries)
            if (e && predicate(*e))
                return e;
        return nullptr;
    }

private:
    mutable std::shared_mutex lock;
    bool loaded = false;
    std::size_t loads = 0;
    const loader_function loader;
    std::vector<entry> entries;
};

// The path of "EPSGGeodeticDataset.db" among the set-up files, with forward slashes and no
// doubled slash; empty when it is not there.
std::string epsg_dataset_path();
// The reader of that file (the path found at its creation; a reader with an empty path when the
// file is missing).
epsg_dataset_reader& default_epsg_dataset();
std::unique_ptr<epsg_dataset_reader> make_epsg_dataset();

// The lines of "predefined_info.wkt" among the set-up files (read_predefined_file); a file that
// cannot be read gives no lines and a warning naming the file and the cause.
std::vector<std::shared_ptr<wkt::predefined_info>> load_predefined_info(const std::string& path);
model_info_list<wkt::predefined_info>& default_predefined_info_list();
std::unique_ptr<model_info_list<wkt::predefined_info>> make_predefined_info_list();

// The predefined systems of the shared predefined-info list, answered from the shared shift and
// geoid model lists (by model identifier) and the shared EPSG dataset.
wkt::predefined_catalogue& default_predefined_catalogue();

// The built-in tidal and water-level datums, answered from the shared EPSG dataset.
vertical_datum_catalogue& default_vertical_datum_catalogue();

}  // namespace Zel::geo2

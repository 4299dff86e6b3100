// The process-wide registry of loader prototypes by format name: built on first use with the
// built-in grid formats, extended by register_grid_format and register_tin_format.

#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"
#include "geodesy-lib/operations/grids/GridFormatLoaders.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Zel::geo2 {

namespace {

struct loader_registry {
    std::unordered_map<std::string, std::unique_ptr<loader>> grids{8};
    std::unordered_map<std::string, std::unique_ptr<loader>> tins{8};
};

std::mutex& registry_mutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<loader_registry>& registry_slot()
{
    static std::unique_ptr<loader_registry> slot;
    return slot;
}

void register_builtin_formats(loader_registry& r)
{
    r.grids.clear();
    r.tins.clear();
    auto add = [&r](const char* key, const grid_loader& prototype) {
        if (!r.grids.count(key))
            r.grids.emplace(key, prototype.clone_loader());
    };
    add("dsbb", dsbb_loader());
    add("lldlld", lat_lon_loader());
    add("eednnd", east_north_loader());
    add("nadcon", nadcon_loader());
    add("ngs", ngs_loader());
    add("nrcan", nrcan_loader());
    add("ntv2", ntv2_loader());
    add("gtx", gtx_loader());
}

loader_registry& registry()
{
    // Created once under the lock, so that threads starting together see one registry.
    std::lock_guard<std::mutex> lock(registry_mutex());
    auto& slot = registry_slot();
    if (!slot) {
        slot = std::make_unique<loader_registry>();
        slot->grids.max_load_factor(1.0f);
        slot->tins.max_load_factor(1.0f);
        register_builtin_formats(*slot);
    }
    return *slot;
}

}  // namespace

void register_grid_format(const std::string& format_name, const loader& prototype)
{
    loader_registry& r = registry();
    std::lock_guard<std::mutex> lock(registry_mutex());
    if (!r.grids.count(format_name))
        r.grids.emplace(format_name, prototype.clone_loader());
}

void register_tin_format(const std::string& format_name, const loader& prototype)
{
    loader_registry& r = registry();
    std::lock_guard<std::mutex> lock(registry_mutex());
    if (!r.tins.count(format_name))
        r.tins.emplace(format_name, prototype.clone_loader());
}

const loader* find_grid_loader(const std::string& key)
{
    loader_registry& r = registry();
    const auto it = r.grids.find(key);
    return it == r.grids.end() ? nullptr : it->second.get();
}

const loader* find_tin_loader(const std::string& key)
{
    loader_registry& r = registry();
    const auto it = r.tins.find(key);
    return it == r.tins.end() ? nullptr : it->second.get();
}

void release_loader_registry()
{
    std::lock_guard<std::mutex> lock(registry_mutex());
    registry_slot().reset();
}

}  // namespace Zel::geo2

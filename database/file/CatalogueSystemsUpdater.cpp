#include "database/file/CatalogueSystemsUpdater.h"

#include <mutex>

namespace {
std::mutex g_mutex;
SystemsFromCatalogueUpdater g_updater;
}  // namespace

bool UpdateSystemsFromDriverCatalogue(CHdrList& header, CSysDefList& systems, const IDriverCatalogue& catalogue)
{
    SystemsFromCatalogueUpdater updater;
    {
        std::lock_guard lock(g_mutex);
        updater = g_updater;
    }
    return updater ? updater(header, systems, catalogue) : false;
}

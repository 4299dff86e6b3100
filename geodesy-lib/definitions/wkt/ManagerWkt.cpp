#include "geodesy-lib/definitions/wkt/ManagerWkt.h"

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/WktUtilities.h"

#include <exception>

namespace Zel::geo2::wkt {

namespace {
manager_wkt_io& installed()
{
    static manager_wkt_io io;
    return io;
}
}  // namespace

void set_manager_wkt_io(manager_wkt_io io)
{
    installed() = std::move(io);
}

const manager_wkt_io& get_manager_wkt_io()
{
    return installed();
}

std::string manager_fingerprint(const coordinate_manager& manager)
{
    const manager_wkt_io& io = installed();
    if (!io.write)
        return std::string();
    wkt_object tree;
    try {
        if (!io.write(manager, tree))
            return std::string();
    } catch (const std::exception&) {
        return std::string();
    }
    return tree_fingerprint(tree);
}

std::string try_create_manager(const std::string& text)
{
    static const std::string failure = "Error occurred creating coordinate manager";
    const manager_wkt_io& io = installed();
    if (!io.read)
        return failure;
    coordinate_manager manager;
    std::string error;
    try {
        if (!io.read(text, manager, error))
            return error.empty() ? failure : error;
        manager.build_operation_graph();
    } catch (const std::exception& e) {
        return e.what()[0] ? std::string(e.what()) : failure;
    }
    return used_files_report(manager.get_used_files());
}

}  // namespace Zel::geo2::wkt

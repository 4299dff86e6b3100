/*
 * Passes a coordinate manager through one process-wide pair of WKT functions. manager_fingerprint
 * writes a set-up into a tree and condenses it, while try_create_manager reads a text into a
 * temporary manager and reports on it. In both, a std::exception from the installed function
 * becomes a return value.
 */
#include "geodesy-lib/definitions/wkt/ManagerWkt.h"

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktUtilities.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"
#include "platform/Error.h"

#include <exception>

namespace Zel::geo2::wkt {

namespace {
// The library's own writer and reader until another pair is installed.
manager_wkt_io library_io()
{
    manager_wkt_io io;
    io.write = [](const coordinate_manager& manager, wkt_object& tree) {
        // The manager arrives as const, so the writer is given a copy of its own to work on.
        coordinate_manager copy(manager);
        wkt_writer writer(true);
        return writer.add_coordinate_manager(copy, tree, false);
    };
    io.read = [](const std::string& text, coordinate_manager& manager, std::string& error) {
        wkt_reader reader;
        const bool ok = reader.read_into_copy(text, manager, false);
        error = reader.error_text();
        return ok;
    };
    return io;
}

manager_wkt_io& installed()
{
    // Built on the first call; the language makes this initialisation happen once, even under
    // concurrent first calls.
    static manager_wkt_io io = library_io();
    return io;
}
}  // namespace

const manager_wkt_io& get_manager_wkt_io() { return installed(); }

std::string manager_fingerprint(const coordinate_manager& manager)
{
    const manager_wkt_io& io = installed();
    if (!io.write)
        return std::string();
    wkt_object tree;
    try {
        if (!io.write(manager, tree))
            return std::string();
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The set-up has no fingerprint", e);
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
        // Inside the try block, so that a text which reads well but whose graph building throws
        // also counts as a failure.
        manager.build_operation_graph();
    } catch (const std::exception& e) {
        // An empty result means success to the caller, so an exception without a message must be
        // replaced by the general failure text.
        return e.what()[0] ? std::string(e.what()) : failure;
    }
    return used_files_report(manager.get_used_files());
}

}  // namespace Zel::geo2::wkt

/*
 * Turns geodetic text or classic records into a coordinate manager and writes that back as text.
 * ReadWkt and InitFromRecords reset the caller's GeodeticSetup, keep the input in it and, on
 * success, attach a NativeSetup that WriteWkt later casts back. These three methods clear m_error
 * first and turn a std::exception from the library into its text, so LastError() speaks of the
 * latest of them.
 */
#include "document/GeodesyLibraryService.h"

#include <exception>
#include <memory>
#include <typeinfo>

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/SetupRecords.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"
#include "geodesy/GeodesyLibraryAdapter.h"

namespace Zel::Doc {

namespace {

// What GeodeticSetup::native holds: the set-up and the metadata it was read with.
struct NativeSetup {
    Zel::geo2::coordinate_manager manager;
    Zel::geo2::wkt::wkt_metadata metadata;
};

}  // namespace

bool CGeodesyLibraryService::ReadWkt(const std::string& text, GeodeticSetup& setup)
{
    m_error.clear();
    if (text.empty())
        return false;
    setup = GeodeticSetup{};
    setup.wkt = text;
    auto native = std::make_shared<NativeSetup>();
    Zel::geo2::wkt::wkt_reader reader;
    try {
        // The set-up is attached only after a successful read, so a manager filled halfway is
        // dropped and setup carries just the text.
        if (reader.read_into_copy(text, native->manager, false)) {
            native->metadata = reader.metadata();
            setup.native = native;
        } else {
            m_error = reader.error_text();
        }
    } catch (const std::exception& e) {
        m_error = e.what();
    }
    return true;
}

bool CGeodesyLibraryService::InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup)
{
    m_error.clear();
    setup = GeodeticSetup{};
    setup.records = records;
    if (records.empty())
        return true;
    // The set-up the records describe, so that it can be written as text.
    auto native = std::make_shared<NativeSetup>();
    try {
        Zel::geo2::db::init(Zel::geo2::db::geodetic_records::from_index(Zel::geo2::db::index_of(records)),
                            native->manager, false, ClassicShiftModelLookup());
        // Without a datum native stays null, and WriteWkt then returns setup.wkt, which is empty
        // after this method.
        if (native->manager.datum_count() > 0)
            setup.native = native;
    } catch (const std::exception& e) {
        m_error = e.what();
    }
    return true;
}

std::string CGeodesyLibraryService::WriteWkt(const GeodeticSetup& setup, const std::string&, const CZELTime&)
{
    m_error.clear();
    // The cast is unchecked: native must be null or hold the NativeSetup that this service
    // attached.
    const auto native = std::static_pointer_cast<NativeSetup>(setup.native);
    if (!native)
        return setup.wkt;
    // The writer gets a local manager, not the one behind the pointer that copies of the setup
    // share.
    Zel::geo2::coordinate_manager manager(native->manager);
    Zel::geo2::wkt::wkt_writer writer(true);
    writer.metadata = native->metadata;
    try {
        const std::string text = writer.write_coordinate_manager(manager, false);
        if (!text.empty())
            return text;
        m_error = "The geodetic set-up could not be written as text";
    } catch (const std::exception& e) {
        m_error = e.what();
    }
    return setup.wkt;
}

bool CGeodesyLibraryService::FormatRecords(const GeodeticSetup& setup, GeodeticRecordMap& records)
{
    // A set-up read from text has no records, so the caller's map stays as it was.
    if (setup.records.empty())
        return false;
    records = setup.records;
    return true;
}

void InstallGeodesyLibraryService()
{
    // Only the bare stand-in: a library the program installed (a subclass) stays.
    const std::shared_ptr<IGeodesyLibrary> held = GeodesyLibrary();
    const IGeodesyLibrary& current = *held;
    // typeid compares the exact dynamic type, so a second call finds the installed service and
    // does nothing.
    if (typeid(current) == typeid(CTextGeodesyLibrary))
        SetGeodesyLibrary(std::make_shared<CGeodesyLibraryService>());
}

}  // namespace Zel::Doc

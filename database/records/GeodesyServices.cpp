#include "database/records/GeodesyServices.h"

#include <mutex>

namespace {
// The installed library and the mutex guarding the pointer; both live for the whole program.
struct Installed {
    std::mutex mutex;
    std::shared_ptr<IGeodesyLibrary> library;
};

Installed& Current()
{
    static Installed installed;
    return installed;
}

const std::shared_ptr<IGeodesyLibrary>& StandIn()
{
    static const std::shared_ptr<IGeodesyLibrary> library = std::make_shared<CTextGeodesyLibrary>();
    return library;
}
}  // namespace

std::shared_ptr<IGeodesyLibrary> GeodesyLibrary()
{
    Installed& current = Current();
    std::lock_guard lock(current.mutex);
    // The shared pointer is copied while the lock is held, so a swap cannot interfere with it.
    return current.library ? current.library : StandIn();
}

std::shared_ptr<IGeodesyLibrary> SetGeodesyLibrary(std::shared_ptr<IGeodesyLibrary> library)
{
    Installed& current = Current();
    std::lock_guard lock(current.mutex);
    std::swap(current.library, library);
    return library;
}

bool CTextGeodesyLibrary::ReadWkt(const std::string& text, GeodeticSetup& setup)
{
    if (text.empty())
        return false;
    // The reset drops records left from an earlier use of the set-up.
    setup = GeodeticSetup{};
    setup.wkt = text;
    return true;
}

bool CTextGeodesyLibrary::InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup)
{
    setup = GeodeticSetup{};
    setup.records = records;
    return true;
}

std::string CTextGeodesyLibrary::WriteWkt(const GeodeticSetup& setup, const std::string&, const CZELTime&)
{
    return setup.wkt;
}

bool CTextGeodesyLibrary::FormatRecords(const GeodeticSetup& setup, GeodeticRecordMap& records)
{
    // A set-up read from text has no records, so this reports that it cannot convert.
    if (setup.records.empty())
        return false;
    records = setup.records;
    return true;
}

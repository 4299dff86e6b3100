#include "database/records/GeodesyServices.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<IGeodesyLibrary> g_library;

IGeodesyLibrary& StandIn()
{
    static CTextGeodesyLibrary library;
    return library;
}
}  // namespace

IGeodesyLibrary& GeodesyLibrary()
{
    std::lock_guard lock(g_mutex);
    return g_library ? *g_library : StandIn();
}

std::shared_ptr<IGeodesyLibrary> SetGeodesyLibrary(std::shared_ptr<IGeodesyLibrary> library)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_library, library);
    return library;
}

bool CTextGeodesyLibrary::ReadWkt(const std::string& text, GeodeticSetup& setup)
{
    if (text.empty())
        return false;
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
    if (setup.records.empty())
        return false;
    records = setup.records;
    return true;
}

#include "geodesy/GeoTransform.h"

#include <exception>
#include <iostream>
#include <mutex>

#include "database/records/HdrList.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/SetupRecords.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

namespace {

std::mutex g_mutex;
GeodesyLibraryControl g_control;
bool g_selfStarted = false;  // started by the control-less default
bool g_startedHere = false;

bool LibraryStarted()
{
    return g_control.isStarted ? g_control.isStarted() : g_selfStarted;
}

void StartLibrary()
{
    if (g_control.start)
        g_control.start();
    else
        g_selfStarted = true;
}

void StopLibrary()
{
    if (g_control.stop)
        g_control.stop();
    else
        g_selfStarted = false;
}

} // namespace

void InstallGeodesyLibraryControl(GeodesyLibraryControl control)
{
    std::lock_guard lock(g_mutex);
    g_control = std::move(control);
    g_selfStarted = g_startedHere = false;
}

void EnsureGeodesyLibraryStarted()
{
    std::lock_guard lock(g_mutex);
    if (LibraryStarted() || g_startedHere)
        return;
    StartLibrary();
    g_startedHere = true;
}

void StopGeodesyLibraryIfStartedHere()
{
    std::lock_guard lock(g_mutex);
    if (!LibraryStarted() || !g_startedHere)
        return;
    StopLibrary();
    g_startedHere = false;
}

void RestartOrStartGeodesyLibrary()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_startedHere) {
            if (g_control.defaultDataFolder)
                for (int kind : {2, 1})
                    Zel::geo2::set_data_path(kind, g_control.defaultDataFolder(kind));
            // Read again on next use.
            Zel::geo2::wkt::default_shift_model_list().clear();
            return;
        }
    }
    EnsureGeodesyLibraryStarted();
}

bool HasShiftModels()
{
    return !Zel::geo2::wkt::default_shift_model_list().empty();
}

bool HasGeoidModels()
{
    std::lock_guard lock(g_mutex);
    return g_control.geoidModelCount && g_control.geoidModelCount() > 0;
}

CGeoTransformBase::CGeoTransformBase(const CGeoTransformBase& other)
    : coordinate_transform(other), m_libraryStarted(false), m_keepKindFlag(other.m_keepKindFlag)
{
}

CGeoTransformBase& CGeoTransformBase::operator=(const CGeoTransformBase& other)
{
    if (this != &other) {
        coordinate_transform::operator=(other);
        m_keepKindFlag = other.m_keepKindFlag;
        m_libraryStarted = false;
    }
    return *this;
}

CGeoTransformBase::~CGeoTransformBase()
{
    if (m_libraryStarted)
        stop_library();
}

int CGeoTransformBase::mask_kind(int kind) const
{
    return m_keepKindFlag ? kind : (kind & ~0x20) & 0xFFFF;
}

bool CGeoTransformBase::set_path_by_index(int source_index, int source_kind, int target_index, int target_kind)
{
    return coordinate_transform::set_path_by_index(source_index, mask_kind(source_kind), target_index,
                                                   mask_kind(target_kind));
}

bool CGeoTransformBase::set_path_by_name(const std::string& source_name, int source_kind,
                                         const std::string& target_name, int target_kind)
{
    return coordinate_transform::set_path_by_name(source_name, mask_kind(source_kind), target_name,
                                                  mask_kind(target_kind));
}

int CGeoTransformBase::map_datum_index(int index)
{
    Zel::geo2::coordinate_manager* m = selected();
    if (!m)
        return index;
    if (index == 0)
        return m->get_survey_datum_index();
    if (index == -1 || index == -2)
        return m->find_wgs84_datum_index(true);
    return m->resolve_datum_index(index);
}

void CGeoTransformBase::start_library()
{
    m_libraryStarted = true;
    std::lock_guard lock(g_mutex);
    StartLibrary();
}

void CGeoTransformBase::stop_library()
{
    {
        std::lock_guard lock(g_mutex);
        StopLibrary();
    }
    m_libraryStarted = false;
}

void CGeoTransformBase::init(const std::string& wktString, bool keep)
{
    try {
        start_library();
        reset_path();
        Zel::geo2::coordinate_manager manager;
        Zel::geo2::wkt::wkt_reader reader;
        if (reader.read_into_copy(wktString, manager, true))
            add_and_select(manager);
    } catch (const std::exception& e) {
        std::cerr << "CGeoTransformBase::init (std::string& wkt_string) - " << e.what() << '\n';
    }
    m_keepKindFlag = keep;
    on_initialised();
}

void CGeoTransformBase::init(const CHdrList& header, bool keep)
{
    try {
        start_library();
        reset_path();
        static constexpr int kGeodeticIds[] = {11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 139,
                                               153, 188, 206, 228, 236, 237, 246, 247, 272};
        Zel::geo2::db::record_map records;
        for (int id : kGeodeticIds)
            for (const sHdrEntry* e : header.EntriesOf(id))
                records[id].push_back(e->data);
        const auto typed = Zel::geo2::db::geodetic_records::from_index(Zel::geo2::db::index_of(records));
        Zel::geo2::coordinate_manager manager;
        Zel::geo2::db::init(typed, manager, true);
        add_and_select(manager);
    } catch (const std::exception& e) {
        std::cerr << "CGeoTransformBase::init (CHdrList& HdrList) - " << e.what() << '\n';
    }
    m_keepKindFlag = keep;
    on_initialised();
}

void CGeoTransformBase::init(const std::filesystem::path& database, bool keep)
{
    try {
        start_library();
        reset_path();
        const auto typed = Zel::geo2::db::parse_file(database);
        Zel::geo2::coordinate_manager manager;
        Zel::geo2::db::init(typed, manager, true);
        add_and_select(manager);
    } catch (const std::exception& e) {
        std::cerr << "CGeoTransformBase::init (boost::filesystem::path& database) - " << e.what() << '\n';
    }
    m_keepKindFlag = keep;
    on_initialised();
}

std::string CGeoTransformBase::get_wkt()
{
    Zel::geo2::coordinate_manager* m = selected();
    if (!m)
        return {};
    try {
        Zel::geo2::wkt::wkt_writer writer(true);
        return writer.write_coordinate_manager(*m, false);
    } catch (const std::exception&) {
        return {};
    }
}

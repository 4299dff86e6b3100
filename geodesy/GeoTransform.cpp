/*
 * Starts and stops the geodesy library and gives transforms their set-ups, datums, paths and
 * height separations. An init call starts the library, reads a set-up from WKT, header records or
 * a database, then adds and selects it; the datum and height methods after that work on whichever
 * set-up is selected. Exceptions caught there turn into results such as false, null, -1 or zero,
 * and where Report is used the text also stays in m_lastError. The library control and the started
 * flags are shared by all transforms and guarded by one mutex.
 */
#include "geodesy/GeoTransform.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <mutex>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "foundation/text/Log.h"
#include "geodesy/HeightReference.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/SetupItems.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/SetupRecords.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktWriter.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "platform/Error.h"

namespace {

// Guards the control, the started flags and the vertical check. The control's functions are called
// with it held, so they must not come back into a function here that locks it: std::mutex is not
// recursive.
std::mutex g_mutex;
GeodesyLibraryControl g_control;
bool g_selfStarted = false;  // started by the control-less default
// Set by EnsureGeodesyLibraryStarted alone. It marks a start that this code has to undo; without
// it StopGeodesyLibraryIfStartedHere leaves the library running.
bool g_startedHere = false;

bool LibraryStarted() { return g_control.isStarted ? g_control.isStarted() : g_selfStarted; }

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

VerticalDatumCheck g_verticalCheck;

// The definition's model codes in the library's form: the geoid model (or its
// file) and the level model (or its file), each with the file it uses.
struct DefModel {
    int code;
    std::string file;
};
std::vector<DefModel> ModelsOf(const sDatumDef& def)
{
    std::vector<DefModel> models;
    // Codes outside the ranges are left out without an error: geoidId 1 or 999 and levelId 1000 or
    // 1999 add nothing. The result holds at most two models, the geoid first.
    if ((def.geoidId >= 2 && def.geoidId <= 998) || def.geoidId == 900)
        models.push_back({def.geoidId, def.geoidFile});
    if ((def.levelId >= 1001 && def.levelId <= 1998) || def.levelId == 1900)
        models.push_back({def.levelId, def.levelFile});
    return models;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// Each model of the definition must be present for the same reference datum, by name and index. An
// offset of up to 0.001 either way counts as none, so a definition without models or offset is met
// by any vertical datum.
bool HoldsModels(const Zel::geo2::vertical_datum& v, const sDatumDef& def, const std::string& reference, int index)
{
    for (const DefModel& m : ModelsOf(def))
        if (!v.has_model(m.code, m.file, reference, index))
            return false;
    if (std::fabs(def.offset) > 0.001 && !v.find_fixed_offset(def.offset, reference, index))
        return false;
    return true;
}

// Answers in bits: 1 when the first datum is not in the set-up, 2 when the second is not, 4 when
// the first is there but has no vertical datum. An unknown second datum beside a first one without
// vertical datum gives 2 + 4 = 6; with no set-up at all the answer is 3.
int DefaultVerticalCheck(const sDatumDef& first, const sDatumDef& second, Zel::geo2::coordinate_manager* setup)
{
    if (!setup)
        return 1 | 2;
    const auto datumIndex = [setup](const sDatumDef& d) {
        const int i = d.datum == 0                     ? setup->get_survey_datum_index()
                      : d.datum == -1 || d.datum == -2 ? setup->find_wgs84_datum_index(true)
                                                       : setup->resolve_datum_index(d.datum);
        return setup->get_datum(i) ? i : -1;
    };
    int flags = 0;
    const int a = datumIndex(first);
    if (a < 0)
        flags |= 1;
    if (datumIndex(second) < 0)
        flags |= 2;
    if (a >= 0 && !setup->find_vertical_datum_by_key(a))
        flags |= 4;
    return flags;
}

}  // namespace

void InstallGeodesyLibraryControl(GeodesyLibraryControl control)
{
    // Both flags are cleared, so a start made under the former control is forgotten and will not
    // be undone here. Install the control before the first start.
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
        // A library started here is not stopped and started again: its data paths are set afresh
        // and the shift models dropped. One already running from elsewhere is left as it is.
        if (g_startedHere) {
            if (g_control.defaultDataFolder)
                for (int kind : {2, 1})
                    Zel::geo2::set_data_path(kind, g_control.defaultDataFolder(kind));
            // Read again on next use.
            Zel::geo2::wkt::default_shift_model_list().clear();
            return;
        }
    }
    // The block above has released the lock by now; EnsureGeodesyLibraryStarted takes the same
    // mutex and would deadlock otherwise.
    EnsureGeodesyLibraryStarted();
}

bool HasShiftModels() { return !Zel::geo2::wkt::default_shift_model_list().empty(); }

bool HasGeoidModels()
{
    std::lock_guard lock(g_mutex);
    return g_control.geoidModelCount && g_control.geoidModelCount() > 0;
}

// The copy takes the kind flag but not the duty to stop the library. It has not called
// start_library itself, and with that flag copied both destructors would stop the library.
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

// Unless the flag is to be kept, bit 0x20 is cleared and the value cut to 16 bits: 0x8222 becomes
// 0x8202, while 0x8212 stays as it is.
int CGeoTransformBase::mask_kind(int kind) const { return m_keepKindFlag ? kind : (kind & ~0x20) & 0xFFFF; }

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

// Definitions use 0 for the survey datum and -1 or -2 for WGS84; the set-up resolves other
// numbers. Without a selected set-up the number comes back unmapped, so callers test selected()
// first.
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

void CGeoTransformBase::Report(const char* where, const std::exception& e)
{
    m_lastError = std::string(where) + ": " + e.what();
    ZLog::WriteMessage(0, ZLog::Error, "Geodetic transform " + m_lastError);
}

// The text is read into a local manager that is added only on success, so a failed read puts
// nothing in the list. The path is reset before reading and is not restored after a failure.
bool CGeoTransformBase::init(const std::string& wktString, bool keep)
{
    bool added = false;
    m_lastError.clear();
    try {
        start_library();
        reset_path();
        Zel::geo2::coordinate_manager manager;
        Zel::geo2::wkt::wkt_reader reader;
        if (reader.read_into_copy(wktString, manager, true)) {
            add_and_select(manager);
            added = true;
        } else {
            Report("init (WKT)", std::runtime_error("the text is not a coordinate system the reader takes"));
        }
    } catch (const std::exception& e) {
        Report("init (WKT)", e);
    }
    // Reached after a failure too, here and in the other init overloads: on_initialised runs
    // whatever the outcome, so it must cope with no new set-up having been added.
    m_keepKindFlag = keep;
    on_initialised();
    return added;
}

bool CGeoTransformBase::init(const RecordIndex& header, bool keep)
{
    bool added = false;
    m_lastError.clear();
    try {
        start_library();
        reset_path();
        Zel::geo2::db::record_map records;
        // Only the record ids the library lists as geodetic are copied, each with all its
        // occurrences. Other header records are passed over, and an absent id is simply skipped.
        for (const std::int32_t id : Zel::geo2::db::geodetic_record_ids())
            if (const auto it = header.find(id); it != header.end())
                for (const Zel::geo2::db::record_view data : it->second)
                    records[id].emplace_back(data.begin(), data.end());
        const auto typed = Zel::geo2::db::geodetic_records::from_index(Zel::geo2::db::index_of(records));
        Zel::geo2::coordinate_manager manager;
        Zel::geo2::db::init(typed, manager, true);
        add_and_select(manager);
        added = true;
    } catch (const std::exception& e) {
        Report("init (header records)", e);
    }
    m_keepKindFlag = keep;
    on_initialised();
    return added;
}

bool CGeoTransformBase::init(const std::filesystem::path& database, bool keep)
{
    bool added = false;
    m_lastError.clear();
    try {
        start_library();
        reset_path();
        const auto typed = Zel::geo2::db::parse_file(database);
        Zel::geo2::coordinate_manager manager;
        Zel::geo2::db::init(typed, manager, true);
        add_and_select(manager);
        added = true;
    } catch (const std::exception& e) {
        Report(("init (database \"" + database.string() + "\")").c_str(), e);
    }
    m_keepKindFlag = keep;
    on_initialised();
    return added;
}

std::string CGeoTransformBase::get_wkt()
{
    Zel::geo2::coordinate_manager* m = selected();
    if (!m)
        return {};
    try {
        Zel::geo2::wkt::wkt_writer writer(true);
        return writer.write_coordinate_manager(*m, false);
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::error, "The set-up cannot be written as WKT", e);
        return {};
    }
}

Zel::geo2::geodetic_datum* CGeoTransformBase::get_horizontal_datum(const sDatumDef& def)
{
    try {
        Zel::geo2::coordinate_manager* m = selected();
        return m ? m->get_datum(map_datum_index(def.datum)) : nullptr;
    } catch (const std::exception& e) {
        Report("get_horizontal_datum", e);
    }
    return nullptr;
}

Zel::geo2::vertical_datum* CGeoTransformBase::get_vertical_datum(const sDatumDef& def)
{
    try {
        Zel::geo2::coordinate_manager* m = selected();
        if (!m)
            return nullptr;
        const int index = map_datum_index(def.datum);
        const Zel::geo2::geodetic_datum* d = m->get_datum(index);
        if (!d)
            return nullptr;
        Zel::geo2::vertical_datum* v = m->find_vertical_datum_by_key(index);
        // The vertical datum is keyed by the index of its horizontal datum. One that lacks a model
        // or the offset of the definition gives null, just as if there were none.
        return v && HoldsModels(*v, def, d->name(), index) ? v : nullptr;
    } catch (const std::exception& e) {
        Report("get_vertical_datum", e);
    }
    return nullptr;
}

// The tests look at the selected set-up, so each is selected in turn until one holds, and the
// former selection is put back at the end. The tests passed in below catch their own standard
// exceptions; one that threw would skip that last step.
int CGeoTransformBase::first_setup_where(const std::function<bool()>& holds)
{
    const int current = selected_manager_index();
    int found = -1;
    for (int i = 0; i < manager_list().size() && found < 0; ++i) {
        select_manager(i);
        if (holds())
            found = i;
    }
    select_manager(current);
    return found;
}

int CGeoTransformBase::get_horizontal_datum_index(const sDatumDef& def)
{
    try {
        return first_setup_where([&] { return get_horizontal_datum(def) != nullptr; });
    } catch (const std::exception& e) {
        Report("get_horizontal_datum_index", e);
    }
    return -1;
}

int CGeoTransformBase::get_vertical_datum_index(const sDatumDef& def)
{
    try {
        return first_setup_where([&] { return get_vertical_datum(def) != nullptr; });
    } catch (const std::exception& e) {
        Report("get_vertical_datum_index", e);
    }
    return -1;
}

void CGeoTransformBase::init_coordinate_transform(const sDatumDef& def)
{
    try {
        Zel::geo2::coordinate_manager* m = selected();
        const Zel::geo2::geodetic_datum* d = get_horizontal_datum(def);
        // The path runs from the definition's datum to the survey datum. Both kinds pass through
        // mask_kind, so 0x8222 reaches the base as 0x8202 unless the flag is kept.
        if (m && d)
            set_path_by_name(d->name(), 0x8212, m->survey_datum_name(), 0x8222);
    } catch (const std::exception& e) {
        Report("init_coordinate_transform", e);
    }
}

void CGeoTransformBase::init_coordinate_manager(const sDatumDef& def)
{
    try {
        Zel::geo2::coordinate_manager* first = manager_list().get(0);
        if (!first)
            return;
        // init_vertical_datum empties and rebuilds the selected set-up, so a copy is added and
        // selected first; the first set-up keeps its own vertical datums.
        const Zel::geo2::coordinate_manager copy(*first);
        add_and_select(copy);
        init_vertical_datum(def);
    } catch (const std::exception& e) {
        Report("init_coordinate_manager", e);
    }
}

void CGeoTransformBase::init_vertical_datum(const sDatumDef& def)
{
    try {
        Zel::geo2::coordinate_manager* m = selected();
        if (!m)
            return;
        // Cleared before the definition is looked at, so one without models or offset leaves the
        // set-up with no vertical datum.
        m->clear_vertical_datums();
        m->set_item_name(Zel::geo2::setup_item_vertical_datum, std::string());
        const int index = map_datum_index(def.datum);
        const Zel::geo2::geodetic_datum* d = m->get_datum(index);
        const std::vector<DefModel> models = ModelsOf(def);
        // An offset of 0.0005 is taken as zero, one of 0.002 or -0.002 is added. HoldsModels uses
        // the same limit, and the two must stay equal.
        if (d && (!models.empty() || std::fabs(def.offset) > 0.001)) {
            const std::string name = TrimRight(def.name.empty() ? d->name() : def.name);
            Zel::geo2::vertical_datum v(name);
            v.set_reference_name(d->name());
            v.set_reference_index(index);
            for (const DefModel& model : models)
                v.add_geoid_model(model.file, d->name(), index);
            if (std::fabs(def.offset) > 0.001)
                v.add_fixed_offset(def.offset, d->name(), index);
            m->add_vertical_datum(v);
            m->set_item_name(Zel::geo2::setup_item_vertical_datum, name);
        }
        m->build_operation_graph();
        is_valid();
    } catch (const std::exception& e) {
        Report("init_vertical_datum", e);
    }
}

int CGeoTransformBase::check_vertical_datums(const sDatumDef& msl, const sDatumDef& second)
{
    try {
        VerticalDatumCheck check;
        {
            std::lock_guard lock(g_mutex);
            // Copied under the lock but called without it, so the check may itself use functions
            // that take g_mutex.
            check = g_verticalCheck;
        }
        return check ? check(msl, second, selected()) : DefaultVerticalCheck(msl, second, selected());
    } catch (const std::exception& e) {
        Report("check_vertical_datums", e);
    }
    return -1;
}

bool CGeoTransformBase::vertical_separation(const Zel::geo2::point3d& point, double& separation)
{
    // Changed only once the converted height has proved finite, so each false return leaves 0.
    // get_vertical_offset relies on this when it ignores the result.
    separation = 0.0;
    try {
        Zel::geo2::coordinate_manager* m = selected();
        if (!m || !has_path() || is_identity_path())
            return false;
        const Zel::geo2::conversion_request& r = get_path();
        // The point is labelled with the source end of the path, so it must be given in that datum
        // and kind.
        Zel::geo2::coordinate in(std::string(), r.source.index, r.source.kind, point);
        Zel::geo2::coordinate out = in;
        m->convert_through_vertical_datum(in, out);
        if (!std::isfinite(out.position.z))
            return false;
        // Input minus converted height: 100 in and 55 out give 45. apply_vertical_offset then
        // returns 100 - 45 = 55, while remove_vertical_offset adds the separation found at its own
        // input.
        separation = point.z - out.position.z;
        return true;
    } catch (const Zel::geo2::undefined_result&) {
        return false;  // no separation at this point
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "No separation", e);
        return false;
    }
}

double CGeoTransformBase::get_vertical_offset(const Zel::geo2::point3d& point)
{
    double separation = 0.0;
    vertical_separation(point, separation);
    return separation;
}

Zel::geo2::point3d CGeoTransformBase::apply_vertical_offset(const Zel::geo2::point3d& point)
{
    double separation = 0.0;
    Zel::geo2::point3d out = point;
    if (vertical_separation(point, separation))
        out.z -= separation;
    return out;
}

Zel::geo2::point3d CGeoTransformBase::remove_vertical_offset(const Zel::geo2::point3d& point)
{
    double separation = 0.0;
    Zel::geo2::point3d out = point;
    if (vertical_separation(point, separation))
        out.z += separation;
    return out;
}

double CGeoTransformBase::get_vertical_offset_difference(const Zel::geo2::point3d& first,
                                                         const Zel::geo2::point3d& second)
{
    double a = 0.0, b = 0.0;
    // Second minus first: separations of 45 and 47 give 2. If either point has none the answer is
    // 0, not the other point's value.
    if (!vertical_separation(first, a) || !vertical_separation(second, b))
        return 0.0;
    return b - a;
}

Zel::geo2::point3d CGeoTransformBase::get_point_difference(const Zel::geo2::point3d& first,
                                                           const Zel::geo2::point3d& second)
{
    Zel::geo2::point3d zero{};
    try {
        if (!selected() || !has_path() || is_identity_path())
            return zero;
        // Both points are transformed before subtracting, so the difference is in target
        // coordinates, second minus first.
        const Zel::geo2::point3d a = forward(first), b = forward(second);
        Zel::geo2::point3d d{b.x - a.x, b.y - a.y, b.z - a.z};
        // One component that is not finite discards all three, so a caller does not get a partly
        // usable difference.
        if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z))
            return zero;
        return d;
    } catch (const Zel::geo2::undefined_result&) {
        return zero;  // no difference at these points
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "No point difference", e);
        return zero;
    }
}

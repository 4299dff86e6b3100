/*
 * Converts geodetic header records and WKT into the library's coordinate manager and writes that
 * manager back. The manager travels in the set-up's native pointer, beside the records or text it
 * came from, so that a later write can take over stored parts. Without an installed WKT reader or
 * writer, or without a manager to write from, the text-based base class does the work. The start
 * and stop functions share one flag, so a library that was started elsewhere is left running.
 */
#include "geodesy/GeodesyLibraryAdapter.h"

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/SetupRecords.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/ManagerWkt.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"
#include "geodesy/CatalogueFolder.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"

#include <mutex>

using Zel::geo2::coordinate_manager;
namespace db = Zel::geo2::db;
namespace wkt = Zel::geo2::wkt;

namespace {

std::shared_ptr<coordinate_manager> ManagerOf(const GeodeticSetup& setup)
{
    return std::static_pointer_cast<coordinate_manager>(setup.native);
}

std::string Lines(const std::vector<std::string>& messages)
{
    std::string text;
    for (const std::string& m : messages)
        text += (text.empty() ? "" : "\n") + m;
    return text;
}

}  // namespace

// The returned function keeps the bare `shifts` pointer, so a given catalogue must outlive it. An
// empty result means that neither list has a model the records can use.
Zel::geo2::db::shift_model_lookup ClassicShiftModelLookup(CShiftList* shifts)
{
    return [shifts](std::int32_t code) -> std::optional<db::shift_model_entry> {
        if (std::optional<db::shift_model_entry> model = db::find_shift_model(code, {}))
            return model;
        // The lock covers the single load of the shipped catalogue and the search of either list.
        // A failed load is not tried again, because `loaded` is set once per run.
        static std::mutex guard;
        const std::lock_guard lock(guard);
        CShiftList* list = shifts;
        if (!list) {
            static CShiftList shipped;
            static const bool loaded = shipped.Load();
            if (!loaded)
                return std::nullopt;
            list = &shipped;
        }
        const CShiftInfo* s = list->FindShiftInfo(code);
        if (!s)
            return std::nullopt;
        db::shift_model_entry entry;
        if (s->method == ShiftMethod::kHelmert && s->kind == 1)
            entry.method_code = 0;  // the record holds the parameters
        else if (s->method == 12 && !s->file.empty())
            entry.method_code = 9615;  // NTv2
        else
            return std::nullopt;
        entry.file_name = s->file;
        // Without a positive EPSG code both numbers become -1: epsgCode 0 with id 12 gives -1 and
        // -1, while epsgCode 1234 with id 12 keeps both.
        entry.transformation_code = s->epsgCode > 0 ? s->epsgCode : -1;
        entry.id = entry.transformation_code > 0 ? s->id : -1;
        return entry;
    };
}

bool CGeodesyLibraryAdapter::ReadWkt(const std::string& text, GeodeticSetup& setup)
{
    m_lastError.clear();
    const wkt::manager_wkt_io& io = wkt::get_manager_wkt_io();
    if (!io.read)
        return CTextGeodesyLibrary::ReadWkt(text, setup);
    // Empty text fails without a message, and the caller's set-up stays as it was, as it does when
    // the reader refuses the text.
    if (text.empty())
        return false;
    auto manager = std::make_shared<coordinate_manager>();
    std::string error;
    if (!io.read(text, *manager, error)) {
        m_lastError = error;
        return false;
    }
    // Starting from an empty set-up drops the records of an earlier one; otherwise FormatRecords
    // would carry their classic and height records into this set-up.
    setup = GeodeticSetup{};
    setup.wkt = text;
    setup.native = manager;
    return true;
}

bool CGeodesyLibraryAdapter::InitFromRecords(const GeodeticRecordMap& records, GeodeticSetup& setup)
{
    m_lastError.clear();
    const db::geodetic_records typed = db::geodetic_records::from_index(db::index_of(records));
    if (typed.datums.empty())
        return false;
    auto manager = std::make_shared<coordinate_manager>();
    std::vector<std::string> warnings;
    db::init(typed, *manager, false, ClassicShiftModelLookup(m_shifts), {}, &warnings);
    // Warnings do not fail the read. They are kept even on success; only a manager left without
    // any datum gives false.
    m_lastError = Lines(warnings);
    if (manager->datum_count() == 0)
        return false;
    setup = GeodeticSetup{};
    setup.records = records;
    setup.native = manager;
    return true;
}

std::string CGeodesyLibraryAdapter::WriteWkt(const GeodeticSetup& setup, const std::string& label, const CZELTime& time)
{
    m_lastError.clear();
    const wkt::manager_wkt_io& io = wkt::get_manager_wkt_io();
    const std::shared_ptr<coordinate_manager> manager = ManagerOf(setup);
    // The label and the time reach only the text version; the library's writer is given neither.
    if (!io.write || !manager)
        return CTextGeodesyLibrary::WriteWkt(setup, label, time);
    wkt::wkt_object tree;
    if (!io.write(*manager, tree))
        return {};
    return tree.to_text(false);
}

bool CGeodesyLibraryAdapter::FormatRecords(const GeodeticSetup& setup, GeodeticRecordMap& records)
{
    m_lastError.clear();
    const std::shared_ptr<coordinate_manager> manager = ManagerOf(setup);
    if (!manager)
        return CTextGeodesyLibrary::FormatRecords(setup, records);
    const db::formatted_setup formatted = db::format_setup(*manager);
    m_lastError = Lines(formatted.messages);
    if (!formatted.ok)
        return false;
    // Everything is gathered in a local map and moved out at the end, so each failure above leaves
    // the caller's records untouched.
    GeodeticRecordMap out = formatted.records.to_records();
    // The classic records travel with the set-up they came with.
    const db::geodetic_records original = db::geodetic_records::from_index(db::index_of(setup.records));
    for (const auto& [id, images] : original.classic)
        out[id] = images;
    // So does the stored height record while it describes the same height reference: its committed
    // copy and accuracy are the classic side's.
    if (const auto stored = setup.records.find(db::rec_height);
        stored != setup.records.end() && !stored->second.empty()) {
        const db::record_bytes& kept = stored->second.front();
        const auto written = out.find(db::rec_height);
        // The equal sizes are checked before the blocks are compared. Only the stretch from byte
        // 16 is compared, so the images may differ outside it and the stored one still replaces
        // the written one.
        if (written != out.end() && !written->second.empty() && kept.size() == written->second.front().size() &&
            db::same_height_reference(db::record_view(kept).subspan(16, db::height_block_size),
                                      db::record_view(written->second.front()).subspan(16, db::height_block_size),
                                      manager.get()))
            written->second.front() = kept;
    }
    records = std::move(out);
    return true;
}

void InstallGeodesyLibraryAdapter() { SetGeodesyLibrary(std::make_shared<CGeodesyLibraryAdapter>()); }

namespace {
bool g_adapterStartedHere = false;
}

void StartGeodesyLibrary()
{
    if (g_adapterStartedHere || Zel::geo2::library_initialized())
        return;
    // The program's own data (its shipped geoid models among them) is one of the library's
    // folders before the model catalogues are first read.
    Zel::geo2::initialize_library(ClassicCatalogueFolder());
    // Set after the start has returned, so that a start that throws does not count as ours.
    g_adapterStartedHere = true;
}

void StopGeodesyLibrary()
{
    if (!g_adapterStartedHere || !Zel::geo2::library_initialized())
        return;
    Zel::geo2::shutdown_library();
    g_adapterStartedHere = false;
}

#pragma once
// The classic side's use of the geodesy library: starting and stopping the
// library, whether it has shift and geoid models, and the coordinate transform
// that fills its set-up from a WKT text.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "foundation/text/ZelTime.h"
#include "geodesy/RecordIndex.h"
#include "geodesy-lib/operations/CoordinateTransform.h"

// How the library is started and stopped. The library's own start-up installs
// these; until then the library counts as started once asked to start.
struct GeodesyLibraryControl {
    std::function<bool()> isStarted;
    std::function<void()> start;
    std::function<void()> stop;
    // Default data folders of the data-path kinds (2: shift models, 1: geoid models).
    std::function<std::string(int kind)> defaultDataFolder;
    // Number of entries of the process-wide geoid model list.
    std::function<std::size_t()> geoidModelCount;
};
void InstallGeodesyLibraryControl(GeodesyLibraryControl control);

void EnsureGeodesyLibraryStarted();
void StopGeodesyLibraryIfStartedHere();
void RestartOrStartGeodesyLibrary();
bool HasShiftModels();
bool HasGeoidModels();

namespace Zel::geo2 {
class geodetic_datum;
class vertical_datum;
class coordinate_manager;
}  // namespace Zel::geo2

// A classic datum definition: the horizontal datum it refers to (0 the survey
// datum, -1 and -2 the WGS 84 datum, other values as the set-up resolves them)
// and the vertical datum over it: its name, geoid and level models and fixed offset.
struct sDatumDef {
    int datum = 0;
    std::string name;
    std::int32_t geoidId = 0;  // 2..998 a catalogue model, 900 the file below, else none
    std::string geoidFile;
    std::int32_t levelId = 1000;  // 1001..1998 a catalogue model, 1900 the file below, else none
    std::string levelFile;
    double offset = 0.0;  // metres
};

// The vertical-datum check of two definitions against a set-up (null: none);
// 0 when they pass. Installable; the default gives bit 1 when the first
// definition has no horizontal datum in the set-up, bit 2 the same for the
// second, bit 4 when the set-up has no vertical datum over the first one's datum.
using VerticalDatumCheck =
    std::function<int(const sDatumDef& first, const sDatumDef& second, Zel::geo2::coordinate_manager* setup)>;

class CGeoTransformBase : public Zel::geo2::coordinate_transform {
public:
    CGeoTransformBase() = default;
    CGeoTransformBase(const CGeoTransformBase& other);
    CGeoTransformBase& operator=(const CGeoTransformBase& other);
    ~CGeoTransformBase() override;

    // The kinds handed on lose bit 0x20 unless the kind flag is kept.
    bool set_path_by_index(int source_index, int source_kind, int target_index, int target_kind) override;
    bool set_path_by_name(const std::string& source_name, int source_kind, const std::string& target_name,
                          int target_kind) override;

    void enable_kind_flag() { m_keepKindFlag = true; }
    void disable_kind_flag() { m_keepKindFlag = false; }
    bool keeps_kind_flag() const { return m_keepKindFlag; }
    bool library_started() const { return m_libraryStarted; }
    virtual void on_initialised() = 0;
    // 0: the survey datum; -1 and -2: the WGS 84 datum (ITRF allowed); others by the set-up.
    virtual int map_datum_index(int index);
    virtual int mask_kind(int kind) const;

    // Starts the library, resets the transform and adds the set-up read from the text
    // (nothing when the text is refused); then keeps `keep` and calls on_initialised,
    // also after a failure. True when a set-up was added; otherwise last_error() says why
    // and the reason is logged.
    bool init(const std::string& wktString, bool keep);
    // The same from a template's geodetic header records, and from a template database file.
    bool init(const RecordIndex& header, bool keep);
    bool init(const std::filesystem::path& database, bool keep);
    // The cause of the last failed init or datum service; empty after a successful init.
    const std::string& last_error() const { return m_lastError; }
    // The current set-up as WKT; empty without one.
    std::string get_wkt();

    // --- Datum services on a classic definition (the current set-up; nothing
    // without one). Library errors go to the log and to last_error().
    // Prepares the path from the definition's datum to the survey datum.
    void init_coordinate_transform(const sDatumDef& def);
    // A fresh copy of the first set-up becomes current, then init_vertical_datum.
    void init_coordinate_manager(const sDatumDef& def);
    // Replaces the set-up's vertical datums by the definition's.
    void init_vertical_datum(const sDatumDef& def);
    int check_vertical_datums(const sDatumDef& msl, const sDatumDef& second);
    Zel::geo2::geodetic_datum* get_horizontal_datum(const sDatumDef& def);
    // The set-up's vertical datum over the definition's datum holding its models.
    Zel::geo2::vertical_datum* get_vertical_datum(const sDatumDef& def);
    // The first set-up of the list with such a datum; -1 when none.
    int get_horizontal_datum_index(const sDatumDef& def);
    int get_vertical_datum_index(const sDatumDef& def);

    // --- Vertical offsets of the current set-up at points of the source kind
    // and datum of the path: the separation (ellipsoidal minus vertical-datum
    // height); a point with it subtracted or added back; the change of the
    // separation between two points; the difference of two points after the
    // path (second minus first). Points come back unchanged, values 0, for an
    // identity or missing path or set-up.
    double get_vertical_offset(const Zel::geo2::point3d& point);
    Zel::geo2::point3d apply_vertical_offset(const Zel::geo2::point3d& point);
    Zel::geo2::point3d remove_vertical_offset(const Zel::geo2::point3d& point);
    double get_vertical_offset_difference(const Zel::geo2::point3d& first, const Zel::geo2::point3d& second);
    Zel::geo2::point3d get_point_difference(const Zel::geo2::point3d& first, const Zel::geo2::point3d& second);
    void start_library();
    void stop_library();

private:
    // The index of the first set-up of the list for which `holds` is true (each
    // made current while asked); the current one stays current. -1 when none.
    int first_setup_where(const std::function<bool()>& holds);
    // The separation at a point; false when the set-up gives none.
    bool vertical_separation(const Zel::geo2::point3d& point, double& separation);

    bool m_libraryStarted = false;
    bool m_keepKindFlag = false;
    std::string m_lastError;
    // Logs "<where>: <what>" as an error and keeps it as last_error().
    void Report(const char* where, const std::exception& e);
};

// The transform with a time stamp (invalid, -1, until set); copies carry it.
class CGeoTransformNode : public CGeoTransformBase {
public:
    const CZELTime& time() const { return m_time; }
    void set_time(const CZELTime& time) { m_time = time; }

private:
    CZELTime m_time{-1.0};
};

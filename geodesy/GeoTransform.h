#pragma once
// The classic side's use of the geodesy library: starting and stopping the
// library, whether it has shift and geoid models, and the coordinate transform
// that fills its set-up from a WKT text.
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/text/ZelTime.h"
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

class CHdrList;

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
    // (nothing when the text is refused); then keeps `keep` and calls on_initialised.
    void init(const std::string& wktString, bool keep);
    // The same from a template's geodetic header records, and from a template database file.
    void init(const CHdrList& header, bool keep);
    void init(const std::filesystem::path& database, bool keep);
    // The current set-up as WKT; empty without one.
    std::string get_wkt();
    void start_library();
    void stop_library();

private:
    bool m_libraryStarted = false;
    bool m_keepKindFlag = false;
};

// The transform with a time stamp (invalid, -1, until set); copies carry it.
class CGeoTransformNode : public CGeoTransformBase {
public:
    const CZELTime& time() const { return m_time; }
    void set_time(const CZELTime& time) { m_time = time; }

private:
    CZELTime m_time{-1.0};
};

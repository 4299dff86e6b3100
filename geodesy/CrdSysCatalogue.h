#pragma once
// The predefined and state-plane coordinate-system catalogues
// ("PREDEFINED.DAT", "STATEPLANE.DAT"): fixed-column text lines, each giving
// a coordinate system with its datum shift (predefined only) and projection.
// Line 1 is the header "V<version>"; "#..." and empty lines are skipped; a line
// that is too short or refers to an unknown datum, spheroid or shift is left out.
// A predefined line of at least 436 characters ends with the system's EPSG code
// (columns 430-435).
// A comment line "# left out: <EPSG code> <name>" names a system of the catalogue's
// projections that the file leaves out, as its three-digit ids are all taken.
// A state-plane line of version 3 and at least 196 characters gives the zone's scale as
// published in columns 180-195 (the denominator of columns 128-133 rounds it).
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"

struct CCrdSysInfo {
    std::int32_t id = -1, code = -1, kind = 0;
    std::string name;
    std::int32_t datum1 = -1, datum1Slot = -1, spheroid1 = -1;
    std::int32_t datum2 = -1, datum2Slot = -1, spheroid2 = -1;
    std::int32_t datumShift = -1, reserved = -1, shift = -1, shiftMethod = -1;
    std::int32_t projection = -1, projectionCode = -1;
    std::int32_t valueCodeA = -1;
    double valueA = 0.0;
    std::int32_t valueCodeB = -1;
    double valueB = 0.0;
    std::int32_t unit = 1;
    std::string unitName;
    double unitFactor = 1.0;
    std::int32_t epsgCode = 0;  // the system's EPSG code; 0 when the catalogue gives none

    void Reset() { *this = CCrdSysInfo(); }
    std::int32_t GetDatumOfSlot(std::int32_t slot) const;
    std::int32_t GetSpheroidId(std::int32_t slot) const;
    std::int32_t GetSlotOfSpheroid(std::int32_t spheroidId) const;
};

class CCrdSysList {
public:
    const CCrdSysInfo* FindById(std::int32_t id) const;
    // Names compared trimmed and without regard to case.
    const CCrdSysInfo* FindByName(std::string_view name) const;
    std::deque<CCrdSysInfo>& Entries() { return m_entries; }
    const std::deque<CCrdSysInfo>& Entries() const { return m_entries; }

private:
    std::deque<CCrdSysInfo> m_entries;
};

struct CDatumShiftInfo {
    struct Value {
        double value = 0.0, rate = 0.0;
    };
    std::int32_t id = -1, code = -1, shift = -1, shiftMethod = -1;
    std::string name;
    std::int32_t sourceRef = -1, targetRef = -1;
    std::int32_t rotationUnit = 0, rotationConvention = 0, hasRotationPoint = 0, epochKind = 0;
    double epoch0 = 0.0, epoch = 0.0;
    Value dX, dY, dZ, Xp, Yp, Zp, Rx, Ry, Rz, scale;
    double unitFactor = 1.0;
    double rotationFactor = 1.0;

    // Spheroid ids a (from) and b (to), translations, rotations, scale (ppm) in the
    // query's units; either direction of the entry matches.
    bool MatchesSevenParameters(std::int32_t a, std::int32_t b, double dx, double dy, double dz, double rx, double ry,
                                double rz, double scalePpm, std::int32_t convention, double rotationFactorOfQuery,
                                double unitFactorOfQuery) const;
    bool MatchesTenParameters(std::int32_t a, std::int32_t b, double dx, double dy, double dz, double rx, double ry,
                              double rz, double scalePpm, std::int32_t convention, double rotationFactorOfQuery,
                              double unitFactorOfQuery, double xp, double yp, double zp) const;
};

struct CProjectionInfo {
    std::int32_t id = -1, code = -1, type = -1;
    std::string name;
    std::int32_t datum = -1;
    std::string datumName;
    std::int32_t spheroid = -1;
    std::string spheroidName;
    double latitudeOfOrigin = 0, longitudeOfOrigin = 0, falseEasting = 0, falseNorthing = 0, scaleFactor = 0;
    double parameter1 = 0, parameter2 = 0, reserved = 0;
    double unitFactor = 1.0;

    // Origin in degrees, false easting/northing in the query's unit.
    bool Matches(double latitude, double longitude, double easting, double northing, double scale, double unit) const;
    // Flags bit 0 / bit 1: parameter 1 / 2 is a length (scaled by the unit).
    bool MatchesWithScale(double latitude, double longitude, double easting, double northing, double scale, double p1,
                          double p2, int flags, double unit) const;
};

class CPreDefCrdSys {
public:
    virtual ~CPreDefCrdSys() = default;
    void Clear();
    const CCrdSysInfo* FindCrdSys(std::int32_t id) const { return m_systems.FindById(id); }
    const CDatumShiftInfo* FindDatumShift(std::int32_t id) const;
    // The first state-plane zone equal to the set-up: the survey unit's metres per
    // unit, datum record 13, projection record 16 and its parameter record
    // (17 for type 3, 19 for 5, 6, 22, 20 for 9, 13); null when none.
    const CCrdSysInfo* FindMatchingStatePlane(double metresPerUnit, std::span<const std::uint8_t> datum,
                                              std::span<const std::uint8_t> projectionHeader,
                                              std::span<const std::uint8_t> parameters) const;
    // The first system equal to the set-up's records: the survey unit (153),
    // datum 1 (13), datum 2 and the shift records 206/188 (empty when none),
    // the projection header (16) and its parameter record. Null when none. Systems of
    // equal definition (the same grid with other axis names) give the one of
    // `preferredId` when that is among them: the system the template names.
    const CCrdSysInfo* FindMatchingCrdSys(std::span<const std::uint8_t> unit, std::span<const std::uint8_t> datum1,
                                          std::span<const std::uint8_t> datum2, std::span<const std::uint8_t> shift,
                                          std::span<const std::uint8_t> rotationPoint,
                                          std::span<const std::uint8_t> projectionHeader,
                                          std::span<const std::uint8_t> parameters, std::int32_t preferredId = 0) const;

    // The template records of a system; a record the catalogues cannot fill stays zero.
    // The height settings (228): kind, id and code of the system, and the geoid
    // model id and height offset of the output and the input height references.
    std::vector<std::uint8_t> FillPredefinedRecord(const CCrdSysInfo& system) const;
    // The survey unit (153); the unit's catalogue name and factor are kept in the system.
    std::vector<std::uint8_t> FillUnitRecord(CCrdSysInfo& system) const;
    // Datum 1 or 2 (13).
    std::vector<std::uint8_t> FillDatumRecord(const CCrdSysInfo& system, std::int32_t number) const;
    std::vector<std::uint8_t> FillDatumShiftRecord(const CCrdSysInfo& system) const;      // 206
    std::vector<std::uint8_t> FillRotationPointRecord(const CCrdSysInfo& system) const;   // 188
    std::vector<std::uint8_t> FillShiftRateRecord(const CCrdSysInfo& system) const;       // 246
    std::vector<std::uint8_t> FillShiftEpochRecord(const CCrdSysInfo& system) const;      // 247
    std::vector<std::uint8_t> FillProjectionTypeRecord(const CCrdSysInfo& system) const;  // 16
    // The parameter record of the system's projection type (17 to 22, 237); empty
    // when the type has no such record.
    std::vector<std::uint8_t> FillProjectionParameterRecord(const CCrdSysInfo& system) const;
    // The shift entry of a system: by its id, else by its spheroid pair.
    const CDatumShiftInfo* SystemDatumShift(const CCrdSysInfo& system) const;

    // The entry joining the two spheroids in either order.
    const CDatumShiftInfo* FindByDatumPair(std::int32_t a, std::int32_t b) const;
    const CProjectionInfo* FindProjection(std::int32_t id) const;

    const CCrdSysList& Systems() const { return m_systems; }
    // The systems the file names as left out: EPSG code and name.
    const std::vector<std::pair<std::int32_t, std::string>>& LeftOut() const { return m_leftOut; }
    // The texts a system list shows, in list order: the name, and for a unit style
    // above 0 (when the name holds no "[") the trimmed name, a blank and "[unit]"
    // (1 abbreviation, 2 short name, 3 name; higher styles the blank only).
    std::vector<std::pair<std::string, const CCrdSysInfo*>> ComboEntries(int unitStyle) const;
    const std::deque<CDatumShiftInfo>& DatumShifts() const { return m_datumShifts; }
    const std::deque<CProjectionInfo>& Projections() const { return m_projections; }
    CDatumList& Datums() { return m_datums; }
    CSpheroidList& Spheroids() { return m_spheroids; }
    CShiftList& Shifts() { return m_shifts; }
    int Version() const { return m_version; }
    // Why the last file loaded was not read, naming it: a folder, an unreadable file or
    // one past the size of a catalogue; empty when it was read or is missing.
    const std::string& Error() const { return m_error; }

protected:
    // Loads the three classic catalogues, then reads `path` line by line; false when the
    // file is missing or cannot be read.
    bool Load(const std::string& path, bool predefined);
    bool ReadPredefinedLine(const std::string& line);
    bool ReadStatePlaneLine(const std::string& line);

    CCrdSysList m_systems;
    CDatumList m_datums;
    CSpheroidList m_spheroids;
    mutable CShiftList m_shifts;  // its look-up adds built-in entries
    std::deque<CDatumShiftInfo> m_datumShifts;
    std::deque<CProjectionInfo> m_projections;
    std::vector<std::pair<std::int32_t, std::string>> m_leftOut;
    int m_version = 0;
    std::string m_error;
    bool m_cataloguesGiven = false;

public:
    // Tests and tools: use these catalogues instead of the shipped ones.
    void UseCatalogues(const std::string& datums, const std::string& spheroids, const std::string& shifts);
};

class CPreDefined : public CPreDefCrdSys {
public:
    static std::string DefaultPath();
    // False when the file is missing or cannot be read (see Error()).
    bool LoadFromFile(const std::string& path = DefaultPath()) { return Load(path, true); }
};

class CStatePlane : public CPreDefCrdSys {
public:
    static std::string DefaultPath();
    bool LoadFromFile(const std::string& path = DefaultPath()) { return Load(path, false); }
};

// The display name of a projection type; "Undefined" for an unlisted type.
std::string GetProjectionTypeString(std::int32_t type);
// The state part of a zone name ("New York East" -> "New York"); empty without a blank.
std::string GetStatePlaneStateName(std::string_view zoneName);
bool PredefinedFileExists();
bool StatePlaneFileExists();

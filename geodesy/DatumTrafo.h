#pragma once
// CDatumTrafo: the datum transformation of a template's geodetic records,
// in its least form: the datum records by number (up to five slots, slot 0 the
// survey datum), the shift records of each datum pair, the projection type,
// the two selected datums, and the option flags. It converts positions to
// earth-centred coordinates on the datum the set-up computes in, across a
// Helmert shift between the selected datums where the template defines one.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geodesy/ClassicProjection.h"
#include "geodesy/DatumShift.h"
#include "geodesy/Ellipsoid.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/GeodeticMessages.h"
#include "geodesy/RecordIndex.h"
#include "geodesy/SetupBlockCodec.h"

namespace Zel::geo2::codecs {
struct FixedNodeRecord;
}

struct SourcePosition;

// A point of the classic conversions: geographic (latitude, longitude,
// ellipsoidal height), grid (easting, northing, height) or earth-centred
// (X, Y, Z), by its coordinate kind.
struct ClassicPoint {
    double first = 0.0, second = 0.0, third = 0.0;
};

namespace CoordinateKind {
inline constexpr int kGeographic = 0;
inline constexpr int kGrid = 1;  // the local grid when defined, else the map projection
inline constexpr int kCartesian = 2;
inline constexpr int kMapGrid = 9;  // the map projection under a local grid
}  // namespace CoordinateKind

// Ids of the set-up messages (their texts: GetGeodeticMessage).
namespace GeodeticMessage {
inline constexpr std::int32_t kNoSurveyDatum = 43020;
inline constexpr std::int32_t kNoSurveyEllipsoid = 43021;
inline constexpr std::int32_t kInvalidProjection = 43022;
inline constexpr std::int32_t kChartDatumNeedsWgs84 = 43026;
inline constexpr std::int32_t kWaterLevelNeedsWgs84 = 43027;
inline constexpr std::int32_t kGnssNeedsWgs84 = 43028;
}  // namespace GeodeticMessage

// Zero-fills a set-up block and drops the current ellipsoid and projection
// registrations; false for an empty block.
bool ClearSetupBlock(std::span<std::uint8_t> block);

// The radius of the sphere with the surface of the ellipsoid (a, b).
double AuthalicRadius(double a, double b);
double RootMeanSquare(double x, double y);

class CDatumTrafo {
public:
    static constexpr int kSlotCount = 5;
    static constexpr std::uint32_t kUseAlternateDatum = 1u;

    CDatumTrafo() = default;
    virtual ~CDatumTrafo() = default;
    // Copies the working block, the saved copy, the options and the two
    // selections, then builds anew (nothing built is shared).
    CDatumTrafo(const CDatumTrafo& other);
    CDatumTrafo& operator=(const CDatumTrafo& other);

    // (Re)loads the set-up from the header records by id and selects the datums.
    // With `hasGnssSystem` the set-up needs datum 1 to be WGS 84, or a WGS 84
    // datum with a shift to datum 1, and lets conversions use it. Report level
    // 0 is silent; above 0 a failure is logged as a warning. True when valid.
    bool Setup(const RecordIndex& header, bool hasGnssSystem, int primary, int secondary, int reportLevel);
    void Release();
    // Setup without first releasing (Setup releases on its own; the same here).
    bool LoadAndBuild(const RecordIndex& header, bool hasGnssSystem, int primary, int secondary, int reportLevel)
    {
        return Setup(header, hasGnssSystem, primary, secondary, reportLevel);
    }

    // --- The set-up block.
    // The working block of the loaded set-up (zeros when nothing is loaded).
    SetupBlockImage WorkingBlock() const;
    // The copy saved by the last successful Setup or SetupFromBlock.
    const SetupBlockImage& SavedBlock() const { return m_saved; }
    // Loads a block (working block and saved copy), selects the datums and
    // builds. False (nothing valid) for a short block or one without a survey
    // datum ellipsoid or projection type.
    bool SetupFromBlock(std::span<const std::uint8_t> block, int primary, int secondary);
    // SetupFromBlock with the current secondary as primary and the primary as secondary.
    bool Reverse(std::span<const std::uint8_t> block) { return SetupFromBlock(block, m_secondary, m_primary); }
    // Replaces the working block (and what is built from it); the selections stay.
    void SetWorkingBlock(std::span<const std::uint8_t> block);
    bool WorkingBlockEquals(std::span<const std::uint8_t> block) const;
    // The working block from the saved copy; selections, state flags and grid
    // factors cleared; what was built is rebuilt from the saved copy.
    void Reset();
    // Both blocks zero-filled, then Reset: nothing is valid.
    void Clear();

    // Sets the two datum selections on the loaded datums (slot, or -2 for the
    // WGS 84 datum); a datum without an ellipsoid falls back.
    void SelectDatums(int primary, int secondary);
    // Reset, then primary the survey datum; secondary the WGS 84 datum when it
    // is not the survey datum, else datum 2 when there is one.
    void RebuildDefault();
    // Exchanges the primary and the secondary datum.
    void Reverse() { SelectDatums(m_secondary, m_primary); }
    // Same working block and selections.
    bool operator==(const CDatumTrafo& other) const;
    bool IsValid() const { return m_valid; }
    // The message id of the last failed Setup; 0 after a success.
    std::int32_t LastMessage() const { return m_message; }
    // The file-check bits (CheckShiftFiles) of the correction grid, the
    // datums' attached shifts and the shift records, gathered by a Setup with
    // a report level above 0; the low four bits are always clear.
    std::uint32_t RequiredFileFlags() const { return m_requiredFiles; }

    // A datum record (72 bytes) of slot < 5 with an axis above 1 and an inverse flattening above 0.
    static bool IsSlotValid(std::span<const std::uint8_t> datum, int slot);
    // Geographic grid: grid kinds are geographic coordinates (as projection type 1000).
    void SetGeographicGrid(bool on) { m_geographicGrid = on; }
    bool IsGeographicGrid() const { return m_geographicGrid || m_projectionType == 1000; }
    // With `on` the grid kind of a datum is its local grid, else the map
    // projection under it; `which` 0 both datums, 1 the primary, 2 the secondary.
    void UseLocalGrids(bool on, int which = 0);

    // Sets or clears option bit 0; returns the other option bits.
    std::uint32_t SetUseAlternateDatum(bool use);
    std::uint32_t OptionFlags() const { return m_options; }

    int PrimarySlot() const { return m_primary; }
    int SecondarySlot() const { return m_secondary; }
    // Slot of the WGS 84 datum, -1 when there is none.
    int Wgs84Slot() const { return m_wgs84Slot; }
    std::int32_t ProjectionType() const { return m_projectionType; }

    // A fixed node record (204, 688 bytes) to a 128-byte point record of
    // earth-centred X, Y, Z (metres) on the computation datum: the WGS 84
    // datum when it is the secondary datum and option bit 0 is set, else the
    // primary datum. Returns 1 when converted; 0 when the set-up is not valid,
    // the node is a grid node (no classic projections here) or the datums are
    // joined by no shift this class can apply; the record then holds the
    // node's id, name and the datum but no coordinates.
    // Grid nodes (kind 1, or 9 for the map grid under a local grid) are first
    // converted to geographic through the projection on the node's datum.
    int ConvertPointToWgs84Record(std::span<const std::uint8_t> node, std::span<std::uint8_t> point) const;
    // Converts a fixed node record (204) to its other form on its own datum: a
    // geographic node (kind 0) gets its northing and easting, a grid node its
    // latitude and longitude. The height stays. False (record unchanged) when
    // the set-up or the node's datum has no projection.
    bool ConvertPointRecord(std::span<std::uint8_t> node) const;
    // Moves a geographic fixed node record (204) onto the datum of `slot`: its
    // latitude and longitude through the shift that joins the two datums, and
    // the record's datum. The heights stay. False (record unchanged) for a grid
    // node or datums this class cannot join.
    bool MovePointRecordToDatum(std::span<std::uint8_t> node, int slot) const;
    // Maps a datum selector (a slot; -1 the WGS 84 datum when the alternate
    // datum is allowed; -2 a WGS 84 or ITRF datum; -3 a GRS 80 datum) to the
    // primary or the secondary slot.
    int ResolveDatum(int selector) const;
    // Converts a point between coordinate kinds and from the source to the
    // target datum (metres; geographic angles in degrees unless `radians`).
    // Returns the change of the third coordinate, or nothing when the point was
    // not converted (it is then left unchanged).
    std::optional<double> ConvertPoint(ClassicPoint& point, int fromKind, int toKind, int source, int target,
                                       bool radians) const;
    std::optional<double> ConvertCoordinates(double* first, double* second, double* third, int fromKind, int toKind,
                                             int source, int target, bool radians) const;
    // The loaded datum a height model's file datum names, whether or not it is selected: for -2
    // the WGS 84 (or ITRF) datum, for -3 a GRS 1980 datum, the selected ones first; for any other
    // selector, or when no loaded datum fits, ResolveDatum's answer.
    int ModelDatumSlot(int selector) const;
    // Converts a geographic point (radians; metres) from one loaded datum to another through
    // the shift that joins them, whether or not they are the selected pair. Returns the change
    // of the height, or nothing (point unchanged) when the datums are not joined.
    std::optional<double> ConvertGeographicBetween(ClassicPoint& point, int from, int to) const;

    // Grid factors at a point, stored for the target datum: its convergence and
    // its scale factors along easting and northing (grid kind 9: the map grid
    // under the local grid). False when nothing is built.
    bool ComputeGridFactors(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                            bool radians);
    bool ComputeGridFactors(const ClassicPoint& point, int fromKind, int datum, bool radians)
    {
        return ComputeGridFactors(point, fromKind, CoordinateKind::kGrid, datum, datum, radians);
    }
    bool ComputeConvergence(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                            bool radians);
    bool ComputeConvergence(const ClassicPoint& point, int fromKind, int datum, bool radians)
    {
        return ComputeConvergence(point, fromKind, CoordinateKind::kGrid, datum, datum, radians);
    }
    // ComputeGridFactors, then GetScaleFactor of the target; 1 on failure.
    double ComputeScaleFactor(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                              bool radians);
    double ComputeScaleFactor(const ClassicPoint& point, int fromKind, int datum, bool radians)
    {
        return ComputeScaleFactor(point, fromKind, CoordinateKind::kGrid, datum, datum, radians);
    }
    // The stored convergence (degrees unless `radians`); 0 for a datum not built.
    double GetConvergence(int datum, bool radians) const;
    // The root mean square of the two directional factors; 1 for a datum not built.
    double GetScaleFactor(int datum) const;
    double GetScaleFactorEast(int datum) const;
    double GetScaleFactorNorth(int datum) const;

    // Geodesics on a datum's ellipsoid (angles in degrees unless `radians`);
    // false when the datum is not built.
    bool GeodesicDirect(double latitude, double longitude, double azimuth, double distance, double& latitude2,
                        double& longitude2, double& backAzimuth, int datum, bool radians) const;
    bool GeodesicInverse(double latitude1, double longitude1, double latitude2, double longitude2, double& distance,
                         double& azimuth, double& backAzimuth, int datum, bool radians) const;
    // The same problems between grid points of the datum (easting, northing, height).
    bool GridDirect(const ClassicPoint& grid, double azimuth, double distance, ClassicPoint& result, int datum,
                    bool radians) const;
    bool GridInverse(const ClassicPoint& grid1, const ClassicPoint& grid2, double& distance, double& azimuth, int datum,
                     bool radians) const;
    // Second minus first geocentric point, turned into east, north and up at
    // the first point's position on the datum; false when not built.
    bool LocalLevelDifference(const ClassicPoint& first, ClassicPoint& second, int datum) const;
    // The vertical component of the earth's rotation at a point of a kind on
    // the datum (degrees per second unless `radians`); 0 when not built.
    double EarthRotationVertical(const ClassicPoint& point, int kind, int datum, bool radians) const;
    // Grid distance between two points of a kind (9: the map grid under the
    // local grid) on the datum; 0 when not built.
    double GridDistance(const ClassicPoint& first, const ClassicPoint& second, int kind, int datum, bool radians) const;
    // Both points to the grid of the datum; the second becomes second minus first.
    bool GridDifference(const ClassicPoint& first, ClassicPoint& second, int kind, int datum, bool radians) const;
    // The UTM zone of a TM projection of types 1 and 2; true when no local grid
    // is defined, false (zone 0) otherwise.
    bool GetUtmZone(std::int32_t& zone) const;
    // The slot of a model file's datum code: 0 for 0, 1 for -2, the first GRS 80
    // slot for -3; -999 when none.
    int FindFileDatumSlot(std::int32_t code) const;
    // 6 when the primary datum is built, else 0.
    int GetCapabilities() const { return IsBuilt(m_primary) ? 6 : 0; }

    // --- Line computations on the grid of a datum (both points of `kind`, 9:
    // the map grid under the local grid). Outputs 1..6: line scale, scale across
    // the line, convergence and arc-to-chord correction at each end; the mask
    // picks them as the projection's line-factor flags. Angles in degrees unless
    // `radians`. A datum not built gives 1, 1, 0, 0, 0, 0 and false.
    bool GridLineComputation(const ClassicPoint& first, const ClassicPoint& second, std::array<double, 6>& out,
                             int mask, int kind, int datum, bool radians) const;
    bool GridLineFirst(const ClassicPoint& first, const ClassicPoint& second, double& lineScale, int kind, int datum,
                       bool radians) const;
    bool GridLineAngles(const ClassicPoint& first, const ClassicPoint& second, double& convergence, double& correction,
                        int kind, int datum, bool radians) const;
    bool GridLineFirstAndAngles(const ClassicPoint& first, const ClassicPoint& second, double& lineScale,
                                double& convergence, double& correction, int kind, int datum, bool radians) const;
    bool GridLineAll(const ClassicPoint& first, const ClassicPoint& second, std::array<double, 6>& out, int kind,
                     int datum, bool radians) const;
    // A copy of the point converted from the datum to the WGS 84 / ITRF datum
    // (selector -2), same kind, into the scratch point.
    bool ToAlternateDatum(const ClassicPoint& point, int kind, int datum, bool radians);

    // --- Checks of the shift between a datum slot and the other built datum;
    // shift entries as for the set-up texts. False unless the set-up is built
    // and the slot is the primary or the secondary.
    bool IsSevenParameterEntry(int slot, int entry) const;
    bool IsTenParameterEntry(int slot, int entry) const;
    bool IsTimeDependentEntry(int slot, int entry) const;
    bool IsMeridianEntry(int slot, int entry) const;
    // The ellipsoid International 1924 (rating 2) or WGS 84 (rating 1).
    bool IsNorthSeaEntry(int slot, int entry) const;
    // Method 4, 5, 8 or 9 (`method`), on GRS 80 or Bessel 1841 (rating 2).
    bool IsRdnaptransEntry(int slot, int entry, std::int32_t method) const;
    // Method 6 or 16 (`method`), on GRS 80 or Airy 1830 (rating 2).
    bool IsOstnEntry(int slot, int entry, std::int32_t method) const;
    // Method 7 on GRS 80 or Airy Modified 1849 (rating 2).
    bool IsOsiEntry(int slot, int entry) const;
    bool HasWgs84Rating(int slot, int level) const;
    bool HasGrs80Rating(int slot, int level) const;
    // GRS 80 (rating 1) with a HARN grid attached to the slot's ellipsoid.
    bool IsGrs80WithModelKind3(int slot) const;
    // Clarke 1866 (rating 2) or GRS 80 (rating 1), joined by a NADCON grid shift.
    bool IsClarkeOrGrs80WithShiftKind2(int slot) const;

    // --- Point and position records (PointRecords.h); values in degrees.

    // A control point converted to earth-centred coordinates on the datum of
    // ConvertPointToWgs84Record, written as a class-1 point record.
    int ConvertControlPointToWgs84Record(std::span<const std::uint8_t> control, std::span<std::uint8_t> point) const;
    // A point record of class 1 or 2 of another kind is converted to `kind` on
    // the computation datum; false for other classes.
    bool ConvertPointRecordTo(std::span<std::uint8_t> point, int kind) const;
    // True when the list holds a record of class 1 or 2.
    bool ConvertPointRecordList(std::span<const std::span<std::uint8_t>> points, int kind) const;
    // Two cartesian point records: the second becomes second minus first on the grid of the datum.
    bool GridDifferenceOfRecords(std::span<const std::uint8_t> first, std::span<std::uint8_t> second, int datum) const;
    // ... or east, north and up of second minus first at the first's position.
    bool LocalLevelDifferenceOfRecords(std::span<const std::uint8_t> first, std::span<std::uint8_t> second,
                                       int datum) const;
    bool ComputeRecordConvergence(std::span<const std::uint8_t> point, int datum);
    bool ComputeRecordGridFactors(std::span<const std::uint8_t> point, int datum);
    double ComputeRecordScaleFactor(std::span<const std::uint8_t> point, int datum);

    // Position records (496 bytes).
    bool FillPositionRecordFromPoint(std::span<std::uint8_t> position, std::span<const std::uint8_t> point, int datum);
    bool FillPositionRecordFromSource(std::span<std::uint8_t> position, const SourcePosition& source, int datum);
    // Geographic part to grid part (and back) on the datum, then the grid
    // factors: copied from `factors` when given, else computed at the point.
    bool PositionGeoToGrid(std::span<std::uint8_t> position, int datum, std::span<const std::uint8_t> factors = {});
    bool PositionGridToGeo(std::span<std::uint8_t> position, int datum, std::span<const std::uint8_t> factors = {});
    // Moves the grid position by the polar offset times k, then the geographic
    // and WGS 84 positions follow; nothing when the offset or k is 0.
    bool UpdatePositionFromGrid(std::span<std::uint8_t> position, double k);
    // The WGS 84 position from part 0 or 1; the height change, 0 without a WGS 84 datum.
    double ComputePositionWgs84(std::span<std::uint8_t> position, int part);
    // One part converted into the other (selectors -1: secondary and primary);
    // the height change, 0 when not converted.
    double ConvertPositionPart(std::span<std::uint8_t> position, int fromPart, int toPart, int source, int target);

    // --- Set-up texts. Each row function writes a caption and a value (trimmed)
    // and returns the value's length; out of range, or on a set-up that does not
    // have what the row describes, both stay as they were and the result is 0.
    // Shift entries are the datum shift records in template order, from 0.

    // The method name of the slot's attached HARN or meridian shift (entry < 0 or
    // one datum built), else of the entry's shift ("Not Used"); "None" when empty.
    std::string GetShiftMethodName(int slot, int entry) const;
    // The same with the catalogue's shift names.
    std::string GetShiftName(int slot, int entry) const;
    int GetDatumParameterText(int slot, int index, std::string& caption, std::string& value) const;
    // The seven parameters of an entry with its rotation point (needs two datums built).
    int GetShiftParameterText(int entry, int index, std::string& caption, std::string& value) const;
    // The yearly rates of an entry with its epochs (needs two datums built).
    int GetTransformationParameterText(int entry, int index, std::string& caption, std::string& value) const;
    // Projection types 1 to 23 only.
    int GetProjectionParameterText(int index, std::string& caption, std::string& value) const;
    int GetProjectionParameterCount() const;

    // The loaded records: a datum slot (empty span for a slot out of range) and
    // the records of a shift entry (empty when absent).
    std::span<const std::uint8_t> SlotRecord(int slot) const;
    int ShiftEntryCount() const { return static_cast<int>(m_shifts.size()); }
    std::span<const std::uint8_t> ShiftEntryRecord(int entry) const;
    std::span<const std::uint8_t> ShiftRateRecord(int entry) const;
    std::span<const std::uint8_t> ShiftRotationPointRecord(int entry) const;
    std::span<const std::uint8_t> ShiftEpochRecord(int entry) const;
    // The projection record's name (the local grid's when one is defined).
    const std::string& ProjectionName() const { return m_projectionName; }
    // Height reference record 0 (chart datum) or 1 (mean water level model) of record 228; zeros when absent.
    std::span<const std::uint8_t> HeightReferenceRecord(int which) const
    {
        return which == 0 || which == 1
                   ? std::span<const std::uint8_t>(m_heightReferences[static_cast<std::size_t>(which)])
                   : std::span<const std::uint8_t>();
    }
    // Metres per survey unit (record 153).
    double LengthFactor() const { return m_lengthFactor; }
    // The shift catalogue of the set-up: the one given, else the shipped one.
    CShiftList& Shifts() const;

    // The projection (or local grid) on a datum slot; null when none is built.
    const CProjection* SlotProjection(int slot) const;
    const ProjectionParameters& Projection() const { return m_projectionParameters; }

    // The shift and spheroid catalogues the shift methods read (grid files,
    // variants); without them Setup loads the shipped ones when a set-up needs them.
    void UseShiftCatalogues(const DatumShiftCatalogues& catalogues) { m_catalogues = catalogues; }
    // Why the last conversion across a shift failed (missing or damaged grid,
    // point outside the grid); empty when the shift gave no reason.
    const std::string& LastShiftError() const { return m_shiftError; }

protected:
    static constexpr double kDegree = std::numbers::pi / 180.0;

    struct ShiftEntry {
        std::vector<std::uint8_t> shift, rates, rotationPoint, epochs;
        // Methods other than the seven/ten-parameter family: the shift built
        // by the factory on the two slots' ellipsoids (metres).
        std::unique_ptr<CDatumShift> engine;
        // The family: the geodesy library's affine of the parameters carried to
        // their epoch (metres), and its way back (null when there is none).
        std::unique_ptr<Zel::geo2::transform> helmert, helmertBack;
    };

    bool Fail(std::int32_t message, int reportLevel);
    // The members from a block image; false when it has no usable survey datum or projection type.
    bool DecodeBlock(std::span<const std::uint8_t> block);
    // Projections and shift engines of the decoded block; the used slots.
    void BuildFromState();
    void GatherRequiredFiles();
    bool CheckHeightReferences(const RecordIndex& header, int reportLevel);
    // Shift ids and methods completed from the catalogue; the default correction grid of an RD projection.
    void CompleteShiftCopies();
    bool SlotIsUsable(int slot) const;
    // Geographic (radians, metres) to earth-centred on a slot's ellipsoid.
    bool ToGeocentric(int slot, double latitude, double longitude, double height, std::array<double, 3>& xyz) const;
    // Moves earth-centred coordinates from one slot to the other; false when no usable shift joins them.
    bool ApplyShift(int from, int to, std::array<double, 3>& xyz) const;
    // True when the shift between the two slots is a seven-parameter one whose parameters are all
    // zero: the two datums' coordinates are the same numbers.
    bool IsNullShift(int from, int to) const;

    bool m_valid = false;
    std::int32_t m_message = 0;
    std::uint32_t m_options = 0;
    std::uint32_t m_requiredFiles = 0;
    int m_primary = 0;
    int m_secondary = 0;
    int m_wgs84Slot = -1;
    int m_usedSlots = 0;
    std::int32_t m_projectionType = 0;
    std::string m_projectionName;
    bool m_geographicGrid = false;
    std::array<bool, kSlotCount> m_mapGridOnly{};
    // The two height reference records of record 228 (chart datum, mean water level).
    std::array<std::array<std::uint8_t, 576>, 2> m_heightReferences{};
    double m_lengthFactor = 1.0;              // metres per survey unit (record 153)
    std::uint32_t m_record139 = 0x41900000u;  // word 0 of record 139; 18.0f when absent
    SetupBlockImage m_saved{};
    std::array<std::array<std::uint8_t, 72>, kSlotCount> m_slots{};
    std::vector<ShiftEntry> m_shifts;
    ProjectionParameters m_projectionParameters;
    std::array<std::unique_ptr<CEllipsoid>, kSlotCount> m_ellipsoids;
    std::array<std::unique_ptr<CProjection>, kSlotCount> m_projections;

private:
    struct GridFactors {
        double convergence = 0.0, east = 1.0, north = 1.0;
    };
    std::array<GridFactors, kSlotCount> m_factors{};
    DatumShiftCatalogues m_catalogues;
    mutable std::unique_ptr<CShiftList> m_shippedShifts;
    ClassicPoint m_scratch;
    mutable std::string m_shiftError;

    void BuildProjections();
    void BuildShiftEngines();
    // The affine of a seven/ten-parameter entry and its way back.
    void BuildHelmert(ShiftEntry& e, std::int32_t method) const;
    bool IsBuilt(int slot) const;
    const ShiftEntry* Entry(int entry) const;
    // The ellipsoid a check rates: the slot's when built.
    const CEllipsoid* CheckedEllipsoid(int slot) const;
    // The slot conversions to the WGS 84 datum end on (ConvertPointToWgs84Record).
    int ComputationSlot() const;
    bool PositionFactors(std::span<std::uint8_t> position, int slot, std::span<const std::uint8_t> factors);
    // A point of a kind converted to geographic on the target datum, latitude and longitude in radians.
    bool ToGeographicRadians(ClassicPoint& point, int fromKind, int source, int target, bool radians) const;
    bool EntryMethodIs(int slot, int entry, std::initializer_list<std::int32_t> methods) const;
    const CEllipsoid* BuiltEllipsoid(int datum) const;
    const CProjection* KindProjection(int slot, int kind) const;
    // One coordinate kind on a slot to geographic radians on it, and back.
    bool KindToGeographic(int slot, int kind, const ClassicPoint& in, CGeographicPoint& out) const;
    bool GeographicToKind(int slot, int kind, const CGeographicPoint& in, ClassicPoint& out) const;
    // Grid node coordinates (survey units) to geographic radians on its slot.
    bool GridNodeToGeographic(const Zel::geo2::codecs::FixedNodeRecord& node, int slot, double& latitude,
                              double& longitude) const;
};

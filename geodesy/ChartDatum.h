#pragma once
// CChartDatum: the datum transformation together with one height reference
// (header record 228: record 0 the chart datum, record 1 the mean water level
// model). It opens the reference's geoid and level models and reduces heights
// through them.
//
// Status word bits:
//   0x10    the height models are not built
//   0x400   the geoid model is not available
//   0x800   the level model is not available
//   0x1000  a conversion step of a height correction failed
//   0x4000  the geoid model gave no value at the point
//   0x8000  the level model gave no value at the point
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "geodesy/DatumTrafo.h"
#include "geodesy/FileLocation.h"
#include "geodesy/HeightReference.h"

// An open geoid or level model.
class IHeightModel {
public:
    virtual ~IHeightModel() = default;
    // The model's value (survey units, the request's offset included) at a
    // point of its coordinate kind (geographic: latitude, longitude in
    // degrees; grid: easting, northing); -999 where it has none.
    virtual double Value(const ClassicPoint& point) const = 0;
    // The coordinate kind the model is looked up in (0 geographic).
    virtual int Kind() const { return 0; }
};

struct HeightModelRequest {
    std::int32_t id = 0;
    int kind = 0;  // 0 geoid, 1 level
    std::string file;
    double unitFactor = 1.0;  // survey units per metre
    double offset = 0.0;
};
// Opens a model; null when it cannot. An empty opener restores the default,
// OpenLibraryHeightModel.
using HeightModelOpener = std::function<std::unique_ptr<IHeightModel>(const HeightModelRequest&)>;
void SetHeightModelOpener(HeightModelOpener opener);
// A geoid or level model file opened through the geodesy library's geoid
// classes: grids (GTX and the other grid formats, bilinear) and terrain-model
// TINs (zgf, zgfvom) looked up in grid coordinates. Null when it cannot open.
std::unique_ptr<IHeightModel> OpenLibraryHeightModel(const HeightModelRequest& request);

class CChartDatum : public CDatumTrafo {
public:
    static constexpr std::uint32_t kModelsNotBuilt = 0x10;
    static constexpr std::uint32_t kGeoidModelMissing = 0x400;
    static constexpr std::uint32_t kLevelModelMissing = 0x800;
    static constexpr std::uint32_t kConversionFailed = 0x1000;
    static constexpr std::uint32_t kNoGeoidValue = 0x4000;
    static constexpr std::uint32_t kNoLevelValue = 0x8000;
    static constexpr double kMissing = -999.0;

    struct State {
        std::int32_t referenceDatum = 0;
        std::int32_t packedCode = 0;
        std::int32_t geoidDatum = 0;
        std::int32_t geoidId = 0;
        std::string geoidFile;
        int geoidKind = 0;
        std::int32_t levelDatum = 0;
        std::int32_t levelId = 1000;
        std::string levelFile;
        int levelKind = 0;
        double offset = 0.0;
        double unitFactor = 1.0;
        bool operator==(const State&) const = default;
    };

    CChartDatum() = default;
    ~CChartDatum() override;
    // The set-up and the height state are copied; models are never shared: the
    // copy opens its own (and its own private copies of terrain-model files).
    CChartDatum(const CChartDatum& other);
    CChartDatum& operator=(const CChartDatum& other);
    using CDatumTrafo::Reset;

    // CDatumTrafo::Setup, then height reference record 0 of the set-up, models built.
    // True when the set-up is valid (model problems stay in the status word).
    bool SetupChartDatum(const RecordIndex& header, bool hasGnssSystem, int primary, int secondary, int reportLevel);

    void Reset(bool release);
    // Releases the models and returns to the set-up's own height reference,
    // as SetupChartDatum left it.
    void RestoreSetupHeightReference();
    // From the data of header record 228 (record 1 with `second`); -999 when
    // the data is missing, else BuildModels.
    std::int32_t Configure(std::span<const std::uint8_t> record228, bool second, bool reset);
    // From the set-up's own height reference record 0 or 1; the current code
    // when the state already equals it.
    std::int32_t ConfigureFromSetup(bool second);
    std::int32_t ConfigureFromRecord(std::span<const std::uint8_t> record);
    // A test-point record: its height reference at bytes 32 on.
    std::int32_t ConfigureFromPointRecord(std::span<const std::uint8_t> testPoint);
    // A fixed node or test-point record's height reference; with `reset` the
    // models are released and the state cleared first.
    std::int32_t ConfigureForRecord(std::span<const std::uint8_t> node, bool reset);
    // The height correction at a fixed node or test point (its kind and datum,
    // to geographic on that datum, mode 0). With mode 2 the node height becomes
    // station height + instrument height + the correction. -999 for a short
    // record, a negative datum, nothing built, or no model value at the point
    // (record unchanged).
    double CorrectPointRecordHeight(std::span<std::uint8_t> node, int mode);
    double ComputeNodeHeight(std::span<std::uint8_t> node, int mode) { return CorrectPointRecordHeight(node, mode); }
    std::int32_t ConfigureDirect(std::int32_t referenceDatum, std::int32_t geoidId, const std::string& geoidFile,
                                 std::int32_t levelId, const std::string& levelFile, double offset, bool reset);
    // Copies a record into the state; -999 for a missing record.
    std::int32_t LoadHeightReference(std::span<const std::uint8_t> record);
    std::int32_t LoadHeightReference(const Zel::geo2::codecs::HeightReferenceRecord& record);
    // Opens the models; -999 when the status word is not 0 or a geoid model is
    // missing, else the packed model code.
    std::int32_t BuildModels();
    std::int32_t EnsureLevelModel();
    void ReleaseModels();

    // The height correction of a point from its kind on the source datum to a
    // kind on the target datum; mode 1 adds the correction to the height, mode
    // 2 subtracts it, mode 0 leaves the height. -999 when nothing is built.
    double ApplyHeightCorrection(ClassicPoint& point, int fromKind, int toKind, int source, int target, bool radians,
                                 int mode);
    // On a copy; written back when the correction was computed, else the
    // point is only converted.
    double ApplyToPoint(ClassicPoint& point, int fromKind, int toKind, int source, int target, bool radians, int mode);

    // Position records (PointRecords.h): the chart-datum correction at the
    // geographic part (mode 0); with mode 2 the height above the chart datum
    // becomes the ellipsoidal height minus the correction and the reduced
    // height moves with it. -999 when not computed.
    double ComputePositionChartHeight(std::span<std::uint8_t> position, int mode);
    // The correction of a source record (ellipsoidal minus chart-datum height),
    // applied to the target with mode 2.
    double CopyChartHeight(std::span<std::uint8_t> target, std::span<const std::uint8_t> source, int mode);
    double UpdatePositionChartHeight(std::span<std::uint8_t> position);
    double CopyChartHeightFromValidSource(std::span<std::uint8_t> target, std::span<const std::uint8_t> source);

    // The slot of the loaded geoid model's datum: a continental model the first
    // GRS 80 slot; a WGS 84 model the last slot rated WGS 84 (2, else 1), else
    // -1; -999 otherwise.
    int FindModelDatumSlot() const;

    // Where geoid files are sought and private copies of terrain-model files are made.
    void SetProjectFolders(const GeoidProjectFolders& folders, std::string copyFolder);

    std::uint32_t StateWord() const { return m_status; }
    const std::string& GeoidModelPath() const { return m_geoidPath; }

    // Same set-up and state (models aside).
    bool SameAs(const CChartDatum& other) const;

private:
    void InitState();
    void CopyHeightState(const CChartDatum& other);
    // The model file of an id (the record's for 900/1900), located; a terrain
    // model project is used through a private copy. Empty when not found.
    std::string ModelFile(std::int32_t id, bool level, std::string& privateCopy);
    std::unique_ptr<IHeightModel> Open(std::int32_t id, int kind, const std::string& file, double offset) const;
    double Lookup(const IHeightModel& model, const ClassicPoint& point) const;

    State m_state;
    std::unique_ptr<IHeightModel> m_geoid, m_level;
    std::string m_geoidCopy, m_levelCopy;  // private copies to delete on release
    std::string m_geoidPath;
    std::uint32_t m_status = kModelsNotBuilt;
    double m_lastTotal = 0.0, m_lastGeoid = 0.0, m_lastLevel = 0.0;
    GeoidProjectFolders m_folders;
    bool m_haveFolders = false;
    bool m_setupHasHeightReference = false;
    std::string m_copyFolder;
};

/*
 * Computes the correction between ellipsoidal and chart height from a geoid model and an optional
 * level model, and applies it to points, nodes and position records. A height reference record is
 * loaded into m_state, BuildModels opens the models it names, and ApplyHeightCorrection looks up
 * and sums their values along the datum conversions. m_status gathers the bits for models not
 * built or missing, failed conversions and absent values. The set-up and a configuring call come
 * first; a new configuration must release the old models, since BuildModels opens a model only
 * where none is held.
 */
#include "geodesy/ChartDatum.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <numbers>
#include <unistd.h>

#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Conversions.h"
#include "geodesy/AngleRecords.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/PointCodecs.h"
#include "geodesy/PointRecords.h"
#include "geodesy/ShiftDataFiles.h"

namespace fs = std::filesystem;
using Reference = Zel::geo2::codecs::HeightReferenceRecord;
using Heights = Zel::geo2::codecs::HeightSettings;
using Zel::geo2::codecs::FixedNodeRecord;

namespace {

// Guards g_opener, which may be replaced while another thread opens a model.
std::mutex g_openerMutex;
HeightModelOpener g_opener;

constexpr std::size_t kTestPointHeightReference = Zel::geo2::codecs::FixedNodeRef::kHeightsAt;

bool IsTerrainModelProject(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".pro";
}

// A name no other copy of this process or another one uses.
std::string UniqueCopyName(const std::string& name)
{
    // The process id separates processes and the atomic counter separates threads and models: the
    // first copy in process 4660 gets the prefix "00001234_1_".
    static std::atomic<unsigned> counter{0};
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "%08X_%u_", static_cast<unsigned>(::getpid()), ++counter);
    return prefix + name;
}

// Clears the path after the attempt, so a second call does nothing. A failed removal is ignored.
void RemoveCopy(std::string& path)
{
    if (path.empty())
        return;
    std::error_code ec;
    fs::remove(path, ec);
    path.clear();
}

}  // namespace

void SetHeightModelOpener(HeightModelOpener opener)
{
    std::lock_guard lock(g_openerMutex);
    g_opener = std::move(opener);
}

CChartDatum::~CChartDatum() { ReleaseModels(); }

// Open models are not shared between objects: the copy opens its own, with its own private files.
CChartDatum::CChartDatum(const CChartDatum& other) : CDatumTrafo(other) { CopyHeightState(other); }

CChartDatum& CChartDatum::operator=(const CChartDatum& other)
{
    // On self-assignment the release would close the very models that are to be kept.
    if (this != &other) {
        ReleaseModels();
        CDatumTrafo::operator=(other);
        CopyHeightState(other);
    }
    return *this;
}

void CChartDatum::CopyHeightState(const CChartDatum& other)
{
    m_folders = other.m_folders;
    m_haveFolders = other.m_haveFolders;
    m_copyFolder = other.m_copyFolder;
    m_state = other.m_state;
    m_lastTotal = other.m_lastTotal;
    m_lastGeoid = other.m_lastGeoid;
    m_lastLevel = other.m_lastLevel;
    // An object whose models were not built passes that on, and the copy opens no files.
    if (other.m_status & kModelsNotBuilt) {
        m_status = other.m_status;
        return;
    }
    // The models the other one found missing stay missing; the rest open anew.
    m_status = other.m_status & (kGeoidModelMissing | kLevelModelMissing);
    BuildModels();
}

void CChartDatum::InitState()
{
    m_state = State{};
    // The factor is the reciprocal of the length factor, so 0.3048 gives about 3.2808; a length
    // factor of zero or less gives 1.
    m_state.unitFactor = LengthFactor() > 0.0 ? 1.0 / LengthFactor() : 1.0;
    m_status = kModelsNotBuilt;
    m_lastTotal = m_lastGeoid = m_lastLevel = 0.0;
}

void CChartDatum::Reset(bool release)
{
    if (release)
        ReleaseModels();
    InitState();
}

void CChartDatum::RestoreSetupHeightReference()
{
    Reset(true);
    if (m_setupHasHeightReference)
        ConfigureFromSetup(false);
    else
        m_status = 0;
}

// Applies to models opened from now on; those already open keep the file they came from.
void CChartDatum::SetProjectFolders(const GeoidProjectFolders& folders, std::string copyFolder)
{
    m_folders = folders;
    m_haveFolders = true;
    m_copyFolder = std::move(copyFolder);
}

bool CChartDatum::SetupChartDatum(const RecordIndex& header, bool hasGnssSystem, int primary, int secondary,
                                  int reportLevel)
{
    Reset(true);
    // Cleared before Setup, so a failed set-up does not leave the flag of an earlier one behind.
    m_setupHasHeightReference = false;
    if (!Setup(header, hasGnssSystem, primary, secondary, reportLevel))
        return false;
    m_setupHasHeightReference = !RecordsOf(header, recHeightLevel).empty();
    RestoreSetupHeightReference();
    return true;
}

std::int32_t CChartDatum::LoadHeightReference(std::span<const std::uint8_t> record)
{
    if (record.size() < Reference::kSize)
        return static_cast<std::int32_t>(kMissing);
    return LoadHeightReference(Reference::Read(record));
}

// Fills m_state but opens nothing; BuildModels has to follow. The new state is put together in a
// local and assigned whole, so the model kinds return to their defaults until the models are open
// again.
std::int32_t CChartDatum::LoadHeightReference(const Reference& record)
{
    const IHeightModelCatalogue& catalogue = HeightModelCatalogue();
    HeightReferenceModels models = HeightReferenceModelsOf(record, catalogue);
    State s;
    s.referenceDatum = ResolveDatum(models.referenceDatum);
    s.geoidId = models.geoidId;
    s.levelId = models.levelId;
    s.geoidFile = std::move(models.geoidFile);
    s.levelFile = std::move(models.levelFile);
    s.offset = models.offset;
    s.unitFactor = LengthFactor() > 0.0 ? 1.0 / LengthFactor() : 1.0;
    std::int32_t geoidDatum = 0, levelDatum = 0;
    s.packedCode =
        ResolveHeightModelDatums(s.geoidId, geoidDatum, s.levelId, levelDatum, s.offset, s.referenceDatum, catalogue);
    // A model's file datum is the datum its grid refers to (WGS 84 for EGM96), even when the
    // set-up's selection does not hold it.
    s.geoidDatum = ModelDatumSlot(geoidDatum);
    s.levelDatum = ModelDatumSlot(levelDatum);
    m_state = s;
    return s.packedCode;
}

// `second` picks the input heights of the record, otherwise the output heights. With `reset` the
// old models are closed even if the record then proves too short.
std::int32_t CChartDatum::Configure(std::span<const std::uint8_t> record228, bool second, bool reset)
{
    if (reset)
        Reset(true);
    const std::size_t at = second ? Heights::kInputAt : Heights::kOutputAt;
    if (record228.size() < at + Reference::kSize)
        return static_cast<std::int32_t>(kMissing);
    if (LoadHeightReference(record228.subspan(at, Reference::kSize)) == static_cast<std::int32_t>(kMissing))
        return static_cast<std::int32_t>(kMissing);
    return BuildModels();
}

std::int32_t CChartDatum::ConfigureFromRecord(std::span<const std::uint8_t> record)
{
    if (record.size() < Reference::kSize)
        return static_cast<std::int32_t>(kMissing);
    // Nothing to do when the record describes the state already.
    State wanted;
    {
        // LoadHeightReference can only write to m_state, so the present state is set aside, the
        // result is taken as `wanted`, and the present state is put back for the comparison.
        State saved = m_state;
        LoadHeightReference(record);
        wanted = m_state;
        m_state = saved;
    }
    // Equal states are enough only if the models were built; after a release the state may match
    // while nothing is open.
    if (wanted == m_state && !(m_status & kModelsNotBuilt))
        return m_state.packedCode;
    Reset(true);
    LoadHeightReference(record);
    return BuildModels();
}

std::int32_t CChartDatum::ConfigureFromSetup(bool second)
{
    return ConfigureFromRecord(HeightReferenceRecord(second ? 1 : 0));
}

std::int32_t CChartDatum::ConfigureFromPointRecord(std::span<const std::uint8_t> testPoint)
{
    if (testPoint.size() < kTestPointHeightReference + Reference::kSize)
        return static_cast<std::int32_t>(kMissing);
    return ConfigureFromRecord(testPoint.subspan(kTestPointHeightReference, Reference::kSize));
}

std::int32_t CChartDatum::ConfigureForRecord(std::span<const std::uint8_t> node, bool reset)
{
    if (reset)
        Reset(true);
    return ConfigureFromPointRecord(node);
}

// Returns the correction for a node and, in mode 2 only, also writes the new height. A short
// record, a negative datum or a missing model value gives kMissing and leaves the node as it was.
double CChartDatum::CorrectPointRecordHeight(std::span<std::uint8_t> node, int mode)
{
    if (node.size() < FixedNodeRecord::kSize)
        return kMissing;
    FixedNodeRecord r = FixedNodeRecord::Read(node);
    const int datum = r.heights.datum;
    if (datum < 0)
        return kMissing;
    const int kind = r.kind;
    ClassicPoint point;
    // Grid coordinates are passed as they are; angles become radians, matching the `true` given to
    // ApplyHeightCorrection below.
    if (kind == CoordinateKind::kGrid || kind == CoordinateKind::kMapGrid)
        point = {r.easting, r.northing, 0.0};
    else
        point = {SignedDegrees(r.latitude) * kDegree, SignedDegrees(r.longitude) * kDegree, 0.0};
    point.third = r.height;
    const int fromKind =
        kind == CoordinateKind::kGrid || kind == CoordinateKind::kMapGrid ? kind : CoordinateKind::kGeographic;
    const double correction =
        ApplyHeightCorrection(point, fromKind, CoordinateKind::kGeographic, datum, datum, true, 0);
    // A node outside its geoid or level model gets no height from a partial correction.
    if (correction == kMissing || (m_status & (kNoGeoidValue | kNoLevelValue)))
        return kMissing;
    if (mode == 2) {
        // The height is rebuilt from the station, not added to the old height, so repeated calls
        // don't pile up corrections: station 100, instrument 1.5 and correction 45 give 146.5.
        r.height = r.stationHeight + r.instrumentHeight + correction;
        r.WriteTo(node);
    }
    return correction;
}

std::int32_t CChartDatum::ConfigureDirect(std::int32_t referenceDatum, std::int32_t geoidId,
                                          const std::string& geoidFile, std::int32_t levelId,
                                          const std::string& levelFile, double offset, bool reset)
{
    if (reset)
        Reset(true);
    Reference record;
    record.datum = referenceDatum;
    record.geoidModel = geoidId;
    record.levelModel = levelId;
    record.geoidFile = geoidFile;
    record.levelFile = levelFile;
    record.offset = offset;
    // Needed even without `reset`: BuildModels would otherwise keep an open model that belongs to
    // the former ids.
    ReleaseModels();
    LoadHeightReference(record);
    return BuildModels();
}

std::string CChartDatum::ModelFile(std::int32_t id, bool level, std::string& privateCopy)
{
    // Ids 900 and 1900 take the file name from the loaded record; for other ids the catalogue
    // supplies it.
    const bool fromRecord = level ? id == 1900 : id == 900;
    const std::string name =
        fromRecord ? (level ? m_state.levelFile : m_state.geoidFile) : HeightModelCatalogue().File(id);
    if (name.empty())
        return {};
    const std::string path = LocateGeoidFile(name, m_haveFolders ? &m_folders : nullptr);
    if (path.empty() || !IsTerrainModelProject(path))
        return path;
    // Terrain-model projects are opened from a private copy, one per model.
    const std::string folder = !m_copyFolder.empty() ? m_copyFolder : m_folders.projectFolder;
    // With no folder to copy into, the project is opened in place and privateCopy stays empty, so
    // the original is not removed on release.
    if (folder.empty())
        return path;
    const std::string copy = (fs::path(folder) / UniqueCopyName(FileNameOfPath(path))).string();
    std::error_code ec;
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    // privateCopy is set only after a successful copy. A failed one returns an empty path, which
    // the callers treat as a missing model.
    if (ec)
        return {};
    privateCopy = copy;
    return copy;
}

std::unique_ptr<IHeightModel> CChartDatum::Open(std::int32_t id, int kind, const std::string& file, double offset) const
{
    HeightModelOpener opener;
    {
        // The opener is copied under the lock and called outside it, so a slow file open does not
        // block other threads and an opener may itself call SetHeightModelOpener.
        std::lock_guard lock(g_openerMutex);
        opener = g_opener;
    }
    const HeightModelRequest request{id, kind, file, m_state.unitFactor, offset};
    return opener ? opener(request) : OpenLibraryHeightModel(request);
}

// Opens the models m_state asks for and returns its packed code, or kMissing when a model is
// absent. One missing model does not stop the other from being opened.
std::int32_t CChartDatum::BuildModels()
{
    m_status &= ~kModelsNotBuilt;
    if (!m_geoid && m_state.geoidId >= 1 && m_state.geoidId <= 999) {
        const std::string file = ModelFile(m_state.geoidId, false, m_geoidCopy);
        // Geoid id 1 without a file is the zero geoid: no model to open.
        if (!file.empty() || m_state.geoidId >= 2) {
            m_geoid = file.empty() ? nullptr : Open(m_state.geoidId, 0, file, m_state.offset);
            if (!m_geoid) {
                RemoveCopy(m_geoidCopy);
                // With id 0 a later call does not try the file again; the status bit keeps the
                // reason.
                m_state.geoidId = 0;
                m_status |= kGeoidModelMissing;
            } else {
                m_state.geoidKind = m_geoid->Kind();
                m_geoidPath = file;
            }
        }
    } else if (m_state.geoidId == -999) {
        m_status |= kGeoidModelMissing;
    }
    if (EnsureLevelModel() == static_cast<std::int32_t>(kMissing) || m_state.levelId == -999)
        m_status |= kLevelModelMissing;
    // Status bits carried over from a copied object count too, so a copy reports the same missing
    // models as its source.
    if (m_status != 0 || (m_state.geoidId >= 2 && !m_geoid))
        return static_cast<std::int32_t>(kMissing);
    return m_state.packedCode;
}

std::int32_t CChartDatum::EnsureLevelModel()
{
    // Level ids up to 1000 stand for no level model, and that is no failure. This includes -999,
    // which BuildModels therefore tests itself.
    if (m_level || m_state.levelId <= 1000)
        return m_state.packedCode;
    const std::string file = ModelFile(m_state.levelId, true, m_levelCopy);
    m_level = file.empty() ? nullptr : Open(m_state.levelId, 1, file, 0.0);
    if (!m_level) {
        RemoveCopy(m_levelCopy);
        // Falls back to the id that needs no model, so the next call returns at the top.
        m_state.levelId = 1000;
        return static_cast<std::int32_t>(kMissing);
    }
    m_state.levelKind = m_level->Kind();
    return m_state.packedCode;
}

void CChartDatum::ReleaseModels()
{
    // The models are closed before their private copies are deleted, as they may still hold the
    // files open. m_state stays, so BuildModels can open the same models again.
    m_geoid.reset();
    m_level.reset();
    RemoveCopy(m_geoidCopy);
    RemoveCopy(m_levelCopy);
    m_geoidPath.clear();
    m_status = kModelsNotBuilt;
}

double CChartDatum::Lookup(const IHeightModel& model, const ClassicPoint& point) const
{
    ClassicPoint p = point;
    // Points arrive in radians when geographic, but such a model is asked in degrees; a model of
    // another kind gets the coordinates unchanged.
    if (model.Kind() == CoordinateKind::kGeographic) {
        p.first /= kDegree;
        p.second /= kDegree;
    }
    const double v = model.Value(p);
    // NaN or infinity from a model becomes kMissing, so the callers need just one comparison.
    return std::isfinite(v) ? v : kMissing;
}

// Returns kMissing only when the datum set-up or a required geoid is lacking, with `point`
// untouched. Failures after that set bits in m_status while the sum goes on without the failed
// part, so a caller that needs a full correction must check those bits, as
// CorrectPointRecordHeight does.
double CChartDatum::ApplyHeightCorrection(ClassicPoint& point, int fromKind, int toKind, int source, int target,
                                          bool radians, int mode)
{
    if (!IsValid() || GetCapabilities() == 0 || (m_state.geoidId >= 2 && !m_geoid))
        return kMissing;
    // Only the bits of a single calculation are cleared; those about missing models stay.
    m_status &= ~(kConversionFailed | kNoGeoidValue | kNoLevelValue);
    double total = 0.0;
    const int r = m_state.referenceDatum, g = m_state.geoidDatum, l = m_state.levelDatum;
    const int s = ResolveDatum(source), t = ResolveDatum(target);
    // Converts the point in place and returns the height change; a failed conversion counts as 0
    // and is noted in m_status.
    const auto step = [this](ClassicPoint& p, int from, int to, int a, int b) {
        const std::optional<double> change = ConvertPoint(p, from, to, a, b, true);
        if (!change)
            m_status |= kConversionFailed;
        return change.value_or(0.0);
    };
    // To a model's own datum, which need not be one of the selected pair.
    const auto toModel = [this, &step](ClassicPoint& p, int kind, int a, int b) {
        if (kind != CoordinateKind::kGeographic)
            return step(p, CoordinateKind::kGeographic, kind, a, b);
        const std::optional<double> change = ConvertGeographicBetween(p, a, b);
        if (!change)
            m_status |= kConversionFailed;
        return change.value_or(0.0);
    };

    ClassicPoint q = point;
    if (fromKind == CoordinateKind::kGeographic && !radians) {
        q.first *= kDegree;
        q.second *= kDegree;
    }
    // From here on q is geographic and in radians, first on the source datum, then on the
    // reference datum.
    step(q, fromKind, CoordinateKind::kGeographic, s, s);
    const double dS = s != r ? step(q, CoordinateKind::kGeographic, CoordinateKind::kGeographic, s, r) : 0.0;

    double dG = 0.0;
    if (m_geoid) {
        // The lookup works on a copy because the model may use another datum or a grid, while q
        // must stay on the reference datum for the later steps.
        ClassicPoint c = q;
        if (g != r || m_state.geoidKind != 0)
            dG = toModel(c, m_state.geoidKind, r, g);
        const double v = Lookup(*m_geoid, c);
        if (v != kMissing) {
            total += v;
            m_lastGeoid = v;
        } else {
            m_status |= kNoGeoidValue;
            m_lastGeoid = 0.0;
        }
    }
    // The level value is added only if the geoid lookup did not fail; without a geoid model the
    // level model is used alone.
    if (!(m_status & kNoGeoidValue) && m_level) {
        ClassicPoint c = q;
        if (l != r || m_state.levelKind != 0)
            toModel(c, m_state.levelKind, r, l);
        const double v = Lookup(*m_level, c);
        if (v != kMissing) {
            total += v;
            m_lastLevel = v;
        } else {
            m_status |= kNoLevelValue;
        }
    }
    if (!(m_status & kNoGeoidValue)) {
        if (std::fabs(dG) > 1.0) {
            // Far from the geoid datum: the height change at the corrected height.
            ClassicPoint c = q;
            if (mode != 2)
                c.third = total + q.third - dS - dG;
            dG = toModel(c, m_state.geoidKind, r, g);
        }
        // The change from the reference datum to the geoid's datum is taken out again: geoid 45,
        // level 0.5 and dG 0.4 give 45.1.
        total -= dG;
    }
    // Mode 1 adds the correction to the height and mode 2 subtracts it; in other modes only the
    // datum conversions act on it. With equal datums and a total of 45, mode 1 turns 10 into 55
    // and mode 2 turns 55 into 10.
    if (mode == 1)
        q.third = q.third - dS + total;
    // Must follow mode 1 and precede mode 2: the conversion starts from the corrected height in
    // mode 1, while the height subtracted in mode 2 includes the change to the target datum.
    if (r != t)
        total += step(q, CoordinateKind::kGeographic, CoordinateKind::kGeographic, r, t);
    if (mode == 2)
        q.third -= total;
    if (toKind != CoordinateKind::kGeographic)
        step(q, CoordinateKind::kGeographic, toKind, t, t);
    else if (!radians) {
        q.first /= kDegree;
        q.second /= kDegree;
    }
    // The caller's point is replaced only here, so the steps above can work on q freely.
    point = q;
    m_lastTotal = total;
    return total;
}

double CChartDatum::ApplyToPoint(ClassicPoint& point, int fromKind, int toKind, int source, int target, bool radians,
                                 int mode)
{
    // Works on a copy so that without a correction the original coordinates can still go through
    // the plain datum conversion; kMissing then tells that the height is uncorrected.
    ClassicPoint copy = point;
    const double total = ApplyHeightCorrection(copy, fromKind, toKind, source, target, radians, mode);
    if (total != kMissing)
        point = copy;
    else
        ConvertPoint(point, fromKind, toKind, source, target, radians);
    return total;
}

int CChartDatum::FindModelDatumSlot() const
{
    if (!m_geoid)
        return -999;
    const std::int32_t datum = HeightModelCatalogue().FileDatum(m_state.geoidId);
    if (datum == -3)
        return FindFileDatumSlot(-3);
    if (datum == -2) {
        // The better class is sought in every slot before the weaker one, from the highest slot
        // down: class 2 in slot 0 wins over class 1 in slot 3. Result -1 means no slot fits; -999
        // means no geoid or a file datum not handled here.
        for (int level : {2, 1})
            for (int slot = kSlotCount - 1; slot >= 0; --slot) {
                const auto record = SlotRecord(slot);
                if (Zel::geo2::codecs::DatumRecord::Read(record).id != 0 && ClassifyWgs84Datum(record) >= level)
                    return slot;
            }
        return -1;
    }
    return -999;
}

// Compares the datum part and the height state only; folders, open models and status don't count.
bool CChartDatum::SameAs(const CChartDatum& other) const
{
    return static_cast<const CDatumTrafo&>(*this) == other && m_state == other.m_state;
}

namespace {

void SetChartHeight(std::span<std::uint8_t> position, double correction)
{
    ClassicCodecs::PositionRecord r = ClassicCodecs::PositionRecord::Read(position);
    const double chart = r.ellipsoidalHeight - correction;
    // The reduced height moves by the same amount as the chart height, which keeps their
    // difference. Ellipsoidal 100 and correction 45 give chart 55; if it was 54, a reduced height
    // of 50 becomes 51.
    r.reducedHeight += chart - r.chartHeight;
    r.chartHeight = chart;
    r.WriteTo(position);
}

}  // namespace

double CChartDatum::ComputePositionChartHeight(std::span<std::uint8_t> position, int mode)
{
    ClassicPoint p;
    if (!ReadPositionPart(position, 0, p))
        return kMissing;
    // Source and target are both the reference datum, so only the models contribute. The angles
    // are in degrees, hence `false`, and the converted point is discarded.
    const double correction = ApplyHeightCorrection(p, CoordinateKind::kGeographic, CoordinateKind::kGeographic,
                                                    m_state.referenceDatum, m_state.referenceDatum, false, 0);
    if (correction != kMissing && mode == 2)
        SetChartHeight(position, correction);
    return correction;
}

double CChartDatum::CopyChartHeight(std::span<std::uint8_t> target, std::span<const std::uint8_t> source, int mode)
{
    using ClassicCodecs::PositionRecord;
    if (source.size() < PositionRecord::kSize || target.size() < PositionRecord::kSize)
        return kMissing;
    const PositionRecord from = PositionRecord::Read(source);
    // The correction is taken from the source's two heights without any model, then applied to the
    // target's own ellipsoidal height: 100 and 55 give 45, so a target at 102 gets chart height
    // 57.
    const double correction = from.ellipsoidalHeight - from.chartHeight;
    if (mode == 2)
        SetChartHeight(target, correction);
    return correction;
}

double CChartDatum::UpdatePositionChartHeight(std::span<std::uint8_t> position)
{
    // An invalid position is left unchanged.
    if (!IsPositionValid(position))
        return kMissing;
    ComputePositionWgs84(position, 0);
    return ComputePositionChartHeight(position, 2);
}

double CChartDatum::CopyChartHeightFromValidSource(std::span<std::uint8_t> target, std::span<const std::uint8_t> source)
{
    // The test is on the source, whose heights supply the correction; if it fails, the target is
    // not touched.
    if (!IsPositionValid(source))
        return kMissing;
    ComputePositionWgs84(target, 0);
    return CopyChartHeight(target, source, 2);
}

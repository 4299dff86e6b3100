/*
 * Turns the document's record pointers, sizes and file names into calls on the classic geodesy,
 * which takes spans and loaded catalogues. LoadCatalogues fills the shift and spheroid lists that
 * the record repairs receive, so the repairs depend on it having run first.
 * SetUpDatumTransformation then prepares m_chart from the header records; the fixed node
 * conversions, the height correction and the projection query all read that one chart datum. A
 * null record pointer ends a call early, with false, 0, an empty optional or no effect.
 */
#include "document/ClassicGeodesyServices.h"

#include <exception>
#include <filesystem>
#include <span>

#include "database/records/GeodeticText.h"
#include "foundation/text/Log.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"
#include "geodesy/CatalogueFolder.h"
#include "geodesy/ClassicCatalogueFiles.h"
#include "geodesy/ClassicRecordFixes.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/HeaderRecordIndex.h"

namespace Zel::Doc {

namespace {

constexpr std::size_t kShiftSize = Zel::geo2::codecs::DatumShiftRecord::kSize;
constexpr std::size_t kDatumSize = ClassicRecord::Datum::kSize;
constexpr std::size_t kProjectionSize = ClassicRecord::Projection::kSize;

void LogErrors(const std::vector<std::string>& errors)
{
    for (const std::string& e : errors)
        ZLog::LogMessage(ZLog::Warning, "%s", e.c_str());
}

}  // namespace

ClassicGeodesyServices::ClassicGeodesyServices(std::string catalogueFolder) : m_folder(std::move(catalogueFolder)) {}

std::string ClassicGeodesyServices::Path(std::string_view fileName) const
{
    if (m_folder.empty())
        return ClassicCatalogueFilePath(fileName);
    // The join goes through std::filesystem, so the folder may be given with or without a trailing
    // separator.
    return (std::filesystem::path(m_folder) / std::filesystem::path(std::string(fileName))).string();
}

void ClassicGeodesyServices::ResetModelLists()
{
    try {
        Zel::geo2::reset_model_lists();
    } catch (const std::exception& e) {
        // The failure ends in the log and the caller carries on; an exception not derived from
        // std::exception still passes through.
        ZLog::LogMessage(ZLog::Warning, "%s", e.what());
    }
}

void ClassicGeodesyServices::LoadCatalogues()
{
    m_datums.Load(Path(ClassicCatalogueFiles::kDatums));
    m_spheroids.Load(Path(ClassicCatalogueFiles::kSpheroids));
    m_shifts.Load(Path(ClassicCatalogueFiles::kDatumShifts));
    // Logged only after all three loads, so a problem that one list reports through Errors() does
    // not keep the others from being read.
    LogErrors(m_datums.Errors());
    LogErrors(m_spheroids.Errors());
    LogErrors(m_shifts.Errors());
}

void ClassicGeodesyServices::SetDefaultCorrectionGrid(std::uint8_t* shift206, std::uint8_t* projection16)
{
    // The leading :: is needed: without it the name would find this member instead of the free
    // function. The span lengths come from the record constants, so the caller must supply buffers
    // of at least kShiftSize and kProjectionSize bytes.
    if (shift206 && projection16)
        ::SetDefaultCorrectionGrid(m_shifts, std::span<const std::uint8_t>(shift206, kShiftSize),
                                   std::span(projection16, kProjectionSize));
}

void ClassicGeodesyServices::CompleteShiftMethod(std::uint8_t* shift206)
{
    if (shift206)
        CompleteShiftRecord(m_shifts, std::span(shift206, kShiftSize));
}

void ClassicGeodesyServices::MoveShiftIntoDatum(std::uint8_t* shift206, std::uint8_t* datumA, std::uint8_t* datumB)
{
    // One null pointer among the three skips the whole step, so a shift is not attached to half a
    // pair. Each datum buffer must hold kDatumSize bytes.
    if (shift206 && datumA && datumB)
        AttachDatumShiftToDatum(m_shifts, m_spheroids, std::span(shift206, kShiftSize), std::span(datumA, kDatumSize),
                                std::span(datumB, kDatumSize));
}

void ClassicGeodesyServices::CompleteAndCopyShiftMethod(std::uint8_t* shift206, std::uint8_t* rate246)
{
    if (shift206 && rate246)
        CompleteShiftParameterRecord(m_shifts, std::span(shift206, kShiftSize), std::span(rate246, kShiftSize));
}

void ClassicGeodesyServices::ApplyProjectCrsText(CHdrList& header, const std::string& wkt)
{
    ImportGeodeticText(header, false, wkt);
}

bool ClassicGeodesyServices::SetUpDatumTransformation(const CHdrList& header, bool useAlternateDatum)
{
    const bool valid = m_chart.SetupChartDatum(HeaderRecordIndex(header), useAlternateDatum, 0, 1, 2);
    // Applied after the set-up and whatever its outcome; the returned flag was taken before and
    // reports the set-up alone.
    m_chart.SetUseAlternateDatum(useAlternateDatum);
    return valid;
}

std::uint32_t ClassicGeodesyServices::SetUseAlternateDatum(bool use) { return m_chart.SetUseAlternateDatum(use); }

std::uint32_t ClassicGeodesyServices::ChartDatumState() const { return m_chart.StateWord(); }

bool ClassicGeodesyServices::ConvertFixedNode(std::uint8_t* record204, std::size_t size) const
{
    return record204 && m_chart.ConvertPointRecord(std::span<std::uint8_t>(record204, size));
}

bool ClassicGeodesyServices::MoveFixedNodeToSurveyDatum(std::uint8_t* record204, std::size_t size) const
{
    return record204 && m_chart.MovePointRecordToDatum(std::span<std::uint8_t>(record204, size), 0);
}

bool ClassicGeodesyServices::ChartDatumReady() const { return m_chart.IsValid(); }

std::optional<double> ClassicGeodesyServices::CorrectFixedNodeHeight(std::uint8_t* record204, std::size_t size,
                                                                     const std::string& projectFolder,
                                                                     const std::string& dataFolder)
{
    // An empty result means that no correction was tried. One that was tried and failed comes back
    // as kMissing, so callers have to test for both.
    if (!record204 || !m_chart.IsValid())
        return std::nullopt;
    m_chart.SetProjectFolders(GeoidProjectFolders{"Geoid", false, projectFolder, dataFolder}, {});
    const std::span<std::uint8_t> node(record204, size);
    double correction = CChartDatum::kMissing;
    // The sentinel is a double and the configuration result an integer, hence the cast before
    // comparing. On a match the height is not computed and kMissing remains.
    if (m_chart.ConfigureForRecord(node, true) != static_cast<std::int32_t>(CChartDatum::kMissing))
        correction = m_chart.ComputeNodeHeight(node, 2);
    // Reached on both outcomes, because m_chart is shared: without it the height reference
    // configured for this node would carry over to later calls.
    m_chart.RestoreSetupHeightReference();
    return correction;
}

const CProjection* ClassicGeodesyServices::ChartDatumProjection() const
{
    return m_chart.SlotProjection(m_chart.PrimarySlot());
}

int ClassicGeodesyServices::ConvertFixedNodeToWgs84(const std::uint8_t* record204, std::size_t size,
                                                    std::uint8_t* point, std::size_t pointSize) const
{
    if (!record204 || !point)
        return 0;
    return m_chart.ConvertPointToWgs84Record(std::span<const std::uint8_t>(record204, size),
                                             std::span<std::uint8_t>(point, pointSize));
}

}  // namespace Zel::Doc

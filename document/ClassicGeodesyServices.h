#pragma once
// The document's geodesy services from the classic geodesy: the datum,
// spheroid and shift catalogues, the repairs of the geodetic records on load
// and the chart datum set up from them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/GeodesyHooks.h"
#include "document/FixedNodeHeights.h"
#include "geodesy/ChartDatum.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"

namespace Zel::Doc {

class ClassicGeodesyServices : public IGeodesyServices, public IFixedNodeHeights {
public:
    // Reads the catalogues from `catalogueFolder`; empty: the shipped ones.
    explicit ClassicGeodesyServices(std::string catalogueFolder = {});

    void LoadCatalogues() override;
    // Empties the geodesy library's shared shift and geoid model lists and reads them again
    // (failures logged).
    void ResetModelLists() override;
    void SetDefaultCorrectionGrid(std::uint8_t* shift206, std::uint8_t* projection16) override;
    void CompleteShiftMethod(std::uint8_t* shift206) override;
    void MoveShiftIntoDatum(std::uint8_t* shift206, std::uint8_t* datumA, std::uint8_t* datumB) override;
    void CompleteAndCopyShiftMethod(std::uint8_t* shift206, std::uint8_t* rate246) override;
    // The coordinate-system text read by the geodesy library replaces the template's
    // geodetic records; a text the library cannot convert stays as the settings text.
    void ApplyProjectCrsText(CHdrList& header, const std::string& wkt) override;
    // The chart datum from the header records (primary datum 1, secondary
    // datum 2, failures logged); `useAlternateDatum`: the template has a GNSS system.
    bool SetUpDatumTransformation(const CHdrList& header, bool useAlternateDatum) override;
    // The chart datum's alternate-datum option and state word (see CChartDatum).
    std::uint32_t SetUseAlternateDatum(bool use) override;
    std::uint32_t ChartDatumState() const override;
    bool ConvertFixedNode(std::uint8_t* record204, std::size_t size) const override;
    bool MoveFixedNodeToSurveyDatum(std::uint8_t* record204, std::size_t size) const override;
    bool ChartDatumReady() const override;
    std::optional<double> CorrectFixedNodeHeight(std::uint8_t* record204, std::size_t size,
                                                 const std::string& projectFolder,
                                                 const std::string& dataFolder) override;
    const CProjection* ChartDatumProjection() const override;
    int ConvertFixedNodeToWgs84(const std::uint8_t* record204, std::size_t size, std::uint8_t* point,
                                std::size_t pointSize) const override;

    CDatumList& Datums() { return m_datums; }
    CSpheroidList& Spheroids() { return m_spheroids; }
    CShiftList& Shifts() { return m_shifts; }
    const CChartDatum& ChartDatum() const { return m_chart; }

private:
    std::string Path(std::string_view fileName) const;

    std::string m_folder;
    CDatumList m_datums;
    CSpheroidList m_spheroids;
    CShiftList m_shifts;
    CChartDatum m_chart;
};

}  // namespace Zel::Doc

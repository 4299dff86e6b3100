#pragma once
// The geodesy services of subsystems that stand outside the document core:
// the catalogues, the repairs of geodetic records on load and the chart datum.
// The defaults do nothing and report that no transformation could be set up.
#include <cstddef>
#include <cstdint>
#include <string>

class CHdrList;
class CProjection;

namespace Zel::Doc {

class IGeodesyServices {
public:
    virtual ~IGeodesyServices() = default;
    // Loads the datum, spheroid and shift catalogues.
    virtual void LoadCatalogues() {}
    // A projection record 16 without grid codes takes its default correction grid from a shift 206.
    virtual void SetDefaultCorrectionGrid(std::uint8_t* /*shift206*/, std::uint8_t* /*projection16*/) {}
    // A shift 206 with method code and sub-code 0 takes both codes from the catalogue.
    virtual void CompleteShiftMethod(std::uint8_t* /*shift206*/) {}
    // A shift of method 3 or 8900 moves into the datum whose spheroid it belongs to.
    virtual void MoveShiftIntoDatum(std::uint8_t* /*shift206*/, std::uint8_t* /*datumA*/, std::uint8_t* /*datumB*/) {}
    // Completes a 206 and copies its method fields into a 246.
    virtual void CompleteAndCopyShiftMethod(std::uint8_t* /*shift206*/, std::uint8_t* /*rate246*/) {}
    // Sets the datum transformation up from the geodetic header records; true when it is ready.
    virtual bool SetUpDatumTransformation(const CHdrList& /*header*/, bool /*useAlternateDatum*/) { return false; }
    // Replaces the template's geodetic records with a coordinate-system text.
    virtual void ApplyProjectCrsText(CHdrList& /*header*/, const std::string& /*wkt*/) {}
    // Builds the geodetic settings text from the classic records when there is none.
    virtual bool CreateGeodeticSettingsRecord(CHdrList& /*header*/) { return false; }
    // Lets conversions of the chart datum use the set-up's alternate datum;
    // returns the other option flags.
    virtual std::uint32_t SetUseAlternateDatum(bool /*use*/) { return 0; }
    // The chart datum's state word (0: nothing set up).
    virtual std::uint32_t ChartDatumState() const { return 0; }
    // Converts a fixed node record (204) to its other form on its datum
    // (geographic to grid coordinates, or back); false when it cannot.
    virtual bool ConvertFixedNode(std::uint8_t* /*record204*/, std::size_t /*size*/) const { return false; }
    // Moves a geographic fixed node record (204) onto the survey datum (latitude, longitude and
    // its datum); false when it cannot.
    virtual bool MoveFixedNodeToSurveyDatum(std::uint8_t* /*record204*/, std::size_t /*size*/) const { return false; }
    // The projection (or local grid) of the chart datum's primary datum; null when none is set up.
    virtual const CProjection* ChartDatumProjection() const { return nullptr; }
    // Converts a fixed node record (204) into a point record (128 bytes) of
    // earth-centred X, Y, Z on the computation datum; 0 when it cannot.
    virtual int ConvertFixedNodeToWgs84(const std::uint8_t* /*record204*/, std::size_t /*size*/,
                                        std::uint8_t* /*point*/, std::size_t /*pointSize*/) const
    {
        return 0;
    }
    // Marks the geodesy library's shared shift and geoid model lists as not loaded.
    virtual void ResetModelLists() {}
    // The vertical datum part of a record 228 (576 bytes at 16) equals its
    // water-level-model part (at 592).
    virtual bool VerticalDatumMatchesMwlm(const std::uint8_t* record228, std::size_t size) const;
};

}  // namespace Zel::Doc

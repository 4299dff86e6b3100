#pragma once
// The working state of the geodetic wizard: copies of the template's datum,
// datum-shift, projection, height-datum and unit items and of the positioning
// systems, reference stations and fixed nodes that refer to datums, with the
// operations the pages share (page order, datum ratings, the survey datum,
// deletion of a datum, projection and local-grid resets). Nothing here
// touches the template; the launcher takes the copies after Finish.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
#include "database/codecs/GeodeticRecords.h"

namespace Zel::GeodeticEditors {

using ItemList = std::vector<std::unique_ptr<CItemData>>;

// Page ids of the wizard.
enum GeodeticPage : int {
    pageDatum = 311,
    pageOutput = 312,
    pageShift = 313,
    pageEpoch = 314,
    pageLocalGrid = 319,
    pageProjection = 320,
};

// What the wizard takes of the program.
struct GeodeticWizardEnvironment {
    double metresPerUnit = 1.0;                // of the survey unit in use
    std::string projectionText = "Undefined";  // the template's projection text
    // Converts a fixed node (block 204) that holds a grid position to
    // geographical coordinates in place; false when it cannot.
    std::function<bool(std::span<std::uint8_t> node)> convertNodeToGeographic;
    // The standard deviation of a height model of the model catalogue, metres; 0 when unknown.
    std::function<double(std::int32_t model)> modelStDev;
    // The datum code of a model's file (-2 WGS 84 or ITRF, -3 continental; 0 when unknown) and its own file.
    std::function<std::int32_t(std::int32_t model)> modelFileDatum{};
    std::function<std::string(std::int32_t model)> modelFile{};
};

// The bytes of the first sub-block of `id` when it holds at least `size` bytes; empty otherwise.
std::span<std::uint8_t> BlockOf(const CItemData& item, std::int32_t id, std::size_t size);
// Appends a zero-filled block of `size` bytes and returns it.
std::span<std::uint8_t> AddZeroBlock(CItemData& item, std::int32_t id, std::size_t size);

class GeodeticWizardModel {
public:
    GeodeticWizardModel(const CItemDataArray& items, GeodeticWizardEnvironment environment);

    const GeodeticWizardEnvironment& Environment() const { return m_env; }

    // Copies.
    ItemList datums;
    ItemList shifts;
    ItemList positioningSystems;
    ItemList referenceStations;
    ItemList fixedNodes;
    CItemData projectionItem;
    CItemData heightItem;
    CItemData unitItem;

    std::int32_t wgs84Level = 0;
    std::int32_t continentalLevel = 0;
    std::int32_t predefinedChosen = 0;
    std::string predefinedName = "Not Defined";

    // The pages shown, in order.
    const std::vector<int>& Pages() const { return m_pages; }
    // Rebuilds the pages behind `pageId` when it is left forward; `shiftMethod`
    // is the method chosen on the shift page.
    void UpdatePageSequence(int pageId, std::int32_t shiftMethod = 0);

    void UpdateDatumLevels();
    bool HasWgs84OrItrfDatum(std::int32_t level);
    bool HasContinentalDatum(std::int32_t level);
    std::int32_t NextDatumId() const;

    // Records of the copies; empty when missing.
    std::span<std::uint8_t> DatumRecordOf(std::size_t index) const;
    std::span<std::uint8_t> FindSurveyDatum() const;
    std::span<std::uint8_t> FindDatum(std::int32_t id) const;
    int FindDatumIndex(std::int32_t id) const;
    std::span<std::uint8_t> FindShiftRecord(std::int32_t blockId, std::int32_t idA, std::int32_t idB) const;
    int FindShiftIndex(std::int32_t idA, std::int32_t idB) const;
    std::span<std::uint8_t> GetProjectionHeader(std::int32_t type = 0) const;
    std::span<std::uint8_t> GetLocalGridHeader() const;
    std::span<std::uint8_t> GetUnitConvention() const;
    std::span<std::uint8_t> GetHeightSettings() const;
    double MetresPerUnit() const;

    bool ClearShiftParameters(std::size_t index);
    // True when the datum was deleted (asks first).
    bool DeleteDatum(std::size_t index);
    // Replaces the height item by one holding `source` (a new record when empty).
    void ResetHeightSettings(std::span<const std::uint8_t> source = {});
    void ResetProjectionItem(std::span<const std::uint8_t> header = {});
    void SetLocalGridHeader(std::span<const std::uint8_t> source, std::int32_t kind);
    bool WarnDatumChange() const;
    // True when the datums changed or the user declined (see the algorithm).
    bool SetSurveyDatum(bool makeSurvey, std::span<std::uint8_t> datum);
    void SyncDatumKeys();

    // A new datum item holding `datum` and its key record.
    CItemData& AppendDatum(const Zel::geo2::codecs::DatumRecord& datum);
    // A new shift item from `source` to `target` with the four zeroed blocks.
    CItemData& AppendShift(std::int32_t source, std::int32_t target);

    // The default records.
    Zel::geo2::codecs::ProjectionHeader DefaultProjectionHeader() const;
    Zel::geo2::codecs::LocalGridHeader DefaultLocalGridHeader() const;

private:
    void RemovePagesAfter(std::size_t count);

    GeodeticWizardEnvironment m_env;
    std::vector<int> m_pages{pageDatum};
};

// Reverses a transformation held in its four records (any may be empty): the
// parameters by the inversion kind of block 206, the datum ids exchanged in all.
void CombineDatumShiftParameters(std::span<std::uint8_t> parameters, std::span<std::uint8_t> rotationPoint,
                                 std::span<std::uint8_t> rates, std::span<std::uint8_t> epoch);

// The display text of a datum: its name, trimmed.
std::string DatumDisplayText(std::span<const std::uint8_t> datum);

}  // namespace Zel::GeodeticEditors

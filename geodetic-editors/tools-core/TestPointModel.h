#pragma once
// The test of geodetic parameters on one point: a position on a source datum
// (geographic, grid or earth-centred) carried through the template's set-up
// to a target datum, with every intermediate form as display text. The view
// hands its selections in and shows the texts; the conversion of whole
// coordinate files runs the same definition line by line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/text/LatLonFormat.h"
#include "geodetic-editors/tools-core/TestPointSetup.h"

namespace Zel::GeodeticTools {

inline constexpr const char* kNotAvailable = "N/A";
inline constexpr const char* kNotDefined = "Not Defined";
inline constexpr const char* kNotUsed = "Not Used";

// The shown results of one side.
struct TestSideTexts {
    std::string latitude = kNotAvailable, longitude = kNotAvailable, height = kNotAvailable;
    std::string easting = kNotAvailable, northing = kNotAvailable, gridHeight = kNotAvailable;
    std::string mwlm = kNotAvailable;
    std::string convergence = kNotAvailable, convergenceAngle;
    std::string scaleEasting = kNotAvailable, scaleNorthing = kNotAvailable;
    std::string x = kNotAvailable, y = kNotAvailable, z = kNotAvailable;
    std::string ellipsoid = kNotDefined, option = kNotUsed;
    // Latitude and longitude in the report formats A and B.
    std::string reportLatA, reportLonA, reportLatB, reportLonB;
    // Set when the point lies far outside the projection's area (the grid's convergence or
    // scale beyond kFarConvergence or kFarScale); empty otherwise.
    std::string areaWarning;
};
// Beyond these a grid position is of no use for survey: degrees of convergence, the scale's
// departure from 1.
inline constexpr double kFarConvergence = 30.0;
inline constexpr double kFarScale = 0.01;

// The last target position in numbers (degrees, coordinate unit; heights above the vertical datum).
struct TestTargetPoint {
    bool converted = false, gridConverted = false;
    double latitude = 0.0, longitude = 0.0, height = 0.0;
    double easting = 0.0, northing = 0.0, gridHeight = 0.0;
};

// The selections of one side (none: the list has no selection).
struct TestSideChoice {
    std::optional<std::int32_t> slot, geoidModel, levelModel, grid;
};
// The first list without a selection, in the order the test reads them
// ("source datum", "source vertical datum", "source water level", "source
// grid", then the target's); empty when every list has one.
std::string MissingChoice(const TestSideChoice& source, const TestSideChoice& target);

// The settings the document keeps for the dialog (lengths in the survey unit).
struct TestPointSettings {
    std::int32_t sourceKind = 0, angleFormat = 0;
    DmsRecord latitude{52, 9, 18.6192f, 'N'}, longitude{5, 23, 13.9308f, 'E'};
    double height = 0.0, easting = 0.0, northing = 0.0, x = 0.0, y = 0.0, z = 0.0;
};

class TestPointModel {
public:
    TestPointModel(ITestPointSetup& setup, int resolution, std::int32_t surveyDatumIndex);

    // ---- Inputs, in the coordinate unit ----
    std::int32_t sourceKind = 0;  // 0 geographic, 1 or 9 grid, 2 earth-centred
    std::int32_t angleFormat = 0;
    DmsRecord latitude{52, 9, 18.6192f, 'N'}, longitude{5, 23, 13.9308f, 'E'};
    double height = 0.0;  // above the source vertical datum
    double easting = 0.0, northing = 0.0, gridHeight = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
    double sourceOffset = 0.0, targetOffset = 0.0;  // shown height offsets
    // Metres per coordinate unit over metres per survey unit (1 when 0).
    void SetUnitFactor(double factor) { m_unitFactor = factor > 0.0 ? factor : 1.0; }
    double UnitFactor() const { return m_unitFactor; }
    // Rescales every length to a new coordinate unit (factor of the old unit over the new one).
    void RescaleLengths(double oldOverNew);

    // Starting references: both sides copy the template's first height reference.
    void SetReferences(const TestHeightReference& reference);
    // The template's mean water level model (its second height reference): the MWLM heights are
    // its separation, offset included, on each side's datum. Without one (no geoid model) they
    // are each side's own separation.
    void SetWaterLevelReference(const TestHeightReference& reference) { m_waterLevel = reference; }
    TestHeightReference& Source() { return m_source; }
    TestHeightReference& Target() { return m_target; }

    // Report formats A and B from the angle format (7 and 5 for 5, 6, 7; else 2 and 0).
    std::int32_t ReportFormatA() const;
    std::int32_t ReportFormatB() const;

    // Runs the test; 0 when a list had no selection (texts unchanged), else 1.
    int Calculate(const TestSideChoice& source, const TestSideChoice& target);
    // One line of a coordinate file: three numbers in, the converted line out.
    // Empty optional when a selection is missing.
    std::optional<std::string> ConvertLine(double a, double b, double c);
    // The reference point (52.155172 N, 5.387203 E, height 0).
    void SetReferencePoint();

    void Load(const TestPointSettings& settings);
    TestPointSettings Save() const;

    // ---- Results ----
    const TestSideTexts& SourceTexts() const { return m_sourceTexts; }
    const TestSideTexts& TargetTexts() const { return m_targetTexts; }
    const TestTargetPoint& TargetPoint() const { return m_targetPoint; }
    // The input texts as the edits show them.
    std::string ValueText(double value) const;
    std::string LatitudeText() const;
    std::string LongitudeText() const;
    bool LongFormats() const { return m_resolution > 3; }
    int Resolution() const { return m_resolution; }
    std::int32_t SurveyDatumIndex() const { return m_surveyDatumIndex; }
    // The source kind after the datum rule (grid only on slot 0).
    std::int32_t EffectiveSourceKind() const;
    bool SourceOnSurveyDatum() const { return m_source.slot == 0; }
    bool TargetOnSurveyDatum() const { return m_target.slot == 0; }

private:
    bool SourceForms(const ClassicPoint& own, double ns, int sourceSlot, ClassicPoint& geographic, ClassicPoint& ecef);
    void SourceTexts(const ClassicPoint& geographic, int sourceSlot, TestSideTexts& source);
    double Separation(const TestHeightReference& reference, ClassicPoint point, int kind, int mode, bool& valid);
    // The MWLM text of a side: the water-level model's separation at the point, or `own`.
    std::string WaterLevelText(const TestHeightReference& side, double own, bool ownValid, const ClassicPoint& point,
                               int kind, int mode);
    std::string Value(double v) const;   // value format, rounded
    std::string Factor(double v) const;  // factor format
    void GridFactors(const ClassicPoint& geographic, int grid, int slot, TestSideTexts& texts);
    bool TakeChoice(const TestSideChoice& choice, TestHeightReference& reference, double shownOffset,
                    std::int32_t& grid, double& offsetShown);

    ITestPointSetup& m_setup;
    int m_resolution;
    std::int32_t m_surveyDatumIndex;
    double m_unitFactor = 1.0;
    std::int32_t m_sourceGrid = 1, m_targetGrid = 1;
    TestHeightReference m_source, m_target;
    std::optional<TestHeightReference> m_waterLevel;
    TestSideTexts m_sourceTexts, m_targetTexts;
    TestTargetPoint m_targetPoint;
};

// The typed texts of the dialog's input fields.
struct TestInputTexts {
    std::string latitude, longitude, height, easting, northing, gridHeight, x, y, z, sourceOffset, targetOffset;
};
enum class TestInputField {
    None,
    Latitude,
    Longitude,
    Height,
    Easting,
    Northing,
    GridHeight,
    X,
    Y,
    Z,
    SourceOffset,
    TargetOffset
};
struct TestInputRefusal {
    TestInputField field = TestInputField::None;
    std::string message;  // names the field and the text
};
// Reads the fields the source kind uses, and both height offsets, into the model. Every
// field is read before any is stored: a refused one (empty, not a number or angle,
// minutes or seconds of 60 or more, a latitude beyond 90 degrees or a longitude beyond
// 180) changes nothing and is named in the refusal. The fields another kind uses are
// taken when they read and otherwise left as they were.
std::optional<TestInputRefusal> ReadTestInputs(TestPointModel& model, std::int32_t kind, const TestInputTexts& texts);

// The reference point of the test dialog.
inline constexpr double kReferenceLatitude = 52.155172;
inline constexpr double kReferenceLongitude = 5.387203;
inline constexpr float kSecondsLimit = 59.999996f;

}  // namespace Zel::GeodeticTools

/*
 * Maps windows and pages to the help topics that F1 opens. One table, built on first use, holds
 * the topics, and the lookup runs through it by window name. The order of the table matters,
 * because its first row doubles as the default topic.
 */
#include "views/core/HelpTopics.h"

namespace Zel::Views {

namespace {
// Adds the template id to the base, so Dialog(123) gives 0x20000 + 123 = 131195 (0x2007B).
constexpr std::uint32_t Dialog(std::uint32_t templateId) { return kHelpContextBase + templateId; }
}  // namespace

const std::vector<HelpTopic>& HelpTopics()
{
    // Built once and kept for the program's life, so references to its topics stay valid. Rows
    // with context 0 share that value, which means a context alone does not identify a topic. Rows
    // with an empty window list cannot be found by window name.
    static const std::vector<HelpTopic> topics = {
        {0, "main-window", {"mainFrame", "itemTree", "propertiesPane"}},
        {0, "general-information", {"generalSheet"}},
        {0, "geodetic-wizard", {"GeodeticWizSheet"}},
        {0, "object-wizard", {"objectWizard"}},
        {0, "system-wizard", {"systemWizard"}},
        {0, "reference-station", {"referenceStationSheet", "referenceStationParam", "referenceStationAdmin"}},
        {0, "fixed-node", {"fixedNodeSheet", "fixedNodePage"}},
        {0, "height-wizard", {"HeightWizardSheet"}},
        {Dialog(123), "progress", {"ProgressDialog"}},
        {Dialog(190), "link-definition", {"linkDialog"}},
        {Dialog(191), "change-io-parameters", {"changeIoDialog"}},
        {Dialog(202), "state-plane-systems", {}},
        {Dialog(203), "predefined-coordinate-systems", {"PredefinedSystemDialog"}},
        {Dialog(205), "dxf-outline-import", {"dxfSettings"}},
        {Dialog(208), "utc-to-gps", {"UtcToGpsDialog"}},
        {Dialog(209), "confirm-delete", {"confirmDeleteDialog"}},
        {Dialog(212), "survey-unit", {"EditUnitDialog"}},
        {Dialog(213), "gun-offsets", {"GunOffsetDialog"}},
        {Dialog(214), "gun-depth-sensor", {"DepthSensorDialog"}},
        {Dialog(215), "datum-parameters", {"EditDatumDialog"}},
        {Dialog(220), "select-nodes", {"selectNodes"}},
        {Dialog(221), "node-page", {}},
        {Dialog(222), "node-parameters", {"variableNodeDialog"}},
        {Dialog(223), "define-observations", {"defineObservations", "observationName", "editSlot", "obsNameAndSlot"}},
        {Dialog(226), "velocity-profile", {"velocityProfile", "importSvp"}},
        {Dialog(227), "velocity-profile-edit", {"velocityProfileEdit"}},
        {Dialog(228), "velocity-profile-test", {"velocityProfileTest"}},
        {Dialog(233), "related-systems", {"relatedSystemDialog"}},
        {Dialog(234), "att-station", {"attStationSheet", "attStationPage"}},
        {Dialog(239), "resolution", {"ResolutionDialog"}},
        {Dialog(250), "seabat-settings", {"seabat7kPage"}},
        {Dialog(264), "driver-warnings", {"driverWarningDialog"}},
        {Dialog(288), "default-head-shape", {"defaultHeadShape"}},
        {Dialog(289), "head-cell-properties", {"cellProperties"}},
        {Dialog(290), "dredge-head-model", {}},
        {Dialog(291), "head-model-info", {"headModelInfo"}},
        {Dialog(292), "head-model-import", {"headModelImport"}},
        {Dialog(313), "datum-transformation", {}},
        {Dialog(314), "datum-transformation-rates", {}},
        {Dialog(319), "construction-grid", {}},
        {Dialog(331), "squat-definition", {"squatCurve", "revolution"}},
        {Dialog(340), "system-definition", {"definitionPage"}},
        {Dialog(365), "manual-layback", {"manualLaybackPage"}},
        {Dialog(399), "dredge-status", {"dredgeStatus"}},
        {Dialog(405), "renumber-ports", {"renumberPortsDialog"}},
        {Dialog(408), "driver-parameters", {"driverSettingsPage"}},
        {Dialog(410), "height-model-line-database", {"GeoidDatabaseDialog"}},
        {Dialog(411), "test-geodetic-parameters", {"TestGeoParDialog"}},
        {Dialog(412), "rotation-angles", {"RotationAnglesDialog"}},
        {Dialog(413), "reference-epoch", {"ReferenceEpochDialog"}},
        {Dialog(417), "mean-water-level", {}},
        {Dialog(418), "chart-datum", {}},
        {Dialog(419), "dtm-height-level", {}},
        {Dialog(420), "systems-overview", {"systemOverview"}},
        {Dialog(50600), "ascii-layout", {"layoutEditor"}},
        {Dialog(50601), "ascii-preview", {"asciiPreview"}},
    };
    return topics;
}

const HelpTopic& HelpTopicForWindows(const std::vector<std::string>& names)
{
    // The names form the outer loop, so the order of the names decides and not the order of the
    // table: {"asciiPreview", "layoutEditor"} gives ascii-preview although the row of layoutEditor
    // comes earlier. Names must match exactly, including case. A name that no row lists is passed
    // over and the next one is tried.
    for (const std::string& name : names)
        for (const HelpTopic& t : HelpTopics())
            for (const std::string& w : t.windows)
                if (w == name)
                    return t;
    // Also reached with an empty list of names. It relies on the main window's row staying first
    // in the table.
    return HelpTopics().front();
}

}  // namespace Zel::Views

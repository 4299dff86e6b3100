#pragma once
// The data of the open template: the item list, the record lists read from
// the file, the geodetic state, the state flags, the blocks kept byte for
// byte, the document's survey-unit context and the program settings that the
// main frame loads into the document. Plain members grouped by what they hold;
// the services over them (item queries, texts, drop-down sources, units) are
// types of their own that share one model, and the document composes them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/items/ItemSearch.h"
#include "database/lists/EsDtmDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/records/GeodesyServices.h"
#include "document/GeodeticCatalogueTexts.h"
#include "database/records/HisList.h"
#include "foundation/text/ZelTime.h"
#include "platform/units/SurveyUnits.h"
#include "systems/drivers/DriversIO.h"

class CProjectSettings;

// A block of the file that the document does not interpret: written back as read.
struct KeptBlock {
    std::int32_t id = 0;
    std::vector<std::uint8_t> data;
};

// An angle of the geodetic test dialogs as degrees, minutes, seconds and hemisphere.
struct DmsAngle {
    std::int32_t degrees = 0;
    std::int32_t minutes = 0;
    float seconds = 0.0f;
    char hemisphere = 'N';
};

// The item tree's options and the item it selects again after an open.
struct TreeState {
    std::int32_t flags = 0xFFF7;              // "TreeControlFlags"
    std::int32_t ids = 0;                     // "TreeControlIds"
    std::array<std::int32_t, 4> selection{};  // "SelItem 0" .. "SelItem 3": block type and three keys
};

// How coordinates, angles and datum-shift rotations are entered and shown.
struct CoordinateFormats {
    std::int32_t crdFormat = 0;     // "CrdFormat"
    std::int32_t geoFormat = 0;     // "GeoFormat"
    std::int32_t rotationUnit = 0;  // "RotationUnit"
    std::int32_t rotationType = 0;  // "RotationType"
    double datumEpoch = 0.0;        // "DatumEpoch"
    // Decimals of geographic, angle, length and speed values; -1 unset:
    // "Resolution Geo", "Resolution Angle", "Resolution Length", "Resolution Speed"
    std::array<std::int32_t, 4> resolutions{-1, -1, -1, -1};
};

// The point of the geodetic test dialogs.
struct TestPoint {
    DmsAngle latitude{52, 9, 18.6192f, 'N'};   // "SourceLat", 52.155172 N
    DmsAngle longitude{5, 23, 13.9308f, 'E'};  // "SourceLon", 5.387203 E
    double height = 0.0;                       // "SourceHeight"
    double east = 0.0;                         // "SourceEast"
    double north = 0.0;                        // "SourceNorth"
    double cartX = 0.0;                        // "SourceCartX"
    double cartY = 0.0;                        // "SourceCartY"
    double cartZ = 0.0;                        // "SourceCartZ"
};

// The input of the rotation-angle converter: the rotation orders and the angles in degrees.
struct RotationConverterInput {
    std::int32_t inputOrder = 0;   // "InputType"
    std::int32_t outputOrder = 2;  // "OutputType"
    double roll = 0.0;             // "InputRoll"
    double pitch = 0.0;            // "InputPitch"
    double heading = 0.0;          // "InputHeading"
};

// The default standard deviations, their scale factors and the default beam widths.
struct QualityDefaults {
    std::int32_t scaleHeightSD = 2;   // "ScaleHeightSD"
    std::int32_t scaleBundleSD = 10;  // "ScaleBundleSD"
    double offsetSD = 0.01;           // "DefaultOffsetSD [m]"
    double tideSD = 0.1;              // "DefaultTideSD [m]"
    double beamSBE = 10.0;            // "DefaultBeamSBE"
    double beamMBE = 1.5;             // "DefaultBeamMBE"
};

// The clock offsets: GPS time against UTC and the latency of the navigation data.
struct TimingDefaults {
    std::int32_t utc2gpsSeconds = 18;  // "UTC2GPS [s]"; replaced from the leap-second table at load
    CZELTime utc2gpsTime;              // time of the table entry that gave the value
    std::int32_t navLatency = 25;      // "NavLatency [ms]"
};

// The last choices of the sound-velocity profile import.
struct ProfileImportDefaults {
    double depthInterval = 1.0;       // "DepthInterval"
    std::int32_t svpFormatIndex = 1;  // "nSVPFormatInx"
};

// Switches and names of the program's dialogs.
struct DocumentOptions {
    std::string geoidFileExt = "zgfvom";     // "ProjectGeoidFileExt"
    std::int32_t autoApplyObsProp = 0;       // "AutoApplyObsProp"
    std::int32_t checkCommProp = 1;          // "CheckCommProp"
    std::int32_t mixedPosHeight = 1;         // "MixedPosHeight"
    std::string testFileName;                // "TestFileName"
    std::int32_t exportWktFormatted = 0;     // "ExportWktFormatted"
    std::int32_t legacyGeodeticWizard = 0;   // "Geodetics.UI.UseLegacyGeodeticWizard"
    std::int32_t legacyTestPointDialog = 0;  // "Geodetics.UI.UseLegacyTestPointDialog"
};

// The program settings ("Settings" values) that the main frame loads into the
// document and saves from it.
struct DocumentSettings {
    TreeState tree;
    CoordinateFormats formats;
    TestPoint testPoint;
    RotationConverterInput rotationConverter;
    QualityDefaults quality;
    TimingDefaults timing;
    ProfileImportDefaults profileImport;
    DocumentOptions options;
};

// The geodetic state of the template: its settings text, the set-up read
// from it, and whether the transformation is set up.
struct GeodesyState {
    std::int32_t valid = 0;            // geodetic records complete and the transformation set up
    std::string settingsText;          // the geodetic settings text of the template
    std::int32_t settingsTextId = -1;  // the record id that came with it
    GeodeticSetup setup;               // the geodesy library's set-up read from settingsText
    std::string textProblem;           // why settingsText could not be read (empty when it could)
};

// The file as the document last read or wrote it, to see a change made by
// another program before a save replaces it.
struct DiskStamp {
    bool known = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedNs = 0;
    // Of the content: a change that keeps size and time (restored, or within
    // one tick of a coarse clock) still tells.
    std::uint64_t contentHash = 0;
    bool operator==(const DiskStamp&) const = default;
};

// What the open document is: new, read-only, modified, and its title.
struct DocumentState {
    std::int32_t buildDefaults = 0;   // New builds the default template only when set
    std::int32_t newDocument = 0;     // never saved: Save goes to Save As
    std::int32_t readOnly = 0;        // read-only file or locked by another instance
    std::int32_t saveAsPending = 0;   // the next save moves the path and the lock
    std::int32_t objectsPresent = 0;  // header records hold object records (166 or 267)
    bool modified = false;            // unsaved changes
    std::string title;                // the document's title (file name)
    DiskStamp disk;                   // the database file when last read or saved
};

// The blocks of the file kept byte for byte.
struct KeptBlocks {
    std::array<std::int32_t, 2> present{};  // both set when the open kept a block
    std::int32_t observationEvents = 0;     // the file holds a block 7
    std::vector<KeptBlock> blocks;          // in file order
};

struct TemplateModel {
    TemplateModel();
    ~TemplateModel();
    TemplateModel(const TemplateModel&) = delete;
    TemplateModel& operator=(const TemplateModel&) = delete;

    // The catalogue texts used by the text builders and geodetic lists; a
    // built-in minimal one until replaced. The document does not own it.
    void SetGeodeticCatalogueTexts(const IGeodeticCatalogueTexts* texts) { m_catalogue = texts; }
    const IGeodeticCatalogueTexts& Catalogue() const;

    // The title: the database's file name without its extension, marked
    // when the document is read-only.
    std::string GetTitleFromPath() const;
    void MarkTitleReadOnly();
    bool IsModified() const { return state.modified; }
    void SetModifiedFlag(bool on = true) { state.modified = on; }

    DocumentSettings settings;  // loaded from and saved to the program settings

    // ---- The template ----
    CItemDataArray items;      // every item, the tree's item data indexes it
    CHdrList header;           // block 33
    CSysDefList sysDefs;       // block 43
    CHisList history;          // block 35
    CObjDefList objDefs;       // rebuilt from the header records
    CEsDtmDefList esDefs;      // parsed from block 23
    std::string databasePath;  // full path of the open database; empty when none

    std::shared_ptr<CProjectSettings> projectSettings;  // null until the program makes one
    CDriversIO drivers;                                 // the driver catalogue, loaded by open and new

    GeodesyState geodesyState;
    DocumentState state;
    KeptBlocks kept;

    // ---- Survey units of this document ----
    Zel::SurveyUnits units;

private:
    const IGeodeticCatalogueTexts* m_catalogue = nullptr;
};

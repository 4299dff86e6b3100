#pragma once
// The report's sections over a document's items, shared by the files that lay
// them out (one per group of sections); not part of the views' interface.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "database/records/HdrList.h"
#include "document/PassLookups.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "document/SubBlockFields.h"
#include "document/TamsoraDoc.h"
#include "foundation/text/LatLonFormat.h"
#include "foundation/text/TextFormats.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"
#include "platform/units/SurveyUnits.h"
#include "soundvelocity/ProfileItem.h"
#include "survey/tides/AttStationPageModel.h"
#include "systems/drivers/SideScanDevice.h"
#include "views/core/PropertySheet.h"
#include "views/core/TemplateReport.h"
#include "views/records/GeodeticRows.h"
#include "views/records/GeneralRows.h"
#include "views/records/HeightRows.h"
#include "views/records/NodeRows.h"
#include "views/records/ObservationRows.h"
#include "views/records/PositionRows.h"
#include "views/records/ProfileRows.h"
#include "views/records/RecordRead.h"
#include "views/records/ReferenceStationRows.h"
#include "views/records/SensorRows.h"
#include "views/records/TideRows.h"
#include "views/records/SounderRows.h"

namespace Zel::Views::report {

namespace geodetic = Zel::geo2::codecs;

struct Formats {
    int length = 3, speed = 3, angle = 3, geo = 3;
    static std::string Fixed(double v, int d)
    {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(d, 0, 20), v);
        return buf;
    }
};

// The report's sections over the document's items.
struct Sections {
    const CTamsoraDoc& doc;
    ReportWriter& w;
    Formats f;
    const IShiftCatalogue* shifts = nullptr;
    const Tides::AttStationEnvironment* tides = nullptr;
    const IPredefinedSystems* predefined = nullptr;
    // The first block of `type` with those keys (-1 = any), as subblockfields::FindByKeys finds
    // it, through one index of the items built for the report (which changes none of them).
    std::optional<docpass::ItemBlockIndex> blockIndex{};
    const sP2Block* FindByKeys(ItemBlockType type, std::int32_t k1, std::int32_t k2, std::int32_t k3)
    {
        if (!blockIndex)
            blockIndex.emplace(doc.items);
        return blockIndex->Find(type, k1, k2, k3);
    }
    // What every object carries, counted at the first object the report prints.
    std::optional<CTamsoraDoc::ObjectContents> contents{};
    const CTamsoraDoc::ObjectContents& Contents()
    {
        if (!contents)
            contents = doc.CountContentsOfObjects();
        return *contents;
    }

    std::string Len(double v) const { return Formats::Fixed(v, f.length); }
    std::string Ang(double v) const { return Formats::Fixed(v, f.angle); }
    std::string Spd(double v) const { return Formats::Fixed(v, f.speed); }
    std::string Crd(double v) const { return FitNumber(Formats::Fixed(v, f.geo), kValueWidth); }
    std::string Fine(double v) const { return FitNumber(Formats::Fixed(v, 2 * f.geo), kValueWidth); }
    std::string D12(double v) const { return FitNumber(Formats::Fixed(v, 12), kValueWidth); }
    std::string D15(double v) const { return FitNumber(Formats::Fixed(v, 15), kValueWidth); }
    std::string LengthUnit() const { return doc.GetUnitAbbreviation(false); }
    std::string Symbol(int code) const { return GetUnitDisplayAbbreviation(code, false, doc.units); }

    // A DMS record as "%2d;%02.2d;%08.5lf H" with the hemisphere letter moved into the unit.
    void DmsLine(const std::string& label, const DmsRecord& angle) { DmsLineAt(label, angle, 5); }
    void NotApplicable() { w.DrawTextAt("Not Applicable", 1); }
    void Closing(bool undefinedWhenEmpty, int count);

    void Datums();

    // The lines of a table the report shows, in the report's number forms, at value column `at`
    // (after a title at column 1, at column 3); `hook` writes the lines at its hooks.
    void PrintTable(const RecordTable& table, int at, const RowHook& hook = {});

    std::string ReportValue(const RecordRow& row) const;

    // The shift parameters two a line, translation beside rotation, the scale below; labels without their symbols.
    // True when the record holds the published values of `e`, either way round. A
    // reversal changes the translations and scale by products of the parameters:
    // by millimetres and thousandths of a ppm.
    void DatumShifts();

    void VerticalDatum();

    // The coordinate system: a predefined one by its catalogue name and EPSG code, else the user's own.
    void CoordinateSystemLines();

    void Projections();

    void CommonPoints();

    void ConstructionGrid();

    template <typename F>
    int Each(ItemBlockType type, F&& fn)
    {
        int n = 0;
        subblockfields::ForEachBlock(doc.items, type, [&](const sP2Block& b, int) {
            fn(b, n);
            ++n;
        });
        return n;
    }
    bool Any(ItemBlockType type) const { return subblockfields::FirstOfType(doc.items, type) != nullptr; }

    std::string Date(const Codecs::StoredDate& date);

    void Undefined() { w.DrawTextAt("Undefined", 1); }

    void General();

    void UtcToGps();

    void SurveyUnit();

    void FixedNodePrinter(const sP2Block* n, int column, bool withEcef = false);

    void DmsLineAt(const std::string& label, const DmsRecord& angle, int column);

    void VariableNodePrinter(const sP2Block* b, const std::string& suffix, int column, bool withObject);

    void TideStationPrinter(const Tides::TideStationRecordKeeper& keeper, int column, bool withConstants);

    void AttNodes();

    // Velocity profiles (item type 22): the header (block 193) as the properties pane shows it, then the
    // depth/velocity pairs (blocks 194) as a table, both in the template's length unit.
    void VelocityProfiles();

    // Record 24: mode 1 prints the object counts (general summary), mode 2 the offset convention.
    void OffsetConvention(int mode);

    void FixedNodes();

    void VariableNodes();

    void Observations();

    void SingleBeamPrinter(const sSysEntry& e);

    void ReferenceStations();

    std::string YesNo(bool v) const { return v ? "Yes" : "No"; }

    void VariableNodeOffsets(std::int32_t nodeId);

    void UsblPrinter(const sSysEntry& e);

    void UsblTargets(const sSysEntry& e);

    void MotionSensorPrinter(const sSysEntry& e);

    // "Slot 2" on the right when the system has two slots or more, then "Slot 1" when it has any.
    void SlotLines(std::int32_t slots, const std::string& slot1, const std::string& slot2);

    // Observations of the system (sub-block 65 whose system id is the system's key) and their nodes.
    void ConnectedObservations(const sSysEntry& e);

    void ConnectedNodes(const sSysEntry& e);

    void DredgingPrinter(const sSysEntry& e);

    void ArpaPrinter(const sSysEntry& e);

    void MultibeamPrinter(const sSysEntry& e);

    void MultiTransducerPrinter(const sSysEntry& e);

    void SidescanPrinter(const sSysEntry& e);

    void SubBottomPrinter(const sSysEntry& e);

    void CurrentProfilerPrinter(const sSysEntry& e);

    void Interfacing(const sSysEntry& e);

    // ---- magnetic variation ----

    // Record 11: date (year, month, day) at 0, number of grid points at 12, coordinate type at 16,
    // source text at 20. Record 12 (one per grid point): point number at 0, latitude and longitude
    // at 8 and 24, easting and northing at 40 and 48, variation and secular change (floats) at 56 and 60.
    void MagneticVariation();

    // ---- objects and gun arrays ----

    static std::string CountLabel(const std::string& text);

    static std::string Count(std::int32_t v);

    // The outline points (28-byte images) of an object item whose head record is `head` (166 or 267).
    std::vector<std::uint8_t> ObjectShapePoints(const sItemData& item, const sP2Block& head) const;

    void OutlineTable(const std::vector<std::uint8_t>& points);

    // Record 166 or 267: object id at 0, name at 4, the counts of what the object carries in words 11 to 18.
    void ObjectPrinter(const sItemData& item, const sP2Block& b);

    void Objects();

    // Record 168: towing object at 0, name at 4, array id at 40, the counts in words 12 to 15;
    // its tow record 54 holds the tow point offsets on the towing body (8), in the sea (20) and the
    // local offsets to the array's centre (32).
    void GunArrays();

    // ---- satellite and position navigation systems ----

    void SatelliteSystemPrinter(const sSysEntry& e);

    // The receiver record: 258 (current), else 205, else 73 (oldest), found on the system's three keys.
    void SatelliteReceiverPrinter(const sSysEntry& e);

    // Record 72 (one per reference station of a satellite system): system key at 0, name at 8, latitude and
    // longitude at 24 and 40, spheroidal height and geoid separation (floats) at 56 and 60, geoidal model at 64.
    void ConnectedReferenceStations(const sSysEntry& e);

    // ---- other connections of a system ----

    // Reference stations (record 200) of a differential corrections system.
    void CorrectionSources(const sSysEntry& e);

    // Record 138: the system's key at 0, the flags of ports 1 to 8 in words 1 to 8.
    void ClosurePorts(const sSysEntry& e);

    // Record 140: the system's key at 0 and six corrections (floats) from 4; record 141: the system's key
    // at 0, a reflector node at 4 and its two corrections (floats) at 8 and 12.
    void OpticalCorrections(const sSysEntry& e);

    void Systems();

    void All();
};

}  // namespace Zel::Views::report

#include "views/core/PropertySheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/SubBlockFields.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/DredgeRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "document/TamsoraDoc.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/text/LatLonFormat.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/PointCodecs.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/ShiftMethods.h"
#include "platform/units/SurveyUnits.h"
#include "soundvelocity/ProfileItem.h"
#include "survey/tides/AttStationPageModel.h"
#include "systems/drivers/MultibeamDevices.h"
#include "systems/drivers/SideScanDevice.h"
#include "views/core/DocumentCommands.h"
#include "views/core/RecordRead.h"

namespace Zel::Views {
namespace {

namespace gc = Zel::geo2::codecs;

std::string Trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// printf "%W.Dlf %s" under the C locale's decimal point, trimmed.
std::string FormatNumber(double v, int width, int decimals, const std::string& unit)
{
    decimals = std::clamp(decimals, 0, 20);
    width = std::clamp(width, 0, 40);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f %s", width, decimals, v, unit.c_str());
    return Trim(buf);
}

std::string Int(std::int32_t v) { return std::to_string(v); }

const sP2Block* OwnBlock(const sItemData& item, ItemBlockType type) { return docblock::Block(item, type); }

const sP2Block* SurveyDatum(const CItemDataArray& items) { return docblock::FindByKeys(items, 13, 1, -1, -1); }

struct Builder {
    const CTamsoraDoc& doc;
    const sItemData& item;
    const PaneContext& ctx;
    PaneFormats f;
    PropertySheet& s;
    std::string unit;  // survey unit abbreviation

    void Date(const Codecs::StoredDate& date, const std::string& label)
    {
        if (date[0] == 0)
            return;
        s.AddRow(StoredDateText(date[0], date[1], date[2]), label);
    }

    std::string SurveyText(const sP2Block* b) { return Shown(ReadRecord<Codecs::SurveyTextRecord>(*b).text); }

    void GeneralRows()
    {
        if (const sP2Block* b = OwnBlock(item, 176)) {
            const auto line = ReadRecord<Codecs::LineName>(*b);
            s.AddRow(Shown(line.name), "Line name");
            s.AddRow(Int(line.number), "Line sequence number");
            s.AddRow(Shown(line.text), "Line description");
        }
        if (const sP2Block* b = OwnBlock(item, 2)) {
            s.AddSeparator();
            const auto project = ReadRecord<Codecs::ProjectRecord>(*b);
            s.AddRow(Shown(project.identifier), "Project identifier");
            s.AddRow(Shown(project.name), "Project name");
            Date(project.start, "Start date of survey");
            Date(project.end, "End date of survey");
        }
        if (const sP2Block* b = OwnBlock(item, 3)) {
            s.AddSeparator();
            s.AddRow(SurveyText(b), "Survey type, location");
        }
        static const std::pair<ItemBlockType, const char*> kParties[] = {
            {5, "Client"}, {6, "Geophysical contractor"}, {7, "Positioning contractor"}, {8, "Processing contractor"}};
        bool separated = false;
        for (const auto& [type, label] : kParties)
            if (const sP2Block* b = OwnBlock(item, type)) {
                if (!separated)
                    s.AddSeparator();
                separated = true;
                s.AddRow(SurveyText(b), label);
            }
        if (const sP2Block* b = OwnBlock(item, 4)) {
            s.AddSeparator();
            const auto media = ReadRecord<Codecs::MediaRecord>(*b);
            Date(media.issued, "Date of issue");
            s.AddRow(Shown(media.label), "Media label");
            s.AddRow(Shown(media.preparedBy), "Prepared by");
            s.AddRow(Shown(media.formatName), "Format name");
            char buf[64];
            std::snprintf(buf, sizeof buf, "%4.1f", static_cast<double>(media.formatRevision));
            s.AddRow(buf, "Format revision code");
        }
        s.AddSeparator();
        if (ctx.advancedUserSupport) {
            if (const sP2Block* v = docblock::FirstOfType(doc.items, 151)) {
                const auto version = ReadRecord<Codecs::VersionRecord>(*v);
                const auto a = static_cast<std::int32_t>(version.first);
                const auto b = static_cast<std::int32_t>(version.second);
                s.AddRow(Int(a), "Velmo Version");
                s.AddRow(Int(b), "Database Version");
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.2f.%04d",
                              static_cast<double>(static_cast<float>(static_cast<std::uint32_t>(a)) / 100.0f), b);
                s.AddRow(buf, "Db Version");
            } else {
                s.AddRow("< 6.20.0000", "Db Version");
            }
            s.AddSeparator();
        }
    }

    void PredefinedRows()
    {
        const sP2Block* b = docblock::FirstOfType(doc.items, 228);
        if (!b)
            return;
        const auto settings = ReadRecord<gc::HeightSettings>(*b);
        const auto kind = settings.predefinedKind;
        const auto number = settings.predefinedId;
        if (kind == 0) {
            s.AddRow("Not Defined", "Predefined system");
        } else if (kind == 1 || kind == 2) {
            s.AddRow(kind == 1 ? "U.S. State Plane Coordinate System" : "Predefined Coordinate System",
                     "Predefined system type");
            if (ctx.predefined)
                if (auto entry = ctx.predefined->Find(kind, number)) {
                    s.AddRow(entry->name, "Predefined system name");
                    if (entry->zone > 0)
                        s.AddRow(Int(entry->zone), "Predefined system zone");
                }
        }
        s.AddSeparator();
    }

    void UnitRows()
    {
        if (!docblock::FirstOfType(doc.items, 153))
            return;
        s.AddRow(doc.units.GetUnitName(), "Survey unit name");
        s.AddRow(f.Decimals15(doc.units.GetConvToMeters()), "Conversion factor to metres");
        s.AddSeparator();
    }

    void WktRows()
    {
        const sP2Block* b = docblock::FirstOfType(doc.items, 272);
        s.AddRow(Int(b ? ReadRecord<Codecs::SettingsTextRecord>(*b).blobObjectId : -1), "WKT blob");
        std::string text;
        std::int32_t id = -1;
        doc.BuildGeodeticHeaderList(text, id);
        s.AddRow(LayoutWkt(text), "WKT string");
    }

    const sP2Block* Node(ItemBlockType type, std::int32_t id)
    {
        if (id == -1)
            return OwnBlock(item, type);
        return docblock::FindByKeys(doc.items, type, id, -1, -1);
    }

    void NodeRows(std::int32_t id, const std::string& text)
    {
        const sP2Block* b = Node(201, id);
        if (!b)
            return;
        const auto n = ReadRecord<Codecs::VariableNode>(*b);
        s.AddRow(doc.GetOwnerObjectName(n.objectId2), "Object location");
        std::string name = Shown(n.name);
        if (!text.empty())
            name += " - " + text;
        s.AddRow(name, "Node name");
        s.AddRow(f.Length(n.offset[0], unit), "X  (Stbd = Positive):");
        s.AddRow(f.Length(n.offset[1], unit), "Y  (Bow = Positive):");
        s.AddRow(f.Length(n.offset[2], unit), "Z  (Up = Positive):");
        s.AddRow(f.Length(n.sd[2], unit), "A-priori SD");
        if (id == -1)
            s.AddSeparator();
    }

    void LinkRows()
    {
        const sP2Block* l = OwnBlock(item, 230);
        if (!l)
            return;
        const auto link = ReadRecord<Codecs::NodeLink>(*l);
        for (int k = 0; k < 2; ++k)
            if (const sP2Block* b = docblock::FindByKeys(doc.items, 201, k == 0 ? link.firstNodeId : link.secondNodeId, -1, -1)) {
                const auto n = ReadRecord<Codecs::VariableNode>(*b);
                s.AddRow(doc.GetOwnerObjectName(n.objectId2), k == 0 ? "Object 1" : "Object 2");
                s.AddRow(Shown(n.name), k == 0 ? "Node 1" : "Node 2");
            }
        s.AddSeparator();
    }

    void UtcToGpsRows()
    {
        if (const sP2Block* b = OwnBlock(item, 139)) {
            s.AddRow(f.Seconds(ReadRecord<Codecs::UtcToGpsRecord>(*b).gpsMinusUtc, "s"), "UTC to GPS time correction");
            s.AddSeparator();
        }
    }

    void SubBottomRows()
    {
        const sP2Block* b = OwnBlock(item, 266);
        if (!b)
            return;
        const auto channel = ReadRecord<Codecs::ProfilerChannelRecord>(*b);
        s.AddRow(Shown(channel.slot), "Slot ID");
        s.AddSeparator();
        if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, channel.nodeId, -1, -1)) {
            s.AddRow(NodeName(*n), "Node name");
            s.AddSeparator();
        }
    }

    void MtxNodeRows()
    {
        const sP2Block* b = OwnBlock(item, 171);
        if (!b)
            return;
        const auto transducer = ReadRecord<Codecs::TransducerNodeRecord>(*b);
        const std::int32_t nodeId = transducer.node;
        if (docblock::FindByKeys(doc.items, 204, nodeId, -1, -1))
            FixedNodeRows(nodeId);
        else if (docblock::FindByKeys(doc.items, 201, nodeId, -1, -1))
            NodeRows(nodeId, {});
        const std::string slot = Shown(transducer.slot);
        if (!slot.empty()) {
            s.AddSeparator();
            s.AddRow(slot, "Slot 1");
        }
        s.AddSeparator();
    }

    void FixedNodeRows(std::int32_t id)
    {
        const sP2Block* n = Node(204, id);
        if (!n)
            return;
        const auto node = ReadRecord<gc::FixedNodeRecord>(*n);
        s.AddRow(node.name, "Node name");
        const bool grid = node.kind == 1 || node.kind == 9;
        s.AddRow(grid ? "Projection Grid Coordinates" : "Geographical Coordinates", "Coordinate type");
        std::string projection = "Not Applicable";
        const sP2Block* p236 = docblock::FirstOfType(doc.items, 236);
        const sP2Block* p16 = docblock::FirstOfType(doc.items, 16);
        if (node.kind == 1 && p236 && ReadRecord<gc::LocalGridHeader>(*p236).kind != 0)
            projection = ReadRecord<gc::LocalGridHeader>(*p236).name;
        else if (grid && p16)
            projection = ReadRecord<gc::ProjectionHeader>(*p16).name;
        s.AddRow(projection, "Projection name");
        if (grid) {
            s.AddRow(f.Coordinate(node.easting, unit), "Easting");
            s.AddRow(f.Coordinate(node.northing, unit), "Northing");
        } else {
            s.AddRow(FormatDmsRecord(ShownDms(node.latitude), ctxGeoFormat(), f.fineGeographic), "Latitude");
            s.AddRow(FormatDmsRecord(ShownDms(node.longitude), ctxGeoFormat(), f.fineGeographic), "Longitude");
        }
        s.AddRow(f.Coordinate(node.height, unit), "Height");
        const auto& heights = node.heights;
        s.AddRow(doc.GetDatumText(heights.datum, 204, 0), "Node datum");
        s.AddSeparator();
        s.AddRow(doc.GetDatumText(heights.datum, 204, 0), "Horizontal datum");
        s.AddRow(f.Coordinate(node.stationHeight, unit), "Station height");
        s.AddRow(f.Coordinate(node.instrumentHeight, unit), "Instrument height");
        s.AddRow(doc.GetHeightReferenceText(heights.geoidModel, heights.datum, 204), "Vertical datum");
        s.AddRow(doc.GetGeoidModelFileText(heights.geoidModel, &heights.geoidFile), "Height file");
        s.AddRow(doc.GetLevelModelName(heights.levelModel), "Height level");
        s.AddRow(doc.GetLevelModelFileText(heights.levelModel, &heights.levelFile), "Height file");
        s.AddRow(f.Coordinate(heights.offset, unit), "Height offset");
        s.AddSeparator();
        const EcefPoint ecef = FixedNodeEcef(doc, n);
        s.AddRow(doc.GetDatumText(ecef.datum, 204, 0), "Computation datum");
        s.AddRow(f.Coordinate(ecef.x, unit), "ECEF X");
        s.AddRow(f.Coordinate(ecef.y, unit), "ECEF Y");
        s.AddRow(f.Coordinate(ecef.z, unit), "ECEF Z");
        if (id == -1)
            s.AddSeparator();
    }


    std::string Dms(const DmsRecord& angle) const { return FormatDmsRecord(ShownDms(angle), 5, f.fineGeographic); }
    std::string Longitude(double degrees) const { return FormatLatLong(degrees, false, 5, f.fineGeographic); }

    // ---- datums ----
    void DatumParentRows()
    {
        const sP2Block* datum = SurveyDatum(doc.items);
        if (!datum || !docblock::FirstOfType(doc.items, 228))
            return;
        s.AddRow(doc.GetDatumText(ReadRecord<gc::DatumRecord>(*datum).id, 13, 1), "Survey datum");
        s.AddSeparator();
        HeightDatumRows();
    }

    void DatumRows()
    {
        const sP2Block* b = OwnBlock(item, 13);
        if (!b)
            return;
        const auto d = ReadRecord<gc::DatumRecord>(*b);
        s.AddRow(d.name, "Datum name");
        s.AddRow(d.ellipsoidName, "Spheroid name");
        s.AddSeparator();
        const auto method = d.shiftMethod;
        std::optional<ShiftEntry> shift;
        if (IsHarnOrMeridianShiftMethod(method) && ctx.shifts)
            shift = ctx.shifts->Find(d.shiftId);
        if (shift && method == ShiftMethod::kMeridian) {
            s.AddRow(shift->name, "Prime meridian");
            s.AddRow(Longitude(shift->longitude), "Prime meridian");
        } else {
            if (shift) {
                s.AddRow(shift->name, "Datum option");
                s.AddSeparator();
            }
            s.AddRow("Greenwich", "Prime meridian");
            s.AddRow(Longitude(0.0), "Prime meridian");
        }
        s.AddSeparator();
        const double a = d.semiMajorAxis;
        const double factor = d.metresPerUnit;
        const double invf = d.inverseFlattening;
        s.AddRow(f.Decimals15(factor), "Conversion factor to metres");
        const std::string axisUnit = doc.GetUnitAbbreviationForFactor(factor, false);
        s.AddRow(f.Coordinate(a, axisUnit), "Semi-major axis (a)");
        s.AddRow(f.Coordinate(SemiMinorAxis(a, invf), axisUnit), "Semi-minor axis (b)");
        s.AddRow(f.Decimals12(invf), "Inverse flattening (1/f)");
        s.AddRow(f.Decimals15(invf != 0.0 ? 1.0 / invf : 0.0), "Flattening (f)");
        s.AddRow(f.Decimals15(EccentricityFromInverseFlattening(invf, false)), "First eccentricity (e)");
        s.AddRow(f.Decimals15(EccentricityFromInverseFlattening(invf, true)), "First eccentricity squared (e**2)");
        s.AddRow(f.Decimals15(SecondEccentricityFromInverseFlattening(invf, false)), "Second eccentricity (e')");
        s.AddRow(f.Decimals15(SecondEccentricityFromInverseFlattening(invf, true)), "Second eccentricity squared (e'**2)");
        s.AddSeparator();
    }

    void ShiftParameterRows(const std::array<double, 7>& values, const std::string& rotationUnit, const char* perYear)
    {
        const auto v = [&](int i) { return values[static_cast<std::size_t>(i)]; };
        const auto u = [&](const std::string& unitText) {
            if (!perYear)
                return unitText;
            char buf[128];
            std::snprintf(buf, sizeof buf, perYear, unitText.c_str());
            return std::string(buf);
        };
        s.AddRow(f.Coordinate(v(0), u(unit)), "X shift (dX)");
        s.AddRow(f.Coordinate(v(1), u(unit)), "Y shift (dY)");
        s.AddRow(f.Coordinate(v(2), u(unit)), "Z shift (dZ)");
        s.AddRow(f.FineCoordinate(v(3), u(rotationUnit)), "X rotation (Rx)");
        s.AddRow(f.FineCoordinate(v(4), u(rotationUnit)), "Y rotation (Ry)");
        s.AddRow(f.FineCoordinate(v(5), u(rotationUnit)), "Z rotation (Rz)");
        s.AddRow(f.Decimals12(v(6), u(GetUnitDisplayAbbreviation(34, false, doc.units))), "Scale correction (ppm)");
        s.AddSeparator();
    }

    void DatumShiftRows()
    {
        const sP2Block* b = OwnBlock(item, 206);
        if (!b)
            return;
        const auto p = ReadRecord<gc::DatumShiftRecord>(*b);
        for (int k = 0; k < 2; ++k) {
            const sP2Block* d = docblock::FindByKeys(doc.items, 13, k == 0 ? p.source : p.target, -1, -1);
            s.AddRow(d ? ReadRecord<gc::DatumRecord>(*d).name : "Undefined", k == 0 ? "From datum" : "To datum");
        }
        const auto method = p.method;
        std::string option;
        if (IsCommonShiftMethod(method) || method == 3 || method == ShiftMethod::kMeridian)
            if (ctx.shifts && (method != 3))
                if (auto e = ctx.shifts->Find(p.option)) {
                    option = e->name;
                    s.AddSeparator();
                    s.AddRow(option, "Transformation option");
                }
        s.AddSeparator();
        s.AddRow(p.convention == 1 ? "Coordinate frame rotation" : "Position vector rotation",
                 "Rotation convention");
        static const char* kMatrix[] = {"Affine Rotation Matrix", "Small Angles (Helmert RA)", "Small Angles (Variant RC)"};
        const auto matrix = p.inversion;
        s.AddRow(matrix >= 0 && matrix <= 2 ? kMatrix[matrix] : "Undefined", "Rotation matrix");
        const int rotationCode = p.rotationUnit == 1 ? 32 : 7;
        s.AddRow(GetUnitDisplayName(rotationCode, false, doc.units), "Rotation units");
        const std::string rotationUnit = GetUnitDisplayAbbreviation(rotationCode, false, doc.units);
        s.AddRow(doc.units.GetUnitName(), "Shift units");
        s.AddSeparator();
        ShiftParameterRows(ShiftValues(p), rotationUnit, nullptr);
        if (const sP2Block* cb = OwnBlock(item, 188)) {
            const auto c = ReadRecord<gc::RotationPointRecord>(*cb);
            if (c.used == 0) {
                s.AddRow("Not Defined", "Rotation center point");
            } else {
                std::string value = "Defined";
                const auto via = option.find(" via ");
                if (via != std::string::npos && via > 0)
                    value = option.substr(via + 5);
                s.AddRow(value, "Rotation center point");
                s.AddRow(f.Coordinate(c.x, unit), "X rotation point (Xp)");
                s.AddRow(f.Coordinate(c.y, unit), "Y rotation point (Yp)");
                s.AddRow(f.Coordinate(c.z, unit), "Z rotation point (Zp)");
            }
            s.AddSeparator();
        }
        const bool timeDependent = method == 20 || method == 30;
        const sP2Block* ratesBlock = OwnBlock(item, 246);
        const auto rates = ShiftValues(ReadRecordOr<gc::DatumShiftRecord>(ratesBlock));
        if (ratesBlock && timeDependent)
            ShiftParameterRows(rates, rotationUnit, "%s / year");
        const sP2Block* epochs = OwnBlock(item, 247);
        if (!epochs)
            return;
        const auto epochRecord = ReadRecord<gc::ShiftEpochRecord>(*epochs);
        const auto kind = epochRecord.kind;
        const double t0 = epochRecord.referenceEpoch;
        const double fixed = epochRecord.transformationEpoch;
        const double dynamic = epochRecord.shownEpoch;
        const auto epoch = [&](double v, const char* word) { return v >= 1900.0 ? f.Coordinate(v) : std::string(word); };
        if (kind < 1) {
            s.AddRow("Not Defined", "Reference epoch (t0)");
        } else {
            s.AddRow(epoch(t0, "Defined"), "Reference epoch (t0)");
            if (kind == 1)
                s.AddRow(epoch(fixed, "Fixed"), "Transformation epoch (t)");
            else
                s.AddRow(epoch(dynamic, "Dynamic"), "Dynamic Epoch (t)");
        }
        s.AddSeparator();
        if (ratesBlock && timeDependent && (kind == 1 || (kind == 2 && dynamic > 1900.0))) {
            const double t = kind == 1 ? fixed : dynamic;
            auto values = ShiftValues(p);
            for (std::size_t i = 0; i < values.size(); ++i)
                if (t0 >= 1900.0 && t > 1900.0 && t != t0)
                    values[i] += rates[i] * (t - t0);
            ShiftParameterRows(values, rotationUnit, nullptr);
        }
    }

    // ---- heights ----
    void HeightDatumRows()
    {
        const sP2Block* g = docblock::FirstOfType(doc.items, 228);
        if (!g)
            return;
        const auto out = ReadRecord<gc::HeightSettings>(*g).output;
        s.AddRow(doc.GetHeightReferenceText(out.geoidModel, 0, 228), "Chart datum");
        s.AddRow(doc.GetGeoidModelFileText(out.geoidModel, &out.geoidFile), "Height file");
        s.AddRow(doc.GetLevelModelName(out.levelModel), "Height level");
        s.AddRow(doc.GetLevelModelFileText(out.levelModel, &out.levelFile), "Height file");
        s.AddRow(f.Coordinate(out.offset, unit), "Height offset");
        s.AddSeparator();
    }

    void WaterLevelModelRows()
    {
        const sP2Block* g = docblock::FirstOfType(doc.items, 228);
        if (!g)
            return;
        const auto in = ReadRecord<gc::HeightSettings>(*g).input;
        s.AddRow(doc.GetGeoidModelName(in.geoidModel), "MWL model");
        s.AddRow(doc.GetGeoidModelFileText(in.geoidModel, &in.geoidFile), "MWL file");
        s.AddRow(doc.GetLevelModelName(in.levelModel), "MWL level");
        s.AddRow(doc.GetLevelModelFileText(in.levelModel, &in.levelFile), "MWL file");
        s.AddRow(f.Coordinate(in.offset, unit), "MWL offset");
        s.AddRow(f.Coordinate(in.accuracy, unit), "MWL st.dev.");
        s.AddSeparator();
    }

    void DtmModeRows()
    {
        const sP2Block* g = docblock::FirstOfType(doc.items, 228);
        if (!g)
            return;
        const auto settings = ReadRecord<gc::HeightSettings>(*g);
        const DtmMode mode = DtmModeOf(settings.dtmMode);
        if (mode == DtmMode::Relative) {
            s.AddRow("Relative DTMs", "DTM mode");
            s.AddRow("Object reference point", "Height reference");
            s.AddSeparator();
            return;
        }
        if (mode == DtmMode::Other)
            return;
        s.AddRow("Absolute DTMs", "DTM mode");
        if (mode == DtmMode::AbsoluteEachBeam)
            s.AddRow("Each beam separately", "DTM mode");
        const auto& out = settings.output;
        s.AddRow(doc.GetHeightReferenceText(out.geoidModel, 0, 228), "DTM datum");
        s.AddRow(doc.GetGeoidModelFileText(out.geoidModel, &out.geoidFile), "DTM file");
        s.AddRow(doc.GetLevelModelName(out.levelModel), "DTM level");
        s.AddRow(doc.GetLevelModelFileText(out.levelModel, &out.levelFile), "DTM file");
        s.AddRow(f.Coordinate(out.offset, unit), "DTM offset");
        s.AddSeparator();
    }

    // ---- projections ----
    bool ProjectionSummaryRows()
    {
        const sP2Block* b = docblock::FirstOfType(doc.items, 16);
        if (!b) {
            s.AddRow("Undefined", "Projection type");
            s.AddSeparator();
            return false;
        }
        const auto p = ReadRecord<gc::ProjectionHeader>(*b);
        const auto type = p.type;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%4.4d", type);
        s.AddRow(buf, "Projection type");
        s.AddRow(p.name, "Projection name");
        if (p.gridMethod == ShiftMethod::kCorrectionGrid && ctx.shifts)
            if (auto e = ctx.shifts->Find(p.gridOption)) {
                s.AddSeparator();
                s.AddRow(e->name, "Projection option");
            }
        s.AddSeparator();
        s.AddRow(f.Decimals15(type == 12 ? 1.0 : p.metresPerUnit), "Conversion factor to metres");
        s.AddSeparator();
        return true;
    }

    void GridSummaryRows()
    {
        const sP2Block* b = docblock::FirstOfType(doc.items, 236);
        const auto g = ReadRecordOr<gc::LocalGridHeader>(b);
        if (!b) {
            s.AddRow("Undefined", "Construction grid type");
        } else if (g.kind == 0) {
            s.AddRow("Not Applicable", "Construction grid type");
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%4.4d", g.kind);
            s.AddRow(buf, "Construction grid type");
            s.AddSeparator();
            s.AddRow(f.Decimals15(g.metresPerUnit), "Conversion factor to metres");
            s.AddRow(g.name, "Construction grid name");
        }
        s.AddSeparator();
    }

    template <typename Params>
    void OriginRows(const Params& p)
    {
        s.AddRow(Dms(p.latitude), "Latitude of grid origin");
        s.AddRow(Dms(p.longitude), "Longitude of grid origin");
        s.AddRow(f.Coordinate(p.falseEasting, unit), "Grid Easting at grid origin");
        s.AddRow(f.Coordinate(p.falseNorthing, unit), "Grid Northing at grid origin");
    }

    std::string BearingText(double angle) const
    {
        const std::string first = FormatLatLong(angle, false, 8, true);
        if (angle > 0)
            return first + " / " + FormatLatLong(angle - 360.0, false, 8, true);
        if (angle < 0)
            return first + " / " + FormatLatLong(angle + 360.0, false, 8, true);
        return first;
    }

    void ProjectionRows()
    {
        ProjectionSummaryRows();
        const auto proj = ReadRecordOr<gc::ProjectionHeader>(docblock::FirstOfType(doc.items, 16));
        const auto type = proj.type;
        if (const sP2Block* b = OwnBlock(item, 17)) {
            s.AddSeparator();
            const auto p = ReadRecord<gc::TransverseMercatorParams>(*b);
            if (type == 1 || type == 2) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%2.2d", p.zone);
                s.AddRow(buf, "UTM zone number");
                s.AddRow(FormatLatLong(UtmZoneCentralMeridian(p.zone), false, 5, f.fineGeographic),
                         "UTM central meridian");
            }
            OriginRows(p);
            s.AddRow(f.Decimals12(p.scale), "Scale factor at longitude of origin");
        }
        if (const sP2Block* b = OwnBlock(item, 18)) {
            s.AddSeparator();
            const auto p = ReadRecord<gc::MercatorParams>(*b);
            OriginRows(p);
            const double k0 = p.scale;
            if (type == 7) {
                // Without a survey datum (or on a sphere) the parallel is that of the sphere, never 90 degrees.
                const sP2Block* datum = SurveyDatum(doc.items);
                const double invf = datum ? ReadRecord<gc::DatumRecord>(*datum).inverseFlattening : 0.0;
                const double e2 = invf != 0.0 ? EccentricityFromInverseFlattening(invf, true) : 0.0;
                s.AddSeparator();
                s.AddRow(FormatLatLong(MercatorStandardParallel(k0, e2), true, 5, f.fineGeographic),
                         "Latitude of standard parallel");
                s.AddRow(f.Decimals12(1.0), "Scale factor at standard parallel");
            }
            s.AddRow(f.Decimals12(k0), "Scale factor at latitude of origin");
        }
        if (const sP2Block* b = OwnBlock(item, 19)) {
            s.AddSeparator();
            const auto p = ReadRecord<gc::ConicParams>(*b);
            OriginRows(p);
            s.AddRow(f.Decimals12(p.scale), "Scale factor at standard parallel");
            const int parallels = StandardParallelCount(type);
            if (parallels >= 1)
                s.AddRow(Dms(p.parallel1), "Latitude of (first) standard parallel");
            if (parallels >= 2)
                s.AddRow(Dms(p.parallel2), "Latitude of second standard parallel");
        }
        if (const sP2Block* b = OwnBlock(item, 20)) {
            s.AddSeparator();
            const auto p = ReadRecord<gc::ObliqueMercatorParams>(*b);
            OriginRows(p);
            s.AddRow(f.Decimals15(p.scale), "Scale factor at grid origin");
            s.AddRow(BearingText(p.azimuth), "Bearing of initial line of projection");
            s.AddRow(BearingText(p.skewAngle), "Angle from rectified to skew grid");
        }
        if (const sP2Block* b = OwnBlock(item, 21)) {
            s.AddSeparator();
            const auto p = ReadRecord<gc::TangentPlaneParams>(*b);
            const double F = proj.metresPerUnit;
            const double dE = F * p.deltaEasting, dN = F * p.deltaNorthing;
            const double H = F * p.heightMsl;
            const double a = p.orientation;
            const double sa = std::sin(a * M_PI / 180.0), ca = std::cos(a * M_PI / 180.0);
            const std::string u = type == 12 ? GetUnitDisplayAbbreviation(0, false, doc.units) : unit;
            s.AddRow(Dms(p.latitude), "Latitude of tangential point");
            s.AddRow(Dms(p.longitude), "Longitude of tangential point");
            s.AddRow(f.Coordinate(dE, u), "Delta Easting of grid origin");
            s.AddRow(f.Coordinate(dN, u), "Delta Northing of grid origin");
            s.AddRow(f.Coordinate(sa * dN - ca * dE, u), "Grid Easting of tangential point");
            s.AddRow(f.Coordinate(-sa * dE - ca * dN, u), "Grid Northing of tangential point");
            s.AddRow(f.Decimals12(p.scale), "Scale factor at tangential point");
            s.AddRow(f.Coordinate(H, u), "Height of MSL at tangential point");
            s.AddRow(f.FineCoordinate(a, GetUnitDisplayAbbreviation(3, false, doc.units)), "Grid orientation angle");
        }
        if (const sP2Block* b = OwnBlock(item, 22)) {
            s.AddSeparator();
            const auto p = ReadRecord<gc::StereographicParams>(*b);
            OriginRows(p);
            const bool parallel = DmsToDegrees(ShownDms(p.standardParallel)) != 0.0;
            s.AddRow(f.Decimals12(p.scale), parallel ? "Scale factor at standard parallel" : "Scale factor at grid origin");
            if (parallel)
                s.AddRow(Dms(p.standardParallel), "Latitude of standard parallel");
        }
        if (const sP2Block* b = OwnBlock(item, 237)) {
            s.AddSeparator();
            const auto p = ReadRecord<gc::EquirectangularParams>(*b);
            OriginRows(p);
            s.AddRow(f.Decimals12(p.scale), "Scale factor at grid origin");
            s.AddRow(Dms(p.standardParallel), "Latitude of standard parallel");
            s.AddRow(f.Coordinate(p.radius, unit), "Mean radius of the earth sphere");
        }
        s.AddSeparator();
    }


    // ---- systems ----
    void SystemRows()
    {
        const sSysEntry& e = item.sys;
        const auto driver = e.DriverId();
        const CDriversIO& drivers = doc.drivers;
        s.AddRow(e.Name(), "Description");
        s.AddRow(GetSystemTypeName(e.SystemType()), "Type");
        std::string description = drivers.GetDescription(driver);
        if (description.empty()) {
            description = "Unknown driver (" + std::to_string(driver) + ")";
        } else {
            const std::string qualifier = e.Text1();
            if (!qualifier.empty())
                description = docblock::TrimRight(description) + " (" + qualifier + ")";
        }
        s.AddRow(description, "Driver");
        s.AddRow(drivers.GetExecutableAndArguments(driver), "Executable and Cmdline");
        if (!drivers.GetDriverSpecificSettings(driver).empty()) {
            const std::string settings = CItemData(&item).GetDriverSettingsText();
            if (!settings.empty())
                s.AddRow(settings, "Driver specific settings");
        }
        if (drivers.GetDriverStatus(driver) & 1) {
            s.AddSeparator();
            s.AddRow("This driver will be discontinued in one of the upcoming versions.", "Status");
        }
        s.AddSeparator();
        const std::string seconds = GetUnitDisplayAbbreviation(8, false, doc.units);
        const auto rates = [&](bool latency) {
            s.AddRow(f.Seconds(e.UpdateRate(), seconds), "Update rate");
            if (latency)
                s.AddRow(f.Seconds(e.Latency(), seconds), "Latency");
        };
        if (drivers.IsSerialDriver(driver)) {
            const auto baud = e.IoParam(0), dataBits = e.IoParam(1), stop = e.IoParam(2), parity = e.IoParam(3);
            s.AddRow(NumberOrNotSet(e.Port()), "Port");
            s.AddRow(PositiveOrNotSet(baud), "Baud rate");
            s.AddRow(PositiveOrNotSet(dataBits), "Data bits");
            static const char* kStop[] = {"1", "1.5", "2"};
            s.AddRow(stop >= 0 && stop <= 2 ? kStop[stop] : stop < 0 ? kNotSet : "", "Stop bits");
            static const char* kParity[] = {"None", "Odd", "Even", "Mark", "Space"};
            s.AddRow(parity >= 0 && parity <= 4 ? kParity[parity] : parity < 0 ? kNotSet : "", "Parity");
            const SerialFrameTexts frame = SerialFrame(baud, dataBits, stop, parity);
            s.AddRow(frame.frame, "Byte frame length (time)");
            s.AddRow(frame.rate, "Maximum data transfer rate");
            s.AddSeparator();
            rates(true);
        } else if (drivers.IsNetworkDriver(driver)) {
            const auto sw = drivers.GetWinsocketSwitch(driver);
            if (sw != 0)
                s.AddRow(NumberOrNotSet(e.Port()), "Port");
            if (sw == 1 || sw == 6) {
                s.AddRow(IpAddressText(static_cast<std::uint32_t>(e.IoParam(0))), "IP address");
            } else if (sw == 2 || sw == 5) {
                if (const sSysEntry* other = doc.FindSystemEntry(e.IoParam(2)))
                    s.AddRow(other->Name(), sw == 2 ? "Output system" : "Cloned system");
            } else if (sw == 7) {
                s.AddRow(e.Text2(), "Endpoint");
            }
            rates(drivers.GetShowUdpLatencyInput(driver));
        } else if (drivers.IsDriverTypeZero(driver)) {
            rates(true);
        }
        if (drivers.CanOutputData(driver)) {
            static const char* kOutput[] = {"Redundancy based", "Enabled", "Disabled"};
            const auto code = e.GetInt32(692);
            s.AddRow(code >= 0 && code <= 2 ? kOutput[code] : "Unknown", "Data output setting");
        }
        s.AddSeparator();
        const std::string acquired = AcquisitionText(e.GetInt32(688));
        s.AddRow(acquired.empty() ? "Unknown" : acquired, "Acquired by");
        const std::string source = TimeSourceText(e.GetInt32(684));
        s.AddRow(source.empty() ? "Unknown" : source, "Observation time from");
        s.AddSeparator();
        const auto slots = e.GetInt32(48);
        s.AddRow(NumberOrNotSet(slots), "Number of slots");
        s.AddSeparator();
        switch (e.SystemType()) {
        case 1: SingleBeamRows(); break;
        case 2: UsblRows(); break;
        case 3: MotionSensorRows(); break;
        case 12: PositioningRows(); break;
        case 18: PulseSystemRows(); break;
        case 20: MultibeamRows(); break;
        case 26: MultiTransducerRows(); break;
        case 27: SideScanRows(); break;
        case 29: DredgingRows(); break;
        case 45: AdcpRows(); break;
        case 33:
            if (const sP2Block* b = OwnBlock(item, 185)) {
                const auto arpa = ReadRecord<Codecs::ArpaRecord>(*b);
                const auto node = arpa.nodeId;
                if (arpa.objectId > 0) {
                    NodeRows(node, {});
                    s.AddSeparator();
                } else {
                    FixedNodeRows(node);
                    s.AddSeparator();
                    s.AddRow(f.Angle(arpa.orientation, GetUnitDisplayAbbreviation(3, false, doc.units)), "Orientation");
                    s.AddSeparator();
                }
            }
            break;
        case 35:
            if (const sP2Block* b = OwnBlock(item, 219)) {
                const auto transducer = ReadRecord<Codecs::TransducerRecord>(*b);
                if (slots >= 1)
                    s.AddRow(Shown(transducer.slot), "Slot");
                if (const std::uint8_t* n = doc.GetNodeBlock(transducer.nodeId)) {
                    s.AddSeparator();
                    NodeRows(Codecs::VariableNode::Read({n, Codecs::VariableNode::kSize}).nodeId, {});
                }
                s.AddSeparator();
            }
            break;
        case 44:
            if (const sP2Block* b = OwnBlock(item, 265)) {
                const auto profiler = ReadRecord<Codecs::ProfilerRecord>(*b);
                s.AddRow(Int(profiler.channels), "Number of channels");
                s.AddSeparator();
                s.AddRow(doc.GetOwnerObjectName(profiler.objectId), "Object location");
                s.AddSeparator();
            }
            break;
        default: break;  // the type sections of echo sounders, sonars, USBL, motion, positioning, pulse and dredging systems
        }
    }


    // ---- observations ----
    void ObservationRows()
    {
        const sP2Block* ob = OwnBlock(item, 65);
        const sP2Block* qb = OwnBlock(item, 68);
        if (!ob || !qb)
            return;
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(*ob);
        const auto q = ReadRecord<Codecs::ObservationParametersRecord>(*qb);
        const auto printf1 = [](const char* format, double v) {
            char buf[128];
            std::snprintf(buf, sizeof buf, format, v);
            return std::string(buf);
        };
        s.AddRow(Shown(o.name), "Observation description");
        const sSysEntry* system = doc.FindSystemEntry(o.systemId);
        s.AddRow(GetObservationTypeName(o.type, false, system ? system->SystemType() : 0), "Observation type");
        s.AddRow(doc.GetNodeName(o.node), "'At' node");
        if (o.toNode > 0)
            s.AddRow(doc.GetNodeName(o.toNode), "'To' node 1");
        if (o.link > 0)
            s.AddRow(doc.GetNodeName(o.link), "'To' node 2");
        const auto code = o.unit;
        const auto speed = [&] { s.AddRow(printf1("%12.12f", q.speed), "Propagation speed"); };
        switch (code) {
        case 0: case 1: s.AddRow(doc.units.GetUnitName(code + 1), "Measurement unit code"); break;
        case 2:
            speed();
            s.AddRow(doc.units.GetUnitName(), "Defined length unit");
            s.AddRow(printf1("%12.12f", q.extra), "Comparison frequency");
            s.AddRow(printf1("%12.12f", q.scale), "Lanewidth on baseline");
            s.AddRow(GetUnitDisplayName(2, false, doc.units), "Measurement unit code");
            break;
        case 8: case 9:
            speed();
            s.AddRow(doc.units.GetUnitName(), "Defined length unit");
            s.AddRow(GetUnitDisplayName(code, false, doc.units), "Measurement unit code");
            break;
        case 19: s.AddRow(doc.GetUnitName(false) + " / Second", "Measurement unit code"); break;
        case 25: s.AddRow(doc.GetUnitName(false), "Measurement unit code"); break;
        default: s.AddRow(GetUnitDisplayName(code, false, doc.units), "Measurement unit code"); break;
        }
        s.AddSeparator();
        s.AddRow(Shown(o.systemName), "System description");
        s.AddSeparator();
        const bool scaleFirst = q.order != 0;
        s.AddRow(scaleFirst ? "Scale factor applied first" : "(C-O) offsets applied first", "(C-O) option");
        const double scale = q.scale;
        s.AddRow(printf1("%12.12f", scale), "Scale factor");
        const double k = scaleFirst ? scale : 1.0;
        const std::string abbr = " " + ObservationUnitAbbreviation(doc, code);
        s.AddRow(printf1("%10.10f", q.fixedCorrection * k) + abbr, "Fixed system (C-O)");
        s.AddRow(printf1("%8.8f", q.variableCorrection * k) + abbr, "Variable (C-O)");
        if (q.extraKind == 2)
            s.AddRow(printf1("%8.8f", q.extra), "Squared term factor");
        s.AddRow(printf1("%4.4f", q.sd) + abbr, "A-priori SD");
        s.AddRow(doc.GetQualityIndicatorName(q.qualityIndicator), "Quality indicator");
        const auto level = q.referenceLevel;
        if (level != 0) {
            static const char* kLevel[] = {"Water Level", "Tide Corrected", "Heave Compensated", "Chart Datum"};
            s.AddSeparator();
            s.AddRow(level >= 1 && level <= 4 ? kLevel[level - 1] : "Undefined", "Reference level");
        }
        SlotRows(o.slot1, o.slot2);
        s.AddSeparator();
    }


    std::int32_t ctxGeoFormat() const { return doc.geoFormat; }

    void SlotRows(const std::string& slot1, const std::string& slot2)
    {
        const std::string first = Shown(slot1);
        if (first.empty())
            return;
        s.AddSeparator();
        s.AddRow(first, "Slot 1");
        const std::string second = Shown(slot2);
        if (!second.empty())
            s.AddRow(second, "Slot 2");
    }

    void TargetRows()
    {
        const sP2Block* current = OwnBlock(item, 260);
        const sP2Block* older = current ? nullptr : OwnBlock(item, 128);
        if (!current && !older)
            return;
        const UsblTarget target = ReadUsblTarget(current ? *current : *older);
        if (docblock::FindByKeys(doc.items, 204, target.node, -1, -1))
            FixedNodeRows(target.node);
        if (docblock::FindByKeys(doc.items, 201, target.node, -1, -1))
            NodeRows(target.node, {});
        SlotRows(target.slot1, target.slot2);
        s.AddSeparator();
    }

    void SideScanChannelRows()
    {
        const sP2Block* b = OwnBlock(item, 174);
        if (!b)
            return;
        const auto c = ReadRecord<Codecs::SideScanChannelRecord>(*b);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%3d", c.slot);
        s.AddRow(buf, "Slot ID");
        s.AddRow(f.Speed(c.frequency, "kHz"), "Frequency");
        s.AddRow(SideScanSideName(c.orientation), "Orientation");
        const std::string deg = GetUnitDisplayAbbreviation(3, false, doc.units);
        s.AddRow(f.Angle(c.horizontalBeam, deg), "Horizontal beam width");
        s.AddRow(f.Angle(c.verticalBeam, deg), "Vertical beam width");
        s.AddRow(f.Angle(c.tilt, deg), "Vertical tilt angle");
        s.AddSeparator();
        s.AddRow(f.Angle(c.heading, deg), "Heading offset");
        s.AddRow(f.Angle(c.roll, deg), "Roll offset");
        s.AddRow(f.Angle(c.pitch, deg), "Pitch offset");
        s.AddSeparator();
        if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, c.node, -1, -1)) {
            s.AddRow(NodeName(*n), "Node name");
            s.AddSeparator();
        }
    }

    void ReferenceStationRows()
    {
        const sP2Block* b = OwnBlock(item, 200);
        if (!b)
            return;
        const auto r = ReadRecord<Codecs::ReferenceStationRecord>(*b);
        s.AddRow(Shown(r.name), "DCS name");
        if (const sP2Block* d = docblock::FindByKeys(doc.items, 13, r.datumId, -1, -1))
            s.AddRow(doc.GetDatumText(ReadRecord<gc::DatumRecord>(*d).id, 13, 0), "DCS datum");
        s.AddRow(Dms(r.latitude), "Latitude of correction source");
        s.AddRow(Dms(r.longitude), "Longitude of correction source");
        s.AddRow(f.Coordinate(r.height, unit), "Spheroidal height");
        s.AddRow(f.Coordinate(r.separation, unit), "Geoid-ellipsoid separation");
        const std::string model = Shown(r.geoidModel);
        if (!model.empty())
            s.AddRow(model, "Geoidal model");
        s.AddRow(f.Length(r.sd, GetUnitDisplayAbbreviation(0, false, doc.units)), "A-priori SD");
        SlotRows(r.slot1, r.slot2);
        if (const sP2Block* d = docblock::FindByKeys(doc.items, 77, r.stationId, -1, -1)) {
            const auto admin = ReadRecord<Codecs::ReferenceStationAdminRecord>(*d);
            s.AddSeparator();
            s.AddRow(Shown(admin.systemOperator), "DCS system operator");
            s.AddRow(Shown(admin.componentName), "DCS component name");
            s.AddRow(Shown(admin.description), "DCS component description");
        }
        s.AddSeparator();
    }


    // ---- velocity profiles and objects ----
    void VelocityProfileRows()
    {
        const sP2Block* h = OwnBlock(item, 193);
        if (!h)
            return;
        const Svp::ProfileHeader header =
            Svp::ProfileHeader::Read(PaddedBytes(*h, static_cast<std::size_t>(Svp::kProfileHeaderSize)));
        const auto angle = [](const Svp::ProfileAngle& a) { return DmsRecord{a.degrees, a.minutes, a.seconds, a.hemisphere}; };
        char buf[64];
        s.AddRow(Int(header.profileId), "Profile ID");
        s.AddRow(Dms(angle(header.latitude)), "Profile latitude");
        s.AddRow(Dms(angle(header.longitude)), "Profile longitude");
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", header.year, header.month, header.day);
        s.AddRow(buf, "Profile date");
        std::snprintf(buf, sizeof buf, "%02d:%02d", header.hour, header.minute);
        s.AddRow(buf, "Profile time");
        s.AddSeparator();
        s.AddRow(doc.GetUnitName(false), "Depth unit");
        s.AddRow(doc.GetUnitName(false) + " / Second", "Velocity unit");
        s.AddRow(f.Length(header.sdDepth, unit), "SD depth data");
        s.AddRow(f.Speed(header.sdVelocity, unit + "/s"), "SD velocity data");
        s.AddSeparator();
        int entries = 0;
        if (item.blocks)
            for (const sP2Block& b : *item.blocks)
                entries += b.type == 194 ? 1 : 0;
        s.AddRow(Int(entries), "Number of entries");
        s.AddSeparator();
    }

    static std::string ObjectTypeName(std::int32_t type)
    {
        switch (type) {
        case 1: return "Streamer";
        case 2: return "Gun Array";
        case 3: return "Towed Object";
        case 10: return "Survey Vessel";
        case 11: return "ROV, AUV, Towhead";
        case 12: return "Dredging Tool";
        case 13: return "Pipe Bundle";
        case 14: return "Towed Fish";
        case 15: return "Link Tool";
        case 20: return "Benchmark";
        case 21: return "Anchor";
        case 101: return "Earth";
        case 102: return "Space";
        default: return "Vessel";
        }
    }

    void ObjectRows()
    {
        const sP2Block* ob = OwnBlock(item, recObjectParameters);
        if (!ob)
            return;
        const auto o = ReadRecord<Codecs::ObjectRecord>(*ob);
        const auto objectId = o.objectId;
        const auto type = o.type;
        s.AddRow(Int(objectId), "Object reference number");
        s.AddRow(ObjectTypeName(type), "Object type");
        s.AddRow(Shown(o.description), "Description of reference point");
        const auto optionalText = [&](const std::string& legacy, const char* label) {
            const std::string text = Shown(legacy);
            if (!text.empty())
                s.AddRow(text, label);
        };
        if (const sP2Block* b = OwnBlock(item, 30))
            optionalText(ReadRecord<Codecs::ObjectText>(*b).text, "Description of steered point");
        if (const sP2Block* b = OwnBlock(item, 31))
            optionalText(ReadRecord<Codecs::ObjectText>(*b).text, "Onboard navigation systems");
        if (const sP2Block* b = OwnBlock(item, 32))
            optionalText(ReadRecord<Codecs::ObjectQualityTypes>(*b).text, "Quality indicator types");
        s.AddRow(f.Length(o.heightAboveDraftReference, unit), "Height above draft reference");
        s.AddSeparator();
        const sP2Block* squatBlock = OwnBlock(item, 213);
        const auto squat = ReadRecordOr<Codecs::SquatParameters>(squatBlock);
        const auto model = squatBlock ? squat.method : 0;
        static const char* kModels[] = {"Froude (Dutch RWS Method)", "Barras (Dutch Navy Method)",
                                        "Polynomial (Second Order)", "Speed versus Squat (Table)"};
        const auto m = model % 100;
        s.AddRow(m >= 1 && m <= 4 ? kModels[m - 1] : "Not Defined", "Squat model");
        if (model == 3 && squatBlock) {
            s.AddRow(f.Decimals12(squat.KvOrX1), "Coefficient X1");
            s.AddRow(f.Decimals12(squat.KfOrCbOrX2), "Coefficient X2");
        }
        if (model >= 100) {
            const sP2Block* table = OwnBlock(item, 214);
            const auto kind = table ? ReadRecord<Codecs::SquatTableEntry>(*table).kind : 0;
            s.AddRow(kind == 1   ? "Conversion from Revolution to Speed"
                     : kind == 2 ? "Interpolate between speed and squat"
                                 : "Not Defined",
                     "Squat table");
            int entries = 0;
            bool counting = false;
            if (item.blocks)
                for (const sP2Block& b : *item.blocks) {
                    if (b.type == 214) {
                        counting = true;
                        ++entries;
                    } else if (counting) {
                        break;
                    }
                }
            s.AddRow(Int(entries), "Number of entries");
        }
        if (type != 13) {
            s.AddSeparator();
            s.AddRow(f.Length(o.sdDraft, unit), "SD draft");
            s.AddRow(f.Length(o.sdSquat, unit), "SD squat");
            s.AddRow(f.Length(o.sdLoad, unit), "SD load");
            s.AddRow(f.Length(o.sdTide, unit), "SD tide");
            s.AddRow(f.Seconds(o.latency, "s"), "Time latency navigation");
        }
        if (const sP2Block* t = OwnBlock(item, 33)) {
            s.AddSeparator();
            const auto time = ReadRecord<Codecs::ObjectTimeCorrection>(*t);
            s.AddRow(f.Seconds(time.hoursToUtc, "h"), "Time correction to GMT (UTC)");
            s.AddRow(f.Seconds(time.secondsToMaster, "s"), "Time correction to master vessel's time");
        }
        if (const sP2Block* b = OwnBlock(item, 229)) {
            s.AddSeparator();
            const auto bundle = ReadRecord<Codecs::BundleRecord>(*b);
            const double radius = bundle.radius;
            s.AddRow(f.Length(radius, unit), "Bundle Radius");
            s.AddRow(f.Length(2 * radius, unit), "Bundle Diameter");
            s.AddRow(f.Length(bundle.lengthBeforeCrp, unit), "Length Before CRP");
            s.AddRow(f.Length(bundle.lengthAfterCrp, unit), "Length After CRP");
            s.AddRow(f.Length(bundle.pairedNodeDistance, unit), "Paired Node Distance");
            s.AddRow(GetColorName(static_cast<unsigned>(bundle.colourIndex)), "Bundle Color");
            BundleNodeTable(objectId);
        }
        s.AddSeparator();
    }

    struct BundleObs {
        std::int32_t nodeId = 0;
        std::string name;
        float x = 0, y = 0, z = 0;
        std::string description, detail1, detail2;
        std::int32_t kind = 0;
    };

    void BundleNodeTable(std::int32_t objectId)
    {
        std::vector<BundleObs> list;
        // The node of that id when it lies on this object.
        const auto nodeOf = [&](std::int32_t nodeId) -> std::optional<Codecs::VariableNode> {
            const std::uint8_t* n = doc.GetNodeBlock(nodeId);
            if (!n)
                return std::nullopt;
            auto node = Codecs::VariableNode::Read({n, Codecs::VariableNode::kSize});
            if (node.objectId2 != objectId)
                return std::nullopt;
            return node;
        };
        const auto add = [&](std::int32_t nodeId, std::string description, std::string d1, std::string d2,
                             std::int32_t kind) {
            const auto n = nodeOf(nodeId);
            if (!n)
                return;
            BundleObs e;
            e.nodeId = nodeId;
            e.name = Shown(n->name);
            e.x = n->offset[0];
            e.y = n->offset[1];
            e.z = n->offset[2];
            e.description = std::move(description);
            e.detail1 = std::move(d1);
            e.detail2 = std::move(d2);
            e.kind = kind;
            list.push_back(std::move(e));
        };
        docblock::ForEachBlock(doc.items, 65, [&](const sP2Block& b, int) {
            const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
            add(o.node, Shown(o.name), Shown(o.slot1), Shown(o.slot2), o.type);
        });
        const bool slots258 = docblock::FirstOfType(doc.items, 258) != nullptr;
        docblock::ForEachBlock(doc.items, slots258 ? 258 : 205, [&](const sP2Block& b, int) {
            const auto position = ReadPosition(b);
            const auto k1 = position.datumId, k2 = position.node, k3 = position.receiver;
            for (const sItemData& it : doc.items)
                if (IsSystemItemType(it.type) && it.sys.SystemType() == 12 && it.sys.SystemKey(0) == k1 &&
                    it.sys.SystemKey(1) == k2 && it.sys.SystemKey(2) == k3) {
                    add(k2, it.sys.Name(), Int(k3), {}, 30);
                    break;
                }
        });
        const bool usbl260 = docblock::FirstOfType(doc.items, 260) != nullptr;
        docblock::ForEachBlock(doc.items, usbl260 ? 260 : 128, [&](const sP2Block& b, int) {
            const UsblTarget target = ReadUsblTarget(b);
            const auto n = nodeOf(target.node);
            add(target.node, "USBL " + (n ? Shown(n->name) : std::string()), Shown(target.slot1), Shown(target.slot2),
                43);
        });
        docblock::ForEachBlock(doc.items, 201, [&](const sP2Block& b, int) {
            const auto id = ReadRecord<Codecs::VariableNode>(b).nodeId;
            if (std::none_of(list.begin(), list.end(), [&](const BundleObs& e) { return e.nodeId == id; }))
                add(id, {}, {}, {}, 0);
        });
        std::stable_sort(list.begin(), list.end(), [](const BundleObs& a, const BundleObs& b) {
            if (a.y != b.y)
                return a.y > b.y;
            if (a.x != b.x)
                return a.x < b.x;
            if (a.z != b.z)
                return a.z < b.z;
            return a.kind < b.kind;
        });
        std::vector<PropertyColumn> columns(7);
        const char* titles[] = {"Node name", "X  (Stbd = Positive):", "Y  (Bow = Positive):", "Z  (Up = Positive):",
                                "Observation Name", "Slot 1", "Slot 2"};
        for (int c = 0; c < 7; ++c) {
            columns[static_cast<std::size_t>(c)].push_back("=");
            columns[static_cast<std::size_t>(c)].push_back(c >= 1 && c <= 3 ? std::string(titles[c]) + " " + unit
                                                                            : titles[c]);
            columns[static_cast<std::size_t>(c)].push_back("-");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const BundleObs& e = list[i];
            const bool repeat = i > 0 && list[i - 1].nodeId == e.nodeId;
            columns[0].push_back(repeat ? "" : e.name);
            columns[1].push_back(repeat ? "" : f.Length(e.x));
            columns[2].push_back(repeat ? "" : f.Length(e.y));
            columns[3].push_back(repeat ? "" : f.Length(e.z));
            columns[4].push_back(e.description);
            columns[5].push_back(e.detail1);
            columns[6].push_back(e.detail2);
        }
        for (PropertyColumn& c : columns)
            s.AddColumn(std::move(c));
    }


    void SingleBeamRows()
    {
        const std::string deg = GetUnitDisplayAbbreviation(3, false, doc.units);
        const auto yesNo = [](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
        for (int n = 1;; ++n) {
            const sP2Block* b = docblock::Block(item, 219, n);
            if (!b)
                break;
            const auto c = ReadRecord<Codecs::TransducerRecord>(*b);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%1d", c.channel);
            s.AddRow(buf, "Echosounder reference number");
            s.AddRow(Shown(c.name), "Echosounder description");
            if (const std::uint8_t* node = doc.GetNodeBlock(c.nodeId)) {
                s.AddSeparator();
                NodeRows(Codecs::VariableNode::Read({node, Codecs::VariableNode::kSize}).nodeId, {});
            }
            s.AddSeparator();
            s.AddRow(f.Angle(c.roll, deg), "Roll offset");
            s.AddRow(f.Angle(c.pitch, deg), "Pitch offset");
            // The footprint flags, shown under their earlier meaning.
            s.AddRow(yesNo(c.footprintBelowCopy), "Unit is roll stabilized");
            s.AddRow(yesNo(c.footprintBelow), "Unit is pitch stabilized");
            s.AddRow(yesNo(c.heaveCompensated), "Unit is heave compensated");
            s.AddRow(yesNo(c.footprintException), "Beam angle width applied");
            s.AddRow(f.Angle(c.beamWidth, deg), "Beam angle width");
            static const char* kModes[] = {"Depths normally processed", "Depths require no re-processing",
                                           "Depths require no re-processing (superimpose squat)"};
            const auto mode = c.reprocessing;
            s.AddRow(mode >= 0 && mode <= 2 ? kModes[mode] : "", "Processing Mode");
            const auto u = c.unit;
            const std::string perSecond = GetUnitAbbreviationPerSecond(u, false, doc.units);
            s.AddRow(f.Speed(c.usedVelocity, perSecond), "Propagation velocity used");
            s.AddRow(f.Speed(c.calibratedVelocity, perSecond), "Calibrated propagation velocity");
            s.AddRow(GetUnitDisplayNamePerSecond(u, false, doc.units), "Velocity unit");
            const auto draft = c.draftCorrection;
            std::snprintf(buf, sizeof buf, "Manually specified (%.2f)", static_cast<double>(c.manualDraft));
            s.AddRow(draft == 0 ? "Not Corrected" : draft == 1 ? "Derived from node offsets" : draft == 3 ? buf : "",
                     "Draft Correction");
            const std::string slot = Shown(c.slot);
            if (!slot.empty()) {
                s.AddSeparator();
                s.AddRow(slot, "Slot");
            }
            s.AddSeparator();
            EchoSounderSdRows(AccuracyAt(*b, Codecs::TransducerRecord::kAccuracyOffset),
                              c.usedVelocity * GetDisplayUnitFactor(u, doc.units), u, 1);
            s.AddSeparator();
        }
    }


    void LocalGridRows()
    {
        const sP2Block* gb = docblock::FirstOfType(doc.items, 236);
        if (!gb) {
            s.AddRow("Undefined", "Construction grid type");
            s.AddSeparator();
            return;
        }
        const auto g = ReadRecord<gc::LocalGridHeader>(*gb);
        const auto type = g.kind;
        if (type == 0) {
            s.AddRow("Not Applicable", "Construction grid type");
            s.AddSeparator();
            return;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%4.4d", type);
        s.AddRow(buf, "Construction grid type");
        s.AddRow(f.Decimals15(g.metresPerUnit), "Conversion factor to metres");
        s.AddRow(g.name, "Construction grid name");
        const std::string deg = GetUnitDisplayAbbreviation(3, false, doc.units);
        // Easting, northing and height from value `at` of a column.
        const auto triple = [&](const std::array<double, 6>& column, std::size_t at) {
            s.AddRow(f.Coordinate(column[at]), "Easting");
            s.AddRow(f.Coordinate(column[at + 1]), "Northing");
            s.AddRow(f.Coordinate(column[at + 2]), "Height");
        };
        const std::pair<const std::array<double, 6>*, const char*> columns[] = {
            {&g.construction, "Construction Grid"}, {&g.projection, "Projection Grid"}};
        if (type == 1001) {
            for (const auto& [column, label] : columns) {
                s.AddSeparator();
                s.AddRow(label, "Common Point");
                triple(*column, 0);
                s.AddRow(f.FineCoordinate((*column)[3], deg), "Azimuth");
                s.AddRow(f.Decimals12((*column)[4]), "Scale Easting");
                s.AddRow(f.Decimals12((*column)[5]), "Scale Northing");
            }
        } else if (type == 1002) {
            for (const auto& [column, label] : columns) {
                s.AddSeparator();
                s.AddRow(label, "Common Points");
                triple(*column, 0);
                triple(*column, 3);
            }
            const auto& geodesy = doc.Host().geodesy;
            const CProjection* projection = geodesy ? geodesy->ChartDatumProjection() : nullptr;
            if (ctx.advancedUserSupport && projection && projection->IsLocalGrid()) {
                const auto& grid = static_cast<const CLocalGrid&>(*projection);
                constexpr double kDegrees = 57.29577951308232;
                const auto derived = [&](const CLocalGrid::Definition& d, bool local) {
                    s.AddSeparator();
                    s.AddRow(local ? "Construction Grid" : "Projection Grid", "Common Point");
                    s.AddRow(f.FineCoordinate(d.azimuth * kDegrees, deg), "Azimuth");
                    s.AddRow(f.FineCoordinate(d.third * kDegrees, deg), "Angle");
                    s.AddRow(f.Coordinate(d.distance), "Distance");
                    if (local) {
                        s.AddRow(f.Decimals12(d.sE), "Scale Easting");
                        s.AddRow(f.Decimals12(d.sN), "Scale Northing");
                    }
                };
                derived(grid.GetLocalDefinition(), true);
                derived(grid.GetGlobalDefinition(), false);
            }
        } else if (type == 1003) {
            s.AddSeparator();
            s.AddRow("Construction Grid", "Common Point");
            s.AddSeparator();
            s.AddRow("Projection Grid", "Common Points");
        }
        s.AddSeparator();
    }


    // ---- USBL, motion sensor, positioning and pulse systems ----
    std::string Degrees() const { return GetUnitDisplayAbbreviation(3, false, doc.units); }

    void UsblRows()
    {
        const sP2Block* db = OwnBlock(item, 202);
        const sP2Block* pb = OwnBlock(item, 195);
        if (!db || !pb)
            return;
        using System = Codecs::UsblSystemRecord;
        using Transducer = Codecs::UsblTransducerRecord;
        const auto d = ReadRecord<System>(*db);
        const auto p = ReadRecord<Transducer>(*pb);
        s.AddRow(doc.GetOwnerObjectName(d.objectId), "Object");
        s.AddRow(Int(d.number), "USBL system reference number");
        s.AddRow(doc.GetQualityIndicatorName(d.qualityIndicator), "Quality indicator type");
        if (const sP2Block* q = OwnBlock(item, 39)) {
            const std::string text = Shown(ReadRecord<Codecs::UsblQualityRecord>(*q).description);
            if (!text.empty())
                s.AddRow(text, "Description of quality indicator type");
        }
        s.AddSeparator();
        const auto unitCode = p.unit;
        s.AddRow(GetUnitDisplayName(unitCode, false, doc.units), "Measurement units X,Y,Z");
        s.AddRow(d.zSign == 0 ? "Positive upward (height)" : d.zSign == 1 ? "Positive downward (depth)" : "Undefined",
                 "Sign convention for Z-axis data");
        const auto vru = [](std::int32_t v) {
            v &= System::kCorrectionKindMask;
            return std::string(v == 0 ? "None" : v == 1 ? "Raw VRU" : v == 2 ? "Corrected VRU" : "Undefined");
        };
        s.AddRow(vru(d.rollCorrections), "Roll alignment");
        s.AddRow(vru(d.pitchCorrections), "Pitch alignment");
        const auto h = d.headingCorrections & System::kCorrectionKindMask;
        s.AddRow(h == 0 ? "None" : h == 1 ? "Raw gyro" : h == 2 ? "Corrected gyro" : h == 8 ? "Computation setting" : "Undefined",
                 "Horizontal alignment");
        s.AddRow(d.delaysApplied != 0 ? "Corrected" : "Not corrected", "Turn around delays");
        s.AddRow(d.velocityCalibrated != 0 ? "Calibrated" : "Assumed", "Velocity of propagation");
        s.AddRow(d.referenceNode == doc.GetReferenceNodeId(d.objectId) ? "Yes" : "No", "Reduction to ship's reference point");
        s.AddSeparator();
        s.AddRow(d.referenceNode >= 1 ? "Yes" : "No", "Reference node");
        if (d.referenceNode >= 1 && d.referenceNode != p.transducerNode)
            NodeRows(d.referenceNode, {});
        s.AddSeparator();
        s.AddRow(p.transducerNode > 0 ? "Yes" : "No", "Transducer");
        if (p.transducerNode >= 1)
            NodeRows(p.transducerNode, {});
        s.AddSeparator();
        s.AddRow((d.headingCorrections & System::kNotAppliedFlag) != 0 ? "Not corrected" : "Corrected",
                 "Transducer alignment");
        s.AddRow(f.Angle(p.rollOffset, Degrees()), "Roll alignment offset");
        s.AddRow(f.Angle(p.pitchOffset, Degrees()), "Pitch alignment offset");
        s.AddRow(f.Angle(p.headingOffset, Degrees()), "Heading alignment offset");
        s.AddRow(d.rollOffsetNegated == 0 ? "Positive heeling to starboard" : "Positive heeling to port",
                 "Sign convention roll offset");
        s.AddRow(d.pitchOffsetNegated == 0 ? "Positive bow up" : "Positive bow down", "Sign convention pitch offset");
        s.AddRow(d.headingOffsetNegated == 0 ? "Positive to starboard" : "Positive to port", "Sign convention heading offset");
        s.AddSeparator();
        s.AddRow(GetUnitDisplayNamePerSecond(unitCode, false, doc.units), "Velocity measurement units");
        const std::string perSecond = GetUnitAbbreviationPerSecond(unitCode, false, doc.units);
        s.AddRow(f.Speed(p.usedVelocity, perSecond), "Assumed velocity of propagation");
        s.AddRow(f.Speed(p.calibratedVelocity, perSecond), "Calibrated velocity of propagation");
        s.AddRow(f.Speed(p.turnAroundDelay, GetUnitDisplayAbbreviation(9, false, doc.units)), "Turn around delay");
        s.AddSeparator();
        const auto sdType = p.sdKind;
        s.AddRow(sdType == 0 ? "Undefined" : sdType == 1 ? "Horizontal, Vertical" : sdType == 2 ? "Angle, Range" : "Undefined",
                 "SD type");
        std::string u = GetUnitDisplayAbbreviation(unitCode, false, doc.units);
        if (u == doc.units.GetUnitAbbr(14))
            u = unit;
        if (sdType == Transducer::kSdHorizontalVertical) {
            s.AddRow(f.Length(p.sdHorizontalOrAngle, u), "SD horizontally");
            s.AddRow(f.Length(p.sdVerticalOrRange, u), "SD vertically");
        } else if (sdType == Transducer::kSdAngleRange) {
            s.AddRow(f.Length(p.sdVerticalOrRange, u), "SD range");
            s.AddRow(f.Angle(p.sdHorizontalOrAngle, Degrees()), "SD angle");
        }
        s.AddRow(f.Angle(p.sdRollOffset, Degrees()), "SD roll offset");
        s.AddRow(f.Angle(p.sdPitchOffset, Degrees()), "SD pitch offset");
        s.AddRow(f.Angle(p.sdHeadingOffset, Degrees()), "SD heading offset");
        s.AddSeparator();
    }

    void MotionSensorRows()
    {
        const sP2Block* b = OwnBlock(item, 226);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::MotionSensorRecord>(*b);
        s.AddRow(doc.GetOwnerObjectName(m.objectId), "Object");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%1d", m.number);
        s.AddRow(buf, "PRH sensor reference number");
        const auto pitch = m.pitchConvention, roll = m.rollConvention;
        s.AddRow(pitch == 0 ? "Positive bow up" : pitch == 1 ? "Positive bow down" : "Other", "Rotation convention pitch");
        s.AddRow(roll == 0 ? "Positive heeling to starboard" : roll == 1 ? "Positive heeling to port" : "Other",
                 "Rotation convention roll");
        const auto angular = m.rotationSequence;
        s.AddRow(angular == 0   ? "HPR (roll first)"
                 : angular == 1 ? "HRP (pitch first)"
                 : angular == 2 ? "RPH (roll last)"
                 : angular == 3 ? "PRH (pitch last)"
                 : angular == 9 ? "Sine of angles"
                                : "Other",
                 "Angular variable measured");
        const auto angleUnit = m.rotationUnit;
        s.AddRow(angleUnit == 3 ? "Degrees" : angleUnit == 4 ? "Grads" : angleUnit == 5 ? "Radians" : "Other",
                 "Angular measurement units");
        s.AddRow(m.heaveSign == 0 ? "Positive upwards" : m.heaveSign == 1 ? "Positive downwards" : "Other",
                 "Sign convention heave");
        const auto heaveUnit = m.heaveUnit;
        s.AddRow(heaveUnit == 0 ? "Meters" : heaveUnit == 1 ? "Feet" : heaveUnit == 25 ? "Survey Unit" : "Other",
                 "Measurement unit heave");
        s.AddRow(angleUnit == 9 ? f.Decimals15(m.rotationFactor) : "N/A", "Conversion factor to degrees decimal");
        s.AddRow(heaveUnit == 9 ? f.Decimals15(m.heaveFactor) : "N/A", "Conversion factor to metres");
        s.AddRow(doc.GetQualityIndicatorName(m.qualityRollPitch), "Quality indicator type pitch and roll");
        s.AddRow(doc.GetQualityIndicatorName(m.qualityHeave), "Quality indicator type heave");
        s.AddRow(Shown(m.description), "Description of quality indicator type");
        const std::string slot = Shown(m.slot);
        if (!slot.empty()) {
            s.AddSeparator();
            s.AddRow(slot, "Slot");
        }
        if (m.nodeId > 0) {
            s.AddSeparator();
            NodeRows(m.nodeId, {});
        }
        s.AddSeparator();
        const std::string h = heaveUnit == 0   ? GetUnitDisplayAbbreviation(0, false, doc.units)
                              : heaveUnit == 1 ? GetUnitDisplayAbbreviation(1, false, doc.units)
                              : heaveUnit == 9 ? doc.units.GetUnitAbbr(14)
                                               : std::string();
        s.AddRow(f.Angle(m.rollOffset, Degrees()), "(C-O) roll offset");
        s.AddRow(f.Angle(m.pitchOffset, Degrees()), "(C-O) pitch offset");
        s.AddRow(f.Length(m.heaveOffset, h), "(C-O) heave offset");
        s.AddSeparator();
        const std::string sec = GetUnitDisplayAbbreviation(8, false, doc.units);
        s.AddRow(f.Length(m.heaveDelay, sec), "Heave time delay");
        const sP2Block* node = m.nodeId > 0 ? docblock::FindByKeys(doc.items, 201, m.nodeId, -1, -1) : nullptr;
        s.AddRow(node && HasNonZeroOffsets(node->data.get()) ? f.Length(m.heaveFilterLength, sec) : "N/A",
                 "Heave filter length");
        s.AddSeparator();
        const std::string a = angleUnit == 4   ? GetUnitDisplayAbbreviation(4, false, doc.units)
                              : angleUnit == 9 ? doc.units.GetUnitAbbr(14)
                              : angleUnit == 5 ? GetUnitDisplayAbbreviation(5, false, doc.units)
                                               : Degrees();
        s.AddRow(f.Angle(m.sdRollPitch, a), "SD roll and pitch");
        s.AddRow(f.Length(m.sdHeaveFixed, h), "SD heave (fixed)");
        s.AddRow(f.Length(m.sdHeaveVariable * 100.0, "%"), "SD heave (variable)");
        s.AddRow(f.Angle(m.sdRollOffset, a), "SD roll offset");
        s.AddRow(f.Angle(m.sdPitchOffset, a), "SD pitch offset");
        s.AddRow(f.Length(m.sdHeaveOffset, h), "SD heave offset");
        s.AddSeparator();
    }

    void PositioningRows()
    {
        const sP2Block* A = OwnBlock(item, 258);
        const sP2Block* B = A ? nullptr : OwnBlock(item, 205);
        const sP2Block* E = A || B ? nullptr : OwnBlock(item, 73);
        if (!A && !B && !E)
            return;
        const auto position = ReadPosition(A ? *A : B ? *B : *E);
        const sP2Block* r = docblock::FindByKeys(doc.items, 71, position.datumId, -1, -1);
        if (!r)
            return;
        const auto optional = [&](std::size_t at, const char* label) {
            const std::string text = docblock::Text(r, at);
            if (!text.empty())
                s.AddRow(text, label);
        };
        optional(4, "Satellite system name");
        optional(20, "Differential system operator");
        optional(39, "Differential system name");
        optional(50, "Software description, version number and additional information");
        s.AddSeparator();
        if (A || B) {
            const auto h = gc::HeightReferenceRecord::Read(position.heightReference);
            const std::int32_t kind = A ? 258 : 205;
            s.AddRow(doc.GetDatumText(h.datum, kind, 0), "Horizontal datum");
            s.AddRow(doc.GetHeightReferenceText(h.geoidModel, h.datum, kind), "Vertical datum");
            s.AddRow(doc.GetGeoidModelFileText(h.geoidModel, &h.geoidFile), "Height file");
            s.AddRow(doc.GetLevelModelName(h.levelModel), "Height level");
            s.AddRow(doc.GetLevelModelFileText(h.levelModel, &h.levelFile), "Height file");
            s.AddRow(f.Coordinate(h.offset, unit), "Height offset");
        } else if (const sP2Block* d = docblock::FindByKeys(doc.items, 13, position.datumId - 3, -1, -1)) {
            s.AddRow(doc.GetDatumText(ReadRecord<gc::DatumRecord>(*d).id, 13, 0), "Position datum");
        }
        s.AddSeparator();
        if (A) {
            const auto code = position.unit;
            const bool surveyUnit = code == 25 || code == 19 || code < 0;
            const std::string u = GetUnitDisplayAbbreviation(code, surveyUnit, doc.units);
            if (position.gridFlag == 0) {
                s.AddRow(f.Coordinate(position.sdHorizontal, u), "SD latitude");
                s.AddRow(f.Coordinate(position.sdHorizontalCopy, u), "SD longitude");
            } else {
                s.AddRow(f.Coordinate(position.sdHorizontalCopy, u), "SD Rechtswert");
                s.AddRow(f.Coordinate(position.sdHorizontal, u), "SD Hochwert");
            }
            s.AddRow(f.Coordinate(position.sdVertical, u), "SD height");
            s.AddSeparator();
            s.AddRow(GetUnitDisplayName(code, false, doc.units), "Measurement unit");
            s.AddSeparator();
        } else if (B) {
            s.AddRow(f.Coordinate(position.sdHorizontal, unit), "SD latitude");
            s.AddRow(f.Coordinate(position.sdHorizontalCopy, unit), "SD longitude");
            s.AddRow(f.Coordinate(position.sdVertical, unit), "SD height");
            s.AddSeparator();
            s.AddRow(GetUnitDisplayName(0, false, doc.units), "Measurement unit");
            s.AddSeparator();
        }
        const std::string receiver = Shown(position.name);
        if (!receiver.empty())
            s.AddRow(receiver, "Receiver description");
        s.AddRow(Int(position.receiver), "Receiver number");
        if (A || B) {
            const std::string slot = Shown(position.receiverText);
            if (!slot.empty() && item.sys.GetInt32(48) > 0)
                s.AddRow(slot, "Slot");
        }
        s.AddSeparator();
        NodeRows(position.node, {});
        s.AddSeparator();
    }

    void PulseSystemRows()
    {
        const sP2Block* p = OwnBlock(item, 249);
        if (!p)
            return;
        s.AddSeparator();
        const bool second = item.sysEntries && !item.sysEntries->empty();
        s.AddRow(second ? "On COM" + Int(item.sysEntries->front().Port()) : std::string("Not Used"), "Use ZEL PPS Adapter");
        const auto options = ReadRecord<Codecs::PpsOptionsRecord>(*p);
        const auto matching = options.method;
        s.AddRow(matching == 1   ? "Time tag arrives before the pulse"
                 : matching == 2 ? "Time tag arrives after the pulse"
                 : matching == 3 ? "Automatic Matching"
                                 : "Not Used",
                 "PPS time tag pulse matching");
        s.AddRow(options.clockSyncDisabled != 0 ? "Synchronization is DISABLED(!)" : "Synchronization is enabled",
                 "Windows System Time Synchronization");
    }


    // ---- echo sounders and sonars ----
    void EchoSounderSdRows(const Codecs::AccuracyRecord& accuracy, double soundVelocity, std::int32_t velocityUnit,
                           std::int32_t systemType)
    {
        if (soundVelocity <= 0.0)
            soundVelocity = doc.units.MetersToUnits(1485.0);
        const auto t = accuracy.typeWord & Codecs::AccuracyRecord::kSdTypeMask;
        static const char* kTypes[] = {"Undefined", "Angle, Range", "Pulse, Sampling", "Pulse, Frequency"};
        s.AddRow(t <= 3 ? kTypes[t] : "Undefined", "SD type");
        const bool surveyUnits = systemType == 20 || systemType == 26;
        const std::string length = surveyUnits ? unit : GetUnitDisplayAbbreviation(velocityUnit, false, doc.units);
        const std::string velocity =
            surveyUnits ? unit + "/s" : GetUnitDisplayAbbreviation(velocityUnit, false, doc.units) + "/s";
        const std::string deg = Degrees();
        for (std::size_t i = 0; i < Codecs::AccuracyRecord::kValues; ++i) {
            const auto code = accuracy.codes[i];
            const double v = accuracy.values[i];
            switch (code) {
            case 3:
                if (t == 2 || t == 3)
                    s.AddRow(f.Speed(v, GetUnitDisplayAbbreviation(9, false, doc.units)), "SD pulse length");
                break;
            case 4:
                if (t == 2)
                    s.AddRow(f.Length(v, length), "SD sampling length");
                else if (t == 3)
                    s.AddRow(f.Speed(v != 0.0 ? soundVelocity * 0.0005 / v : 0.0, "kHz"), "SD sampling frequency");
                break;
            case 6: s.AddRow(f.Speed(v, velocity), "SD sound velocity"); break;
            case 7:
                if (t == 1)
                    s.AddRow(f.Length(v, length), "SD beam range");
                break;
            case 8:
                if (t == 1)
                    s.AddRow(f.Angle(v, deg), "SD beam angle");
                break;
            case 10: s.AddRow(f.Angle(v, deg), "SD roll offset"); break;
            case 11: s.AddRow(f.Angle(v, deg), "SD roll stabilization"); break;
            case 13: s.AddRow(f.Angle(v, deg), "SD pitch offset"); break;
            case 14: s.AddRow(f.Angle(v, deg), "SD pitch stabilization"); break;
            case 16: s.AddRow(f.Angle(v, deg), "SD heading offset"); break;
            // A heave compensation is a length.
            case 17: s.AddRow(f.Length(v, length), "SD heave compensation"); break;
            default: break;
            }
        }
    }

    void VelocitySourceRows(std::int32_t source, double given)
    {
        if (source == 0)
            s.AddRow("Yes", "Use sound velocity from unit");
        else if (source == 1)
            s.AddRow(f.Speed(given, unit + "/s"), "Use given sound velocity");
        else if (source == 2)
            s.AddRow("Yes", "Use sound velocity from profile");
    }

    void MultibeamRows()
    {
        const sP2Block* b = OwnBlock(item, 220);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::MultibeamRecord>(*b);
        const auto yesNo = [&](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
        const auto F = [](float v) { return static_cast<double>(v); };
        const std::string deg = Degrees();
        s.AddRow(MultibeamManufacturerName(m.manufacturer), "Manufacturer");
        s.AddRow(MultibeamModelName(m.model), "Model");
        s.AddSeparator();
        if (m.setup == Codecs::MultibeamRecord::kSeparateTxRx) {
            NodeRows(m.txNode, "TX");
            NodeRows(m.rxNode, "RX");
            s.AddSeparator();
            const auto pair = [&](float tx, float rx) { return "TX " + f.Angle(F(tx), deg) + ", RX " + f.Angle(F(rx), deg); };
            s.AddRow(pair(m.txRoll, m.rxRoll), "Roll offset");
            s.AddRow(pair(m.txPitch, m.rxPitch), "Pitch offset");
            s.AddRow(pair(m.txHeading, m.rxHeading), "Heading offset");
        } else {
            NodeRows(m.txNode, {});
            s.AddSeparator();
            s.AddRow(f.Angle(F(m.txRoll), deg), "Roll offset");
            s.AddRow(f.Angle(F(m.txPitch), deg), "Pitch offset");
            s.AddRow(f.Angle(F(m.txHeading), deg), "Heading offset");
        }
        s.AddSeparator();
        s.AddRow(yesNo(m.rollStabilised), "Unit is roll stabilized");
        s.AddRow(yesNo(m.pitchStabilised), "Unit is pitch stabilized");
        s.AddRow(yesNo(m.heaveCompensated), "Unit is heave compensated");
        if (F(m.minSteering) < 180.0) {
            s.AddRow("Yes", "Beam steering (flat transducer)");
            s.AddRow(f.Angle(F(m.minSteering), deg), "Minimum steering angle");
        } else {
            s.AddRow("No", "Beam steering (flat transducer)");
        }
        s.AddRow(f.Angle(F(m.beamAlong), deg), "Beam angle width along");
        s.AddRow(f.Angle(F(m.beamAcross), deg), "Beam angle width across");
        s.AddRow(Int(m.maxBeams), "Maximum number of beams per ping");
        s.AddSeparator();
        VelocitySourceRows(m.velocitySource, F(m.velocity));
        const std::string slot = Shown(m.slot);
        if (!slot.empty()) {
            s.AddSeparator();
            s.AddRow(slot, "Slot");
        }
        s.AddSeparator();
        bool any = false;
        const std::pair<std::int32_t, const char*> dynamics[] = {
            {m.headingObservation, "Dynamic heading"}, {m.rollObservation, "Dynamic roll"},
            {m.pitchObservation, "Dynamic pitch"},     {m.rangeObservation, "Dynamic offsets"},
            {m.velocityObservation, "Sound velocity for beam angle"}};
        for (const auto& [id, label] : dynamics)
            if (id > 0)
                if (const sP2Block* o = docblock::FindByKeys(doc.items, 65, id, -1, -1)) {
                    s.AddRow(ObservationName(*o), label);
                    any = true;
                }
        if (any)
            s.AddSeparator();
        if (doc.drivers.IsBeamAndTiltCmoEnabled(item.sys.DriverId())) {
            s.AddRow(f.Angle(F(m.beamCorrection), deg), "Beam angle correction");
            s.AddRow(f.Angle(F(m.tiltCorrection), deg), "Tilt angle correction");
            s.AddSeparator();
            const auto range = m.rangeCorrectionMode;
            s.AddRow(range == 0   ? "Not Used"
                     : range == 1 ? "Single correction for entire range"
                     : range == 2 ? "Advanced correction table"
                                  : "???",
                     "Range correction");
            if (range == 1) {
                const sP2Block* c = OwnBlock(item, 248);
                const auto correction = ReadRecordOr<Codecs::MultibeamRangeRecord>(c);
                s.AddRow(c ? f.Length(correction.rangeCorrection, GetUnitDisplayAbbreviation(0, false, doc.units)) : "???",
                         "Overall range C-O");
                s.AddRow(c ? f.Length(correction.scale) : "???", "Overall range scale factor");
            }
            s.AddSeparator();
        }
        // The velocity unit does not count for a multibeam: its accuracies are in survey units.
        EchoSounderSdRows(AccuracyAt(*b, Codecs::MultibeamRecord::kAccuracyOffset), F(m.velocity), 0, 20);
        s.AddSeparator();
    }

    void MultiTransducerRows()
    {
        const sP2Block* b = OwnBlock(item, 221);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::MultiTransducerRecord>(*b);
        const auto yesNo = [&](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
        const std::string deg = Degrees();
        s.AddRow(doc.GetOwnerObjectName(m.objectId), "Object location");
        s.AddRow(Int(m.transducers), "Maximum number of transducers");
        s.AddSeparator();
        s.AddRow(f.Angle(m.headingOffset, deg), "Heading offset");
        s.AddRow(f.Angle(m.rollOffset, deg), "Roll offset");
        s.AddRow(f.Angle(m.pitchOffset, deg), "Pitch offset");
        s.AddRow(yesNo(m.rollStabilised), "Unit is roll stabilized");
        s.AddRow(yesNo(m.pitchStabilised), "Unit is pitch stabilized");
        s.AddRow(yesNo(m.heaveCompensated), "Unit is heave compensated");
        s.AddRow(f.Angle(m.beamWidth, deg), "Beam angle width");
        s.AddRow("1", "Maximum number of beams per ping");
        VelocitySourceRows(m.velocitySource, m.velocity);
        // Code 3 has no manual draft field in this record: shown as manually specified without a value.
        const auto draft = m.draftCorrection;
        s.AddRow(draft == 1 ? "Derived from node offsets" : draft == 3 ? "Manually specified" : "Not Corrected",
                 "Draft Correction");
        const std::string slot = Shown(m.slot);
        if (!slot.empty()) {
            s.AddSeparator();
            s.AddRow(slot, "Slot");
        }
        s.AddSeparator();
        EchoSounderSdRows(AccuracyAt(*b, Codecs::MultiTransducerRecord::kAccuracyOffset), m.velocity, 0, 26);
        s.AddSeparator();
        const auto mode = m.bendingMode;
        s.AddRow(mode == 0   ? "No Correction Applied"
                 : mode == 1 ? "Enabled - Absolute Input"
                 : mode == 2 ? "Enabled - Delta Input (Obs 1 - Obs 2)"
                             : "Undefined",
                 "Correction Mode");
    }

    void SideScanRows()
    {
        const sP2Block* b = OwnBlock(item, 173);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::SideScanRecord>(*b);
        s.AddRow(SideScanManufacturerName(m.manufacturer), "Manufacturer");
        s.AddRow(SideScanModelName(m.manufacturer, m.model), "Model");
        s.AddSeparator();
        s.AddRow(Int(m.maxBeams), "Number of beams");
        s.AddRow(Int(m.channels), "Number of channels");
        s.AddSeparator();
        std::string associated = "None (Stand Alone)";
        if (m.sidescanType != 1) {
            associated = "Undefined";
            if (const sP2Block* mb = docblock::FindByKeys(doc.items, 220, m.multibeam, -1, -1))
                if (const sSysEntry* e = doc.FindSystemEntry(ReadRecord<Codecs::MultibeamRecord>(*mb).systemId))
                    associated = e->Name();
        }
        s.AddRow(associated, "Associated multibeam system");
        s.AddRow(doc.GetOwnerObjectName(m.objectId), "Object location");
        if (m.velocitySource == 0)
            s.AddRow("Yes", "Use sound velocity from unit");
        else if (m.velocitySource == 1)
            s.AddRow(f.Speed(m.velocity, unit + "/s"), "Use given sound velocity");
        s.AddSeparator();
    }

    void AdcpRows()
    {
        const sP2Block* b = OwnBlock(item, 262);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::AdcpRecord>(*b);
        const std::string deg = Degrees();
        s.AddSeparator();
        NodeRows(m.nodeId, {});
        s.AddSeparator();
        s.AddRow(f.Angle(m.roll, deg), "Roll offset");
        s.AddRow(f.Angle(m.pitch, deg), "Pitch offset");
        s.AddRow(f.Angle(m.heading, deg), "Heading offset");
        s.AddSeparator();
        s.AddRow(Int(m.maxCells), "Maximum number of depth cells");
        s.AddSeparator();
    }


    // ---- dredging systems ----
    void DredgingRows()
    {
        const sP2Block* d = OwnBlock(item, 207);
        if (!d)
            return;
        for (const DredgeLine& line : DredgingLines(doc, d, f.lengthDecimals, f.angleDecimals, false)) {
            if (line.separator)
                s.AddSeparator();
            else
                s.AddRow(line.unit.empty() ? line.value : line.value + " " + line.unit, line.label);
        }
    }

    // ---- Admiralty tide-table node ----
    void TideTableNodeRows()
    {
        const Tides::KeeperPtr keeper = Tides::MakeTideStationKeeperFromRecord(item);
        if (!keeper)
            return;
        s.AddRow(keeper->GetName(), "Node name");
        const int kind = keeper->GetKind();
        const auto station = FindTideStationEntry(kind, keeper->GetStationNumber(), ctx.tideStations);
        if (!station)
            return;
        s.AddRow(station->name, "Station Name");
        s.AddRow(Int(station->number), "Station ID");
        s.AddRow(GetUnitDisplayName(keeper->GetUnit(), false, doc.units), "ATT Unit");
        s.AddSeparator();
        s.AddRow(FormatLatLong(station->latitude, true, 5, f.fineGeographic), "Latitude");
        s.AddRow(FormatLatLong(station->longitude, false, 5, f.fineGeographic), "Longitude");
        const Tides::StationDate date = keeper->GetDate();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
        s.AddRow(buf, "Date");
        s.AddRow(Int(keeper->GetTimeZone()), "Time Zone");
        s.AddRow(keeper->GetComment(), "Comment");
        s.AddSeparator();
        const std::string u = GetUnitDisplayAbbreviation(keeper->GetUnit(), true, doc.units);
        const std::string amplitudeUnit = "H [" + u + "]";
        const std::string phaseUnit = "g [" + SurveyUnits::GetDegreesAbbr() + "]";
        s.AddRow(amplitudeUnit, "", "Mean Level");
        s.AddRow(f.Length(keeper->GetMeanLevel()), "Z0 Height");
        s.AddSeparator();
        Tides::AttStationPageModel page(kind, Tides::AttStationEnvironment{});
        page.BuildRowLists();
        const auto rowsAfterMarker = [](const std::vector<std::int32_t>& list) {
            return std::vector<std::int32_t>(list.begin() + (list.empty() ? 0 : 1), list.end());
        };
        s.AddRow(amplitudeUnit, phaseUnit, "Harmonic Constants");
        for (const std::int32_t k : rowsAfterMarker(page.MainRows())) {
            const std::string name = keeper->GetConstituentName(k);
            if (name.empty() || keeper->GetConstituentAmplitude(k) == 0.0)
                continue;
            s.AddRow(f.Length(keeper->GetConstituentAmplitude(k)), f.Length(keeper->GetConstituentPhase(k)),
                     name + " Tide");
        }
        s.AddSeparator();
        const bool simplified = kind == Tides::TideStationRecordKeeper::kSimplifiedAtt;
        if (simplified)
            s.AddRow("F4 F6", "f4 f6", "Shallow Water Corrections");
        else
            s.AddRow(amplitudeUnit, phaseUnit, "Shallow Water Corrections");
        for (const std::int32_t k : rowsAfterMarker(page.ShallowRows())) {
            const std::string name = keeper->GetShallowWaterName(k);
            const double amplitude = keeper->GetShallowWaterSecond(k);
            if (name.empty() || amplitude == 0.0)
                continue;
            s.AddRow(f.Length(amplitude), f.Length(keeper->GetShallowWaterFirst(k)),
                     name + (simplified ? " Diurnal" : " Tide"));
        }
        s.AddSeparator();
        s.AddRow(amplitudeUnit, "", "Seasonal Changes");
        const std::vector<std::int32_t>& seasonal = page.SeasonalRows();
        for (std::size_t i = 1; i < seasonal.size(); ++i) {
            const std::int32_t m = seasonal[i];
            if (m < 0 || m > 11)
                continue;
            s.AddRow(f.Length(keeper->GetSeasonalCorrection(static_cast<int>(i) - 1)), TideMonthLabel(m));
        }
        s.AddSeparator();
    }

    void Dispatch(std::int32_t type)
    {
        switch (type) {
        case typeGeneral: s.heading = "Information"; GeneralRows(); break;
        case 6: PredefinedRows(); UnitRows(); WktRows(); break;
        case 7: s.heading = "Predefined"; PredefinedRows(); break;
        case 8: s.heading = "Datums"; DatumParentRows(); break;
        case 9: s.heading = "Datum"; DatumRows(); break;
        case 11: s.heading = "Datum Shift"; DatumShiftRows(); break;
        case 12: s.heading = "Heights"; HeightDatumRows(); WaterLevelModelRows(); DtmModeRows(); break;
        case 13: s.heading = "Height Datum"; HeightDatumRows(); break;
        case 14: s.heading = "MWL Model"; WaterLevelModelRows(); break;
        case 15: s.heading = "DTM Mode"; DtmModeRows(); break;
        case 16: s.heading = "Projections"; if (ProjectionSummaryRows()) GridSummaryRows(); break;
        case 17: s.heading = "Projection"; ProjectionRows(); break;
        case 18: s.heading = "Local Grid"; LocalGridRows(); break;
        case 19: s.heading = "Unit Conversion"; UnitRows(); break;
        case 21: UtcToGpsRows(); break;
        case 22: VelocityProfileRows(); break;
        case 24: s.heading = "Object"; ObjectRows(); break;
        case 26: case 37: s.heading = "System"; SystemRows(); break;
        case 27: case 39: s.heading = "Observation"; ObservationRows(); break;
        case 29: s.heading = "Target"; MtxNodeRows(); break;
        case 28: TargetRows(); s.heading = "Target"; break;
        case 30: s.heading = "Side-scan Sonar"; SideScanChannelRows(); break;
        case 38: s.heading = "Reference Station"; ReferenceStationRows(); break;
        case 31: s.heading = "Sub Bottom Profile channel"; SubBottomRows(); break;
        case 33: s.heading = "Node"; NodeRows(-1, {}); break;
        case 35: s.heading = "Link"; LinkRows(); break;
        case 41: s.heading = "Fixed Node"; FixedNodeRows(-1); break;
        case 42: s.heading = "Admiralty Tide Table Node"; TideTableNodeRows(); break;
        default: break;
        }
    }
};

}  // namespace

EcefPoint FixedNodeEcef(const CTamsoraDoc& doc, const sP2Block* node)
{
    std::array<std::uint8_t, ClassicRecord::Point::kSize> point{};
    const auto& geodesy = doc.Host().geodesy;
    if (node && node->Data() && node->length > 0 && geodesy)
        geodesy->ConvertFixedNodeToWgs84(node->Data(), static_cast<std::size_t>(node->length), point.data(),
                                         point.size());
    const auto p = ClassicCodecs::PointRecord::Read(point);
    return {p.datum, p.first, p.second, p.third};
}

std::string TideMonthLabel(std::int32_t month)
{
    static const char* kMonths[] = {"Jan. 1", "Feb. 1", "Mar. 1", "Apr. 1", "May. 1", "June 1",
                                    "July 1", "Aug. 1", "Sep. 1", "Oct. 1", "Nov. 1", "Dec. 1"};
    return month >= 0 && month < 12 ? kMonths[month] : "N/A";
}

std::optional<TideStationFileEntry> FindTideStationEntry(int kind, std::int32_t number,
                                                         const Tides::AttStationEnvironment* environment)
{
    Tides::AttStationPageModel page(kind, environment ? *environment : Tides::AttStationEnvironment::Default());
    std::string path;
    Tides::TideStationMap stations;
    try {
        if (!page.LocateStationData(path) || !Tides::TideStationFileReader(&stations).Read(path))
            return std::nullopt;
    } catch (const Tides::TideStationFileError&) {
        return std::nullopt;
    }
    for (const auto& [name, station] : stations)
        if (station.number == number)
            return TideStationFileEntry{station.name, station.number, station.latitude, station.longitude};
    return std::nullopt;
}

PaneFormats PaneFormats::FromDocument(const CTamsoraDoc& doc)
{
    auto res = [&](int i) { return doc.resolutions[static_cast<std::size_t>(i)] < 0 ? 3 : doc.resolutions[static_cast<std::size_t>(i)]; };
    PaneFormats f;
    f.geoDecimals = std::min(res(0), 6);
    f.fineGeographic = res(0) > 3;
    f.angleDecimals = res(1);
    f.lengthDecimals = res(2);
    f.speedDecimals = res(3);
    f.fieldWidth = std::min(doc.units.GetMaxUnitResolution() + 3, 20);
    return f;
}

std::string PaneFormats::Length(double v, const std::string& u) const { return FormatNumber(v, 0, lengthDecimals, u); }
std::string PaneFormats::Speed(double v, const std::string& u) const { return FormatNumber(v, 0, speedDecimals, u); }
std::string PaneFormats::Angle(double v, const std::string& u) const { return FormatNumber(v, 0, angleDecimals, u); }
std::string PaneFormats::Seconds(double v, const std::string& u) const { return FormatNumber(v, 0, 3, u); }
std::string PaneFormats::Coordinate(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, geoDecimals, u); }
std::string PaneFormats::FineCoordinate(double v, const std::string& u) const
{
    return FormatNumber(v, fieldWidth, 2 * geoDecimals, u);
}
std::string PaneFormats::Decimals12(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, 12, u); }
std::string PaneFormats::Decimals15(double v, const std::string& u) const { return FormatNumber(v, fieldWidth, 15, u); }

void PropertySheet::AddRow(const std::string& value, const std::string& extra, const std::string& label)
{
    PropertyRow row{Trim(label), Trim(value), Trim(extra)};
    while (!row.label.empty() && row.label.back() == ':')  // a label's own colon is not doubled
        row.label = Trim(row.label.substr(0, row.label.size() - 1));
    if (!row.label.empty())
        row.label += ": ";
    if (row.value.empty())
        row.value = "N/A";
    rows.push_back(std::move(row));
}

std::string PropertySheet::HeadingLine() const { return heading.empty() ? itemText : heading + ": " + itemText; }

std::string PropertySheet::Dump() const
{
    std::string out = HeadingLine() + "\n";
    for (const PropertyRow& r : rows) {
        if (r.IsSeparator()) {
            out += "----\n";
            continue;
        }
        out += r.label + r.value;
        if (!r.extra.empty())
            out += " | " + r.extra;
        out += "\n";
    }
    for (std::size_t c = 0; c < tables.size(); ++c) {
        out += "[column " + std::to_string(c + 1) + "]";
        for (const std::string& cell : tables[c])
            out += " " + cell;
        out += "\n";
    }
    return out;
}

PropertySheet BuildPropertySheet(const CTamsoraDoc& doc, int index, const PaneContext& context)
{
    PropertySheet sheet;
    if (index < 0 || static_cast<std::size_t>(index) >= doc.items.size())
        return sheet;
    const sItemData& item = doc.items[static_cast<std::size_t>(index)];
    Builder b{doc, item, context, PaneFormats::FromDocument(doc), sheet, doc.GetUnitAbbreviation(false)};
    b.Dispatch(item.type);
    if (sheet.Empty()) {
        sheet.heading.clear();
        return sheet;
    }
    int image = 0;
    doc.GetItemText(item, &sheet.itemText, &image);
    return sheet;
}

bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

double MercatorStandardParallel(double k0, double e2)
{
    const double k2 = std::min(k0 * k0, 1.0);
    const double q = (1.0 - e2 * k2);
    if (q <= 0.0)
        return 0.0;
    return std::acos(std::sqrt(std::clamp(k2 * (1.0 - e2) / q, 0.0, 1.0))) * 57.29577951308232;
}

std::vector<DredgeLine> DredgingLines(const CTamsoraDoc& doc, const sP2Block* d, int lengthDecimals, int angleDecimals,
                                      bool report)
{
    std::vector<DredgeLine> out;
    if (!d)
        return out;
    const auto add = [&](std::string label, std::string value, std::string unit = {}) {
        out.push_back({std::move(label), std::move(value), std::move(unit), false});
    };
    const auto separator = [&] {
        if (!report)
            out.push_back({{}, {}, {}, true});
    };
    const auto length = [&](double v) { return FormatNumber(v, 0, lengthDecimals, {}); };
    const auto angle = [&](double v) { return FormatNumber(v, 0, angleDecimals, {}); };
    const std::string unit = doc.GetUnitAbbreviation(false);
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, doc.units);
    const auto main = ReadRecord<Codecs::DredgeMainRecord>(*d);
    const auto id = main.systemId, type = main.type;
    static const char* kTypes[] = {"Cutter", "Hopper, one dredge head", "Hopper, two dredge heads", "Split Barge",
                                   "Spreader Pontoon", "Rock Dumper", "Grab", "Backhoe", "FPROV Gaussian"};
    add("Dredger Type", type >= 1 && type <= 9 ? kTypes[type - 1] : "Undefined");
    const auto yes = [](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    add("Use density/velocity sensors", yes(main.densityVelocity));
    add("Use Tons Dry Solid (TDS)", yes(main.tds));
    add("Use Poor Mixture Overboard (PMO)", yes(main.pmo));
    separator();
    const sP2Block* head = docblock::FindByKeys(doc.items, 217, id, -1, -1);
    const auto nodeId = head ? ReadRecord<Codecs::DredgeBayRecord>(*head).centreNode : main.headNode;
    const sP2Block* node = docblock::FindByKeys(doc.items, 201, nodeId, -1, -1);
    const std::string owner =
        node ? Trim(doc.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*node).objectId)) : std::string();
    add("Object", owner.empty() ? "Undefined" : owner);
    const std::string nodeName = Trim(doc.GetNodeName(nodeId));
    add("Node name", nodeName.empty() ? "Undefined" : nodeName);
    // An observation id names the observation definition (sub-block 65) whose id is that id.
    const auto obs = [&](std::int32_t obsId, const std::string& label) {
        if (obsId <= 0)
            return;
        if (const sP2Block* o = docblock::FindByKeys(doc.items, 65, obsId, -1, -1))
            add(label, ObservationName(*o));
    };
    const sP2Block* sensorBlock = docblock::FindByKeys(doc.items, 209, id, -1, -1);
    const auto sensors = ReadRecordOr<Codecs::DredgeProductionRecord>(sensorBlock);
    if (type >= 6 && type <= 8) {
        obs(main.statusSource, "Use Status from");
        obs(main.backfillObservation, "Back fill observation");
        obs(main.grabSwitchObservation, "Grab Open Switch");
    } else if (type >= 1 && type <= 5) {
        obs(main.statusSource, "Use Status from");
        if (main.densityVelocity != 0 && sensorBlock) {
            obs(sensors.density1, "Density 1");
            obs(sensors.density2, "Density 2");
            obs(sensors.velocity1, "Mixture Velocity 1");
            obs(sensors.velocity2, "Mixture Velocity 2");
        }
        if (main.pmo != 0 && sensorBlock) {
            obs(sensors.pmoValve1, "Poor Mixture Valve (PMO) 1");
            obs(sensors.pmoValve2, "Poor Mixture Valve (PMO) 2");
        }
    }
    if ((type == 6 || type == 1 || type == 2 || type == 3 || type == 5) && main.statusSource == 0)
        add("Use Status from", "Not Used");
    if (type >= 1 && type <= 5 && main.densityVelocity != 0 && sensorBlock) {
        add("Pipe Diameter 1", length(sensors.pipeDiameter1), unit);
        if (type == 3)
            add("Pipe Diameter 2", length(sensors.pipeDiameter2), unit);
    }
    if (type == 8 && main.statusSource == 0)
        add("Use Status from", "Not Used");
    if (type == 7 || type == 8) {
        if (main.backfillObservation == 0)
            add("Back fill observation", "Not Used");
        add("Back fill Area Size", report ? FormatNumber(main.backfillArea, 0, 2, {}) : length(main.backfillArea), unit);
    }
    docblock::ForEachBlock(doc.items, 201, [&](const sP2Block& b, int) {
        const auto spud = ReadRecord<Codecs::VariableNode>(b);
        if (spud.nodeId == main.spudPoleNode)
            add("Spud Pole Node", Shown(spud.name));
    });
    if (type == 2 || type == 3 || type == 4 || type == 6) {
        const auto velocity = main.currentVelocityObservation, direction = main.currentDirectionObservation;
        add("Current Velocity (m/s)", velocity != 0 ? std::to_string(velocity) : "Not Used");
        add("Current True Direction",
            direction != 0 ? std::to_string(direction) + (report ? std::string() : " " + degrees) : "Not Used");
        add("Number of Bays", std::to_string(main.bays));
        for (int bay = 1; bay <= main.bays && bay <= 64; ++bay) {
            // The bay record of this dredge (its key) with this bay number.
            std::optional<Codecs::DredgeBayRecord> b;
            docblock::ForEachBlock(doc.items, 217, [&](const sP2Block& r, int) {
                if (b || !RecordKeysMatch(217, r.Bytes(), id, -1, -1))
                    return;
                if (auto candidate = ReadRecord<Codecs::DredgeBayRecord>(r); candidate.number == bay)
                    b = std::move(candidate);
            });
            if (!b)
                continue;
            const std::string n = "Bay" + std::to_string(bay);
            add(n + " Volume", length(b->volume), AppendCubedSymbol(unit));
            add(n + " Length", length(b->length), unit);
            add(n + " Width", length(b->width), unit);
            const auto sw = b->switchObservation;
            if (sw == 0)
                add(n + " Open/Close Switch", "Not Used");
            else
                obs(sw, n + " Open/Close Switch");
            const auto shape = b->dumpShape;
            if (shape >= 0 && shape <= 2)
                add(n + " Dump Shape", shape == 0 ? "Triangle" : shape == 1 ? "Rectangle" : "Heap");
        }
        const sP2Block* tb = docblock::FirstOfType(doc.items, 225);
        if (main.tds != 0 && tb) {
            const auto t = ReadRecord<Codecs::DredgeTdsRecord>(*tb);
            if (t.mode == 0) {
                add("TDS Calculated by", "Velmo");
                if (t.volumeMode == 0) {
                    add("Hopper Volume Calculation", "Volume Observation:");
                    obs(t.volumeObservation, "Volume Observation:");
                } else if (t.volumeMode == 2) {
                    add("Hopper Volume Calculation", "Load Observation");
                    obs(t.loadObservation, "Load Observation");
                }
                if (t.displacementMode == 0) {
                    add("Hopper Displacement Calculation", "Not Used");
                } else if (t.displacementMode == 2) {
                    add("Hopper Displacement Calculation", "Displacement Observation");
                    obs(t.displacementObservation, "Displacement Observation");
                }
            } else if (t.mode == 1) {
                add("TDS Calculated by", "Dredge Computer");
                obs(t.tdsObservation, "TDS Observation");
            }
        }
    } else if (type == 9) {
        if (const sP2Block* gb = docblock::FindByKeys(doc.items, 264, id, -1, -1)) {
            const auto g = ReadRecord<Codecs::DredgeGaussianRecord>(*gb);
            const char* labels[] = {"Gaussian Height Observation",   "Gaussian X-offset Observation",
                                    "Gaussian Y-offset Observation", "Gaussian X-width Observation",
                                    "Gaussian Y-width Observation",  "Gaussian Rotation Observation",
                                    "Gaussian Grid Size Observation"};
            for (int i = 0; i < 7; ++i)
                obs(g.observations[static_cast<std::size_t>(i)], labels[i]);
            add("Gaussian Cell Size", length(g.cellSize), unit);
        }
    }
    add("Dredge Head Roll Offset", angle(main.headRoll), degrees);
    add("Dredge Head Pitch Offset", angle(main.headPitch), degrees);
    add("Dredge Head Heading Offset", angle(main.headHeading), degrees);
    separator();
    return out;
}

std::vector<ObjectOutline> LoadObjectOutline(const CTamsoraDoc& doc, const sItemData& item)
{
    std::vector<ObjectOutline> outlines;
    const sP2Block* current = docblock::Block(item, 267);
    const sP2Block* old = docblock::Block(item, 166);
    if (!current && !old)
        return outlines;
    CHdrList list;
    std::int32_t objectId = -1;
    const auto add = [&](const sP2Block& b) { list.AddEntry(b.type, b.length, b.data.get()); };
    // The current form wins when the item holds both, as the object editor keeps it.
    if (current) {
        objectId = ReadRecord<Codecs::OutlineHeader>(*current).objectId;
        if (const sP2Block* b = docblock::Block(item, 268))
            add(*b);
        if (const sP2Block* b = docblock::Block(item, 269))
            add(*b);
        if (item.blocks)
            for (const sP2Block& b : *item.blocks)
                if (b.type == 270 && b.data)
                    add(b);
    } else {
        objectId = ReadRecord<Codecs::OutlineHeader>(*old).objectId;
        add(*old);
    }
    doc.LoadObjectShapes(objectId, list, outlines);
    return outlines;
}

std::vector<ObjectNodeEntry> ObjectPreviewNodes(const CTamsoraDoc& doc, const sItemData& item)
{
    std::vector<ObjectNodeEntry> nodes;
    const sP2Block* b = docblock::Block(item, 267);
    if (!b)
        b = docblock::Block(item, 166);
    if (b)
        doc.CollectObjectNodes(ReadRecord<Codecs::OutlineHeader>(*b).objectId, nodes);
    return nodes;
}

DmsRecord ShownDms(DmsRecord angle)
{
    if (!angle.hemisphere)
        angle.hemisphere = 'N';
    return angle;
}

std::array<double, 7> ShiftValues(const Zel::geo2::codecs::DatumShiftRecord& shift)
{
    const auto& t = shift.translation;
    const auto& r = shift.rotation;
    return {t[0], t[1], t[2], r[0], r[1], r[2], shift.scalePpm};
}

std::string AcquisitionText(std::int32_t code)
{
    static const char* kAcquired[] = {"[Directly into Velmo] (No additional time tags)",
                                      "Teledyne Benthos C3D (Time Tagged)",
                                      "Teledyne Odom Hydrographic ES3 (Time Tagged)",
                                      "Teledyne Odom Hydrographic MB1 (Time Tagged)",
                                      "Tritech Gemini (framed message)",
                                      "Reson Remote IO (Time Tagged)",
                                      "CEE HydroSystems CEESCOPE POS (Time Tagged)"};
    return code >= 0 && code <= 6 ? kAcquired[code] : "";
}

std::string TimeSourceText(std::int32_t code)
{
    switch (code) {
    case 0: return "N/A";
    case 1: return "I/O arrival time";
    case 2: return "Decoded from data (PPS)";
    case 4: return "3rd Party Time tag";
    default: return {};
    }
}

std::string ObservationUnitAbbreviation(const CTamsoraDoc& doc, std::int32_t code)
{
    switch (code) {
    case 0: case 1: return doc.units.GetUnitAbbr(code + 1);
    case 19: return doc.GetUnitAbbreviation(true);
    case 25: return doc.GetUnitAbbreviation(false);
    default: return GetUnitDisplayAbbreviation(code, false, doc.units);
    }
}

std::string NumberOrNotSet(std::int32_t value) { return value < 0 ? kNotSet : std::to_string(value); }

std::string PositiveOrNotSet(std::int32_t value) { return value <= 0 ? kNotSet : std::to_string(value); }

std::string IpAddressText(std::uint32_t ip)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, (ip >> 24) & 0xFF);
    return buf;
}

SerialFrameTexts SerialFrame(std::int32_t baud, std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode)
{
    if (baud <= 0 || dataBits <= 0)
        return {kNotSet, kNotSet};
    const double bits = SerialBitsPerCharacter(dataBits, stopCode, parityCode);
    char frame[96], rate[64];
    std::snprintf(frame, sizeof frame, std::fmod(bits, 1.0) == 0.0 ? "%.0f bits (%.3f ms)" : "%.1f bits (%.3f ms)", bits,
                  1000.0 / baud * bits);
    std::snprintf(rate, sizeof rate, "%.0f bytes / second", baud / bits);
    return {frame, rate};
}

double SerialBitsPerCharacter(std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode)
{
    double bits = static_cast<double>(static_cast<std::uint32_t>(dataBits)) + 1.0;
    bits += stopCode == 1 ? 1.5 : stopCode == 2 ? 2.0 : 1.0;
    if (parityCode >= 1 && parityCode <= 4)
        bits += 1.0;
    return bits;
}

DtmMode DtmModeOf(std::int32_t stored)
{
    switch (stored) {
    case 0: return DtmMode::Absolute;
    case 1: return DtmMode::Relative;
    case 2: return DtmMode::AbsoluteEachBeam;
    default: return DtmMode::Other;
    }
}

int StandardParallelCount(std::int32_t projectionType)
{
    switch (projectionType) {
    case 6: case 19: case 21: case 22: return 2;
    case 5: case 20: return 1;
    default: return 0;
    }
}

std::string StoredDateText(std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (year == 0)
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    std::string text = buf;
    if (!IsCalendarDate(year, month, day))
        text += " (invalid)";
    return text;
}

}  // namespace Zel::Views

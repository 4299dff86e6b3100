#include "views/records/DredgeRows.h"

#include "database/codecs/DredgeRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "views/records/RecordRead.h"
#include "views/records/RowText.h"

namespace Zel::Views {

namespace {

// The lines as they are added, with the document's units and the decimals asked for.
class LineWriter {
public:
    LineWriter(const RecordSources& from, int lengthPlaces, int anglePlaces, bool forReport)
        : sources(from), lengthDecimals(lengthPlaces), angleDecimals(anglePlaces), report(forReport)
    {
    }

    const RecordSources& sources;
    const int lengthDecimals;
    const int angleDecimals;
    const bool report;
    const std::string unit = sources.unitContext.GetUnitAbbreviation(false);
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, sources.model.units);
    std::vector<DredgeLine> out;

    void Add(std::string label, std::string value, std::string unitText = {})
    {
        out.push_back({std::move(label), std::move(value), std::move(unitText), false});
    }
    // The pane's separator; a report has none.
    void Separator()
    {
        if (!report)
            out.push_back({{}, {}, {}, true});
    }
    std::string Length(double v) const { return FormatNumber(v, 0, lengthDecimals, {}); }
    std::string Angle(double v) const { return FormatNumber(v, 0, angleDecimals, {}); }
    // An observation id names the observation definition (sub-block 65) whose id is that id.
    void Observation(std::int32_t obsId, const std::string& label)
    {
        if (obsId <= 0)
            return;
        if (const sP2Block* o = subblockfields::FindByKeys(sources.model.items, recObservation, obsId, -1, -1))
            Add(label, ObservationName(*o));
    }
};

// The bays of a hopper, split barge or rock dumper, each by its bay record of this dredge.
void AddBays(LineWriter& w, const Codecs::DredgeMainRecord& main)
{
    const auto id = main.systemId;
    for (int bay = 1; bay <= main.bays && bay <= 64; ++bay) {
        // The bay record of this dredge (its key) with this bay number.
        std::optional<Codecs::DredgeBayRecord> b;
        subblockfields::ForEachBlock(w.sources.model.items, recDredgeBay, [&](const sP2Block& r, int) {
            if (b || !RecordKeysMatch(recDredgeBay, r.Bytes(), id, -1, -1))
                return;
            if (auto candidate = ReadRecord<Codecs::DredgeBayRecord>(r); candidate.number == bay)
                b = std::move(candidate);
        });
        if (!b)
            continue;
        const std::string n = "Bay" + std::to_string(bay);
        w.Add(n + " Volume", w.Length(b->volume), AppendCubedSymbol(w.unit));
        w.Add(n + " Length", w.Length(b->length), w.unit);
        w.Add(n + " Width", w.Length(b->width), w.unit);
        const auto sw = b->switchObservation;
        if (sw == 0)
            w.Add(n + " Open/Close Switch", "Not Used");
        else
            w.Observation(sw, n + " Open/Close Switch");
        const auto shape = b->dumpShape;
        if (shape >= 0 && shape <= 2)
            w.Add(n + " Dump Shape", shape == 0 ? "Triangle" : shape == 1 ? "Rectangle" : "Heap");
    }
}

// How the TDS is calculated, from this dredge's own TDS record.
void AddTds(LineWriter& w, const Codecs::DredgeMainRecord& main)
{
    const auto id = main.systemId;
    // This dredge's own TDS record, keyed by its dredge id as the load pass stores it.
    std::optional<Codecs::DredgeTdsRecord> tds;
    subblockfields::ForEachBlock(w.sources.model.items, recDredgeTds, [&](const sP2Block& r, int) {
        if (!tds)
            if (auto candidate = ReadRecord<Codecs::DredgeTdsRecord>(r); candidate.systemId == id)
                tds = candidate;
    });
    if (main.tds != 0 && tds) {
        const Codecs::DredgeTdsRecord& t = *tds;
        if (t.mode == 0) {
            w.Add("TDS Calculated by", "Velmo");
            if (t.volumeMode == 0) {
                w.Add("Hopper Volume Calculation", "Volume Observation:");
                w.Observation(t.volumeObservation, "Volume Observation:");
            } else if (t.volumeMode == 2) {
                w.Add("Hopper Volume Calculation", "Load Observation");
                w.Observation(t.loadObservation, "Load Observation");
            }
            if (t.displacementMode == 0) {
                w.Add("Hopper Displacement Calculation", "Not Used");
            } else if (t.displacementMode == 2) {
                w.Add("Hopper Displacement Calculation", "Displacement Observation");
                w.Observation(t.displacementObservation, "Displacement Observation");
            }
        } else if (t.mode == 1) {
            w.Add("TDS Calculated by", "Dredge Computer");
            w.Observation(t.tdsObservation, "TDS Observation");
        }
    }
}

// The observations of the Gaussian dump model.
void AddGaussian(LineWriter& w, const Codecs::DredgeMainRecord& main)
{
    const auto id = main.systemId;
    if (const sP2Block* gb = subblockfields::FindByKeys(w.sources.model.items, recDumping, id, -1, -1)) {
        const auto g = ReadRecord<Codecs::DredgeGaussianRecord>(*gb);
        const char* labels[] = {"Gaussian Height Observation",   "Gaussian X-offset Observation",
                                "Gaussian Y-offset Observation", "Gaussian X-width Observation",
                                "Gaussian Y-width Observation",  "Gaussian Rotation Observation",
                                "Gaussian Grid Size Observation"};
        for (int i = 0; i < 7; ++i)
            w.Observation(g.observations[static_cast<std::size_t>(i)], labels[i]);
        w.Add("Gaussian Cell Size", w.Length(g.cellSize), w.unit);
    }
}

}  // namespace

std::vector<DredgeLine> DredgingLines(const RecordSources& sources, const sP2Block* d, int lengthDecimals,
                                      int angleDecimals, bool report)
{
    LineWriter w{sources, lengthDecimals, angleDecimals, report};
    if (!d)
        return w.out;
    const auto main = ReadRecord<Codecs::DredgeMainRecord>(*d);
    const auto id = main.systemId, type = main.type;
    static const char* kTypes[] = {"Cutter",
                                   "Hopper, one dredge head",
                                   "Hopper, two dredge heads",
                                   "Split Barge",
                                   "Spreader Pontoon",
                                   "Rock Dumper",
                                   "Grab",
                                   "Backhoe",
                                   "FPROV Gaussian"};
    w.Add("Dredger Type", type >= 1 && type <= 9 ? kTypes[type - 1] : "Undefined");
    const auto yes = [](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    w.Add("Use density/velocity sensors", yes(main.densityVelocity));
    w.Add("Use Tons Dry Solid (TDS)", yes(main.tds));
    w.Add("Use Poor Mixture Overboard (PMO)", yes(main.pmo));
    w.Separator();
    const sP2Block* head = subblockfields::FindByKeys(sources.model.items, recDredgeBay, id, -1, -1);
    const auto nodeId = head ? ReadRecord<Codecs::DredgeBayRecord>(*head).centreNode : main.headNode;
    const sP2Block* node = subblockfields::FindByKeys(sources.model.items, recVariableNode, nodeId, -1, -1);
    const std::string owner =
        node ? Trim(sources.queries.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*node).objectId))
             : std::string();
    w.Add("Object", owner.empty() ? "Undefined" : owner);
    const std::string nodeName = Trim(sources.queries.GetNodeName(nodeId));
    w.Add("Node name", nodeName.empty() ? "Undefined" : nodeName);
    const sP2Block* sensorBlock = subblockfields::FindByKeys(sources.model.items, recDredgeProduction, id, -1, -1);
    const auto sensors = ReadRecordOr<Codecs::DredgeProductionRecord>(sensorBlock);
    if (type >= 6 && type <= 8) {
        w.Observation(main.statusSource, "Use Status from");
        w.Observation(main.backfillObservation, "Back fill observation");
        w.Observation(main.grabSwitchObservation, "Grab Open Switch");
    } else if (type >= 1 && type <= 5) {
        w.Observation(main.statusSource, "Use Status from");
        if (main.densityVelocity != 0 && sensorBlock) {
            w.Observation(sensors.density1, "Density 1");
            w.Observation(sensors.density2, "Density 2");
            w.Observation(sensors.velocity1, "Mixture Velocity 1");
            w.Observation(sensors.velocity2, "Mixture Velocity 2");
        }
        if (main.pmo != 0 && sensorBlock) {
            w.Observation(sensors.pmoValve1, "Poor Mixture Valve (PMO) 1");
            w.Observation(sensors.pmoValve2, "Poor Mixture Valve (PMO) 2");
        }
    }
    if ((type == 6 || type == 1 || type == 2 || type == 3 || type == 5) && main.statusSource == 0)
        w.Add("Use Status from", "Not Used");
    if (type >= 1 && type <= 5 && main.densityVelocity != 0 && sensorBlock) {
        w.Add("Pipe Diameter 1", w.Length(sensors.pipeDiameter1), w.unit);
        if (type == 3)
            w.Add("Pipe Diameter 2", w.Length(sensors.pipeDiameter2), w.unit);
    }
    if (type == 8 && main.statusSource == 0)
        w.Add("Use Status from", "Not Used");
    if (type == 7 || type == 8) {
        if (main.backfillObservation == 0)
            w.Add("Back fill observation", "Not Used");
        w.Add("Back fill Area Size", report ? FormatNumber(main.backfillArea, 0, 2, {}) : w.Length(main.backfillArea),
              w.unit);
    }
    subblockfields::ForEachBlock(sources.model.items, recVariableNode, [&](const sP2Block& b, int) {
        const auto spud = ReadRecord<Codecs::VariableNode>(b);
        if (spud.nodeId == main.spudPoleNode)
            w.Add("Spud Pole Node", Shown(spud.name));
    });
    if (type == 2 || type == 3 || type == 4 || type == 6) {
        const auto velocity = main.currentVelocityObservation, direction = main.currentDirectionObservation;
        w.Add("Current Velocity (m/s)", velocity != 0 ? std::to_string(velocity) : "Not Used");
        w.Add("Current True Direction",
              direction != 0 ? std::to_string(direction) + (report ? std::string() : " " + w.degrees) : "Not Used");
        w.Add("Number of Bays", std::to_string(main.bays));
        AddBays(w, main);
        AddTds(w, main);
    } else if (type == 9) {
        AddGaussian(w, main);
    }
    w.Add("Dredge Head Roll Offset", w.Angle(main.headRoll), w.degrees);
    w.Add("Dredge Head Pitch Offset", w.Angle(main.headPitch), w.degrees);
    w.Add("Dredge Head Heading Offset", w.Angle(main.headHeading), w.degrees);
    w.Separator();
    return w.out;
}

}  // namespace Zel::Views

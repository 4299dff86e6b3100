#include "views/records/DredgeRows.h"

#include "database/codecs/DredgeRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "document/TamsoraDoc.h"
#include "views/records/RecordRead.h"
#include "views/records/RowText.h"

namespace Zel::Views {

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
    const sP2Block* head = subblockfields::FindByKeys(doc.items, recDredgeBay, id, -1, -1);
    const auto nodeId = head ? ReadRecord<Codecs::DredgeBayRecord>(*head).centreNode : main.headNode;
    const sP2Block* node = subblockfields::FindByKeys(doc.items, recVariableNode, nodeId, -1, -1);
    const std::string owner =
        node ? Trim(doc.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*node).objectId)) : std::string();
    add("Object", owner.empty() ? "Undefined" : owner);
    const std::string nodeName = Trim(doc.GetNodeName(nodeId));
    add("Node name", nodeName.empty() ? "Undefined" : nodeName);
    // An observation id names the observation definition (sub-block 65) whose id is that id.
    const auto obs = [&](std::int32_t obsId, const std::string& label) {
        if (obsId <= 0)
            return;
        if (const sP2Block* o = subblockfields::FindByKeys(doc.items, recObservation, obsId, -1, -1))
            add(label, ObservationName(*o));
    };
    const sP2Block* sensorBlock = subblockfields::FindByKeys(doc.items, recDredgeProduction, id, -1, -1);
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
    subblockfields::ForEachBlock(doc.items, recVariableNode, [&](const sP2Block& b, int) {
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
            subblockfields::ForEachBlock(doc.items, recDredgeBay, [&](const sP2Block& r, int) {
                if (b || !RecordKeysMatch(recDredgeBay, r.Bytes(), id, -1, -1))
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
        // This dredge's own TDS record, keyed by its dredge id as the load pass stores it.
        std::optional<Codecs::DredgeTdsRecord> tds;
        subblockfields::ForEachBlock(doc.items, recDredgeTds, [&](const sP2Block& r, int) {
            if (!tds)
                if (auto candidate = ReadRecord<Codecs::DredgeTdsRecord>(r); candidate.systemId == id)
                    tds = candidate;
        });
        if (main.tds != 0 && tds) {
            const Codecs::DredgeTdsRecord& t = *tds;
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
        if (const sP2Block* gb = subblockfields::FindByKeys(doc.items, recDumping, id, -1, -1)) {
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

}  // namespace Zel::Views

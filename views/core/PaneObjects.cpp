// The rows of objects and pipe bundles.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

std::string Builder::ObjectTypeName(std::int32_t type)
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

void Builder::ObjectRows()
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
    if (const sP2Block* b = OwnBlock(item, recSteeredPoint))
        optionalText(ReadRecord<Codecs::ObjectText>(*b).text, "Description of steered point");
    if (const sP2Block* b = OwnBlock(item, recNavigation))
        optionalText(ReadRecord<Codecs::ObjectText>(*b).text, "Onboard navigation systems");
    if (const sP2Block* b = OwnBlock(item, recNavigationQuality))
        optionalText(ReadRecord<Codecs::ObjectQualityTypes>(*b).text, "Quality indicator types");
    s.AddRow(f.Length(o.heightAboveDraftReference, unit), "Height above draft reference");
    s.AddSeparator();
    const sP2Block* squatBlock = OwnBlock(item, recSquatParameters);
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
        const sP2Block* table = OwnBlock(item, recSquatTable);
        const auto kind = table ? ReadRecord<Codecs::SquatTableEntry>(*table).kind : 0;
        s.AddRow(kind == 1   ? "Conversion from Revolution to Speed"
                 : kind == 2 ? "Interpolate between speed and squat"
                             : "Not Defined",
                 "Squat table");
        int entries = 0;
        bool counting = false;
        if (item.blocks)
            for (const sP2Block& b : *item.blocks) {
                if (b.type == recSquatTable) {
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
    if (const sP2Block* t = OwnBlock(item, recObjectTimeCorrection)) {
        s.AddSeparator();
        const auto time = ReadRecord<Codecs::ObjectTimeCorrection>(*t);
        s.AddRow(f.Seconds(time.hoursToUtc, "h"), "Time correction to GMT (UTC)");
        s.AddRow(f.Seconds(time.secondsToMaster, "s"), "Time correction to master vessel's time");
    }
    if (const sP2Block* b = OwnBlock(item, recBundle)) {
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

void Builder::BundleNodeTable(std::int32_t objectId)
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
    subblockfields::ForEachBlock(doc.items, recObservation, [&](const sP2Block& b, int) {
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
        add(o.node, Shown(o.name), Shown(o.slot1), Shown(o.slot2), o.type);
    });
    const bool slots258 = subblockfields::FirstOfType(doc.items, recPositioning) != nullptr;
    subblockfields::ForEachBlock(doc.items, slots258 ? 258 : 205, [&](const sP2Block& b, int) {
        const auto position = ReadPosition(b);
        const auto k1 = position.datumId, k2 = position.node, k3 = position.receiver;
        for (const sItemData& it : doc.items)
            if (IsSystemItemType(it.type) && it.sys.SystemType() == 12 && it.sys.SystemKey(0) == k1 &&
                it.sys.SystemKey(1) == k2 && it.sys.SystemKey(2) == k3) {
                add(k2, it.sys.Name(), Int(k3), {}, 30);
                break;
            }
    });
    const bool usbl260 = subblockfields::FirstOfType(doc.items, recUsbl) != nullptr;
    subblockfields::ForEachBlock(doc.items, usbl260 ? 260 : 128, [&](const sP2Block& b, int) {
        const UsblTarget target = ReadUsblTarget(b);
        const auto n = nodeOf(target.node);
        add(target.node, "USBL " + (n ? Shown(n->name) : std::string()), Shown(target.slot1), Shown(target.slot2),
            43);
    });
    subblockfields::ForEachBlock(doc.items, recVariableNode, [&](const sP2Block& b, int) {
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

}  // namespace Zel::Views::pane

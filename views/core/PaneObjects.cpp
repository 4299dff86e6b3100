// The rows of objects and pipe bundles.
#include "views/core/PaneBuilder.h"
#include "views/records/ObjectRows.h"

namespace Zel::Views::pane {

// A gun array block takes precedence: when the item has one, its table is drawn and the object
// parameters are not looked at. With neither block no rows are added.
void Builder::ObjectRows()
{
    if (const sP2Block* g = OwnBlock(item, recGunArray)) {
        AddTable(GunArrayTable(doc, *g, doc.CountGunArrayContents(item), unit, f.lengthDecimals));
        s.AddSeparator();
        return;
    }
    const sP2Block* ob = OwnBlock(item, recObjectParameters);
    if (!ob)
        return;
    const auto objectId = ReadRecord<Codecs::ObjectRecord>(*ob).objectId;
    // The table fetches further blocks of this item through find, by plain type number.
    const auto find = [this](std::int32_t type) { return OwnBlock(item, static_cast<ItemBlockType>(type)); };
    // The callback is handed a hook number. Only HookBundleNodes inserts something, so other hooks
    // pass without rows.
    AddTable(ObjectTable(doc, find, SquatTableEntries(item), unit), [&](int hook) {
        if (hook == HookBundleNodes)
            BundleNodeTable(objectId);
    });
}

// Four passes over the whole document fill the list: observations, positions, USBL targets, then
// nodes that still have no row. They share add, which drops a node that is missing or lies on
// another object. The list is then sorted and written out as seven columns.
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
    // A single recPositioning block anywhere in the document selects type 258 for the whole pass,
    // and blocks of type 205 are then not visited.
    const bool slots258 = subblockfields::FirstOfType(doc.items, recPositioning) != nullptr;
    subblockfields::ForEachBlock(doc.items, slots258 ? 258 : 205, [&](const sP2Block& b, int) {
        const auto position = ReadPosition(b);
        const auto k1 = position.datumId, k2 = position.node, k3 = position.receiver;
        // A position takes its name from the first type 12 system whose three keys equal its
        // datum, node and receiver. Without such a system it adds no row here, though its node can
        // still appear through the last pass.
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
        // The node is looked up here only for its name. If it is absent, add drops the row as
        // well, so a bare "USBL " never reaches the list.
        const auto n = nodeOf(target.node);
        add(target.node, "USBL " + (n ? Shown(n->name) : std::string()), Shown(target.slot1), Shown(target.slot2), 43);
    });
    // This pass has to come last, because it adds only ids the list does not hold yet. Run
    // earlier, it would give a blank row to nodes that also have observations.
    subblockfields::ForEachBlock(doc.items, recVariableNode, [&](const sP2Block& b, int) {
        const auto id = ReadRecord<Codecs::VariableNode>(b).nodeId;
        if (std::none_of(list.begin(), list.end(), [&](const BundleObs& e) { return e.nodeId == id; }))
            add(id, {}, {}, {}, 0);
    });
    // Larger y comes first, then smaller x, then smaller z: nodes at y 5 and y -3 are listed in
    // that order. Rows of one node tie on all three and fall to kind, which keeps them together
    // for the repeat test below.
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
    const char* titles[] = {"Node name",
                            "X  (Stbd = Positive):",
                            "Y  (Bow = Positive):",
                            "Z  (Up = Positive):",
                            "Observation Name",
                            "Slot 1",
                            "Slot 2"};
    for (int c = 0; c < 7; ++c) {
        columns[static_cast<std::size_t>(c)].push_back("=");
        columns[static_cast<std::size_t>(c)].push_back(c >= 1 && c <= 3 ? std::string(titles[c]) + " " + unit
                                                                        : titles[c]);
        columns[static_cast<std::size_t>(c)].push_back("-");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const BundleObs& e = list[i];
        // Name and offsets are shown once per run of rows with the same node. The blanks are still
        // pushed, because all seven columns must stay equally long for the rows to line up.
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

/*
 * Works out which objects have a fixed position, height and heading by raising flags and never
 * lowering them. The constructor gathers the used and partner observations, one state per object
 * and the node links; Run then applies the direct observations once and repeats the propagation
 * pass until nothing changes. Heading is set only in the direct step, so propagation reads it but
 * cannot extend it. The analysis holds references and raw record pointers into the caller's lists,
 * so these must stay unchanged while it runs.
 */
#include "database/lists/AdjustmentDetermination.h"

#include <map>
#include <set>

#include "database/codecs/RecordedRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/lists/AdjDefList.h"
#include "database/records/HdrList.h"

namespace {

struct Observation {
    std::int32_t type;
    std::int32_t node;
    std::int32_t node2;
    const ObsRecord* record;
};

struct Link {
    std::int32_t nodeA, objectA, nodeB, objectB;
};

class Analysis {
public:
    Analysis(const CAdjustDef& definition, const CObjDefList& objects, const CNodeDefList& nodes,
             const CHdrList* header)
        : m_objects(objects), m_nodes(nodes)
    {
        for (const auto& e : definition.Entries()) {
            if (!CAdjustDef::IsEntryUsed(e.get()) && !CAdjustDef::IsEntryPartner(e.get()))
                continue;
            const ObsDefFields f = ReadFields(*e->observation);
            m_used.push_back({f.type, f.node, f.node2, e->observation});
        }
        // Every object gets its state here, before any observation is looked at; State only finds
        // entries, so an id outside the object list is ignored later instead of gaining a state.
        for (const auto& o : objects)
            m_state[ObjIdOf(*o)].objectId = ObjIdOf(*o);
        if (header)
            CollectLinks(*header);
    }

    std::vector<ObjectDetermination> Run()
    {
        Direct();
        // The loop ends because a pass counts as a change only when a flag goes from false to
        // true, and passes raise at most position and height per object.
        while (Propagate()) {
        }
        std::vector<ObjectDetermination> result;
        for (const auto& o : m_objects)
            result.push_back(m_state[ObjIdOf(*o)]);
        return result;
    }

private:
    // A node number of 0 or less, as for an observation without a second node, gives -1 without a
    // lookup.
    std::int32_t ObjectOf(std::int32_t node) const { return node > 0 ? m_nodes.GetObjectId(node) : -1; }
    ObjectDetermination* State(std::int32_t objectId)
    {
        const auto it = m_state.find(objectId);
        return it == m_state.end() ? nullptr : &it->second;
    }

    // Observations on an object's own nodes.
    void Direct()
    {
        std::map<std::int32_t, std::set<std::int32_t>> fixedNodes;  // object -> nodes with a position
        for (const Observation& o : m_used) {
            ObjectDetermination* s = State(ObjectOf(o.node));
            if (!s)
                continue;
            // Only the first component of a pair is tested, so the order of the two observations
            // does not matter: 30 at node 5 fixes position if a 31 at node 5 is also in use, while
            // a 31 at node 6 does not help.
            if ((o.type >= 20 && o.type <= 23) || ((o.type == 30 || o.type == 68) && HasPartnerAt(o))) {
                s->position = true;
                fixedNodes[s->objectId].insert(o.node);
            }
            if ((o.type >= 20 && o.type <= 23) || o.type == 32 || o.type == 40)
                s->height = true;
            if (IsHeadingObservation(o.record->Bytes()))
                s->heading = true;
        }
        // The set holds distinct nodes, so two GPS observations at one node count once and give no
        // heading. State cannot return null here, as the keys were taken from existing states.
        for (const auto& [objectId, nodesWithPosition] : fixedNodes)
            if (nodesWithPosition.size() >= 2)
                State(objectId)->heading = true;
    }

    // The second horizontal component (31 for 30, 69 for 68) at the same node.
    bool HasPartnerAt(const Observation& first) const
    {
        for (const Observation& o : m_used)
            if (o.type == first.type + 1 && o.node == first.node)
                return true;
        return false;
    }

    // One pass of relative observations and node links; true when anything changed.
    bool Propagate()
    {
        bool changed = false;
        auto set = [&changed](bool& flag, bool value) {
            if (value && !flag)
                flag = changed = true;
        };
        // Types are collected per pair of objects, not per node, so a 43 and a 44 may come from
        // different nodes of the same two objects and still complete each other.
        std::map<std::pair<std::int32_t, std::int32_t>, std::set<std::int32_t>> usbl;  // (from, to) -> types
        for (const Observation& o : m_used)
            if (o.type >= 43 && o.type <= 45)
                usbl[{ObjectOf(o.node), ObjectOf(o.node2)}].insert(o.type);
        for (const auto& [pair, seen] : usbl) {
            ObjectDetermination* from = State(pair.first);
            ObjectDetermination* to = State(pair.second);
            if (!from || !to || from == to)
                continue;
            set(to->position, seen.count(43) && seen.count(44) && from->position && from->heading);
            set(to->height, seen.count(45) && from->height);
        }
        // Links work both ways, and flags raised earlier in a pass are already visible to later
        // links. With links B-C then A-B and only A's height fixed, the first pass reaches B and
        // the second reaches C.
        for (const Link& l : m_links) {
            ObjectDetermination* a = State(l.objectA);
            ObjectDetermination* b = State(l.objectB);
            if (!a || !b || a == b)
                continue;
            set(b->position, a->position && (a->heading || IsReferenceNode(l.objectA, l.nodeA)));
            set(a->position, b->position && (b->heading || IsReferenceNode(l.objectB, l.nodeB)));
            set(b->height, a->height);
            set(a->height, b->height);
        }
        return changed;
    }

    // Lets a link carry position without a heading when it starts at the object's reference node;
    // from another node the offset could not be turned into a position without knowing the
    // heading.
    bool IsReferenceNode(std::int32_t objectId, std::int32_t node) const
    {
        const ObjRecord* o = m_objects.FindById(objectId);
        return o && ReadFields(*o).referenceNode == node;
    }

    // Record 230: the link ids of its two nodes at 0 and 4 (the second modulo 10000).
    void CollectLinks(const CHdrList& header)
    {
        for (const sHdrEntry* e : header.EntriesOf(recNodeLink)) {
            if (e->data.size() < Zel::Codecs::NodeLink::kSize)
                continue;
            const auto link = Zel::Codecs::NodeLink::Read(e->data);
            const NodeRecord* a = m_nodes.FindByLinkId(link.firstNodeId);
            const NodeRecord* b = m_nodes.FindByLinkId(ReduceRecordKey(link.secondNodeId));
            if (!a || !b)
                continue;
            // A node whose object is not in the list still yields a link here; Propagate drops it
            // when State finds nothing.
            const std::int32_t na = NodeNumberOf(*a), nb = NodeNumberOf(*b);
            m_links.push_back({na, ObjectOf(na), nb, ObjectOf(nb)});
        }
    }

    const CObjDefList& m_objects;
    const CNodeDefList& m_nodes;
    std::vector<Observation> m_used;
    std::vector<Link> m_links;
    std::map<std::int32_t, ObjectDetermination> m_state;
};

}  // namespace

std::vector<ObjectDetermination> AnalyseDetermination(const CAdjustDef& definition, const CObjDefList& objects,
                                                      const CNodeDefList& nodes, const CHdrList* header)
{
    return Analysis(definition, objects, nodes, header).Run();
}

ObjectDetermination GetObjectDetermination(const CAdjustDef& definition, std::int32_t objectId,
                                           const CObjDefList& objects, const CNodeDefList& nodes,
                                           const CHdrList* header)
{
    // The whole analysis runs even for one object, because its flags may depend on a chain of
    // others. To query many objects, call AnalyseDetermination once instead.
    for (const ObjectDetermination& d : AnalyseDetermination(definition, objects, nodes, header))
        if (d.objectId == objectId)
            return d;
    return ObjectDetermination{};
}

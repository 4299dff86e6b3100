/*
 * Keeps the node definitions of a project: reads and writes their blocks, finds nodes by number,
 * link id, object or position, and orders them. Records are owned through pointers in m_records,
 * and sorting moves those pointers, not the records. The link methods combine this list with the
 * pairs of link ids in the header's records 230, so they depend on the header being loaded. A
 * node's number and its link id are separate keys and must not be mixed.
 */
#include "database/lists/NodeDefList.h"

#include <cmath>
#include <set>

#include "database/codecs/RecordedRecords.h"
#include "database/codesets/RecordNames.h"
#include "database/codesets/TypeCodes.h"
#include "database/records/HdrList.h"

namespace {

// `axis` must be 0, 1 or 2, as it indexes the position directly.
double Axis(const NodeRecord& r, int axis) { return ReadFields(r).position[static_cast<std::size_t>(axis)]; }

// The two link ids of every record 230.
std::vector<std::pair<std::int32_t, std::int32_t>> Links(const CHdrList& header)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> links;
    // Records too short for two 32-bit ids are skipped. Only the second id goes through
    // ReduceRecordKey before it is compared with the link ids of nodes.
    for (const sHdrEntry* e : header.EntriesOf(recNodeLink))
        if (e->data.size() >= 8)
            links.emplace_back(Zel::Codecs::NodeLink::Read(e->data).firstNodeId,
                               ReduceRecordKey(Zel::Codecs::NodeLink::Read(e->data).secondNodeId));
    return links;
}

}  // namespace

void CNodeDefList::CopyFrom(const CNodeDefList& other, bool keep)
{
    // The list is emptied before the copy starts, so `other` must be a different list when `keep`
    // is false.
    if (!keep)
        DeleteAll();
    CopyIf(other, [](const NodeRecord&) { return true; });
}

void CNodeDefList::CopyFrom(const CNodeDefList& other, bool keep, std::int32_t objectId)
{
    if (!keep)
        DeleteAll();
    CopyIf(other, [objectId](const NodeRecord& r) { return ReadFields(r).objectId == objectId; });
}

bool CNodeDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockNodeDefinitions);
    return true;
}

bool CNodeDefList::ReadBlock(CZELFile& file)
{
    // ReadRecords gets 0 as fixed size and asks this function instead, so the block id found in
    // the file decides between the current and the old layout.
    auto size = [](std::int32_t id) -> std::size_t {
        return id == blockNodeDefinitions      ? NodeDefFields::kSize
               : id == blockNodeDefinitionsOld ? NodeDefFields::kOldSize
                                               : 0;
    };
    const std::int32_t id = ReadRecords(
        file, 0,
        [this](std::span<const std::uint8_t> raw) {
            NodeRecord r;
            if (raw.size() == NodeDefFields::kSize) {
                std::copy(raw.begin(), raw.end(), r.bytes.begin());
            } else {
                NodeDefFields f;
                NodeDefFields::ReadOld(raw, f);
                // Set after ReadOld, so a converted node has -1 here in any case.
                f.value84 = -1;
                f.WriteTo(r.bytes);
            }
            InitNodeUnits(r.Bytes());
            Add(r);
            return true;
        },
        size);
    // Fails when the block found was neither of the two node blocks.
    return size(id) != 0;
}

NodeRecord* CNodeDefList::FindByLinkId(std::int32_t linkId) const
{
    return FindFirst([=](const NodeRecord& r) { return ReadFields(r).linkId == linkId; });
}

std::int32_t CNodeDefList::GetSatelliteNumber(std::int32_t number) const
{
    if (number < 1)
        return 0;
    const NodeRecord* r = FindById(number);
    if (!r)
        return -1;
    // A node of another type gives 0, the same result as a number below 1; only a missing node
    // gives -1.
    return ReadFields(*r).type == 5 ? ReadFields(*r).satellite : 0;
}

std::int32_t CNodeDefList::GetObjectId(std::int32_t number) const
{
    const NodeRecord* r = FindById(number);
    return r ? ReadFields(*r).objectId : -1;
}

// The pointers stay valid when the list is sorted, but not once their records are deleted.
std::vector<NodeRecord*> CNodeDefList::NodesOfObject(std::int32_t objectId) const
{
    std::vector<NodeRecord*> out;
    for (const auto& r : m_records)
        if (ReadFields(*r).objectId == objectId)
            out.push_back(r.get());
    return out;
}

std::vector<NodeChoice> CNodeDefList::GetChoices(std::int32_t objectId, std::int32_t selectNumber, int& selected) const
{
    std::vector<NodeChoice> out;
    selected = -1;
    for (const auto& r : m_records) {
        if (objectId > 0 && ReadFields(*r).objectId != objectId)
            continue;
        // The entry is added just below, so the current size is its index. If several nodes carry
        // the number, the last one is selected.
        if (ReadFields(*r).number == selectNumber)
            selected = static_cast<int>(out.size());
        out.push_back({GetRecordName(r->Bytes()), ReadFields(*r).number});
    }
    return out;
}

NodeRecord* CNodeDefList::FindCoincident(std::int32_t number, int axis) const
{
    NodeRecord* node = FindById(number);
    if (!node)
        return nullptr;
    // The two axes other than `axis`: for axis 1 these are 2 and 0. The nodes may lie any distance
    // apart along `axis` itself.
    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    NodeRecord* other = FindFirst([&](const NodeRecord& r) {
        return &r != node && ReadFields(r).objectId == ReadFields(*node).objectId &&
               std::fabs(Axis(r, a1) - Axis(*node, a1)) < 0.001 && std::fabs(Axis(r, a2) - Axis(*node, a2)) < 0.001;
    });
    return other ? other : node;
}

// The node itself is not counted, so 0 means either that it stands alone or that it is not in the
// list.
int CNodeDefList::CountCoincident(std::int32_t number, int axis) const
{
    const NodeRecord* node = FindById(number);
    if (!node)
        return 0;
    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    return CountIf([&](const NodeRecord& r) {
        return &r != node && ReadFields(r).objectId == ReadFields(*node).objectId &&
               std::fabs(Axis(r, a1) - Axis(*node, a1)) < 0.001 && std::fabs(Axis(r, a2) - Axis(*node, a2)) < 0.001;
    });
}

namespace {

// Orders by `axis`, then by the next axes when values are within 0.001.
bool Before(const NodeRecord& a, const NodeRecord& b, int axis, bool descending)
{
    for (int k = 0; k < 3; ++k) {
        // The axes follow in a circle: starting with axis 2, ties are broken by axis 0 and then
        // axis 1.
        const int ax = (axis + k) % 3;
        const double va = Axis(a, ax), vb = Axis(b, ax);
        if (std::fabs(va - vb) < 0.001)
            continue;
        return descending ? va > vb : va < vb;
    }
    // Nodes equal on all three axes are not before each other. SortByAxis relies on this: a true
    // result here would make it swap equal neighbours forever.
    return false;
}

}  // namespace

bool CNodeDefList::SortByAxis(int axis, bool descending)
{
    // The result tells whether there was anything to sort, not whether the order changed.
    if (m_records.size() < 2)
        return false;
    // Neighbour swaps until none happens (stable for equal keys).
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < m_records.size(); ++i) {
            if (Before(*m_records[i + 1], *m_records[i], axis, descending)) {
                std::swap(m_records[i], m_records[i + 1]);
                swapped = true;
            }
        }
    }
    return true;
}

bool CNodeDefList::RebuildInObjectOrder(std::span<const std::int32_t> objectIds, int axis, bool descending)
{
    if (objectIds.size() < 2 || m_records.size() < 2)
        return false;
    SortByAxis(axis, descending);
    std::vector<RecordPtr> sorted = std::move(m_records);
    // The moved-from vector is cleared explicitly, because the groups below are appended to it.
    m_records.clear();
    std::vector<bool> used(sorted.size(), false);
    auto take = [&](auto pred) {
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            // `used` must be tested first, since the pointer in a taken slot has been moved away
            // and is null.
            if (!used[i] && pred(*sorted[i])) {
                used[i] = true;
                m_records.push_back(std::move(sorted[i]));
            }
        }
    };
    // Each pass walks the sorted nodes from the front, so the axis order survives inside a group.
    // For ids {3, 1} the nodes of object 3 come first, then those of object 1. A repeated id takes
    // nothing the second time.
    for (const std::int32_t id : objectIds)
        take([id](const NodeRecord& r) { return ReadFields(r).objectId == id; });
    // Only nodes of unlisted objects are left here; they follow by type in this order.
    for (std::int32_t type : {2, 1, 5, 0})
        take([type](const NodeRecord& r) { return ReadFields(r).type == type; });
    // Nodes of no listed object and of other types stay at the end rather than being lost.
    take([](const NodeRecord&) { return true; });
    return true;
}

std::int32_t CNodeDefList::FindCrossLinkNode(const CHdrList& header, std::int32_t objectId) const
{
    const auto links = Links(header);
    if (links.empty())
        return -1;
    for (const auto& [a, b] : links) {
        const NodeRecord* na = FindByLinkId(a);
        const NodeRecord* nb = FindByLinkId(b);
        // A link counts only if both ends are known nodes and they belong to different objects.
        if (!na || !nb || ReadFields(*na).objectId == ReadFields(*nb).objectId)
            continue;
        // The first matching link in header order decides, and the node returned is the end on the
        // side of `objectId`.
        if (ReadFields(*na).objectId == objectId)
            return ReadFields(*na).number;
        if (ReadFields(*nb).objectId == objectId)
            return ReadFields(*nb).number;
    }
    return 0;
}

int CNodeDefList::CountCrossLinks(const CHdrList& header, std::int32_t objectId) const
{
    int count = 0;
    // Counts links, not nodes: two links between the same pair of nodes give 2.
    for (const auto& [a, b] : Links(header)) {
        const NodeRecord* na = FindByLinkId(a);
        const NodeRecord* nb = FindByLinkId(b);
        if (na && nb && ReadFields(*na).objectId != ReadFields(*nb).objectId &&
            (ReadFields(*na).objectId == objectId || ReadFields(*nb).objectId == objectId))
            ++count;
    }
    return count;
}

void CNodeDefList::CopyLinkedNodes(const CHdrList& header, std::int32_t number, CNodeDefList& target) const
{
    const NodeRecord* start = FindById(number);
    if (!start)
        return;
    const auto links = Links(header);
    // Ids are marked as seen when they are queued, so circular links end. With links 1-2, 2-3 and
    // 3-1, starting at 1 copies the nodes with link ids 2 and 3. The start node itself is not
    // copied.
    std::set<std::int32_t> seen{ReadFields(*start).linkId};
    std::vector<std::int32_t> pending{ReadFields(*start).linkId};
    while (!pending.empty()) {
        const std::int32_t id = pending.back();
        pending.pop_back();
        for (const auto& [a, b] : links) {
            // -1 stands for a link that does not touch `id`, so a link id of -1 is never followed.
            const std::int32_t other = a == id ? b : b == id ? a : -1;
            if (other == -1 || !seen.insert(other).second)
                continue;
            // The id is queued even if no node carries it, so the walk can pass through it to
            // further nodes.
            pending.push_back(other);
            // A number already in the target is left alone, which keeps its existing record.
            if (const NodeRecord* n = FindByLinkId(other); n && !target.FindById(ReadFields(*n).number))
                target.Add(*n);
        }
    }
}

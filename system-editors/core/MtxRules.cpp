/*
 * Covers two separate jobs of the multi-transducer page. The first creates, reads and rewrites the
 * echo sounder's parameter block, with MtxValues carrying the editable part. The second prepares
 * the bending table: its columns come from the transducer items, reduced to one per node with
 * distinct labels, and its row count from the text of a cell. The two parts share no state.
 */
#include "system-editors/core/MtxRules.h"

#include <algorithm>
#include <span>

#include "database/codecs/MultiTransducerRecords.h"
#include "document/BlockRecords.h"
#include "system-editors/core/SensorPageRules.h"

namespace Zel::SystemEditors {

using Zel::Codecs::MultiTransducerRecord;

std::vector<std::uint8_t> NewMtxBlock(std::int32_t systemId, double metresPerUnit)
{
    MultiTransducerRecord r;
    r.created = 1;
    r.systemId = systemId;
    r.velocity = static_cast<double>(StartVelocity(metresPerUnit));
    std::vector<std::uint8_t> b = subblockfields::NewRecord(r, kMtxSize);
    return b;
}

MtxValues ReadMtx(std::span<const std::uint8_t> block)
{
    const auto r = MultiTransducerRecord::Read(block);
    MtxValues v;
    v.objectId = r.objectId;
    // Any nonzero flag reads as true and WriteMtx stores 1, so a stored 2 becomes 1 after a round
    // trip.
    v.pitchStab = r.pitchStabilised != 0;
    v.rollStab = r.rollStabilised != 0;
    v.heave = r.heaveCompensated != 0;
    v.svSource = r.velocitySource;
    v.velocity = r.velocity;
    v.draft = std::min(r.draftCorrection, 1);
    return v;
}

void WriteMtx(std::span<std::uint8_t> b, const MtxValues& v)
{
    // The created flag and the system id are not assigned here; they are set once, by NewMtxBlock.
    subblockfields::Rewrite<MultiTransducerRecord>(b, [&](MultiTransducerRecord& r) {
        r.velocitySource = v.svSource;
        r.velocity = v.velocity;
        r.rollStabilised = v.rollStab ? 1 : 0;
        r.pitchStabilised = v.pitchStab ? 1 : 0;
        r.heaveCompensated = v.heave ? 1 : 0;
        r.objectId = v.objectId;
        r.draftCorrection = v.draft;
    });
}

}  // namespace Zel::SystemEditors

#include <map>

#include "controls/core/SheetFields.h"
#include "database/items/ItemData.h"

namespace Zel::SystemEditors {

std::vector<BendingTransducer> BendingTransducers(const std::vector<std::unique_ptr<CItemData>>& items,
                                                  const std::function<std::string(std::int32_t)>& nodeName)
{
    using Zel::Codecs::TransducerNodeRecord;
    std::vector<BendingTransducer> list;
    for (const auto& item : items) {
        const sP2Block* entry = item ? GetItemRecordBlockEntry(item->Record(), TransducerNodeRecord::kId, 1) : nullptr;
        // The block only has to reach the end of the node field, so a record cut off after it
        // still counts.
        if (!entry || entry->length < static_cast<std::int32_t>(TransducerNodeRecord::kNodeEnd))
            continue;
        const std::int32_t node = TransducerNodeRecord::ReadNode(
            std::span<const std::uint8_t>(entry->Data(), static_cast<std::size_t>(entry->length)));
        // Several transducers may sit on one node; the first one makes the column and the later
        // ones are dropped.
        if (std::none_of(list.begin(), list.end(), [node](const BendingTransducer& t) { return t.nodeId == node; }))
            list.push_back({nodeName(node), node});
    }
    // The names are counted in full before any label changes, so every sharer gets its id: nodes 4
    // and 7, both named Mast, become "Mast (4)" and "Mast (7)".
    std::map<std::string, int> uses;
    for (const BendingTransducer& t : list)
        ++uses[t.label];
    for (BendingTransducer& t : list)
        if (uses[t.label] > 1)
            t.label += " (" + std::to_string(t.nodeId) + ")";
    // Sorting follows the renaming and compares the final labels as text, so "Mast (10)" comes
    // before "Mast (4)".
    std::sort(list.begin(), list.end(), [](const BendingTransducer& a, const BendingTransducer& b) {
        return a.label != b.label ? a.label < b.label : a.nodeId < b.nodeId;
    });
    return list;
}

std::size_t BendingRowCount(const std::string& text)
{
    const std::optional<std::int32_t> n = Zel::Controls::ParseFieldInteger(text);
    // Tested before the unsigned cast below, where a negative count would turn into a huge one; -3
    // gives 1.
    if (!n || *n < 2)
        return 1;
    return static_cast<std::size_t>(std::min(*n, 1000));
}

}  // namespace Zel::SystemEditors

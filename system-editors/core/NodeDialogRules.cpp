/*
 * Holds the logic behind three node dialogs: editing a variable node, linking two nodes, and
 * choosing a node from a list. Each of the two models works on an item of its own, which its
 * constructor creates for a new entry or assigns from the document's record for an edit. The
 * dialog reads its texts and lists from the model and hands the entries to Accept, which returns a
 * refusal naming the field or writes the item's block. VariableNodeModel::Accept also reaches
 * outside its item, to position systems and to the object's default deviation. ListNodes and
 * NodeButtonsFor keep no state and interpret the same selection kinds.
 */
#include "system-editors/core/NodeDialogRules.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include "controls/core/SheetFields.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/EditModes.h"
#include "document/ComboSources.h"
#include "document/EditorContext.h"
#include "document/ItemQueries.h"
#include "document/ItemTexts.h"
#include "document/UnitContext.h"
#include "foundation/text/TextFormats.h"
#include "system-editors/core/RecordFields.h"
#include "system-editors/core/RecordText.h"
#include "survey/tides/TideStationRecords.h"

using namespace subblockfields;

namespace Zel::SystemEditors {

namespace {

using Zel::Codecs::BundleRecord;
using Zel::Codecs::GunArray;
using Zel::Codecs::NodeLink;
using Zel::Codecs::OutlineHeader;
using Zel::Codecs::PositionRecord;
using Zel::Codecs::SummaryRecord;
using Zel::Codecs::VariableNode;
// The link size constant declared outside the codec must agree with the codec's own; a change to
// just one of them stops the build.
static_assert(kLinkRecordSize == NodeLink::kRecordSize);

constexpr std::size_t kNodeNameBytes = 16;
constexpr std::int32_t kPositionSystemType = 12;
// Used by VariableNodeModel::Accept in polar mode, where the second offset is an angle and needs
// an angular deviation.
constexpr std::int32_t kAngleObservation = 8;

// The object block of an object item that carries its reference number.
const sP2Block* ObjectBlock(const sItemData& item, ItemBlockType& type)
{
    // The order decides which block wins when an item holds more than one. The type is set only on
    // success, so test the returned pointer before using it.
    for (ItemBlockType t : {166, 267, 168, 229})
        if (const sP2Block* b = Block(item, t)) {
            type = t;
            return b;
        }
    return nullptr;
}

// The reference number and the key of an object block, which a new node on
// the object takes as its object and second object.
std::pair<std::int32_t, std::int32_t> ObjectKeys(const sP2Block* object, ItemBlockType type)
{
    // The second number of the pair is the one ObjectId() reports later. A gun array gives two
    // different numbers, its towing object and its own id, while a bundle gives the same id twice.
    // A block that cannot be read yields the record's default ids.
    switch (type) {
    case GunArray::kId: {
        const GunArray array = ReadBlock<GunArray>(object).value_or(GunArray{});
        return {array.towingObjectId, array.arrayId};
    }
    case BundleRecord::kId: {
        const std::int32_t id = ReadBlock<BundleRecord>(object).value_or(BundleRecord{}).objectId;
        return {id, id};
    }
    default: {
        const OutlineHeader header = ReadBlock<OutlineHeader>(object).value_or(OutlineHeader{});
        return {header.objectId, header.objectId2};
    }
    }
}

// A variable node block through its codec; empty when it is missing or short.
std::optional<VariableNode> NodeOf(const sItemData& item)
{
    return ReadBlock<VariableNode>(Block(item, recVariableNode));
}

std::optional<float> Real(const std::string& text)
{
    // Empty means the text is not a number, which Accept reports differently from a number out of
    // range.
    const auto v = Zel::Controls::ParseFieldSingle(text);
    if (!v)
        return std::nullopt;
    return static_cast<float>(*v);
}

const std::string kEnterName = "Please enter a name";
const std::string kValidObject = "Please select a valid object";
const std::string kValidNode = "Please select a valid node";

}  // namespace

// ---- Variable node --------------------------------------------------------------------

VariableNodeModel::VariableNodeModel(const EditorContext& context, int mode, int index)
    : m_context(context), m_mode(mode), m_item(std::make_unique<CItemData>())
{
    // The index has two meanings: in new mode it points at the object item the node is created on,
    // in edit mode at the node item itself. A new node also works without a valid index; its block
    // then stays all zero bytes.
    const TemplateModel& doc = context.model;
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < doc.items.size();
    if (mode == kModeNew) {
        m_item = std::make_unique<CItemData>(typeVariableNode);
        std::vector<std::uint8_t> node(kVariableNodeSize, 0);
        if (valid) {
            ItemBlockType type = 0;
            if (const sP2Block* object = ObjectBlock(doc.items[static_cast<std::size_t>(index)], type)) {
                VariableNode n;
                std::tie(n.objectId, n.objectId2) = ObjectKeys(object, type);
                subblockfields::Put(node, n);
            }
        }
        m_item->AddBlock(recVariableNode, node.data(), kVariableNodeSize);
    } else if (mode == kModeEdit && valid) {
        m_item->AssignRecord(doc.items[static_cast<std::size_t>(index)]);
    }

    const std::optional<VariableNode> node = NodeOf(m_item->Record());
    // A missing or short block counts as being at the origin too, which is why the lock below also
    // asks whether the block exists.
    const bool atOrigin = !node || (node->offset[0] == 0.0f && node->offset[1] == 0.0f && node->offset[2] == 0.0f);
    if (mode == kModeNew) {
        // Only a node on no listed object may choose its object.
        bool listed = false;
        for (const ComboItem& e : Objects())
            listed = listed || e.data == ObjectId();
        // Objects() and ObjectId() read the item, so this has to follow the creation of its block
        // above.
        m_objectEditable = !listed;
    } else {
        // Only an existing node can be locked. A new one starts with zero offsets as well and
        // could otherwise never be given a position.
        m_locked = atOrigin && Block(m_item->Record(), recVariableNode) != nullptr;
    }
    if (m_locked) {
        m_sd = 0.0f;
    } else {
        // The third deviation stands for all three, because Accept stores the entered value there
        // in both conventions, while the second may hold an angular one. A value of 0 or below is
        // replaced by the object's default.
        m_sd = node ? node->sd[2] : 0.0f;
        if (m_sd <= 0.0f)
            m_sd = context.unitContext.GetDefaultOffsetSd(ObjectId());
    }
    if (const std::uint8_t* convention = doc.items.FindBlock(SummaryRecord::kId, 1)) {
        const SummaryRecord r = SummaryRecord::Read({convention, SummaryRecord::kSize});
        // Convention 0 selects polar offsets, which changes the labels and units of the first two
        // offsets and the second deviation that Accept stores.
        m_polar = r.offsetConvention == 0;
        m_grads = r.angleUnit != 0;
    }
}

std::string VariableNodeModel::Caption() const
{
    return m_mode == kModeNew ? "New Variable Node" : "Edit Variable Node";
}

std::string VariableNodeModel::Name() const
{
    const std::optional<VariableNode> node = NodeOf(m_item->Record());
    const std::string name = node ? AnsiToUtf8(node->name) : std::string();
    // The placeholder is for new nodes only; an existing node without a name shows an empty field.
    return m_mode == kModeNew && name.empty() ? "New Node" : name;
}

std::int32_t VariableNodeModel::ObjectId() const
{
    const std::optional<VariableNode> node = NodeOf(m_item->Record());
    return node ? node->objectId2 : -1;
}

ComboList VariableNodeModel::Objects() const { return m_context.comboSources.FillObjectCombo(false, -1); }

std::string VariableNodeModel::Format(float value) const
{
    // A negative resolution in the settings selects 3 decimals.
    const int decimals =
        m_context.model.settings.formats.resolutions[2] < 0 ? 3 : m_context.model.settings.formats.resolutions[2];
    return FormatFloatTrimZeros(value, decimals);
}

std::string VariableNodeModel::OffsetText(int axis) const
{
    const std::optional<VariableNode> node = NodeOf(m_item->Record());
    return Format(node ? node->offset[axis] : 0.0f);
}

// The "N/A" text is never parsed, because Accept skips the number fields of a locked node.
std::string VariableNodeModel::SdText() const { return m_locked ? "N/A" : Format(m_sd); }

std::string VariableNodeModel::OffsetLabel(int axis) const
{
    // Tested first because the height reads the same in both conventions; only the other two axes
    // change meaning.
    if (axis == 2)
        return "Z  (Up = Positive):";
    if (m_polar)
        return axis == 0 ? "Radial distance:" : "Angle:";
    return axis == 0 ? "X  (Stbd = Positive):" : "Y  (Bow = Positive):";
}

std::string VariableNodeModel::UnitLabel(int row) const
{
    // Row 1 is an angle in polar mode only. The other rows, the deviation included, are lengths in
    // the survey's unit.
    if (row == 1 && m_polar)
        return m_grads ? "Grads" : "Degrees";
    return m_context.unitContext.GetUnitAbbreviation(false);
}

// Every check comes before the first write, so a refusal leaves the item, the position systems and
// the default deviation as they were.
std::optional<Refusal<VariableNodeModel::Field>> VariableNodeModel::Accept(const Entry& entry)
{
    // The numbers first, as the fields' own exchange refuses text that is not one.
    float values[3] = {};
    const std::string* texts[3] = {&entry.a, &entry.b, &entry.z};
    float sd = 0.0f;
    if (!m_locked) {
        for (int i = 0; i < 3; ++i) {
            const auto v = Real(*texts[i]);
            // Relies on the three offset fields having the consecutive Field values 2, 3 and 4:
            // bad text in the Z field, i = 2, reports field 4. Reordering the enumeration would
            // point the refusal at the wrong field.
            if (!v)
                return Refusal<Field>{Zel::Controls::RealFieldMessage(), static_cast<Field>(2 + i)};
            values[i] = *v;
        }
        const auto v = Real(entry.sd);
        if (!v)
            return Refusal<Field>{Zel::Controls::RealFieldMessage(), Field::Sd};
        sd = *v;
    } else if (const std::optional<VariableNode> node = NodeOf(m_item->Record())) {
        // A locked node keeps its stored offsets whatever the entry holds. Its deviation stays 0,
        // which skips both deviation writes further down.
        std::copy(std::begin(node->offset), std::end(node->offset), values);
    }

    if (entry.name.empty())
        return Refusal<Field>{kEnterName, Field::Name};
    if (entry.objectId == -1)
        return Refusal<Field>{kValidObject, Field::Object};
    if (!m_locked) {
        // At most one node per object may be placed at zero offsets through this check. A locked
        // node is exempt, since it is itself at the origin and would otherwise be refused on every
        // edit.
        if (values[0] == 0.0f && values[1] == 0.0f && values[2] == 0.0f &&
            m_context.queries.FindVariableNodeByOffset(0.0f, 0.0f, 0.0f, entry.objectId))
            return Refusal<Field>{"Reference point is already defined on this object", Field::OffsetA};
        // Negating the whole range also refuses NaN. Zero is refused and 9999 itself is accepted.
        if (!(sd > 0.0f && sd <= 9999.0f))
            return Refusal<Field>{"Please enter a value between 0 and 9999", Field::Sd};
    }

    const sP2Block* node = Block(m_item->Record(), recVariableNode);
    const std::span<std::uint8_t> image = BlockImage(node, VariableNode::kSize);
    // Read before the rewrite, since the id is what the position systems are matched by.
    const std::int32_t nodeId = image.empty() ? -1 : VariableNode::ReadNodeId(image);
    if (m_mode == kModeEdit) {
        // Position systems keep a copy of their antenna node's offsets.
        for (sItemData& item : m_context.model.items) {
            // These are the document's own items, so the new offsets take effect there directly
            // and not through m_item.
            if (!IsSystemItemType(item.type) || item.sys.SystemType() != kPositionSystemType)
                continue;
            // The first position record form the item holds.
            for (const std::int32_t form : {PositionRecord::kId, PositionRecord::kOldId, PositionRecord::kOldestId}) {
                const sP2Block* b = Block(item, static_cast<ItemBlockType>(form));
                if (!b)
                    continue;
                // The sign is tested before the cast, because a negative length would turn into a
                // huge unsigned size and pass the comparison.
                if (b->length >= 0 && static_cast<std::size_t>(b->length) >= PositionRecord::NodeOffsetsEnd(form)) {
                    const std::span<std::uint8_t> bytes(b->data.get(), static_cast<std::size_t>(b->length));
                    if (PositionRecord::ReadNode(form, bytes) == nodeId)
                        PositionRecord::WriteNodeOffsets(form, bytes, {values[0], values[1], values[2]});
                }
                // Leaves after the first form found, even if it was too short or names another
                // node, so older forms in the same item are not touched.
                break;
            }
        }
    }

    if (!image.empty()) {
        // Changes the block in place; fields not assigned here, such as the node id, keep their
        // stored values.
        subblockfields::Rewrite<VariableNode>(image, [&](VariableNode& n) {
            n.name = LegacyText(entry.name, kNodeNameBytes);
            std::copy(std::begin(values), std::end(values), n.offset);
            n.objectId = entry.objectId;
            n.objectId2 = entry.objectId;
            // Zero occurs only for a locked node, whose stored deviations are left alone.
            if (sd > 0.0f) {
                // In polar mode the entered length deviation does not fit an angle. With 0.05
                // entered, the first and third become 0.05 and the second takes the default for
                // angles.
                const float sdB =
                    m_polar ? GetDefaultObservationSdInUnits(kAngleObservation, 3, 0.0, m_context.model.units) : sd;
                n.sd[0] = sd;
                n.sd[1] = sdB;
                n.sd[2] = sd;
            }
        });
    }
    // The entered value becomes the object's default, which the constructor offers for a node that
    // has no deviation of its own.
    if (sd > 0.0f)
        m_context.unitContext.SetDefaultOffsetSd(entry.objectId, sd);
    return std::nullopt;
}

// ---- Link -------------------------------------------------------------------------

LinkModel::LinkModel(const EditorContext& context, int mode, int index)
    : m_context(context), m_mode(mode), m_item(std::make_unique<CItemData>())
{
    // An edit with an index outside the list leaves the item without a link block, and Initial()
    // then starts with nothing selected.
    const TemplateModel& doc = context.model;
    if (mode == kModeNew) {
        m_item = std::make_unique<CItemData>(typeObjectLink);
        const std::vector<std::uint8_t> link = NodeLink::New();
        m_item->AddBlock(NodeLink::kId, link.data(), static_cast<std::int32_t>(link.size()));
    } else if (mode == kModeEdit && index >= 0 && static_cast<std::size_t>(index) < doc.items.size()) {
        m_item->AssignRecord(doc.items[static_cast<std::size_t>(index)]);
    }
}

std::string LinkModel::Caption() const { return m_mode == kModeNew ? "New Link Definition" : "Edit Link Definition"; }

LinkModel::Lists LinkModel::Initial() const
{
    // The link stores only node ids. Each end's object is looked up through its node, so an end
    // whose node is no longer found starts with neither object nor node selected.
    const NodeLink link = ReadBlock<NodeLink>(Block(m_item->Record(), NodeLink::kId)).value_or(NodeLink{-1, -1});
    std::int32_t objects[2] = {-1, -1}, nodes[2] = {-1, -1};
    for (const std::int32_t end : {0, 1}) {
        const std::int32_t id = end == 0 ? link.firstNodeId : link.secondNodeId;
        const sP2Block* node = id != -1 ? FindByKeys(m_context.model.items, recVariableNode, id, -1, -1) : nullptr;
        if (node) {
            const std::optional<VariableNode> n = ReadBlock<VariableNode>(node);
            objects[end] = n ? n->objectId2 : -1;
            nodes[end] = n ? n->nodeId : -1;
        }
    }
    return Rebuild(objects[0], objects[1], nodes[0], nodes[1]);
}

// Builds all four lists afresh from the current choices and returns the choices that survive.
// Initial() uses it too, so opening the dialog and changing a selection follow the same rules.
LinkModel::Lists LinkModel::Rebuild(std::int32_t object1, std::int32_t object2, std::int32_t node1,
                                    std::int32_t node2) const
{
    Lists lists;
    // The tests work crosswise: an origin node at one end sets the filler's flag for the nodes of
    // the other end. Both are therefore needed before either node list is filled.
    const bool node1Origin = node1 != -1 && m_context.queries.IsNodeAtOrigin(node1);
    const bool node2Origin = node2 != -1 && m_context.queries.IsNodeAtOrigin(node2);
    lists.objects1 = m_context.comboSources.FillObjectCombo(false, -1);
    // The first object is passed to the second filler, so the second list depends on the first
    // choice but not the other way round.
    lists.objects2 = m_context.comboSources.FillObjectCombo(false, object1);
    // Without an object the node filler would offer the fixed nodes.
    if (object1 != -1)
        lists.nodes1 =
            m_context.comboSources.FillNodeCombo(object1, node2Origin || !m_context.queries.IsOrdinaryObject(object1));
    if (object2 != -1)
        lists.nodes2 =
            m_context.comboSources.FillNodeCombo(object2, node1Origin || !m_context.queries.IsOrdinaryObject(object2));
    // A choice missing from its new list falls back to -1, which Accept refuses. If node 14 was
    // selected and the new object's list lacks it, the node has to be chosen again.
    const auto listed = [](const ComboList& list, std::int32_t v) {
        for (const ComboItem& e : list)
            if (e.data == v)
                return v;
        return std::int32_t{-1};
    };
    lists.object1 = listed(lists.objects1, object1);
    lists.object2 = listed(lists.objects2, object2);
    lists.node1 = listed(lists.nodes1, node1);
    lists.node2 = listed(lists.nodes2, node2);
    return lists;
}

// Checks run from objects to nodes and stop at the first failure, so the comparisons of the two
// ends never see -1 on either side. The link block is written only after all of them pass.
std::optional<Refusal<LinkModel::Field>> LinkModel::Accept(std::int32_t object1, std::int32_t object2,
                                                           std::int32_t node1, std::int32_t node2)
{
    if (object1 == -1)
        return Refusal<Field>{kValidObject, Field::Object1};
    if (object2 == -1)
        return Refusal<Field>{kValidObject, Field::Object2};
    if (object1 == object2)
        return Refusal<Field>{"An object cannot be linked to itself.\nPlease select a different object.",
                              Field::Object2};
    if (node1 == -1)
        return Refusal<Field>{kValidNode, Field::Node1};
    if (node2 == -1)
        return Refusal<Field>{kValidNode, Field::Node2};
    if (node1 == node2)
        return Refusal<Field>{"A node cannot be linked to itself.\nPlease select a different node.", Field::Node2};
    const char* lonely = "only contains one node. Please add another node.\n"
                         "Failing to do so may lead to unpredictable results.";
    // An object with a single node is refused even though that node was validly selected. The
    // refusal points at the node field of the same end.
    if (m_context.comboSources.CollectNodeNames(object1).size() == 1)
        return Refusal<Field>{std::string("Object 1 ") + lonely, Field::Node1};
    if (m_context.comboSources.CollectNodeNames(object2).size() == 1)
        return Refusal<Field>{std::string("Object 2 ") + lonely, Field::Node2};
    // Only the two node ids are stored; Initial() finds the objects again from them.
    if (const auto image = BlockImage(Block(m_item->Record(), NodeLink::kId), NodeLink::kSize); !image.empty())
        subblockfields::Put(image, NodeLink{node1, node2});
    return std::nullopt;
}

// ---- Node selection -------------------------------------------------------------------

std::vector<NodeRow> ListNodes(const ItemTexts& doc, const NodeSelection& s, int* preselectedRow)
{
    // Walks the items once in document order, so the rows keep that order. Each row carries its
    // item's index, which is valid only while the item list is unchanged.
    std::vector<NodeRow> rows;
    int preselectedItem = -1;
    for (std::size_t i = 0; i < doc.items.size(); ++i) {
        const sItemData& item = doc.items[i];
        std::int32_t id = -1, object = -1;
        if (item.type == typeVariableNode) {
            // Together the kind tests make 33 list variable nodes only, 41 fixed nodes only and 42
            // only items of type typeAttNode. Any other kind lists variable and fixed nodes.
            if (s.kind == 41 || s.kind == 42)
                continue;
            const sP2Block* node = Block(item, recVariableNode);
            if (!node)
                continue;
            const std::optional<VariableNode> n = ReadBlock<VariableNode>(node);
            id = n ? n->nodeId : -1;
            object = n ? n->objectId2 : -1;
        } else if (item.type == typeFixedNode) {
            if (s.kind == 33 || s.kind == 42)
                continue;
            const sP2Block* node = Block(item, recFixedNode);
            if (!node)
                continue;
            const auto fixed = ReadBlock<Zel::geo2::codecs::FixedNodeRecord>(node);
            id = fixed ? fixed->id : -1;
        } else if (item.type == typeAttNode) {
            if (s.kind != 42)
                continue;
            const auto keeper = Zel::Tides::MakeTideStationKeeperFromRecord(item);
            if (!keeper)
                continue;
            // The row stands for the fixed node the station refers to, so the exclusion and
            // preselection tests below use that node's id.
            id = keeper->GetFixedNodeId();
        } else {
            continue;
        }
        // Noted before the filters run. A preselected node that is then filtered out has no row,
        // and the caller gets -1.
        if (id == s.preselected)
            preselectedItem = static_cast<int>(i);
        if (s.excluded.count(id))
            continue;
        // Only positive object numbers switch these two filters on. Fixed nodes and stations have
        // object -1 here, so an excluded object never removes them, while a required object
        // removes them all.
        if (s.excludedObject > 0 && object == s.excludedObject)
            continue;
        if (s.requiredObject > 0 && object != s.requiredObject)
            continue;
        NodeRow row;
        row.itemIndex = static_cast<int>(i);
        row.nodeId = id;
        doc.GetItemText(item, &row.text, nullptr);
        rows.push_back(std::move(row));
    }
    if (preselectedRow) {
        *preselectedRow = -1;
        // Item indexes have to be translated to row numbers, because skipped items shift the rows:
        // if item 5 is the second one listed, the result is 1.
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].itemIndex == preselectedItem)
                *preselectedRow = static_cast<int>(r);
    }
    return rows;
}

NodeButtons NodeButtonsFor(std::int32_t kind)
{
    // Kind 0 offers both variable and fixed nodes, matching what ListNodes shows for it. A kind
    // not named here gets no button, although ListNodes still returns rows for it.
    NodeButtons b;
    b.variable = kind == 33 || kind == 0;
    b.fixed = kind == 41 || kind == 0;
    b.station = kind == 42;
    return b;
}

}  // namespace Zel::SystemEditors

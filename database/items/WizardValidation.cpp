/*
 * Shows the wizard's validation messages and decides whether a node or object may be deleted from
 * the item tree. The deletion check lets NodeUsageCheck collect the users of the item: an object
 * is resolved to its nodes, each node is held against every system record, and the system's type
 * selects the block types whose node fields are compared. Observations are searched for systems of
 * any type. Users gather as a count and a text with one name per line, which the refusal message
 * then prints. Blocks too short for the record wanted are passed over instead of being read.
 */
#include "database/items/WizardValidation.h"

#include <functional>
#include <optional>
#include <vector>

#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/TypeCodes.h"
#include "database/items/ItemSearch.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

namespace codecs = Zel::Codecs;

namespace {

// With question set the user may choose to go on; otherwise the message is a warning that ends in
// refusal.
struct ValidationMessage {
    std::int32_t stringId;
    const char* text;
    bool question;
};

// The position in this table is the kind that callers pass to ShowWizardValidationMessage, so
// inserting or reordering entries changes the meaning of existing calls. Kind 1, for instance, is
// string 3049 and asks a question.
const ValidationMessage kMessages[] = {
    {2227, "Please select a valid object", false},
    {3049, "A valid observation is required.\nAre you sure you want to continue?", true},
    {2239, "No Slot value was entered.\nDo you wish to proceed anyway?", true},
    {3048, "Please select a valid transducer.", false},
    {3047, "The same slot id is used more than once.\nDo you want to continue?", true},
    {2280, "Please select a valid slot.", false},
    {3046, "A valid node is required.\nAre you sure you want to continue?", true},
    {2233, "Please define a valid observation", false},
    {2193, "Please select a valid system type", false},
    {1249, "Please select a valid event definition file", false},
    {2194, "Please select a valid node", false},
    {3045, "Please select a valid sensor.", false},
};

// The string table takes precedence; the built-in text is used only when the id is absent from it.
std::string Text(std::int32_t id, const char* fallback)
{
    return Zel::Strings::HasString(id) ? Zel::Strings::GetString(id) : std::string(fallback);
}

const sP2Block* FirstBlock(const sItemData& item, ItemBlockType type)
{
    if (!item.blocks)
        return nullptr;
    for (const auto& b : *item.blocks)
        if (b.type == type)
            return &b;
    return nullptr;
}

bool Holds(const sP2Block& b, std::size_t size)
{
    // The sign is checked before the cast, since a negative length would otherwise count as large
    // enough for anything.
    return b.data && b.length >= 0 && static_cast<std::size_t>(b.length) >= size;
}

// The record of a block through its codec; empty when the block is shorter.
template <typename Codec>
std::optional<Codec> Whole(const sP2Block* b)
{
    // Accepts null, so the result of FirstBlock can be passed straight in. The size test has to
    // precede Read, which is given only the block's bytes.
    return b && Holds(*b, Codec::kSize) ? std::optional<Codec>(Codec::Read(b->Bytes())) : std::nullopt;
}

// The node fields of a record; none when the block is shorter than the record.
template <typename Codec, typename... More>
std::vector<std::int32_t> NodeFields(const sP2Block& b, std::int32_t Codec::*first, More... more)
{
    // The codec is deduced from the first member pointer, so a caller names fields only. Further
    // pointers must belong to the same codec, and their values follow in the order given.
    const std::optional<Codec> r = Whole<Codec>(&b);
    return r ? std::vector<std::int32_t>{(*r).*first, ((*r).*more)...} : std::vector<std::int32_t>{};
}

// The node id of a node item's first block of `type` (its record key); -1 without one.
std::int32_t NodeKey(const sItemData& item, ItemBlockType type)
{
    const sP2Block* b = FirstBlock(item, type);
    // Stays -1 when the block is missing or has no data; a block too short for its key reads as -1
    // as well.
    std::int32_t key = -1;
    if (b && b->data)
        GetRecordKeys(type, b->Bytes(), &key, nullptr, nullptr);
    return key;
}

// The object a variable node lies on; -1 without a whole block 201.
std::int32_t NodeObject(const sItemData& node)
{
    const auto r = Whole<codecs::VariableNode>(FirstBlock(node, recVariableNode));
    return r ? r->objectId : -1;
}

// Calls `visit` for every sub-block of `type` of all items.
void ForEachBlock(const CItemDataArray& items, ItemBlockType type, const std::function<void(const sP2Block&)>& visit)
{
    for (const auto& item : items)
        if (item.blocks)
            for (const auto& b : *item.blocks)
                if (b.type == type)
                    visit(b);
}

}  // namespace

// Returns true when the wizard may go on. A kind outside the table shows nothing and raises no
// objection, a warning always gives false, and a question gives true only for Yes.
bool ShowWizardValidationMessage(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kMessages)))
        return true;
    const ValidationMessage& m = kMessages[kind];
    const std::string text = Text(m.stringId, m.text);
    if (!m.question) {
        Zel::ShowMessage(text, ZLog::ApplicationName(), Zel::MB_OK | Zel::MB_ICONWARNING);
        return false;
    }
    return Zel::ShowMessage(text, ZLog::ApplicationName(), Zel::MB_YESNO | Zel::MB_ICONQUESTION) == Zel::IDYES;
}

// Counts uses, not distinct systems: a record that names the node in two fields adds two lines
// with the same name. The separator goes in front of every name but the first, so the text has no
// trailing line break.
void NodeUsageCheck::AddUser(const std::string& name)
{
    ++m_count;
    if (!m_users.empty())
        m_users += "\n";
    m_users += name;
}

std::int32_t NodeUsageCheck::CollectUsers(int index)
{
    // Cleared before the index check, so one checker can be used repeatedly and a bad index leaves
    // no earlier result behind. Items other than nodes and objects have no users here.
    m_users.clear();
    m_count = 0;
    if (index < 0 || static_cast<std::size_t>(index) >= m_items->size())
        return 0;
    const sItemData& item = (*m_items)[static_cast<std::size_t>(index)];
    if (item.type == typeVariableNode || item.type == typeFixedNode)
        ScanNodeUsers(item);
    else if (item.type == typeObject)
        CollectObjectNodeUsers(item);
    return m_count;
}

void NodeUsageCheck::CollectObjectNodeUsers(sItemData item)
{
    const sP2Block* header = FirstBlock(item, recObject);
    // The older object block is consulted only when the item has no current one.
    if (!header)
        header = FirstBlock(item, recObjectOld);
    const auto outline = Whole<codecs::OutlineHeader>(header);
    const std::int32_t objectId = outline ? outline->objectId : -1;
    // The test for a variable node block matters because NodeObject gives -1 without one, and that
    // would equal the -1 of an object whose header could not be read.
    for (const auto& node : *m_items)
        if ((node.type == typeVariableNode || node.type == typeFixedNode) && FirstBlock(node, recVariableNode) &&
            NodeObject(node) == objectId)
            ScanNodeUsers(node);
}

void NodeUsageCheck::ScanNodeUsers(const sItemData& node)
{
    for (const auto& item : *m_items) {
        if (!item.IsSystemItem())
            continue;
        // The inline record is used when the further records are absent and also when their array
        // is empty, so each system item is checked at least once.
        if (item.sysEntries && !item.sysEntries->empty())
            for (const auto& s : *item.sysEntries)
                CheckSystemUsesNode(s, node);
        else
            CheckSystemUsesNode(item.sys, node);
    }
}

void NodeUsageCheck::CheckSystemUsesNode(const sSysEntry& s, const sItemData& node)
{
    const bool variable = node.type == typeVariableNode;
    const bool fixed = node.type == typeFixedNode;
    // Only the id for the node's own kind is looked up. The comparisons below test the kind as
    // well, so the -1 of the other one cannot match a field holding -1.
    const std::int32_t v = variable ? NodeKey(node, recVariableNode) : -1;
    const std::int32_t f = fixed ? NodeKey(node, recFixedNode) : -1;
    const std::int32_t type = s.SystemType();
    const std::string name = s.Name();
    const std::int32_t k0 = s.SystemKey(0), k1 = s.SystemKey(1), id = s.SystemId();
    using Nodes = std::function<std::vector<std::int32_t>(const sP2Block&)>;
    // Adds a user for each node the record names.
    auto check = [&](const std::vector<std::int32_t>& nodes, bool allowFixed, bool positive) {
        for (const std::int32_t value : nodes) {
            if (positive && value < 1)
                continue;
            if ((variable && value == v) || (fixed && allowFixed && value == f))
                AddUser(name);
        }
    };
    // Selects the blocks belonging to this system by its first two keys. A system key of -1 acts
    // as a wildcard in RecordKeysMatch, so with keys 3 and -1 all blocks whose first key is 3 are
    // taken.
    auto byKeys = [&](ItemBlockType t, const Nodes& nodes, bool positive) {
        ForEachBlock(*m_items, t, [&](const sP2Block& b) {
            if (RecordKeysMatch(t, b.Bytes(), k0, k1, -1))
                check(nodes(b), false, positive);
        });
    };
    // For blocks whose first key is the system id instead of the system keys.
    auto byId = [&](ItemBlockType t, const Nodes& nodes, bool positive) {
        ForEachBlock(*m_items, t, [&](const sP2Block& b) {
            if (RecordKeysMatch(t, b.Bytes(), id, -1, -1))
                check(nodes(b), false, positive);
        });
    };
    // No key is tested, so each block of the type counts for whichever system of that type is
    // being checked.
    auto every = [&](ItemBlockType t, const Nodes& nodes, bool allowFixed) {
        ForEachBlock(*m_items, t, [&](const sP2Block& b) { check(nodes(b), allowFixed, false); });
    };
    switch (type) {
    case stSinglebeamEchosounder:
    case stMagnetometer:
        // Both types share the transducer record, but only the single-beam echosounder skips node
        // values below 1.
        byKeys(
            codecs::TransducerRecord::kId,
            [](const sP2Block& b) { return NodeFields(b, &codecs::TransducerRecord::nodeId); },
            type == stSinglebeamEchosounder);
        break;
    case stUsbl: {
        byKeys(
            codecs::UsblSystemRecord::kId,
            [](const sP2Block& b) { return NodeFields(b, &codecs::UsblSystemRecord::referenceNode); }, true);
        byKeys(
            codecs::UsblTransducerRecord::kId,
            [](const sP2Block& b) { return NodeFields(b, &codecs::UsblTransducerRecord::transducerNode); }, true);
        // The older target record is read only if the document holds no block of the newer type at
        // all; the two are never mixed.
        bool any260 = false;
        ForEachBlock(*m_items, codecs::UsblTargetRecord::kId, [&](const sP2Block&) { any260 = true; });
        if (any260)
            every(
                codecs::UsblTargetRecord::kId,
                [](const sP2Block& b) { return NodeFields(b, &codecs::UsblTargetRecord::node); }, true);
        else
            every(
                codecs::UsblTargetOldRecord::kId,
                [](const sP2Block& b) { return NodeFields(b, &codecs::UsblTargetOldRecord::node); }, true);
        break;
    }
    case stPitchRollHeave:
        byKeys(
            codecs::MotionSensorRecord::kId,
            [](const sP2Block& b) { return NodeFields(b, &codecs::MotionSensorRecord::nodeId); }, true);
        break;
    case stPositionNavigation: {
        using P = codecs::PositionRecord;
        // Tries the three layouts in turn and stops at the first that has a block for this system,
        // so a node left in a later layout is not counted.
        for (const ItemBlockType t : {P::kId, P::kOldId, P::kOldestId}) {
            bool found = false;
            ForEachBlock(*m_items, t, [&](const sP2Block& b) {
                if (RecordKeysMatch(t, b.Bytes(), k0, k1, -1)) {
                    // Set before the length test: a matching block that is too short still ends
                    // the search, though it yields no node.
                    found = true;
                    if (Holds(b, P::NodeOffsetsEnd(t)))
                        check({P::ReadNode(t, b.Bytes())}, false, true);
                }
            });
            if (found)
                break;
        }
        break;
    }
    case stMultibeamEchosounder:
        byId(
            codecs::MultibeamRecord::kId,
            [](const sP2Block& b) {
                return NodeFields(b, &codecs::MultibeamRecord::txNode, &codecs::MultibeamRecord::rxNode);
            },
            false);
        break;
    case stMultiTransducer:
        // The short form of block 171 holds the system and the node alone.
        every(
            codecs::TransducerNodeRecord::kId,
            [](const sP2Block& b) {
                // Only the bytes up to the end of the node are required. NodeFields would demand
                // the whole record and so return nothing for the short form.
                return Holds(b, codecs::TransducerNodeRecord::kNodeEnd)
                           ? std::vector<std::int32_t>{codecs::TransducerNodeRecord::ReadNode(b.Bytes())}
                           : std::vector<std::int32_t>{};
            },
            false);
        break;
    case stSidescanSonar:
        every(
            codecs::SideScanChannelRecord::kId,
            [](const sP2Block& b) { return NodeFields(b, &codecs::SideScanChannelRecord::node); }, false);
        break;
    case stDredging:
        byId(
            codecs::DredgeMainRecord::kId,
            [](const sP2Block& b) {
                using M = codecs::DredgeMainRecord;
                // Three node fields of one record; a node named in more than one of them is
                // reported once for each.
                return NodeFields(b, &M::headNode, &M::head2Node, &M::spudPoleNode);
            },
            false);
        byId(
            codecs::DredgeBayRecord::kId,
            [](const sP2Block& b) { return NodeFields(b, &codecs::DredgeBayRecord::centreNode); }, false);
        break;
    case stArpa:
        byId(
            codecs::ArpaRecord::kId, [](const sP2Block& b) { return NodeFields(b, &codecs::ArpaRecord::nodeId); },
            true);
        break;
    case stAdcp:
        byId(
            codecs::AdcpRecord::kId, [](const sP2Block& b) { return NodeFields(b, &codecs::AdcpRecord::nodeId); },
            false);
        break;
    default: break;
    }
    // The system's observations, whatever its type: each one at, to or linked to the node
    // is named with the system, so that the user knows which observation to move.
    ForEachBlock(*m_items, recObservation, [&](const sP2Block& b) {
        using O = codecs::ObservationDefinitionRecord;
        const auto r = Whole<O>(&b);
        if (!r || r->systemId != id)
            return;
        const std::string observation = AnsiToUtf8(r->name);
        // Fixed nodes count here without any flag, unlike in most searches above. A system "Gyro"
        // with an observation "Heading" is listed as "Gyro (observation Heading)", and one without
        // a name as "Gyro (observation)".
        for (const std::int32_t value : {r->node, r->toNode, r->link})
            if ((variable && value == v) || (fixed && value == f))
                AddUser(name + (observation.empty() ? " (observation)" : " (observation " + observation + ")"));
    });
}

bool CheckTreeItemDeletion(const CItemDataArray& items, int index)
{
    NodeUsageCheck check(items);
    const std::int32_t users = check.CollectUsers(index);
    // A bad index also gives 0 users and leaves here, which is why the items can be indexed below
    // without another check.
    if (users == 0)
        return true;
    // With any user present the item is either an object or a node, so one flag settles the
    // wording.
    const bool object = items[static_cast<std::size_t>(index)].type == typeObject;
    const std::int32_t id = object ? (users == 1 ? 4065 : 4066) : (users == 1 ? 4063 : 4064);
    // The refusal names the users; the message ids are those of the string table.
    (void)id;
    const std::string text =
        FormatString("The %s used by %d system%s:\n%s\n\nPlease disconnect %s from these systems first.",
                     object ? "nodes of this object are" : "node is", users, users == 1 ? "" : "s",
                     check.GetUsers().c_str(), object ? "them" : "it");
    // The message only informs: the user cannot override it, and the result is false whatever they
    // press.
    Zel::ShowMessage(text, ZLog::ApplicationName(), Zel::MB_OK | Zel::MB_ICONINFORMATION);
    return false;
}

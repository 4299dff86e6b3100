#include "database/items/WizardValidation.h"

#include <functional>

#include "database/codesets/TypeCodes.h"
#include "database/file/LittleEndian.h"
#include "database/items/ItemSearch.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

namespace le = Zel::le;

namespace {

struct ValidationMessage {
    std::int32_t stringId;
    const char* text;
    bool question;
};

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

bool Int(const sP2Block& b, std::size_t offset, std::int32_t& value)
{
    if (b.length < 0 || static_cast<std::size_t>(b.length) < offset + 4)
        return false;
    value = le::I32(b.Bytes(), offset);
    return true;
}

std::int32_t BlockInt(const sItemData& item, ItemBlockType type, std::size_t offset)
{
    const sP2Block* b = FirstBlock(item, type);
    std::int32_t v = -1;
    return b && Int(*b, offset, v) ? v : -1;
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

void NodeUsageCheck::AddUser(const std::string& name)
{
    ++m_count;
    if (!m_users.empty())
        m_users += "\n";
    m_users += name;
}

std::int32_t NodeUsageCheck::CollectUsers(int index)
{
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
    std::int32_t objectId = BlockInt(item, recObject, 0);
    if (!FirstBlock(item, recObject))
        objectId = BlockInt(item, recObjectOld, 0);
    for (const auto& node : *m_items)
        if ((node.type == typeVariableNode || node.type == typeFixedNode) && FirstBlock(node, recVariableNode) &&
            BlockInt(node, recVariableNode, 0) == objectId)
            ScanNodeUsers(node);
}

void NodeUsageCheck::ScanNodeUsers(const sItemData& node)
{
    for (const auto& item : *m_items) {
        if (!item.IsSystemItem())
            continue;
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
    const std::int32_t v = variable ? BlockInt(node, recVariableNode, 4) : -1;
    const std::int32_t f = fixed ? BlockInt(node, recFixedNode, 0) : -1;
    const std::int32_t type = s.SystemType();
    const std::string name = s.Name();
    const std::int32_t k0 = s.SystemKey(0), k1 = s.SystemKey(1), id = s.SystemId();
    // Adds a user for each node field of `b` that names the node.
    auto check = [&](const sP2Block& b, std::initializer_list<std::size_t> offsets, bool allowFixed, bool positive) {
        for (std::size_t o : offsets) {
            std::int32_t value = 0;
            if (!Int(b, o, value) || (positive && value < 1))
                continue;
            if ((variable && value == v) || (fixed && allowFixed && value == f))
                AddUser(name);
        }
    };
    auto byKeys = [&](ItemBlockType t, std::initializer_list<std::size_t> offsets, bool positive) {
        ForEachBlock(*m_items, t, [&](const sP2Block& b) {
            if (RecordKeysMatch(t, b.Bytes(), k0, k1, -1))
                check(b, offsets, false, positive);
        });
    };
    auto byId = [&](ItemBlockType t, std::initializer_list<std::size_t> offsets, bool positive,
                    const std::function<bool(const sP2Block&)>& extra = {}) {
        ForEachBlock(*m_items, t, [&](const sP2Block& b) {
            if (RecordKeysMatch(t, b.Bytes(), id, -1, -1) && (!extra || extra(b)))
                check(b, offsets, false, positive);
        });
    };
    auto every = [&](ItemBlockType t, std::initializer_list<std::size_t> offsets, bool allowFixed) {
        ForEachBlock(*m_items, t, [&](const sP2Block& b) { check(b, offsets, allowFixed, false); });
    };
    switch (type) {
    case stSinglebeamEchosounder:
    case stMagnetometer: byKeys(219, {12}, type == stSinglebeamEchosounder); break;
    case stUsbl: {
        byKeys(202, {48}, true);
        byKeys(195, {8}, true);
        bool any260 = false;
        ForEachBlock(*m_items, 260, [&](const sP2Block&) { any260 = true; });
        if (any260)
            every(260, {12}, true);
        else
            every(128, {8}, true);
        break;
    }
    case stPitchRollHeave: byKeys(226, {12}, true); break;
    case stSurfaceNavigation: case stSatelliteNavigation: case stTideGauge: case stLayback: case stSpeedLog:
    case stUnderwaterSensor: case stDredgingSensor: case stBundleGyroCompass: case stBundleDepthSensor:
    case stBundleAuxiliarySensor: case stRotationAngleSensor:
        ForEachBlock(*m_items, recObservation, [&](const sP2Block& b) {
            std::int32_t owner = 0;
            if (Int(b, 44, owner) && owner == id)
                check(b, {28, 32, 36}, true, false);
        });
        break;
    case stPositionNavigation:
        for (auto [t, offset] : {std::pair<ItemBlockType, std::size_t>{258, 12}, {205, 4}, {73, 4}}) {
            bool found = false;
            ForEachBlock(*m_items, t, [&](const sP2Block& b) {
                if (RecordKeysMatch(t, b.Bytes(), k0, k1, -1)) {
                    found = true;
                    check(b, {offset}, false, true);
                }
            });
            if (found)
                break;
        }
        break;
    case stMultibeamEchosounder: byId(220, {32, 36}, false); break;
    case stMultiTransducer: every(171, {4}, false); break;
    case stSidescanSonar: every(174, {0}, false); break;
    case stDredging:
        byId(207, {8, 12, 20}, false);
        byId(217, {8}, false);
        break;
    case stArpa:
        byId(185, {8}, true, [](const sP2Block& b) {
            std::int32_t v8 = 0;
            return Int(b, 8, v8) && v8 >= 1;
        });
        break;
    case stAdcp: byId(262, {12}, false); break;
    default: break;
    }
}

bool CheckTreeItemDeletion(const CItemDataArray& items, int index)
{
    NodeUsageCheck check(items);
    const std::int32_t users = check.CollectUsers(index);
    if (users == 0)
        return true;
    const bool object = items[static_cast<std::size_t>(index)].type == typeObject;
    const std::int32_t id = object ? (users == 1 ? 4065 : 4066) : (users == 1 ? 4063 : 4064);
    // The refusal names the users; the message ids are those of the string table.
    (void)id;
    const std::string text =
        FormatString("The %s used by %d system%s:\n%s\n\nPlease disconnect %s from these systems first.",
                     object ? "nodes of this object are" : "node is", users, users == 1 ? "" : "s",
                     check.GetUsers().c_str(), object ? "them" : "it");
    Zel::ShowMessage(text, ZLog::ApplicationName(), Zel::MB_OK | Zel::MB_ICONINFORMATION);
    return false;
}

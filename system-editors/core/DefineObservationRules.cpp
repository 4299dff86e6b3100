/*
 * Edits observation records held as raw bytes: getters decode the record they are given, and
 * setters decode it, change their fields and write it back. The dialog steps build on these, from
 * enabling controls and listing rows to choosing to nodes and the final checks in ObsOk. In edit
 * mode record 0 is the observation being edited, while add mode appends new records. Rows are
 * passed as indices into the record vector, so indices taken before RemoveObservations no longer
 * fit after it.
 */
#include "system-editors/core/DefineObservationRules.h"

#include <algorithm>
#include <cctype>

#include "database/codesets/ObservationTypes.h"
#include "database/lists/LegacyTextField.h"
#include "document/BlockRecords.h"

namespace Zel::SystemEditors {

using ObsDefinition = Zel::Codecs::ObservationDefinitionRecord;

namespace {

ObsDefinition Read(const ObsRecordBytes& r) { return ObsDefinition::Read(r); }

// True for a record without bytes as well, since std::all_of holds for an empty range.
bool IsZero(const ObsRecordBytes& r)
{
    return std::all_of(r.begin(), r.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

std::int32_t ObsType(const ObsRecordBytes& r) { return Read(r).type; }
std::int32_t ObsId(const ObsRecordBytes& r) { return Read(r).id; }
std::int32_t ObsAtNode(const ObsRecordBytes& r) { return Read(r).node; }
std::int32_t ObsToNode(const ObsRecordBytes& r) { return Read(r).toNode; }
std::int32_t ObsToNode2(const ObsRecordBytes& r) { return Read(r).link; }
std::string ObsName(const ObsRecordBytes& r) { return AnsiToUtf8(Read(r).name); }

std::array<std::string, 2> ObsSlots(const ObsRecordBytes& r)
{
    const ObsDefinition d = Read(r);
    return {AnsiToUtf8(d.slot1), AnsiToUtf8(d.slot2)};
}

// The record keeps the name in the legacy encoding; ObsName converts it back, so a caller may read
// a shorter text than it set.
void SetObsName(ObsRecordBytes& r, const std::string& utf8)
{
    ObsDefinition d = Read(r);
    d.name = Zel::ToLegacyField(utf8, kObsNameMax);
    subblockfields::Put(r, d);
}

void SetObsTypeAndAtNode(ObsRecordBytes& r, std::int32_t type, std::int32_t atNode)
{
    ObsDefinition d = Read(r);
    d.type = type;
    d.node = atNode;
    subblockfields::Put(r, d);
}

bool IsToNodeType(std::int32_t t) { return t == 1 || t == 8 || t == 11 || t == 13 || t == 49 || t == 60 || t == 97; }

bool UsesToNodeList(std::int32_t systemType, std::int32_t observationType)
{
    return (systemType == 10 || systemType == 24) && IsToNodeType(observationType);
}

namespace {

void SetToNode(ObsDefinition& d, std::int32_t type, std::int32_t node)
{
    // For node 5, type 8 stores the pair 0 and 5, another type 5 and -1. The 0 is what sends
    // ShownToNode to the link.
    if (type == 8) {
        d.toNode = 0;
        d.link = node;
    } else {
        d.toNode = node;
        d.link = -1;
    }
}

}  // namespace

void SetToNode(ObsRecordBytes& r, std::int32_t type, std::int32_t node)
{
    ObsDefinition d = Read(r);
    SetToNode(d, type, node);
    subblockfields::Put(r, d);
}

std::int32_t ShownToNode(const ObsRecordBytes& r)
{
    const ObsDefinition d = Read(r);
    // Only 0 passes on to the link. A record of another type without a to node holds -1 in both
    // fields and shows -1.
    return d.toNode != 0 ? d.toNode : d.link;
}

ObsRecordBytes NewObservation(std::int32_t type, std::int32_t atNode, std::int32_t toNode, std::int32_t systemId,
                              const std::string& systemName)
{
    ObsDefinition d;
    d.type = type;
    d.node = atNode;
    // Just -1 stands for "no to node". Ids below -1 belong to fixed nodes and are stored like the
    // ids from 0 up.
    if (toNode >= 0 || toNode < -1) {
        SetToNode(d, type, toNode);
    } else {
        d.toNode = type == 8 ? 0 : -1;
        d.link = -1;
    }
    d.unit = GetObservationUnitKind(type);
    d.systemId = systemId;
    d.systemName = Zel::ToLegacyField(systemName, ObsDefinition::kSystemNameCapacity - 1);
    // Starts from zeros, so bytes that no field covers have a defined value.
    ObsRecordBytes r(ObsDefinition::kSize, 0);
    subblockfields::Put(r, d);
    return r;
}

ObsDialogEnabling ObsEnabling(const ObsDialogState& s)
{
    ObsDialogEnabling e;
    static constexpr std::int32_t kFreeTypes[] = {10, 22, 23, 24, 30, 36, 42};
    // A driver that defines its observations fixes the type as well, except for the system types
    // listed here.
    if (s.driverDefined &&
        std::find(std::begin(kFreeTypes), std::end(kFreeTypes), s.systemType) == std::end(kFreeTypes))
        e.typeCombo = false;
    // Without a type it is not known whether the list or the single name edit applies, so both
    // stay off.
    if (s.type < 0)
        return e;
    // The list belongs to one at node, so it needs that node first. Names are then edited for
    // exactly one selected row, while removal works on several; edit mode allows no removal, as
    // its record is the one being edited.
    if (UsesToNodeList(s.systemType, s.type)) {
        if (!s.hasAtNode)
            return e;
        e.list = e.add = true;
        if (s.selectedRows == 1) {
            e.nameEdit = e.applyName = e.editName = !s.driverDefined;
            e.remove = !s.editMode;
        } else if (s.selectedRows > 1) {
            e.remove = !s.editMode;
        }
        return e;
    }
    e.nameEdit = !s.driverDefined;
    return e;
}

std::vector<std::size_t> ShownObservations(const std::vector<ObsRecordBytes>& records, bool editMode,
                                           std::int32_t atNode, std::int32_t type,
                                           const std::function<bool(std::int32_t)>& nodeExists)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        // Edit mode skips this filter, so the edited record stays listed after another type or at
        // node is picked in the dialog.
        if (!editMode && (ObsAtNode(r) != atNode || ObsType(r) != type))
            continue;
        if (nodeExists(ShownToNode(r)))
            rows.push_back(i);
    }
    return rows;
}

std::set<std::int32_t> ExcludedToNodes(const std::vector<std::int32_t>& objectNodes,
                                       const std::vector<std::int32_t>& fixedNodes, std::int32_t systemType,
                                       const std::vector<ObsRecordBytes>& records, const std::vector<std::size_t>& rows)
{
    std::set<std::int32_t> out(objectNodes.begin(), objectNodes.end());
    if (systemType == 24)
        out.insert(fixedNodes.begin(), fixedNodes.end());
    for (std::size_t row : rows) {
        if (row >= records.size())
            continue;
        // Both fields are looked at because type 8 keeps its node in the second. The test for
        // positive ids passes over the placeholders 0 and -1.
        for (std::int32_t n : {ObsToNode(records[row]), ObsToNode2(records[row])})
            if (n > 0)
                out.insert(n);
    }
    return out;
}

void RemoveObservations(std::vector<ObsRecordBytes>& records, const std::vector<std::size_t>& rows)
{
    // Clearing comes before erasing so that the indices in `rows` stay valid throughout. With
    // three records and rows 0 and 2, erasing record 0 at once would leave index 2 out of range.
    // Repeated rows do no harm either.
    for (std::size_t row : rows)
        if (row < records.size())
            std::fill(records[row].begin(), records[row].end(), std::uint8_t{0});
    // Runs from the back, so an erase moves only records that were already checked.
    for (std::size_t i = records.size(); i-- > 0;)
        if (IsZero(records[i]))
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
}

bool ApplyChosenToNodes(std::vector<ObsRecordBytes>& records, bool editMode, std::int32_t type, std::int32_t atNode,
                        const std::vector<std::int32_t>& chosen, std::int32_t systemId, const std::string& systemName)
{
    // Only the first chosen node counts here, and an empty choice leaves the record unchanged. The
    // new records of add mode below start without a name, which ObsOk refuses until one is given.
    if (editMode) {
        if (!chosen.empty() && !records.empty())
            SetToNode(records[0], type, chosen.front());
        return false;
    }
    for (std::int32_t node : chosen)
        records.push_back(NewObservation(type, atNode, node, systemId, systemName));
    return true;
}

namespace {

// A name as a record holds it (16 characters at most).
std::string Cut(const std::string& utf8, std::size_t) { return AnsiToUtf8(Zel::ToLegacyField(utf8, kObsNameMax)); }

}  // namespace

bool NameFollowsType(const std::string& name, const std::string& previousTypeText)
{
    // Both sides are cut to the record's length, because a type text longer than 16 characters
    // comes back from the record shortened and would otherwise no longer match itself.
    return name.empty() || (!previousTypeText.empty() && Cut(name, kObsNameMax) == Cut(previousTypeText, kObsNameMax));
}

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    // Compares what the records would hold, so two names that differ only after the 16th character
    // count as the same.
    const std::string x = Cut(a, kObsNameMax), y = Cut(b, kObsNameMax);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

std::string NameTakenText(const std::string& name)
{
    return "An observation of this system is already named \"" + Cut(name, kObsNameMax) +
           "\". Please enter another name";
}

}  // namespace

// Nothing is written until every check has passed, so a refusal leaves the records as they were.
// The first failing check decides the message and the focus.
ObsOkResult ObsOk(std::vector<ObsRecordBytes>& records, const ObsDialogState& s, const ObsOkInput& in,
                  std::int32_t systemId, const std::string& systemName)
{
    using Focus = ObsOkResult::Focus;
    // Whether `name` is held by another observation: of the other names, or of a record
    // other than `self` (records.size() for none).
    const auto taken = [&](const std::string& name, std::size_t self) {
        for (const std::string& other : in.otherNames)
            if (SameName(name, other))
                return true;
        // In edit mode record 0 is left out whatever `self` is, since its stored name is about to
        // be replaced by the one in the name edit.
        for (std::size_t i = 0; i < records.size(); ++i)
            if (i != self && !(s.editMode && i == 0) && SameName(name, ObsName(records[i])))
                return true;
        return false;
    };
    if (!in.hasType)
        return {"Please select a valid observation type", Focus::Type};
    if (!in.hasObject)
        return {"Please select a valid object", Focus::Object};
    if (!in.hasAtNode)
        return {"Please select a valid node", Focus::Node};
    const auto storeRecord0 = [&] {
        if (records.empty())
            return;
        SetObsTypeAndAtNode(records[0], s.type, s.atNode);
        SetObsName(records[0], in.name);
    };
    if (in.listEnabled) {
        // All rows are checked for a missing name before any is checked for a duplicate.
        for (std::size_t row : in.rows)
            if (row < records.size() && ObsName(records[row]).empty())
                return {"Please enter a name", Focus::Row, row};
        // ApplyChosenToNodes has already appended these records, so OK only has to check them.
        if (!s.editMode) {
            for (std::size_t row : in.rows)
                if (row < records.size() && taken(ObsName(records[row]), row))
                    return {NameTakenText(ObsName(records[row])), Focus::Row, row};
            return {};
        }
        if (!records.empty()) {
            const auto& r = records[0];
            // Both to-node fields are compared, as type 8 holds its node in the second one.
            if (s.atNode == ObsToNode(r) || s.atNode == ObsToNode2(r))
                return {"Identical At and To Nodes are not allowed", Focus::Node};
        }
        if (taken(in.name, 0))
            return {NameTakenText(in.name), Focus::NameEdit};
        storeRecord0();
        return {};
    }
    if (in.name.empty())
        return {"Please enter a name", Focus::NameEdit};
    // Passing records.size() matches no index, so a new name is compared with every record.
    if (taken(in.name, s.editMode ? 0 : records.size()))
        return {NameTakenText(in.name), Focus::NameEdit};
    if (s.editMode) {
        storeRecord0();
        return {};
    }
    // The -1 gives a record without a to node, as this path serves observations that do not use
    // the list.
    auto r = NewObservation(s.type, s.atNode, -1, systemId, systemName);
    SetObsName(r, in.name);
    records.push_back(std::move(r));
    return {};
}

}  // namespace Zel::SystemEditors

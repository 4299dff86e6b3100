#pragma once
// The rules of the Define Observations dialog, free of Qt: which observation
// types measure to another node, which controls are enabled, where the to node
// is stored, which rows the to-node list shows, which nodes the node choice
// leaves out, and the checks of OK.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "database/codecs/ObservationRecords.h"

namespace Zel::SystemEditors {

// The observation records the dialog edits are block 65 images
// (Zel::Codecs::ObservationDefinitionRecord); its name holds at most 16 characters.
inline constexpr std::size_t kObsNameMax = Zel::Codecs::ObservationDefinitionRecord::kNameSize;

using ObsRecordBytes = std::vector<std::uint8_t>;

std::int32_t ObsType(const ObsRecordBytes& r);
std::int32_t ObsId(const ObsRecordBytes& r);
std::int32_t ObsAtNode(const ObsRecordBytes& r);
std::int32_t ObsToNode(const ObsRecordBytes& r);
std::int32_t ObsToNode2(const ObsRecordBytes& r);  // the record's link
std::string ObsName(const ObsRecordBytes& r);
std::array<std::string, 2> ObsSlots(const ObsRecordBytes& r);  // UTF-8
void SetObsName(ObsRecordBytes& r, const std::string& utf8);   // cut to 16 characters
void SetObsTypeAndAtNode(ObsRecordBytes& r, std::int32_t type, std::int32_t atNode);

// Range, Angle, Bearing (True), Bearing (Grid), Vertical Angle, Layback Old, Layback.
bool IsToNodeType(std::int32_t observationType);
// The to-node list is used for those types by surface navigation (10) and layback (24) systems only.
bool UsesToNodeList(std::int32_t systemType, std::int32_t observationType);

// Type 8 (Angle) keeps its to node as the second to node with 0 as the first; every other
// type as the first with -1 as the second.
void SetToNode(ObsRecordBytes& r, std::int32_t type, std::int32_t node);
// The to node a row shows: the first, else the second.
std::int32_t ShownToNode(const ObsRecordBytes& r);

// A new record: zeros, id 0, empty name, to node as SetToNode (or -1 / 0 for
// type 8 with `toNode` < 0: no to node), the unit kind of the type, the system.
ObsRecordBytes NewObservation(std::int32_t type, std::int32_t atNode, std::int32_t toNode, std::int32_t systemId,
                              const std::string& systemName);

// What the Define Observations dialog is opened with.
struct DefineObservationsSetup {
    std::int32_t objectId = -1;
    std::int32_t systemType = 0;
    bool editMode = false;
    bool driverDefined = false;
    std::int32_t systemId = 0;
    std::string systemName;  // UTF-8
    // The names of the system's observations the dialog is not given (in edit
    // mode all but the edited one): a name they hold is refused.
    std::vector<std::string> otherNames{};
};

// Whether a typed name stands for its type: empty, or the type's text that the
// dialog put there for the type chosen before. Such a name follows a new type.
bool NameFollowsType(const std::string& name, const std::string& previousTypeText);

struct ObsDialogState {
    bool driverDefined = false;
    bool editMode = false;
    std::int32_t systemType = 0;
    std::int32_t type = -1;    // -1: no type selected
    std::int32_t atNode = -1;  // -1: no node selected (fixed nodes are < -1 or > 0)
    bool hasAtNode = false;
    int selectedRows = 0;
};

struct ObsDialogEnabling {
    bool typeCombo = true;
    bool nameEdit = false;
    bool applyName = false;
    bool list = false;
    bool add = false;
    bool remove = false;
    bool editName = false;
};

ObsDialogEnabling ObsEnabling(const ObsDialogState& s);

// Indices of the records the list shows, in array order (the dialog inserts
// each at the top): every record in edit mode, else those of the selected at
// node and type; always only those whose to node is an existing node.
std::vector<std::size_t> ShownObservations(const std::vector<ObsRecordBytes>& records, bool editMode,
                                           std::int32_t atNode, std::int32_t type,
                                           const std::function<bool(std::int32_t)>& nodeExists);

// The nodes the Select Nodes choice leaves out: the object's own variable
// nodes, every fixed node for a layback system (24), the to nodes of the rows.
std::set<std::int32_t> ExcludedToNodes(const std::vector<std::int32_t>& objectNodes,
                                       const std::vector<std::int32_t>& fixedNodes, std::int32_t systemType,
                                       const std::vector<ObsRecordBytes>& records,
                                       const std::vector<std::size_t>& rows);

// Clears the records of `rows`, then drops every record that is all zeros.
void RemoveObservations(std::vector<ObsRecordBytes>& records, const std::vector<std::size_t>& rows);

// The chosen to nodes after the node choice: in edit mode record 0 takes the
// first; in add mode one new record per node. Returns true when the location locks.
bool ApplyChosenToNodes(std::vector<ObsRecordBytes>& records, bool editMode, std::int32_t type, std::int32_t atNode,
                        const std::vector<std::int32_t>& chosen, std::int32_t systemId, const std::string& systemName);

// The outcome of OK.
struct ObsOkResult {
    enum class Focus { None, Type, Object, Node, NameEdit, Row };
    std::string message;  // empty: the dialog closes
    Focus focus = Focus::None;
    std::size_t row = 0;  // the record index for Focus::Row
};

struct ObsOkInput {
    bool hasType = false;
    bool hasObject = false;
    bool hasAtNode = false;
    bool listEnabled = false;
    std::vector<std::size_t> rows{};        // record indices in list order
    std::string name{};                     // the name edit
    std::vector<std::string> otherNames{};  // as DefineObservationsSetup::otherNames
};

// Checks in order; on success updates `records` (edit mode: record 0 takes
// type, at node and name; add mode without the list: one record appended).
// Two observations of a system never share a name (letter case aside).
ObsOkResult ObsOk(std::vector<ObsRecordBytes>& records, const ObsDialogState& s, const ObsOkInput& in,
                  std::int32_t systemId, const std::string& systemName);

}  // namespace Zel::SystemEditors

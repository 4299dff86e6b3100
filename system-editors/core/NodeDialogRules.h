#pragma once
// The rules of the node and link dialogs, free of Qt: the variable node
// dialog's fields, checks and stores (with the antenna offsets that position
// systems keep of a node), the link dialog's lists and checks, and the node
// list of the node selection.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "database/items/ItemData.h"
#include "document/EditorContext.h"
#include "systems/drivers/ComboList.h"

class ItemTexts;

namespace Zel::SystemEditors {

// Record 201 of a variable node and record 230 of a link.
inline constexpr std::int32_t kVariableNodeSize = 56;
inline constexpr std::int32_t kLinkRecordSize = 112;

// A refused OK: the message and the field that takes the focus.
template <typename Field>
struct Refusal {
    std::string message;
    Field field;
};

class VariableNodeModel {
public:
    enum class Field { Name, Object, OffsetA, OffsetB, OffsetZ, Sd };
    // What the dialog's fields hold when OK is pressed.
    struct Entry {
        std::string name;
        std::int32_t objectId = -1;
        std::string a, b, z, sd;
    };

    // `mode` 1 new (`index` the object's item or -1), 3 edit (`index` the node's item).
    VariableNodeModel(const EditorContext& context, int mode, int index);

    std::string Caption() const;
    std::string Name() const;
    std::int32_t ObjectId() const;
    ComboList Objects() const;
    // The object list and its "+" can be used.
    bool ObjectEditable() const { return m_objectEditable; }
    // The reference point of its object being edited: offsets and SD are fixed.
    bool Locked() const { return m_locked; }
    std::string OffsetText(int axis) const;  // 0 A, 1 B, 2 Z
    std::string SdText() const;
    std::string OffsetLabel(int axis) const;
    std::string UnitLabel(int row) const;  // 0 A, 1 B, 2 Z, 3 SD
    bool Polar() const { return m_polar; }

    // Checks the entry in the dialog's order and, when all pass, stores it
    // (and, for an edited node, the antenna offsets of the position systems).
    std::optional<Refusal<Field>> Accept(const Entry& entry);

    CItemData& Item() { return *m_item; }
    std::unique_ptr<CItemData> TakeItem() { return std::move(m_item); }

private:
    std::string Format(float value) const;

    EditorContext m_context;
    int m_mode;
    std::unique_ptr<CItemData> m_item;
    bool m_objectEditable = false;
    bool m_locked = false;
    bool m_polar = false;
    bool m_grads = false;
    float m_sd = 0.0f;
};

class LinkModel {
public:
    enum class Field { Object1, Object2, Node1, Node2 };
    // The four lists of the dialog and what they select (-1 none).
    struct Lists {
        ComboList objects1, objects2, nodes1, nodes2;
        std::int32_t object1 = -1, object2 = -1, node1 = -1, node2 = -1;
    };

    // `mode` 1 new, 3 edit (`index` the link's item).
    LinkModel(const EditorContext& context, int mode, int index);

    std::string Caption() const;
    // The selection the dialog opens with.
    Lists Initial() const;
    // The lists for the selection; a value that is not listed is not selected.
    Lists Rebuild(std::int32_t object1, std::int32_t object2, std::int32_t node1, std::int32_t node2) const;
    // Checks in the dialog's order; stores both node ids when all pass.
    std::optional<Refusal<Field>> Accept(std::int32_t object1, std::int32_t object2, std::int32_t node1,
                                         std::int32_t node2);

    CItemData& Item() { return *m_item; }
    std::unique_ptr<CItemData> TakeItem() { return std::move(m_item); }

private:
    EditorContext m_context;
    int m_mode;
    std::unique_ptr<CItemData> m_item;
};

// The node selection's filter and result.
struct NodeSelection {
    // 0 variable and fixed nodes, 33 variable only, 41 fixed only, 42 tide stations only.
    std::int32_t kind = 0;
    bool single = false;
    std::set<std::int32_t> excluded;
    std::int32_t preselected = -1;
    std::int32_t requiredObject = -1;
    std::int32_t excludedObject = -1;
};

struct NodeRow {
    int itemIndex = -1;
    std::int32_t nodeId = -1;
    std::string text;
};

// The rows of the list, in item order; `preselectedRow` the row of the preselected node or -1.
std::vector<NodeRow> ListNodes(const ItemTexts& doc, const NodeSelection& selection, int* preselectedRow = nullptr);
// Which "Add" buttons (variable, fixed, tide station) a filter enables.
struct NodeButtons {
    bool variable = false, fixed = false, station = false;
};
NodeButtons NodeButtonsFor(std::int32_t kind);

}  // namespace Zel::SystemEditors

#pragma once
// The item tree without widgets: which node every item record gets, in which
// order, and how insertions, refreshes and removals keep records and nodes in
// step. Every node carries the index of one record of the document's item
// array; every record remembers its node (word 1) and its parent's record
// index (word 2). The Qt tree mirrors this model.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTamsoraDoc;
struct sItemData;

namespace Zel::Views {

struct TreeNode {
    int handle = 0;             // stable, never 0 for a live node
    int record = -1;            // index into the document's item array
    int parent = 0;             // parent handle, 0 at the top level
    std::vector<int> children;  // handles in display order
    std::string text;
    int image = 0;
};

// Tree flags ("TreeControlFlags").
enum TreeFlag : std::int32_t {
    kTreeExpandAll = 1,
    kTreeSortNodes = 2,
    kTreeSortSystems = 4,
    kTreeSortAuxiliary = 8,
};

class ItemTree {
public:
    explicit ItemTree(CTamsoraDoc& doc);
    ~ItemTree();

    // Removes every node (the records stay).
    void Clear();
    // Builds the whole tree from the item array; throws std::invalid_argument
    // when the template has no general item.
    void Rebuild();
    // Inserts the node of `record` (or, with -1, of a new structural record of
    // `itemType`) under `parentHandle` (0: found by the placement rules), with
    // its companions: the last child, or its sorted place under a parent the
    // tree flags sort. Returns the new node; throws for a bad index.
    int InsertItemNode(std::int32_t itemType, int parentHandle, int record);
    // Takes the texts of the record anew; an object passes its id down. A node whose parent
    // the tree flags sort takes its sorted place by its new text.
    void RefreshItemNode(int record);
    // Removes the record's subtree (deepest first) with the records, then the
    // cascades. Records without a node are removed alone.
    void DeleteItemSubtree(int record, bool childrenOnly);
    // The handle of the node the placement rules give as parent; 0 for the top level.
    int FindParentNode(int record) const;

    // What the restore decided: the node to select (0 none) and whether nodes are expanded.
    struct RestoreResult {
        int select = 0;
        bool expand = true;
    };
    // Sorts children by the tree flags and picks the remembered selection.
    RestoreResult Restore();
    // The selection moved to `handle`: remembers the item; true when views
    // are told (hintSelectionChanged) about the record.
    bool SelectionChanged(int handle);

    const TreeNode* Node(int handle) const;
    const std::vector<int>& TopLevel() const { return m_top; }
    int RecordOf(int handle) const;
    int HandleOf(int record) const;
    bool Empty() const { return m_top.empty(); }
    // Pre-order walk of a subtree (the node itself first).
    std::vector<int> Subtree(int handle) const;
    // Indented text dump ("text [record]"), for tests and logs.
    std::string Dump() const;

    // Told after every removal whether the template still holds a GNSS system.
    std::function<void(bool hasGnss)> chartDatumGnss;

    // Changes the nodes made since the last call (for the widget's mirror).
    std::uint64_t Generation() const { return m_generation; }

private:
    // The searches of the placement rules by key while the whole tree is built (Rebuild).
    struct Placement;
    class PlacementScope;

    CTamsoraDoc& m_doc;
    std::unique_ptr<Placement> m_placement;  // set during Rebuild only
    std::vector<TreeNode> m_nodes;           // index = handle - 1; removed nodes keep handle 0
    std::vector<int> m_top;
    std::uint64_t m_generation = 0;

    TreeNode* Mutable(int handle);
    int AddNode(int parent, int record);
    void Detach(int handle);
    void RemoveNodeWithRecord(int handle);
    void RemoveRecordWithoutNode(int record);
    void RenumberFrom(int removedRecord);
    int AppendStructural(std::int32_t type);
    int FirstRecordOfType(std::int32_t type) const;
    int FindParentRecord(const sItemData& record) const;
    // FindParentRecord through the placement index.
    int FindParentRecordByKey(const sItemData& record) const;
    int ObjectIdOfParentObject(int record) const;
    int InsertAttStation(int record);
    void RunCascades();
    void TellChartDatum();
    void PushDownObjectId(int objectRecord);
    void SortChildren(TreeNode& node);
    // Whether the tree flags sort the children of the record's node (nodes, systems, auxiliary
    // systems); outside a rebuild, a child inserted or renamed under such a node takes its
    // sorted place at once, as a restore would give it.
    bool SortsChildrenOf(int record) const;
    void KeepSorted(int parentHandle);
};

}  // namespace Zel::Views

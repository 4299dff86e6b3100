#pragma once
// Snapshots of a project's records for undo, the newest last, at most `depth` of them.
#include "terrain/engine/EngineTypes.h"

#include <vector>

namespace Zel::terrain {

class UndoHistory {
public:
    int Init(int depth);
    // Keeps a snapshot; `command` is its number. kBadArgument while undo is off.
    int Push(const std::vector<Record>& records, int& command);
    // The newest snapshot, taken off the history; false when none.
    bool Pop(std::vector<Record>& records);
    int Count() const { return static_cast<int>(m_snapshots.size()); }
    void Clear() { m_snapshots.clear(); }

private:
    int m_depth = 0;
    std::vector<std::vector<Record>> m_snapshots;
};

}  // namespace Zel::terrain

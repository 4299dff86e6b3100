/*
 * Keeps whole copies of the record list as a stack that drops its oldest entry when full; Init
 * must set a positive depth before Push accepts anything.
 */
#include "terrain/engine/UndoHistory.h"

namespace Zel::terrain {

int UndoHistory::Init(int depth)
{
    if (depth < 0)
        return kBadArgument;
    m_depth = depth;
    m_snapshots.clear();
    return kOk;
}

int UndoHistory::Push(const std::vector<Record>& records, int& command)
{
    if (m_depth <= 0)
        return kBadArgument;
    m_snapshots.push_back(records);
    if (Count() > m_depth)
        m_snapshots.erase(m_snapshots.begin());
    // At a depth of 3, the fourth push also yields 3.
    command = Count();
    return kOk;
}

bool UndoHistory::Pop(std::vector<Record>& records)
{
    if (m_snapshots.empty())
        return false;
    records = std::move(m_snapshots.back());
    m_snapshots.pop_back();
    return true;
}

}  // namespace Zel::terrain
